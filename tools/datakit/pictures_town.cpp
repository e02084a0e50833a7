// Pictures of the castle town's facilities: the status bar with its
// mission box, the leave mark, the four system buttons and the place
// pictures behind every facility, each drawn in the scenery ramp of the
// palette it is shown with.
#include "tools/datakit/pictures_town.h"

#include <algorithm>
#include <cstdlib>

#include "tools/datakit/canvas.h"
#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

using namespace colour;

constexpr uint8_t kClear = 0;  // transparent in blit mode 4
constexpr uint8_t kDarkBrown = 22;
constexpr uint8_t kTan = 23;
constexpr uint8_t kLightTan = 24;
constexpr uint8_t kNight = 25;
constexpr uint8_t kYellow = 27;
constexpr uint8_t kWood = 29;
constexpr uint8_t kPaper = 31;

uint8_t Shade(int t) { return SceneryShade(t); }

struct Art : PictureCanvas {
    using PictureCanvas::PictureCanvas;

    // A raised edge: light above and left, dark below and right.
    void Raised(int x, int y, int bw, int bh, uint8_t light, uint8_t dark) {
        Fill(x, y, bw, 1, light);
        Fill(x, y, 1, bh, light);
        Fill(x, y + bh - 1, bw, 1, dark);
        Fill(x + bw - 1, y, 1, bh, dark);
    }
    void Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i)
                if (int64_t(i) * i * ry * ry + int64_t(j) * j * rx * rx <= int64_t(rx) * rx * ry * ry)
                    Put(cx + i, cy + j, c);
    }
    void Ring(int cx, int cy, int r, int thick, uint8_t c) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) {
                const int d = i * i + j * j;
                if (d <= r * r && d > (r - thick) * (r - thick)) Put(cx + i, cy + j, c);
            }
    }
    // A trapezoid from a bottom row of half width `bottom` up `rows` rows to
    // a top of half width `top`.
    void Trapezoid(int cx, int y, int bottom, int top, int rows, uint8_t c) {
        for (int j = 0; j < rows; ++j) {
            const int half = bottom + (top - bottom) * j / std::max(1, rows - 1);
            Fill(cx - half, y - j, 2 * half + 1, 1, c);
        }
    }
    void Line(int x0, int y0, int x1, int y1, int thick, uint8_t c) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (x1 - x0) * s / std::max(1, steps), y = y0 + (y1 - y0) * s / std::max(1, steps);
            Fill(x - thick / 2, y - thick / 2, thick, thick, c);
        }
    }
};

// ---------------------------------------------------------------------------
// The status bar, the mission box, the leave mark and the system buttons.

// Dark lacquer with a gold rim: the bar's cream text reads on it in every palette.
void Lacquer(Art& a) {
    a.Fill(0, 0, a.w, a.h, kBlack);
    a.Frame(0, 0, a.w, a.h, kGold);
    a.Frame(1, 1, a.w - 2, a.h - 2, kDarkBrown);
    for (int x = 3; x < a.w - 3; x += 6) a.Put(x, 2, kBrown);
}

Picture StatusBar() {
    Art a(288, 48, kBlack);
    Lacquer(a);
    // The date's units after the year, the month and the day.
    a.Character("年", 40, 6, 1, kGold);
    a.Character("月", 72, 6, 1, kGold);
    a.Character("日", 104, 6, 1, kGold);
    // The trough of the health bar, 104 pixels from x 176, rows 6-21.
    a.Fill(175, 5, 106, 18, kDarkBrown);
    a.Raised(174, 4, 108, 20, kNight, kBrown);
    for (int x = 176 + 26; x < 280; x += 26) a.Fill(x, 22, 1, 2, kBrown);
    a.Character("体", 152, 6, 1, kGold);
    // A mon mark before the place, the units of the money after it.
    a.Ellipse(24, 33, 7, 7, kGold);
    a.Ellipse(24, 33, 4, 4, kBlack);
    a.Fill(23, 27, 3, 13, kGold);
    a.Character("贯", 224, 26, 1, kGold);
    a.Character("文", 264, 26, 1, kGold);
    return a.Done();
}

