// Pictures of the information screens.
#include "tools/datakit/pictures_info.h"

#include "tools/datakit/canvas.h"
#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/face_file.h"
#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

constexpr uint8_t kClear = 0;  // transparent in blit mode 4
constexpr uint8_t kDarkBrown = 22;
constexpr uint8_t kTan = 23;
constexpr uint8_t kLightTan = 24;

// A white page in a double brown frame.
PictureCanvas Page(int w, int h) {
    // The two lines lie on the rim and 2 pixels in, so what callers draw starts at x and y 4, one
    // pixel clear of the inner line.
    PictureCanvas p(w, h, colour::kWhite);
    p.Frame(0, 0, w, h, colour::kBrown);
    p.Frame(2, 2, w - 4, h - 4, colour::kBrown);
    return p;
}

void Rule(PictureCanvas& p, int y) { p.Fill(4, y, p.w - 8, 1, colour::kGrey); }

// A table of `columns` columns `pitch` apart under a head band at y 36, with
// a line under every row of 20 pixels from y 60 to y 380.
Picture MarketPage(int w, int h, int columns, int pitch) {
    PictureCanvas p = Page(w, h);
    p.Fill(4, 36, w - 8, 20, colour::kCream);
    // The 17 lines fall at y 58, 78 and so on to 378: the first closes the head band, which ends
    // at y 55, and the others mark off 16 rows.
    for (int row = 0; row <= 16; ++row) p.Fill(4, 58 + 20 * row, w - 8, 1, colour::kGrey);
    // Starting at 1 leaves out the page's own left edge. A pitch of 144 puts the lines at x 148,
    // 292 and 436, and the last column takes the width that remains.
    for (int c = 1; c < columns; ++c) p.Fill(4 + pitch * c, 36, 1, 340, colour::kDarkGrey);
    Rule(p, 380);
    return p.Done();
}

Picture PersonPage() {
    PictureCanvas p = Page(512, 392);
    Rule(p, 28);
    p.Frame(7, 31, 282, 250, colour::kDarkGrey);
    p.Frame(294, 30, 212, 244, colour::kGrey);
    Rule(p, 284);
    return p.Done();
}

Picture ItemPage() {
    PictureCanvas p = Page(336, 184);
    // Leaves 64 × 64 pixels clear from (8, 8), exactly the size of the pictures ItemPicture draws.
    p.Frame(7, 7, 66, 66, colour::kDarkGrey);
    Rule(p, 74);
    return p.Done();
}

Picture RumourPage() {
    PictureCanvas p = Page(384, 448);
    p.Fill(4, 4, 376, 64, kLightTan);
    Rule(p, 68);
    Rule(p, 92);
    Rule(p, 410);
    return p.Done();
}

Picture MissionPage() {
    PictureCanvas p = Page(272, 184);
    Rule(p, 50);
    Rule(p, 98);
    Rule(p, 146);
    return p.Done();
}

Picture SpecialWorkPage() {
    PictureCanvas p = Page(296, 176);
    for (int f = 1; f < 7; ++f) Rule(p, 6 + 20 * f);
    p.Fill(76, 4, 1, 140, colour::kGrey);
    return p.Done();
}

// The person a faction portrait shows.
uint32_t PortraitPerson(int id) {
    // Indexed by id - 662, so only 662-670 are valid; InfoPicture checks that range before it
    // calls Portrait. Id 665, for example, shows person 8.
    static const uint8_t kPersons[9] = {3, 4, 5, 8, 23, 33, 0, 1, 14};
    return kPersons[id - 662];
}

Picture Portrait(int id) {
    constexpr int kW = 160;
    constexpr int kH = 144;
    PictureCanvas p(kW, kH, colour::kBlack);
    // Replaces the whole buffer, black ground included, so the frames must come after it. The face
    // needs the canvas's own size, and its outer two pixels end up under the frames.
    p.px = FacePixels(PortraitPerson(id), kW, kH);
    p.Frame(0, 0, kW, kH, colour::kGold);
    p.Frame(1, 1, kW - 2, kH - 2, colour::kBrown);
    return p.Done();
}

// The chart's heading: a scroll of dark red between gold rods, its title
// in large letters.
Picture Heading(bool daimyo) {
    PictureCanvas p(256, 88, kClear);
    p.Fill(16, 8, 224, 72, daimyo ? colour::kDarkBlue : colour::kDarkRed);
    p.Frame(20, 12, 216, 64, colour::kGold);
    for (int x : {8, 240}) p.Fill(x, 2, 8, 84, colour::kGold);
    p.Text(daimyo ? "大名派系" : "家中派系", 64, 28, 2, colour::kCream);
    return p.Done();
}

// A name plate: a cream board with a seal.
Picture Plate(int id) {
    PictureCanvas p(24, 72, kClear);
    p.Fill(0, 0, 24, 72, colour::kCream);
    p.Frame(0, 0, 24, 72, colour::kBrown);
    // Takes one of six consecutive palette entries from kDarkRed on, so plates 679 and 680 repeat
    // the seal colours of 673 and 674.
    p.Fill(6, 52, 12, 12, uint8_t(colour::kDarkRed + (id - 673) % 6));
    for (int i = 0; i < 3; ++i) p.Fill(8, 8 + 14 * i, 8, 8, colour::kBlack);
    return p.Done();
}

