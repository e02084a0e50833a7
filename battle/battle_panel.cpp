/*
 * Draws the battle's status boxes, cell tooltip and announcement plate. Boxes and tooltip are
 * composed on the screen window, copied into buffers of the graphics block, and shown from there:
 * the boxes by BattlePaintPanel, the tooltip as a sprite. Changed battle values therefore appear
 * only after BattleRefreshPanel or a newly built tooltip. Tooltip and plate share one sprite id,
 * so showing either removes the other.
 */
#include "battle/battle_panel.h"

#include <algorithm>
#include <vector>

#include "battle/battle_graphics.h"
#include "battle/battle_map.h"
#include "battle/battle_sprites.h"
#include "battle/battle_text.h"
#include "battle/battle_transitions.h"
#include "engine/format.h"
#include "engine/surface.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "world/game_state.h"
#include "world/holding.h"

namespace {

constexpr int kTopW = 168, kTopH = 56;
constexpr int kTooltipW = 144;
constexpr uint8_t kText = 17, kBlack = 10, kPlayerColour = 115, kOtherColour = 48, kNameColour = 16;

uint32_t gLayout = PANEL_ALL;
// The cell last passed to BattleShowCellTooltip, kept even if it had no units and no box was
// shown.
BattleCell gTooltipCell = BATTLE_NO_CELL;

const char* const kTypeNames[4] = {"步兵", "骑兵", "洋枪", "大炮"};

void Print(int x, int y, int colour, const char* text) { BattlePrintText(theScreenWindow, x, y, colour, text); }

// One side's box: the army's name and its five totals (and the castle's
// defence).
void DrawSideBox(uint32_t side, const BattlePanelBox& b, bool siege) {
    thePictureStore.Draw(siege ? 218 : 219, b.x, b.y, RASTER_COPY, theScreenWindow);
    char line[64];
    FormatText(line, "%s团", BattleArmyName(side));
    Print(b.x + 8, b.y + 10, BattleIsPlayerSide(side) ? kPlayerColour : kOtherColour, line);
    // The order must match both format tables below. Average morale is printed one higher than
    // stored, so 79 reads as 80.
    const uint32_t values[5] = {BattleSumActiveUnits(side, BattleUnitGetSoldiers), BattleSideGetFunds(side),
                                BattleSideGetRice(side), BattleAverageActiveUnits(side, BattleUnitGetMorale) + 1,
                                BattleAverageActiveUnits(side, BattleUnitGetFatigue)};
    static const char* const kField[5] = {"总士兵数∶%5u", "军费  \xA1\x40∶%5u", "军粮\xA1\x40\xA1\x40∶%5u",
                                          "平均士气∶%5u", "平均疲劳∶%5u"};
    static const char* const kSiege[5] = {"总士兵数∶%8u", "军费\xA1\x40  ∶%8u", "军粮\xA1\x40\xA1\x40∶%8u",
                                          "平均士气∶%8u", "平均疲劳∶%8u"};
    for (int i = 0; i < 5; ++i) {
        FormatText(line, siege ? kSiege[i] : kField[i], values[i]);
        Print(b.x + 8, b.y + 30 + 20 * i, kText, line);
    }
    // Only side 1 has a castle defence in a siege. This sixth line at y + 130 is what the taller
    // siege box makes room for.
    if (siege && side == 1) {
        FormatText(line, "防御度\xA1\x40∶%8u", BattleGetCastleDefence());
        Print(b.x + 8, b.y + 130, kText, line);
    }
}

// The save of a side's box: the player's side (field) or side 0 (siege) in the
// first.
uint32_t SideSave(uint32_t side) {
    // This test mirrors the one in BattleSideBox. The two must stay in step, because a save is
    // read back with the width and height of the box that BattleSideBox returns.
    const bool first = BattleIsSiege() ? side == 0 : BattleIsPlayerSide(side) != 0;
    return first ? battle_block::kPlayerBoxSave : battle_block::kOtherBoxSave;
}

}  // namespace

BattlePanelBox BattleSideBox(uint32_t side) {
    if (BattleIsSiege()) return side == 0 ? BattlePanelBox{0, 324, 160, 156} : BattlePanelBox{480, 324, 160, 156};
    return BattleIsPlayerSide(side) ? BattlePanelBox{0, 64, 136, 136} : BattlePanelBox{504, 344, 136, 136};
}