Picture MissionBox() {
    Art a(96, 56, kBlack);
    Lacquer(a);
    a.Fill(4, 27, 88, 1, kBrown);  // between the mission and its days
    a.Fill(4, 28, 88, 1, kDarkBrown);
    return a.Done();
}

// An open gate with the way out: a sliding door pushed aside, the arrow and "出".
Picture LeaveMark() {
    Art a(56, 56, kDarkBrown);
    a.Frame(0, 0, 56, 56, kGold);
    a.Fill(4, 4, 48, 48, kNight);
    a.Fill(30, 4, 22, 48, kPaper);  // the open half of the door, paper on a lattice
    for (int x = 30; x < 52; x += 7) a.Fill(x, 4, 1, 48, kWood);
    for (int y = 4; y < 52; y += 9) a.Fill(30, y, 22, 1, kWood);
    a.Fill(28, 4, 3, 48, kBrown);
    a.Character("出", 6, 6, 1, kCream);
    for (int i = 0; i < 9; ++i) a.Fill(6 + i, 38 - i, 1, 2 * i + 1, kGold);  // the arrow out, to the left
    a.Fill(15, 35, 11, 7, kGold);
    return a.Done();
}

// The four system buttons' icons: the system (a folding fan), the world (a
// globe), the people (a head and shoulders), the castle (a keep).
void ButtonIcon(Art& a, int kind, int o) {
    switch (kind) {
    case 0:
        for (int k = 0; k < 7; ++k) a.Line(12 + o, 19 + o, 4 + k * 16 / 6 + o, 6 + o, 1, k % 2 ? kRed : kCream);
        a.Ellipse(12 + o, 19 + o, 2, 2, kBlack);
        break;
    case 1:
        a.Ellipse(12 + o, 12 + o, 8, 8, kBlue);
        a.Ring(12 + o, 12 + o, 8, 1, kBlack);
        a.Fill(4 + o, 12 + o, 17, 1, kCream);
        a.Ellipse(12 + o, 12 + o, 3, 8, kDarkGreen);
        a.Fill(12 + o, 4 + o, 1, 17, kCream);
        break;
    case 2:
        a.Ellipse(12 + o, 8 + o, 4, 4, kSkinFirst);
        a.Fill(10 + o, 3 + o, 5, 2, kBlack);
        a.Trapezoid(12 + o, 20 + o, 8, 4, 8, kBlue);
        a.Fill(11 + o, 13 + o, 3, 7, kCream);
        break;
    default:
        a.Fill(6 + o, 16 + o, 13, 4, kGrey);
        a.Fill(8 + o, 11 + o, 9, 5, kWhite);
        a.Trapezoid(12 + o, 11 + o, 6, 2, 3, kBlack);
        a.Fill(10 + o, 6 + o, 5, 3, kWhite);
        a.Trapezoid(12 + o, 6 + o, 4, 1, 3, kBlack);
        a.Fill(11 + o, 14 + o, 2, 2, kBlack);
        break;
    }
}

Picture SystemButton(int id) {
    const bool pressed = (id - 182) % 2 == 1;
    Art a(24, 24, pressed ? kBrown : kTan);
    a.Frame(0, 0, 24, 24, kBlack);
    if (pressed)
        a.Raised(1, 1, 22, 22, kDarkBrown, kLightTan);
    else
        a.Raised(1, 1, 22, 22, kLightTan, kDarkBrown);
    ButtonIcon(a, (id - 182) / 2, pressed ? 1 : 0);
    return a.Done();
}

// ---------------------------------------------------------------------------
// Place pictures: a room of the place's hue seen from its door, and what
// stands in it.

constexpr int kW = 640, kH = 480;
constexpr int kFloor = 300;  // where the back wall meets the floor

enum class Ground { Tatami, Boards, Earth, Stone, Yard };

