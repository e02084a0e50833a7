/*
 * Builds the whole of WGRP.DAT in memory and writes it out. The constants below place each region
 * by adding up the sizes before it; BuildBattleGraphicsFile then zeroes one buffer and hands each
 * drawing function the address of its piece. Pictures are palette indices, a byte a pixel. Small
 * ones are painted on an Art canvas and copied out, while maps, preparation pictures and the
 * overview are written straight into the buffer. Maps and castles shade with the ramps that
 * SlotPalette lays down. Effects and panel pieces are packed behind a moving pointer, so their
 * order and sizes must match the counts made here.
 */
#include "tools/datakit/battle_graphics_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tools/datakit/battle_effects_art.h"
#include "tools/datakit/battle_formation_pictures.h"
#include "tools/datakit/battle_maps.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

namespace bc = battle_colour;

// The file's regions, in the order they stand.
constexpr uint32_t kSlotPaletteBytes = 768;
constexpr uint32_t kScreenBytes = 640 * 480;
constexpr uint32_t kSlotBytes = kSlotPaletteBytes + kScreenBytes;  // 307,968
constexpr uint32_t kPrepAt = 768;
// Each start is the previous start plus the previous region's size, so changing one size moves
// everything behind it. The overview begins at 768 + 4 × 307,968 = 1,232,640 and the map slots
// 2,097,152 bytes later, at 3,329,792.
constexpr uint32_t kOverviewAt = kPrepAt + 4 * kSlotBytes;
constexpr uint32_t kOverviewWidth = 2048, kOverviewHeight = 1024;
constexpr uint32_t kMapSlotsAt = kOverviewAt + kOverviewWidth * kOverviewHeight;
constexpr uint32_t kMapSlots = 44;
constexpr uint32_t kCastleBytes = 224 * 160;
// Slots 0 to 3 are open fields and have no castle, which leaves 44 - 4 = 40 pictures here.
constexpr uint32_t kCastlesAt = kMapSlotsAt + kMapSlots * kSlotBytes;  // slot 4 first
constexpr uint32_t kSpriteBytes = 80 * 64;
constexpr uint32_t kSpritesAt = kCastlesAt + 40 * kCastleBytes;
constexpr uint32_t kBannerBytes = 56 * 56;
// Twelve pictures a set: four facings of three frames each.
constexpr uint32_t kBannerSetBytes = 12 * kBannerBytes;
// Behind 96 unit sprites: 4 types, 2 kinds, 4 facings and 3 frames. The loops in
// BuildBattleGraphicsFile nest in that same order, with the frame running fastest.
constexpr uint32_t kBannersAt = kSpritesAt + 4 * 2 * 4 * 3 * kSpriteBytes;
constexpr uint32_t kMarkersAt = kBannersAt + 20 * kBannerSetBytes;
constexpr uint32_t kMarkerBytes = 2 * 36 * 38 + 4 * kSpriteBytes;
constexpr uint32_t kEffectsAt = kMarkersAt + kMarkerBytes;

// The effect kinds in the order they tile their area: kind, frames, size
// (a width of 0 marks frames of raw bytes that are never drawn).
struct EffectKind {
    // With a width of 0, h is the number of bytes in a frame instead of a height, so kind 16 takes
    // 5 × 2048 = 10,240 bytes.
    uint8_t kind, frames;
    uint16_t w, h;
};
// The rows stand in file order, not in order of kind number. EffectBytes sums this table and
// BuildBattleGraphicsFile walks it, so moving a row shifts the bytes of the kinds it passes,
// though the total stays the same.
constexpr EffectKind kEffectOrder[] = {
    {8, 7, 88, 48},   {20, 24, 48, 56}, {21, 7, 64, 64},  {22, 48, 36, 40}, {23, 13, 48, 50},
    {7, 42, 56, 72},  {9, 10, 88, 88},  {19, 6, 53, 52},  {18, 5, 80, 80},  {13, 3, 56, 40},
    {0, 10, 112, 88}, {1, 10, 112, 96}, {11, 24, 48, 48}, {12, 24, 56, 56}, {2, 8, 64, 64},
    {4, 4, 64, 64},   {3, 4, 48, 48},   {14, 18, 56, 48}, {16, 5, 0, 2048}, {15, 6, 32, 64},
    {17, 40, 56, 42}, {10, 9, 32, 32},  {6, 19, 72, 42},  {5, 6, 48, 48},   {24, 7, 80, 44},
};
// Worked out at compile time, so that the offsets behind the effects and the size check below can
// be constants.
constexpr uint32_t EffectBytes() {
    uint32_t n = 0;
    for (const EffectKind& k : kEffectOrder) n += k.frames * (k.w ? k.w * k.h : k.h);
    return n;
}
constexpr uint32_t kDigitsAt = kEffectsAt + EffectBytes();
constexpr uint32_t kPanelAt = kDigitsAt + 3 * 10 * 8 * 12;
// One term for each run of pieces in DrawPanelPieces, in the order they are written there:
// formation icons, faces, weather, the undrawn kind, two bars, the balance frame, the bar frame, a
// strip of 14 bytes and four plates. Together they come to 59,310 bytes.
constexpr uint32_t kPanelBytes =
    8 * 1024 + 5 * 1024 + 4 * 1024 + 3840 + 2 * 32 + 248 * 64 + 102 * 16 + 14 + 4 * 160 * 32;
// The regions must add up to the declared file size to the byte, so a changed frame count or piece
// size stops the build here. Only the sum is compared: swapping two regions, or a drawer that
// writes another amount than is counted above, does not show.
static_assert(kPanelAt + kPanelBytes == kBattleGraphicsFileBytes);

struct Rgb {
    uint8_t r, g, b;
};

// ---------------------------------------------------------------------------
// Palettes.

// Terrain ramps of a map slot (colours 160-245).
constexpr uint8_t kGrass = 160, kFields = 170, kRoad = 180, kWaterRamp = 188, kRock = 196, kWall = 204,
                  kCastleGround = 212, kLandFirst = 220, kSeaRamp = 236, kRidge = 240, kCauseway = 242,
                  kMarkCastle = 243, kMarkTown = 244, kMarkTemple = 245;

// Stores three bytes in the order red, green, blue; i is a colour number, not a byte offset, and
// must be below 256.
void Put(std::array<uint8_t, 768>& p, int i, Rgb c) {
    p[size_t(i) * 3] = c.r;
    p[size_t(i) * 3 + 1] = c.g;
    p[size_t(i) * 3 + 2] = c.b;
}