void BattleDrawStatusPanel() {
    // Without the graphics block there is nowhere to keep the finished boxes.
    if (BattleBlockAt(0) == nullptr) return;
    theScreenWindow.BeginUpdate();
    BattleCopyScreenSave(1);
    thePictureStore.Draw(217, 0, 0, RASTER_COPY, theScreenWindow);
    char line[64];
    // Month, day and battle day count from zero. On battle day 0 with a limit of 30 the panel
    // shows day 1 with 30 days remaining.
    FormatText(line, "%4u年%2u月%2u日", GameStateGetYear(), GameStateGetMonth() + 1, GameStateGetDay() + 1);
    Print(8, 10, kText, line);
    FormatText(line, "第%u日 剩余%u天", BattleGetDay() + 1, BattleGetDayLimit() - BattleGetDay());
    Print(8, 30, kText, line);
    if (const uint8_t* icon = BattlePanelPiece(3, std::min(GameStateGetWeather(), 3u)))
        theScreenWindow.Blit(128, 12, 32, 32, RASTER_TRANSPARENT, icon);
    // The copy is taken after the weather icon is drawn, so that the icon is part of the saved
    // box.
    theScreenWindow.CopyOut(0, 0, kTopW, kTopH, BattleBlockMutable(battle_block::kTopBoxSave));
    const bool siege = BattleIsSiege() != 0;
    for (uint32_t side = 0; side < 2; ++side) {
        const BattlePanelBox b = BattleSideBox(side);
        DrawSideBox(side, b, siege);
        theScreenWindow.CopyOut(b.x, b.y, b.w, b.h, BattleBlockMutable(SideSave(side)));
    }
    BattleCopyScreenSave(0);
    theScreenWindow.EndUpdate();
}

// The saves are rebuilt first because the repaint only copies them and would otherwise show the
// old numbers.
void BattleRefreshPanel() {
    BattleDrawStatusPanel();
    BattleMarkSceneDirty();
    BattleRepaintScene();
}

void BattleSetPanelLayout(uint32_t layout, uint32_t redraw) {
    // An unchanged layout returns even when redraw is set; use BattleRefreshPanel to force new
    // values. Without redraw, a new layout takes effect at the next paint.
    if (layout == gLayout) return;
    gLayout = layout;
    if (redraw) BattleRefreshPanel();
}

uint32_t BattleGetPanelLayout() { return gLayout; }

void BattlePaintPanel(const BattleSprite&) {
    if (const uint8_t* top = BattleBlockAt(battle_block::kTopBoxSave))
        theScreenWindow.Blit(0, 0, kTopW, kTopH, RASTER_COPY, top);
    if (gLayout != PANEL_ALL) return;
    for (uint32_t side = 0; side < 2; ++side) {
        const BattlePanelBox b = BattleSideBox(side);
        if (const uint8_t* save = BattleBlockAt(SideSave(side)))
            theScreenWindow.Blit(b.x, b.y, b.w, b.h, RASTER_COPY, save);
    }
}

// Fatigue of 80 or more, or morale below 20, gives 3 whatever the other value is. Otherwise the
// balance decides: morale 70 and fatigue 30 make 139, face 0; 50 and 50 make 99, face 1; 25 and 75
// make 49, face 3. Face 2 is never returned.
uint32_t BattleConditionFace(uint32_t morale, uint32_t fatigue) {
    const int m = int(morale), f = int(fatigue);
    if (99 - f < 20 || m < 20) return 3;
    const int v = m - f + 99;
    if (v >= 120) return 0;
    return v < 50 ? 3 : 1;
}

BattlePanelBox BattleTooltipBox(BattleCell cell) {
    const bool keep = BattleIsSiege() && cell == BattleKeepCell();
    // The keep's box is 40 taller for the two castle lines placed above the unit's text.
    const int h = keep ? 176 : 136;
    const BattleCell a = BattleCellToScreen(cell);
    int x = a.x, y = a.y;
    // A box that would cross the right or bottom edge flips to the other side of its anchor: x =
    // 600 becomes 456, and y = 400 with height 136 becomes 264.
    if (x + kTooltipW > 640) x -= kTooltipW;
    if (y + h > 480) y -= h;
    // A high cell's anchor can lie above the screen: the box stays on it.
    x = std::clamp(x, 0, 640 - kTooltipW);
    y = std::clamp(y, 0, 480 - h);
    return BattlePanelBox{x, y, kTooltipW, h};
}

// Only the remembered cell is reset; a tooltip sprite still in the list stays there.
void BattleForgetTooltip() { gTooltipCell = BATTLE_NO_CELL; }

