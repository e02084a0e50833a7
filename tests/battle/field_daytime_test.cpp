// The field daytime: the turn order of a pass (rows, sides alternating,
// initiative draws).
#include <algorithm>
#include <vector>

#include "battle/unit_orders.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"

namespace {

using FieldDaytimeTest = BattleTest;

// Every unit off the field; then the listed ones standing, without generals.
void Stand(std::initializer_list<std::pair<uint32_t, BattleCell>> units) {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        BattleUnitSetGeneral(u, BATTLE_NO_ID);
    }
    for (const auto& [u, cell] : units) {
        BattleUnitSetStatus(u, UNIT_READY);
        BattleUnitSetCell(u, cell);
        BattleUnitSetSoldiers(u, 500);
        BattleUnitSetMorale(u, 60);
        BattleUnitSetFatigue(u, 20);
    }
}

std::vector<uint32_t> TurnOrder() {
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
    SortUnitsByRow(0, own, 3, 0);
    EXPECT_EQ(std::vector<uint8_t>(own, own + 3), (std::vector<uint8_t>{1, 2, 0}));
    SortUnitsByRow(0, own, 3, 1);
    EXPECT_EQ(std::vector<uint8_t>(own, own + 3), (std::vector<uint8_t>{0, 2, 1}));
    uint8_t other[] = {5, 6, 7};
    SortUnitsByRow(1, other, 3, 0);
    EXPECT_EQ(std::vector<uint8_t>(other, other + 3), (std::vector<uint8_t>{6, 7, 5}));
}

TEST_F(FieldDaytimeTest, TheTurnOrderAlternatesSidesPlaceByPlace) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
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
    EXPECT_EQ(order[6], 8u);
    EXPECT_EQ(order[7], 9u);
    EXPECT_EQ(order[8], 255u);
    EXPECT_EQ(order[9], 255u);
    // Under 迎击 the rear rows act first.
    BattleUnitSetCell(2, BattleCellAt(3, 10));
    BattleSideSetPolicy(0, 2);
    FieldBuildTurnOrder();
    EXPECT_TRUE(BattleTurnOrder[0] == 2 || BattleTurnOrder[1] == 2);
}

TEST_F(FieldDaytimeTest, NightPlansIgnoreABadSide) {
    NightSetAction(1, NIGHT_GUARD);
    NightSetUnit(1, 7);
    NightSetAction(2, NIGHT_RAID);
    NightSetUnit(2, 3);
    EXPECT_EQ(NightGetAction(1), uint32_t(NIGHT_GUARD));
    EXPECT_EQ(NightGetUnit(1), 7u);
    EXPECT_EQ(NightGetAction(2), 255u);
    EXPECT_EQ(NightGetUnit(2), 255u);
    NightPlansClear();
    EXPECT_EQ(NightGetAction(1), uint32_t(NIGHT_REST));
    EXPECT_EQ(NightGetUnit(1), 255u);
}

}  // namespace
