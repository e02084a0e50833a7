/*
 * Draws the item pictures and the two holding panel frames out of rectangles, ovals and lines.
 * ItemPicture splits an id into a kind and a variant from 0 to 4; DrawItem lays down the variant's
 * ground and a border and passes its Sketch to the function for that kind. Those functions paint
 * back to front, so the order of their calls decides what shows. The variant may also change a
 * colour or move a detail; where it does not, only the ground tells the five apart.
 */
#include "tools/datakit/pictures_items.h"

#include <cstdlib>

#include "tools/datakit/world_items.h"

namespace datakit {
namespace {

// The shapes below use fixed coordinates for a 64 × 64 picture and do not scale with this.
constexpr int kSize = 64;

// The program's fixed colours (entries 10-31 of every palette).
enum : uint8_t {
    kBlack = 10,
    kDarkRed = 11,
    kDarkGreen = 12,
    kDarkBlue = 13,
    kRed = 14,
    kGreen = 15,
    kBlue = 16,
    kWhite = 17,
    kGrey = 18,
    kDarkGrey = 19,
    kBrown = 20,
    kCream = 21,
    kDarkBrown = 22,
    kTan = 23,
    kLightTan = 24,
    kGold = 27,
    kLightGrey = 31,
};

// Pixels are palette entries, stored row by row from the top, as Picture wants them. Each shape
// ends in Put, which drops what falls outside.
struct Sketch {
    int w;
    int h;
    std::vector<uint8_t> px;

    Sketch(int width, int height, uint8_t ground) : w(width), h(height), px(size_t(width * height), ground) {}
    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y * w + x)] = c;
    }
    void Rect(int x, int y, int rw, int rh, uint8_t c) {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) Put(i, j, c);
    }
    void Frame(int x, int y, int rw, int rh, uint8_t c) {
        Rect(x, y, rw, 1, c);
        Rect(x, y + rh - 1, rw, 1, c);
        Rect(x, y, 1, rh, c);
        Rect(x + rw - 1, y, 1, rh, c);
    }
    // An ellipse with radii rx, ry about (cx, cy).
    void Oval(int cx, int cy, int rx, int ry, uint8_t c) {
        // The ellipse equation multiplied out by rx² and ry², so whole numbers suffice. The shape
        // is 2 rx + 1 pixels wide and 2 ry + 1 high.
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i)
                if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Put(cx + i, cy + j, c);
    }
    // A line `width` pixels thick.
    void Line(int x0, int y0, int x1, int y1, int width, uint8_t c) {
        // One step per pixel of the longer axis leaves no gaps; a single point has 0 steps, and
        // the max below then prevents a division by zero. Each step stamps a square, so width 5
        // reaches 2 pixels either side.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (x1 - x0) * s / std::max(steps, 1);
            const int y = y0 + (y1 - y0) * s / std::max(steps, 1);
            Rect(x - width / 2, y - width / 2, width, width, c);
        }
    }
    Picture Done() const { return Picture{uint32_t(w), uint32_t(h), px}; }
};

void Sword(Sketch& s, int v) {
    s.Line(14, 50, 52, 12, 5, v % 2 ? kLightGrey : kWhite);
    s.Line(14, 50, 50, 14, 1, kGrey);
    s.Oval(18, 46, 6, 6, kGold);
    s.Line(6, 58, 16, 48, 5, v % 3 ? kDarkRed : kBlack);
}

void Armour(Sketch& s, int v) {
    const uint8_t plate = v % 2 ? kDarkRed : kDarkBlue;
    s.Rect(18, 14, 28, 40, plate);
    for (int y = 22; y < 54; y += 6) s.Rect(18, y, 28, 1, kGold);
    // Drawn after the gold bands, whose ends the shoulder plates cover by two pixels on each side.
    s.Rect(10, 14, 10, 16, plate);
    s.Rect(44, 14, 10, 16, plate);
    s.Oval(32, 10, 8, 6, kBlack);
}

