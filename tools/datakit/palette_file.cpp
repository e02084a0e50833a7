/*
 * Builds the palette file by filling one table of 256 colours per palette and joining the tables
 * in order of their number. Within a table the fixed colours come first, then a ramp made from the
 * palette's own hue, then one fixed colour that lies inside the ramp. Colours are kept as red,
 * green, blue throughout and take their stored order in Put.
 */
#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The display's static colours (0-9 and 246-255).
constexpr Rgb kSystemLow[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
constexpr Rgb kSystemHigh[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                                 {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// The place in this list sets the entry number, starting at 10, so a line added in the middle
// shifts all that follow. The 22 colours end at entry 31; a further one would be overwritten by
// the first skin.
constexpr Rgb kInterface[] = {
    {8, 8, 12},       // 10 black
    {140, 24, 24},    // 11 dark red
    {24, 110, 40},    // 12 dark green
    {30, 40, 140},    // 13 dark blue
    {230, 60, 50},    // 14 red
    {80, 200, 90},    // 15 green
    {80, 130, 240},   // 16 blue
    {250, 246, 232},  // 17 white
    {160, 160, 160},  // 18 grey
    {80, 80, 84},     // 19 dark grey
    {96, 60, 32},     // 20 brown
    {255, 244, 200},  // 21 cream
    {56, 36, 20},     // 22 dark brown
    {180, 140, 90},   // 23 tan
    {210, 180, 120},  // 24 light tan
    {40, 28, 60},     // 25 night
    {200, 40, 40},    // 26
    {240, 200, 60},   // 27
    {60, 60, 200},    // 28
    {120, 90, 60},    // 29
    {30, 30, 30},     // 30
    {230, 230, 230},  // 31
};
constexpr Rgb kSkins[4] = {{240, 200, 160}, {225, 180, 140}, {205, 160, 120}, {250, 215, 185}};
constexpr Rgb kHairs[6] = {{20, 18, 16}, {50, 40, 30}, {90, 70, 50}, {150, 150, 150}, {220, 220, 220}, {70, 30, 20}};
constexpr Rgb kGold = {240, 200, 40};
constexpr Rgb kCloths[12] = {{160, 30, 30}, {30, 60, 140},  {40, 110, 60}, {110, 60, 130},
                             {60, 60, 60},  {150, 110, 40}, {20, 90, 110}, {200, 200, 190},
                             {120, 30, 70}, {80, 50, 30},   {30, 30, 80},  {170, 80, 30}};
constexpr Rgb kBackdrops[8] = {{70, 90, 110},  {110, 90, 70}, {70, 100, 80}, {100, 80, 110},
                               {120, 110, 90}, {60, 70, 90},  {100, 60, 60}, {90, 110, 110}};
constexpr Rgb kOrange = {250, 140, 30};

// The scenery hue of palette n: the facilities (0-31) round the colour
// wheel, the town views (32-52) in warm earth tones, then the map (53), the
// title (54), the game menu (55) and the closing picture (56).
Rgb SceneryHue(uint32_t n) {
    if (n < 32) {
        constexpr Rgb kWheel[8] = {{200, 150, 90},  {120, 160, 90},  {90, 140, 180}, {170, 110, 140},
                                   {190, 170, 100}, {110, 150, 150}, {160, 120, 90}, {140, 140, 170}};
        // The eight hues repeat, so palettes 0, 8, 16 and 24 share one.
        return kWheel[n % 8];
    }
    // Palette 32 gets 150, 130, 90 and palette 52 gets 230, 190, 130, so the sums stay within a
    // byte over the whole range.
    if (n < 53) return Rgb{uint8_t(150 + (n - 32) * 4), uint8_t(130 + (n - 32) * 3), uint8_t(90 + (n - 32) * 2)};
    constexpr Rgb kLast[4] = {{90, 170, 80}, {200, 60, 50}, {70, 90, 150}, {120, 100, 160}};
    // n must be below 57, as it is in BuildPaletteFile; a higher one would read past the four
    // hues.
    return kLast[n - 53];
}

// Stores blue, red, green: gold (240, 200, 40) at entry 43 becomes 40, 240, 200 in bytes 129 to
// 131.
void Put(std::array<uint8_t, kPaletteBytes>& table, uint32_t entry, Rgb c) {
    table[entry * 3 + 0] = c.b;
    table[entry * 3 + 1] = c.r;
    table[entry * 3 + 2] = c.g;
}

}  // namespace

std::array<uint8_t, kPaletteBytes> PaletteTable(uint32_t n) {
    std::array<uint8_t, kPaletteBytes> table{};
    for (uint32_t i = 0; i < 10; ++i) {
        Put(table, i, kSystemLow[i]);
        Put(table, 246 + i, kSystemHigh[i]);
    }
    for (uint32_t i = 0; i < sizeof kInterface / sizeof kInterface[0]; ++i) Put(table, 10 + i, kInterface[i]);
    for (uint32_t i = 0; i < 4; ++i) Put(table, colour::kSkinFirst + i, kSkins[i]);
    for (uint32_t i = 0; i < 6; ++i) Put(table, colour::kHairFirst + i, kHairs[i]);
    // Entry 42 lies between the hairs and gold and belongs to neither; it repeats the dark brown
    // of entry 22.
    Put(table, 42, kInterface[12]);
    Put(table, colour::kGold, kGold);
    for (uint32_t i = 0; i < 12; ++i) Put(table, colour::kClothFirst + i, kCloths[i]);
    for (uint32_t i = 0; i < 8; ++i) Put(table, colour::kBackdropFirst + i, kBackdrops[i]);
    // Scenery: a ramp from near black through the hue to near white.
    Rgb hue = SceneryHue(n);
    // Entries 64 to 245 make 182 steps, 91 for each half of the ramp.
    const uint32_t count = colour::kSceneryLast - colour::kSceneryFirst + 1;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t half = count / 2;
        Rgb c;
        if (i < half) {
            // Multiplying before dividing keeps the integer steps fine: a red of 200 gives 0 at
            // step 0, 98 at step 45 and 197 at step 90.
            c = Rgb{uint8_t(hue.r * i / half), uint8_t(hue.g * i / half), uint8_t(hue.b * i / half)};
        } else {
            // The second half starts at the hue itself, in entry 155. For a red of 200 the last
            // step adds 55 * 90 / 91 = 54, so the ramp ends at 254, just short of full white.
            uint32_t t = i - half, span = count - half;
            c = Rgb{uint8_t(hue.r + (255 - hue.r) * t / span), uint8_t(hue.g + (255 - hue.g) * t / span),
                    uint8_t(hue.b + (255 - hue.b) * t / span)};
        }
        Put(table, colour::kSceneryFirst + i, c);
    }
    // Orange is entry 100, inside the scenery range, so it must be put after the ramp or the ramp
    // would cover it.
    Put(table, colour::kOrange, kOrange);
    return table;
}

std::vector<uint8_t> BuildPaletteFile() {
    std::vector<uint8_t> bytes;
    bytes.reserve(kPaletteCount * kPaletteBytes);
    for (uint32_t n = 0; n < kPaletteCount; ++n) {
        std::array<uint8_t, kPaletteBytes> table = PaletteTable(n);
        bytes.insert(bytes.end(), table.begin(), table.end());
    }
    return bytes;
}

}  // namespace datakit
