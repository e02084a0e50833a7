// Where a wrapped line may break: the closing punctuation that never begins
// a line (。，、？！」』）), kept at the end of the line before it.
#pragma once

#include <cstddef>
#include <cstdint>

// True for the two-byte GBK character lead, trail that may not begin a line.
bool ClosesLine(uint8_t lead, uint8_t trail);

// The number of such characters at the start of the n bytes of text (stops
// at a terminator).
int ClosingRun(const uint8_t* text, size_t n);
