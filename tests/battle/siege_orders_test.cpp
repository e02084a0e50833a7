// The siege unit orders: the guns' reach at the keep, the walk across the
// castle map and its bound, the keep barred while held, the devices at the
// wall, the watchtower and the flood works, the exits, and each order's
// main path.
#include "battle/siege_orders.h"

#include <string>

#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/unit_orders.h"
#include "engine/random.h"
#include "tests/battle/siege_fixture.h"
#include "world/officer.h"

namespace {

// Drives the siege orders on a 7 by 7 field, either through single steps such as SiegeMoveToward
// or through a whole SiegeUnitTurn after an order and a target are set. Units 1 to 3 besiege as
// side 0, and 5 to 7 are the garrison, side 1. The tests count on a unit starting with 9 move
// points, a step over open ground costing 3 and a turn 1, and on facing 0 pointing toward smaller
// y. Open() begins a fresh field, so terrain, objects and units are set after it.
class SiegeOrdersTest : public SiegeTest {};

// Seven rows of seven cells without a castle, so that distances and move costs are not disturbed
// by walls. Cell (x, y) has index y * 7 + x in the map's arrays.
constexpr const char* kOpenGround[7] = {
    "0000000", "0000000", "0000000", "0000000", "0000000", "0000000", "0000000",
};

TEST_F(SiegeOrdersTest, GunsReachTheKeepByTheirGeneralsMusketry) {
    struct Case {
        // The cases sit on both sides of the limit. A cannon with musketry 1 fires from 3 cells
        // but not 4, and with 2 from 4 but not 5; a musket with 1 fires from 2 but not 3, and with
        // 3 from 3 but not 4. Foot does not fire even from beside the keep.
        uint32_t type, musketry;
        BattleCell from;
        bool fires;
    };
    // The keep at (3, 0) of open ground; the gun below it.
    const Case cases[] = {
        {UNIT_CANNON, 3, At(3, 4), true},  {UNIT_CANNON, 1, At(3, 4), false}, {UNIT_CANNON, 1, At(3, 3), true},
        {UNIT_CANNON, 2, At(3, 4), true},  {UNIT_CANNON, 2, At(3, 5), false}, {UNIT_CANNON, 3, At(4, 4), true},
        {UNIT_CANNON, 3, At(5, 4), false}, {UNIT_MUSKET, 3, At(3, 3), true},  {UNIT_MUSKET, 3, At(3, 4), false},
        {UNIT_MUSKET, 1, At(3, 2), true},  {UNIT_MUSKET, 1, At(3, 3), false}, {UNIT_MUSKET, 2, At(2, 2), true},
        {UNIT_FOOT, 3, At(3, 1), false},
    };
    for (const Case& c : cases) {
        Open(kOpenGround);
        // Index 3 is cell (3, 0), so the y of a gun in the same column is its distance from the
        // keep.
        theBattleMap.terrain[3] = TERRAIN_KEEP;
        Place(1, c.from, 2, c.type);  // facing away: every facing is tried
        OfficerSetMusketrySkill(General(1), c.musketry);
        // Every type but the cannon goes through the musket's function, which must therefore
        // refuse the foot unit itself.
        const uint32_t fired = c.type == UNIT_CANNON ? SiegeCannonAtKeep(1) : SiegeMusketAtKeep(1);
        const std::string what = "type " + std::to_string(c.type) + " musketry " + std::to_string(c.musketry) +
                                 " from (" + std::to_string(c.from.x) + "," + std::to_string(c.from.y) + ")";
        EXPECT_EQ(fired, c.fires ? 1u : 0u) << what;
        // A cannon may burst instead of bombarding, and that still counts as having fired, so the
        // two lines are added and exactly one is expected.
        EXPECT_EQ(
            Lines(c.type == UNIT_CANNON ? "anim bombard 1 (3,0)" : "anim volley 1 (3,0)") + Lines("anim cannon 1"),
            c.fires ? 1u : 0u)
            << what;
    }
}

TEST_F(SiegeOrdersTest, OnlyABesiegerFiresAtTheKeepAndNotInTheRain) {
    Open(kOpenGround);
    theBattleMap.terrain[3] = TERRAIN_KEEP;
    // The garrison unit is a musket two cells from the keep, the same type and cell as the
    // besieger's below, so only its side can explain the refusal.
    Place(6, At(3, 2), 0, UNIT_MUSKET);
    EXPECT_EQ(SiegeMusketAtKeep(6), 0u) << "a garrison unit";
    Place(1, At(3, 2), 0, UNIT_MUSKET);
    GameStateSetWeather(2);
    EXPECT_EQ(SiegeMusketAtKeep(1), 0u) << "rain";
    GameStateSetWeather(1);
    // The same shot succeeds once the weather changes, which shows that the rain and not the range
    // stopped it before.
    EXPECT_EQ(SiegeMusketAtKeep(1), 1u);
}

TEST_F(SiegeOrdersTest, AWalkOverCastleCellsOfEqualDistanceEnds) {
    // Unit 6 inside the walls, its aim outside them: every castle cell is
    // unreached, so each is as near as the next and every move is free.
    constexpr const char* kClosed[7] = {
        "0000000", "0988890", "0877780", "0876780", "0877780", "0988890", "0000000",
    };
    Open(kClosed);
    Place(7, Keep(), 0);
    Place(6, At(2, 2), 0);
    // No move points are spent inside the castle, so they cannot end this walk; only the bound on
    // its length can. Without it the unit could wander for ever among cells that are equally near.
    const uint32_t moved = SiegeMoveToward(6, At(0, 0));
    EXPECT_EQ(moved, 1u);
    EXPECT_LE(Lines("sprites 6"), SIEGE_WALK_BOUND + 1) << "moves and turns, and the keep at the end";
    EXPECT_EQ(BattleUnitGetCell(6), Keep()) << "a walk that ends in the castle ends on the keep";
    EXPECT_EQ(BattleUnitGetMoves(6), 9u) << "castle moves are free";
}

TEST_F(SiegeOrdersTest, AWalkTakesTwoCountedStepsOrTurns) {
    Open(kOpenGround);
    Place(1, At(3, 6), 3);
    // The cost is 1 for the turn and 3 for the step, so 9 points become 5. The turn counts as one
    // of the two actions, which is why the unit advances a single cell.
    EXPECT_EQ(SiegeMoveToward(1, At(3, 0)), 1u);
    // A turn to facing 0 and one step: two counted, 1 + 3 move points.
    EXPECT_EQ(BattleUnitGetCell(1), At(3, 5));
    EXPECT_EQ(BattleUnitGetFacing(1), 0u);
    EXPECT_EQ(BattleUnitGetMoves(1), 5u);
    // Already facing the right way, the unit pays 3 of its 5 points for a step. The 2 left cannot
    // buy another, so this call ends after one action and the next returns 0.
    EXPECT_EQ(SiegeMoveToward(1, At(3, 0)), 1u);
    EXPECT_EQ(BattleUnitGetCell(1), At(3, 4)) << "stops with 2 move points left";
    EXPECT_EQ(BattleUnitGetMoves(1), 2u);
    EXPECT_EQ(SiegeMoveToward(1, At(3, 0)), 0u);
}

TEST_F(SiegeOrdersTest, TheKeepIsBarredWhileTheGarrisonHoldsIt) {
    Open();
    Place(6, Keep(), 2);
    Place(1, At(3, 6), 0);
    // The argument is a side, not a unit: 0 for the besiegers, 1 for the garrison.
    EXPECT_EQ(SiegeKeepOpenTo(0), 0u);
    EXPECT_EQ(SiegeKeepOpenTo(1), 1u);
    EXPECT_EQ(SiegeCanStepInto(1, At(3, 5)), 0u) << "the gate";
    EXPECT_EQ(SiegeCanStepInto(6, At(3, 4)), 1u);
    EXPECT_EQ(SiegeCanStepInto(1, At(2, 5)), 0u) << "a wall";
    EXPECT_EQ(SiegeCanStepInto(1, At(0, 6)), 0u) << "held by unit 0";
    EXPECT_EQ(SiegeCanStepInto(1, At(3, 6)), 1u) << "its own cell";
    // The gate (3, 5) is the way in from (3, 6), so a barred gate leaves the unit where it stands.
    SiegeMoveToward(1, Keep());
    EXPECT_EQ(BattleUnitGetCell(1), At(3, 6));

    // A routed unit no longer holds the keep, although its soldiers and its cell are not touched
    // here. That alone opens the keep to the besiegers.
    BattleUnitSetStatus(6, UNIT_ROUTED);
    EXPECT_EQ(SiegeKeepOpenTo(0), 1u);
    // The aim is (3, 4), two steps away through the gate, yet the unit ends on the keep at (3, 3):
    // a move that finishes on castle ground is completed for it.
    EXPECT_EQ(SiegeMoveToward(1, At(3, 4)), 1u);
    EXPECT_EQ(BattleUnitGetCell(1), Keep()) << "put on the keep at the end of its move";
}

TEST_F(SiegeOrdersTest, OnlyAFinishedWatchtowerTakesASecondBesieger) {
    Open(kOpenGround);
    Place(1, At(2, 2), 0);
    Place(2, At(2, 3), 0);
    // Object 10 is the last stage before the finished tower, 11. The pair of checks shows that one
    // stage decides whether a second besieger may enter.
    theBattleMap.objects[2 * 7 + 2] = 10;
    EXPECT_EQ(SiegeCanStepInto(2, At(2, 2)), 0u);
    theBattleMap.objects[2 * 7 + 2] = 11;
    EXPECT_EQ(SiegeCanStepInto(2, At(2, 2)), 1u);
    Place(6, At(2, 1), 2);
    EXPECT_EQ(SiegeCanStepInto(6, At(2, 2)), 0u) << "not for the other side";
}

TEST_F(SiegeOrdersTest, AClimberMeetsTheRocksBeforeTheTrap) {
    Open();
    Place(6, Keep(), 2);
    Place(1, At(3, 6), 0);
    // All three flags are set at once to show that a climb uses up one device at a time, rocks
    // first, and leaves the sneak-back flag alone.
    BattleSetFlags(BATTLE_FLAG_ROCKFALL | BATTLE_FLAG_TRAP | BATTLE_FLAG_SNEAK_BACK);
    EXPECT_EQ(SiegeClimbWall(1), 1u);
    EXPECT_EQ(BattleGetFlags(), uint32_t(BATTLE_FLAG_TRAP | BATTLE_FLAG_SNEAK_BACK));
    // Whether the device is seen through or sprung is left to chance, so either message will do:
    // 1327 if seen through, 1333 if sprung.
    EXPECT_TRUE(Said(1327) || Said(1333)) << "the rocks";
    EXPECT_FALSE(Said(1339) || Said(1345));
    // Another unit takes the climb from the same cell. The trap is still waiting, since the
    // devices belong to the battle and not to the climber.
    Place(2, At(3, 6), 0);
    EXPECT_EQ(SiegeClimbWall(2), 1u);
    EXPECT_EQ(BattleGetFlags(), uint32_t(BATTLE_FLAG_SNEAK_BACK)) << "the watch stays";
    EXPECT_TRUE(Said(1339) || Said(1345)) << "the trap";
    // Meeting a device takes the place of the assault. Only the third climb, with both devices
    // gone, reaches the keep's defenders.
    EXPECT_EQ(Lines("anim assault"), 0u);
    EXPECT_EQ(SiegeClimbWall(2), 1u);
    EXPECT_EQ(Lines("anim assault 2 (3,5)"), 1u);
    Place(3, At(5, 6), 0);
    EXPECT_EQ(SiegeClimbWall(3), 0u) << "no castle ground beside it";
    EXPECT_EQ(SiegeClimbWall(6), 0u) << "a garrison unit";
}

TEST_F(SiegeOrdersTest, AShrewdClimberSeesThroughTheRocksMoreOften) {
    // Hit when Random(e) <= 2 and Random(6) hits: a general of tactics and
    // scheming 0 (e = 1) is hit five times in six, one of 3 and 3 (e = 7)
    // much less.
    uint32_t hits[2] = {0, 0};
    // 120 seeds for each general. With e = 1, Random(e) can only be 0, so about 120 x 5 / 6 = 100
    // are hit; with e = 7, three values of seven pass and about 120 x 3 / 7 x 5 / 6 = 43 are. The
    // limits below leave wide room around both.
    for (uint32_t shrewd = 0; shrewd < 2; ++shrewd)
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            Open();
            RandomSetSeedForTesting(seed);
            Place(1, At(3, 6), 0);
            OfficerSetTacticsSkill(General(1), shrewd ? 3 : 0);
            OfficerSetSchemingSkill(General(1), shrewd ? 3 : 0);
            BattleSetFlags(BATTLE_FLAG_ROCKFALL);
            SiegeTriggerRocks(1);
            hits[shrewd] += Said(1333);
            // The device is spent whether it hit or was seen through.
            EXPECT_EQ(BattleGetFlags(), 0u);
        }
    EXPECT_GT(hits[0], 85u);
    EXPECT_LT(hits[1], 70u);
    EXPECT_GT(hits[1], 20u);
}

