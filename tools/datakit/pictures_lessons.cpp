/*
 * Draws the lesson pictures: opaque scenes, people on a clear ground and frames with a clear
 * middle, so that people and frames can lie over a scene. LessonPicture picks the drawing function
 * by id. Each one paints a Canvas back to front, from the ground up to the details, and hands back
 * a copy as a Picture. Most rooms start from the shared Room, the pupil and the teacher from the
 * shared Figure. No state is kept between calls, so an id gives the same picture each time.
 */
#include "tools/datakit/pictures_lessons.h"

#include <algorithm>
#include <cstdlib>

#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

constexpr int kScene = 160;
constexpr int kLandscapeWidth = 480;
constexpr uint8_t kClear = 0;  // transparent in blit mode 4

// The colours every palette shares; the rooms use the place's scenery ramp.
using namespace colour;
constexpr uint8_t kSkin = kSkinFirst;
constexpr uint8_t kHair = kHairFirst;

uint8_t Ramp(int t) {
    // A shade below 0 gives the ramp's first entry and one past its end the last. The entry equal
    // to kOrange is passed over for the next one, so Ramp never returns it.
    const int c = kSceneryFirst + std::clamp(t, 0, kSceneryLast - kSceneryFirst);
    return uint8_t(c == kOrange ? c + 1 : c);
}

// A drawing surface of palette entries, row by row from the top. The scenes count on Put to clip:
// the last pine of the night field and the teacher coming in both run over the right edge.
struct Canvas {
    int w;
    int h;
    std::vector<uint8_t> px;

    Canvas(int width, int height, uint8_t c) : w(width), h(height), px(size_t(width) * size_t(height), c) {}
    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    void Fill(int x, int y, int fw, int fh, uint8_t c) {
        for (int j = y; j < y + fh; ++j)
            for (int i = x; i < x + fw; ++i) Put(i, j, c);
    }
    void Disc(int cx, int cy, int r, uint8_t c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(x, y, c);
    }
    void Line(int x0, int y0, int x1, int y1, uint8_t c) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s)
            Put(x0 + (x1 - x0) * s / std::max(steps, 1), y0 + (y1 - y0) * s / std::max(steps, 1), c);
    }
    // A trapezoid from half-width `top` at row y to `bottom` at row y + fh.
    void Trapezoid(int cx, int y, int top, int bottom, int fh, uint8_t c) {
        for (int j = 0; j < fh; ++j) {
            const int half = top + (bottom - top) * j / std::max(fh, 1);
            Fill(cx - half, y + j, 2 * half + 1, 1, c);
        }
    }
    Picture Whole() const { return Picture{uint32_t(w), uint32_t(h), px}; }
};

// ---- Frames: a border around a clear middle -------------------------------

struct FrameStyle {
    // Fills the band between the two edge lines.
    uint8_t outer;
    // Colours both edge lines, the outermost as well as the innermost.
    uint8_t inner;
    uint8_t corner;
    int width;
};
constexpr FrameStyle kFrames[] = {
    {kBrown, kDarkGrey, kGold, 8},    // 231 plain wood
    {kDarkRed, kBlack, kGold, 8},     // 232 red lacquer
    {kCream, kBrown, kDarkRed, 7},    // 233 a paper scroll
    {kGold, kBrown, kWhite, 6},       // 234 gilt
    {kDarkGreen, kGreen, kCream, 8},  // 235 bamboo
    {kDarkGrey, kBlack, kGrey, 9},    // 236 iron
    {kDarkBlue, kBlack, kGrey, 8},    // 237 night
};

