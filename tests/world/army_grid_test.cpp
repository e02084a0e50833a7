/*
 * Tests the grid that shows which army stands on each map cell, and the floods, paths, stopping
 * rules, speeds and travel days worked out over the same map. Each test lays out land, exits,
 * armies and holdings, calls the functions under test and reads back shared grids such as
 * DistanceGrid(), which a later path search overwrites. The last part holds slow reference floods
 * that rescan the whole map in rounds. They run on random worlds beside the fast floods and must
 * give the same cells and use the same random numbers.
 */
#include <algorithm>
#include <vector>

#include "tests/world/map_fixture.h"
#include "world/queries.h"

namespace {

using ArmyGridTest = WorldFixture;

// Army 2 has marched onto army 1 at (2, 2).
class CoveredCell : public WorldFixture {
protected:
    // Army 2 starts at (2, 1) and reaches the occupied cell through ArmySetY, because it is this
    // move that makes the grid hold the covered army 1.
    void SetUp() override {
        WorldFixture::SetUp();
        Land(0, 0, 10, 10, 1);
        MakeArmy(1, 1, 2, 2, 10);
        MakeArmy(2, 1, 2, 1, 10);
        ArmySetY(2, 2);
    }
};

TEST_F(CoveredCell, ArmyPassingOverAnotherLeavesItShown) {
    EXPECT_EQ(ArmyGridGet(2, 2), 2u);
    EXPECT_EQ(ArmyGridHeldArmyAt(2, 2), 1u);
    ArmySetX(2, 3);
    EXPECT_EQ(ArmyGridGet(2, 2), 1u);
    EXPECT_EQ(ArmyGridGet(3, 2), 2u);
    EXPECT_EQ(ArmyGridHeldArmyAt(2, 2), 255u);
}

// Other armies marching over empty cells, diagonally too, do not make the grid
// forget the covered army.
TEST_F(CoveredCell, OtherMarchesOverEmptyCellsKeepTheCoveredArmy) {
    MakeArmy(3, 1, 6, 6, 10);
    ArmySetX(3, 7);
    ArmySetY(3, 7);
    EXPECT_EQ(ArmyGridHeldArmyAt(2, 2), 1u);
    ArmySetX(2, 3);
    EXPECT_EQ(ArmyGridGet(2, 2), 1u);
    EXPECT_EQ(ArmyGridGet(7, 7), 3u);
}

// The army underneath leaves first: the one on top stays shown and the one
// that left is not brought back.
TEST_F(CoveredCell, CoveredArmyLeavingKeepsTheCoverShown) {
    ArmySetY(1, 3);
    EXPECT_EQ(ArmyGridGet(2, 2), 2u);
    EXPECT_EQ(ArmyGridGet(2, 3), 1u);
    // Army 1 is already shown at (2, 3), so (2, 2) must become empty here. Bringing army 1 back
    // would show it in two cells.
    ArmySetX(2, 1);
    EXPECT_EQ(ArmyGridGet(2, 2), 255u);
}

// Only one cell is held: once army 3 covers army 4 elsewhere, army 1 leaving
// from under army 2 still leaves army 2 shown.
TEST_F(CoveredCell, CoveredArmyLeavingAfterTheHoldMovedOn) {
    MakeArmy(4, 1, 8, 8, 10);
    MakeArmy(3, 1, 8, 7, 10);
    // Army 3 steps from (8, 7) onto army 4, and the single hold passes from army 1 to army 4. Army
    // 1 then leaves a cell that shows army 2, which must stay.
    ArmySetY(3, 8);
    ArmySetX(1, 1);
    EXPECT_EQ(ArmyGridGet(2, 2), 2u);
    EXPECT_EQ(ArmyGridGet(8, 8), 3u);
    EXPECT_EQ(ArmyGridGet(1, 2), 1u);
}

TEST_F(ArmyGridTest, BadArmyIdLeavesTheGridAlone) {
    Land(0, 0, 10, 10, 1);
    MakeArmy(1, 1, 4, 4, 10);
    ArmySetX(40, 4);
    ArmySetY(40, 4);
    ArmySetX(40, 6);
    ArmyDisband(40);
    EXPECT_EQ(ArmyGridGet(4, 4), 1u);
}

TEST_F(ArmyGridTest, PlaceAndGetAnswerOutsideTheGrid) {
    EXPECT_EQ(ArmyGridPlace(128, 0, 1), 0u);
    EXPECT_EQ(ArmyGridGet(0, 64), 255u);
    EXPECT_EQ(ArmyGridHeldArmyAt(200, 200), 255u);
    EXPECT_EQ(ArmyGridPlace(4, 1, 40), MapCellIndex(4, 1));  // bad army stored as 255
    EXPECT_EQ(ArmyGridGet(4, 1), 255u);
}

TEST_F(ArmyGridTest, RebuildPlacesActiveArmiesInIndexOrder) {
    Land(0, 0, 10, 10, 1);
    MakeArmy(3, 1, 4, 4, 10);
    MakeArmy(7, 1, 4, 4, 10);
    MakeArmy(9, 1, 5, 4, 10);
    ArmyRecord(9)[ARMY_OFF_ORDER] = 255;  // inactive without leaving the grid
    // Armies 3 and 7 share (4, 4); the higher index is placed later and is the one shown. No hold
    // results from that overlap: 0xFFFF means no held cell.
    ArmyGridRebuild();
    EXPECT_EQ(ArmyGridGet(4, 4), 7u);
    EXPECT_EQ(ArmyGridGet(5, 4), 255u);
    EXPECT_EQ(ArmyGridHeldCell(), 0xFFFFu);
}

TEST_F(ArmyGridTest, BestDirectionTiesGoWestEastNorthSouth) {
    Land(0, 0, 10, 10, 1);
    uint16_t* d = DistanceGrid();
    std::fill(d, d + MAP_CELLS, DIST_UNREACHED);
    d[MapCellIndex(5, 5)] = 5;
    for (auto [x, y] : {std::pair{4u, 5u}, {6u, 5u}, {5u, 4u}, {5u, 6u}}) d[MapCellIndex(x, y)] = 4;
    const struct {
        uint16_t removed;
        uint32_t direction;
    } steps[] = {{0, DIR_WEST},
                 {MAP_CELL_EXIT_WEST, DIR_EAST},
                 {MAP_CELL_EXIT_EAST, DIR_NORTH},
                 {MAP_CELL_EXIT_NORTH, DIR_SOUTH},
                 {MAP_CELL_EXIT_SOUTH, NO_DIRECTION}};
    // Removals add up from step to step: nothing is closed at first, west is closed in the second,
    // and by the last all four exits are gone.
    for (const auto& s : steps) {
        ClearExit(5, 5, s.removed);
        EXPECT_EQ(MapBestDirection(5, 5), s.direction) << s.removed;
    }
    Land(5, 5, 5, 5, 1);
    d[MapCellIndex(5, 6)] = 3;  // a later, strictly smaller neighbour wins
    EXPECT_EQ(MapBestDirection(5, 5), static_cast<uint32_t>(DIR_SOUTH));
    d[MapCellIndex(5, 5)] = 3;  // nothing strictly below the cell's own value
    d[MapCellIndex(5, 6)] = 3;
    EXPECT_EQ(MapBestDirection(5, 5), NO_DIRECTION);
    uint32_t x = 5, y = 5;
    MapStepToward(&x, &y);
    EXPECT_EQ(x, 5u);
    EXPECT_EQ(y, 5u);
}

TEST_F(ArmyGridTest, EdgeCellsHaveNoNeighbourBeyondTheGrid) {
    for (uint32_t y = 0; y < MAP_HEIGHT; ++y)
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) MapGridSetCell(x, y, 1 | 0xF000);  // every exit bit
    uint16_t* d = DistanceGrid();
    std::fill(d, d + MAP_CELLS, 9);
    // Cells are indexed row by row: (127, 10) is 10 * 128 + 127 = 1407, and 1408 is (0, 11). Its 0
    // is the lowest value on the map, so without an edge check east would win.
    d[MapCellIndex(0, 11)] = 0;  // what an east step from (127, 10) would wrap onto
    d[MapCellIndex(127, 10)] = 5;
    EXPECT_NE(MapBestDirection(127, 10), static_cast<uint32_t>(DIR_EAST));
    d[MapCellIndex(40, 63)] = 5;
    d[MapCellIndex(39, 63)] = d[MapCellIndex(41, 63)] = d[MapCellIndex(40, 62)] = 9;
    EXPECT_EQ(MapBestDirection(40, 63), NO_DIRECTION);
    uint16_t field[MAP_CELLS];
    // Army 255 is not a valid id, so no holding bars this flood. Reaching (0, 1) takes 127 steps
    // west and 1 south; a wrap past the east edge would give 1.
    MapFloodDistances(127, 0, field, 255);
    EXPECT_EQ(field[MapCellIndex(0, 1)], 128u);  // the long way round, not a wrap
    EXPECT_EQ(field[MapCellIndex(127, 63)], 63u);
}

