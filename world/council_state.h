// The council's working block, shared by the mission rules, the council, the
// lord's orders and the target pickers. Not saved: every council and order
// rebuilds the parts it reads.
#pragma once

#include <cstdint>

#include "world/mission_kind.h"

constexpr uint32_t COUNCIL_SPEAKERS = 10;
constexpr uint32_t COUNCIL_ATTENDEES = 230;
constexpr uint32_t COUNCIL_HOLDINGS = 200;
constexpr uint32_t COUNCIL_KINDS = 40;
constexpr uint32_t COUNCIL_NO_OFFICER = 0xFFFF;
constexpr uint8_t COUNCIL_EMPTY = 255;

// Fixed ids of the rules.
constexpr uint32_t FREE_MODE_LORD = 3;   // the player's lord in the free-character scenario
constexpr uint32_t COURT_HOLDING = 115;  // seat of the imperial court
constexpr uint32_t TARGET_DAYS_LIMIT = 25;
constexpr uint32_t COURT_DAYS_LIMIT = 35;

struct CouncilState {
    uint32_t attendeeCount;
    uint32_t speakers[COUNCIL_SPEAKERS];
    uint32_t reachable[COUNCIL_HOLDINGS];
    uint32_t lockMarks[COUNCIL_KINDS];
    uint32_t clan;
    uint8_t category;
    uint8_t offered[COUNCIL_KINDS];
    uint32_t homeHolding;
    uint32_t support[4];
    uint32_t commanders[4];
    uint8_t attendees[COUNCIL_ATTENDEES];
    uint32_t proposers[4];
    uint8_t targets[COUNCIL_KINDS];
    uint32_t presidingPerson;
    uint8_t challenger;
    uint32_t speakerCount;
    uint32_t travelDays[COUNCIL_HOLDINGS];
    uint32_t candidates[COUNCIL_HOLDINGS];
    uint32_t debateLayout;
};

extern CouncilState Council;
// The holding the clan marches on; 255 none.
extern uint32_t CouncilWarTarget;
extern uint32_t CouncilCommanderCount;

// "战争", "军备", "谋略", "内政".
extern const char* const MissionCategoryNames[4];

// The kinds a lord may offer, in the order they are listed.
constexpr uint32_t OFFERABLE_KIND_COUNT = 25;
extern const uint8_t OfferableMissionKinds[OFFERABLE_KIND_COUNT];
// Entry i of OfferableMissionKinds; 255 past its end.
uint32_t OfferableMissionKind(uint32_t i);

// 1 while the player (person 0) presides.
uint32_t PlayerPresides();
