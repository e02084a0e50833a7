// Words a movie shows, found in a picture of the window: its cards (the
// game's glyphs drawn plain, each dot two pixels a side for a card's title)
// and its subtitles (the glyphs plain), in one colour at one place.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/drawn_text.h"

// A subtitle's words without their colour marks ("\\&" and two characters), as they are drawn.
inline std::string SubtitleWords(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\&") == 0) {
            i += 3;
            continue;
        }
        out += text[i];
        if (uint8_t(text[i]) >= 0x81 && i + 1 < text.size()) out += text[++i];
    }
    return out;
}

// The ink of a line of glyphs drawn plain, each dot `scale` pixels a side,
// from one column before the first.
inline platform::headless::InkMask PlainInk(const std::string& gbk, int scale) {
    const std::vector<platform::Glyph> glyphs = platform::headless::GlyphsOf(gbk);
    platform::headless::InkMask mask;
    for (const platform::Glyph& g : glyphs) mask.width += g.width * scale;
    mask.width += 1;
    mask.ink.assign(size_t(16 * scale * mask.width), 0);
    int left = 0;
    for (const platform::Glyph& g : glyphs) {
        for (int row = 0; row < 16 * scale; ++row)
            for (int col = 0; col < g.width * scale; ++col)
                if ((g.rows[row / scale] >> (15 - col / scale)) & 1)
                    mask.ink[size_t(row * mask.width + 1 + left + col)] = 1;
        left += g.width * scale;
    }
    for (int row = 0; row < 16 * scale; ++row)
        for (int col = 1; col < mask.width; ++col)
            if (mask.At(col, row) || !mask.asked.empty()) mask.asked.push_back({col, row, mask.At(col, row)});
    return mask;
}

// True when the words are drawn with their top left corner inside `area` of
// a 640 x 480 picture whose colour at (x, y) `colour` gives; *ink (when
// given) gets their colour.
template <class Colour>
bool WordsDrawn(const Colour& colour, const std::string& gbk, int scale, platform::headless::Area area,
                uint32_t* ink = nullptr) {
    const platform::headless::InkMask mask = PlainInk(gbk, scale);
    int x = 0, y = 0;
    if (mask.asked.empty() || !platform::headless::FindDrawnText(colour, 640, 480, mask, area, &x, &y)) return false;
    if (ink) *ink = colour(x + mask.asked[0].col, y + mask.asked[0].row);
    return true;
}