// A corridor (0..6, 0): the exit from (3, 0) westward is one-way closed.
TEST_F(ArmyGridTest, FloodFollowsOneWayExits) {
    Sea();
    Land(0, 0, 6, 0, 1);
    // With no south exits the flood never touches the sea row below, so (0, 1) stays
    // DIST_UNREACHED. A sea cell touched through an exit becomes DIST_BLOCKED.
    for (uint32_t x = 0; x <= 6; ++x) ClearExit(x, 0, MAP_CELL_EXIT_SOUTH);
    ClearExit(3, 0, MAP_CELL_EXIT_WEST);
    uint16_t field[MAP_CELLS];
    // An exit belongs to the cell being left. From x = 6 the flood ends at 3, whose west exit is
    // closed; from x = 0 it enters 3 through the open east exit of 2.
    MapFloodDistances(6, 0, field, 255);
    const uint16_t fromEast[7] = {DIST_UNREACHED, DIST_UNREACHED, DIST_UNREACHED, 3, 2, 1, 0};
    for (uint32_t x = 0; x <= 6; ++x) EXPECT_EQ(field[x], fromEast[x]) << x;
    MapFloodDistances(0, 0, field, 255);
    for (uint32_t x = 0; x <= 6; ++x) EXPECT_EQ(field[x], x) << x;
    EXPECT_EQ(field[MapCellIndex(0, 1)], DIST_UNREACHED);

    MapFloodDistances(0, 5, field, 255);  // sea start
    EXPECT_TRUE(std::all_of(field, field + MAP_CELLS, [](uint16_t v) { return v == DIST_BLOCKED; }));
    MapFloodDistances(128, 0, field, 255);
    EXPECT_EQ(field[0], DIST_BLOCKED);
}

