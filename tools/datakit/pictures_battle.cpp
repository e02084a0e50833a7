#include "tools/datakit/pictures_battle.h"

#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/canvas.h"

namespace datakit {
namespace {

namespace bc = battle_colour;

// Dark lacquered wood with a light rim and gold corner studs: the panel's
// white text and the two sides' name colours read on it.
Picture PanelBox(int w, int h) {
    PictureCanvas c(w, h, bc::kPanelDark);
    c.Frame(0, 0, w, h, bc::kOutline);
    c.Frame(1, 1, w - 2, h - 2, bc::kPanelLight);
    c.Frame(2, 2, w - 4, h - 4, bc::kPanel);
    for (int y = 6; y < h - 6; y += 4)
        for (int x = 5 + (y / 4) % 3; x < w - 5; x += 9) c.Put(x, y, bc::kPanel);
    for (int x : {3, w - 6})
        for (int y : {3, h - 6}) c.Fill(x, y, 3, 3, bc::kGold);
    return c.Done();
}

// The body of a battle window: the panel's wood, a darker well where the
// commander status shows the portrait.
Picture BattleWindowBody(int id) {
    static const struct {
        int id, w, h;
    } kSizes[] = {{220, 400, 248}, {221, 264, 216}, {222, 264, 168}, {223, 264, 224},
                  {225, 232, 168}, {226, 512, 352}, {227, 392, 192}, {228, 400, 300}};
    int w = 0, h = 0;
    for (const auto& s : kSizes)
        if (s.id == id) w = s.w, h = s.h;
    Picture p = PanelBox(w, h);
    if (id == 226)
        for (int y = 31; y < 281; ++y)
            for (int x = 7; x < 289; ++x)
                p.pixels[size_t(y) * w + x] =
                    y == 31 || y == 280 || x == 7 || x == 288 ? bc::kPanelLight : bc::kOutline;
    return p;
}

}  // namespace

bool BattlePanelPicture(int id, Picture* out) {
    switch (id) {
    case 217:
        *out = PanelBox(168, 56);
        return true;
    case 218:
        *out = PanelBox(160, 156);
        return true;
    case 219:
        *out = PanelBox(136, 136);
        return true;
    case 220:  // the battle's reading windows
    case 221:
    case 222:
    case 223:
    case 225:
    case 226:
    case 227:
    case 228:
        *out = BattleWindowBody(id);
        return true;
    default:
        return false;
    }
}

}  // namespace datakit