// The colour t steps of n from a to b, in whole numbers cut toward zero. From 30 to 120, step 3 of
// 9 gives 30 + 90 × 3 / 9 = 60. An n of 0, which a ramp of one colour asks for, is taken as 1 and
// so gives a.
Rgb Mix(Rgb a, Rgb b, int t, int n) {
    auto m = [&](int x, int y) { return uint8_t(x + (y - x) * t / std::max(1, n)); };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Dividing by count - 1 makes the last entry exactly the light colour and the first exactly the
// dark one.
void Ramp(std::array<uint8_t, 768>& p, int first, int count, Rgb dark, Rgb light) {
    for (int i = 0; i < count; ++i) Put(p, first + i, Mix(dark, light, i, count - 1));
}

// The terrain colours of slot n: field slots greener, siege slots drier.
std::array<uint8_t, 768> SlotPalette(uint32_t slot) {
    // Only colours 160 to 255 are set here; the lower ones stay zero.
    std::array<uint8_t, 768> p{};
    // Runs from 0 to 24 and starts again every five slots: slot 4 has 24 and slot 5 has 0. It is
    // added to red alone, and only at the light end of the grass and field ramps. The largest sum
    // is 200 + 24 = 224, which still fits a byte.
    const int warm = int(slot % 5) * 6;
    Ramp(p, kGrass, 10, {30, 70, 25}, {uint8_t(120 + warm), 190, 80});
    Ramp(p, kFields, 10, {70, 80, 30}, {uint8_t(200 + warm), 200, 110});
    Ramp(p, kRoad, 8, {90, 70, 45}, {215, 190, 140});
    Ramp(p, kWaterRamp, 8, {20, 40, 90}, {110, 170, 230});
    Ramp(p, kRock, 8, {50, 48, 46}, {150, 145, 140});
    Ramp(p, kWall, 8, {90, 90, 95}, {235, 232, 225});
    Ramp(p, kCastleGround, 8, {100, 80, 60}, {215, 200, 170});
    constexpr Rgb kRegions[8] = {{96, 150, 80},  {140, 160, 90}, {110, 140, 70},  {150, 140, 90},
                                 {90, 130, 100}, {130, 150, 60}, {160, 150, 110}, {100, 160, 110}};
    for (int i = 0; i < 16; ++i) {
        const Rgb c = kRegions[i / 2];
        // Each region colour takes two entries, the plain one and one a sixth darker, so that 96,
        // 150, 80 is followed by 80, 125, 67. DrawOverview picks between the two by whether the
        // province number is even or odd.
        Put(p, kLandFirst + i, i % 2 ? Mix(c, {0, 0, 0}, 1, 6) : c);
    }
    Ramp(p, kSeaRamp, 4, {30, 60, 110}, {60, 110, 160});
    Put(p, kRidge, {120, 100, 70});
    Put(p, kRidge + 1, {90, 75, 55});
    Put(p, kCauseway, {200, 190, 150});
    Put(p, kMarkCastle, {210, 50, 40});
    Put(p, kMarkTown, {240, 240, 235});
    Put(p, kMarkTemple, {240, 210, 60});
    // 246-255 the display's own colours, as in every palette of the game.
    constexpr Rgb kHigh[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                               {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 10; ++i) Put(p, 246 + i, kHigh[i]);
    return p;
}

// The twenty banner colours: sets 0 and 1 the two sides without a banner
// of their own, then the clans' and the personal banners. The player's
// (set 14, and set 15 in the free story) stand apart from every other.
constexpr Rgb kClanColours[20] = {
    {200, 60, 50},  {60, 90, 200},   {230, 230, 225}, {40, 40, 45},    {150, 40, 150},
    {110, 60, 200}, {40, 150, 70},   {230, 120, 30},  {120, 200, 230}, {60, 120, 30},
    {90, 60, 30},   {250, 160, 180}, {30, 100, 110},  {150, 230, 130}, {255, 215, 0},
    {130, 20, 70},  {20, 50, 120},   {110, 110, 110}, {60, 180, 160},  {200, 120, 200},
};

}  // namespace

// The first 64 colours come from the shared table and the fixed battle colours are laid over and
// behind them, so the copy must come first or it would undo the single entries changed after it.
// Nothing is set from 160 up; those are the colours that SlotPalette supplies.
std::array<uint8_t, 768> BattleBasePalette() {
    // Colours 0-63 are those of every other screen (interface, portraits),
    // stored there blue, red, green.
    const std::array<uint8_t, 768> shell = PaletteTable(53);
    std::array<uint8_t, 768> p{};
    // With the stored order blue, red, green, red is byte 1 of the entry, green byte 2 and blue
    // byte 0.
    for (int i = 0; i < 64; ++i) Put(p, i, {shell[size_t(i) * 3 + 1], shell[size_t(i) * 3 + 2], shell[size_t(i) * 3]});
    Put(p, 40, {220, 220, 220});
    Put(p, colour::kBattleOtherSide, {250, 90, 70});
    Put(p, colour::kBattleLabel, {150, 230, 150});
    const Rgb sprite[] = {
        {20, 16, 12},    {230, 190, 150}, {60, 50, 45},   {120, 95, 70},  {195, 195, 205}, {125, 85, 40},
        {140, 85, 40},   {80, 50, 25},    {50, 50, 55},   {95, 95, 105},  {175, 125, 50},  {105, 75, 40},
        {225, 225, 225}, {160, 160, 160}, {255, 235, 90}, {250, 150, 40},
    };
    for (int i = 0; i < 16; ++i) Put(p, 64 + i, sprite[i]);
    for (int i = 0; i < 20; ++i) Put(p, bc::kClanFirst + i, kClanColours[i]);
    Put(p, 100, {250, 140, 30});
    const Rgb effect[] = {
        {225, 55, 20},   {255, 255, 225}, {80, 140, 230},  {205, 185, 135}, {165, 25, 20},   {120, 225, 120},
        {245, 205, 60},  {125, 60, 155},  {40, 50, 105},   {175, 210, 250}, {255, 255, 255}, {255, 90, 70},
        {255, 230, 60},  {15, 10, 10},    {110, 170, 255}, {60, 40, 25},    {125, 88, 52},   {195, 155, 105},
        {232, 212, 172}, {215, 50, 40},   {60, 115, 225},  {215, 175, 60},  {90, 60, 20},    {252, 222, 80},
        {60, 40, 10},    {205, 205, 150}, {235, 85, 60},
    };
    // These 27 entries fill 101 to 127, so the ramp after them can start at 128 without overlap.
    for (int i = 0; i < 27; ++i) Put(p, 101 + i, effect[i]);
    Ramp(p, 128, 16, {30, 40, 60}, {150, 170, 200});
    Ramp(p, 144, 16, {50, 35, 20}, {200, 170, 120});
    return p;
}

namespace {

// ---------------------------------------------------------------------------
// Drawing helpers.

struct Art : PictureCanvas {
    using PictureCanvas::PictureCanvas;

    // The extra r / 2 in the limit rounds the outline off. For r = 3 the limit is 10, which lets
    // in the pixel at (3, 1) with 9 + 1 = 10; a plain 9 would leave a single pixel sticking out on
    // each side.
    void Disc(int cx, int cy, int r, uint8_t c) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (i * i + j * j <= r * r + r / 2) Put(cx + i, cy + j, c);
    }
    // Uses the same outer edge as Disc and leaves out what is nearer than r - thick. For r = 3 and
    // thick 1 it keeps squared distances from 4 to 10. A thick of r or more gives a full disc.
    void Ring(int cx, int cy, int r, int thick, uint8_t c) {
        const int inner = std::max(0, r - thick);
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) {
                const int d = i * i + j * j;
                if (d <= r * r + r / 2 && d >= inner * inner) Put(cx + i, cy + j, c);
            }
    }
    // Takes one step per pixel along the longer axis, so the line has no gaps, and draws both
    // ends. The 1 in the maximum keeps a line of no length from dividing by zero; it then puts the
    // same pixel twice, as WeatherIcon's middle ray does.
    void Line(int x0, int y0, int x1, int y1, uint8_t c) {
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int s = 0; s <= steps; ++s) Put(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps, c);
    }
    // Copies the whole canvas, so out needs width × height bytes of room.
    void CopyTo(uint8_t* out) const { std::memcpy(out, px.data(), px.size()); }
};