// Two rows (0..8, 0..1); clan 2 owns castles at (3, 0) and (8, 0); the
// marching army of clan 1 starts at (0, 0).
class MarchMap : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Sea();
        Land(0, 0, 8, 1, 1);
        for (uint32_t x = 0; x <= 8; ++x) ClearExit(x, 1, MAP_CELL_EXIT_SOUTH);
        MakeClan(1, 10);
        MakeClan(2, 20);
        PlaceHolding(0, 3, 0, HOLDING_CASTLE, 2);
        PlaceHolding(1, 8, 0, HOLDING_CASTLE, 2);
        MakeArmy(1, 1, 0, 0, 500, 10);
    }
};

TEST_F(MarchMap, PathReachesAnEnemyCastleAroundAnother) {
    // The flood starts at the destination and spreads back to the source, so (8, 0) holds 0
    // although its castle is hostile: the starting cell is not tested for passage. Going round (3,
    // 0) costs 8 steps along plus one down and one up, 10 in all.
    ASSERT_EQ(MapFindPath(0, 0, 8, 0, 1), 1u);
    uint16_t* d = DistanceGrid();
    EXPECT_EQ(d[MapCellIndex(8, 0)], 0u);
    EXPECT_EQ(d[MapCellIndex(3, 0)], DIST_BLOCKED);
    EXPECT_EQ(d[MapCellIndex(0, 0)], 10u);
    uint32_t x = 0, y = 0, steps = 0;
    while ((x != 8 || y != 0) && steps < 20) {
        MapStepToward(&x, &y);
        ++steps;
        EXPECT_FALSE(x == 3 && y == 0);
    }
    EXPECT_EQ(steps, 10u);
    // An ally may pass; a party without troops too.
    ClanSetRelation(1, 2, CLAN_RELATION_ALLIANCE);
    MapFindPath(0, 0, 8, 0, 1);
    EXPECT_EQ(d[MapCellIndex(0, 0)], 8u);
    EXPECT_EQ(MapFindPath(0, 0, 128, 0, 1), 0u);
    EXPECT_EQ(d[MapCellIndex(0, 0)], 8u);  // unchanged
}

