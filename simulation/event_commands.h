// The commands of event command blocks and the runner that steps through a
// block: event control, messages and choices, music and movies, places,
// story values, scenes (opcodes 3-44) and the world-changing commands
// (45-187).
#pragma once

#include <array>
#include <cstdint>

constexpr uint32_t EVENT_COMMAND_COUNT = 188;
constexpr uint32_t EVENT_END_STOP = 0;
constexpr uint32_t EVENT_END_NEXT = 1;
constexpr uint32_t EVENT_END_RESTART = 2;
constexpr uint32_t EVENT_END_CAPPED = 0xFFFF;  // 30 commands without an end code
constexpr uint32_t EVENT_BLOCK_COMMANDS = 30;

using EventCommandFn = void (*)(const uint8_t* args);
struct EventCommand {
    const char* name;    // as the event scripts name the opcode
    EventCommandFn run;  // for the end codes, one that does nothing
    uint32_t length;     // opcode byte included
};
constexpr uint32_t EVENT_WORLD_COMMAND_FIRST = 45;
// Opcodes 0-44 (event_commands.cpp) and 45-187 (event_world_commands.cpp).
extern const EventCommand EventControlCommands[EVENT_WORLD_COMMAND_FIRST];
extern const EventCommand EventWorldCommands[EVENT_COMMAND_COUNT - EVENT_WORLD_COMMAND_FIRST];
// The whole table by opcode.
extern const std::array<EventCommand, EVENT_COMMAND_COUNT> EventCommandTable;

// Runs command block `label` of event e; returns its end code (0xFFFF after
// 30 commands). A label past the table runs nothing (1); an opcode past the
// table or a command past the script's end ends the block as 0.
uint32_t RunCommandBlock(uint32_t e, uint32_t label);

// Splits message text into menu rows at each 'n' outside a two-byte
// character; text behind the last 'n' is no row. Copies at most 200 bytes
// into `buffer` (201 bytes, NUL-terminated), never splitting a character.
// Returns the row count, at most `maxRows`.
uint32_t SplitChoiceRows(const char* text, char* buffer, const char** rows, uint32_t maxRows);
constexpr uint32_t EVENT_CHOICE_BYTES = 200;
constexpr uint32_t EVENT_CHOICE_ROWS = 4;  // story values hold two bits

// The world-changing operations that other places share.
void ArmyUpdateStance(uint32_t a);
void CheckProvinceOrderDone(uint32_t o);
void CheckRegionOrderDone(uint32_t o);
void CheckHoldingOrderDone(uint32_t o);
void CheckClanOrderDone(uint32_t o);
// A holding in battle is free again: its besiegers (armies 1-31) turn home.
void LiftSiegesOfHolding(uint32_t h);
// The four order checks over every living officer 1-229 with no result yet.
void CheckStandingOrders();

// Repaints the current place unless the screen is still being built (trigger 1).
void RedrawUnlessOpening();
// Reads of little-endian arguments.
uint32_t EventArgWord(const uint8_t* a);
uint32_t EventArgDword(const uint8_t* a);