// 3 × 5 digit dots, a row a byte, bit 2 leftmost.
constexpr uint8_t kDigitDots[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// ---------------------------------------------------------------------------
// The battle maps.

struct MapLayout {
    // Both tables run row by row, with width × height cells of one byte. The pointers own nothing:
    // they lead into a map record or into the caller's store, which must outlive the layout.
    int width, height;
    bool siege;
    const uint8_t* terrain;
    const uint8_t* heights;
};

// An open field for slots without a map record.
MapLayout DefaultLayout(uint32_t slot, std::array<uint8_t, 110>& store) {
    const bool siege = slot >= 4;
    const int w = siege ? 7 : 5, h = siege ? 7 : 11;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t t = uint8_t((x + y * 3 + int(slot)) % 5 == 0 ? 1 : 0);
            if (siege) {
                // Counts square rings around the middle cell (3, 3). Codes 6, 7 and 8 go to the
                // centre and the next two rings, while ring 3, the border, keeps its field or
                // grass. The heights fall from 3 in the centre to 0 at the border.
                const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
                t = ring == 0 ? 6 : ring == 1 ? 7 : ring == 2 ? 8 : t;
            }
            store[size_t(y * w + x)] = t;
            store[55 + size_t(y * w + x)] =
                uint8_t(siege ? std::max(0, 3 - std::max(std::abs(x - 3), std::abs(y - 3))) : 0);
        }
    return MapLayout{w, h, siege, store.data(), store.data() + 55};
}

// The ramp of a terrain code and its texture.
uint8_t TerrainRamp(int t) {
    switch (t) {
    case 1:
        return kFields;
    case 2:
        return kRoad;
    case 3:
        return kGrass;
    case 4:
        return kFields;
    case 5:
        return kRock;
    case 6:
    case 7:
        return kCastleGround;
    case 8:
        return kWall;
    case 9:
        return kWaterRamp;
    default:
        return kGrass;
    }
}

// Grass and fields are the two ramps below kRoad and have 10 shades; the other terrain ramps have
// 8. It holds only for the ramps TerrainRamp returns, not for the land, sea or ridge colours.
int RampLength(uint8_t ramp) { return ramp < kRoad ? 10 : 8; }

// The clamp keeps a shade inside its own ramp. Without it, step 9 of the road ramp would be 180 +
// 9 = 189, a dark blue from the water ramp, instead of 187.
uint8_t Shade(uint8_t ramp, int s) { return uint8_t(ramp + std::clamp(s, 0, RampLength(ramp) - 1)); }

// The texture of a terrain at a pixel of its top face.
uint8_t TopPixel(int t, uint8_t ramp, int base, int px, int py) {
    switch (t) {
    case 1:
    case 4:
        return Shade(ramp, base + ((py / 3) % 2 ? 1 : -1));  // furrows
    case 2:
        return Shade(ramp, base + ((px * 7 + py * 13) % 11 == 0 ? -2 : 0));  // gravel
    case 8:
        // Courses are 6 rows high and blocks 10 pixels wide. The 5 added per course shifts the
        // upright joints by half a block, so they do not line up from one course to the next.
        return Shade(ramp, base + ((py % 6 == 0 || (px + (py / 6) * 5) % 10 == 0) ? -3 : 0));  // stones
    case 9:
        return Shade(ramp, base + ((px + py * 3) % 17 < 2 ? 2 : 0));  // ripples
    case 5:
        return Shade(ramp, base + ((px * 5 + py * 3) % 7 < 2 ? -2 : 0));
    default:
        return Shade(ramp, base + ((px * 3 + py * 7) % 13 == 0 ? 2 : 0));  // grass tufts
    }
}

