#include "tools/datakit/pictures_scenes.h"

#include <algorithm>
#include <cstdlib>

#include "tools/datakit/canvas.h"
#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr uint8_t kTan = 23;        // the road
constexpr uint8_t kDarkBrown = 22;  // the ground
constexpr uint8_t kDarkGrey = 19;
constexpr uint8_t kYellow = 27;  // lit windows, the dawn sun

uint8_t Ramp(int t) { return SceneryShade(t); }

struct Scene {
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kW) * kH, colour::kBlack);

    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) px[size_t(y) * kW + size_t(x)] = c;
    }
    void Fill(int x, int y, int w, int h, uint8_t c) {
        for (int j = std::max(0, y); j < std::min(kH, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(kW, x + w); ++i) px[size_t(j) * kW + size_t(i)] = c;
    }
    // A sky from shade `top` at row 0 to `bottom` at row `horizon`, dithered
    // between neighbouring shades.
    void Sky(int horizon, int top, int bottom) {
        for (int y = 0; y < horizon; ++y)
            for (int x = 0; x < kW; ++x) {
                int t16 = top * 16 + (bottom - top) * 16 * y / horizon;
                int t = t16 / 16 + (((x ^ y) & 3) * 4 < t16 % 16 ? 1 : 0);
                Put(x, y, Ramp(t));
            }
    }
    void Disc(int cx, int cy, int r, uint8_t c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(x, y, c);
    }
    // A mountain ridge: every column filled below a height made of a few
    // overlapping triangles of the given (x, peak) pairs.
    void Ridge(const int (*peaks)[2], int count, int base, int slope, uint8_t c) {
        for (int x = 0; x < kW; ++x) {
            int top = base;
            for (int k = 0; k < count; ++k) top = std::min(top, peaks[k][1] + std::abs(x - peaks[k][0]) * slope / 8);
            top += (x * 7 % 5 + x * 3 % 7) / 4;  // a rough edge
            for (int y = top; y < kH; ++y) Put(x, y, c);
        }
    }
    // A roof: a trapezoid with upturned eaves, from (cx - half) to (cx + half)
    // at its bottom row y, `h` rows tall.
    void Roof(int cx, int y, int half, int h, uint8_t c) {
        for (int j = 0; j < h; ++j) {
            int w = half - (half - half / 3) * j / h;
            Fill(cx - w, y - j, 2 * w + 1, 1, c);
        }
        Fill(cx - half - 3, y - 2, 4, 2, c);  // the eaves turn up
        Fill(cx + half, y - 2, 4, 2, c);
    }
    // A castle keep on a stone base: tiers narrowing upward, each a wall
    // with windows under a roof; `s` scales it (8 = full size).
    void Castle(int cx, int ground, int s, uint8_t wall, uint8_t roof, uint8_t window) {
        int baseHalf = 14 * s;
        for (int j = 0; j < 5 * s; ++j) {  // the sloping stone base
            int w = baseHalf - j / 2;
            Fill(cx - w, ground - j, 2 * w, 1, roof);
        }
        int y = ground - 5 * s;
        int half = 11 * s;
        for (int tier = 0; tier < 4; ++tier) {
            int wallH = 4 * s - tier * s / 2;
            Fill(cx - half + s, y - wallH, 2 * (half - s), wallH, wall);
            for (int k = -2; k <= 2; ++k)
                if (half > 4 * s || std::abs(k) < 2) Fill(cx + k * half / 3 - s / 2, y - wallH * 2 / 3, s, s, window);
            y -= wallH;
            Roof(cx, y, half + s, 2 * s, roof);
            y -= 2 * s;
            half = half * 3 / 4;
        }
        Fill(cx - s / 2, y - 2 * s, s, 2 * s, roof);  // the ridge and its ornaments
        Fill(cx - half, y - 2 * s, s, s, colour::kGold);
        Fill(cx + half - s, y - 2 * s, s, s, colour::kGold);
    }
    // A pine: a trunk and three layered, flat-topped boughs.
    void Pine(int x, int ground, int h, uint8_t leaves, uint8_t trunk) {
        Fill(x - h / 24 - 1, ground - h, h / 12 + 2, h, trunk);
        for (int k = 0; k < 3; ++k) {
            int cy = ground - h + k * h / 4 + h / 10;
            int half = h / 5 + k * h / 8;
            for (int j = 0; j < h / 7; ++j) {
                int w = half - j * half / (h / 7 + 1) / 2;
                Fill(x - w + (k - 1) * h / 10, cy + j, 2 * w, 1, leaves);
            }
        }
    }
    // Block letters, 5 × 7 dots of `scale` pixels, with a shadow.
    void Letters(const char* text, int cx, int y, int scale, uint8_t c, uint8_t shadow);
    Picture Done() const { return Picture{uint32_t(kW), uint32_t(kH), px}; }
};

