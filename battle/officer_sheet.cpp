/*
 * Paints the parts of an officer's sheet onto a view that the caller supplies. The three functions
 * share no state: each reads the officer's values again when it is called. The ground has to be
 * drawn first, since its picture is copied over what is already there.
 */
#include "battle/officer_sheet.h"

#include <algorithm>

#include "battle/battle_text.h"
#include "engine/format.h"
#include "engine/surface.h"
#include "engine/text_view.h"
#include "shell/face_archive.h"
#include "shell/picture_store.h"
#include "world/officer.h"

namespace {

constexpr int kText = 17, kLabel = 59, kAbility = 40;
constexpr int kCentreX = 400, kPointPixels = 4;

}  // namespace

void BattleDrawSheetGround(TextView& view, uint32_t officer) {
    thePictureStore.Draw(226, 0, 0, RASTER_COPY, view);
    theFaceArchive.DrawLarge(officer, 8, 32, view);
}

void BattleDrawAbilityDiamond(TextView& view, uint32_t officer, int cy) {
    const int d = int(OfficerGetDomestic(officer)), m = int(OfficerGetMilitary(officer));
    const int c = int(OfficerGetDiplomacy(officer)), h = int(OfficerGetCharm(officer));
    static const struct {
        const char* label;
        int lx, ly;  // from the centre
        int vx, vy;
        const char* format;
    } kAbilities[4] = {{"内政力", -24, -64, 32, -64, "%u"},
                       {"军事力", -24, 48, 32, 48, "%u"},
                       {"外交力", -96, -8, -80, 12, "%2u"},
                       {"魅力", 56, -8, 64, 12, "%2u"}};
    // values[i] belongs to kAbilities[i], so this order must follow the table's: top, bottom,
    // left, right.
    const int values[4] = {d, m, c, h};
    char line[16];
    for (int i = 0; i < 4; ++i) {
        const auto& a = kAbilities[i];
        BattlePrintText(view, kCentreX + a.lx, cy + a.ly, kAbility, a.label);
        FormatText(line, sizeof line, a.format, unsigned(values[i] + 1));
        BattlePrintText(view, kCentreX + a.vx, cy + a.vy, kText, line);
    }
    view.DrawLine(kCentreX - 48, cy, kCentreX + 48, cy, 0xFFFF, 0, kText);
    view.DrawLine(kCentreX, cy - 48, kCentreX, cy + 48, 0xFFFF, 0, kText);
    // The corners use the stored value, the labels one more: a stored 7 reads 8, and its corner
    // lies 4 + 4 × 7 = 32 pixels from the centre.
    const Point top{kCentreX, cy - kPointPixels - kPointPixels * d},
        bottom{kCentreX, cy + kPointPixels + kPointPixels * m};
    const Point left{kCentreX - kPointPixels - kPointPixels * c, cy},
        right{kCentreX + kPointPixels + kPointPixels * h, cy};
    for (const Point& p : {top, bottom})
        for (const Point& q : {left, right}) view.DrawLine(p.x, p.y, q.x, q.y, 0xFFFF, 0, kText);
}

void BattleDrawSkills(TextView& view, uint32_t officer) {
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) {
        const int x = 40 + 112 * int(s / 3), y = 288 + 20 * int(s % 3);
        BattlePrintText(view, x, y, kLabel, SkillNames[s]);
        // The cap keeps the icons within the skill's own three pictures: skill 2 has 134 to 136,
        // and a fourth level would draw 137, the first of skill 3.
        const uint32_t level = std::min(OfficerGetSkill(officer, s), 3u);
        for (uint32_t k = 0; k < level; ++k)
            thePictureStore.Draw(int(128 + 3 * s + k), x + 40 + 16 * int(k), y, RASTER_TRANSPARENT, view);
    }
}