// Paints the cells as raised diamonds, 80 pixels wide and 48 high, on a screen cleared to colour
// 0. A later cell covers what it overlaps, which is how near ground hides the foot of far ground.
// Heights above 12 are drawn as 12, and pixels off the screen are dropped by put, as tall cells at
// the back can reach above row 0.
void DrawMapSlot(const MapLayout& m, uint8_t* out) {
    std::memset(out, 0, kScreenBytes);
    auto put = [&](int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < 640 && y < 480) out[size_t(y) * 640 + size_t(x)] = c;
    };
    // Back to front: cells of a smaller x + y lie farther up the screen.
    for (int sum = 0; sum <= m.width + m.height - 2; ++sum)
        for (int y = 0; y < m.height; ++y) {
            const int x = sum - y;
            if (x < 0 || x >= m.width) continue;
            const int i = y * m.width + x;
            const int t = m.terrain[i], hgt = std::min<int>(m.heights[i], 12);
            // One cell along x moves right 40 and down 24 pixels, one along y left 40 and down 24.
            // The start of 440 lets a field of 5 × 11 span the screen exactly: the leftmost cell
            // is centred on 40 and the rightmost on 600. DrawFloodWorks repeats the siege numbers,
            // so both must change together.
            const int sx = m.siege ? (x - y) * 40 + 320 : (x - y) * 40 + 440;
            const int sy = ((x + y) * 3 - hgt) * 8 + (m.siege ? 72 : 80);
            const uint8_t ramp = TerrainRamp(t);
            // Starts in the middle of the ramp and gains a shade for every two steps of height, so
            // high ground looks lighter: grass at height 4 gets 5 + 2 = 7.
            const int base = RampLength(ramp) / 2 + hgt / 2;
            for (int dx = -40; dx < 40; ++dx) {
                // Half the diamond's height in this column: 24 in the middle, 12 at 20 pixels out
                // and 0 at the left tip. The 20 rounds the division to the nearest.
                const int half = 24 - (std::abs(dx) * 24 + 20) / 40;
                // The side faces, down to the ground.
                for (int dy = half; dy < half + 8 * hgt; ++dy)
                    put(sx + dx, sy + dy, Shade(ramp, base - (dx < 0 ? 4 : 3) - (dy - half) / 12));
                for (int dy = -half; dy < half; ++dy) {
                    const bool edge = dy == -half || dy == half - 1;
                    put(sx + dx, sy + dy, edge ? Shade(ramp, base - 2) : TopPixel(t, ramp, base, sx + dx, sy + dy));
                }
            }
        }
}

// The map set of a slot: a flooded stage's slot belongs to its set.
uint32_t SetOfSlot(uint32_t slot) {
    // Each set number is followed by the slots of its five stages, so the distance from the set is
    // the stage, 1 to 5. For any other slot the answer is the slot itself, and callers compare the
    // two to tell whether a slot is a flooded stage.
    for (uint32_t set : kFloodSets)
        if (slot > set && slot <= set + 5) return set;
    return slot;
}

// The flood works of a flooded stage's picture: earth banks rising on the
// cells of the works points, two more points a stage and each a little
// higher, until all five are built (stage 3 on).
void DrawFloodWorks(const uint8_t* record, uint32_t stage, uint8_t* out) {
    const uint8_t* points = record + kBattleMapPointsAt + 4 * 15;  // the flood-works table
    // Stage 1 shows two banks, stage 2 four and stage 3 five, with 5 as the limit since the table
    // is read for no more.
    const int built = std::min(5, int(stage) * 2);
    const int rise = std::min(3, int(stage));
    for (int i = 0; i < built; ++i) {
        // A point takes three bytes, of which only the first two, x and y, matter here. One
        // outside the 7 × 7 siege map is skipped, as its height would be read from the wrong cell.
        const int x = points[3 * i], y = points[3 * i + 1];
        if (x >= 7 || y >= 7) continue;
        const int hgt = std::min<int>(record[kBattleMapHeightsAt + y * 7 + x], 12);
        const int sx = (x - y) * 40 + 320, sy = ((x + y) * 3 - hgt) * 8 + 72;
        // A long mound across the cell, lit from the left.
        for (int dx = -30; dx < 30; ++dx) {
            // At stage 1 the bank is 4 + 2 = 6 pixels high in the middle and 3 at the left end,
            // where 30 / 8 takes away 3. Taking dx / 4 from the row below tilts it, so the right
            // end lies higher on the screen.
            const int top = 4 + rise * 2 - std::abs(dx) / 8;
            for (int dy = -top; dy <= 2; ++dy) {
                const int px = sx + dx, py = sy + dy - dx / 4;
                if (px < 0 || py < 0 || px >= 640 || py >= 480) continue;
                const int shade = dy == -top ? 6 : dx < 0 ? 4 : 2;
                // The remainder of 7 divided by 5 is 1 for 5 and 6 and otherwise 0, which speckles
                // about two pixels in seven one shade darker.
                out[size_t(py) * 640 + size_t(px)] = Shade(kRoad, shade - (px * 5 + py * 3) % 7 / 5);
            }
        }
    }
}

// The keep of a castle, 224 × 160, colour 0 around it; a flooded stage's
// slot has its set's castle.
void DrawCastle(uint32_t slot, uint8_t* out) {
    Art a(224, 160, 0);
    // Taken from the set and not the slot, so the castle keeps its shape through the stages of a
    // flood.
    const int style = int(SetOfSlot(slot) % 3);
    // Stone base.
    for (int j = 0; j < 40; ++j) a.Fill(40 + j / 2, 120 + j, 144 - j, 1, uint8_t(kWall + 2 + (j % 8 == 0 ? -2 : 0)));
    a.Fill(40, 118, 144, 2, kWall + 1);
    // Tiers of white walls under dark roofs.
    const int tiers = 3 + style;
    for (int k = 0; k < tiers; ++k) {
        // A castle of 3, 4 or 5 tiers shares the same 96 rows, at 32, 24 or 19 a tier. The walls
        // use all but 8 of a tier's rows, and the roof below fills those 8. Each tier is 22 pixels
        // narrower than the last and stays centred on column 112.
        const int wdt = 120 - k * 22, x = 112 - wdt / 2, y = 118 - (k + 1) * (96 / tiers);
        a.Fill(x, y, wdt, 96 / tiers - 8, kWall + 7);
        for (int wx = x + 6; wx < x + wdt - 6; wx += 12) a.Fill(wx, y + 4, 4, 5, bc::kOutline);
        for (int r = 0; r < 8; ++r) a.Fill(x - 10 + r, y - 8 + r, wdt + 20 - 2 * r, 1, r < 2 ? kRock + 1 : kRock + 3);
    }
    const int top = 118 - tiers * (96 / tiers) - 10;
    a.Fill(104, top, 16, 8, kRock + 2);
    a.Put(104, top - 1, bc::kGold);
    a.Put(119, top - 1, bc::kGold);
    a.CopyTo(out);
}

// ---------------------------------------------------------------------------
// Unit sprites: small figures in a group, drawn by type, facing and step.

struct Facing {
    int sx;     // 1 toward the right of the screen
    bool back;  // facing away from the viewer
};
// The index is the facing number in the file, for units and banners alike. Facings 0 and 1 look
// right, 2 and 3 left, and the two outer ones show the back, so reordering this table would change
// which way stored pictures look.
constexpr Facing kFacings[4] = {{1, true}, {1, false}, {-1, false}, {-1, true}};