Picture Frame(int id) {
    const FrameStyle& s = kFrames[id - 231];
    Canvas c(kScene, kScene, kClear);
    // Draws nested squares from the rim inward. For 232, width 8, squares 0 and 7 are black and 1
    // to 6 dark red, which leaves a clear middle of 144 × 144.
    for (int i = 0; i < s.width; ++i) {
        const uint8_t colour = i == 0 || i == s.width - 1 ? s.inner : s.outer;
        c.Fill(i, i, kScene - 2 * i, 1, colour);
        c.Fill(i, kScene - 1 - i, kScene - 2 * i, 1, colour);
        c.Fill(i, i, 1, kScene - 2 * i, colour);
        c.Fill(kScene - 1 - i, i, 1, kScene - 2 * i, colour);
    }
    // The studs cover pixels 2 to 9 from each side, so they come after the band and, on a width of
    // 6, reach into the clear middle.
    for (int x : {0, kScene - 12})
        for (int y : {0, kScene - 12}) c.Fill(x + 2, y + 2, 8, 8, s.corner);
    if (id == 235)  // the joints of the bamboo
        for (int k = 24; k < kScene - 16; k += 32) {
            c.Fill(k, 0, 2, s.width, kCream);
            c.Fill(0, k, s.width, 2, kCream);
            c.Fill(k, kScene - s.width, 2, s.width, kCream);
            c.Fill(kScene - s.width, k, s.width, 2, kCream);
        }
    return c.Whole();
}

// ---- Rooms ----------------------------------------------------------------

// A room: a wall of shade `wall` above row `floorY`, and tatami below it.
Canvas Room(int wall, int floorY) {
    // Returns the Canvas unfinished so that a room can add its furnishings, which then cover
    // pillars and wall. The floor alternates two shades in blocks of 40 × 24, and the three rows
    // above floorY hold the sill.
    Canvas c(kScene, kScene, Ramp(wall));
    for (int y = floorY; y < kScene; ++y)
        for (int x = 0; x < kScene; ++x) c.Put(x, y, Ramp(120 + ((x / 40 + y / 24) % 2) * 12));
    for (int y = floorY; y < kScene; y += 24) c.Fill(0, y, kScene, 1, Ramp(80));  // the mats' edges
    c.Fill(0, floorY - 3, kScene, 3, kBrown);
    for (int x = 0; x < kScene; x += 40) c.Fill(x, 0, 3, floorY, kBrown);  // pillars
    c.Fill(0, 12, kScene, 3, kBrown);                                      // the lintel
    return c;
}

void Lamp(Canvas& c, int x, int y) {
    c.Fill(x + 3, y + 14, 2, 18, kBrown);
    c.Fill(x, y, 8, 14, kCream);
    c.Fill(x, y, 8, 1, kBrown);
    c.Fill(x, y + 13, 8, 1, kBrown);
}

void Scroll(Canvas& c, int x, int y) {
    c.Fill(x, y, 18, 40, kCream);
    c.Fill(x - 2, y, 22, 2, kBrown);
    c.Fill(x - 2, y + 40, 22, 2, kBrown);
    for (int j = 6; j < 34; j += 5) c.Fill(x + 7, y + j, 4, 2, kBlack);
}

void Desk(Canvas& c, int x, int y, int w) {
    c.Fill(x, y, w, 6, kBrown);
    c.Fill(x + 2, y + 6, 3, 12, kBrown);
    c.Fill(x + w - 5, y + 6, 3, 12, kBrown);
}

Picture InnRoom() {
    Canvas c = Room(150, 96);
    c.Fill(50, 28, 60, 40, Ramp(175));  // the paper window
    for (int x = 50; x <= 110; x += 15) c.Fill(x, 28, 1, 40, kBrown);
    for (int y = 28; y <= 68; y += 10) c.Fill(50, y, 60, 1, kBrown);
    Lamp(c, 130, 60);
    c.Fill(20, 112, 96, 30, kWhite);  // the futon
    c.Fill(20, 112, 28, 30, kCream);
    return c.Whole();
}

Picture Study() {
    Canvas c = Room(140, 100);
    Scroll(c, 20, 26);
    Scroll(c, 124, 26);
    c.Fill(60, 30, 40, 30, Ramp(170));  // a map on the wall
    c.Line(64, 50, 96, 36, kDarkRed);
    Desk(c, 48, 118, 64);
    return c.Whole();
}

Picture HostRoom() {
    Canvas c = Room(135, 100);
    // Goes first, because it paints out the pillar at x 120 where the scroll will hang; it ends at
    // row 96, just above the sill.
    c.Fill(96, 20, 48, 77, Ramp(100));  // the alcove
    Scroll(c, 111, 28);
    c.Fill(104, 84, 32, 10, kDarkGreen);  // a flower stand
    c.Disc(120, 80, 5, kRed);
    Desk(c, 24, 120, 48);
    return c.Whole();
}