// A back wall between pillars, a beam and the floor of the place.
void Room(Art& a, Ground ground, int wall) {
    a.Fill(0, 0, kW, kFloor, Shade(wall));
    a.Fill(0, 0, kW, 40, Shade(wall - 40));  // the ceiling's shadow
    for (int x = 0; x < kW; x += 4) a.Put(x, 40, Shade(wall - 50));
    a.Fill(0, 150, kW, 14, Shade(40));  // the beam
    for (int x : {0, 208, 424, 620}) {
        a.Fill(x, 40, 20, kFloor - 40, Shade(50));
        a.Fill(x + 2, 40, 3, kFloor - 40, Shade(70));
    }
    switch (ground) {
    case Ground::Tatami:
        a.Fill(0, kFloor, kW, kH - kFloor, Shade(140));
        for (int row = 0; row < 4; ++row) {
            const int y = kFloor + row * row * 12 + row * 20;
            a.Fill(0, y, kW, 3, kDarkGreen);
            for (int k = -6; k <= 6; ++k) {
                const int x = 320 + k * (80 + row * 26) + (row % 2) * 40;
                a.Fill(x, y, 2, 34 + row * 16, Shade(110));
            }
        }
        break;
    case Ground::Boards:
        a.Fill(0, kFloor, kW, kH - kFloor, Shade(100));
        for (int k = -12; k <= 12; ++k) a.Line(320 + k * 18, kFloor, 320 + k * 60, kH, 1, Shade(70));
        break;
    case Ground::Earth:
        a.Fill(0, kFloor, kW, kH - kFloor, kTan);
        for (int k = 0; k < 400; ++k) a.Put((k * 977) % kW, kFloor + (k * 131) % (kH - kFloor), kWood);
        a.Fill(0, kFloor, kW, 10, Shade(60));  // the raised floor's edge
        break;
    case Ground::Stone:
        a.Fill(0, kFloor, kW, kH - kFloor, kGrey);
        for (int y = kFloor; y < kH; y += 30)
            for (int x = (y / 30) % 2 * 30; x < kW; x += 60) a.Frame(x, y, 60, 30, kDarkGrey);
        break;
    case Ground::Yard:
        break;
    }
}

// The open sky over a yard, a far ridge and the ground.
void Yard(Art& a) {
    for (int y = 0; y < 260; ++y) a.Fill(0, y, kW, 1, Shade(150 + y / 12));
    for (int x = 0; x < kW; ++x) {
        const int top = 200 + (std::abs((x % 260) - 130) * 3) / 8 + x % 7 / 3;
        a.Fill(x, top, 1, 260 - top, Shade(80));
    }
    a.Fill(0, 260, kW, kH - 260, kLightTan);
    for (int k = 0; k < 300; ++k) a.Put((k * 613) % kW, 260 + (k * 89) % 220, kTan);
}

// A hanging scroll in an alcove.
void Alcove(Art& a, int x, int w) {
    a.Fill(x, 60, w, 240, Shade(70));
    a.Raised(x, 60, w, 240, Shade(90), Shade(30));
    a.Fill(x + w / 2 - 20, 80, 40, 140, kPaper);
    a.Fill(x + w / 2 - 22, 78, 44, 4, kBrown);
    a.Fill(x + w / 2 - 22, 218, 44, 4, kBrown);
    for (int k = 0; k < 5; ++k) a.Fill(x + w / 2 - 6 + (k % 2) * 4, 100 + k * 22, 10, 12, kBlack);
    a.Fill(x, 270, w, 30, Shade(40));  // the alcove's raised board
}

// Paper sliding doors along the wall.
void Shoji(Art& a, int x, int w, int count) {
    for (int d = 0; d < count; ++d) {
        const int dx = x + d * w;
        a.Fill(dx, 60, w, 240, kPaper);
        a.Frame(dx, 60, w, 240, kWood);
        for (int i = dx; i < dx + w; i += w / 4) a.Fill(i, 60, 1, 240, kWood);
        for (int j = 60; j < 300; j += 30) a.Fill(dx, j, w, 1, kWood);
    }
}

void Lantern(Art& a, int x, int y, uint8_t c) {
    a.Fill(x - 1, y - 30, 2, 30, kBlack);
    a.Ellipse(x, y + 18, 14, 20, c);
    for (int j = y + 4; j < y + 36; j += 6) a.Fill(x - 13, j, 27, 1, Shade(40));
    a.Fill(x - 8, y - 2, 17, 4, kBlack);
    a.Fill(x - 8, y + 36, 17, 4, kBlack);
}