// x is the middle of the figure and y the row just under its feet, with everything measured upward
// from there. Step 0 stands; steps 1 and 2 set the legs opposite ways, and step 1 also lifts the
// body by a pixel. A weapon other than 0 or 2 draws empty hands, as for the cannon's crew.
void Figure(Art& a, int x, int y, Facing f, int step, int weapon) {
    const int bob = step == 1 ? -1 : 0;
    const int stride = step == 0 ? 0 : step == 1 ? 2 : -2;
    // Legs.
    a.Fill(x - 2 + stride / 2, y - 5, 2, 5, bc::kArmourDark);
    a.Fill(x + 1 - stride / 2, y - 5, 2, 5, bc::kArmourDark);
    // Body and helmet.
    a.Fill(x - 3, y - 12 + bob, 7, 7, bc::kArmour);
    a.Fill(x - 3, y - 12 + bob, 7, 1, bc::kArmourDark);
    a.Fill(x - 2, y - 16 + bob, 5, 4, f.back ? bc::kArmourDark : bc::kSkin);
    a.Fill(x - 3, y - 18 + bob, 7, 2, bc::kIronDark);
    if (!f.back) a.Put(x + (f.sx > 0 ? 1 : -1), y - 15 + bob, bc::kOutline);
    switch (weapon) {
    case 0:  // spear, raised forward
        a.Line(x + f.sx * 2, y - 4 + bob, x + f.sx * 9, y - 26 + bob, bc::kWood);
        a.Fill(x + f.sx * 9 - 1, y - 28 + bob, 2, 3, bc::kSteel);
        break;
    case 2:  // musket held level
        a.Line(x + f.sx * 1, y - 9 + bob, x + f.sx * 11, y - 11 + bob, bc::kIronDark);
        a.Put(x + f.sx * 2, y - 8 + bob, bc::kWood);
        break;
    default:
        break;
    }
}

void Rider(Art& a, int x, int y, Facing f, int step) {
    const int lift = step == 1 ? -1 : 0;
    // Horse: body, neck and head toward the facing, legs in stride.
    a.Fill(x - 8, y - 11 + lift, 17, 6, bc::kHorse);
    // A block is placed by its left edge, so facing left it must start 3 pixels farther back to
    // mirror: x + 7 to x + 10 on the right becomes x - 10 to x - 7 on the left.
    a.Fill(x + f.sx * 7 - (f.sx < 0 ? 3 : 0), y - 16 + lift, 4, 6, bc::kHorse);
    a.Fill(x + f.sx * 10 - (f.sx < 0 ? 3 : 0), y - 17 + lift, 4, 3, bc::kHorseDark);
    for (int leg = 0; leg < 4; ++leg) {
        // Neighbouring legs swing opposite ways, and step 2 reverses step 1.
        const int lx = x - 7 + leg * 5, swing = (leg % 2 == 0 ? 1 : -1) * (step == 0 ? 0 : step == 1 ? 1 : -1);
        a.Fill(lx + swing, y - 5, 2, 5, bc::kHorseDark);
    }
    a.Fill(x - f.sx * 9 - 1, y - 11 + lift, 2, 6, bc::kHorseDark);  // tail
    // Rider with a lance.
    a.Fill(x - 2, y - 19 + lift, 6, 8, bc::kArmour);
    a.Fill(x - 1, y - 23 + lift, 4, 4, f.back ? bc::kArmourDark : bc::kSkin);
    a.Fill(x - 2, y - 25 + lift, 6, 2, bc::kIronDark);
    a.Line(x + f.sx * 3, y - 14 + lift, x + f.sx * 14, y - 30 + lift, bc::kWood);
    a.Fill(x + f.sx * 14 - 1, y - 32 + lift, 2, 3, bc::kSteel);
}

void Cannon(Art& a, int x, int y, Facing f, int step) {
    // Only the barrel jumps back, by one pixel in step 2; the carriage and wheels below are drawn
    // without it. Facing away, the muzzle sits 4 pixels higher.
    const int recoil = step == 2 ? -f.sx : 0;
    a.Line(x - f.sx * 8 + recoil, y - 9, x + f.sx * 12 + recoil, y - (f.back ? 16 : 12), bc::kBronze);
    a.Line(x - f.sx * 8 + recoil, y - 10, x + f.sx * 12 + recoil, y - (f.back ? 17 : 13), bc::kBronze);
    a.Line(x - f.sx * 8 + recoil, y - 8, x + f.sx * 11 + recoil, y - (f.back ? 15 : 11), bc::kIron);
    a.Disc(x + f.sx * 12 + recoil, y - (f.back ? 16 : 12), 1, bc::kIronDark);
    a.Fill(x - 7, y - 7, 14, 3, bc::kWood);
    for (int wx : {x - 6, x + 6}) {
        a.Ring(wx, y - 3, 3, 1, bc::kWood);
        a.Put(wx, y - 3, bc::kIronDark);
    }
}

// A command unit's standard: a tall gold-edged flag on a pole.
void Standard(Art& a, int x, int y, Facing f, int step) {
    a.Fill(x, y - 44, 1, 44, bc::kWood);
    const int wave = step == 1 ? 1 : 0;
    // The flag is 12 wide and hangs on the side the unit faces, from x + 1 to the right or from x
    // - 12 to the left, so it never covers the pole.
    const int fx = f.sx > 0 ? x + 1 : x - 12;
    a.Fill(fx, y - 44 + wave, 12, 16, bc::kGold);
    a.Fill(fx + 1, y - 43 + wave, 10, 14, bc::kFire);
    a.Disc(fx + 6, y - 36 + wave, 3, bc::kGold);
}

// Kind 0 is the command unit: three figures and a standard, which is drawn first so that they
// stand before it. Other units have five figures, or three for types 1 and 3, whose riders and gun
// need more room. The spots are listed from the back forward and must stay so for the overlaps to
// come out right.
void DrawUnitSprite(int type, int kind, int facing, int frame, uint8_t* out) {
    Art a(80, 64, 0);
    const Facing f = kFacings[facing];
    // Feet of the group around the cell's centre (40, 36 + 24), back rows first.
    struct Spot {
        int x, y;
    };
    static constexpr Spot kGroup[5] = {{40, 42}, {26, 50}, {54, 50}, {40, 58}, {14, 58}};
    static constexpr Spot kCommand[3] = {{28, 52}, {52, 52}, {40, 60}};
    const int n = kind == 0 ? 3 : (type == 1 || type == 3 ? 3 : 5);
    if (kind == 0) Standard(a, 40, 50, f, frame);
    for (int i = 0; i < n; ++i) {
        const Spot s = kind == 0 ? kCommand[i] : type == 1 || type == 3 ? kCommand[i] : kGroup[i];
        // The shift by i puts neighbours in different steps, so the group does not move as one.
        const int step = (frame + i) % 3;
        switch (type) {
        case 1:
            Rider(a, s.x, s.y, f, step);
            break;
        case 3:
            // The gun takes the place of the first figure, which leaves a crew of two. It is given
            // the plain frame, so its recoil always falls in frame 2.
            if (i == 0 && kind != 0)
                Cannon(a, 40, 56, f, frame);
            else
                Figure(a, s.x, s.y, f, step, 1);
            break;
        default:
            Figure(a, s.x, s.y, f, step, type == 2 ? 2 : 0);
            break;
        }
    }
    // The command unit keeps all three figures, so its gun comes last and stands in front of them.
    if (type == 3 && kind == 0) Cannon(a, 40, 62, f, frame);
    a.CopyTo(out);
}

