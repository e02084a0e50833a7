#include "town/mission_church.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/lord/lord_fixture.h"
#include "town/smithy.h"
#include "world/army.h"
#include "world/army_grid.h"

namespace {

TEST(ChurchTimeCheck, SendsHomeOnlyWhenTheOrderLeavesNoTime) {
    struct Case {
        uint32_t daysLeft, daysHome;
        ChurchTimeVerdict verdict;
    } cases[] = {
        {10, 6, CHURCH_GO_HOME}, {11, 6, CHURCH_ADVISES},   {6, 6, CHURCH_GO_HOME},
        {5, 6, CHURCH_TOO_LATE}, {0, 6, CHURCH_REPORT_NOW}, {0, 0, CHURCH_REPORT_NOW},
        {4, 0, CHURCH_GO_HOME},  {5, 0, CHURCH_ADVISES},    {3, 0xFFFF, CHURCH_ADVISES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChurchTimeCheck(c.daysLeft, c.daysHome), c.verdict) << c.daysLeft << " " << c.daysHome;
}

TEST(ChurchAdvice, AreaByTownAndOrder) {
    for (uint32_t region = 0; region < 9; ++region) {
        EXPECT_EQ(IsInAdviceArea(region, 128, 7), region >= 3 && region <= 5) << region;
        EXPECT_EQ(IsInAdviceArea(region, 128, 26), region >= 3 && region <= 4) << region;
        EXPECT_EQ(IsInAdviceArea(region, 185, 26), region >= 5 && region <= 7) << region;
        EXPECT_EQ(IsInAdviceArea(region, 12, 7), region >= 5 && region <= 7) << region;
    }
}

TEST(ChurchAdvice, CheapestOfferSkipsRefusingSellers) {
    struct Case {
        std::vector<uint32_t> prices;
        int32_t winner;
    } cases[] = {
        {{600, 420, 800, 750}, 1},
        {{600, 600, 560, 560}, 2},                        // the first strictly lower wins
        {{SMITH_NO_PRICE, SMITH_NO_PRICE, 800, 255}, 2},  // refusers never win cannons at 255
        {{SMITH_NO_PRICE, SMITH_NO_PRICE, 255, 255}, -1},
        {{35, 255, 46, 50}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheapestOffer(c.prices.data(), static_cast<uint32_t>(c.prices.size())), c.winner);
}

TEST(ChurchAdvice, KnowledgeLines) {
    EXPECT_EQ(HoldingKnowledgeAdvice(2, 2, 2), 30u);
    EXPECT_EQ(HoldingKnowledgeAdvice(2, 0, 2), 31u);
    EXPECT_EQ(HoldingKnowledgeAdvice(2, 1, 1), 32u);
    EXPECT_EQ(HoldingKnowledgeAdvice(0, 1, 0), 32u);
    EXPECT_EQ(HoldingKnowledgeAdvice(0, 0, 0), 33u);
    struct Case {
        uint32_t count, sum, line;
    } cases[] = {{3, 18, 30}, {3, 13, 31}, {3, 12, 32}, {3, 7, 32}, {3, 6, 82}, {3, 0, 83}, {0, 0, 83}};
    for (const Case& c : cases) EXPECT_EQ(ClanKnowledgeAdvice(c.count, c.sum), c.line) << c.count << " " << c.sum;
}

using ChurchWorld = LordFixture;

TEST_F(ChurchWorld, SoldierComparison) {
    HoldingSetSoldiers(kHome, 3000);
    HoldingSetSoldiers(5, 999);
    EXPECT_EQ(SoldierComparisonAdvice(5, kHome), 86u);
    HoldingSetSoldiers(5, 1000);
    EXPECT_EQ(SoldierComparisonAdvice(5, kHome), 87u);
    HoldingSetSoldiers(5, 3000);
    EXPECT_EQ(SoldierComparisonAdvice(5, kHome), 88u);
}

TEST_F(ChurchWorld, DaysHomeLeavesArmyZeroAndTheGridAsTheyWere) {
    PlaceHolding(4, 12, 0, HOLDING_TOWN, kClan);
    MakeArmy(0, kClan, 30, 5, 0, 0);
    ArmyGridRebuild();
    std::vector<uint8_t> army(ArmyRecord(0), ArmyRecord(0) + ARMY_RECORD_SIZE);
    std::vector<uint8_t> grid(ArmyGridCells(), ArmyGridCells() + MAP_CELLS);
    const uint32_t held = ArmyGridHeldCell();
    const uint32_t days = DaysHomeFrom(4);
    EXPECT_EQ(days, 6u);  // 12 cells at two a day, on foot
    EXPECT_EQ(std::vector<uint8_t>(ArmyRecord(0), ArmyRecord(0) + ARMY_RECORD_SIZE), army);
    EXPECT_EQ(std::vector<uint8_t>(ArmyGridCells(), ArmyGridCells() + MAP_CELLS), grid);
    EXPECT_EQ(ArmyGridHeldCell(), held);
    // No valid residence, or a town across the sea: no number.
    OfficerSetResidence(0, HOLDING_NONE);
    EXPECT_EQ(DaysHomeFrom(4), 0xFFFFu);
    OfficerSetResidence(0, kHome);
    Land(60, 20, 62, 22, 2);
    PlaceHolding(6, 61, 21, HOLDING_TOWN, kClan);
    EXPECT_EQ(DaysHomeFrom(6), 0xFFFFu);
}

}  // namespace

// The church entered through its scene on the generated world.
#include "tests/town/town_fixture.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kChurchSection = 14;

class ChurchScene : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        GameStateSetScene(SCENE_MISSION_CHURCH);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetDevelopmentSkill(0, 0);
        OfficerSetMissionKind(0, 12);
        OfficerSetMissionResult(0, 0);
        PlayerStateSetMoney(100);
        daysHome = DaysHomeFrom(town);
        dialog_script::Start();
    }
    static std::vector<uint32_t> SaidIn(uint32_t section) {
        std::vector<uint32_t> out;
        for (const auto& [s, n] : Said())
            if (s == section) out.push_back(n);
        return out;
    }
    uint32_t daysHome = 0;
};

TEST_F(ChurchScene, AnOrderWithoutTimeToSpareSendsThePlayerHomeFree) {
    ASSERT_LT(daysHome, 0xFFFFu);
    OfficerSetMissionDaysLeft(0, daysHome + 4);
    dialog_script::AnswerRow(0);  // the missionary
    dialog_script::AnswerRow(0);  // "建议"
    SceneMissionChurch();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 24, 25}));
}

TEST_F(ChurchScene, AnOrderWithoutAdviceIsRefunded) {
    OfficerSetMissionDaysLeft(0, daysHome == 0xFFFF ? 30 : daysHome + 5);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "建议"
    dialog_script::AnswerYes();   // pay 50
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMissionChurch();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 16, 18, 19, 80, 55, 15}));
}

TEST_F(ChurchScene, ADevelopmentLessonOfTwoDays) {
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);  // "学习开发"
    dialog_script::AnswerRow(0);  // "指定天数"
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMissionChurch();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 98u);  // a unit a day at level 0
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
    EXPECT_GE(PlayerStateGetSkillProgress(2), 14u);
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 57, 61, 62, 63, 64, 65, 3}));
}

}  // namespace
