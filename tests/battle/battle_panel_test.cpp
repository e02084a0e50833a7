// The status panel, the unit tooltip and the announcement plate.
#include "battle/battle_panel.h"

#include "battle/battle_transitions.h"
#include "tests/battle/battle_screen_fixture.h"

// Checks what the battle screen shows in text, boxes and sprites. One table test asks for the face
// directly; the others open a battle through the fixture, give both sides an army, put units on
// cells and then trigger a drawing. The result is read back from the text log, from sprite records
// found by id, or from raw pixels. The log must be running before the drawing call, so the set-up
// starts it.
TEST(BattleTooltipFace, MoraleAndFatigueChooseTheFace) {
    struct Case {
        uint32_t morale, fatigue, face;
    } cases[] = {{80, 10, 0}, {60, 10, 0}, {40, 30, 1}, {19, 0, 3}, {99, 80, 3}, {60, 79, 1}, {20, 79, 3}, {40, 90, 3}};
    // Near the steps, fatigue 79 at morale 60 still gives face 1, while fatigue 80 gives face 3
    // even at morale 99; morale 19 gives face 3 with no fatigue at all.
    for (const Case& c : cases)
        EXPECT_EQ(BattleConditionFace(c.morale, c.fatigue), c.face) << c.morale << " " << c.fatigue;
}

class BattlePanelTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        BattleStartTextLog();
    }
};

TEST_F(BattlePanelTest, ThePanelShowsTheDateAndBothSidesTotals) {
    OpenBattle(BATTLE_MODE_FIELD);
    BattleSetSideArmy(0, 1);
    BattleSetSideArmy(1, 2);
    BattleSetDay(3);
    BattleSideSetFunds(0, 4321);
    BattleSideSetRice(1, 987);
    Deploy(0, 2, 9);
    Deploy(1, 1, 9);
    BattleUnitSetMorale(1, 40);
    Deploy(5, 2, 1);
    // Unit 5 is the only one deployed on side 1, so its fatigue of 33 is that side's whole
    // average.
    BattleUnitSetFatigue(5, 33);
    BattleRefreshPanel();
    char date[64];
    FormatText(date, "%4u年%2u月%2u日", GameStateGetYear(), GameStateGetMonth() + 1, GameStateGetDay() + 1);
    const BattlePrinted* d = PrintedText(date);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, 8);
    EXPECT_EQ(d->y, 10);
    // Days count from 0, so day 3 prints as the 4th; the 7 days left fit a limit of 10, as 10 − 3.
    EXPECT_NE(PrintedText("第4日 剩余7天"), nullptr);
    // The player leads no unit: side 0 is his, boxed top left.
    const BattlePrinted* soldiers = PrintedText("总士兵数∶ 2001");
    ASSERT_NE(soldiers, nullptr);
    EXPECT_EQ(soldiers->x, 8);
    EXPECT_EQ(soldiers->y, 94);
    EXPECT_EQ(soldiers->colour, 17);
    // The field panel right-aligns its numbers in five columns: one space before 4321, two before
    // 987, three before 51. The siege panel uses eight.
    EXPECT_NE(PrintedText("军费  \xA1\x40∶ 4321"), nullptr);
    EXPECT_NE(PrintedText("平均士气∶   51"), nullptr);
    const BattlePrinted* rice = PrintedText("军粮\xA1\x40\xA1\x40∶  987");
    ASSERT_NE(rice, nullptr);
    EXPECT_EQ(rice->x, 512);
    EXPECT_NE(PrintedText("平均疲劳∶   33"), nullptr);
    char army[32];
    FormatText(army, "%s团", BattleArmyName(0));
    ASSERT_NE(PrintedText(army), nullptr);
    EXPECT_EQ(PrintedText(army)->colour, 115);
    // Nothing of the drawing stays on the screen but what the painter copies.
    BattleSpriteClearAll();
    BattleSprite panel;
    panel.kind = SPRITE_PAINTER | SPRITE_SHOWN;
    panel.painter = BattlePaintPanel;
    panel.layer = LAYER_OVERLAY;
    BattleSpriteAdd(panel);
    BattleMarkSceneDirty();
    BattleRepaintScene();
    // Compares the whole box, 136 × 136 = 18496 bytes at one byte a pixel, with the block kept at
    // kPlayerBoxSave.
    EXPECT_EQ(Area(0, 64, 136, 136), std::vector<uint8_t>(BattleBlockAt(battle_block::kPlayerBoxSave),
                                                          BattleBlockAt(battle_block::kPlayerBoxSave) + 136 * 136));
    // Layout 3 keeps the top box only.
    theScreenWindow.BeginUpdate();
    // Colour 33 wipes out the boxes of the repaint before; without it the old lower box would
    // still be there and the last check could not tell the layouts apart.
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
    theScreenWindow.EndUpdate();
    BattleSetPanelLayout(PANEL_TOP_ONLY, 0);
    BattleMarkSceneDirty();
    BattleRepaintScene();
    EXPECT_NE(Pixel(4, 4), 33);
    // The lower box is flush with the screen's corner, 504 + 136 = 640 and 344 + 136 = 480; this
    // point is well inside it.
    EXPECT_EQ(Pixel(504 + 60, 344 + 60), 33);
}