TEST_F(SiegeOrdersTest, UnmannedWatchtowerWorksVanish) {
    Open(kOpenGround);
    Place(1, At(6, 3), 0);
    // A finished tower with its unit, an unfinished one without, and an object of another kind:
    // only the second may go in the first pass.
    theBattleMap.objects[3 * 7 + 6] = 11;
    theBattleMap.objects[3 * 7 + 0] = 9;  // its builder gone
    theBattleMap.objects[1 * 7 + 1] = 3;  // not a watchtower
    SiegeClearUnmannedTowers();
    EXPECT_EQ(BattleCellObject(At(0, 3)), 0u);
    EXPECT_EQ(BattleCellObject(At(6, 3)), 11u);
    EXPECT_EQ(BattleCellObject(At(1, 1)), 3u);
    // One redraw is expected for the pass that cleared something; the last pass finds nothing and
    // must not add a third.
    EXPECT_EQ(Lines("scene rebuild"), 1u);
    // A wiped-out unit no longer mans its cell, so even the finished tower vanishes.
    BattleUnitSetStatus(1, UNIT_WIPED_OUT);
    SiegeClearUnmannedTowers();
    EXPECT_EQ(BattleCellObject(At(6, 3)), 0u);
    SiegeClearUnmannedTowers();
    EXPECT_EQ(Lines("scene rebuild"), 2u) << "nothing cleared, nothing redrawn";
}