void Horse(Sketch& s, int v) {
    const uint8_t coat = v % 2 ? kBrown : kDarkBrown;
    s.Oval(30, 32, 18, 10, coat);
    s.Line(44, 28, 54, 12, 6, coat);
    s.Oval(55, 12, 5, 4, coat);
    for (int x : {16, 22, 38, 44}) s.Rect(x, 38, 4, 20, coat);
    s.Line(48, 20, 52, 12, 2, kBlack);
    s.Line(12, 28, 6, 44, 3, kBlack);
}

void TeaBowl(Sketch& s, int v) {
    const uint8_t glaze = v % 3 == 0 ? kDarkBrown : v % 3 == 1 ? kBlack : kTan;
    s.Oval(32, 30, 22, 8, glaze);
    // An oval of radius 22 is 45 pixels wide, so this wall meets both ovals without a step at x 10
    // and 54. The tea is drawn later because the wall covers the lower half of the mouth.
    s.Rect(10, 30, 45, 12, glaze);
    s.Oval(32, 42, 22, 10, glaze);
    s.Oval(32, 30, 18, 5, kDarkGreen);
    s.Rect(24, 50, 16, 6, glaze);
}

void HangingScroll(Sketch& s, int v) {
    s.Rect(16, 6, 32, 52, kCream);
    s.Frame(16, 6, 32, 52, kDarkBrown);
    s.Rect(12, 4, 40, 4, kBrown);
    s.Rect(12, 56, 40, 4, kBrown);
    // The peak moves down a pixel per variant, from y 24 to 28; both strokes use the same point
    // and stay joined.
    s.Line(20, 44, 28, 24 + v, 2, kDarkGrey);
    s.Line(28, 24 + v, 36, 40, 2, kDarkGrey);
    s.Line(32, 34, 40, 20, 2, kDarkGrey);
    s.Line(40, 20, 44, 44, 2, kDarkGrey);
}

void FoldingScreen(Sketch& s, int v) {
    for (int p = 0; p < 4; ++p) {
        const int x = 6 + p * 13;
        const int y = p % 2 ? 14 : 10;
        s.Rect(x, y, 13, 40, kGold);
        s.Frame(x, y, 13, 40, kDarkBrown);
    }
    s.Oval(24, 30, 6, 4, v % 2 ? kDarkGreen : kRed);
    s.Line(10, 40, 54, 36, 2, kDarkBlue);
}

void Book(Sketch& s, uint8_t cover, int v) {
    s.Rect(14, 8, 36, 48, cover);
    s.Rect(44, 8, 2, 48, kCream);
    for (int y = 14; y < 56; y += 10) s.Rect(44, y, 6, 2, kWhite);
    s.Rect(20, 12, 10, 26, kCream);
    for (int y = 16; y < 36; y += 4) s.Rect(22, y, 6, 1, kBlack);
    if (v % 2) s.Rect(14, 8, 36, 2, kGold);
}

void Globe(Sketch& s, int v) {
    s.Oval(32, 28, 20, 20, kBlue);
    // From variant 0 to 4 one land moves 4 pixels right and the other 4 up; both stay inside the
    // ball.
    s.Oval(26 + v, 22, 7, 9, kGreen);
    s.Oval(40, 34 - v, 6, 5, kGreen);
    s.Rect(30, 48, 4, 8, kGold);
    s.Rect(20, 56, 24, 4, kDarkBrown);
}

void Jewel(Sketch& s, int v) {
    const uint8_t stone = v % 3 == 0 ? kRed : v % 3 == 1 ? kBlue : kGreen;
    s.Oval(32, 32, 18, 18, stone);
    s.Oval(26, 26, 5, 5, kWhite);
    s.Oval(32, 54, 14, 4, kGold);
}

