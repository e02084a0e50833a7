// The grid queries: gun ranges by musketry, facing and weather, the enemy
// ahead, the rear rows and facings of the two sides, the force class, and
// the path-cost flood of the siege.
#include "battle/battle_grid.h"

#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "battle/battle_paths.h"
#include "tests/battle/battle_fixture.h"
#include "world/game_state.h"
#include "world/officer.h"

namespace {

using BattleGridTest = BattleTest;

constexpr uint32_t kGunner = 40;

// Every unit off the field; then the given ones placed, ready.
void ClearField() {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        BattleUnitSetGeneral(u, BATTLE_NO_ID);
    }
}

void Place(uint32_t u, int x, int y, uint32_t facing = 0, uint32_t type = UNIT_FOOT) {
    BattleUnitSetType(u, type);
    BattleUnitSetCell(u, BattleCellAt(x, y));
    BattleUnitSetFacing(u, facing);
    BattleUnitSetSoldiers(u, 500);
    BattleUnitSetStartSoldiers(u, 500);
    BattleUnitSetMorale(u, 50);
    BattleUnitSetFatigue(u, 10);
    BattleUnitSetStatus(u, UNIT_READY);
}

std::vector<uint32_t> GunTargets(uint32_t unit) {
    uint32_t list[BATTLE_SIDE_UNITS];
    const uint32_t n = ListGunTargets(unit, list);
    return std::vector<uint32_t>(list, list + n);
}

TEST_F(BattleGridTest, GunsReachByMusketryAndFacingAndOnlyInDryWeather) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    ClearField();
    Place(0, 2, 8, 0, UNIT_MUSKET);
    BattleUnitSetGeneral(0, kGunner);
    // One enemy a row from one to three rows ahead, one beside, one behind.
    Place(5, 2, 7);
    Place(6, 1, 6);
    Place(7, 3, 5);
    Place(8, 3, 8);
    Place(9, 2, 9);
    struct Case {
        uint32_t musketry, facing;
        std::vector<uint32_t> targets;
    } cases[] = {
        {0, 0, {5}},        // (0,-2) empty, (0,-1) unit 5
        {1, 0, {5}},        // musketry 1 is class 0
        {2, 0, {6, 5}},     // (-1,-2) unit 6, then the first row
        {3, 0, {7, 6, 5}},  // three rows ahead, in table order
        {3, 2, {9}},        // turned about: only the unit behind
        {3, 1, {8}},        // facing x + 1: (3, 8) one step ahead
        {3, 4, {}},         // no facing: every offset is the own cell
    };
    for (const Case& c : cases) {
        OfficerSetMusketrySkill(kGunner, c.musketry);
        BattleUnitTable[0].facing = uint8_t(c.facing);
        EXPECT_EQ(GunTargets(0), c.targets) << "musketry " << c.musketry << " facing " << c.facing;
    }
    BattleUnitSetGeneral(0, BATTLE_NO_ID);
    BattleUnitSetFacing(0, 0);
    EXPECT_EQ(GunTargets(0), std::vector<uint32_t>{5}) << "no general: class 0";
    BattleUnitSetStatus(5, UNIT_ROUTED);
    EXPECT_EQ(GunTargets(0), std::vector<uint32_t>{}) << "inactive targets";
    Place(1, 2, 7);
    EXPECT_EQ(GunTargets(0), std::vector<uint32_t>{}) << "own side";
    EXPECT_EQ(ListGunTargets(12, nullptr), 0u);

    for (const auto& [type, weather, fires] :
         {std::tuple{UNIT_MUSKET, 0u, 1u}, std::tuple{UNIT_CANNON, 1u, 1u}, std::tuple{UNIT_MUSKET, 2u, 0u},
          std::tuple{UNIT_CANNON, 3u, 0u}, std::tuple{UNIT_FOOT, 0u, 0u}, std::tuple{UNIT_CAVALRY, 0u, 0u}}) {
        GameStateSetWeather(weather);
        BattleUnitSetType(0, type);
        EXPECT_EQ(UnitCanFire(0), fires) << "type " << type << " weather " << weather;
    }
    EXPECT_EQ(UnitCanFire(10), 0u);
}