TEST_F(SiegeOrdersTest, AWatchtowerRisesInFourStepsOnItsPost) {
    Open(kOpenGround);
    Place(1, At(1, 1), 0);
    BattleUnitSetOrder(1, UNIT_ORDER_BUILD_TOWER);
    BattleUnitSetTarget(1, At(1, 1));
    OfficerSetFortificationSkill(General(1), 3);
    uint32_t last = 0, turns = 0;
    // The work advances by chance, so the number of turns is open. The limit of 40 keeps a tower
    // that never rises from hanging the test.
    while (BattleCellObject(At(1, 1)) != 11 && turns < 40) {
        SiegeOrderWatchtower(1);
        const uint32_t o = BattleCellObject(At(1, 1));
        // The object may stay as it is or go one stage up, 0 to 8, then 9, 10 and 11. A skipped or
        // lost stage fails here.
        EXPECT_TRUE(o == last || o == (last == 0 ? 8 : last + 1)) << o << " after " << last;
        last = o;
        ++turns;
    }
    EXPECT_EQ(last, 11u);
    EXPECT_EQ(Lines("anim watchtower 1"), turns) << "the animation plays whether or not the work advanced";
    // One redraw covers the whole building, though the object changes four times.
    EXPECT_EQ(Lines("scene rebuild"), 1u);
    // Refilled to a known 9 so that the cost of holding shows: 3 points, which leaves 6.
    BattleUnitSetMoves(1, 9);
    SiegeOrderWatchtower(1);
    EXPECT_EQ(BattleUnitGetMoves(1), 6u) << "a finished tower: the unit holds";
}