// 5 × 7 block letters, one row a byte, bit 4 leftmost; '3' stands for the
// numeral three written as three bars between a top and a bottom rule.
struct Glyph {
    char c;
    uint8_t rows[7];
};
const Glyph kGlyphs[] = {
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'r', {0, 0, 22, 25, 16, 16, 16}},   {'v', {0, 0, 17, 17, 17, 10, 4}},
    {'a', {0, 0, 14, 1, 15, 17, 15}},    {'n', {0, 0, 22, 25, 17, 17, 17}},   {'e', {0, 0, 14, 17, 31, 16, 14}},
    {'3', {31, 21, 21, 21, 21, 21, 31}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'N', {17, 25, 21, 19, 17, 17, 17}},
    {'D', {30, 17, 17, 17, 17, 17, 30}},
};

const uint8_t* GlyphRows(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g.rows;
    return nullptr;
}

void Scene::Letters(const char* text, int cx, int y, int scale, uint8_t c, uint8_t shadow) {
    int n = 0;
    while (text[n] != 0) ++n;
    int x0 = cx - (n * 6 * scale - scale) / 2;
    for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? scale / 2 + 1 : 0;
        for (int k = 0; k < n; ++k) {
            const uint8_t* rows = GlyphRows(text[k]);
            if (rows == nullptr) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[row] & (16 >> col))
                        Fill(x0 + k * 6 * scale + col * scale + off, y + row * scale + off, scale, scale,
                             pass == 0 ? shadow : c);
        }
    }
}

}  // namespace

// A red evening: a pale sky with the red sun, two ridges, the castle on its
// hill, pines in front, the name in gold, and a plain dark ground where the
// prompt blinks.
Picture TitlePicture() {
    Scene s;
    s.Sky(330, 150, 178);
    s.Disc(470, 210, 56, 14);
    const int far[][2] = {{40, 250}, {190, 215}, {330, 260}, {520, 230}, {640, 250}};
    s.Ridge(far, 5, 300, 5, Ramp(118));
    const int nearer[][2] = {{0, 290}, {120, 300}, {420, 285}, {600, 270}};
    s.Ridge(nearer, 4, 330, 4, Ramp(84));
    s.Disc(200, 390, 100, Ramp(60));  // the castle's hill
    s.Castle(200, 310, 6, colour::kWhite, colour::kBlack, kDarkGrey);
    s.Fill(0, 352, kW, kH - 352, kDarkBrown);
    for (int x : {20, 70, 130, 480, 540, 610})
        s.Pine(x, 372 + x % 3 * 6, 90 + x % 4 * 8, colour::kDarkGreen, kDarkBrown);
    s.Fill(0, 372, kW, 2, colour::kBlack);
    s.Letters("Orvane3", 320, 48, 9, colour::kGold, colour::kBlack);
    return s.Done();
}

// Night over the castle town: a dark blue sky with the moon, the keep on
// the right, roofs of the town below; the menu opens over the middle.
Picture GameMenuPicture() {
    Scene s;
    s.Sky(360, 20, 70);
    for (int k = 0; k < 60; ++k) s.Put((k * 193 + 37) % kW, (k * 71 + 11) % 220, colour::kWhite);
    s.Disc(110, 90, 34, 21);
    s.Disc(124, 82, 30, Ramp(20 + 82 * 50 / 360));  // a crescent cut by the sky
    const int ridge[][2] = {{80, 300}, {300, 280}, {560, 290}};
    s.Ridge(ridge, 3, 360, 3, Ramp(30));
    s.Castle(520, 360, 6, Ramp(110), colour::kBlack, kYellow);
    for (int i = 0; i < 12; ++i) {  // the town's roofs
        int cx = 30 + i * 54 + (i % 3) * 6;
        int y = 400 + (i % 2) * 16;
        s.Fill(cx - 20, y, 40, kH - y, Ramp(40));
        s.Fill(cx - 6, y + 12, 8, 8, kYellow);
        s.Roof(cx, y, 26, 12, colour::kBlack);
    }
    return s.Done();
}

// Dawn: the sun rising between ridges under a violet sky, the road of the
// warrior's career winding toward it, and "END".
Picture ClosingPicture() {
    Scene s;
    s.Sky(320, 60, 170);
    s.Disc(320, 300, 70, kYellow);
    const int far[][2] = {{100, 230}, {250, 270}, {420, 260}, {560, 220}};
    s.Ridge(far, 4, 320, 6, Ramp(70));
    const int nearer[][2] = {{0, 300}, {200, 340}, {460, 330}, {640, 290}};
    s.Ridge(nearer, 4, 360, 4, Ramp(40));
    for (int y = 340; y < kH; ++y) {  // the road
        int half = 2 + (y - 340) * (y - 340) / 90;
        int cx = 320 + (kH - y) * (kH - y) / 120 - 40 * (y - 340) / 140;
        s.Fill(cx - half, y, 2 * half, 1, kTan);
    }
    s.Pine(70, 470, 140, colour::kBlack, colour::kBlack);
    s.Pine(580, 470, 120, colour::kBlack, colour::kBlack);
    s.Letters("END", 320, 80, 8, colour::kCream, colour::kBlack);
    return s.Done();
}

}  // namespace datakit