Picture Classroom() {
    Canvas c = Room(155, 96);
    c.Fill(20, 24, 120, 40, kDarkGreen);  // the board with sums
    for (int k = 0; k < 4; ++k) c.Fill(28 + k * 28, 36, 16, 3, kWhite);
    c.Fill(28, 50, 80, 2, kWhite);
    Desk(c, 40, 128, 72);
    for (int k = 0; k < 8; ++k) c.Disc(48 + k * 8, 126, 2, kBrown);  // the abacus on the desk
    return c.Whole();
}

Picture EtiquetteHall() {
    Canvas c = Room(165, 90);
    for (int x = 8; x < kScene; x += 38) {  // painted sliding screens
        c.Fill(x, 20, 34, 64, kCream);
        c.Line(x + 4, 70, x + 30, 40, kDarkGreen);
        c.Disc(x + 24, 34, 5, kGold);
    }
    return c.Whole();
}

Picture TeaRoom() {
    Canvas c = Room(130, 96);
    c.Fill(60, 40, 36, 30, Ramp(175));  // a small round window
    c.Disc(78, 55, 14, Ramp(178));
    c.Fill(64, 118, 32, 22, kDarkGrey);  // the hearth and the kettle
    c.Disc(80, 116, 10, kBlack);
    c.Fill(78, 104, 4, 4, kBlack);
    c.Disc(110, 130, 5, kDarkGreen);  // the bowl
    return c.Whole();
}

Picture Dojo() {
    // Does not use Room: the hall has boards 20 pixels wide in place of mats, and no pillars.
    Canvas c(kScene, kScene, Ramp(120));
    for (int y = 96; y < kScene; ++y)
        for (int x = 0; x < kScene; ++x) c.Put(x, y, Ramp(100 + (x / 20 % 2) * 10));  // boards
    c.Fill(0, 93, kScene, 3, kBrown);
    c.Fill(20, 30, 120, 6, kBrown);  // the weapon rack
    for (int k = 0; k < 6; ++k) c.Fill(30 + k * 18, 20, 3, 60, kBlack);
    c.Fill(50, 4, 60, 14, kWhite);  // the hall's name board
    for (int k = 0; k < 3; ++k) c.Fill(58 + k * 16, 8, 10, 6, kBlack);
    return c.Whole();
}

Picture Field(bool night) {
    Canvas c(kScene, kScene, night ? kDarkBlue : Ramp(175));
    for (int y = 90; y < kScene; ++y)
        for (int x = 0; x < kScene; ++x) c.Put(x, y, night ? kBlack : Ramp(70 + ((x + y) % 5 == 0 ? 8 : 0)));
    if (night) {
        c.Disc(124, 24, 10, kCream);                                                                   // the moon
        for (int k = 0; k < 6; ++k) c.Trapezoid(12 + k * 28, 40 + k % 2 * 10, 1, 14, 52, kDarkGreen);  // pines
    } else {
        for (int k = 0; k < 3; ++k) {  // straw targets
            c.Fill(96 + k * 20, 70, 4, 22, kBrown);
            c.Disc(98 + k * 20, 66, 8, kCream);
            c.Disc(98 + k * 20, 66, 3, kRed);
        }
        c.Fill(0, 90, kScene, 2, kBrown);
    }
    return c.Whole();
}

Picture RiceFields() {
    Canvas c(kScene, kScene, Ramp(176));
    // Blocks of 4 × 6 pixels, one in three light green, shift from row to row and give slanting
    // stripes.
    for (int y = 60; y < kScene; ++y)
        for (int x = 0; x < kScene; ++x) c.Put(x, y, (x / 4 + y / 6) % 3 == 0 ? kGreen : kDarkGreen);
    for (int y = 60; y < kScene; y += 30) c.Fill(0, y, kScene, 3, kBrown);  // the ridges between paddies
    c.Fill(0, 100, kScene, 4, kBlue);                                       // a ditch
    c.Trapezoid(130, 30, 2, 18, 30, Ramp(90));                              // a far hill
    return c.Whole();
}

