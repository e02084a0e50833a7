// How many times each condition opcode was tested and each command opcode
// ran (an end code: ended a block) since the last reset: a seam for the
// tests, kept in every build.
#pragma once

#include <cstdint>

enum class EventOpcodeKind : uint32_t { Condition, Command };

void CountEventOpcode(EventOpcodeKind kind, uint32_t op);
uint32_t EventOpcodeRunCount(EventOpcodeKind kind, uint32_t op);
void ResetEventOpcodeRunCounts();
