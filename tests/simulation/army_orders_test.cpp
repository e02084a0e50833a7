// The daily march: order handlers, rice, blocked paths, sieges from the
// neighbouring cell, idle orders and the map scene.
#include <gtest/gtest.h>

#include "simulation/army_orders.h"
#include "tests/simulation/armies_fixture.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/holding.h"

namespace {

// Clan 1, led by officer 20, holds holding 0 at (2, 5), and clan 2, led by officer 30, holds
// holding 1 at (30, 15). Tests place armies with March, and clear the day action by hand where a
// further day's step is wanted.
class ArmyOrdersTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        ClanWithSeat(1, 20, 0, 2, 5);
        ClanWithSeat(2, 30, 1, 30, 15);
    }
    // Army a of clan 1 at (x, y) under order `order`, home holding 0, with rice.
    static void March(uint32_t a, uint32_t x, uint32_t y, uint32_t order, uint32_t tx, uint32_t ty,
                      uint32_t troops = 1000, uint32_t rice = 5000) {
        MakeArmy(a, 1, x, y, troops);
        ArmyRecord(a)[ARMY_OFF_STATE] = ArmyRecord(a)[ARMY_OFF_STATE + 1] = 0;
        ArmySetMorale(a, 90);
        ArmySetOrderKind(a, order);
        ArmySetHomeHolding(a, 0);
        ArmySetRice(a, rice);
        ArmySetTargetX(a, tx);
        ArmySetTargetY(a, ty);
    }
};

// A tenth of 1,000 troops is 100, so 99 rice turns the army for home and 100 lets it march on.
// From x 5, the day's two cells lead to 3, toward the seat at x 2, or to 7, toward the target.
TEST_F(ArmyOrdersTest, TurnsHomeWhenRiceIsBelowATenthOfTheTroops) {
    struct Case {
        uint32_t rice;
        uint32_t order;
        uint32_t x;
    };
    for (Case c : {Case{99, ARMY_ORDER_RETURN_HOME, 3}, Case{100, ARMY_ORDER_MARCH, 7}}) {
        March(7, 5, 5, ARMY_ORDER_MARCH, 12, 5, 1000, c.rice);
        ArmySetDayAction(7, 0);
        EXPECT_EQ(ArmyDailyStep(7), 1u);
        EXPECT_EQ(ArmyGetOrderKind(7), c.order) << "rice " << c.rice;
        EXPECT_EQ(ArmyGetX(7), c.x) << "rice " << c.rice;
        EXPECT_EQ(ArmyGetDayAction(7), 2u);
        ArmyDisband(7);
    }
}

// The land is a single row, so army 7 cannot walk round army 8 at x 3. Fresh, it covers two cells
// and lands beyond at 4; at fatigue 80 it stays at 2. Army 8 keeps its grid cell in both cases.
TEST_F(ArmyOrdersTest, JumpsAnArmyOnItsPathOnlyWhenItsSpeedAllows) {
    Sea();
    Land(0, 5, 20, 5, 0);
    for (uint32_t fatigue : {0u, 80u}) {
        March(7, 2, 5, ARMY_ORDER_MARCH, 10, 5);
        ArmySetFatigue(7, fatigue);
        March(8, 3, 5, ARMY_ORDER_WAIT, 3, 5);
        ArmyDailyStep(7);
        EXPECT_EQ(ArmyGetX(7), fatigue == 0 ? 4u : 2u) << "fatigue " << fatigue;
        EXPECT_EQ(ArmyGridGet(3, 5), 8u);
        EXPECT_EQ(ArmyGridGet(ArmyGetX(7), 5), 7u);
        ArmyDisband(7);
        ArmyDisband(8);
    }
}

TEST_F(ArmyOrdersTest, ReachingTheTargetCellWaitsOrHolds) {
    March(7, 8, 5, ARMY_ORDER_MARCH, 10, 5);
    ArmyDailyStep(7);
    EXPECT_EQ(ArmyGetX(7), 10u);
    EXPECT_EQ(ArmyGetOrderKind(7), ARMY_ORDER_WAIT);
    // This target too lies within the day's two cells. The order that brought the army decides
    // what follows: a plain march ends in waiting, an engaging march in holding.
    March(8, 8, 7, ARMY_ORDER_MARCH_ENGAGE, 9, 7);
    ArmyDailyStep(8);
    EXPECT_EQ(ArmyGetOrderKind(8), ARMY_ORDER_HOLD);
}

