/*
 * Checks the rules of the castle gate and the reckoning of a finished mission against worked
 * figures. The gate rules are plain calculations and need no world. The mission tests write a
 * mission onto officer 0, and ReadMissionReport turns it into a value and an expected amount, the
 * pair ReportMerit weighs. Reading can also change the world, as the tests of kinds 20 and 3 show.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/map_fixture.h"
#include "town/mission_report.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

class MissionReckoning : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        MakeOfficer(0, 1, RANK_FOOT_GENERAL);
    }
    // Leaves the player block's mission values alone, so a test of a kind that uses them sets them
    // itself.
    static void Mission(uint32_t kind, uint32_t result, uint32_t amount, uint32_t target = 0) {
        OfficerSetMissionKind(0, kind);
        OfficerSetMissionResult(0, result);
        OfficerSetMissionAmount(0, amount);
        OfficerSetMissionTarget(0, target);
        PersonSetOnMission(0, 1);
    }
};

TEST(GateRules, BribeNeedsArithmetic) {
    // The cases stand on both sides of the limit: 9 kan at arithmetic 1 and 3 at arithmetic 2
    // pass, one less fails. At 0 even 10 is refused.
    struct Case {
        uint32_t kan, arithmetic;
        bool admitted;
    } cases[] = {
        {10, 0, false}, {8, 1, false}, {9, 1, true}, {2, 2, false}, {3, 2, true}, {1, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BribeSucceeds(c.kan, c.arithmetic), c.admitted) << c.kan << " at " << c.arithmetic;
}

TEST(GateRules, DeputySetsTheCouncilAtTheQuarter) {
    // The figures fit the days left in a 90-day quarter plus 5: month 4, day 10 is 40 days in, so
    // 50 + 5 = 55.
    EXPECT_EQ(DeputyDutyCountdown(0, 0), 95u);
    EXPECT_EQ(DeputyDutyCountdown(2, 29), 6u);
    EXPECT_EQ(DeputyDutyCountdown(4, 10), 55u);
}

TEST(GateRules, AbandonLosesMeritAboveTheRankStep) {
    // Rank 3 loses what lies above 1000, at most 200; rank 1 what lies above 250.
    EXPECT_EQ(AbandonMeritLoss(3, 1100), 100u);
    EXPECT_EQ(AbandonMeritLoss(3, 900), 0u);
    EXPECT_EQ(AbandonMeritLoss(3, 5000), 200u);
    EXPECT_EQ(AbandonMeritLoss(0, 300), 50u);  // rank 0 reckons as rank 1
    EXPECT_EQ(AbandonMeritLoss(1, 260), 10u);
}

TEST_F(MissionReckoning, MeritOfAReport) {
    struct Case {
        uint32_t value, expected, weight, merit;
    } cases[] = {
        {21, 4, 2, 150},  // above five times the amount: 75 x weight
        {20, 4, 2, 150},  // exactly five times: 20 x 2 x 15 / 4
        {3, 4, 2, 22},
        {0, 4, 3, 0},
    };
    // The division drops the fraction: 3 x 2 x 15 / 4 = 22.5 gives 22.
    for (const Case& c : cases) EXPECT_EQ(ReportMerit({c.value, c.expected}, c.weight), c.merit) << c.value;
}

TEST_F(MissionReckoning, ReportValuesByKind) {
    Mission(9, 30, 1000);
    EXPECT_EQ(ReadMissionReport(9).value, 30u);
    EXPECT_EQ(ReadMissionReport(9).expected, 40u);
    Mission(9, 30, 10);  // amount / 25 = 0 counts as 1
    EXPECT_EQ(ReadMissionReport(9).expected, 1u);
    Mission(33, 3, 0);
    EXPECT_EQ(ReadMissionReport(33).value, 30u);
    EXPECT_EQ(ReadMissionReport(33).expected, 4u);
    Mission(7, 0, 100);
    PlayerStateSetMissionValue(1, 400);
    EXPECT_EQ(ReadMissionReport(7).value, 400u);
    EXPECT_EQ(ReadMissionReport(7).expected, 250u);
    // The result and amount of 9 do not count for this kind; expected is still 1, which keeps it
    // usable as a divisor.
    Mission(30, 9, 9);
    EXPECT_EQ(ReadMissionReport(30).value, 0u);
    EXPECT_EQ(ReadMissionReport(30).expected, 1u);
}

TEST_F(MissionReckoning, IntelligenceReportsCountKnownHoldings) {
    constexpr uint32_t kClan = 4;
    PlaceHolding(10, 1, 1, HOLDING_CASTLE, kClan);
    PlaceHolding(11, 2, 1, HOLDING_TOWN, kClan);
    PlaceHolding(12, 3, 1, HOLDING_MANOR, kClan);
    for (uint32_t h : {10u, 11u, 12u}) {
        HoldingSetIntelTimer(h, 3);
        HoldingSetIntelTown(h, 1);
        HoldingSetIntelGarrison(h, 2);
        HoldingSetIntelStores(h, 1);
    }
    HoldingSetIntelTimer(12, 0);
    // The target is a holding for kind 4 but a clan for kind 20. The castle's levels add up to 1 +
    // 2 + 1 = 4.
    Mission(4, 0, 0, 10);
    EXPECT_EQ(ReadMissionReport(4).value, 4u);
    Mission(20, 0, 0, kClan);
    // A wrong total is put in first, to show that reading the report overwrites it.
    PlayerStateSetMissionValue(0, 99);
    EXPECT_EQ(ReadMissionReport(20).value, 4u);  // the town is not counted, the manor unknown
    EXPECT_EQ(PlayerStateGetMissionValue(0), 4);
}

TEST_F(MissionReckoning, TalentReportScoutsTheFound) {
    MakeOfficer(7, 255, RANK_RONIN);
    PersonSetAcquainted(7, 1);
    MakeOfficer(8, 255, RANK_RONIN);
    // Both ronin are without a clan; only 7 is acquainted, and reading the report marks him alone
    // as scouted.
    Mission(3, 2, 0);
    EXPECT_EQ(ReadMissionReport(3).expected, 100u);
    EXPECT_TRUE(PersonIsScouted(7));
    EXPECT_FALSE(PersonIsScouted(8));
}

TEST_F(MissionReckoning, ClearingTakesEveryTrace) {
    Mission(12, 5, 800);
    OfficerSetMissionDaysLeft(0, 20);
    PlayerStateSetMissionValue(0, 7);
    PlayerStateSetMissionValue(1, 8);
    ClearPlayerMission();
    EXPECT_FALSE(PersonIsOnMission(0));
    // The kind goes back to 255, not 0, while the numbers go to 0.
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    EXPECT_EQ(OfficerGetMissionAmount(0), 0u);
    EXPECT_EQ(OfficerGetMissionResult(0), 0u);
    EXPECT_EQ(OfficerGetMissionDaysLeft(0), 0u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 0);
}

}  // namespace
