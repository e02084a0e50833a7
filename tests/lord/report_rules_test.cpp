// The reckoning of mission reports on a small world: merit, penalties,
// the idle duty, item worths, partners' results and the measures by kind.
#include <gtest/gtest.h>

#include <array>

#include "engine/random.h"
#include "lord/castle_scene.h"
#include "lord/retainer_reports.h"
#include "tests/lord/lord_fixture.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/report_rules.h"

namespace {

using ReportRules = LordFixture;

// The merit is 15 x weight x achieved / planned in whole numbers, capped at 75 x weight, here 150.
// Formula and cap meet at five times the plan (30 x 50 / 10 = 150), so there is no jump between
// them.
TEST(ReportRulesPure, MissionMeritAtWeightTwo) {
    struct Case {
        uint32_t planned, achieved, merit;
    } cases[] = {
        {0, 0, 150},    // planned 0: the full merit
        {0, 7, 150},    // whatever was achieved
        {10, 3, 9},     // 15 x 2 x 3 / 10
        {10, 50, 150},  // exactly five times: by the formula
        {10, 51, 150},  // above five times: the cap
        {2, 11, 150},   // 5 x 2 < 11
        {2, 10, 150},   // 15 x 2 x 10 / 2
        {4, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionMerit(c.planned, c.achieved, 2), c.merit) << c.planned << "/" << c.achieved;
}

// The rows come in pairs on either side of each step: 105, 90, 75 and 60 are the lowest merits
// that earn 7, 5, 4 and 3. A worth of 6 is skipped, and below 60 there is no item.
TEST(ReportRulesPure, ItemWorthByMerit) {
    struct Case {
        uint32_t merit, worth;
    } cases[] = {{105, 7}, {104, 5}, {90, 5}, {89, 4}, {75, 4}, {74, 3}, {60, 3}, {59, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ReportItemWorth(c.merit, 2), c.worth) << c.merit;
}

TEST(ReportRulesPure, RewardRowsByKind) {
    struct Case {
        uint32_t kind;
        int row;
        uint32_t first, second;
    } cases[] = {{3, 0, 5, 10},  {33, 0, 5, 10},      {20, 1, 7, 0xFF},     {9, 4, 2, 10},      {27, 8, 0, 0xFF},
                 {24, 9, 9, 10}, {1, -1, 0xFF, 0xFF}, {22, -1, 0xFF, 0xFF}, {0, -1, 0xFF, 0xFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReportRewardRow(c.kind), c.row) << c.kind;
        // Both start at 0, so the 0xFF that stands for no item kind has to be written by the call,
        // for row -1 as well.
        uint32_t first = 0, second = 0;
        ReportRewardItemKinds(c.row, &first, &second);
        EXPECT_EQ(first, c.first) << c.kind;
        EXPECT_EQ(second, c.second) << c.kind;
    }
}

// Floor and scale double with each rank above 1: rank 5 gives 250 x 16 = 4000 and 20 x 16 = 320.
// Rank 0 is treated as rank 1.
TEST_F(ReportRules, FloorAndScaleByRank) {
    struct Case {
        uint32_t rank, floor, scaled;
    } cases[] = {{0, 250, 20}, {1, 250, 20}, {2, 500, 40}, {3, 1000, 80}, {5, 4000, 320}};
    for (const Case& c : cases) {
        PersonSetRank(0, c.rank);
        EXPECT_EQ(PlayerMeritFloor(), c.floor) << c.rank;
        EXPECT_EQ(PlayerRankScaled(20), c.scaled) << c.rank;
    }
}

// The loss d is n scaled by rank, so 20 at rank 3 costs 80. Displeasure rises only where the floor
// cuts the loss short or the merit already lies below it. A d larger than the whole merit is a
// case of its own: 10 less 50 ends at 0, not at the floor of 250, and displeasure stays.
TEST_F(ReportRules, PenaltiesNeverTakeMoreThanTheMeritNorShowALossNotMade) {
    struct Case {
        uint32_t rank, merit, n, rise;
        uint32_t after, displeasure, shown;
    } cases[] = {
        {3, 2000, 20, 10, 1920, 10, 80},  // d 80 fits: displeasure kept
        {3, 1050, 20, 10, 1000, 20, 50},  // would pass the floor: only what lies above it, + 10
        {3, 1080, 20, 10, 1000, 10, 80},  // exactly to the floor
        {1, 10, 50, 10, 0, 10, 10},       // rank 1, d above the merit: what was there
        {3, 900, 20, 10, 1000, 20, 0},    // below the floor: raised to it, nothing shown lost
        {0, 280, 50, 3, 250, 13, 30},     // rank 0 counts as rank 1
    };
    for (const Case& c : cases) {
        PersonSetRank(0, c.rank);
        OfficerSetMerit(0, c.merit);
        // The displeasure read below is this same stored number, so it is put back to 10 before
        // each case.
        PlayerStateSetLordTrust(10);
        const MeritPenalty p = ApplyMeritPenalty(c.n, c.rise);
        EXPECT_EQ(OfficerGetMerit(0), c.after) << c.rank << " " << c.merit;
        EXPECT_EQ(PlayerStateGetLordDispleasure(), c.displeasure) << c.rank << " " << c.merit;
        EXPECT_EQ(p.lost, c.shown) << c.rank << " " << c.merit;
    }
}

// The floor at rank 2 is 500, so merit 800 loses (800 - 500) / 5 = 60. At 502 the fifth rounds
// down to 0, yet displeasure still rises by 5. At or below the floor it rises by 10 instead, and
// unlike the penalty above, merit 100 is not lifted to the floor.
TEST_F(ReportRules, AnIdleDutyTakesAFifthAboveTheFloor) {
    PersonSetRank(0, 2);
    struct Case {
        uint32_t merit, after, displeasure, lost;
    } cases[] = {{800, 740, 15, 60}, {502, 502, 15, 0}, {500, 500, 20, 0}, {100, 100, 20, 0}};
    for (const Case& c : cases) {
        OfficerSetMerit(0, c.merit);
        PlayerStateSetLordTrust(10);
        EXPECT_EQ(ApplyIdleDutyPenalty(), c.lost) << c.merit;
        EXPECT_EQ(OfficerGetMerit(0), c.after) << c.merit;
        EXPECT_EQ(PlayerStateGetLordDispleasure(), c.displeasure) << c.merit;
    }
    PlayerStateSetLordTrust(95);
    OfficerSetMerit(0, 500);
    ApplyIdleDutyPenalty();
    EXPECT_EQ(PlayerStateGetLordDispleasure(), 99u) << "the displeasure stops at 99";
}

// R is a random draw, so each row gives the bounds of the result and not one value. For kind 9
// they run from 6000 / 75 = 80 up to 99, which leaves room for an R of at most 1499.
TEST_F(ReportRules, PartnerResultsByKindStopBelowTheFailedMark) {
    struct Case {
        uint32_t kind, amount, arithmetic, low, high;
    } cases[] = {
        {7, 1000, 1, 3333, 4166},  // (R + 4000) x 10 / 12
        {8, 3000, 0, 800, 1199},   // (R + 6000) x 4 / 30
        {9, 1500, 2, 80, 99},      // (6000 + R) / 75
        {10, 1200, 0, 20, 29},       {11, 21000, 0, 20, 29},
        {7, 60000, 3, 60000, 60000},  // far above: stored as the ceiling, never 0xFFFF
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            RandomSetSeedForTesting(seed);
            const uint32_t x = PartnerResult(c.kind, c.amount, c.arithmetic);
            EXPECT_GE(x, c.low) << c.kind;
            EXPECT_LE(x, c.high) << c.kind;
        }
    }
    EXPECT_EQ(PartnerResult(12, 1000, 3), 0u);
}

// Planned comes from the mission amount by a ratio for each kind, rounded down: kind 7 takes 1000
// x 2.5 = 2500, kind 12 takes 800 / 400 = 2. With 399, kind 12 plans 0, which MissionMerit rewards
// in full. Achieved is the stored result for most rows, but kind 7 reads mission value 1, with a
// negative one counted as 0, and kind 8 reads value 0.
TEST_F(ReportRules, MeasuresByKind) {
    constexpr uint32_t kTarget = 5;
    Castle(kTarget, 10, 5, 2, 40);
    HoldingSetSoldiers(kTarget, 399);
    struct Case {
        uint32_t kind, amount, result;
        int32_t value0, value1;
        uint32_t planned, achieved;
    } cases[] = {
        {3, 0, 2, 0, 0, 100, 2},          {5, 0, 6, 0, 0, 4, 6},        {7, 1000, 0, 0, 3000, 2500, 3000},
        {8, 1000, 0, 900, 0, 400, 900},   {7, 1000, 0, 0, -5, 2500, 0}, {9, 100, 3, 0, 0, 4, 3},
        {12, 399, 5, 0, 0, 0, 5},         {12, 800, 5, 0, 0, 2, 5},     {15, 2000, 1, 0, 0, 10, 1},
        {19, 300, 2600, 0, 0, 150, 2600}, {21, 0, 1, 0, 0, 1, 1},       {25, 0, 44, 0, 0, 64, 44},
        {27, 100, 7, 0, 0, 10, 7},        {33, 0, 1, 0, 0, 1, 1},       {30, 9, 9, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        OfficerSetMissionKind(0, c.kind);
        OfficerSetMissionTarget(0, kTarget);
        OfficerSetMissionAmount(0, c.amount);
        OfficerSetMissionResult(0, c.result);
        PlayerStateSetMissionValue(0, c.value0);
        PlayerStateSetMissionValue(1, c.value1);
        const MissionAmounts m = PlayerMissionAmounts(c.kind);
        EXPECT_EQ(m.planned, c.planned) << c.kind;
        EXPECT_EQ(m.achieved, c.achieved) << c.kind;
    }
    // Intelligence: the timer must run.
    HoldingSetIntelTimer(kTarget, 2);
    // Achieved is the sum of the three levels, 1 + 2 + 1 = 4.
    HoldingSetIntelTown(kTarget, 1);
    HoldingSetIntelGarrison(kTarget, 2);
    HoldingSetIntelStores(kTarget, 1);
    OfficerSetMissionTarget(0, kTarget);
    EXPECT_EQ(PlayerMissionAmounts(4).achieved, 4u);
    // For kind 20 the target is a clan, so this 2 is clan 2 and no longer a holding. Its one
    // informed castle gives the same 4.
    OfficerSetMissionTarget(0, 2);
    EXPECT_EQ(PlayerMissionAmounts(20).achieved, 4u);
    EXPECT_EQ(PlayerMissionAmounts(20).planned, 8u);
    // The levels stay stored, but once the timer is out they count for nothing.
    HoldingSetIntelTimer(kTarget, 0);
    EXPECT_EQ(PlayerMissionAmounts(20).achieved, 0u);
}

TEST_F(ReportRules, IntelligenceSpreadsFromTheNearestHolding) {
    constexpr uint32_t kFoe = 2;
    Castle(3, 30, 5, kFoe, 40);  // farthest
    Castle(4, 12, 5, kFoe, 41);  // nearest
    Castle(6, 20, 5, kFoe, 42);
    // Nearness is measured from the holding of the audience, which puts castle 4 first, then 6,
    // then 3.
    theAudience.holding = uint8_t(kHome);
    auto levels = [](uint32_t h) {
        return std::array<uint32_t, 4>{HoldingGetIntelTimer(h), HoldingGetIntelTown(h), HoldingGetIntelGarrison(h),
                                       HoldingGetIntelStores(h)};
    };
    SpreadClanIntel(kFoe, 1);
    EXPECT_EQ(levels(4), (std::array<uint32_t, 4>{3, 1, 0, 0}));
    EXPECT_EQ(levels(6), (std::array<uint32_t, 4>{0, 0, 0, 0}));
    // Seven points are dealt out afresh: six fill the three levels of castle 4 to 2 each, and the
    // seventh opens the town level of castle 6. The level castle 4 already had frees no extra
    // point.
    SpreadClanIntel(kFoe, 7);
    EXPECT_EQ(levels(4), (std::array<uint32_t, 4>{3, 2, 2, 2}));
    EXPECT_EQ(levels(6), (std::array<uint32_t, 4>{3, 1, 0, 0}));
    EXPECT_EQ(levels(3), (std::array<uint32_t, 4>{0, 0, 0, 0}));
    // A level is raised, never lowered.
    SpreadClanIntel(kFoe, 1);
    EXPECT_EQ(levels(4), (std::array<uint32_t, 4>{3, 2, 2, 2}));
}

}  // namespace