TEST_F(MarchMap, PathStopsOnceTheSourceIsReached) {
    ASSERT_EQ(MapFindPath(2, 1, 0, 1, 1), 1u);
    uint16_t* d = DistanceGrid();
    EXPECT_EQ(d[MapCellIndex(2, 1)], 2u);
    EXPECT_EQ(d[MapCellIndex(7, 1)], DIST_UNREACHED);
}

TEST_F(MarchMap, ReachMarksTheEnemyHoldingButDoesNotPassIt) {
    Land(0, 1, 8, 1, PROVINCE_NONE);  // back to a one-row corridor
    for (uint32_t x = 0; x <= 8; ++x) ClearExit(x, 0, MAP_CELL_EXIT_SOUTH);
    uint8_t* reach = WorldScratchReach();
    MapFloodReachable(0, 0, 1, reach);
    // 1 is a cell reached and passed through, 2 an enemy holding that can be entered but not
    // crossed, 255 a cell not reached. MapIsReachable accepts both 1 and 2.
    const uint8_t expected[9] = {1, 1, 1, 2, 255, 255, 255, 255, 255};
    for (uint32_t x = 0; x <= 8; ++x) EXPECT_EQ(reach[x], expected[x]) << x;
    EXPECT_EQ(MapIsReachable(0, 0, 3, 0, 1), 1u);
    EXPECT_EQ(MapIsReachable(0, 0, 5, 0, 1), 0u);
    MapFloodReachable(0, 0, 2, reach);  // the owner passes its own castles
    EXPECT_EQ(reach[8], 1u);

    MapFloodReachable(0, 0, 50, reach);
    EXPECT_EQ(reach[0], 1u);
    EXPECT_EQ(reach[1], 255u);
    MapFloodReachable(0, 5, 1, reach);
    EXPECT_EQ(reach[MapCellIndex(0, 5)], 1u);
    EXPECT_EQ(reach[0], 255u);
    MapFloodReachable(130, 0, 1, reach);
    EXPECT_TRUE(std::all_of(reach, reach + MAP_CELLS, [](uint8_t v) { return v == 255; }));
}

TEST_F(MarchMap, StoppingRules) {
    MakeArmy(2, 1, 5, 1, 100);
    MakeArmy(3, 1, 6, 1, 0);
    PlaceHolding(2, 1, 1, HOLDING_CASTLE, 1);
    EXPECT_EQ(ArmyCanStopAt(0, 5, 1), 0u);  // sea
    EXPECT_EQ(ArmyCanStopAt(5, 1, 1), 0u);  // another army
    EXPECT_EQ(ArmyCanStopAt(0, 0, 1), 1u);  // its own cell
    EXPECT_EQ(ArmyCanStopAt(3, 0, 1), 0u);  // enemy castle
    EXPECT_EQ(ArmyCanStopAt(3, 0, 3), 1u);  // a travelling party may
    EXPECT_EQ(ArmyCanStopAt(1, 1, 1), 1u);  // own castle
    HoldingSetInBattle(2, 1);
    EXPECT_EQ(ArmyCanStopAt(1, 1, 1), 0u);
    // Passing and stopping follow different rules: ReferencePassable lets an army through a
    // holding without a valid owner, while stopping on this one is refused.
    HoldingSetOwnerClan(0, CLAN_NONE);
    HoldingSetKind(0, HOLDING_TEMPLE);  // a temple without owner bars an army
    EXPECT_EQ(ArmyCanStopAt(3, 0, 1), 0u);
}