// The road a rider follows: hills, fields and trees, 480 wide.
Picture Landscape() {
    Canvas c(kLandscapeWidth, kScene, Ramp(176));
    for (int x = 0; x < kLandscapeWidth; ++x) {
        // A saw of 160 pixels plus steps of 4 every 37 pixels; the periods differ, so the three
        // spans do not look alike. Smaller is higher: x 0 gives 60 - 26 - 0 = 34 and x 80 gives 60
        // - 0 - 8 = 52.
        const int hill = 60 - std::abs((x % 160) - 80) / 3 - (x / 37 % 3) * 4;
        // The shade moves on one entry for every 6 rows below the crest. The fill reaches the
        // bottom edge, so road, trees and fields have to be drawn afterwards.
        for (int y = hill; y < kScene; ++y) c.Put(x, y, Ramp(60 + (y - hill) / 6));
    }
    for (int y = 110; y < 126; ++y) c.Fill(0, y, kLandscapeWidth, 1, kCream);  // the road
    for (int x = 10; x < kLandscapeWidth; x += 53) {
        c.Fill(x + 4, 86, 4, 22, kBrown);
        c.Disc(x + 6, 80, 10, kDarkGreen);
    }
    for (int x = 30; x < kLandscapeWidth; x += 120) c.Fill(x, 130, 60, 20, kGreen);  // fields by the road
    return c.Whole();
}

// ---- People ---------------------------------------------------------------

// A seated figure with its head at (cx, top): `lean` tilts the head, `arm`
// 0 down, 1 forward, 2 raised; `face` 0 calm, 1 smiling, 2 frowning.
void Figure(Canvas& c, int cx, int top, uint8_t cloth, int lean, int arm, int face) {
    // Only the head, hair and face follow hx; the body stays on cx, so a lean changes the pose
    // without moving the figure.
    const int hx = cx + lean;
    c.Disc(hx, top + 8, 8, kSkin);
    c.Fill(hx - 8, top, 17, 4, kHair);
    c.Fill(hx - 2, top - 4, 5, 4, kHair);  // the topknot
    c.Put(hx - 3, top + 7, kBlack);
    c.Put(hx + 3, top + 7, kBlack);
    if (face == 1) {
        c.Line(hx - 3, top + 11, hx + 3, top + 11, kDarkRed);
        c.Put(hx - 4, top + 10, kDarkRed);
        c.Put(hx + 4, top + 10, kDarkRed);
    } else if (face == 2) {
        c.Line(hx - 3, top + 12, hx + 3, top + 12, kDarkRed);
        c.Line(hx - 5, top + 4, hx - 1, top + 6, kBlack);
        c.Line(hx + 5, top + 4, hx + 1, top + 6, kBlack);
    } else {
        c.Fill(hx - 2, top + 12, 5, 1, kDarkRed);
    }
    // Starts on the row below the head disc, which ends at top + 16. With the knees the figure
    // reaches row top + 54, and the arm comes last to lie over the cloth.
    c.Trapezoid(cx, top + 17, 6, 16, 30, cloth);
    c.Fill(cx - 18, top + 47, 37, 8, cloth);  // the knees
    const int shoulder = top + 22;
    if (arm == 0) c.Line(cx + 8, shoulder, cx + 12, shoulder + 20, kSkin);
    if (arm == 1) c.Line(cx + 8, shoulder, cx + 24, shoulder + 10, kSkin);
    if (arm == 2) c.Line(cx + 8, shoulder, cx + 18, shoulder - 16, kSkin);
}

// The resting traveller (239-241): lying on the futon, breathing, with the
// marks of his sleep.
Picture Sleeper(int step) {
    Canvas c(64, 48, kClear);
    c.Disc(12, 28, 8, kSkin);
    c.Fill(4, 20, 16, 4, kHair);
    // The top rises with step while the lower edge stays at row 39: step 0 covers rows 26 to 39,
    // step 2 rows 24 to 39.
    c.Fill(20, 26 - step, 40, 14 + step, kClothFirst + 2);  // the quilt rises and falls
    // One mark at step 0 up to three at step 2, each 10 pixels right of and 6 above the one
    // before, so the third sits at (42, 2).
    for (int k = 0; k <= step; ++k) {
        const int x = 22 + k * 10;
        const int y = 14 - k * 6;
        c.Line(x, y, x + 5, y, kWhite);
        c.Line(x + 5, y, x, y + 5, kWhite);
        c.Line(x, y + 5, x + 5, y + 5, kWhite);
    }
    return c.Whole();
}

