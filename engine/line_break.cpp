/*
 * Matches two-byte codes against a small table and counts how many matches stand in a row,
 * starting from the first byte.
 */
#include "engine/line_break.h"

namespace {

// GBK codes of 。 、 」 』 ！ ） ， ？
constexpr uint16_t kClosing[] = {0xA1A3, 0xA1A2, 0xA1B9, 0xA1BB, 0xA3A1, 0xA3A9, 0xA3AC, 0xA3BF};

}  // namespace

bool ClosesLine(uint8_t lead, uint8_t trail) {
    const uint16_t code = uint16_t(lead << 8 | trail);
    for (uint16_t c : kClosing)
        if (c == code) return true;
    return false;
}

int ClosingRun(const uint8_t* text, size_t n) {
    int run = 0;
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < n && text[i] != 0 && ClosesLine(text[i], text[i + 1]); i += 2) ++run;
    return run;
}