TEST_F(MarchMap, MarchSpeed) {
    ArmySetFatigue(1, 80);
    EXPECT_EQ(ArmyGetMarchSpeed(1), 1u);
    ArmySetFatigue(1, 79);
    EXPECT_EQ(ArmyGetMarchSpeed(1), 2u);
    for (uint32_t s = 6; s < 12; ++s) OfficerSetSkill(10, s, 3);
    EXPECT_EQ(ArmyGetMarchSpeed(1), 4u);

    ArmySetTroops(1, 0);  // a travelling party rides its best horse
    EXPECT_EQ(ArmyGetMarchSpeed(1), 2u);
    // Person 10 stays ill during the horse checks below, so the speeds 3, 4 and 5 are those of an
    // ill rider.
    PersonSetIll(10, 1);
    EXPECT_EQ(ArmyGetMarchSpeed(1), 1u);
    const struct { uint32_t worth, speed; } horses[] = {{3, 3}, {6, 4}, {7, 5}};
    for (uint32_t i = 0; i < 3; ++i) {
        // The low three bits hold the worth and the bits above them the kind, 2 for a horse: worth
        // 6 gives 6 | 16 = 22.
        ItemRecord(i)[2] = static_cast<uint8_t>(horses[i].worth | (2 << 3));  // arms, horse
        ItemSetOwner(i, 10);
        EXPECT_EQ(ArmyGetMarchSpeed(1), horses[i].speed) << i;
    }
    ItemRecord(5)[2] = 7;  // a weapon of worth 7 is no horse
    ItemSetOwner(5, 10);
    ItemSetOwner(2, 11);
    EXPECT_EQ(ArmyGetMarchSpeed(1), 4u);
}

TEST_F(MarchMap, TravelDaysRoundUpBySpeed) {
    ArmySetOrderKind(0, 255);
    MapTravelDays();
    EXPECT_TRUE(
        std::all_of(TravelDaysGrid(), TravelDaysGrid() + MAP_CELLS, [](uint16_t v) { return v == DIST_BLOCKED; }));
    MakeArmy(0, 1, 0, 1, 0, 10);  // a healthy party without a horse: 2 cells a day
    MapTravelDays();
    uint16_t* days = TravelDaysGrid();
    EXPECT_EQ(days[MapCellIndex(0, 1)], 0u);
    EXPECT_EQ(days[MapCellIndex(1, 1)], 1u);
    EXPECT_EQ(days[MapCellIndex(3, 1)], 2u);
    EXPECT_EQ(days[MapCellIndex(0, 5)], DIST_BLOCKED);
    // ArmyTravelDays works from the distances this call leaves behind, so the path has to be found
    // first. (0, 0) lies 4 cells from (3, 1), which at 2 a day is 2 days.
    MapFindPath(0, 0, 3, 1, 0);
    EXPECT_EQ(ArmyTravelDays(0, 0, 0), 2u);
    EXPECT_EQ(ArmyTravelDays(3, 1, 0), 0u);
    EXPECT_EQ(ArmyTravelDays(0, 5, 0), DIST_BLOCKED);
}

// ---- the fast floods against the plain full-rescan floods ----

uint32_t gSearchX, gSearchY;
// The query hands its filter only a holding id, so the wanted cell travels through the two globals
// that ReferenceHoldingAt sets before each query.
uint32_t AtSearchCell(uint32_t h) { return HoldingGetMapX(h) == gSearchX && HoldingGetMapY(h) == gSearchY; }
// When several holdings share the cell the pick draws a random number. Every caller must therefore
// make the same lookups in the same order as the fast code, or the seeds drift apart.
uint32_t ReferenceHoldingAt(uint32_t x, uint32_t y) {
    gSearchX = x;
    gSearchY = y;
    QueryAllHoldings(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR | QUERY_PICK_HIGHEST, AtSearchCell, nullptr);
    uint32_t h = QueryPicks.holdings.highest;
    return h < HOLDING_COUNT ? h : 255;
}
// The early returns matter as much as the answer: sea cells, and any cell for an army that is
// invalid or has no troops, are settled without a holding lookup and so without a draw.
bool ReferencePassable(uint32_t x, uint32_t y, uint32_t army) {
    if (MapGridGetProvince(x, y) >= 64) return false;
    if (!ArmyIdValid(army) || !ArmyHasTroops(army)) return true;
    uint32_t h = ReferenceHoldingAt(x, y);
    if (h == 255) return true;
    uint32_t owner = HoldingGetOwnerClan(h);
    uint32_t clan = ArmyGetClan(army);
    return !(ClanIdValid(owner) && owner != clan && ClanGetRelation(clan, owner) == 0);
}
uint8_t ReferenceReachKind(uint32_t x, uint32_t y, uint32_t clan) {
    if (MapGridGetProvince(x, y) >= 64) return 255;
    uint32_t h = ReferenceHoldingAt(x, y);
    if (h != 255) {
        uint32_t owner = HoldingGetOwnerClan(h);
        if (owner != clan && ClanGetRelation(clan, owner) == 0) return 2;
    }
    return 0;
}