// A shop curtain across the top, split into panels.
void Noren(Art& a, uint8_t c, const char* mark) {
    for (int k = 0; k < 4; ++k) {
        a.Fill(120 + k * 104, 40, 98, 90, c);
        a.Fill(120 + k * 104, 40, 98, 6, kBlack);
    }
    a.Character(mark, 288, 60, 4, kWhite);
}

void RiceBales(Art& a, int x, int y, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < rows - r; ++k) {
            const int cx = x + k * 70 + r * 35, cy = y - r * 40;
            a.Ellipse(cx, cy, 34, 22, kLightTan);
            a.Ellipse(cx - 30, cy, 6, 18, kTan);
            for (int b : {-14, 14}) a.Fill(cx + b, cy - 22, 3, 44, kWood);
        }
}

void Horse(Art& a, int x, int y, uint8_t c) {
    a.Ellipse(x, y, 50, 22, c);                     // the body
    a.Line(x + 40, y - 10, x + 66, y - 52, 14, c);  // the neck
    a.Ellipse(x + 74, y - 54, 16, 9, c);            // the head
    for (int leg : {-36, -22, 26, 40}) a.Fill(x + leg, y + 14, 7, 46, c);
    a.Line(x - 48, y - 8, x - 64, y + 30, 4, kBlack);   // the tail
    a.Line(x + 52, y - 26, x + 64, y - 60, 3, kBlack);  // the mane
}

void Fence(Art& a, int y) {
    a.Fill(0, y, kW, 6, kWood);
    a.Fill(0, y + 30, kW, 6, kWood);
    for (int x = 10; x < kW; x += 60) a.Fill(x, y - 10, 8, 70, kDarkBrown);
}

void Shelves(Art& a, int x, int w, int rows, int seed) {
    a.Fill(x, 70, w, 230, Shade(45));
    for (int r = 0; r < rows; ++r) {
        const int y = 70 + r * (230 / rows);
        a.Fill(x, y, w, 5, kWood);
        for (int k = 0; k < w / 26; ++k) {
            const uint8_t c = uint8_t(kClothFirst + (k * 5 + r * 3 + seed) % 12);
            const int bh = 18 + (k * 7 + r) % 4 * 6;
            a.Fill(x + 6 + k * 26, y + 230 / rows - bh, 20, bh, c);
        }
    }
}

void Counter(Art& a, int y, uint8_t top) {
    a.Fill(0, y, kW, 16, top);
    a.Fill(0, y + 16, kW, 60, Shade(40));
    for (int x = 0; x < kW; x += 80) a.Fill(x, y + 16, 3, 60, Shade(25));
}

void Jug(Art& a, int x, int y, uint8_t c) {
    a.Ellipse(x, y, 16, 20, c);
    a.Fill(x - 5, y - 30, 10, 12, c);
    a.Fill(x - 6, y - 32, 12, 3, kBlack);
}

void Futon(Art& a, int x, int y) {
    a.Trapezoid(x, y, 150, 110, 60, kCream);
    a.Trapezoid(x, y - 20, 146, 118, 30, kRed);
    a.Ellipse(x, y - 66, 30, 10, kWhite);  // the pillow
}

void Hearth(Art& a, int x, int y) {
    a.Fill(x - 80, y, 160, 50, kDarkGrey);
    a.Frame(x - 80, y, 160, 50, kWood);
    a.Fill(x - 1, 0, 2, y + 2, kBlack);   // the hook from the rafters
    a.Ellipse(x, y + 6, 26, 20, kBlack);  // the pot
    for (int k = 0; k < 5; ++k) a.Ellipse(x - 30 + k * 15, y + 36, 5, 6, k % 2 ? kRed : kYellow);
}