TEST_F(BattleGridTest, AGunOnTheFieldOfASiegeNeverHitsTheKeep) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_SIEGE);
    theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
    ClearField();
    Place(1, 3, 5, 0, UNIT_MUSKET);
    BattleUnitSetGeneral(1, kGunner);
    OfficerSetMusketrySkill(kGunner, 3);
    Place(5, 3, 3);
    Place(6, 2, 3);
    Place(7, 3, 4);
    EXPECT_EQ(GunTargets(1), (std::vector<uint32_t>{6, 7}));
    // Several units on one cell are all targets.
    Place(8, 2, 3);
    EXPECT_EQ(GunTargets(1), (std::vector<uint32_t>{6, 8, 7}));
}

TEST_F(BattleGridTest, TheRearRowsAndFacingsOfTheTwoSides) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    ClearField();
    ASSERT_EQ(BattlePlayerSide(), 0u);
    // Side 0 (the player's) advances toward row 0, side 1 toward row 10.
    Place(0, 2, 9);
    Place(1, 1, 6);
    Place(2, 3, 9);
    Place(5, 2, 1);
    Place(6, 1, 5, 2);
    Place(7, 3, 9, 2);
    EXPECT_EQ(UnitIsRearmost(0), 1u) << "a tie counts";
    EXPECT_EQ(UnitIsRearmost(2), 1u);
    EXPECT_EQ(UnitIsRearmost(1), 0u);
    EXPECT_EQ(UnitIsRearmost(5), 1u);
    EXPECT_EQ(UnitIsRearmost(6), 0u);
    uint32_t list[BATTLE_SIDE_UNITS];
    ASSERT_EQ(ListUnitsBehindLines(0, list), 1u) << "level with row 9";
    EXPECT_EQ(list[0], 7u);
    ASSERT_EQ(ListUnitsBehindLines(1, list), 0u) << "nobody at row 1 or above";
    Place(3, 4, 0);
    ASSERT_EQ(ListUnitsBehindLines(1, list), 1u);
    EXPECT_EQ(list[0], 3u);
    for (uint32_t u = 5; u < 10; ++u) BattleUnitSetStatus(u, UNIT_WITHDRAWN);
    EXPECT_EQ(ListUnitsBehindLines(1, nullptr), 4u) << "a side without units: every enemy";
    EXPECT_EQ(ListUnitsBehindLines(2, nullptr), 0u);
    EXPECT_EQ(SideForwardFacing(0), 0u);
    EXPECT_EQ(SideForwardFacing(1), 2u);
    EXPECT_EQ(SideRearFacing(0), 2u);
    EXPECT_EQ(SideRearFacing(1), 0u);

    // With the player leading a defender, side 1 is the one at the bottom.
    BattleUnitSetGeneral(6, 0);
    BattleUnitSetStatus(6, UNIT_READY);
    ASSERT_EQ(BattlePlayerSide(), 1u);
    EXPECT_EQ(SideForwardFacing(1), 0u);
    EXPECT_EQ(SideRearFacing(0), 0u);
    EXPECT_EQ(UnitIsRearmost(3), 1u) << "side 0 now retreats toward row 0";
    EXPECT_EQ(UnitIsRearmost(0), 0u);
    EXPECT_EQ(UnitIsRearmost(6), 1u);

    BattleSetMode(BATTLE_MODE_SIEGE);
    EXPECT_EQ(UnitIsRearmost(3), 0u);
    EXPECT_EQ(SideForwardFacing(0), 4u);
    EXPECT_EQ(SideRearFacing(1), 4u);
}

TEST_F(BattleGridTest, TheEnemyAheadIsTheActiveEnemyInTheUnitsFacing) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    ClearField();
    Place(1, 2, 5, 0);
    Place(6, 2, 4, 2);
    Place(2, 3, 5, 0);
    EXPECT_EQ(EnemyAhead(1), 6u);
    EXPECT_EQ(EnemyAhead(6), 1u);
    BattleUnitSetFacing(1, 1);
    EXPECT_EQ(EnemyAhead(1), BATTLE_NO_ID) << "a friend ahead";
    Place(3, 0, 0, 0);
    EXPECT_EQ(EnemyAhead(3), BATTLE_NO_ID) << "off the map";
    BattleUnitSetStatus(1, UNIT_ROUTED);
    EXPECT_EQ(EnemyAhead(6), BATTLE_NO_ID);
    EXPECT_EQ(EnemyAhead(10), BATTLE_NO_ID);
}

