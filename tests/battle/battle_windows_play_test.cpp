// The battle's player windows played headless on the generated data set,
// through the screen and scripted clicks and keys: defending his castle the
// player picks two generals to sally out with him and leaves one behind
// again; Esc and the system menu end a field battle. What he saw is read
// from the captured picture and the texts drawn, what the battle became
// from the records and the armies.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_prepare.h"
#include "battle/battle_scene.h"
#include "battle/battle_speaker.h"
#include "battle/commander_panel.h"
#include "battle/sortie_choice_window.h"
#include "platform/headless.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/battle_saves.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kNone = 255;

class BattleWindowsPlayTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        InitMessages();
        InstallBattleScreen();
        BattleStartTextLog();
    }
    void TearDown() override {
        HideCommanderPanel();
        BattleNarrationClose();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }

    // The captured picture's pixel.
    static uint8_t Shown(int x, int y) {
        const platform::headless::Frame& f = platform::headless::LastFrame();
        return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
    }
    // The index in the log of the last text printed at a point, -1 when none.
    static long LastAt(int x, int y) {
        const std::vector<BattlePrinted>& log = BattleTextLog();
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].x == x && log[i].y == y) return long(i);
        return -1;
    }
    static uint32_t Times(const std::string& text) {
        uint32_t n = 0;
        for (const BattlePrinted& p : BattleTextLog()) n += p.text == text;
        return n;
    }
};

TEST_F(BattleWindowsPlayTest, DefendingHisCastleThePlayerTakesTwoGeneralsAndLeavesOne) {
    InstallSaveImage(datakit::BattleSaveImage(datakit::BattleSave::kDefend));
    BattleSetUp();
    ASSERT_TRUE(BattleSideIsHolding(1));
    const uint32_t castle = uint32_t(BattleGetSideArmy(1));
    ASSERT_TRUE(HoldingGetLord(castle) == 0 || HoldingGetDeputy(castle) == 0) << "he holds the castle";
    theScreenPresenter.LoadGraphics();
    // The candidates as the castle lists them; the first two rows not the player's.
    uint16_t list[OFFICER_COUNT + 1];
    const uint32_t count =
        QueryOfficers(QUERY_PICK_HIGHEST, HoldingGetOwnerClan(castle), castle, SortieCandidateScore, list);
    SortSortieCandidates(count, list);
    ASSERT_GE(count, 3u);
    std::vector<int> rows;
    for (int r = 0; r < 5 && rows.size() < 2; ++r)
        if (list[r] != 0) rows.push_back(r);
    ASSERT_EQ(rows.size(), 2u);
    const uint32_t first = list[rows[0]], second = list[rows[1]];

    // Two rows taken along with a yes each, the first left behind again,
    // "确定" and a yes.
    const int x = count > 5 ? 188 : 200, width = count > 5 ? 264 : 240, y = 168;
    auto row = [&](int r) { return Click(x + 60, y + 32 + 20 * r + 6); };
    const std::string yes = "wait 300\nkey 13\nwait 200\n";
    Script("wait 4000\n" + row(rows[0]) + yes + row(rows[1]) + yes + row(rows[0]) + yes +
           Click(x + width / 2, y + 172 - 24) + yes);
    PrepareSiegeDefenders();

    // The commander and the one general left with him.
    EXPECT_EQ(BattleUnitGetGeneral(5), 0u);
    EXPECT_EQ(BattleUnitGetGeneral(6), second);
    for (uint32_t u = 7; u < 10; ++u) EXPECT_EQ(BattleUnitGetGeneral(u), kNone) << u;
    EXPECT_TRUE(PersonIsInArmy(second));
    EXPECT_FALSE(PersonIsInArmy(first));
    // The sheet of each clicked general, the side panel naming them.
    EXPECT_EQ(Times("所属大名家"), 3u);
    EXPECT_EQ(At(64 + 8, 8 + 8), PersonGetFullName(first));
    EXPECT_EQ(At(216 + 96, 16 + 16), PersonGetFullName(0));
    EXPECT_EQ(At(216 + 96, 16 + 46), PersonGetFullName(second));
    // The third row of the panel went empty: it was last printed before the second.
    EXPECT_LT(LastAt(216 + 96, 16 + 66), LastAt(216 + 96, 16 + 46));
    const std::string left = At(x + 8, y + 34 + 20 * rows[0]), taken = At(x + 8, y + 34 + 20 * rows[1]);
    EXPECT_NE(left.find("╳"), std::string::npos) << left;
    EXPECT_NE(taken.find("○"), std::string::npos) << taken;
    EXPECT_EQ(At(x + 8, y + 10), "    武将名    出战   身份");
    // Closed, the window gives the backdrop back: the file's fourth picture.
    const std::vector<uint8_t>& file = GraphicsFile();
    const size_t picture = wgrp::kPreparation + 3 * wgrp::kSlotBytes + wgrp::kPaletteBytes;
    for (const Point p : {Point{x + 20, y + 100}, Point{300, 60}, Point{10, 470}})
        EXPECT_EQ(Shown(p.x, p.y), file[picture + size_t(p.y) * 640 + size_t(p.x)]) << p.x << "," << p.y;
    EXPECT_FALSE(theCommanderPanel.IsShown());
}

// Esc at the first morning of a field battle opens the system menu;
// "结\xA1\x40束" and a yes end the battle for the game menu (scene 25), and
// nothing of it is written back to the armies.
TEST_F(BattleWindowsPlayTest, EscAndQuitEndAFieldBattleForTheGameMenuWithNothingWrittenBack) {
    InstallSaveImage(datakit::BattleSaveImage(datakit::BattleSave::kField));
    const uint32_t enemy = datakit::kBattleSaveEnemyArmy;
    const uint32_t troops = ArmyGetTroops(0), theirs = ArmyGetTroops(enemy), engaged = ArmyGetEngagement(0);
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    BattleSetUp();
    ASSERT_TRUE(BattleIsField());
    // The player commands army 0: his formation screen first (确定编组 and a
    // yes, his orders to the army), Esc queued before the first morning's poll.
    Script("wait 2000\n" + Click(232, 428) +
           "wait 1000\nkey 13\nwait 1000\nkey 13\nkey 27\nwait 4000\nkey 13\nwait 500\nkey 13\n");
    uint32_t steps = 0;
    do {
        BattleRunPhase();
    } while (!BattlePhaseIs(BATTLE_PHASE_NONE) && ++steps < 20);
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_ABORTED));
    EXPECT_EQ(BattleGetDay(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(ArmyGetTroops(0), troops);
    EXPECT_EQ(ArmyGetTroops(enemy), theirs);
    EXPECT_EQ(ArmyGetEngagement(0), engaged);
    EXPECT_EQ(platform::headless::PendingSteps(), 0u);
}

}  // namespace
