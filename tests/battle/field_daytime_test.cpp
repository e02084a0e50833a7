// The field daytime: the turn order of a pass (rows, sides alternating,
// initiative draws), the walk toward a fence, the player's order menu, a
// pass cut short by a decision, and the units that cannot act.
#include "battle/field_daytime.h"

#include <algorithm>
#include <vector>

#include "battle/field_morning.h"
#include "battle/unit_orders.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/game_state.h"

namespace {

using FieldDaytimeTest = BattleTest;

// Every unit off the field; then the listed ones standing, without generals.
void Stand(std::initializer_list<std::pair<uint32_t, BattleCell>> units) {
    // Clearing all units first keeps those placed by the map or an earlier call from standing in
    // the way or taking a turn.
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        BattleUnitSetGeneral(u, BATTLE_NO_ID);
    }
    for (const auto& [u, cell] : units) {
        BattleUnitSetStatus(u, UNIT_READY);
        BattleUnitSetCell(u, cell);
        // Equal strength, morale and fatigue leave the cells as the difference between the units.
        // Facing, order and move points are not set here; a test that needs them sets them after
        // this call.
        BattleUnitSetSoldiers(u, 500);
        BattleUnitSetMorale(u, 60);
        BattleUnitSetFatigue(u, 20);
    }
}

std::vector<uint32_t> TurnOrder() {
    // The copy keeps the 255 of an unused place, so the tests can check where the order ends.
    std::vector<uint32_t> order;
    for (uint8_t u : BattleTurnOrder) order.push_back(u);
    return order;
}

TEST_F(FieldDaytimeTest, SortUnitsByRowPutsTheChosenEndFirst) {
    OpenMap(BATTLE_MODE_FIELD);
    // Side 0 is the player's side here (he is in neither): forward is row 0.
    Stand({{0, BattleCellAt(2, 10)},
           {1, BattleCellAt(1, 7)},
           {2, BattleCellAt(3, 8)},
           {5, BattleCellAt(2, 0)},
           {6, BattleCellAt(3, 4)},
           {7, BattleCellAt(1, 2)}});
    uint8_t own[] = {0, 1, 2};
    // The sort works in place on the unit numbers. With 0 as the last argument the foremost row
    // comes first: units 1, 2 and 0 stand on rows 7, 8 and 10. With 1 the same rows are taken from
    // the rear.
    SortUnitsByRow(0, own, 3, 0);
    EXPECT_EQ(std::vector<uint8_t>(own, own + 3), (std::vector<uint8_t>{1, 2, 0}));
    SortUnitsByRow(0, own, 3, 1);
    EXPECT_EQ(std::vector<uint8_t>(own, own + 3), (std::vector<uint8_t>{0, 2, 1}));
    uint8_t other[] = {5, 6, 7};
    // Side 1 looks the other way, so its foremost unit has the highest row: unit 6 on row 4, then
    // 7 on row 2, then 5 on row 0.
    SortUnitsByRow(1, other, 3, 0);
    EXPECT_EQ(std::vector<uint8_t>(other, other + 3), (std::vector<uint8_t>{6, 7, 5}));
}

TEST_F(FieldDaytimeTest, TheTurnOrderAlternatesSidesPlaceByPlace) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    // Each side stands on a single row, so the row decides nothing within a side and the units
    // keep the order of their numbers.
    Stand({{0, BattleCellAt(2, 8)},
           {1, BattleCellAt(1, 8)},
           {2, BattleCellAt(3, 8)},
           {3, BattleCellAt(0, 8)},
           {4, BattleCellAt(4, 8)},
           {5, BattleCellAt(2, 2)},
           {6, BattleCellAt(3, 2)},
           {7, BattleCellAt(1, 2)},
           {8, BattleCellAt(4, 2)},
           {9, BattleCellAt(0, 2)}});
    // The initiative is drawn at random, so several seeds are tried; the draw may swap the two
    // units of a place but not move a unit to another place.
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        RandomSetSeedForTesting(seed);
        FieldBuildTurnOrder();
        const std::vector<uint32_t> order = TurnOrder();
        for (uint32_t k = 0; k < 5; ++k) {
            // Place k holds unit k of each side, in either order.
            const uint32_t a = order[2 * k], b = order[2 * k + 1];
            EXPECT_EQ(std::min(a, b), k) << "seed " << seed;
            EXPECT_EQ(std::max(a, b), k + 5) << "seed " << seed;
        }
    }
}