TEST_F(BattlePanelTest, ASiegePanelAddsTheCastlesDefence) {
    OpenBattle(BATTLE_MODE_SIEGE, 4);
    BattleSetSideArmy(0, 1);
    // In a siege side 1's army number is a holding id, here holding 10.
    BattleSetSideArmy(1, 10);
    // The setter refuses a value above the cap and keeps the old one, so 40 is lowered to the cap
    // first.
    BattleSetCastleDefence(std::min(BattleCastleDefenceCap(), 40u));
    BattleRefreshPanel();
    char line[64];
    FormatText(line, "防御度\xA1\x40∶%8u", BattleGetCastleDefence());
    const BattlePrinted* p = PrintedText(line);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 488);
    EXPECT_EQ(p->y, 454);
    EXPECT_NE(PrintedText("总士兵数∶       0"), nullptr);
}

TEST_F(BattlePanelTest, TheTooltipNamesTheFirstUnitAndStaysOnTheScreen) {
    OpenBattle(BATTLE_MODE_FIELD);
    BattleSetSideArmy(0, 1);
    BattleSetSideArmy(1, 2);
    const uint32_t general = 1;
    Deploy(0, 4, 2, UNIT_CAVALRY, general);  // anchor x (4 − 2) × 40 + 440 = 520
    // A second unit on the same cell adds 其他 to the name; the lines below the name still describe
    // unit 0.
    Deploy(1, 4, 2);
    BattleShowCellTooltip(BattleCellAt(4, 2));
    const BattleSprite* tip = BattleSpriteGet(SPRITE_ID_TOOLTIP);
    ASSERT_NE(tip, nullptr);
    // 520 + 144 = 664 would cross the right edge, so the box ends at the anchor and starts at 376.
    EXPECT_EQ(tip->x, 520 - 144);  // past x 640: opens to the left
    EXPECT_EQ(tip->w, 144);
    EXPECT_EQ(tip->h, 136);
    EXPECT_EQ(tip->layer, LAYER_OVERLAY);
    char name[64];
    FormatText(name, "%s其他", BattleUnitName(0, 3));
    ASSERT_NE(PrintedText(name), nullptr);
    EXPECT_EQ(PrintedText(name)->colour, 16);
    EXPECT_EQ(PrintedText(name)->y, tip->y + 30);
    EXPECT_NE(PrintedText("兵种∶骑兵队"), nullptr);
    EXPECT_NE(PrintedText("兵数∶1000"), nullptr);
    EXPECT_NE(PrintedText("士气∶61"), nullptr);
    EXPECT_NE(PrintedText("疲劳∶10"), nullptr);
    // The same cell again draws nothing; an empty cell takes the tooltip away.
    BattleStartTextLog();
    BattleShowCellTooltip(BattleCellAt(4, 2));
    EXPECT_TRUE(BattleTextLog().empty());
    BattleShowCellTooltip(BattleCellAt(0, 0));
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_TOOLTIP), nullptr);
    // The plate takes the tooltip's id.
    BattleShowCellTooltip(BattleCellAt(4, 2));
    BattleShowPlate(1, 2);
    const BattleSprite* plate = BattleSpriteGet(SPRITE_ID_TOOLTIP);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->x, 240);
    EXPECT_EQ(plate->pixels, BattlePanelPiece(8, 2));
    // BattleSpriteFind gives an index, and the plate has to be the last entry of the list.
    EXPECT_EQ(BattleSpriteFind(SPRITE_ID_TOOLTIP), theBattleSprites.count - 1);
}

TEST_F(BattlePanelTest, TheKeepsTooltipIsTallerAndAHighCellStaysOnTheScreen) {
    OpenBattle(BATTLE_MODE_SIEGE, 4);
    BattleSetSideArmy(0, 1);
    BattleSetSideArmy(1, 10);
    const BattleCell keep = BattleKeepCell();
    Deploy(5, keep.x, keep.y);
    BattleShowCellTooltip(keep);
    const BattleSprite* tip = BattleSpriteGet(SPRITE_ID_TOOLTIP);
    ASSERT_NE(tip, nullptr);
    // The keep's box is 136 + 40 high, and the type line moves down by the same 40, to 90 below
    // the top.
    EXPECT_EQ(tip->h, 176);
    EXPECT_NE(PrintedText(HoldingGetLabel(10, 0)), nullptr);
    EXPECT_EQ(PrintedText("兵种∶步兵队")->y, tip->y + 50 + 40);
    // Height 10 at (0, 0): the anchor is above the screen, the box is not.
    theBattleMap.heights[0] = 10;
    // An empty cell has no tooltip, so a unit must stand on (0, 0), the cell whose height was just
    // raised.
    Deploy(0, 0, 0);
    EXPECT_LT(BattleCellToScreen(BattleCellAt(0, 0)).y, 0);
    const BattlePanelBox b = BattleTooltipBox(BattleCellAt(0, 0));
    EXPECT_EQ(b.y, 0);
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.w, 640);
    BattleShowCellTooltip(BattleCellAt(0, 0));
    ASSERT_NE(BattleSpriteGet(SPRITE_ID_TOOLTIP), nullptr);
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_TOOLTIP)->y, 0);
}
