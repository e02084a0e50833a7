// The castle towns seen from above (771-791, one for each town layout,
// shown with palettes 32-52) and the vignettes of a work period
// (486-638): a 160 × 160 frame, eight backgrounds and the figures, crops,
// buildings and fires drawn over them (colour 0 transparent).
#include "tools/datakit/pictures_town_views.h"

#include <algorithm>
#include <cstdlib>

#include "tools/datakit/canvas.h"
#include "tools/datakit/palette_file.h"
#include "tools/datakit/world_town.h"

namespace datakit {
namespace {

constexpr uint8_t kClear = 0;
constexpr uint8_t kRoadTan = 23;
constexpr uint8_t kLightTan = 24;
constexpr uint8_t kDarkBrown = 22;
constexpr uint8_t kNight = 25;

uint8_t Shade(int t) { return SceneryShade(t); }

struct Sheet : PictureCanvas {
    using PictureCanvas::PictureCanvas;
    // A hipped roof seen from above: the ridge along the middle, the slopes shaded.
    void Roof(int x, int y, int fw, int fh, uint8_t light, uint8_t dark) {
        for (int j = 0; j < fh; ++j) Fill(x, y + j, fw, 1, j < fh / 2 ? light : dark);
        Fill(x + fh / 2, y + fh / 2 - 1, fw - fh, 2, kDarkBrown);
        Frame(x, y, fw, fh, kDarkBrown);
    }
};

// Roof colours by facility kind: shops in tan, houses in grey, temples and
// the court in dark red, the foreigners' houses in blue.
void RoofColours(uint32_t kind, uint8_t* light, uint8_t* dark) {
    switch (kind) {
    case 10:
    case 16:
    case 17:
        *light = colour::kDarkRed, *dark = kDarkBrown;
        return;
    case 14:
    case 15:
        *light = colour::kBlue, *dark = colour::kDarkBlue;
        return;
    case 5:
    case 6:
        *light = colour::kGrey, *dark = colour::kDarkGrey;
        return;
    case 13:
        *light = colour::kDarkGrey, *dark = kNight;
        return;
    default:
        *light = kLightTan, *dark = colour::kBrown;
        return;
    }
}

// A castle from above: moat, stone walls, the keep with its tiered roofs.
void Keep(Sheet& s, int x, int y, int w, int h) {
    s.Fill(x, y, w, h, colour::kDarkBlue);
    s.Fill(x + 6, y + 6, w - 12, h - 12, colour::kGrey);
    s.Frame(x + 6, y + 6, w - 12, h - 12, colour::kDarkGrey);
    s.Fill(x + 14, y + 14, w - 28, h - 28, Shade(110));
    for (int tier = 0; tier < 3; ++tier) {
        const int inset = 20 + tier * 8;
        s.Roof(x + inset, y + inset - 4, w - 2 * inset, h - 2 * inset, tier == 2 ? colour::kWhite : colour::kGrey,
               colour::kDarkGrey);
    }
    s.Fill(x + w / 2 - 2, y + h - 14, 4, 8, kRoadTan);  // the gate
}

Picture TownView(uint32_t layout) {
    Sheet s(640, 480, Shade(70));
    // Fields and gardens: a soft dither of two shades.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (((x / 4 + y / 4) & 7) == 0) s.Put(x, y, Shade(80));
    // The streets: three running east-west and three north-south.
    for (int y : {148, 260, 372}) s.Fill(96, y, 544, 10, kRoadTan);
    for (int x : {100, 212, 340, 468}) s.Fill(x, 56, 10, 424, kRoadTan);
    s.Fill(96, 470, 544, 10, kRoadTan);
    // A river along the east edge.
    for (int y = 104; y < 480; ++y) s.Fill(600 + (y / 24) % 3 * 4, y, 24, 1, colour::kBlue);
    const TownLayoutPlan plan = PlanOfTownLayout(layout);
    for (const TownSlot& slot : plan.slots) {
        if (slot.facility == kNoFacility) continue;
        const int x = slot.x * 8, y = slot.y * 8, w = slot.w * 8, h = slot.h * 8;
        if (slot.facility == 0 || slot.facility == 17) {
            Keep(s, x, y, w, h);
            continue;
        }
        uint8_t light, dark;
        RoofColours(slot.facility, &light, &dark);
        s.Fill(x, y, w, h, Shade(120));  // the yard
        s.Frame(x, y, w, h, kDarkBrown);
        s.Roof(x + 6, y + 4, w - 12, h - 16, light, dark);
        // The sign over the door: one mark per kind, so that the houses differ.
        for (uint32_t k = 0; k <= slot.facility % 6; ++k) s.Fill(x + 8 + int(k) * 6, y + h - 10, 4, 4, colour::kGold);
    }
    // Pines round the town.
    for (int i = 0; i < 14; ++i) {
        const int px = 110 + (i * 97 + int(layout) * 31) % 480, py = 60 + (i * 53 + int(layout) * 17) % 400;
        bool free = true;
        for (const TownSlot& slot : plan.slots)
            if (slot.facility != kNoFacility && px + 8 > slot.x * 8 && px - 8 < (slot.x + slot.w) * 8 &&
                py + 8 > slot.y * 8 && py - 8 < (slot.y + slot.h) * 8)
                free = false;
        if (free) {
            s.Fill(px - 6, py - 6, 12, 12, colour::kDarkGreen);
            s.Fill(px - 3, py - 3, 6, 6, colour::kGreen);
        }
    }
    return s.Done();
}

// ---- the work vignettes ----

constexpr int kScene = 160;
constexpr int kFigureW = 24, kFigureH = 32;

// A person seen from the side: head, body in a cloth colour, arms and legs
// in one of three poses.
Picture Figure(uint32_t cloth, int pose, bool tool) {
    Sheet s(kFigureW, kFigureH, kClear);
    const uint8_t body = uint8_t(colour::kClothFirst + cloth % 12), skin = colour::kSkinFirst;
    for (int y = 1; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            if ((x - 12) * (x - 12) + (y - 4) * (y - 4) <= 12) s.Put(x, y, skin);
    s.Fill(9, 1, 6, 2, colour::kHairFirst);
    s.Fill(8, 9, 8, 12, body);
    const int swing = pose == 0 ? 0 : pose == 1 ? 3 : -3;
    s.Fill(6 + swing, 10, 2, 8, skin);  // arms
    s.Fill(16 - swing, 10, 2, 8, skin);
    s.Fill(9 - swing / 2, 21, 3, 10, kDarkBrown);  // legs
    s.Fill(12 + swing / 2, 21, 3, 10, kDarkBrown);
    if (tool) s.Fill(17 - swing, 4 + pose * 2, 2, 14, colour::kBrown);
    return s.Done();
}

Picture VignetteFrame() {
    Sheet s(kScene, kScene, kClear);
    for (int k = 0; k < 6; ++k) s.Frame(k, k, kScene - 2 * k, kScene - 2 * k, k < 2 ? kDarkBrown : colour::kBrown);
    return s.Done();
}

Picture VignetteBackground(uint32_t id) {
    Sheet s(kScene, kScene, Shade(90));
    switch (id) {
    case 487:  // paddy fields under a strip of sky
        s.Fill(0, 0, kScene, 24, colour::kBlue);
        for (int y = 24; y < kScene; y += 12) s.Fill(0, y, kScene, 2, kDarkBrown);
        break;
    case 518:  // a street of the town
        s.Fill(0, 96, kScene, 40, kRoadTan);
        break;
    case 543:  // a mine shaft in the hillside
        s.Fill(0, 0, kScene, kScene, Shade(50));
        s.Fill(10, 40, 140, 120, kNight);
        break;
    case 555:  // the castle walls going up
        s.Fill(0, 0, kScene, 40, colour::kBlue);
        s.Fill(0, 136, kScene, 24, kRoadTan);
        break;
    case 570:  // the town watch's square
        s.Fill(0, 60, kScene, 100, kLightTan);
        break;
    case 593:  // fields with survey lines
        for (int x = 0; x < kScene; x += 20) s.Fill(x, 0, 1, kScene, colour::kWhite);
        break;
    case 607:  // an enemy town by night
        s.Fill(0, 0, kScene, kScene, kNight);
        for (int x = 8; x < kScene; x += 40) s.Roof(x, 20, 28, 20, colour::kDarkGrey, kNight);
        break;
    default:  // 626: the drill ground
        s.Fill(0, 0, kScene, kScene, kLightTan);
        s.Frame(4, 40, 152, 100, colour::kWhite);
        break;
    }
    return s.Done();
}

// A crop patch that ripens with its number.
Picture Crop(uint32_t id) {
    Sheet s(32, 16, kClear);
    const int grown = int(id - 506) % 3;
    for (int x = 2; x < 30; x += 4)
        s.Fill(x, 12 - 4 * grown, 2, 4 + 4 * grown, grown == 2 ? colour::kGold : colour::kGreen);
    return s.Done();
}

// Buildings, walls, carts and fires drawn over the vignettes.
Picture Patch(uint32_t id) {
    if (id >= 565 && id <= 569) {  // the wall one course higher each time
        Sheet s(80, 40, kClear);
        s.Fill(0, 40 - 8 * int(id - 564), 80, 8 * int(id - 564), colour::kGrey);
        for (int y = 40 - 8 * int(id - 564); y < 40; y += 8) s.Fill(0, y, 80, 1, colour::kDarkGrey);
        return s.Done();
    }
    if (id >= 620 && id <= 625) {  // fires
        Sheet s(24, 24, kClear);
        for (int y = 0; y < 24; ++y) s.Fill(12 - y / 2, y, y + 1, 1, y < 8 ? colour::kGold : colour::kRed);
        return s.Done();
    }
    Sheet s(32, 28, kClear);
    s.Roof(0, 0, 32, 14, kLightTan, colour::kBrown);
    s.Fill(2, 14, 28, 14, Shade(140));
    s.Fill(12, 18, 8, 10, kDarkBrown);
    return s.Done();
}

bool IsVignetteFigure(int id) {
    return (id >= 488 && id <= 505) || (id >= 519 && id <= 536) || (id >= 544 && id <= 552) ||
           (id >= 556 && id <= 564) || (id >= 571 && id <= 588) || (id >= 594 && id <= 605) ||
           (id >= 608 && id <= 619) || (id >= 627 && id <= 638);
}

}  // namespace

bool TownViewPicture(int id, Picture* out) {
    if (id >= 771 && id <= 791) {
        *out = TownView(uint32_t(id - 771));
        return true;
    }
    if (id < 486 || id > 638) return false;
    if (id == 486) {
        *out = VignetteFrame();
    } else if (id == 487 || id == 518 || id == 543 || id == 555 || id == 570 || id == 593 || id == 607 || id == 626) {
        *out = VignetteBackground(uint32_t(id));
    } else if (IsVignetteFigure(id)) {
        const int group = id / 3;
        *out = Figure(uint32_t(group), id % 3, id >= 497 && id <= 505);
    } else if (id >= 506 && id <= 517) {
        *out = Crop(uint32_t(id));
    } else {
        *out = Patch(uint32_t(id));
    }
    return true;
}

}  // namespace datakit