TEST_F(SiegeOrdersTest, ExitsAreBorderCellsOfOpenGround) {
    Open(kOpenGround);
    BattleCell exits[SIEGE_EXIT_CELLS];
    // A 7 by 7 field has 4 x 7 - 4 = 24 border cells. They are listed row by row: seven for the
    // top, two for each of the five middle rows, then the bottom from index 7 + 10 = 17.
    ASSERT_EQ(SiegeListExitCells(exits), 24u);
    EXPECT_EQ(exits[0], At(0, 0));
    EXPECT_EQ(exits[6], At(6, 0));
    EXPECT_EQ(exits[7], At(0, 1));
    EXPECT_EQ(exits[8], At(6, 1));
    EXPECT_EQ(exits[16], At(6, 5));
    EXPECT_EQ(exits[17], At(0, 6));
    EXPECT_EQ(exits[23], At(6, 6));
    // Two border cells are changed, (3, 0) and (0, 1), but the count falls only by one. Impassable
    // ground is dropped and the next cell moves up to index 3, while terrain 4 still serves as an
    // exit.
    theBattleMap.terrain[3] = TERRAIN_IMPASSABLE;
    theBattleMap.terrain[7] = 4;
    ASSERT_EQ(SiegeListExitCells(exits), 23u);
    EXPECT_EQ(exits[3], At(4, 0));
}

