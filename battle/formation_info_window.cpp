/*
 * Draws the popup that explains one formation from two parallel tables, one of facts and one of
 * descriptions, both indexed by formation number. Open stores the number, creates the window if it
 * is hidden and then calls DrawBody, which reads the stored number back. Numbers outside the table
 * are stopped at DrawBody and read as the blank row 0 by FormationInfoOf.
 */
#include "battle/formation_info_window.h"

#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_text.h"
#include "battle/field_morning.h"
#include "engine/surface.h"
#include "shell/picture_store.h"

FormationInfoWindow theFormationInfoWindow;

namespace {

constexpr int kText = 17, kCaption = 40, kLabel = 59;
constexpr int kTacticsIcon = 161;

// Row 0 is a blank stand-by for numbers out of range, so the rows must keep the order of the
// formation constants. A list ends at its first 0 or after three entries.
constexpr FormationInfo kInfo[FORMATION_COUNT] = {
    {0, false, {0, 0, 0}, {0, 0, 0}},
    {0, false, {0, 0, 0}, {FORMATION_SCALES, FORMATION_ARROW, FORMATION_CRESCENT}},
    {1, false, {FORMATION_LINE, FORMATION_SQUARE, 0}, {FORMATION_CRANE, FORMATION_CRESCENT, FORMATION_WHEEL}},
    {1, false, {FORMATION_SCALES, 0, 0}, {FORMATION_ARROW, FORMATION_WHEEL, 0}},
    {2, false, {FORMATION_GEESE, 0, 0}, {FORMATION_SCALES, FORMATION_WHEEL, 0}},
    {2, false, {FORMATION_CRESCENT, 0, 0}, {FORMATION_SQUARE, 0, 0}},
    {3, false, {FORMATION_LINE, FORMATION_CRANE, 0}, {FORMATION_CRESCENT, 0, 0}},
    {3, false, {FORMATION_LINE, FORMATION_SCALES, FORMATION_ARROW}, {FORMATION_GEESE, 0, 0}},
    {0, true, {FORMATION_SCALES, FORMATION_CRANE, FORMATION_SQUARE}, {0, 0, 0}},
};

bool Shown(uint32_t formation) { return formation >= FORMATION_LINE && formation < FORMATION_COUNT; }

// Formations count from 1 and the panel pieces from 0, so formation 3 takes piece 2. A null piece
// draws nothing.
void DrawIcon(TextView& view, uint32_t formation, int x, int y) {
    if (const uint8_t* icon = BattlePanelPiece(0, formation - 1)) view.Blit(x, y, 32, 32, RASTER_TRANSPARENT, icon);
}

}  // namespace

const char* const FormationDescriptions[9] = {
    "",
    "并排一列，是基本阵形，不是特别有利的阵形。",
    "士兵排成鱼鳞状的攻击阵形，\n敌人阵形为一字阵或方圆阵的时候有利。",
    "像鹤翼张开形状的防守阵形，\n敌人阵形为鱼鳞阵时有利。",
    "部队列成圆形的攻击阵形，\n敌人阵形为雁行阵的时候有利。",
    "大雁群飞行时形状的攻击阵形，\n军队全体的移动力高，\n敌人阵形为偃月阵的时候有利。",
    "箭的形状的攻击阵形，\n敌人阵形为一字阵或鹤翼阵的时候有利。",
    "也称为背水之阵，防守阵形，\n敌人阵形为鱼鳞、锋矢阵的时候有利。",
    "水车形的强力攻击阵形，\n敌人阵形为鹤翼、方圆阵等的时候有利，\n而且不会成为极度不利的阵形。",
};

const FormationInfo& FormationInfoOf(uint32_t formation) { return kInfo[Shown(formation) ? formation : 0]; }

void FormationInfoWindow::Open(uint32_t formation) {
    formation_ = formation;
    if (!IsShown()) {
        Create(platform::GetMainWindow(), 256, 124, 144, 392, 192, 1);
        Show();
    }
    DrawBody();
}

// Entries stand 84 apart, with icons at x 112, 196 and 280. A full list has no closing 0, so j < 3
// must be tested before the entry is read.
void FormationInfoWindow::DrawList(int y, const uint8_t* formations) {
    if (formations[0] == 0) {
        BattlePrintText(*this, 120, y, kText, "无");
        return;
    }
    for (int j = 0; j < 3 && formations[j] != 0; ++j) {
        DrawIcon(*this, formations[j], 112 + 84 * j, y - 8);
        BattlePrintText(*this, 148 + 84 * j, y, kText, FormationNames[formations[j]]);
    }
}

void FormationInfoWindow::DrawBody() {
    if (!Shown(formation_)) return;
    const FormationInfo& info = kInfo[formation_];
    BeginUpdate();
    thePictureStore.Draw(227, 0, 0, RASTER_COPY, *this);
    DrawIcon(*this, formation_, 8, 8);
    SetTextBox(8, 8, 376, 176);
    BattlePrintText(*this, 48, 16, kText, FormationNames[formation_]);
    // The special row also holds 0 icons, so without this branch it would be shown as needing no
    // skill.
    if (info.special) {
        BattlePrintText(*this, 224, 16, kCaption, "朝雾玄斋特殊阵形");
    } else {
        BattlePrintText(*this, 224, 16, kCaption, "必要战术技能");
        if (info.tacticsIcons == 0) BattlePrintText(*this, 336, 16, kText, "无");
        for (uint32_t i = 0; i < info.tacticsIcons; ++i)
            thePictureStore.Draw(kTacticsIcon + int(i), 336 + 16 * int(i), 16, RASTER_TRANSPARENT, *this);
    }
    // The description wraps in a narrower box that ends at y 108; the wide box must come back
    // before the lists at 120 and 160.
    SetTextBox(36, 48, 320, 60);
    BattlePrintText(*this, 36, 48, kText, FormationDescriptions[formation_]);
    SetTextBox(8, 8, 376, 176);
    BattlePrintText(*this, 24, 120, kLabel, "有利的阵形");
    DrawList(120, info.favourable);
    BattlePrintText(*this, 24, 160, kLabel, "不利的阵形");
    DrawList(160, info.unfavourable);
    EndUpdate();
}

void ShowFormationInfo(uint32_t formation) { theFormationInfoWindow.Open(formation); }

void HideFormationInfo() { theFormationInfoWindow.Hide(); }