void SwordRack(Art& a, int x, int y) {
    a.Fill(x, y, 120, 8, kBlack);
    a.Fill(x + 8, y + 8, 8, 40, kBlack);
    a.Fill(x + 104, y + 8, 8, 40, kBlack);
    for (int k = 0; k < 2; ++k) {
        a.Line(x - 10, y - 10 - k * 18, x + 130, y - 22 - k * 18, 5, kBlack);
        a.Fill(x + 96, y - 24 - k * 18, 30, 6, kRed);  // the hilt's wrapping
    }
}

void DrawerChest(Art& a, int x, int y, int cols, int rows) {
    a.Fill(x, y, cols * 30, rows * 24, kWood);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            a.Frame(x + c * 30 + 2, y + r * 24 + 2, 26, 20, kDarkBrown);
            a.Fill(x + c * 30 + 13, y + r * 24 + 11, 4, 3, kGold);
        }
}

void Buddha(Art& a, int x, int y) {
    a.Ellipse(x, y - 120, 90, 120, Shade(150));  // the halo
    a.Ring(x, y - 120, 90, 6, kGold);
    a.Trapezoid(x, y, 110, 60, 40, kDarkRed);  // the lotus seat
    a.Ellipse(x, y - 60, 70, 40, kGold);       // the folded legs and body
    a.Trapezoid(x, y - 70, 50, 34, 70, kGold);
    a.Ellipse(x, y - 160, 28, 32, kGold);  // the head
    a.Ellipse(x, y - 190, 16, 10, kYellow);
    a.Fill(x - 12, y - 160, 8, 2, kBrown);
    a.Fill(x + 5, y - 160, 8, 2, kBrown);
}

void WeaponRack(Art& a, int x, int y) {
    a.Fill(x, y, 200, 10, kWood);
    a.Fill(x, y + 120, 200, 10, kWood);
    for (int k = 0; k < 6; ++k) {
        a.Fill(x + 16 + k * 32, y - 90, 4, 230, kDarkBrown);
        a.Trapezoid(x + 18 + k * 32, y - 90, 0, 4, 16, kGrey);
    }
}

void Forge(Art& a, int x, int y) {
    a.Fill(x - 90, y - 120, 180, 120, kDarkGrey);
    a.Ellipse(x, y - 50, 60, 40, kBlack);
    a.Ellipse(x, y - 40, 44, 26, kRed);
    a.Ellipse(x, y - 36, 26, 14, kYellow);
    a.Fill(x - 30, 0, 60, y - 120, Shade(30));  // the chimney
}

void Anvil(Art& a, int x, int y) {
    a.Fill(x - 50, y - 40, 100, 16, kDarkGrey);
    a.Trapezoid(x - 50, y - 32, 0, 16, 8, kDarkGrey);
    a.Fill(x - 20, y - 24, 40, 24, kBlack);
    a.Fill(x - 40, y, 80, 12, kWood);
}

void ArchWindow(Art& a, int x, int y, int w, int h) {
    a.Fill(x, y + w / 2, w, h - w / 2, kBlue);
    a.Ellipse(x + w / 2, y + w / 2, w / 2, w / 2, kBlue);
    for (int k = 1; k < 3; ++k) a.Fill(x + k * w / 3, y + 4, 2, h - 4, kBlack);
    a.Fill(x, y + h / 2, w, 2, kBlack);
    a.Ellipse(x + w / 3, y + h / 3, 6, 10, kRed);
    a.Ellipse(x + 2 * w / 3, y + h / 3 + 20, 8, 8, kYellow);
}

void Cross(Art& a, int x, int y) {
    a.Fill(x - 5, y, 10, 110, kGold);
    a.Fill(x - 34, y + 26, 68, 10, kGold);
}

void Crate(Art& a, int x, int y, int s) {
    a.Fill(x, y - s, s, s, kWood);
    a.Frame(x, y - s, s, s, kDarkBrown);
    a.Line(x, y - s, x + s - 1, y - 1, 2, kDarkBrown);
}