TEST_F(SiegeOrdersTest, ALeavingUnitWalksToAnExitAndLeavesFromThere) {
    Open(kOpenGround);
    // Blocks the border at (2, 0), (3, 0) and (4, 0), so the unit at (3, 1) has no exit straight
    // ahead and must walk to one before it can leave.
    for (int x = 2; x <= 4; ++x) theBattleMap.terrain[x] = TERRAIN_IMPASSABLE;
    Place(1, At(3, 1), 0);
    BattleUnitSetOrder(1, UNIT_ORDER_LEAVE_FIELD);
    SiegeUnitTurn(1);
    EXPECT_NE(BattleUnitGetCell(1), At(3, 1));
    // Each round stands for a new day with full move points. The loop stops once the unit is gone,
    // and four days are the most it is given.
    for (uint32_t day = 0; day < 4 && BattleUnitIsActive(1); ++day) {
        BattleUnitSetMoves(1, 9);
        SiegeUnitTurn(1);
    }
    EXPECT_EQ(BattleUnitGetStatus(1), uint32_t(UNIT_WITHDRAWN));
    EXPECT_EQ(Lines("anim withdraw 1"), 1u);
}

TEST_F(SiegeOrdersTest, FloodWorksRaiseTheProgressAndTheStage) {
    Open(kOpenGround);
    // The flood point carries facing 1 and the unit starts at 0, so the order has to turn it
    // before the work shows.
    Point(POINTS_FLOOD, 0, At(1, 5), 1);
    Place(1, At(1, 5), 0);
    OfficerSetFortificationSkill(General(1), 2);
    OfficerSetDevelopmentSkill(General(1), 1);
    BattleUnitSetOrder(1, UNIT_ORDER_FLOOD_WORKS);
    BattleUnitSetTarget(1, At(1, 5));
    BattleSetSiegeProgress(10);
    SiegeOrderFloodWorks(1);
    EXPECT_EQ(BattleUnitGetFacing(1), 1u);
    EXPECT_EQ(Lines("anim flood works 1 1"), 1u);
    // e = 2 + 1 + 1 + Random(4), 4 to 7; the gain e + Random(e + 3).
    EXPECT_GE(BattleGetSiegeProgress(), 14u);
    EXPECT_LE(BattleGetSiegeProgress(), 10u + 7 + 9);
    EXPECT_FALSE(Said(1454));

    BattleMapSetStage(3);
    BattleSetSiegeProgress(50);
    BattleUnitSetFacing(1, 0);
    // The first round already left a flood works line, which would otherwise be counted in the
    // check that none plays at stage 3.
    presenter_.ClearTranscript();
    SiegeOrderFloodWorks(1);
    EXPECT_EQ(BattleUnitGetFacing(1), 1u) << "at stage 3 it only turns";
    EXPECT_EQ(Lines("anim flood works"), 0u);
    EXPECT_EQ(BattleGetSiegeProgress(), 50u);

    // The works done at stage 2: the water comes (stage 3), and the
    // besiegers' commander says so.
    BattleMapSetStage(2);
    // The smallest gain is 4, so 99 passes 100 whatever is drawn. Progress then restarts at 1; the
    // surplus is not carried over, as that would leave at least 3.
    BattleSetSiegeProgress(99);
    SiegeOrderFloodWorks(1);
    EXPECT_EQ(BattleMapGetStage(), 3u);
    EXPECT_EQ(BattleGetSiegeProgress(), 1u);
    EXPECT_TRUE(Said(1456));
    EXPECT_FALSE(Said(1454));
}

