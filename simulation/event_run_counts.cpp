/*
 * Keeps run counts in one static table, a row per opcode kind, as wide as the longer of the two
 * ranges. Limit bounds each row by its own kind, so an opcode outside it is ignored when counted
 * and reads as zero.
 */
#include "simulation/event_run_counts.h"

#include "simulation/event_commands.h"
#include "simulation/event_conditions.h"

namespace {
constexpr uint32_t kOpcodes = EVENT_COMMAND_COUNT > EVENT_CONDITION_COUNT ? EVENT_COMMAND_COUNT : EVENT_CONDITION_COUNT;
uint32_t RunCounts[2][kOpcodes];

uint32_t Limit(EventOpcodeKind kind) {
    return kind == EventOpcodeKind::Condition ? EVENT_CONDITION_COUNT : EVENT_COMMAND_COUNT;
}
}  // namespace

void CountEventOpcode(EventOpcodeKind kind, uint32_t op) {
    if (op >= Limit(kind)) return;
    uint32_t& n = RunCounts[static_cast<uint32_t>(kind)][op];
    // A full counter stays at its maximum instead of wrapping to zero.
    if (n != UINT32_MAX) ++n;
}

uint32_t EventOpcodeRunCount(EventOpcodeKind kind, uint32_t op) {
    return op < Limit(kind) ? RunCounts[static_cast<uint32_t>(kind)][op] : 0;
}

void ResetEventOpcodeRunCounts() {
    for (auto& counts : RunCounts)
        for (uint32_t& n : counts) n = 0;
}