TEST_F(FieldDaytimeTest, ASideWithFewerUnitsLeavesTheOthersToActLast) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    Stand({{0, BattleCellAt(2, 8)},
           {1, BattleCellAt(1, 8)},
           {2, BattleCellAt(3, 8)},
           {5, BattleCellAt(2, 2)},
           {6, BattleCellAt(3, 2)},
           {7, BattleCellAt(1, 2)},
           {8, BattleCellAt(4, 2)},
           {9, BattleCellAt(0, 2)}});
    FieldBuildTurnOrder();
    const std::vector<uint32_t> order = TurnOrder();
    // Three units against five: the first three places take the entries 0 to 5 in pairs, units 8
    // and 9 follow at 6 and 7 without a counterpart, and the last two entries stay 255.
    EXPECT_EQ(order[6], 8u);
    EXPECT_EQ(order[7], 9u);
    EXPECT_EQ(order[8], 255u);
    EXPECT_EQ(order[9], 255u);
    // Under 迎击 the rear rows act first.
    BattleUnitSetCell(2, BattleCellAt(3, 10));
    BattleSideSetPolicy(0, 2);
    // Unit 2, now on row 10, is the rearmost of side 0 and so comes first for its side. The
    // initiative still decides which side opens, hence entry 0 or entry 1.
    FieldBuildTurnOrder();
    EXPECT_TRUE(BattleTurnOrder[0] == 2 || BattleTurnOrder[1] == 2);
}

TEST_F(FieldDaytimeTest, NightPlansIgnoreABadSide) {
    NightSetAction(1, NIGHT_GUARD);
    NightSetUnit(1, 7);
    // Side 2 does not exist. Setting its plan must not touch that of side 1, which is read again
    // below, and asking for it gives 255.
    NightSetAction(2, NIGHT_RAID);
    NightSetUnit(2, 3);
    EXPECT_EQ(NightGetAction(1), uint32_t(NIGHT_GUARD));
    EXPECT_EQ(NightGetUnit(1), 7u);
    EXPECT_EQ(NightGetAction(2), 255u);
    EXPECT_EQ(NightGetUnit(2), 255u);
    NightPlansClear();
    // A cleared plan is a rest with no unit named, not the 255 of a bad side.
    EXPECT_EQ(NightGetAction(1), uint32_t(NIGHT_REST));
    EXPECT_EQ(NightGetUnit(1), 255u);
}

class FieldDaytimeWorldTest : public FieldDaytimeTest {
protected:
    // Weather and training are fixed and the training is equal, so the tests do not depend on what
    // the loaded world holds for them.
    void SetUp() override {
        FieldDaytimeTest::SetUp();
        LoadWorld(0);
        OpenMap(BATTLE_MODE_FIELD);
        BattleSetPhase(BATTLE_PHASE_DAY);
        BattleSetDayPart(DAY_PART_FIRST);
        GameStateSetWeather(0);
        BattleSideSetTraining(0, 50);
        BattleSideSetTraining(1, 50);
    }
    // A unit on a cell, facing, with an order and move points.
    static void Ready(uint32_t u, BattleCell cell, uint32_t facing, uint32_t order, uint32_t moves) {
        // Walking changes the cell, the facing and the move points, so a test calls this again
        // before each further walk of a unit.
        BattleUnitSetCell(u, cell);
        BattleUnitSetFacing(u, facing);
        BattleUnitSetOrder(u, order);
        BattleUnitSetMoves(u, moves);
    }
};

// The fence line on row 5: the other side's walk strikes it in its first
// step only; the player's side never does.
TEST_F(FieldDaytimeWorldTest, OnlyTheOtherSideStrikesTheFenceAndOnlyInItsFirstStep) {
    Stand({{0, BattleCellAt(2, 10)},
           {1, BattleCellAt(1, 6)},
           {5, BattleCellAt(2, 0)},
           {6, BattleCellAt(3, 4)},
           {7, BattleCellAt(4, 3)}});
    // The fence spans the whole width of five cells, so no walk can pass beside it. The flag is
    // set along with the cells.
    for (int x = 0; x < 5; ++x) BattleCellSetObject(BattleCellAt(x, 5), 2);
    BattleSetFlagBits(BATTLE_FLAG_FENCE, 1);
    // Unit 6 already stands next to the fence, so its first step meets it: the object on the cell
    // goes from 2 to 3 or more, and the blow uses up all its move points.
    Ready(6, BattleCellAt(3, 4), 2, UNIT_ORDER_ATTACK, 6);
    UnitMoveByOrder(6);
    EXPECT_GE(BattleCellObject(BattleCellAt(3, 5)), 3u);
    EXPECT_EQ(BattleUnitGetMoves(6), 0u);
    // Unit 7 starts one row further back. Its first step brings it to row 4, and the fence is met
    // in the second, so the object stays 2.
    Ready(7, BattleCellAt(4, 3), 2, UNIT_ORDER_ATTACK, 6);
    UnitMoveByOrder(7);
    EXPECT_EQ(BattleUnitGetCell(7), BattleCellAt(4, 4)) << "one step, then the fence stops it";
    EXPECT_EQ(BattleCellObject(BattleCellAt(4, 5)), 2u);
    // Unit 1 comes from the other side of the fence, facing row 0. It stays where it is, leaves
    // the fence whole and keeps 3 of its 6 points.
    Ready(1, BattleCellAt(1, 6), 0, UNIT_ORDER_ATTACK, 6);
    UnitMoveByOrder(1);
    EXPECT_EQ(BattleCellObject(BattleCellAt(1, 5)), 2u);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 6));
    EXPECT_EQ(BattleUnitGetMoves(1), 3u) << "a hold";
}