// A banner: a tall nobori in the set's colour with a white crest.
void DrawBanner(int set, int facing, int frame, uint8_t* out) {
    Art a(56, 56, 0);
    const Facing f = kFacings[facing];
    const uint8_t colour = uint8_t(bc::kClanFirst + set);
    const int pole = 27;
    a.Fill(pole, 6, 1, 48, bc::kWood);
    a.Fill(pole - 3, 6, 7, 1, bc::kWood);
    const int fx = f.sx > 0 ? pole + 1 : pole - 10;
    for (int j = 0; j < 22; ++j) {
        // Frame 0 hangs straight. In frames 1 and 2 every second band of six rows moves a pixel
        // away from the pole: rows 6 to 11 and 18 to 21 in frame 1, the other bands in frame 2.
        const int wave = (frame == 1 ? (j / 6) % 2 : frame == 2 ? ((j / 6) + 1) % 2 : 0) * (f.sx > 0 ? 1 : -1);
        a.Fill(fx + wave, 7 + j, 10, 1, colour);
    }
    // Set 2 is itself nearly white (230, 230, 225), so its crest takes the outline colour to stay
    // visible.
    a.Disc(fx + 5, 14, 3, set == 2 ? bc::kOutline : 17);
    a.Disc(fx + 5, 14, 1, colour);
    a.Frame(fx, 7, 10, 22, bc::kOutline);
    a.CopyTo(out);
}

// ---------------------------------------------------------------------------
// Markers: the fence whole and damaged, three frames of a camp, the watchtower.

void DrawMarkers(uint8_t* out) {
    for (int damaged = 0; damaged < 2; ++damaged) {
        Art a(36, 38, 0);
        for (int k = 0; k < 6; ++k) {
            const int x = 3 + k * 6, y = 30 - k * 3;
            // In the damaged fence every second post is cut from 20 rows to 8, and the lower rail
            // is left out.
            const int len = damaged && k % 2 ? 8 : 20;
            a.Fill(x, y - len, 3, len, bc::kWood);
            a.Put(x + 1, y - len - 1, bc::kWood);
            a.Fill(x, y - len, 1, len, bc::kHorseDark);
        }
        a.Line(2, 22, 34, 6, bc::kHorseDark);
        if (!damaged) a.Line(2, 28, 34, 12, bc::kHorseDark);
        a.CopyTo(out + damaged * 36 * 38);
    }
    for (int frame = 0; frame < 3; ++frame) {
        Art a(80, 64, 0);
        for (int t = 0; t < 2; ++t) {  // two tents
            const int cx = 24 + t * 32, base = 46 - t * 8;
            for (int j = 0; j < 18; ++j) a.Fill(cx - j, base - 18 + j, 2 * j + 1, 1, j % 5 == 0 ? 18 : 17);
            a.Fill(cx, base - 20, 1, 4, bc::kWood);
        }
        a.Fill(36, 54, 8, 2, bc::kWood);  // the fire
        // The flame climbs a pixel with each frame while its radius goes 2, 3, 2, which makes it
        // flicker.
        a.Disc(40, 51 - frame, 2 + frame % 2, bc::kFlameOrange);
        a.Disc(40, 52 - frame, 1, bc::kFlame);
        a.CopyTo(out + 2 * 36 * 38 + frame * kSpriteBytes);
    }
    Art a(80, 64, 0);
    for (int leg : {26, 52}) a.Fill(leg, 14, 2, 46, bc::kWood);
    a.Line(27, 58, 53, 30, bc::kWood);
    a.Line(53, 58, 27, 30, bc::kWood);
    a.Fill(22, 10, 36, 6, bc::kHorseDark);
    a.Fill(20, 4, 40, 6, bc::kWood);
    for (int j = 0; j < 6; ++j) a.Fill(18 + j, j - 2, 44 - 2 * j, 1, bc::kArmourDark);
    a.CopyTo(out + 2 * 36 * 38 + 3 * kSpriteBytes);
}

// ---------------------------------------------------------------------------
// Digits and panel pieces.

void DrawDigits(uint8_t* out) {
    for (int style = 0; style < 3; ++style)
        for (int d = 0; d < 10; ++d) {
            Art a(8, 12, 0);
            // All the edges are drawn before any face. Dots stand 2 pixels apart but an edge is 4
            // wide, so in a single pass the edge of each dot would cut into the face of the one
            // before it.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigitDots[d][row] & (4 >> col)) {
                        a.Fill(col * 2, 1 + row * 2, 4, 4, bc::kDigitEdge);
                    }
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigitDots[d][row] & (4 >> col))
                        a.Fill(1 + col * 2, 2 + row * 2, 2, 2, uint8_t(bc::kDigitFirst + style));
            a.CopyTo(out + (style * 10 + d) * 96);
        }
}

void FormationIcon(int piece, uint8_t* out) {
    Art a(32, 32, 0);
    a.Frame(0, 0, 32, 32, bc::kPanelLight);
    // Five dots per formation: 鶴翼, 魚鱗, 方円, 偃月, 雁行, 鋒矢, 衡軛, 長蛇.
    static constexpr int kDots[8][5][2] = {
        {{4, 10}, {10, 16}, {16, 22}, {22, 16}, {28, 10}}, {{16, 8}, {10, 16}, {22, 16}, {16, 24}, {16, 16}},
        {{16, 6}, {6, 16}, {26, 16}, {16, 26}, {16, 16}},  {{6, 22}, {11, 14}, {16, 8}, {21, 14}, {26, 22}},
        {{6, 6}, {11, 11}, {16, 16}, {21, 21}, {26, 26}},  {{16, 6}, {11, 14}, {21, 14}, {16, 20}, {16, 27}},
        {{8, 10}, {24, 10}, {8, 22}, {24, 22}, {16, 16}},  {{16, 4}, {16, 10}, {16, 16}, {16, 22}, {16, 28}},
    };
    // The first dot of each row above is the gold one, so the order within a row matters.
    for (int i = 0; i < 5; ++i) a.Disc(kDots[piece][i][0], kDots[piece][i][1], 2, i == 0 ? bc::kGold : 17);
    a.CopyTo(out);
}