TEST_F(ArmyOrdersTest, IdleOrdersAndTheMapSceneMoveNothing) {
    March(7, 5, 5, ARMY_ORDER_WAIT, 12, 5);
    March(8, 5, 7, ARMY_ORDER_DISBAND, 12, 7);
    March(9, 5, 9, ARMY_ORDER_MARCH, 12, 9);
    GameStateSetScene(SCENE_MAP);
    ArmiesDailyStep();
    EXPECT_EQ(ArmyGetX(9), 5u);
    // The pass under the map scene does not use up the day, so army 9 can still march once the
    // scene changes.
    EXPECT_EQ(ArmyGetDayAction(9), 0u);
    GameStateSetScene(SCENE_WORLD_STEP);
    ArmiesDailyStep();
    EXPECT_EQ(ArmyGetX(7), 5u);
    EXPECT_EQ(ArmyGetX(8), 5u);
    EXPECT_EQ(ArmyGetOrderKind(8), ARMY_ORDER_DISBAND);
    EXPECT_EQ(ArmyGetX(9), 7u);
    // Acted once: a second pass on the same day does nothing.
    ArmiesDailyStep();
    EXPECT_EQ(ArmyGetX(9), 7u);
}

TEST_F(ArmyOrdersTest, EngagedOrAttackedArmiesDoNotActByThemselves) {
    March(7, 5, 5, ARMY_ORDER_MARCH, 12, 5);
    ArmySetEngagement(7, 2);
    EXPECT_EQ(ArmyDailyStep(7), 0u);
    // Cleared first, so that the second refusal can come only from the chasing mark.
    ArmySetEngagement(7, 0);
    ArmySetChasingArmy(7, 1);
    EXPECT_EQ(ArmyDailyStep(7), 0u);
    EXPECT_EQ(ArmyGetX(7), 5u);
}

// A battle marks its armies engagement 2 before each daily step; they stand
// still until the day end clears the mark.
TEST_F(ArmyOrdersTest, ArmiesMarkedByABattleSkipEveryStepUntilTheDayEnd) {
    March(7, 5, 5, ARMY_ORDER_MARCH, 12, 5);
    March(8, 5, 7, ARMY_ORDER_MARCH, 12, 7);
    for (int step = 0; step < 3; ++step) {
        ArmySetEngagement(7, 2);
        ArmiesDailyStep();
        EXPECT_EQ(ArmyGetX(7), 5u);
        EXPECT_EQ(ArmyGetDayAction(7), 0u);
    }
    // Army 8, unmarked, shows that the passes did run: it moved from 5 to 7 in the first, and its
    // spent day action held it there in the other two.
    EXPECT_EQ(ArmyGetX(8), 7u);
    for (uint32_t a : {7u, 8u}) {
        ArmySetDayAction(a, 0);
        ArmySetEngagement(a, 0);
    }
    ArmiesDailyStep();
    EXPECT_EQ(ArmyGetX(7), 7u);
    EXPECT_EQ(ArmyGetX(8), 9u);
}

TEST_F(ArmyOrdersTest, TheSiegeStartsFromTheNeighbouringCellAndNotWhileAnArmyStandsOnTheHolding) {
    Castle(2, 6, 5, 2, 5000);
    for (bool occupied : {false, true}) {
        // The vacant case leaves the holding in battle, so the mark is cleared before the occupied
        // case.
        HoldingSetInBattle(2, 0);
        March(7, 2, 5, ARMY_ORDER_ATTACK_HOLDING, 6, 5, 5000);
        ArmySetTargetHolding(7, 2);
        if (occupied) {
            MakeArmy(9, 2, 6, 5, 100);
            ArmySetOrderKind(9, ARMY_ORDER_WAIT);
        }
        ArmyDailyStep(7);
        EXPECT_EQ(ArmyGetX(7), 4u);
        ArmySetDayAction(7, 0);
        ArmyDailyStep(7);
        // The second step covers one cell, not two, because the holding itself is at x 6. Both
        // cases stop here, but only the vacant holding comes under siege.
        EXPECT_EQ(ArmyGetX(7), 5u) << "occupied " << occupied;
        EXPECT_EQ(ArmyGetPhase(7), occupied ? 0u : 2u);
        EXPECT_EQ(HoldingIsInBattle(2), occupied ? 0u : 1u);
        ArmyDisband(7);
        ArmyDisband(9);
    }
}

