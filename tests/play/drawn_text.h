// Finds a GBK text in a captured picture: its glyphs, from the game's own
// fonts and drawn bold as the game draws them, in one colour at one place,
// pixel for pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/glyph.h"
#include "tests/play/capture_png.h"

// The glyphs of a text, one per character (a line break ends the text).
inline std::vector<platform::Glyph> GlyphsOf(const std::string& gbk) {
    std::vector<platform::Glyph> out;
    for (size_t i = 0; i < gbk.size() && gbk[i] != '\n'; ++i) {
        const uint8_t first = uint8_t(gbk[i]);
        const uint8_t second = first >= 0x80 && i + 1 < gbk.size() ? uint8_t(gbk[++i]) : 0;
        out.push_back(platform::CaptureGlyph(first, second));
    }
    return out;
}

// The inked pixels of a line of glyphs as the game draws them, from one
// column before the first: each pixel doubled to its left within its glyph.
struct InkMask {
    int width = 0;
    std::vector<uint8_t> ink;  // 16 rows of `width`
    bool At(int col, int row) const { return ink[row * width + col] != 0; }
};

inline InkMask InkOf(const std::vector<platform::Glyph>& glyphs) {
    InkMask mask;
    for (const platform::Glyph& g : glyphs) mask.width += g.width;
    mask.width += 1;
    mask.ink.assign(16 * mask.width, 0);
    int left = 0;
    for (const platform::Glyph& g : glyphs) {
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < g.width; ++col)
                if ((g.rows[row] >> (15 - col)) & 1) {
                    mask.ink[row * mask.width + 1 + left + col] = 1;
                    if (col > 0) mask.ink[row * mask.width + left + col] = 1;
                }
        left += g.width;
    }
    return mask;
}

// True when the line stands at (x, y): every inked pixel of it in the colour
// of the first, and none of its blank pixels in that colour. The column left
// of the first glyph is not asked: the text box may clip it.
inline bool TextDrawnAt(const Rgb& shot, const InkMask& mask, int x, int y) {
    if (x < 0 || y < 0 || x + mask.width > shot.width || y + 16 > shot.height) return false;
    const uint8_t* ink = nullptr;
    for (int row = 0; row < 16; ++row)
        for (int col = 1; col < mask.width; ++col) {
            const uint8_t* p = &shot.bytes[((y + row) * shot.width + x + col) * 3];
            const bool inked = mask.At(col, row);
            if (inked && ink == nullptr) ink = p;
            if (ink == nullptr) continue;
            const bool same = p[0] == ink[0] && p[1] == ink[1] && p[2] == ink[2];
            if (same != inked) return false;
        }
    return ink != nullptr;
}

// True when the text is drawn anywhere inside the rectangle (x, y, w, h) (its
// top-left corner, that is).
inline bool TextDrawnIn(const Rgb& shot, const std::string& gbk, int x, int y, int w, int h) {
    const InkMask mask = InkOf(GlyphsOf(gbk));
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (TextDrawnAt(shot, mask, i, j)) return true;
    return false;
}

// The message window's text box.
inline bool InMessageBox(const Rgb& shot, const std::string& gbk) { return TextDrawnIn(shot, gbk, 156, 372, 330, 90); }