// The walk: a turn costs 1 of its own budget, a step 2; an occupied cell ends it.
TEST_F(FieldDaytimeWorldTest, TheWalkTurnsStepsAndStopsAtAUnit) {
    Stand({{0, BattleCellAt(2, 10)}, {1, BattleCellAt(1, 9)}, {2, BattleCellAt(1, 6)}, {5, BattleCellAt(2, 0)}});
    // The turn from facing 1 to 0 and two steps cost 1 + 2 + 2 = 5. Row 7 is also as far as it can
    // get, since unit 2 stands on row 6.
    Ready(1, BattleCellAt(1, 9), 1, UNIT_ORDER_ATTACK, 5);
    UnitMoveByOrder(1);
    EXPECT_EQ(BattleUnitGetFacing(1), 0u);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 7)) << "turn, step, step";
    // With 6 fresh points and the right facing, the unit ahead is what holds it back, not the
    // cost.
    Ready(1, BattleCellAt(1, 7), 0, UNIT_ORDER_ATTACK, 6);
    UnitMoveByOrder(1);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 7)) << "unit 2 stands ahead";
    // Order 3 goes one row back and no further.
    Ready(2, BattleCellAt(1, 6), 2, UNIT_ORDER_FALL_BACK, 6);
    UnitMoveByOrder(2);
    EXPECT_EQ(BattleUnitGetCell(2), BattleCellAt(1, 6)) << "unit 1 stands behind";
    // It already faces the rear, so no turn is needed, and 6 points would pay for three steps; the
    // order still ends after one row.
    Ready(1, BattleCellAt(1, 7), 2, UNIT_ORDER_FALL_BACK, 6);
    UnitMoveByOrder(1);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 8));
}

TEST_F(FieldDaytimeWorldTest, AUnitWithoutMovePointsOrOutOfTheFieldDoesNothing) {
    Stand({{0, BattleCellAt(2, 10)}, {1, BattleCellAt(1, 8)}, {5, BattleCellAt(2, 0)}});
    Ready(1, BattleCellAt(1, 8), 0, UNIT_ORDER_ATTACK, 0);
    FieldExecuteUnitOrder(1);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 8));
    // The points are filled up again, so that now the status alone has to stop the unit.
    BattleUnitSetMoves(1, 6);
    BattleUnitSetStatus(1, UNIT_WITHDRAWN);
    FieldExecuteUnitOrder(1);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 8));
    // The transcript was not cleared in between, so this covers both attempts.
    EXPECT_EQ(presenter_.Count("anim"), 0u);
}

// Muskets in rain fight like foot: they never shoot.
TEST_F(FieldDaytimeWorldTest, MusketsInTheRainCannotFire) {
    Stand({{0, BattleCellAt(2, 10)}, {1, BattleCellAt(2, 6)}, {5, BattleCellAt(2, 0)}, {6, BattleCellAt(2, 5)}});
    BattleUnitSetType(1, UNIT_MUSKET);
    // Both of these weathers must keep the muskets from firing.
    for (uint32_t weather : {2u, 3u}) {
        GameStateSetWeather(weather);
        // A fight has random parts, so one quiet turn would prove little; ten in each weather make
        // a shot that is merely unlikely show up.
        for (int i = 0; i < 10; ++i) {
            presenter_.ClearTranscript();
            Ready(1, BattleCellAt(2, 6), 0, UNIT_ORDER_HOLD_AND_FIGHT, 6);
            FieldExecuteUnitOrder(1);
            EXPECT_EQ(presenter_.Count("anim gunfire"), 0u);
            EXPECT_EQ(presenter_.Count("anim melee 1 6"), 1u);
            // A melee can cost both units soldiers, morale and even their place on the field, so
            // they are restored and the next round starts from the same state.
            for (uint32_t u : {1u, 6u}) {
                BattleUnitSetStatus(u, UNIT_READY);
                BattleUnitSetSoldiers(u, 500);
                BattleUnitSetMorale(u, 60);
            }
        }
    }
}