// Tests the exit of the cell being left, not of the one entered. The order west, east, north,
// south fixes which neighbour is looked up first, and with it the order of the random draws.
template <typename Visit>
void ForNeighbours(uint32_t x, uint32_t y, Visit visit) {
    uint32_t cell = MapGridCell(x, y);
    if (x > 0 && (cell & MAP_CELL_EXIT_WEST)) visit(x - 1, y);
    if (x < 127 && (cell & MAP_CELL_EXIT_EAST)) visit(x + 1, y);
    if (y > 0 && (cell & MAP_CELL_EXIT_NORTH)) visit(x, y - 1);
    if (y < 63 && (cell & MAP_CELL_EXIT_SOUTH)) visit(x, y + 1);
}

void ReferenceDistances(uint32_t ox, uint32_t oy, uint16_t* grid, uint32_t army, int32_t source = -1) {
    if (source < 0 && MapGridGetProvince(ox, oy) >= 64) {  // a path may start on any cell
        std::fill(grid, grid + MAP_CELLS, DIST_BLOCKED);
        return;
    }
    std::fill(grid, grid + MAP_CELLS, DIST_UNREACHED);
    grid[MapCellIndex(ox, oy)] = 0;
    for (uint32_t j = 0;; ++j) {
        // Checked between rounds, so the round that touches the source is finished and other cells
        // at that distance are labelled too. A source marked DIST_BLOCKED also ends the flood.
        if (source >= 0 && grid[source] != DIST_UNREACHED) return;
        bool any = false;
        // Columns form the outer loop here, while ReferenceReach goes row by row. Swapping the
        // loops would keep the distances but change the order of the holding lookups.
        for (uint32_t x = 0; x < 128; ++x)
            for (uint32_t y = 0; y < 64; ++y) {
                if (grid[MapCellIndex(x, y)] != j) continue;
                ForNeighbours(x, y, [&](uint32_t nx, uint32_t ny) {
                    uint16_t& v = grid[MapCellIndex(nx, ny)];
                    if (v != DIST_UNREACHED) return;
                    if (ReferencePassable(nx, ny, army)) {
                        v = static_cast<uint16_t>(j + 1);
                        any = true;
                    } else {
                        v = DIST_BLOCKED;
                    }
                });
            }
        if (!any) return;
    }
}

// In the buffer 255 is untouched, 0 reached but not yet expanded, 1 expanded and 2 an enemy
// holding, which is never expanded. A cell marked to the east or south is expanded later in the
// same pass, one to the west or north in the next. A pass that marks no new 0 leaves none behind,
// so the loop can end.
void ReferenceReach(uint32_t sx, uint32_t sy, uint32_t clan, uint8_t* buffer) {
    std::fill(buffer, buffer + MAP_CELLS, 255);
    if (sx >= 128 || sy >= 64) return;
    if (MapGridGetProvince(sx, sy) >= 64 || clan >= 50) {
        buffer[MapCellIndex(sx, sy)] = 1;
        return;
    }
    buffer[MapCellIndex(sx, sy)] = 0;
    for (;;) {
        bool marked = false;
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 128; ++x) {
                if (buffer[MapCellIndex(x, y)] != 0) continue;
                ForNeighbours(x, y, [&](uint32_t nx, uint32_t ny) {
                    uint8_t& v = buffer[MapCellIndex(nx, ny)];
                    if (v != 255) return;
                    v = ReferenceReachKind(nx, ny, clan);
                    if (v == 0) marked = true;
                });
                buffer[MapCellIndex(x, y)] = 1;
            }
        if (!marked) return;
    }
}