void BattleShowCellTooltip(BattleCell cell) {
    // Changes to the units on this cell do not refresh the box until another cell is shown or
    // BattleForgetTooltip is called.
    if (cell == gTooltipCell) return;
    // The old sprite must go before drawing starts, since its pixels are the same save that is
    // overwritten below.
    BattleSpriteRemoveId(SPRITE_ID_TOOLTIP);
    gTooltipCell = cell;
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleCellValid(cell) ? BattleUnitsAtCell(cell, units) : 0;
    uint8_t* save = BattleBlockMutable(battle_block::kTooltipSave);
    if (n > 0 && save != nullptr) {
        // Only the first listed unit is described; a suffix after its name tells that others share
        // the cell.
        const uint32_t u = units[0];
        const bool keep = BattleIsSiege() && cell == BattleKeepCell();
        const BattlePanelBox b = BattleTooltipBox(cell);
        const int e = keep ? 50 : 10;
        const int edge = BattleUnitOnPlayerSide(u) ? kPlayerColour : kOtherColour;
        theScreenWindow.BeginUpdate();
        BattleCopyScreenSave(1);
        // The pixels alternate between 0 and kBlack and are copied opaquely, so nothing of the
        // scene behind ends up in the save.
        std::vector<uint8_t> board(size_t(b.w) * size_t(b.h));
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) board[size_t(y * b.w + x)] = (x + y) % 2 ? kBlack : 0;
        theScreenWindow.Blit(b.x, b.y, b.w, b.h, RASTER_COPY, board.data());
        theScreenWindow.DrawRect(b.x, b.y, b.w, b.h, BOX_OUTLINE, RASTER_COPY, edge);
        char line[64];
        if (keep) {
            // In a siege the army number of side 1 is used as the holding's number.
            const uint32_t holding = uint32_t(BattleGetSideArmy(1));
            DrawOutlinedText(b.x + 8, b.y + 10, HoldingGetLabel(holding, 0), kText, kBlack);
            FormatText(line, "防御度∶%u", BattleGetCastleDefence());
            DrawOutlinedText(b.x + 8, b.y + 30, line, kText, kBlack);
        }
        DrawOutlinedText(b.x + 8, b.y + e, BattleArmyName(BattleUnitSide(u)), edge, kBlack);
        FormatText(line, "%s%s", BattleUnitName(u, 3), n > 1 ? "其他" : "");
        DrawOutlinedText(b.x + 8, b.y + e + 20, line, kNameColour, kBlack);
        FormatText(line, "兵种∶%s队", kTypeNames[std::min(BattleUnitGetType(u), 3u)]);
        DrawOutlinedText(b.x + 8, b.y + e + 40, line, kText, kBlack);
        FormatText(line, "兵数∶%u", BattleUnitGetSoldiers(u));
        DrawOutlinedText(b.x + 8, b.y + e + 60, line, kText, kBlack);
        FormatText(line, "士气∶%u", BattleUnitGetMorale(u) + 1);
        DrawOutlinedText(b.x + 8, b.y + e + 80, line, kText, kBlack);
        FormatText(line, "疲劳∶%u", BattleUnitGetFatigue(u));
        DrawOutlinedText(b.x + 8, b.y + e + 100, line, kText, kBlack);
        const uint32_t face = BattleConditionFace(BattleUnitGetMorale(u), BattleUnitGetFatigue(u));
        if (const uint8_t* piece = BattlePanelPiece(1, face))
            theScreenWindow.Blit(b.x + 104, b.y + e + 84, 32, 32, RASTER_TRANSPARENT, piece);
        theScreenWindow.CopyOut(b.x, b.y, b.w, b.h, save);
        BattleCopyScreenSave(0);
        theScreenWindow.EndUpdate();
        BattleSprite s;
        s.kind = SPRITE_TRANSPARENT | SPRITE_SHOWN;
        s.id = SPRITE_ID_TOOLTIP;
        s.x = int16_t(b.x);
        s.y = int16_t(b.y);
        s.w = uint16_t(b.w);
        s.h = uint16_t(b.h);
        // The sprite points into the save instead of owning a copy, so the graphics block must
        // outlive it in the list.
        s.pixels = save;
        s.layer = LAYER_OVERLAY;
        s.secondary = int16_t(b.x);
        s.primary = uint16_t(b.y);
        BattleSpriteAdd(s);
    }
    // This is done even when no box was added, because removing the old one also changes the
    // scene. The repaint itself is left to the caller.
    BattleMarkSceneDirty();
}

// The remembered tooltip cell is left alone, so bringing back the same cell's tooltip after a
// plate needs BattleForgetTooltip first.
void BattleShowPlate(uint32_t show, uint32_t n) {
    BattleSpriteRemoveId(SPRITE_ID_TOOLTIP);
    if (show) {
        BattleSprite s;
        s.kind = SPRITE_TRANSPARENT | SPRITE_SHOWN;
        s.id = SPRITE_ID_TOOLTIP;
        s.x = 240;
        s.y = 400;
        s.w = 160;
        s.h = 32;
        s.pixels = BattlePanelPiece(8, n);
        s.layer = LAYER_OVERLAY;
        // These two are the plate's centre, 240 + 80 and 400 + 16, whereas the tooltip uses its
        // top-left corner.
        s.secondary = 320;
        s.primary = 416;
        BattleSpriteAdd(s);
    }
    BattleMarkSceneDirty();
}