// No variant reaches this function, so the five pictures of a drink differ in their ground alone.
// The label comes last to lie over either body.
void Drink(Sketch& s, uint8_t body, bool bottle) {
    if (bottle) {
        s.Rect(24, 22, 16, 34, body);
        s.Rect(29, 8, 6, 14, body);
        s.Rect(28, 6, 8, 3, kBrown);
    } else {
        s.Oval(32, 40, 16, 16, body);
        s.Oval(32, 20, 8, 8, body);
        s.Rect(28, 6, 8, 8, body);
    }
    s.Rect(26, 34, 12, 10, kCream);
    s.Rect(31, 36, 2, 6, kBlack);
}

void Medicine(Sketch& s, bool tonic, int v) {
    if (tonic) {
        s.Oval(32, 42, 14, 14, kTan);
        s.Oval(32, 20, 9, 9, kTan);
        s.Rect(26, 28, 12, 4, kDarkRed);
        s.Rect(30, 6, 4, 6, kBrown);
        return;
    }
    s.Rect(14, 16, 36, 32, kWhite);
    s.Frame(14, 16, 36, 32, kDarkGrey);
    s.Line(14, 16, 32, 32, 1, kDarkGrey);
    s.Line(50, 16, 32, 32, 1, kDarkGrey);
    s.Rect(28, 34, 8, 8, v % 2 ? kRed : kDarkGreen);
}

Picture DrawItem(uint32_t kind, int v) {
    static const uint8_t kGrounds[kItemPicturesPerKind] = {kLightTan, kCream, kLightGrey, kTan, kGrey};
    Sketch s(kSize, kSize, kGrounds[v]);
    s.Frame(0, 0, kSize, kSize, kDarkBrown);
    switch (kind) {
    case 0:
        Sword(s, v);
        break;
    case 1:
        Armour(s, v);
        break;
    case 2:
        Horse(s, v);
        break;
    case 3:
        TeaBowl(s, v);
        break;
    case 4:
        HangingScroll(s, v);
        break;
    case 5:
        FoldingScreen(s, v);
        break;
    case 6:
        Book(s, kDarkBlue, v);
        break;
    case 7:
        Book(s, kDarkRed, v);
        break;
    case 8:
        Book(s, kDarkGreen, v);
        break;
    case 9:
        Globe(s, v);
        break;
    case 10:
        Jewel(s, v);
        break;
    case 11:
        Drink(s, kGrey, false);
        break;
    case 12:
        Drink(s, kDarkBrown, false);
        break;
    case 13:
        Drink(s, kDarkGreen, true);
        break;
    case 14:
        Medicine(s, false, v);
        break;
    default:
        Medicine(s, true, v);
        break;
    }
    return s.Done();
}

// The status panel (207, 184 × 160) and the stores window (208, 184 × 176):
// a bevelled panel with a heading band and an inset for the values.
Picture PanelFrame(int height) {
    Sketch s(184, height, kWhite);
    s.Rect(0, 0, 184, 1, kLightGrey);
    s.Rect(0, 0, 1, height, kLightGrey);
    // The dark lines follow the light ones and so win the two corners they share.
    s.Rect(0, height - 1, 184, 1, kDarkGrey);
    s.Rect(183, 0, 1, height, kDarkGrey);
    s.Rect(4, 4, 176, 42, kCream);
    s.Frame(4, 4, 176, 42, kTan);
    s.Frame(4, 48, 176, height - 52, kTan);
    return s.Done();
}

}  // namespace

bool ItemPicture(int id, Picture* out) {
    if (id == 207 || id == 208) {
        *out = PanelFrame(id == 207 ? 160 : 176);
        return true;
    }
    const int n = id - kItemPictureFirst;
    // A negative n has to be rejected first, because the next line casts it to unsigned. Id 703
    // gives n 17, so kind 3 and variant 2: a tan bowl on light grey.
    if (n < 0 || n >= int(kItemPictureKinds * kItemPicturesPerKind)) return false;
    *out = DrawItem(uint32_t(n) / kItemPicturesPerKind, n % int(kItemPicturesPerKind));
    return true;
}

}  // namespace datakit