void Globe(Art& a, int x, int y) {
    a.Fill(x - 4, y, 8, 60, kGold);
    a.Fill(x - 30, y + 58, 60, 8, kWood);
    a.Ellipse(x, y - 40, 40, 40, kBlue);
    a.Ellipse(x - 10, y - 50, 16, 12, kGreen);
    a.Ellipse(x + 16, y - 24, 10, 14, kGreen);
    a.Ring(x, y - 40, 46, 3, kGold);
}

// Gold folding screens with pines painted on them.
void FoldingScreen(Art& a, int x, int panels) {
    for (int k = 0; k < panels; ++k) {
        a.Fill(x + k * 70, 120, 70, 180, kGold);
        a.Frame(x + k * 70, 120, 70, 180, kDarkBrown);
    }
    for (int k = 0; k < panels; k += 2) {
        const int px = x + k * 70 + 60;
        a.Fill(px - 3, 170, 6, 120, kWood);
        for (int b = 0; b < 3; ++b) a.Ellipse(px + (b - 1) * 20, 180 + b * 26, 34 - b * 6, 9, kDarkGreen);
    }
}

// Bamboo blinds hanging from the beam.
void Blinds(Art& a, int x, int w) {
    a.Fill(x, 164, w, 90, Shade(130));
    for (int y = 166; y < 254; y += 4) a.Fill(x, y, w, 1, Shade(100));
    a.Fill(x, 164, w, 6, kDarkRed);
    for (int t : {x + w / 3, x + 2 * w / 3}) a.Fill(t - 2, 250, 4, 30, kDarkRed);
}

// The raised seat of a lord at the back of a hall.
void Dais(Art& a, int y, uint8_t rim) {
    a.Fill(60, y, kW - 120, 28, Shade(150));
    a.Fill(60, y + 28, kW - 120, 8, rim);
}

void Pillar(Art& a, int x, uint8_t c) {
    a.Fill(x, 0, 28, kFloor + 60, c);
    a.Fill(x + 4, 0, 4, kFloor + 60, Shade(170));
}

// A candle; in the dark its light spreads in rings.
void Candle(Art& a, int x, int y, bool glow) {
    if (glow)
        for (int r = 90; r > 0; r -= 10) a.Ellipse(x, y, r, r * 2 / 3, Shade(40 + (90 - r) / 2));
    a.Fill(x - 3, y, 6, 20, kWhite);
    a.Ellipse(x, y - 6, 3, 6, kYellow);
}

// Shutters pulled across a shop front: the closed rice shop.
void Shutters(Art& a) {
    for (int x = 20; x < 620; x += 60) {
        a.Fill(x, 60, 58, 240, Shade(60));
        a.Frame(x, 60, 58, 240, kDarkBrown);
        a.Fill(x + 26, 170, 6, 20, kBlack);
    }
    a.Fill(220, 150, 200, 60, kPaper);
    a.Character("休", 304, 164, 2, kBlack);
}

// A hall of the castle: pillars, a dais and the lord's place; grander by `grade`.
void CastleHall(Art& a, int grade, uint8_t rim) {
    Room(a, Ground::Tatami, 110 + grade * 10);
    if (grade >= 1) FoldingScreen(a, 110, 6);
    if (grade >= 2) {
        Blinds(a, 200, 240);
        Pillar(a, 60, kDarkRed);
        Pillar(a, 552, kDarkRed);
    }
    if (grade >= 3) a.Fill(0, 150, kW, 14, kGold);
    Dais(a, 280, rim);
}

// A residence room: alcove, doors, and more the higher its grade; the
// player's own house has his crest on the wall, a host's a cushion set
// for the guest.
void ResidenceRoom(Art& a, int grade, bool own) {
    Room(a, Ground::Tatami, 120 + grade * 8);
    Alcove(a, 440 - grade * 10, 150 + grade * 10);
    Shoji(a, 40, 90, 2 + grade / 2);
    if (grade >= 1) SwordRack(a, 250, 260);
    if (grade >= 2) FoldingScreen(a, 30, 3);
    if (grade >= 3) {
        Lantern(a, 300, 60, kCream);
        a.Fill(0, 150, kW, 14, kDarkRed);
    }
    if (own) {
        a.Ellipse(320, 100, 26, 26, kBlack);
        a.Ellipse(320, 100, 20, 20, kWhite);
        for (int k = -1; k <= 1; ++k) a.Ellipse(320 + k * 9, 100 + (k == 0 ? -8 : 5), 6, 6, kBlack);
    } else {
        a.Trapezoid(320, 420, 48, 40, 22, kDarkRed);
        a.Fill(276, 420, 89, 4, kBlack);
    }
}

