/*
 * Shows the state of both armies in a window that runs until it is closed. Open sets the size by
 * whether the battle is a siege, and DrawBody picks the matching page by the same question. Both
 * pages fill two columns through DrawColumn, each with its own row formats. The figures are read
 * again at every drawing; only the view is kept in the window.
 */
#include "battle/army_summary_window.h"

#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "battle/battle_result_window.h"
#include "battle/battle_text.h"
#include "engine/format.h"
#include "engine/surface.h"
#include "shell/picture_store.h"

namespace {

constexpr int kText = 17, kPlayerColour = 115, kOtherColour = 48;

// The policy numbers that have words here. 5 and 9 are absent, and like a policy the other side
// uses they end in the empty default text.
enum SidePolicy : uint32_t {
    POLICY_FLOOD = 0,
    POLICY_ASSAULT = 1,
    POLICY_PREPARE = 2,
    POLICY_PREPARE_TOO = 3,
    POLICY_SALLY_FIGHT = 4,
    POLICY_HOLD = 6,
    POLICY_SALLY = 7,
    POLICY_GUARD = 8,
    POLICY_RETREAT = 10,
};

// Row 0 takes the commander's name, rows 1 to 6 the values of DrawColumn in that order, so rows
// and values must change together.
const char* const kFieldRows[7] = {
    "总大将∶%s",    "总士兵数∶%5u",       "军费  \xA1\x40∶%5u", "军粮\xA1\x40\xA1\x40∶%5u",
    "平均士气∶%5u", "训练度\xA1\x40∶%5u", "平均疲劳∶%5u"};
const char* const kSiegeRows[7] = {
    "主帅∶%s",      "士兵总数∶%8u",       "军费  \xA1\x40∶%8u", "军粮\xA1\x40\xA1\x40∶%8u",
    "平均士气∶%8u", "训练度\xA1\x40∶%8u", "平均疲劳∶%8u"};

// The first match wins: the siege state comes before the map stage, and the policy of side 0 is
// asked only when neither gives an answer.
const char* BesiegersText(uint32_t state) {
    if (state == SIEGE_ENCIRCLED) return "正在包围敌城";
    if (state == SIEGE_FLOODED) return "正在进行水攻";
    if (BattleMapGetStage() >= 3) return "水攻完成";
    switch (BattleSideGetPolicy(0)) {
    case POLICY_FLOOD:
        return "正在进行水攻";
    case POLICY_ASSAULT:
        return "正在攻击城";
    case POLICY_PREPARE:
    case POLICY_PREPARE_TOO:
        return "正准备包围";
    case POLICY_SALLY_FIGHT:
        return "正在进行城外战";
    case POLICY_RETREAT:
        return "撤退中";
    default:
        return "";
    }
}

// The policy is tested first, then the siege state and whether all defenders stand at the keep.
// While holding, a flood gives the same words wherever the men are.
const char* DefendersText(uint32_t state) {
    const bool atKeep = BattleDefendersAllAtKeep() != 0;
    switch (BattleSideGetPolicy(1)) {
    case POLICY_HOLD:
        if (state == SIEGE_ENCIRCLED) return atKeep ? "守城中（包围状况）" : "向城内移动中";
        if (state == SIEGE_FLOODED) return "守城中（水攻状况）";
        return atKeep ? "守城中" : "城内撤退中";
    case POLICY_SALLY:
        if (state == SIEGE_FLOODED) return "城外战中（水攻状况）";
        return atKeep ? "城外出击中（攻击敌部队）" : "城外战中";
    case POLICY_GUARD:
        if (atKeep) return "城外出击中（包围警戒）";
        return state == SIEGE_FLOODED ? "城外战中" : "城外战中（包围警戒）";
    case POLICY_RETREAT:
        return "撤退中";
    default:
        return "";
    }
}

}  // namespace

const char* BattleSiegeSituationText(uint32_t view) {
    const uint32_t state = SiegeEncirclementState();
    return view == 0 ? BesiegersText(state) : DefendersText(state);
}