TEST_F(SiegeOrdersTest, ASallyFightsANeighbourOrWalksTowardTheNearestEnemy) {
    Open(kOpenGround);
    Place(1, At(3, 4), 0);
    Place(6, At(3, 3), 2);
    BattleUnitSetOrder(1, UNIT_ORDER_SALLY);
    SiegeUnitTurn(1);
    EXPECT_EQ(Lines("anim melee 1 6"), 1u);

    // A fresh field with the enemy four cells off. Facing 0 needs no turn, so both actions are
    // steps, and at (3, 3) the unit is still not beside its enemy and does not fight.
    Open(kOpenGround);
    Place(6, At(3, 1), 2);
    Place(1, At(3, 5), 0);
    BattleUnitSetOrder(1, UNIT_ORDER_SALLY);
    SiegeUnitTurn(1);
    EXPECT_EQ(BattleUnitGetCell(1), At(3, 3)) << "two steps toward (3, 2)";
}

TEST_F(SiegeOrdersTest, SeveralNeighboursTheCommandUnitIsFoughtFirst) {
    Open(kOpenGround);
    Place(5, At(2, 3), 1);
    Place(6, At(3, 2), 2);
    Place(1, At(3, 3), 0);
    uint32_t list[BATTLE_SIDE_UNITS];
    EXPECT_EQ(SiegeListAdjacentEnemies(1, list), 2u);
    // Unit 6 stands straight ahead in facing 0 and so is listed first. The attack still picks unit
    // 5, the garrison's command unit, so it cannot simply take the head of the list.
    EXPECT_EQ(list[0], 6u) << "facing order";
    EXPECT_EQ(SiegeAttackNearby(1), 1u);
    EXPECT_EQ(Lines("anim melee 1 5"), 1u);
}

TEST_F(SiegeOrdersTest, AMusketOnTheKeepFiresAroundUnlessFlooded) {
    Open();
    Place(6, Keep(), 0, UNIT_MUSKET);
    Place(1, At(5, 3), 0);  // two to the east, across the wall
    Place(2, At(3, 4), 0);  // beside the keep
    BattleUnitSetOrder(6, UNIT_ORDER_HOLD_POST);
    BattleUnitSetTarget(6, Keep());
    SiegeUnitTurn(6);
    // With enemies both beside the keep and beyond the wall, the turn brings a single round of
    // gunfire.
    EXPECT_EQ(Lines("anim gunfire 6"), 1u);

    Open();
    // Same musket and same neighbour as before, but at stage 5 the keep is cut off: no adjacent
    // enemy is listed, and the unit neither shoots nor fights.
    BattleMapSetStage(5);
    Place(6, Keep(), 0, UNIT_MUSKET);
    Place(2, At(3, 4), 0);
    EXPECT_EQ(SiegeListAdjacentEnemies(6, nullptr), 0u) << "on the keep";
    EXPECT_EQ(SiegeAttackNearby(6), 0u);
    EXPECT_EQ(Lines("anim gunfire"), 0u);
    EXPECT_EQ(Lines("anim melee"), 0u);
}

