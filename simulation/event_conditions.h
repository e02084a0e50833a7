// The tests of the world that event headers and step clauses evaluate: a
// one-byte opcode and fixed-length arguments each.
#pragma once

#include <cstdint>

constexpr uint32_t EVENT_CONDITION_COUNT = 118;

using EventConditionFn = bool (*)(const uint8_t* args);
struct EventCondition {
    const char* name;  // as the event scripts name the opcode
    EventConditionFn test;
    uint32_t length;  // opcode byte included
};
extern const EventCondition EventConditionTable[EVENT_CONDITION_COUNT];

// Evaluates the condition at `pos` of the script part and moves `pos` past
// it. False, with *ok cleared, when the opcode is past the table or the
// condition runs past the end of the script: the list cannot be stepped on.
bool EvaluateEventCondition(uint32_t* pos, bool* ok);

// Half the count of holdings of clan c and of the clans c has a relation with.
uint32_t ClanPower(uint32_t c);
// The defender of a siege of holding h (255 nobody).
uint32_t SiegeDefender(uint32_t h);
