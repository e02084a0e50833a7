// The inset frame around a list's rows as drawn on the screen, and the width
// a text takes there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/helpers.h"

// The drawn width of a text: 16 pixels a two-byte character, 8 a one-byte one.
inline int DrawnWidth(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(uint8_t(text[i])) && i + 1 < text.size()) {
            width += 16;
            ++i;
        } else {
            width += 8;
        }
    }
    return width;
}

// Where the rows' texts may stand: the columns inside the frame, right end excluded.
struct Inside {
    int left, right;
};

// The interior of the inset frame across the screen row y (under a row's
// text, above the next): the run of the colour found at x that holds it.
inline Inside FrameInterior(const std::function<uint32_t(int, int)>& pixel, int x, int y) {
    const uint32_t inside = pixel(x, y);
    int left = x, right = x;
    while (left > 0 && pixel(left - 1, y) == inside) --left;
    while (right < 639 && pixel(right + 1, y) == inside) ++right;
    return {left, right + 1};
}
