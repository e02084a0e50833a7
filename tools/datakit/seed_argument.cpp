/*
 * Turns a seed argument's text into a 32-bit number.
 */
#include "tools/datakit/seed_argument.h"

#include <cerrno>
#include <cstdlib>

namespace datakit {

bool ParseSeed(const char* text, uint32_t* seed) {
    // strtoull itself would skip leading blanks and accept a sign, so "-1" has to be refused here.
    if (text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
    *seed = static_cast<uint32_t>(value);
    return true;
}

}  // namespace datakit