Picture FactionBackground() {
    PictureCanvas p(640, 480, kDarkBrown);
    for (int y = 0; y < 480; y += 8)
        for (int x = (y / 8) % 2 * 8; x < 640; x += 16) p.Fill(x, y, 8, 8, colour::kBrown);
    p.Frame(4, 4, 632, 472, colour::kGold);
    // Six frames, at x 16 and 464 and y 16, 168 and 320. Each leaves a gap of 2 pixels around a
    // 160 × 144 portrait placed at (x, y).
    for (int x : {16, 464})
        for (int y = 16; y < 470; y += 152) p.Frame(x - 3, y - 3, 166, 150, kTan);
    // The pie's ground: a dark disc under the wedges.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 128;
            if (dx * dx + dy * dy < 128 * 128) p.Put(192 + x, 112 + y, colour::kBlack);
        }
    return p.Done();
}

// Japan on the 128 × 64 grid, 4 pixels a cell: the provinces in two tans
// with brown borders, the sea dark blue.
Picture PowerMap() {
    const Country& country = CountryOf(DataSetSeed());
    PictureCanvas p(512, 256, colour::kDarkBlue);
    for (uint32_t y = 0; y < kGridHeight; ++y)
        for (uint32_t x = 0; x < kGridWidth; ++x) {
            const uint32_t cell = GridIndex(x, y);
            if (!country.Land(cell)) continue;
            const uint8_t province = country.province[cell];
            p.Fill(int(4 * x), int(4 * y), 4, 4, province % 2 == 0 ? kLightTan : kTan);
            // Each cell looks only at its right and lower neighbours, so a border between two land
            // cells is drawn once, inside the left or upper one. The width test comes first to
            // keep the index within the grid. A land cell with sea on its left or above gets no
            // line there.
            if (x + 1 < kGridWidth && country.province[GridIndex(x + 1, y)] != province)
                p.Fill(int(4 * x + 3), int(4 * y), 1, 4, colour::kBrown);
            if (y + 1 < kGridHeight && country.province[GridIndex(x, y + 1)] != province)
                p.Fill(int(4 * x), int(4 * y + 3), 4, 1, colour::kBrown);
        }
    return p.Done();
}

}  // namespace

Picture CastlePagePicture() {
    constexpr int kSize = 360;
    PictureCanvas p = Page(kSize, kSize);
    // The header, the lord and deputy, the values in two columns, the places.
    Rule(p, 46);
    Rule(p, 122);
    Rule(p, 290);
    p.Fill(184, 124, 1, 164, colour::kGrey);
    p.Frame(8, 48, 64, 72, colour::kDarkGrey);
    p.Frame(192, 48, 64, 72, colour::kDarkGrey);
    for (int row = 0; row < 8; ++row) p.Fill(8, 143 + 20 * row, kSize - 16, 1, colour::kGrey);
    return p.Done();
}

bool InfoPicture(int id, Picture* out) {
    // A picture is stored in out only when the id matches; on false it is left as it was. The two
    // range tests below also keep Portrait and Plate within the ids their arithmetic expects.
    switch (id) {
    case 205:
        *out = PersonPage();
        return true;
    case 209:
        *out = MarketPage(560, 416, 4, 144);
        return true;
    case 210:
        *out = MarketPage(464, 416, 4, 120);
        return true;
    case 211:
        *out = ItemPage();
        return true;
    case 213:
        *out = RumourPage();
        return true;
    case 214:
        *out = MissionPage();
        return true;
    case 230:
        *out = SpecialWorkPage();
        return true;
    case 671:
    case 672:
        *out = Heading(id == 672);
        return true;
    case 681:
        *out = FactionBackground();
        return true;
    case 768:
        *out = PowerMap();
        return true;
    default:
        break;
    }
    if (id >= 662 && id <= 670) {
        *out = Portrait(id);
        return true;
    }
    if (id >= 673 && id <= 680) {
        *out = Plate(id);
        return true;
    }
    return false;
}

Picture FactionPiePicture(int id) {
    // The leaders by pie slot, of a player below daimyo and of a daimyo:
    // 3 or 33, 4, 5, 8, 23, and the player's own or 1.
    static const uint8_t kLeaders[2][6] = {{3, 4, 5, 8, 23, 0}, {33, 4, 5, 8, 23, 1}};
    // Ids 190-195 take the first row and 196-201 the second, so id 200 picks slot 4 of the second
    // row, person 23. The id must lie in 190-201, or the index leaves the table.
    const std::vector<uint8_t> face = FacePixels(kLeaders[id >= 196][(id - 190) % 6], 256, 256);
    PictureCanvas p(256, 256, kClear);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 128;
            const int r2 = dx * dx + dy * dy;
            if (r2 < 118 * 118)
                p.Put(x, y, face[size_t(y) * 256 + size_t(x)]);
            else if (r2 < 124 * 124)
                p.Put(x, y, id < 196 ? colour::kGold : colour::kCream);
        }
    return p.Done();
}

Picture SkillMarkPicture(int id) {
    static const uint8_t kGems[12] = {27, 23, 15, 16, 26, 12, 14, 20, 19, 13, 11, 28};
    // Three ids share a gem, so 134, 135 and 136 all give entry 15 and look the same. Ids must be
    // 128-163 to stay in the table.
    const uint8_t gem = kGems[(id - 128) / 3];
    PictureCanvas p(16, 16, kClear);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Counts steps from the middle four pixels, where it is 0, so the shape is a diamond
            // symmetrical both ways. At row 7 the outline, distance 7, falls on x 0 and 15.
            const int d = (x < 8 ? 7 - x : x - 8) + (y < 8 ? 7 - y : y - 8);
            if (d < 7)
                p.Put(x, y, gem);
            else if (d == 7)
                p.Put(x, y, colour::kBlack);
        }
    p.Fill(5, 5, 2, 2, colour::kWhite);
    return p.Done();
}

}  // namespace datakit