// The frame of the castle status panel (207, 184 × 160) and of the castle
// stores window (208, 184 × 176): paper in a double brown rim, ruled under
// the holding and under the owner, the value rows lightly lined.
Picture HoldingPanel(int height, int firstRow) {
    Art a(184, height, kWhite);
    a.Frame(0, 0, 184, height, kBrown);
    a.Frame(2, 2, 180, height - 4, kBrown);
    a.Fill(4, 26, 176, 1, kGrey);
    a.Fill(4, 46, 176, 1, kGrey);
    for (int y = firstRow + 17; y < height - 4; y += 20) a.Fill(12, y, 160, 1, kLightTan);
    return a.Done();
}

Picture PlacePicture(int id) {
    Art a(kW, kH, kBlack);
    switch (id - 792) {
    case 0:  // the castle's council hall
        CastleHall(a, 2, kGold);
        break;
    case 1:  // rice shop
        Room(a, Ground::Earth, 120);
        Noren(a, kDarkBlue, "米");
        RiceBales(a, 40, 280, 3);
        RiceBales(a, 420, 280, 2);
        a.Fill(300, 250, 50, 40, kWood);  // the measure
        break;
    case 2:  // horse market
        Yard(a);
        Fence(a, 300);
        Horse(a, 170, 360, kBrown);
        Horse(a, 420, 380, kDarkBrown);
        Horse(a, 560, 340, kGrey);
        break;
    case 3:  // tavern
        Room(a, Ground::Earth, 90);
        Counter(a, 260, kWood);
        Shelves(a, 240, 180, 2, 1);
        for (int k = 0; k < 5; ++k) Jug(a, 80 + k * 120, 250, k % 2 ? kDarkBrown : kCream);
        Lantern(a, 110, 60, kRed);
        Lantern(a, 530, 60, kRed);
        break;
    case 4:  // inn
        Room(a, Ground::Tatami, 130);
        Shoji(a, 40, 80, 3);
        a.Fill(320, 70, 110, 90, kNight);  // a window on the night
        a.Ellipse(380, 100, 14, 14, kCream);
        Futon(a, 380, 440);
        Lantern(a, 560, 200, kCream);
        break;
    case 5:  // commoner house
        Room(a, Ground::Earth, 80);
        Hearth(a, 320, 360);
        Shelves(a, 460, 140, 3, 4);
        break;
    case 6:  // samurai residence
        ResidenceRoom(a, 1, false);
        break;
    case 7:  // merchant
        Room(a, Ground::Boards, 120);
        Shelves(a, 30, 260, 4, 2);
        Shelves(a, 350, 260, 4, 7);
        for (int k = 0; k < 3; ++k) Crate(a, 120 + k * 150, 440, 60);
        break;
    case 8:  // physician
        Room(a, Ground::Tatami, 140);
        DrawerChest(a, 40, 80, 6, 9);
        Shoji(a, 440, 90, 2);
        a.Ellipse(320, 400, 40, 14, kDarkGrey);  // the mortar
        a.Line(320, 396, 360, 350, 6, kWood);
        break;
    case 9:  // tea house
        Room(a, Ground::Tatami, 110);
        Alcove(a, 60, 140);
        a.Ellipse(380, 380, 40, 30, kBlack);  // the kettle on its brazier
        a.Fill(350, 400, 60, 30, kDarkGrey);
        a.Ellipse(480, 420, 16, 10, kDarkGreen);  // the bowl
        a.Fill(150, 200, 6, 60, kDarkGreen);      // a flower in the alcove
        a.Ellipse(153, 196, 10, 8, kRed);
        break;
    case 10:  // temple
        Room(a, Ground::Boards, 70);
        Pillar(a, 90, kDarkRed);
        Pillar(a, 522, kDarkRed);
        Buddha(a, 320, 330);
        for (int k = 0; k < 3; ++k) Candle(a, 200 + k * 120, 380, false);
        break;
    case 11:  // martial-arts hall
        Room(a, Ground::Boards, 140);
        WeaponRack(a, 40, 160);
        a.Fill(380, 60, 180, 120, kPaper);
        a.Character("武", 436, 84, 4, kBlack);
        break;
    case 12:  // smithy
        Room(a, Ground::Earth, 60);
        Forge(a, 180, 300);
        Anvil(a, 420, 400);
        for (int k = 0; k < 3; ++k) a.Line(500 + k * 30, 70, 520 + k * 30, 270, 4, kGrey);
        break;
    case 13:  // the hideout
        Room(a, Ground::Earth, 30);
        Candle(a, 320, 320, true);
        for (int k = 0; k < 3; ++k) {  // throwing stars on the wall
            const int x = 120 + k * 60, y = 100 + k * 20;
            a.Line(x - 10, y, x + 10, y, 3, kGrey);
            a.Line(x, y - 10, x, y + 10, 3, kGrey);
        }
        break;
    case 14:  // mission church
        Room(a, Ground::Stone, 150);
        ArchWindow(a, 80, 60, 90, 200);
        ArchWindow(a, 470, 60, 90, 200);
        Cross(a, 320, 70);
        for (int k = 0; k < 3; ++k) a.Fill(60, 340 + k * 44, 520, 12, kWood);  // the benches
        break;
    case 15:  // foreign trading house
        Room(a, Ground::Boards, 130);
        a.Fill(60, 70, 200, 130, kLightTan);  // a chart of the seas
        a.Frame(60, 70, 200, 130, kWood);
        a.Ellipse(130, 130, 40, 24, kGreen);
        Globe(a, 500, 300);
        for (int k = 0; k < 4; ++k) Crate(a, 60 + k * 80 + (k % 2) * 10, 440 - (k % 2) * 50, 70);
        break;
    case 16:  // court noble's residence
        Room(a, Ground::Tatami, 150);
        Blinds(a, 120, 400);
        FoldingScreen(a, 40, 2);
        break;
    case 17:  // palace
        CastleHall(a, 3, kDarkRed);
        Blinds(a, 60, 520);
        break;
    case 19:  // own residence
        ResidenceRoom(a, 0, true);
        break;
    case 20:  // castle audience
        CastleHall(a, 1, kBrown);
        break;
    case 21:
    case 22:
    case 23:  // own residence of grade 1-3
        ResidenceRoom(a, id - 812, true);
        break;
    case 24:
    case 25:
    case 26:  // a samurai's house by his rank: general, elder, province lord
        ResidenceRoom(a, id - 814, false);
        break;
    case 27:  // the audience in the daimyo's own castle
        CastleHall(a, 3, kGold);
        break;
    case 28:  // the audience in another lord's castle
        CastleHall(a, 2, kBrown);
        break;
    case 29:  // the audience before the great lord
        CastleHall(a, 3, kDarkRed);
        FoldingScreen(a, 40, 8);
        break;
    case 30:  // the rice shop closed
        Room(a, Ground::Earth, 100);
        Shutters(a);
        break;
    default:  // the horse market without horses
        Yard(a);
        Fence(a, 300);
        a.Fill(300, 360, 40, 30, kWood);  // an empty trough
        break;
    }
    return a.Done();
}

}  // namespace

Picture TownFramePicture(int id) {
    switch (id) {
    case 127:
        return LeaveMark();
    case 180:
        return MissionBox();
    case 181:
        return StatusBar();
    default:
        return SystemButton(id);
    }
}

bool TownPicture(int id, Picture* out) {
    if (id == 207 || id == 208) {
        *out = id == 207 ? HoldingPanel(160, 48) : HoldingPanel(176, 52);
        return true;
    }
    // The dice table (810) is drawn with its game.
    if (id < 792 || id > 823 || id == 810) return false;
    *out = PlacePicture(id);
    return true;
}

}  // namespace datakit
