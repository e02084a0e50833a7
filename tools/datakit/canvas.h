// A canvas for the stand-in pictures drawn from code: 8-bit palette
// indexes, drawing clipped to the picture, and the shades of the scenery
// ramp of the palette a picture is shown with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/glyph.h"
#include "tools/datakit/palette_file.h"
#include "tools/datakit/pictures.h"

namespace datakit {

// Shade t of the palette's scenery ramp: 0 near black, 91 the place's own
// hue, 181 near white; the warning orange inside the ramp is stepped over.
inline uint8_t SceneryShade(int t) {
    const int c = colour::kSceneryFirst + std::clamp(t, 0, int(colour::kSceneryLast - colour::kSceneryFirst));
    return uint8_t(c == colour::kOrange ? c + 1 : c);
}

struct PictureCanvas {
    int w, h;
    std::vector<uint8_t> px;

    PictureCanvas(int width, int height, uint8_t c) : w(width), h(height), px(size_t(width) * size_t(height), c) {}

    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    void Fill(int x, int y, int fw, int fh, uint8_t c) {
        for (int j = std::max(0, y); j < std::min(h, y + fh); ++j)
            for (int i = std::max(0, x); i < std::min(w, x + fw); ++i) px[size_t(j) * size_t(w) + size_t(i)] = c;
    }
    void Frame(int x, int y, int fw, int fh, uint8_t c) {
        Fill(x, y, fw, 1, c);
        Fill(x, y + fh - 1, fw, 1, c);
        Fill(x, y, 1, fh, c);
        Fill(x + fw - 1, y, 1, fh, c);
    }
    // A GBK character of the game's own font, `scale` pixels a dot.
    void Character(const char* gbk, int x, int y, int scale, uint8_t c) {
        const platform::Glyph g = platform::CaptureGlyph(uint8_t(gbk[0]), uint8_t(gbk[1]));
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < g.width; ++col)
                if (g.rows[row] & (0x8000 >> col)) Fill(x + col * scale, y + row * scale, scale, scale, c);
    }
    // A line of GBK characters side by side.
    void Text(const char* gbk, int x, int y, int scale, uint8_t c) {
        for (; gbk[0] != 0 && gbk[1] != 0; gbk += 2, x += 16 * scale) Character(gbk, x, y, scale, c);
    }
    Picture Done() const { return Picture{uint32_t(w), uint32_t(h), px}; }
};

}  // namespace datakit