// From x 5, army 12 is three cells away, army 9 six and army 8 twelve. The lowest number within
// ten wins, not the nearest army. The first step only changes the order, and the target holding
// field then carries an army number.
TEST_F(ArmyOrdersTest, ASeekerPursuesTheLowestHostileArmyWithinTenStepsAndClashesWithIt) {
    March(7, 5, 5, ARMY_ORDER_SEEK_ARMY, 0, 0, 3000);
    for (uint32_t a : {12u, 9u, 8u}) {
        MakeArmy(a, 2, a == 12 ? 8 : (a == 9 ? 11 : 17), 5, 600);
        ArmySetOrderKind(a, ARMY_ORDER_WAIT);
        ArmySetHomeHolding(a, 1);
        ArmySetMorale(a, 90);
    }
    ArmyDailyStep(7);
    // Army 8 stands 12 steps away: army 9 is the lowest within reach.
    EXPECT_EQ(ArmyGetOrderKind(7), ARMY_ORDER_PURSUE);
    EXPECT_EQ(ArmyGetTargetHolding(7), 9u);
    ArmySetDayAction(7, 0);
    ArmyDailyStep(7);
    EXPECT_EQ(ArmyGetX(7), 7u);
    // Army 12 stands on the way: the pursuit passes over it to 9 and goes on.
    ArmySetDayAction(7, 0);
    ArmyDailyStep(7);
    EXPECT_EQ(ArmyGetX(7), 9u);
    EXPECT_EQ(ArmyGetPhase(7), 0u);
    ArmySetDayAction(7, 0);
    ArmyDailyStep(7);
    // One cell short of army 9 the pursuer stops and the clash begins. The chasing mark on army 9
    // keeps it from acting by itself.
    EXPECT_EQ(ArmyGetX(7), 10u);
    EXPECT_EQ(ArmyGetPhase(7), 1u);
    EXPECT_EQ(ArmyGetTargetHolding(7), 9u);
    EXPECT_EQ(ArmyIsChasingArmy(9), 1u);
}

// An enemy clan's holding bars the seeker's own distance field, so what it
// finds are the unowned temples and manors near it.
TEST_F(ArmyOrdersTest, ASeekerOfHoldingsAttacksTheLowestScoredOneWithinTenSteps) {
    // Holding 2 tests the distance limit: 25 columns away, it would score 25 + 400 = 425 and beat
    // holding 3's 607 if it were within reach.
    for (uint32_t h : {5u, 3u, 2u}) Castle(h, h == 5 ? 9 : (h == 3 ? 12 : 30), 5, CLAN_NONE, 1000, HOLDING_MANOR);
    Castle(4, 8, 5, 2, 1000);
    March(7, 5, 5, ARMY_ORDER_SEEK_HOLDING, 0, 0, 3000);
    ArmyDailyStep(7);
    // Scores d + 200 × h: holding 3 (7 + 600) beats holding 5 (4 + 1000).
    EXPECT_EQ(ArmyGetOrderKind(7), ARMY_ORDER_ATTACK_HOLDING);
    EXPECT_EQ(ArmyGetTargetHolding(7), 3u);
    EXPECT_EQ(ArmyGetX(7), 5u);
}

TEST_F(ArmyOrdersTest, ReturningHomeEntersTheHomeHolding) {
    March(7, 2, 6, ARMY_ORDER_RETURN_HOME, 0, 0, 1000);
    ArmySetRice(7, 700);
    ArmyRecord(7)[ARMY_OFF_TARGET] = 255;  // no holding in byte 7: the arrival settles nothing
    const uint32_t before = HoldingGetSoldiers(0);
    ArmyDailyStep(7);
    // The first step only reaches the home cell. The second takes the army in: its troops join the
    // garrison, and the grid cell returns to 255, no army.
    EXPECT_EQ(ArmyGetY(7), 5u);
    ArmySetDayAction(7, 0);
    ArmyDailyStep(7);
    EXPECT_FALSE(ArmyIsActive(7));
    EXPECT_EQ(HoldingGetSoldiers(0), before + 1000);
    EXPECT_EQ(ArmyGridGet(2, 5), 255u);
}

}  // namespace