void ConditionFace(int piece, uint8_t* out) {
    Art a(32, 32, 0);
    static constexpr uint8_t kFaces[5] = {bc::kFaceYellow, bc::kFacePale, bc::kFacePale, bc::kFaceRed, bc::kFacePale};
    a.Disc(16, 16, 13, bc::kFaceInk);
    a.Disc(16, 16, 12, kFaces[piece]);
    a.Fill(10, 11, 3, 3, bc::kFaceInk);
    a.Fill(19, 11, 3, 3, bc::kFaceInk);
    for (int x = 9; x <= 22; ++x) {
        const int t = x - 15;
        // Rows count downward, so a positive curve lowers the mouth. For piece 0 the middle gets
        // 16 / 8 = 2 and x = 9, where t is -6, gets -20 / 8 = -2: a smile. Piece 3 turns the signs
        // round for a frown, and the others have a straight line.
        const int curve = piece == 0 ? (16 - t * t) / 8 : piece == 3 ? -(16 - t * t) / 8 : 0;
        a.Put(x, 21 + curve, bc::kFaceInk);
    }
    if (piece == 3) a.Fill(24, 6, 2, 5, bc::kWater);  // a drop of sweat
    a.CopyTo(out);
}

// Clear weather is a small sun and a crescent moon, the mark of a clear
// day and of a clear night alike.
void WeatherIcon(int piece, uint8_t* out) {
    Art a(32, 32, 0);
    if (piece == 0) {
        // i % 3 and i / 3 walk a 3 × 3 grid of directions. Number 4 is the centre and gives a
        // single point under the disc. The loop ends before number 8, so there is no ray to the
        // lower right, where the moon is.
        for (int i = 0; i < 8; ++i) a.Line(11, 11, 11 + (i % 3 - 1) * 9, 11 + (i / 3 - 1) * 9, bc::kFlameOrange);
        a.Disc(11, 11, 5, bc::kFlame);
        a.Disc(22, 22, 7, bc::kMoon);
        // A disc of colour 0, the background, bites the crescent out of the moon, so it must
        // follow it.
        a.Disc(26, 19, 6, 0);
    } else {
        a.Disc(11, 14, 6, 18);
        a.Disc(19, 12, 7, 18);
        a.Disc(23, 16, 5, 18);
        a.Fill(8, 15, 18, 5, 18);
        // Piece 1 is the cloud alone; piece 2 adds slanting strokes below it and piece 3 round
        // dots.
        for (int i = 0; i < 5 && piece >= 2; ++i) {
            const int x = 8 + i * 4, y = 24 + (i % 2) * 3;
            if (piece == 2)
                a.Line(x, y, x - 1, y + 3, bc::kWater);
            else
                a.Disc(x, y, 1, 17);
        }
    }
    a.CopyTo(out);
}

// Each block moves p on by exactly what it wrote, and the next begins there. A piece added,
// dropped or resized must be changed in kPanelBytes too, or all that follows lands in the wrong
// place.
void DrawPanelPieces(uint8_t* out) {
    uint8_t* p = out;
    for (int i = 0; i < 8; ++i, p += 1024) FormationIcon(i, p);
    for (int i = 0; i < 5; ++i, p += 1024) ConditionFace(i, p);
    for (int i = 0; i < 4; ++i, p += 1024) WeatherIcon(i, p);
    for (int i = 0; i < 3840; ++i) p[i] = uint8_t(bc::kPanel + i % 3);  // kind 2, never drawn
    p += 3840;
    for (int i = 0; i < 32; ++i) p[i] = bc::kGaugeBlue;
    for (int i = 0; i < 32; ++i) p[32 + i] = bc::kGaugeRed;
    p += 64;
    {
        Art a(248, 64, 0);  // the balance gauge's frame
        a.Frame(0, 0, 248, 64, bc::kPanelLight);
        a.Frame(1, 1, 246, 62, bc::kPanelDark);
        a.Frame(3, 15, 242, 34, bc::kPanelLight);
        a.Fill(123, 10, 2, 44, bc::kGold);
        a.CopyTo(p);
        p += 248 * 64;
    }
    {
        Art a(102, 16, bc::kPanelDark);  // a gauge's bar frame
        a.Frame(0, 0, 102, 16, bc::kPanelLight);
        a.CopyTo(p);
        p += 102 * 16;
    }
    for (int i = 0; i < 14; ++i) p[i] = i < 2 || i > 11 ? bc::kGaugeBlue : bc::kSky;
    p += 14;
    // Odd plates get an inner rim in the flame colour, plates 2 and 3 the lettering as well. The
    // dots along the top start 2 pixels farther right on each plate, so they run along when the
    // plates are shown in turn.
    for (int plate = 0; plate < 4; ++plate, p += 160 * 32) {
        Art a(160, 32, bc::kPlateDark);
        a.Frame(0, 0, 160, 32, bc::kPlateGold);
        a.Frame(2, 2, 156, 28, plate % 2 ? bc::kFlame : bc::kPlateGold);
        for (int x = 6 + plate * 2; x < 154; x += 8) a.Put(x, 4, bc::kPlateGold);
        a.Text("我军行动", 48, 8, 1, plate < 2 ? 17 : bc::kFlame);
        a.CopyTo(p);
    }
}

// ---------------------------------------------------------------------------
// Preparation pictures and the overview.

void DrawPreparation(int k, uint8_t* out) {
    std::array<uint8_t, 768> pal = SlotPalette(uint32_t(k));
    // Colours 128-255: a paper backdrop of its own.
    Ramp(pal, 128, 64, {40, 30, 20}, {235, 220, 185});
    Ramp(pal, 192, 54, {20, 30, 50}, {150, 170, 200});
    for (int i = 0; i < 768; ++i) out[i] = pal[size_t(i)];
    uint8_t* px = out + 768;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int grain = (x * 7 + y * 13 + k * 5) % 9;
            // Grain adds 0 to 8 and the slope down the screen 0 to 11, so the paper stays within
            // 168 to 187, inside its ramp of 128 to 191. Picture 3 uses the second ramp, and its
            // limit of 53 keeps it from passing 245.
            uint8_t c = uint8_t(128 + 40 + grain + (y * 12) / 480);
            if (k == 3) c = uint8_t(192 + std::min(53, (y * 40) / 480 + grain));
            px[size_t(y) * 640 + size_t(x)] = c;
        }
    // A frame around the whole, and the slots of the units for the formation screens.
    for (int x = 0; x < 640; ++x)
        for (int j : {0, 1, 478, 479}) px[size_t(j) * 640 + size_t(x)] = 130;
    for (int y = 0; y < 480; ++y)
        for (int i : {0, 1, 638, 639}) px[size_t(y) * 640 + size_t(i)] = 130;
    // Comes last, since the layout is drawn over the finished backdrop.
    if (k < 3) DrawFormationLayout(px);
}

