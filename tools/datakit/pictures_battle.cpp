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
    default:
        return false;
    }
}

}  // namespace datakit
