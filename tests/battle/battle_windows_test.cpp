// The battle's reading windows and its system menu on the generated data
// set, in a headless window with its clock running: the result window's
// balance bar and its animation, the army summary, the merit list, the
// commander status, the formation information and the menu's keys.
#include "battle/army_summary_window.h"
#include "battle/battle_result_window.h"
#include "battle/battle_speaker.h"
#include "battle/battle_system_menu.h"
#include "battle/commander_status_window.h"
#include "battle/formation_info_window.h"
#include "battle/merit_list_window.h"
#include "engine/host_window.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/shell/data_files_fixture.h"
#include "world/person.h"

// Windows that wait for input return once something closes them, so a test queues its clicks and
// keys with Script before the call and reads the printed texts afterwards from the log, which
// keeps them when the window is gone. Pixels, by contrast, must be read while the window is still
// open.
class BattleWindowsTest : public BattleScreenTest {
protected:
    // The log is restarted last, so that a test finds in it just the texts printed by its own
    // steps.
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        InstallBattleScreen();
        BattleStartTextLog();
    }
    // The formation window is a global object that stays open until hidden, so a failed test could
    // leave it to the next one. It and the narration are closed while the presenter is still
    // installed, and the base fixture goes last.
    void TearDown() override {
        HideFormationInfo();
        BattleNarrationClose();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }

    // The player's side against side 1 in a field battle, one unit each.
    void OpenField() {
        // Units 0 and 5 belong to sides 0 and 1. A deployed unit u has 1000 + u soldiers in these
        // tests, which is where the 1000, 1005 and 1006 expected further down come from.
        OpenBattle(BATTLE_MODE_FIELD);
        BattleSideSetHead(0, 0);
        BattleSideSetHead(1, 1);
        Deploy(0, 2, 10, UNIT_FOOT, 0);
        Deploy(5, 2, 0, UNIT_CAVALRY, 1);
    }

    static uint32_t Times(const std::string& text) {
        // A text counts when it matches as a whole; each comparison adds 0 or 1.
        uint32_t n = 0;
        for (const BattlePrinted& p : BattleTextLog()) n += p.text == text;
        return n;
    }
};