// The pupil (296-301), 56 x 72: reading, nodding, writing, showing his
// work, praised, scolded.
Picture Pupil(int id) {
    Canvas c(56, 72, kClear);
    const uint8_t cloth = kClothFirst + 4;
    // Bowing is a lower top and a larger lean: 12 and 0 upright, 18 and 4 when scolded. The brush
    // and the sheet are drawn after Figure so that they lie over the hand.
    switch (id) {
    case 296:
        Figure(c, 26, 12, cloth, 0, 0, 0);
        break;
    case 297:
        Figure(c, 26, 14, cloth, 2, 0, 0);
        break;
    case 298:
        Figure(c, 26, 14, cloth, 3, 1, 0);
        c.Fill(40, 44, 14, 2, kBlack);  // the brush on the paper
        break;
    case 299:
        Figure(c, 26, 12, cloth, 0, 2, 0);
        c.Fill(40, 6, 14, 18, kWhite);  // the sheet held up
        break;
    case 300:
        Figure(c, 26, 12, cloth, -1, 2, 1);
        break;
    default:
        Figure(c, 26, 18, cloth, 4, 0, 2);
        break;
    }
    return c.Whole();
}

// The teacher (302-324), 64 x 120: walking in (302-306), looking (307-310),
// reading the work (311, 312), praising (313-319), scolding (320-324).
Picture Teacher(int id) {
    Canvas c(64, 120, kClear);
    const uint8_t cloth = kClothFirst + 8;
    const int k = id - 302;
    int cx = 36;
    int lean = 0;
    int arm = 0;
    int face = 0;
    if (k < 5) {
        // Walks in from the right: 302 stands at x 56 and loses part of its robe to the edge, 306
        // arrives at 36, where the later poses stand.
        cx = 56 - k * 5;
        lean = k % 2;
    } else if (k < 9) {
        lean = (k - 5) % 2 == 0 ? -3 : 3;
    } else if (k < 11) {
        arm = 1;
        lean = -2;
    } else if (k < 18) {
        arm = (k - 11) % 2 == 0 ? 2 : 1;
        face = 1;
    } else {
        arm = (k - 18) % 2 == 0 ? 2 : 0;
        face = 2;
        // Runs -1, 0, 1 and starts again, while the arm alternates between two positions, so the
        // five poses all differ.
        lean = (k - 18) % 3 - 1;
    }
    // Standing: the seated figure's body lengthened into robes.
    Figure(c, cx, 20, cloth, lean, arm, face);
    // Begins at row 70, within the knees Figure drew at rows 67 to 74, so no gap shows; it ends at
    // row 115 and the feet fill the last four rows.
    c.Trapezoid(cx, 70, 16, 20, 46, cloth);
    c.Fill(cx - 12, 116, 8, 4, kBlack);
    c.Fill(cx + 4, 116, 8, 4, kBlack);
    if (k >= 9 && k < 11) c.Fill(cx + 16, 34, 16, 20, kWhite);  // the pupil's sheet
    return c.Whole();
}

}  // namespace

bool LessonPicture(int id, Picture* out) {
    // Single ids are matched first and the runs of poses after. The range tests keep the table
    // index in Frame and the pose arithmetic valid. Nothing is written to out unless an id
    // matches.
    switch (id) {
    case 238:
        *out = InnRoom();
        return true;
    case 242:
        *out = Study();
        return true;
    case 264:
        *out = HostRoom();
        return true;
    case 295:
        *out = Classroom();
        return true;
    case 325:
        *out = EtiquetteHall();
        return true;
    case 350:
        *out = TeaRoom();
        return true;
    case 370:
        *out = Dojo();
        return true;
    case 380:
        *out = Landscape();
        return true;
    case 408:
        *out = Field(false);
        return true;
    case 431:
        *out = Field(true);
        return true;
    case 464:
        *out = RiceFields();
        return true;
    default:
        break;
    }
    if (id >= 231 && id <= 237) {
        *out = Frame(id);
        return true;
    }
    if (id >= 239 && id <= 241) {
        *out = Sleeper(id - 239);
        return true;
    }
    if (id >= 296 && id <= 301) {
        *out = Pupil(id);
        return true;
    }
    if (id >= 302 && id <= 324) {
        *out = Teacher(id);
        return true;
    }
    return false;
}

}  // namespace datakit