// The player's unit: no click keeps the AI's order; a click opens the menu,
// "鼓舞部队" is refused at full morale, a confirmed entry sets its order.
TEST_F(FieldDaytimeWorldTest, ThePlayerOrdersHisUnitThroughTheMenu) {
    Stand({{0, BattleCellAt(2, 10)}, {1, BattleCellAt(1, 8)}, {5, BattleCellAt(2, 0)}});
    // Officer 0 is the player, which makes unit 1 his to order.
    BattleUnitSetGeneral(1, 0);
    BattleSideSetPolicy(0, POLICY_ATTACK);
    // The answers are used up in turn: 1 for a click or 0 for none, then the menu entry from 0, or
    // -1 to cancel, then 1 for yes or 0 for no. In "taunt after a no", entry 1 is chosen and
    // declined, the menu returns, and entry 1 is chosen again and confirmed. At morale 99, entry 0
    // is refused without a question, and 5 then leaves the menu.
    struct Case {
        const char* what;
        std::initializer_list<int> answers;
        uint32_t morale, order;
    } cases[] = {
        {"no click", {0}, 60, UNIT_ORDER_ADVANCE_FIRE},
        {"the army's policy", {1, 5}, 60, UNIT_ORDER_ADVANCE_FIRE},
        {"a cancel", {1, -1}, 60, UNIT_ORDER_ADVANCE_FIRE},
        {"encourage", {1, 0, 1}, 60, UNIT_ORDER_ENCOURAGE},
        {"taunt after a no", {1, 1, 0, 1, 1}, 60, UNIT_ORDER_TAUNT},
        {"stand by", {1, 2, 1}, 60, UNIT_ORDER_STAND_BY},
        {"fall back", {1, 3, 1}, 60, UNIT_ORDER_FALL_BACK},
        {"encourage at 99", {1, 0, 5}, 99, UNIT_ORDER_ADVANCE_FIRE},
    };
    for (const Case& c : cases) {
        presenter_.ClearTranscript();
        presenter_.Script(c.answers);
        BattleUnitSetMorale(1, c.morale);
        // This stands for the order the AI has already given, which the cases without a new order
        // must leave in place.
        BattleUnitSetOrder(1, UNIT_ORDER_ADVANCE_FIRE);
        FieldPlayerUnitTurn(1);
        EXPECT_EQ(BattleUnitGetOrder(1), c.order) << c.what;
        EXPECT_EQ(presenter_.Count("narrate 828"), c.morale == 99 ? 1u : 0u) << c.what;
    }
}

// A pass stops at the turn that decides the battle: nobody after it acts
// and the day part stays.
TEST_F(FieldDaytimeWorldTest, APassStopsWhenATurnDecidesTheBattle) {
    // Unit 0 is one step from row 0 and the cell ahead of it is free, as unit 5 stands in column
    // 4; its first move decides the battle.
    Stand({{0, BattleCellAt(2, 1)}, {5, BattleCellAt(4, 0)}, {6, BattleCellAt(0, 6)}});
    BattleSideSetPolicy(0, POLICY_BREAK_THROUGH);
    BattleSideSetPolicy(1, POLICY_MEET);
    BattleUnitSetFacing(0, 0);
    for (uint32_t u : {0u, 5u, 6u}) BattleUnitSetMoves(u, 6);
    // The order is written by hand, because a drawn initiative could let unit 6 act before the
    // deciding turn. 255 marks the unused entries.
    std::fill(std::begin(BattleTurnOrder), std::end(BattleTurnOrder), uint8_t(255));
    BattleTurnOrder[0] = 0;
    BattleTurnOrder[1] = 6;
    FieldRunPass();
    EXPECT_EQ(BattleGetResult(), 8u) << "side 0's command unit on row 0";
    EXPECT_EQ(BattleUnitGetCell(6), BattleCellAt(0, 6));
    // The full 6 points show that unit 6 had no turn at all, not just that it ended where it
    // began.
    EXPECT_EQ(BattleUnitGetMoves(6), 6u);
    // Called on a battle already decided, the passes must not move the day on.
    FieldRunPasses();
    EXPECT_EQ(BattleGetDayPart(), uint32_t(DAY_PART_FIRST));
}

}  // namespace