// The stored balance runs from 0 to 200 with 100 as the even point, and the text is the balance
// less 100: 130 gives ＋30, 60 gives —40. The signs are full-width characters, and the even point
// has none.
TEST_F(BattleWindowsTest, TheBalanceReadsFromTheEvenPointAndFillsItsColumns) {
    OpenField();
    const struct {
        uint32_t balance;
        const char* text;
    } kCases[] = {{100, "0"}, {130, "＋30"}, {60, "—40"}, {0, "—100"}, {200, "＋100"}};
    char text[16];
    for (const auto& c : kCases) {
        BattleBalanceText(c.balance, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.balance;
    }
    BattleResultWindow w;
    // The bar is 200 columns wide, one for each point of balance. At 60 the columns 0 to 59 have
    // the first colour and 60 to 199 the other, so the four pixels below check both ends and the
    // exact border.
    w.Open(RESULT_NIGHT, 60, 0, 0);
    // The bar's columns start 24 right of the frame at (8, 40) in the window at (188, 104).
    const uint8_t first = BattlePanelPiece(4, 0)[8], rest = BattlePanelPiece(4, 1)[8];
    // With equal colours the border could not be seen and the pixel checks would prove nothing.
    ASSERT_NE(first, rest);
    const int y = 104 + 40 + 16 + 8;
    EXPECT_EQ(Pixel(188 + 32 + 0, y), first);
    EXPECT_EQ(Pixel(188 + 32 + 59, y), first);
    EXPECT_EQ(Pixel(188 + 32 + 60, y), rest);
    EXPECT_EQ(Pixel(188 + 32 + 199, y), rest);
    EXPECT_EQ(At(188 + 72, 104 + 120), "战斗效果∶");
    EXPECT_EQ(At(188 + 152, 104 + 120), "—40");
    w.Close();
}

TEST_F(BattleWindowsTest, TheBalanceMovesOneStepAFrameAndRepaintsEachStep) {
    OpenField();
    BattleResultWindow w;
    w.Open(RESULT_NIGHT, 100, 0, 0);
    const uint32_t start = platform::GetTickCount();
    // Opening the window has already printed the balance once; restarting the log leaves the
    // animation's own repaints to be counted.
    BattleStartTextLog();
    w.AnimateBalance(120);
    const uint32_t spent = platform::GetTickCount() - start;
    EXPECT_EQ(w.ShownBalance(), 120u);
    // From 100 to 120 there are twenty steps with one repaint each, and the starting value is not
    // painted again.
    EXPECT_EQ(Times("战斗效果∶"), 20u);
    // A step lasts about one 16 ms frame: twenty take at least 320 ms and must stay under 21 * 17
    // = 357 ms, so neither a skipped nor a doubled wait passes.
    EXPECT_GE(spent, 20u * 16);
    EXPECT_LT(spent, 21u * 17);
    EXPECT_EQ(BattleTextLog().back().text, "＋20");
    BattleStartTextLog();
    // The balance also moves downwards, from 120 to 118 in two steps.
    w.AnimateBalance(118);
    EXPECT_EQ(Times("战斗效果∶"), 2u);
    EXPECT_EQ(w.ShownBalance(), 118u);
    w.Close();
}

TEST_F(BattleWindowsTest, TheResultShowsTheLossesOrTheFormationsAndClosesOnItsButton) {
    OpenField();
    BattleSetBalance(100);
    // The day's balance differs from the battle's on purpose: showing the day's result must carry
    // 110 over into the battle's balance, checked right after the window closes.
    BattleSetDayBalance(110);
    // The day's losses, centred in 56 pixels; the button closes it.
    Script("wait 400\n" + Click(188 + 192 + 20, 104 + 216 - 32 + 10));
    BattleShowResult(RESULT_DAY, 300, 40);
    EXPECT_EQ(BattleGetBalance(), 110u);
    EXPECT_EQ(At(188 + 8, 104 + 112), "损失士兵数");
    EXPECT_EQ(At(188 + 176, 104 + 112), "损失士兵数");
    // A character byte is 8 pixels wide. "300人" takes 40 of the 56 pixels and is moved in by 8,
    // from 20 to 28; "40人" takes 32 and is moved in by 12, from 188 to 200.
    EXPECT_EQ(At(188 + 28, 104 + 132), "300人");
    EXPECT_EQ(At(188 + 200, 104 + 132), "40人");
    EXPECT_EQ(At(188 + 152, 104 + 156), "＋10");
    EXPECT_EQ(At(188 + 8, 104 + 8), BattleArmyName(BattlePlayerSide()));
    // The formations, "无" for none; a right click anywhere closes it.
    BattleStartTextLog();
    Script("wait 400\n" + Click(300, 200, true));
    BattleShowResult(RESULT_FORMATIONS, FORMATION_SCALES, FORMATION_NONE);
    EXPECT_EQ(At(188 + 60, 104 + 144), "鱼鳞");
    EXPECT_EQ(At(188 + 192, 104 + 144), "无");
    EXPECT_EQ(At(188 + 72, 104 + 176), "战斗效果∶");
}

TEST_F(BattleWindowsTest, TheSiegeSituationFollowsTheStageAndThePolicies) {
    OpenBattle(BATTLE_MODE_SIEGE);
    // The text of a side depends on its own policy and on the stage of the map, so the test
    // changes one of them at a time.
    BattleSideSetPolicy(0, 1);
    BattleSideSetPolicy(1, 6);
    BattleMapSetStage(4);
    EXPECT_STREQ(BattleSiegeSituationText(0), "水攻完成");
    BattleMapSetStage(5);
    EXPECT_STREQ(BattleSiegeSituationText(0), "正在进行水攻");
    EXPECT_STREQ(BattleSiegeSituationText(1), "守城中（水攻状况）");
    BattleSideSetPolicy(1, 7);
    EXPECT_STREQ(BattleSiegeSituationText(1), "城外战中（水攻状况）");
    // Policy 10 gives a text without the flood, although the stage is still 5.
    BattleSideSetPolicy(1, 10);
    EXPECT_STREQ(BattleSiegeSituationText(1), "撤退中");
    // A policy without a text gives an empty string and not a null pointer, which EXPECT_STREQ
    // would tell apart.
    BattleSideSetPolicy(1, 9);
    EXPECT_STREQ(BattleSiegeSituationText(1), "");
}

TEST_F(BattleWindowsTest, TheSiegeSummaryShowsBothSidesTheDefenceAndTheDaysLeft) {
    OpenBattle(BATTLE_MODE_SIEGE, 0, 5);
    // The heads are swapped against OpenField: officer 0 leads the defenders, side 1.
    BattleSideSetHead(0, 1);
    BattleSideSetHead(1, 0);
    Deploy(0, 1, 1, UNIT_FOOT, 1);
    Deploy(5, 3, 3, UNIT_FOOT, 0);
    BattleSetDay(5);
    theBattleHeader.castleDefence = 40;
    Script("wait 100\n" + Click(120 + 328 + 20, 80 + 216 + 10));
    ShowArmySummary(0);
    char line[64];
    std::snprintf(line, sizeof line, "攻击方∶%s团", BattleArmyName(0));
    EXPECT_EQ(At(128, 88), line);
    // The colour of the heading depends on whether the side is the player's, so the expected value
    // is asked for and not fixed.
    EXPECT_EQ(PrintedText(line)->colour, BattleIsPlayerSide(0) ? 115 : 48);
    EXPECT_EQ(At(136, 128), "士兵总数∶    1000");
    EXPECT_EQ(At(352, 128), "士兵总数∶    1005");
    EXPECT_EQ(At(352, 248), "防御度\xA1\x40∶      40");
    EXPECT_EQ(At(152, 272), "战况∶");
    EXPECT_EQ(At(200, 272), "正在进行水攻");
    // The count starts from 90 days: 90 - 5 = 85.
    EXPECT_EQ(At(152, 296), "离战斗结束还有85天");
}

TEST_F(BattleWindowsTest, TheFieldSummaryShowsTheCommandersAndTheBalance) {
    OpenField();
    BattleSetBalance(130);
    // Training is printed one above the stored value, so 49 has to appear as 50.
    BattleSideSetTraining(0, 49);
    Script("wait 100\n" + Click(300, 200, true));
    ShowArmySummary(1);
    char line[64];
    std::snprintf(line, sizeof line, "总大将∶%s", BattleUnitName(BattleCommandUnitOf(0), 3));
    EXPECT_EQ(At(136, 108), line);
    EXPECT_EQ(At(136, 128), "总士兵数∶ 1000");
    EXPECT_EQ(At(136, 188), "平均士气∶   61");
    EXPECT_EQ(At(136, 208), "训练度\xA1\x40∶   50");
    EXPECT_EQ(At(352, 128), "总士兵数∶ 1005");
    EXPECT_EQ(At(340, 252), "＋30");
    // At gives an empty string for a point where nothing was printed.
    EXPECT_EQ(At(200, 272), "");  // no siege rows
}

TEST_F(BattleWindowsTest, TheMeritListLeavesARowOfAnInvalidOfficerBlank) {
    OpenField();
    // 9999 is no officer. His merit of 5 must not be printed either, yet his row keeps its place:
    // the rows are 20 pixels apart, and the third officer still stands at 228 and does not move up
    // to 208.
    const uint32_t officers[3] = {1, 9999, 2}, merits[3] = {12, 5, 300};
    Script("wait 100\n" + Click(236 + 96 + 20, 160 + 112 + 10));
    ShowMeritList(3, officers, merits);
    EXPECT_EQ(At(244, 168), "武将名");
    EXPECT_EQ(At(348, 168), "功勋值");
    EXPECT_EQ(At(244, 188), PersonGetFullName(1));
    EXPECT_EQ(At(372, 188), " 12");
    EXPECT_EQ(At(244, 208), "");
    EXPECT_EQ(At(372, 208), "");
    EXPECT_EQ(At(244, 228), PersonGetFullName(2));
    EXPECT_EQ(At(372, 228), "300");
}

TEST_F(BattleWindowsTest, TheFormationWindowListsItsSkillAndItsMatchups) {
    OpenField();
    // This window does not wait for input: the call returns with it open, so no script is queued
    // and the test hides it itself.
    ShowFormationInfo(FORMATION_SCALES);
    EXPECT_EQ(At(124 + 48, 144 + 16), "鱼鳞");
    EXPECT_EQ(At(124 + 224, 144 + 16), "必要战术技能");
    EXPECT_EQ(At(124 + 36, 144 + 48), FormationDescriptions[2]);
    // The matchups stand in two rows, at 264 and 304, with the names 84 pixels apart from 148 on.
    // A row without names shows "无" further left, at 120, as the two formations below do.
    EXPECT_EQ(At(124 + 148, 264), "一字");
    EXPECT_EQ(At(124 + 232, 264), "方圆");
    EXPECT_EQ(At(124 + 148, 304), "鹤翼");
    EXPECT_EQ(At(124 + 232, 304), "偃月");
    EXPECT_EQ(At(124 + 316, 304), "车悬");
    // A tactics icon per level the formation needs.
    const std::vector<uint8_t> icon = Area(124 + 336, 160, 16, 16), none = Area(124 + 352, 160, 16, 16);
    // Comparing the first icon slot with the one beside it shows that an icon was drawn without
    // fixing its picture.
    EXPECT_NE(icon, none);
    // Shown again for 一字 and 车悬, without reopening.
    BattleStartTextLog();
    ShowFormationInfo(FORMATION_LINE);
    EXPECT_EQ(At(124 + 336, 160), "无");
    EXPECT_EQ(At(124 + 120, 264), "无");
    BattleStartTextLog();
    ShowFormationInfo(FORMATION_WHEEL);
    // This formation's own text takes the place of the "必要战术技能" label.
    EXPECT_EQ(At(124 + 224, 160), "朝雾玄斋特殊阵形");
    EXPECT_EQ(At(124 + 120, 304), "无");
    BattleStartTextLog();
    // A number that is no formation prints nothing and leaves the window open as it was.
    ShowFormationInfo(9);
    EXPECT_TRUE(BattleTextLog().empty());
    EXPECT_TRUE(theFormationInfoWindow.IsShown());
    HideFormationInfo();
    EXPECT_FALSE(theFormationInfoWindow.IsShown());
}

TEST_F(BattleWindowsTest, TheStatusGaugesFollowTheUnitAndAnEmptyStartGivesNone) {
    OpenField();
    const uint8_t frame = BattlePanelPiece(6, 0)[16 * 8 + 8], column = BattlePanelPiece(7, 0)[7];
    ASSERT_NE(frame, column);
    const struct {
        uint32_t start, soldiers;
        int columns;
    } kCases[] = {{0, 1000, 0}, {1000, 500, 50}, {500, 1000, 100}};
    for (const auto& c : kCases) {
        BattleUnitSetStartSoldiers(0, c.start);
        BattleUnitSetSoldiers(0, c.soldiers);
        BattleStartTextLog();
        CommanderStatusWindow w;
        w.Open(0);
        // The soldiers' gauge at (348, 60) of the window at (64, 64).
        const int gx = 64 + 348 + 1, gy = 64 + 60 + 8;
        // An empty gauge has no last filled column to look at, and a full one no column after it.
        if (c.columns > 0) {
            EXPECT_EQ(Pixel(gx + c.columns - 1, gy), column) << c.start;
        }
        if (c.columns < 100) {
            EXPECT_EQ(Pixel(gx + c.columns, gy), frame) << c.start;
        }
        w.Hide();
    }
    // The log was restarted for each case, so these texts come from the last one, with 1000
    // soldiers.
    EXPECT_EQ(At(64 + 104, 74), BattleUnitIsCommand(0) ? "总大将" : BattleUnitName(0, 0));
    EXPECT_EQ(At(64 + 184, 74), PersonGetFullName(0));
    EXPECT_EQ(At(64 + 296, 104), "兵种");
    EXPECT_EQ(At(64 + 352, 104), "步兵队");
    EXPECT_EQ(At(64 + 456, 124), "1000");
    EXPECT_EQ(At(64 + 456, 164), "61");
    EXPECT_EQ(At(64 + 40, 64 + 288), "算术");
}

TEST_F(BattleWindowsTest, TheStatusOfAnUndeployedOrGeneralessUnitShowsWhatItHas) {
    OpenField();
    // Not yet deployed: the general, his abilities and skills, no state rows.
    BattleUnitSetGeneral(1, 2);
    Script("wait 100\n" + Click(64 + 440 + 20, 64 + 8 + 10));
    ShowCommanderStatus(1);
    EXPECT_EQ(At(64 + 184, 74), PersonGetFullName(2));
    EXPECT_EQ(At(64 + 376, 64 + 144), "内政力");
    // This is where a deployed unit has its "兵种" label.
    EXPECT_EQ(At(64 + 296, 104), "");
    // No general: the small window with the side and the unit's name centred.
    BattleStartTextLog();
    Deploy(6, 1, 0, UNIT_MUSKET, 255);
    Script("wait 100\n" + Click(300, 250, true));
    ShowCommanderStatus(6);
    char title[64];
    std::snprintf(title, sizeof title, "%s\xA1\x40%s", BattleArmyName(1), BattleUnitName(6, 0));
    // The title is centred in 232 pixels at 8 a byte: one of 20 bytes would be 160 wide and start
    // at 204 + 36 = 240.
    EXPECT_EQ(At(204 + (232 - 8 * int(std::strlen(title))) / 2, 166), title);
    EXPECT_EQ(At(204 + 72, 186), "洋枪队");
    EXPECT_EQ(At(204 + 176, 206), "1006");
    // An invalid unit opens nothing.
    BattleStartTextLog();
    ShowCommanderStatus(BATTLE_UNIT_COUNT);
    EXPECT_TRUE(BattleTextLog().empty());
}

TEST_F(BattleWindowsTest, TwoEscapesOpenTheMenuOnceAndTheSecondStaysInTheRing) {
    Script("key 65\nkey 27\nkey 27\n");
    Drain();
    // The poll takes keys up to the first Esc: the 65 before it is dropped, the second Esc is left
    // for whoever reads next.
    EXPECT_EQ(BattleSystemKeysPressed(), 1u);
    EXPECT_EQ(host->TakeKey(), 27);
    EXPECT_EQ(host->TakeKey(), 0);
    EXPECT_EQ(BattleSystemKeysPressed(), 0u);
}

// A quick right click, its release taken before the poll (a hover read the
// cursor between them), opens the menu once.
TEST_F(BattleWindowsTest, AQuickRightClickOpensTheMenuOnce) {
    Script("click 300 250 right\n");
    Drain();
    int x = 0, y = 0;
    platform::GetCursorClientPos(window, &x, &y);
    Drain();
    // The button is already up here, so the poll has to know of the press from something other
    // than the button's present state.
    ASSERT_EQ(host->Mouse().right, 0);
    EXPECT_EQ(BattleSystemKeysPressed(), 1u);
    // The first poll used the press up; otherwise one click would open the menu again and again.
    EXPECT_EQ(BattleSystemKeysPressed(), 0u);
}

TEST_F(BattleWindowsTest, QuittingFromTheMenuEndsTheBattleAndSettingsComeBack) {
    InitMessages();
    OpenField();
    BattleNarrationOpen();
    // Two recognisable values, which must be back once the menu and its settings window have
    // closed.
    SetHelpContext(7);
    SetHelpSubContext(9);
    // Esc opens the menu; 设定 and its window closed by a right click; then
    // 结束 and a no, Esc cancels: the battle goes on, the narration is back.
    Script("key 27\nwait 100\nkey 40\nwait 20\nkey 13\nwait 100\n" + Click(320, 240, true) +
           "wait 100\nkey 13\nwait 200\nkey 27\nwait 100\nkey 27\n");
    // The whole dialogue runs inside this one call, so its input had to be queued in full
    // beforehand.
    BattlePollSystemKeys();
    EXPECT_EQ(BattleIsDecided(), 0u);
    EXPECT_EQ(GetHelpContext(), 7u);
    EXPECT_EQ(GetHelpSubContext(), 9u);
    EXPECT_TRUE(BattleNarrationIsOpen());
    // 结束 and a yes: result 1.
    Script("key 27\nwait 100\nkey 13\nwait 200\nkey 13\n");
    BattlePollSystemKeys();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_ABORTED));
    EXPECT_TRUE(BattleNarrationIsOpen());
}
