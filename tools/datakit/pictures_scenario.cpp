#include "tools/datakit/pictures_scenario.h"

#include <cstring>

#include "tools/datakit/canvas.h"

namespace datakit {
namespace {

constexpr int kSceneW = 280;
constexpr int kSceneH = 248;
constexpr int kTitleW = 192;
constexpr int kTitleH = 64;

// A sky from dark at the top to the ramp's middle at the horizon.
void Sky(PictureCanvas& c, int horizon, int top, int bottom) {
    for (int y = 0; y < horizon; ++y) c.Fill(0, y, c.w, 1, SceneryShade(top + (bottom - top) * y / horizon));
}

// A ridge of hills whose height follows a few overlapping waves.
void Ridge(PictureCanvas& c, int base, int height, int phase, uint8_t colour) {
    for (int x = 0; x < c.w; ++x) {
        const int wave = (x * 3 + phase) % 97;
        const int h = height * (wave < 48 ? wave : 96 - wave) / 48 + ((x + phase) % 37 < 18 ? 4 : 0);
        c.Fill(x, base - h, 1, h + c.h, colour);
    }
}

// The historical scenario: a castle on its hill at dusk, banners out.
Picture CastleScene() {
    PictureCanvas c(kSceneW, kSceneH, colour::kBlack);
    Sky(c, 170, 20, 110);
    c.Fill(186, 30, 18, 18, colour::kCream);  // the moon
    Ridge(c, 170, 40, 11, SceneryShade(30));
    Ridge(c, 200, 22, 53, colour::kDarkGreen);
    c.Fill(0, 200, kSceneW, kSceneH - 200, colour::kDarkGreen);
    // Stone base, then three storeys of white walls under dark roofs.
    c.Fill(80, 150, 120, 50, colour::kDarkGrey);
    for (int row = 0; row < 50; row += 10) c.Fill(80 + (row % 20), 150 + row, 120 - 2 * (row % 20), 1, colour::kGrey);
    const int storeys[3][3] = {{92, 120, 96}, {104, 94, 72}, {116, 70, 48}};  // x, y, width
    for (const auto& s : storeys) {
        c.Fill(s[0], s[1], s[2], 30, colour::kWhite);
        for (int wx = s[0] + 8; wx + 6 < s[0] + s[2]; wx += 16) c.Fill(wx, s[1] + 10, 6, 8, colour::kBlack);
        for (int k = 0; k < 8; ++k) c.Fill(s[0] - 10 + k, s[1] - 8 + k, s[2] + 20 - 2 * k, 1, colour::kDarkBlue);
    }
    c.Fill(136, 50, 8, 12, colour::kGold);  // the roof's ornament
    // Banners on poles beside the walls.
    for (int bx : {56, 212}) {
        c.Fill(bx, 120, 2, 80, colour::kBrown);
        c.Fill(bx + 2, 122, 14, 30, colour::kRed);
        c.Fill(bx + 6, 130, 6, 6, colour::kWhite);
    }
    c.Frame(0, 0, kSceneW, kSceneH, colour::kBrown);
    return c.Done();
}

// The free scenario: a road winding through the mountains, a lone traveller.
Picture RoadScene() {
    PictureCanvas c(kSceneW, kSceneH, colour::kBlack);
    Sky(c, 150, 60, 150);
    c.Fill(40, 60, 24, 24, colour::kGold);  // the setting sun
    Ridge(c, 150, 60, 29, SceneryShade(40));
    Ridge(c, 180, 34, 71, colour::kDarkGreen);
    c.Fill(0, 180, kSceneW, kSceneH - 180, colour::kGreen);
    // The road: wide in front, narrowing as it winds away.
    for (int y = 180; y < kSceneH; ++y) {
        const int t = y - 180;
        const int width = 6 + t * 70 / (kSceneH - 180);
        const int centre = 150 + (t < 30 ? -t : t - 60);
        c.Fill(centre - width / 2, y, width, 1, colour::kBrown);
    }
    // The traveller: a straw hat, a dark coat, a staff.
    c.Fill(118, 196, 20, 4, colour::kCream);
    c.Fill(122, 192, 12, 4, colour::kCream);
    c.Fill(122, 200, 12, 24, colour::kBlack);
    c.Fill(120, 224, 6, 8, colour::kBlack);
    c.Fill(130, 224, 6, 8, colour::kBlack);
    c.Fill(140, 196, 2, 38, colour::kBrown);
    c.Frame(0, 0, kSceneW, kSceneH, colour::kBrown);
    return c.Done();
}

// A banner with a scenario's name in large letters (each font pixel 2 × 2).
Picture TitleBanner(const char* name) {
    PictureCanvas c(kTitleW, kTitleH, colour::kDarkRed);
    c.Frame(0, 0, kTitleW, kTitleH, colour::kGold);
    c.Frame(3, 3, kTitleW - 6, kTitleH - 6, colour::kGold);
    const int chars = int(std::strlen(name)) / 2;
    c.Text(name, (kTitleW - chars * 32) / 2, 16, 2, colour::kGold);
    return c.Done();
}

}  // namespace

bool ScenarioPicture(int id, Picture* out) {
    switch (id) {
    case 682:
        *out = CastleScene();
        return true;
    case 683:
        *out = RoadScene();
        return true;
    case 684:
        *out = TitleBanner("历史剧本");
        return true;
    case 685:
        *out = TitleBanner("自由剧本");
        return true;
    default:
        return false;
    }
}

}  // namespace datakit
