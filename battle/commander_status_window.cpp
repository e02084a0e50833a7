/*
 * Shows one unit's status in a window that runs until it is closed. Whether the unit has a valid
 * general decides both the window's size, in Open, and the layout, in DrawBody, so the two tests
 * must stay alike. Both layouts share the state rows, placed by coordinates passed in, and these
 * rows vanish for a unit that is not active.
 */
#include "battle/commander_status_window.h"

#include <algorithm>
#include <cstring>

#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_text.h"
#include "battle/officer_sheet.h"
#include "engine/format.h"
#include "engine/surface.h"
#include "shell/picture_store.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr int kText = 17, kLabel = 59, kDead = 12;
const char* const kTypeNames[4] = {"步兵", "骑兵", "洋枪", "大炮"};
const char* const kStateLabels[5] = {"兵种", "士兵数", "训练度", "士气", "疲劳度"};

}  // namespace

void BattleDrawGauge(TextView& view, int x, int y, uint32_t value) {
    // The frame is 102 wide and the fill starts one pixel inside it, so 100 columns fill it
    // exactly; a value of 250 also draws 100. Frame and fill are looked up separately, and a
    // missing one is left out.
    if (const uint8_t* frame = BattlePanelPiece(6, 0)) view.Blit(x, y, 102, 16, RASTER_COPY, frame);
    const uint8_t* column = BattlePanelPiece(7, 0);
    if (column == nullptr) return;
    for (uint32_t i = 0; i < std::min(100u, value); ++i) view.Blit(x + 1 + int(i), y + 1, 1, 14, RASTER_COPY, column);
}

uint32_t BattleSoldiersPercent(uint32_t unit) {
    const uint32_t start = BattleUnitGetStartSoldiers(unit);
    // Rounds down: 333 soldiers of 500 give 66. The zero test keeps the division valid.
    return start == 0 ? 0 : BattleUnitGetSoldiers(unit) * 100 / start;
}

void CommanderStatusWindow::Open(uint32_t unit) {
    // Set before the window opens, because DrawBody reads it.
    unit_ = unit;
    if (OfficerIdValid(BattleUnitGetGeneral(unit)))
        OpenWithButton(64, 64, 512, 352, 0, 440, 8, kBattleStopLabel);
    else
        OpenWithButton(204, 156, 232, 168, 0, 84, 136, kBattleStopLabel);
}

void CommanderStatusWindow::DrawState(int lx, int y0, int typeX, int vx, int gx) {
    if (!BattleUnitIsActive(unit_)) return;
    for (int i = 0; i < 5; ++i) BattlePrintText(*this, lx, y0 + 20 * i, kLabel, kStateLabels[i]);
    char line[32];
    // The cap keeps the index inside the four names, so a type above 3 reads as "大炮".
    FormatText(line, sizeof line, "%s队", kTypeNames[std::min(BattleUnitGetType(unit_), 3u)]);
    BattlePrintText(*this, typeX, y0, kText, line);
    const uint32_t fatigue = BattleUnitGetFatigue(unit_);
    // Training and morale are shown one higher than stored: a stored 79 prints and fills as 80.
    const uint32_t values[4] = {BattleUnitGetSoldiers(unit_), BattleSideGetTraining(BattleUnitSide(unit_)) + 1,
                                BattleUnitGetMorale(unit_) + 1, fatigue};
    // The soldiers' gauge is a percentage beside the plain number. Fatigue fills in reverse: 30
    // prints as 30 but fills 70 columns, and 100 or more leaves the gauge empty instead of
    // wrapping below zero.
    const uint32_t gauges[4] = {BattleSoldiersPercent(unit_), values[1], values[2], fatigue < 100 ? 100 - fatigue : 0};
    for (int i = 0; i < 4; ++i) {
        // Row 0 holds the unit type, so the gauges begin one row lower.
        const int y = y0 + 20 * (i + 1);
        BattleDrawGauge(*this, gx, y, gauges[i]);
        FormatText(line, sizeof line, "%u", values[i]);
        BattlePrintText(*this, vx, y, kText, line);
    }
}

void CommanderStatusWindow::DrawGeneral(uint32_t general) {
    BattleDrawSheetGround(*this, general);
    char line[64];
    BattlePrintText(*this, 8, 10, kText, BattleArmyName(BattleUnitSide(unit_)));
    // The command unit shows its title in place of its name.
    BattlePrintText(*this, 104, 10, kText, BattleUnitIsCommand(unit_) ? "总大将" : BattleUnitName(unit_, 0));
    BattlePrintText(*this, 184, 10, kText, PersonGetFullName(general));
    if (PersonIsDead(general)) {
        BattlePrintText(*this, 296, 10, kDead, "死亡");
    } else {
        FormatText(line, sizeof line, "%u岁", PersonGetAge(general));
        BattlePrintText(*this, 296, 10, kText, line);
    }
    BattlePrintText(*this, 344, 10, kText, PersonGetRankName(general));
    DrawState(296, 40, 352, 456, 348);

    BattleDrawAbilityDiamond(*this, general, 208);
    BattleDrawSkills(*this, general);
}

void CommanderStatusWindow::DrawUnitless() {
    thePictureStore.Draw(225, 0, 0, RASTER_COPY, *this);
    char line[64];
    FormatText(line, sizeof line, "%s\xA1\x40%s", BattleArmyName(BattleUnitSide(unit_)), BattleUnitName(unit_, 0));
    // Centred in the 232-wide window at 8 pixels a byte: 14 bytes take 112 and start at 60.
    BattlePrintText(*this, (232 - 8 * int(std::strlen(line))) / 2, 10, kText, line);
    DrawState(16, 30, 72, 176, 68);
}

void CommanderStatusWindow::DrawBody() {
    BeginUpdate();
    const uint32_t general = BattleUnitGetGeneral(unit_);
    if (OfficerIdValid(general))
        DrawGeneral(general);
    else
        DrawUnitless();
    // Painted after the layout, whose background would otherwise cover the button.
    PaintButton();
    EndUpdate();
}

void ShowCommanderStatus(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    // Lives on the stack, so RunAndHide must not return before the window is done with.
    CommanderStatusWindow window;
    window.Open(unit);
    window.RunAndHide();
}