TEST_F(BattleGridTest, TheForceClassWeighsSoldiersByMoraleLessFatigue) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_SIEGE);
    // The defenders weigh 1000 × (50 - 10 + 101) / 100 = 1410.
    struct Case {
        uint32_t attackers, morale, fatigue, cls;
    } cases[] = {
        {5000, 50, 10, 5},
        {4999, 50, 10, 4},
        {3000, 50, 10, 4},
        {1000, 50, 10, 3},
        {999, 50, 10, 2},
        {334, 50, 10, 2},
        {333, 50, 10, 1},
        // 0 - 99 + 101 = 2 is floored at 50.
        {2820, 0, 99, 3},
        {2819, 0, 99, 2},
    };
    for (const Case& c : cases) {
        ClearField();
        Place(0, 0, 0);
        Place(5, 3, 3);
        BattleUnitSetSoldiers(0, c.attackers);
        BattleUnitSetMorale(0, c.morale);
        BattleUnitSetFatigue(0, c.fatigue);
        BattleUnitSetSoldiers(5, 1000);
        EXPECT_EQ(BattleForceClass(), c.cls) << c.attackers << " at morale " << c.morale;
    }
    ClearField();
    EXPECT_EQ(BattleForceClass(), 3u) << "nobody on either side: 1 against 1";
}

// The grid as rows of costs: '#' blocked, '.' not reached, else the cost.
std::string CostRows() {
    std::string s;
    for (int y = 0; y < BattleMapGetHeight(); ++y) {
        for (int x = 0; x < BattleMapGetWidth(); ++x) {
            const uint32_t c = GridCellCost(BattleCellAt(x, y));
            s += c == PATH_BLOCKED ? " #" : c == PATH_OPEN ? " ." : " " + std::to_string(c);
        }
        s += "\n";
    }
    return s;
}

TEST_F(BattleGridTest, ThePathFloodGoesAroundWallsAndThroughSharedCellsAtACost) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_SIEGE);
    ClearField();
    // A wall across row 2 with a gap at x 6; a moat cell and rough ground.
    for (int x = 0; x < 6; ++x) theBattleMap.terrain[2 * 7 + x] = TERRAIN_WALL;
    theBattleMap.terrain[4 * 7 + 1] = TERRAIN_MOAT;
    theBattleMap.terrain[5 * 7 + 5] = TERRAIN_IMPASSABLE;
    theBattleMap.terrain[0 * 7 + 3] = TERRAIN_KEEP;
    theBattleMap.objects[4 * 7 + 4] = 11;
    Place(0, 0, 6);  // the mover
    Place(1, 4, 4);  // an attacker on the watchtower: open at a cost
    Place(2, 2, 6);  // an attacker in the open: blocked
    Place(5, 3, 0);  // a defender on the keep: open at a cost
    Place(6, 6, 0);  // a defender in the open: blocked
    EXPECT_EQ(GridFindPath(BattleUnitGetCell(0), BATTLE_NO_CELL), 0u) << "no goal: the whole area";
    EXPECT_EQ(CostRows(),
              " 18 17 16 22 14 13 #\n"
              " 17 16 15 14 13 12 11\n"
              " # # # # # # 10\n"
              " 3 4 5 6 7 8 9\n"
              " 2 # 4 5 13 9 10\n"
              " 1 2 3 4 5 # 9\n"
              " 0 1 # 5 6 7 8\n");
    EXPECT_EQ(GridFindPath(BattleUnitGetCell(0), BattleCellAt(3, 0)), 1u);
    EXPECT_EQ(GridCellCost(BattleCellAt(3, 0)), 22u);
    EXPECT_EQ(GridCellCost(BattleCellAt(0, 0)), uint32_t(PATH_OPEN)) << "the flood stops at the goal";
    EXPECT_EQ(GridFindPath(BattleUnitGetCell(0), BattleCellAt(6, 0)), 0u) << "a blocked goal";
    EXPECT_EQ(GridFindPath(BattleCellAt(2, 2), BattleCellAt(2, 2)), 1u) << "start = goal";
    EXPECT_EQ(GridFindPath(BATTLE_NO_CELL, BattleCellAt(2, 2)), 0u) << "off-map start";
    EXPECT_EQ(GridCellCost(BattleCellAt(7, 0)), uint32_t(PATH_BLOCKED)) << "off the map";
    EXPECT_EQ(GridCellCost(BATTLE_NO_CELL), uint32_t(PATH_BLOCKED));

    GridBuildCosts();
    EXPECT_EQ(GridCellCost(BattleCellAt(3, 0)), uint32_t(PATH_OPEN));
    EXPECT_EQ(GridCellCost(BattleCellAt(0, 6)), uint32_t(PATH_BLOCKED)) << "the mover's own cell";
    EXPECT_EQ(GridCellCost(BattleCellAt(2, 6)), uint32_t(PATH_BLOCKED));
}

}  // namespace
