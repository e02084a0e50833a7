// The seed a command line names.
#pragma once

#include <cstdint>

namespace datakit {

// A number from 0 to 4294967295 (decimal, or 0x hexadecimal, or 0 octal) into
// *seed; false, *seed untouched, for anything else.
bool ParseSeed(const char* text, uint32_t* seed);

}  // namespace datakit