void ArmySummaryWindow::Open(uint32_t view) {
    view_ = view;
    const bool siege = BattleIsSiege() != 0;
    const int h = siege ? 248 : 300;
    // The button is placed from the height, 32 above the bottom edge: at 216 in a siege, at 268 in
    // the field.
    OpenWithButton(120, 80, 400, h, 0, 328, h - 32, kBattleCancelLabel);
}

void ArmySummaryWindow::DrawColumn(uint32_t side, int x, const char* const* formats) {
    char line[64];
    FormatText(line, sizeof line, formats[0], BattleUnitName(BattleCommandUnitOf(side), 3));
    BattlePrintText(*this, x, 28, kText, line);
    // In the order of format rows 1 to 6. Morale and training are shown one above the stored
    // figure, so 99 reads as 100; fatigue is shown as stored.
    const uint32_t values[6] = {BattleSumActiveUnits(side, BattleUnitGetSoldiers),
                                BattleSideGetFunds(side),
                                BattleSideGetRice(side),
                                BattleAverageActiveUnits(side, BattleUnitGetMorale) + 1,
                                BattleSideGetTraining(side) + 1,
                                BattleAverageActiveUnits(side, BattleUnitGetFatigue)};
    for (int i = 0; i < 6; ++i) {
        FormatText(line, sizeof line, formats[i + 1], values[i]);
        BattlePrintText(*this, x, 48 + 20 * i, kText, line);
    }
}

void ArmySummaryWindow::DrawField() {
    thePictureStore.Draw(228, 0, 0, RASTER_COPY, *this);
    // The player's army takes the left column whichever side it fights on; the siege page puts
    // side 0 there instead.
    const uint32_t own = BattlePlayerSide(), other = BattleOtherSide(own);
    char line[64];
    FormatText(line, sizeof line, "%s团", BattleArmyName(own));
    BattlePrintText(*this, 8, 8, kPlayerColour, line);
    FormatText(line, sizeof line, "%s团", BattleArmyName(other));
    BattlePrintText(*this, 224, 8, kOtherColour, line);
    DrawColumn(own, 16, kFieldRows);
    DrawColumn(other, 232, kFieldRows);
    BattlePrintText(*this, 140, 172, kText, "战斗效果∶");
    BattleBalanceText(BattleGetBalance(), line, sizeof line);
    BattlePrintText(*this, 220, 172, kText, line);
    BattleDrawBalanceBar(*this, 76, 196, BattleGetBalance());
}

void ArmySummaryWindow::DrawSiege() {
    thePictureStore.Draw(220, 0, 0, RASTER_COPY, *this);
    char line[64];
    static const char* const kTitles[2] = {"攻击方∶%s团", "守备方∶%s团"};
    for (uint32_t side = 0; side < 2; ++side) {
        FormatText(line, sizeof line, kTitles[side], BattleArmyName(side));
        const int x = side == 0 ? 8 : 224;
        // The columns are fixed by side here, so the colour alone tells which army is the
        // player's.
        BattlePrintText(*this, x, 8, BattleIsPlayerSide(side) ? kPlayerColour : kOtherColour, line);
        DrawColumn(side, side == 0 ? 16 : 232, kSiegeRows);
    }
    FormatText(line, sizeof line, "防御度\xA1\x40∶%8u", BattleGetCastleDefence());
    BattlePrintText(*this, 232, 168, kText, line);
    BattlePrintText(*this, 32, 192, kText, "战况∶");
    BattlePrintText(*this, 80, 192, kText, BattleSiegeSituationText(view_));
    const uint32_t limit = BattleGetDayLimit(), day = BattleGetDay();
    // The numbers are unsigned, so a day past the limit must be caught before subtracting: limit
    // 30 gives 2 on day 28 and 0 on day 31.
    FormatText(line, sizeof line, "离战斗结束还有%u天", limit > day ? limit - day : 0u);
    BattlePrintText(*this, 32, 216, kText, line);
}

void ArmySummaryWindow::DrawBody() {
    BeginUpdate();
    if (BattleIsSiege())
        DrawSiege();
    else
        DrawField();
    PaintButton();
    EndUpdate();
}

void ShowArmySummary(uint32_t view) {
    ArmySummaryWindow window;
    window.Open(view);
    window.RunAndHide();
}