void DrawOverview(uint8_t* out) {
    const Country& c = CountryOf(DataSetSeed());
    for (uint32_t y = 0; y < kOverviewHeight; ++y) {
        uint8_t* row = out + size_t(y) * kOverviewWidth;
        for (uint32_t x = 0; x < kOverviewWidth; ++x) {
            // A grid cell is 16 × 16 pixels, so the picture covers 128 × 64 cells.
            const uint32_t cell = GridIndex(x / 16, y / 16);
            uint8_t col;
            // The order of the tests decides: sea first, then a strait, which shows as a causeway
            // even where the cell is also mountain, and province colours only for what is left.
            // Region 3 with province 7 gives 220 + 6 + 1 = 227.
            if (!c.Land(cell))
                col = uint8_t(kSeaRamp + ((x / 5 + y / 3) % 7 == 0 ? 1 : 0) + (y % 16 < 2 ? 0 : 0));
            else if (c.strait[cell])
                col = kCauseway;
            else if (c.mountain[cell])
                col = uint8_t(kRidge + ((x + y) % 6 < 2 ? 1 : 0));
            else
                col = uint8_t(kLandFirst + (c.region[c.province[cell]] % 8) * 2 + c.province[cell] % 2);
            row[x] = col;
        }
    }
    for (uint32_t h = 0; h < kCountryHoldings; ++h) {
        const uint8_t kind = uint8_t(PlanOfHolding(h).kind);
        const uint8_t mark = kind == kCastle ? kMarkCastle : kind == kTemple ? kMarkTemple : kMarkTown;
        // An 8 × 8 mark in the middle of the holding's cell, with a dark rim one pixel wide. It is
        // drawn after the land, which would otherwise cover it.
        for (uint32_t j = 4; j < 12; ++j)
            for (uint32_t i = 4; i < 12; ++i)
                out[size_t(c.holding_y[h] * 16 + j) * kOverviewWidth + c.holding_x[h] * 16 + i] =
                    (i == 4 || j == 4 || i == 11 || j == 11) ? uint8_t(bc::kOutline) : mark;
    }
}

}  // namespace

// mapRecords holds 185 bytes a slot and may be short or empty: a slot whose record is not wholly
// there gets the default map.
std::vector<uint8_t> BuildBattleGraphicsFile(const std::vector<uint8_t>& mapRecords) {
    std::vector<uint8_t> file(kBattleGraphicsFileBytes, 0);
    uint8_t* f = file.data();
    const std::array<uint8_t, 768> base = BattleBasePalette();
    std::memcpy(f, base.data(), base.size());
    for (int k = 0; k < 4; ++k) DrawPreparation(k, f + kPrepAt + size_t(k) * kSlotBytes);
    DrawOverview(f + kOverviewAt);
    for (uint32_t slot = 0; slot < kMapSlots; ++slot) {
        uint8_t* s = f + kMapSlotsAt + size_t(slot) * kSlotBytes;
        // The stages of a flood share their set's palette, so the ground keeps its colours as the
        // water rises.
        const std::array<uint8_t, 768> pal = SlotPalette(SetOfSlot(slot));
        std::memcpy(s, pal.data(), pal.size());
        std::array<uint8_t, 110> store{};
        // Even with a record, the size and the siege flag come from here; only the two tables are
        // swapped for the record's. So slots 0 to 3 are read as 5 × 11 and the rest as 7 × 7.
        MapLayout layout = DefaultLayout(slot, store);
        if (mapRecords.size() >= (slot + 1) * 185) {
            layout.terrain = mapRecords.data() + slot * 185;
            layout.heights = layout.terrain + 55;
        }
        DrawMapSlot(layout, s + kSlotPaletteBytes);
        // Needs a real record, because the default map has no table of works points. It follows
        // DrawMapSlot, which clears the picture.
        if (SetOfSlot(slot) != slot && mapRecords.size() >= (slot + 1) * 185)
            DrawFloodWorks(mapRecords.data() + slot * 185, slot - SetOfSlot(slot), s + kSlotPaletteBytes);
        if (slot >= 4) DrawCastle(slot, f + kCastlesAt + size_t(slot - 4) * kCastleBytes);
    }
    for (int t = 0; t < 4; ++t)
        for (int kind = 0; kind < 2; ++kind)
            for (int facing = 0; facing < 4; ++facing)
                for (int frame = 0; frame < 3; ++frame)
                    DrawUnitSprite(t, kind, facing, frame,
                                   f + kSpritesAt + size_t(((t * 2 + kind) * 4 + facing) * 3 + frame) * kSpriteBytes);
    for (int set = 0; set < 20; ++set)
        for (int facing = 0; facing < 4; ++facing)
            for (int frame = 0; frame < 3; ++frame)
                DrawBanner(set, facing, frame,
                           f + kBannersAt + size_t(set) * kBannerSetBytes + size_t(facing * 3 + frame) * kBannerBytes);
    DrawMarkers(f + kMarkersAt);
    uint8_t* e = f + kEffectsAt;
    for (const EffectKind& k : kEffectOrder)
        for (int i = 0; i < k.frames; ++i) {
            // Raw frames are filled evenly and passed over by their byte count; e must still move
            // on, or every later kind would sit too early.
            if (k.w == 0) {
                std::memset(e, bc::kSmokeGrey, k.h);
                e += k.h;
                continue;
            }
            DrawBattleEffect(k.kind, k.w, k.h, i, e);
            e += size_t(k.w) * k.h;
        }
    DrawDigits(f + kDigitsAt);
    DrawPanelPieces(f + kPanelAt);
    return file;
}

// The map records are built here and passed on in memory, not read from dir, so no map file has to
// be written first. Success and the error text are those of WriteFileBytes.
bool WriteBattleGraphics(const std::string& dir, std::string* error) {
    return WriteFileBytes(dir, "WGRP.DAT", BuildBattleGraphicsFile(BuildBattleMapFile()), error);
}

}  // namespace datakit