// Random land with one-way exits and sea, holdings of several clans, some
// sharing a cell so that the holding lookup draws.
void RandomWorld(uint32_t seed) {
    RandomSetSeedForTesting(seed);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            uint32_t cell = Random(10) == 0 ? 64 : Random(4);
            for (uint16_t bit : {MAP_CELL_EXIT_NORTH, MAP_CELL_EXIT_SOUTH, MAP_CELL_EXIT_WEST, MAP_CELL_EXIT_EAST})
                if (Random(5) != 0) cell |= bit;
            MapGridSetCell(x, y, cell);
        }
    for (uint32_t c = 0; c < 6; ++c)
        for (uint32_t b = 0; b < 6; ++b) ClanSetRelation(c, b, Random(3) == 0 ? 1 : 0);
    for (uint32_t h = 0; h < 120; ++h) {
        // From holding 3 on, every third holding copies the cell of the one before it, so 3 lies
        // on 2 and 6 on 5.
        uint32_t x = h % 3 == 0 && h > 0 ? HoldingGetMapX(h - 1) : Random(128);
        uint32_t y = h % 3 == 0 && h > 0 ? HoldingGetMapY(h - 1) : Random(64);
        HoldingRecord(h)[18] = static_cast<uint8_t>(x);
        HoldingRecord(h)[19] = static_cast<uint8_t>(y);
        HoldingSetKind(h, Random(4));
        HoldingSetOwnerClan(h, Random(7) == 6 ? 255 : Random(6));
    }
}

TEST_F(ArmyGridTest, FastFloodsEqualThePlainScanOnRandomMaps) {
    static uint16_t fast[MAP_CELLS], plain[MAP_CELLS];
    static uint8_t fastReach[MAP_CELLS], plainReach[MAP_CELLS];
    for (uint32_t trial = 0; trial < 6; ++trial) {
        RandomWorld(0x1234 + trial * 7919);
        ArmySetOrderKind(1, 0);
        ArmyRecord(1)[ARMY_OFF_CLAN] = static_cast<uint8_t>(trial % 6);
        // Trials 0 and 3 leave the army without troops, so their distance floods ignore holdings
        // and make no lookups.
        ArmySetTroops(1, trial % 3 ? 100 : 0);
        uint32_t x = HoldingGetMapX(trial), y = HoldingGetMapY(trial);
        // Taken after the world is built and restored before each later run, so the fast and the
        // plain flood begin at the same point of the random sequence. Equal seeds afterwards show
        // that both used it alike, which equal grids alone would not.
        uint32_t start = RandomGetSeed();

        MapFloodDistances(x, y, fast, 1);
        uint32_t fastSeed = RandomGetSeed();
        RandomSetSeedForTesting(start);
        ReferenceDistances(x, y, plain, 1);
        EXPECT_EQ(fastSeed, RandomGetSeed()) << trial;
        EXPECT_TRUE(std::equal(fast, fast + MAP_CELLS, plain)) << trial;

        RandomSetSeedForTesting(start);
        MapFloodReachable(x, y, trial % 6, fastReach);
        fastSeed = RandomGetSeed();
        RandomSetSeedForTesting(start);
        ReferenceReach(x, y, trial % 6, plainReach);
        EXPECT_EQ(fastSeed, RandomGetSeed()) << trial;
        EXPECT_TRUE(std::equal(fastReach, fastReach + MAP_CELLS, plainReach)) << trial;

        uint32_t sx = HoldingGetMapX(trial + 10), sy = HoldingGetMapY(trial + 10);
        RandomSetSeedForTesting(start);
        MapFindPath(sx, sy, x, y, 1);
        fastSeed = RandomGetSeed();
        RandomSetSeedForTesting(start);
        ReferenceDistances(x, y, plain, 1, static_cast<int32_t>(MapCellIndex(sx, sy)));
        EXPECT_EQ(fastSeed, RandomGetSeed()) << trial;
        EXPECT_TRUE(std::equal(DistanceGrid(), DistanceGrid() + MAP_CELLS, plain)) << trial;
    }
}

}  // namespace
