// The player's own unit chosen as a player clicks it, on the battle screen
// in a headless window with its clock running: during the "我军行动" blink
// of a field battle and of a siege, and in the inspect mode; by a click
// whose press and release are two events, and by a quick click whose press
// and release come within one frame, the screen read between them (a hover).
#include "battle/battle_menus.h"
#include "battle/battle_screen_window.h"
#include "battle/battle_speaker.h"
#include "battle/field_daytime.h"
#include "battle/siege_commands.h"
#include "battle/siege_day.h"
#include "battle/unit_orders.h"
#include "shell/message_transcript.h"
#include "tests/battle/battle_screen_fixture.h"

namespace {

constexpr const char* kDown = "key 0x28\nwait 100\n";
constexpr const char* kEnter = "key 0x0D\nwait 300\n";

// A click at (x, y) as the player gives it.
struct ClickCase {
    const char* what;
    std::string (*click)(int x, int y);
};
// Press and release apart, the button seen held between them.
std::string HeldClick(int x, int y) {
    return "press " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\nrelease\n";
}
// Press and release queued together, as a quick mouse gives them.
std::string QuickClick(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
const ClickCase kClicks[] = {{"a click", HeldClick}, {"a quick click", QuickClick}};

// The presenter of the screen, the commander status window recorded.
struct StatusRecorder : ScreenPresenter {
    std::vector<uint32_t> shown;
    void ShowCommanderStatus(uint32_t unit) override { shown.push_back(unit); }
};

class OwnUnitClickPlayTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        InitMessages();
        InstallBattleScreen();
        BattleStartTextLog();
        ClearMessageTranscript();
    }
    void TearDown() override {
        BattleNarrationClose();
        theBattleScreenWindow.Close();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }
    static bool Shown(const char* text) { return PrintedText(text) != nullptr; }
    static Point ScreenOf(uint32_t unit) {
        const BattleCell p = BattleCellToScreen(BattleUnitGetCell(unit));
        return {p.x, p.y};
    }
};

// Field battle: the click during the blink asks for the unit's orders;
// "待命" confirmed becomes its order.
TEST_F(OwnUnitClickPlayTest, AClickDuringTheFieldBlinkGivesTheUnitItsOrder) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.what);
        BattleClearRecords();
        OpenBattle(BATTLE_MODE_FIELD);
        Deploy(0, 2, 8);
        Deploy(5, 2, 2);
        BattleUnitSetOrder(0, UNIT_ORDER_ATTACK);
        BattleBuildScene();
        BattleStartTextLog();
        const Point at = ScreenOf(0);
        Script("wait 150\n" + c.click(at.x, at.y) + "wait 800\n" + kDown + kDown + kEnter + kEnter);
        FieldPlayerUnitTurn(0);
        Drain();
        EXPECT_TRUE(Shown("鼓舞部队") && Shown("待命") && Shown("遵照军队方针")) << "the order menu";
        EXPECT_EQ(BattleUnitGetOrder(0), uint32_t(UNIT_ORDER_STAND_BY));
    }
}

// Siege: the click during the blink opens the command unit's menu; his own
// unit's "待命" uses the turn.
TEST_F(OwnUnitClickPlayTest, AClickDuringTheSiegeBlinkOpensTheCommandMenu) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.what);
        BattleClearRecords();
        OpenBattle(BATTLE_MODE_SIEGE, 4);
        const BattleCell keep = BattleKeepCell();
        Deploy(0, 3, 0, UNIT_FOOT, 0);
        Deploy(5, keep.x, keep.y);
        BattleSideSetPolicy(0, SIEGE_POLICY_ASSAULT);
        BattleBuildScene();
        BattleStartTextLog();
        const Point at = ScreenOf(0);
        Script("wait 150\n" + c.click(at.x, at.y) + "wait 800\n" + kDown + kEnter + kDown + kDown + kEnter + kEnter);
        EXPECT_EQ(SiegePlayerUnitTurn(0), 1u) << "the turn used";
        Drain();
        EXPECT_TRUE(Shown("对军队的命令") && Shown("对自部队命令")) << "the command unit's menu";
        EXPECT_TRUE(Shown("让士兵休息") && Shown("待命")) << "his own unit's menu";
        EXPECT_EQ(BattleUnitGetCell(0), BattleCellAt(3, 0));
    }
}

// The inspect mode: a click on a unit shows its status; a right click ends it.
TEST_F(OwnUnitClickPlayTest, AClickInTheInspectModeShowsTheUnit) {
    StatusRecorder recorder;
    BattleSetPresenter(&recorder);
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.what);
        recorder.shown.clear();
        BattleClearRecords();
        OpenBattle(BATTLE_MODE_FIELD);
        Deploy(0, 2, 8);
        Deploy(6, 1, 2);
        theBattleScreenWindow.Open();
        BattleRebuildScene();
        const Point own = ScreenOf(0), foe = ScreenOf(6);
        Script("wait 100\n" + c.click(own.x, own.y) + "wait 200\n" + c.click(foe.x, foe.y) + "wait 200\n" +
               "press 320 470 right\nwait 50\nrelease right\n");
        InspectBattlefield();
        EXPECT_EQ(recorder.shown, (std::vector<uint32_t>{0, 6}));
        EXPECT_EQ(theBattleScreenWindow.GetMode(), BATTLE_SCREEN_PASSIVE);
        theBattleScreenWindow.Close();
    }
}

}  // namespace