TEST_F(SiegeOrdersTest, AnAssaultWalksToItsPostThenClimbsOrFires) {
    Open();
    Place(6, Keep(), 2);
    Place(1, At(1, 6), 1);
    BattleUnitSetOrder(1, UNIT_ORDER_ASSAULT);
    BattleUnitSetTarget(1, At(3, 6));
    SiegeUnitTurn(1);
    ASSERT_EQ(BattleUnitGetCell(1), At(3, 6)) << "two steps";
    // The climb waits for the next turn even though the unit has just reached its post.
    EXPECT_EQ(Lines("anim assault"), 0u);
    BattleUnitSetMoves(1, 9);
    SiegeUnitTurn(1);
    EXPECT_EQ(Lines("anim assault 1 (3,5)"), 1u) << "at its post it climbs";

    // Unit 1 is moved off (3, 6) so that the cannon has the cell to itself. The keep at (3, 3) is
    // three cells away, within the four that musketry 2 allows.
    Place(2, At(3, 6), 0, UNIT_CANNON);
    Place(1, At(2, 6), 0);
    OfficerSetMusketrySkill(General(2), 2);
    BattleUnitSetOrder(2, UNIT_ORDER_ASSAULT);
    // The post lies two cells further on. Firing comes before walking, so a gun already in range
    // stays put, as the last check shows.
    BattleUnitSetTarget(2, At(5, 6));
    SiegeUnitTurn(2);
    EXPECT_EQ(Lines("anim bombard 2 (3,3)") + Lines("anim cannon 2"), 1u) << "in range it fires";
    EXPECT_EQ(BattleUnitGetCell(2), At(3, 6));
}

TEST_F(SiegeOrdersTest, AnEncirclerTurnsToItsPostsFacing) {
    Open(kOpenGround);
    Point(POINTS_SIEGE_POST, 2, At(5, 3), 3);
    Place(1, At(5, 5), 0);
    BattleUnitSetOrder(1, UNIT_ORDER_ENCIRCLE);
    BattleUnitSetTarget(1, At(5, 3));
    SiegeUnitTurn(1);
    EXPECT_EQ(BattleUnitGetCell(1), At(5, 3));
    EXPECT_EQ(BattleUnitGetFacing(1), 3u) << "faces the post's way on arrival";
    // Two steps and a turn cost 3 + 3 + 1 = 7 of 9. The turn at the post comes on top of the two
    // actions a walk allows.
    EXPECT_EQ(BattleUnitGetMoves(1), 2u) << "two steps and a turn";
    BattleUnitSetMoves(1, 9);
    SiegeUnitTurn(1);
    EXPECT_EQ(BattleUnitGetMoves(1), 6u) << "then it waits";
    EXPECT_EQ(BattleUnitGetFacing(1), 3u);
}

TEST_F(SiegeOrdersTest, AShakenBesiegerRalliesOneTimeInThree) {
    uint32_t rallies[2] = {0, 0};
    // Morale 29 and 30 lie on either side of the limit: only a unit below 30 may rally.
    // Subtracting 29 turns the value into the index of its counter.
    for (uint32_t morale : {29u, 30u})
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Open(kOpenGround);
            RandomSetSeedForTesting(seed);
            Place(1, At(3, 3), 0);
            BattleUnitSetMorale(1, morale);
            rallies[morale - 29] += SiegeMaybeRally(1);
        }
    // One in three of 60 seeds is about 20, and the limits leave room for chance on both sides.
    EXPECT_GT(rallies[0], 8u);
    EXPECT_LT(rallies[0], 35u);
    EXPECT_EQ(rallies[1], 0u);
    Open(kOpenGround);
    Place(6, At(3, 3), 0);
    BattleUnitSetMorale(6, 5);
    // Repeated because one failed rally proves little: at one in three, twenty failures in a row
    // would be very unlikely if the garrison could rally.
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(SiegeMaybeRally(6), 0u) << "a garrison unit";
}

TEST_F(SiegeOrdersTest, NoOrderIsCarriedOutAtNight) {
    Open(kOpenGround);
    // The same two neighbours that fight under a sally by day, so only the night can explain the
    // missing melee. The unit keeps all 9 move points as well.
    Place(1, At(3, 4), 0);
    Place(6, At(3, 3), 2);
    BattleUnitSetOrder(1, UNIT_ORDER_SALLY);
    BattleSetDayPart(DAY_PART_NIGHT);
    SiegeUnitTurn(1);
    EXPECT_EQ(Lines("anim melee"), 0u);
    EXPECT_EQ(BattleUnitGetMoves(1), 9u);
}

}  // namespace
