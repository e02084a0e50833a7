// The coverage stories of both modes: event files that test every condition
// and run every command, for the tests that need each opcode run once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace event_test {

// The coverage story of a mode in the assembler's text form, and its file.
const std::string& CoverageStoryText(uint32_t mode);
std::vector<uint8_t> BuildCoverageEventFile(uint32_t mode);

}  // namespace event_test
