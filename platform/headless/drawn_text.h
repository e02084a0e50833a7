// Finds a GBK text in a picture: its glyphs, from the game's own fonts and
// drawn bold as the game draws them, in one colour at one place, pixel for
// pixel. The headless script waits on it; the play tests read captures with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/glyph.h"

namespace platform::headless {

// The glyphs of a text, one per character (a line break ends the text).
inline std::vector<Glyph> GlyphsOf(const std::string& gbk) {
    std::vector<Glyph> out;
    for (size_t i = 0; i < gbk.size() && gbk[i] != '\n'; ++i) {
        const uint8_t first = uint8_t(gbk[i]);
        const uint8_t second = first >= 0x80 && i + 1 < gbk.size() ? uint8_t(gbk[++i]) : 0;
        out.push_back(CaptureGlyph(first, second));
    }
    return out;
}

// The inked pixels of a line of glyphs as the game draws them, from one
// column before the first: each pixel doubled to its left within its glyph.
struct InkMask {
    struct Point {
        int col, row;
        bool inked;
    };
    int width = 0;
    std::vector<uint8_t> ink;  // 16 rows of `width`
    // The pixels a match asks, in rows from the top and from the column
    // after the first: the first inked one and all after it.
    std::vector<Point> asked;
    bool At(int col, int row) const { return ink[row * width + col] != 0; }
};

inline InkMask InkOf(const std::vector<Glyph>& glyphs) {
    InkMask mask;
    for (const Glyph& g : glyphs) mask.width += g.width;
    mask.width += 1;
    mask.ink.assign(16 * mask.width, 0);
    int left = 0;
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < g.width; ++col)
                if ((g.rows[row] >> (15 - col)) & 1) {
                    mask.ink[row * mask.width + 1 + left + col] = 1;
                    if (col > 0) mask.ink[row * mask.width + left + col] = 1;
                }
        left += g.width;
    }
    for (int row = 0; row < 16; ++row)
        for (int col = 1; col < mask.width; ++col)
            if (mask.At(col, row) || !mask.asked.empty()) mask.asked.push_back({col, row, mask.At(col, row)});
    return mask;
}

// True when the line stands at (x, y) of a picture `width` × `height` whose
// colour at a point `colour(x, y)` gives: every inked pixel of it in the
// colour of the first, and none of its blank pixels in that colour. The
// column left of the first glyph is not asked: the text box may clip it.
template <class Colour>
bool TextDrawnAt(const Colour& colour, int width, int height, const InkMask& mask, int x, int y) {
    if (x < 0 || y < 0 || x + mask.width > width || y + 16 > height || mask.asked.empty()) return false;
    const uint32_t ink = colour(x + mask.asked[0].col, y + mask.asked[0].row);
    for (const InkMask::Point& p : mask.asked)
        if ((colour(x + p.col, y + p.row) == ink) != p.inked) return false;
    return true;
}

// A rectangle of a picture; the whole picture when `width` is 0.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The top-left corner of the text where it is drawn with its corner inside
// the area (the first in rows from the top, then from the left), or false.
template <class Colour>
bool FindDrawnText(const Colour& colour, int width, int height, const InkMask& mask, Area area, int* foundX,
                   int* foundY) {
    if (area.width <= 0) area = {0, 0, width, height};
    for (int j = area.y; j < area.y + area.height; ++j)
        for (int i = area.x; i < area.x + area.width; ++i)
            if (TextDrawnAt(colour, width, height, mask, i, j)) {
                *foundX = i;
                *foundY = j;
                return true;
            }
    return false;
}

}  // namespace platform::headless
