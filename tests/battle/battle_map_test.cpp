// The battle grid: the map sets, the map file and its bad forms, and the
// geometry of cells, units and the screen.
#include <algorithm>
#include <deque>
#include <set>

#include "tests/battle/battle_fixture.h"
#include "world/holding.h"

namespace {

using BattleMapTest = BattleTest;

// BattleCell is a plain x/y pair here: the screen tests use the same helper for pixel positions,
// so Cell(440, 80) is a point on the screen, not a cell of the grid.
BattleCell Cell(int x, int y) { return BattleCellAt(x, y); }

TEST_F(BattleMapTest, SiegeMapSetsByHoldingAndLayout) {
    LoadWorld(0);
    // The choice depends on both inputs. Holdings 29, 173, 163 and 81 get sets 29, 23, 8 and 43 at
    // layout 0, while holding 10 gets set 4 there; holding 90 gets set 37 at layout 12 but set 6
    // at layout 11.
    struct Case {
        uint32_t holding, layout, set;
    } cases[] = {
        {90, 11, 6},  {90, 12, 37}, {127, 7, 35}, {127, 8, 40}, {29, 0, 29}, {173, 0, 23}, {163, 0, 8},  {81, 0, 43},
        {10, 15, 20}, {10, 0, 4},   {10, 1, 5},   {10, 9, 6},   {10, 3, 7},  {10, 4, 20},  {10, 20, 21}, {10, 8, 22},
    };
    for (const Case& c : cases) {
        HoldingSetTownLayout(c.holding, c.layout);
        EXPECT_EQ(BattleChooseSiegeMapSet(c.holding), c.set) << "holding " << c.holding << " layout " << c.layout;
    }
}

TEST_F(BattleMapTest, FieldMapSetsByTheSidesTerrainFromThePlayersView) {
    // A playerUnit of 10 matches none of units 0 to 9, so the player leads nobody and the pair is
    // read attacker first. With the player on unit 5, of side 1, the pair is read from the other
    // end: terrain 1/0 gives set 2 without him but set 1 with him, the same as 0/1. A terrain of 2
    // on either side gives set 0.
    struct Case {
        uint32_t attacker, defender, playerUnit, set;
    } cases[] = {
        {0, 1, 10, 1}, {1, 0, 10, 2}, {1, 1, 10, 3}, {1, 0, 5, 1}, {2, 1, 10, 0}, {0, 2, 5, 0},
    };
    for (const Case& c : cases) {
        BattleClearRecords();
        BattleSideSetTerrain(0, c.attacker);
        BattleSideSetTerrain(1, c.defender);
        // General 0 is the player; the other units get ids from 30 up so that none of them is
        // taken for him.
        for (uint32_t u = 0; u < 10; ++u) BattleUnitSetGeneral(u, u == c.playerUnit ? 0 : 30 + u);
        EXPECT_EQ(BattleChooseFieldMapSet(), c.set)
            << c.attacker << "/" << c.defender << " player unit " << c.playerUnit;
    }
}

TEST_F(BattleMapTest, ARecordLoadsItsLayersAndPointsAndKeepsTheObjects) {
    OpenMap(BATTLE_MODE_SIEGE);
    BattleMapSetSet(8);
    // Placed before the load, because the record carries no objects and loading must leave those
    // on the map alone.
    BattleCellSetObject(Cell(1, 1), 11);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    const std::vector<uint8_t> record = datakit::BattleMapRecord(8);
    EXPECT_EQ(BattleCellTerrain(Cell(2, 1)), record[1 * 7 + 2]);
    // Each layer takes 55 bytes, enough for the 5 by 11 field, so the heights start at 55 even on
    // a siege map, which fills only 49 of them. Rows are still packed by the map's own width of 7.
    EXPECT_EQ(BattleCellHeight(Cell(3, 3)), record[55 + 3 * 7 + 3]);
    // A point is three bytes: x, y, facing. Attacker point 1 therefore starts at 140 + 3, with its
    // facing at 140 + 5.
    EXPECT_EQ(BattleMapAttackerPoint(1), Cell(record[140 + 3], record[140 + 4]));
    EXPECT_EQ(BattleMapAttackerFacing(1), record[140 + 5]);
    EXPECT_EQ(BattleCellObject(Cell(1, 1)), 11u);
    EXPECT_EQ(BattleKeepCell(), Cell(3, 3));
    EXPECT_EQ(BattleMapDefenderPoint(4), BattleKeepCell());
    EXPECT_TRUE(BattleHasFloodPoints());
    // The stage is added to the set to find the record: set 8 at stage 3 reads record 11.
    BattleMapSetStage(3);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    EXPECT_EQ(BattleCellTerrain(Cell(1, 0)), datakit::BattleMapRecord(11)[1]);
}

TEST_F(BattleMapTest, AMissingShortOrTooFarRecordKeepsTheMap) {
    OpenMap(BATTLE_MODE_SIEGE);
    BattleMapSetSet(4);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    const BattleMap before = theBattleMap;
    // Compares both layers in full but only two of the points, one from list 2 and the very last
    // one, as samples of the rest.
    auto same = [&before] {
        return std::equal(std::begin(before.terrain), std::end(before.terrain), theBattleMap.terrain) &&
               std::equal(std::begin(before.heights), std::end(before.heights), theBattleMap.heights) &&
               before.points[2][0].x == theBattleMap.points[2][0].x &&
               before.points[4][4].facing == theBattleMap.points[4][4].facing;
    };
    // A record past the last set.
    BattleMapSetSet(40);
    // 40 + 4 = 44, one past the last record, 43.
    BattleMapSetStage(4);
    EXPECT_EQ(BattleLoadMapRecord(), 0u);
    EXPECT_TRUE(same());
    // A file cut inside the record: nothing of it is taken.
    std::vector<uint8_t> file = datakit::BuildBattleMapFile();
    // Record 20 starts at byte 3700 and needs 185 bytes, but only 100 are left: the whole terrain
    // layer and part of the heights. A loader that copied layers as it read them would already
    // have changed the terrain.
    file.resize(20 * 185 + 100);
    WriteFile("WATR.DAT", file);
    BattleMapSetSet(20);
    // Back to stage 0, or the load would ask for record 24, wholly beyond the cut, and the partly
    // present record would go untested.
    BattleMapSetStage(0);
    EXPECT_EQ(BattleLoadMapRecord(), 0u);
    EXPECT_TRUE(same());
    std::filesystem::remove("WATR.DAT");
    EXPECT_EQ(BattleLoadMapRecord(), 0u);
    EXPECT_TRUE(same());
}

TEST_F(BattleMapTest, FloodPointsNeedTheFiveStagesAfterTheSet) {
    OpenMap(BATTLE_MODE_SIEGE);
    BattleMapSetSet(40);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    EXPECT_FALSE(BattleHasFloodPoints());
    // Written straight into the loaded map. The later BattleMapSetSet calls change only the number
    // and load nothing, so the point stays and the set alone decides the answer.
    theBattleMap.points[POINTS_FLOOD][0] = BattlePoint{1, 0, 2};
    EXPECT_FALSE(BattleHasFloodPoints()) << "set 40 + 5 is past the last record";
    // 38 + 5 = 43, the last record, so this is the highest set that can have all its flood stages.
    BattleMapSetSet(38);
    EXPECT_TRUE(BattleHasFloodPoints());
}

TEST_F(BattleMapTest, StepsDirectionsAndDistances) {
    OpenMap(BATTLE_MODE_FIELD);
    // Facings are 0 for y - 1, 1 for x + 1, 2 for y + 1 and 3 for x - 1. Facing 4 is no direction
    // and steps nowhere.
    EXPECT_EQ(BattleStepCell(Cell(0, 0), 0), BATTLE_NO_CELL);
    EXPECT_EQ(BattleStepCell(Cell(0, 0), 3), BATTLE_NO_CELL);
    EXPECT_EQ(BattleStepCell(Cell(4, 10), 1), BATTLE_NO_CELL);
    EXPECT_EQ(BattleStepCell(Cell(2, 5), 2), Cell(2, 6));
    EXPECT_EQ(BattleStepCell(Cell(2, 5), 4), BATTLE_NO_CELL);
    // The longer axis decides and a tie goes to y: from (2, 5) to (4, 3) is two across and two up,
    // giving 0, while from (1, 5) to (4, 3) is three across and two up, giving 1.
    struct Case {
        BattleCell from, to;
        uint32_t facing;
    } cases[] = {
        {Cell(2, 5), Cell(4, 3), 0}, {Cell(2, 5), Cell(5, 3), BATTLE_NO_FACING},
        {Cell(1, 5), Cell(4, 3), 1}, {Cell(2, 5), Cell(0, 5), 3},
        {Cell(2, 5), Cell(2, 9), 2}, {Cell(2, 5), Cell(2, 5), 4},
        {Cell(4, 5), Cell(0, 6), 3}, {Cell(2, 5), BATTLE_NO_CELL, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleDirectionTo(c.from, c.to), c.facing)
            << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
    // Steps along both axes are added: 4 + 10 = 14.
    EXPECT_EQ(BattleCellDistance(Cell(0, 0), Cell(4, 10)), 14u);
    // A cell off the map also answers 0, so a distance of 0 does not prove that the two cells are
    // the same.
    EXPECT_EQ(BattleCellDistance(Cell(0, 0), Cell(5, 0)), 0u);
}

TEST_F(BattleMapTest, TheIsometricMappingAndItsInverse) {
    OpenMap(BATTLE_MODE_FIELD);
    EXPECT_EQ(BattleCellToScreen(Cell(0, 0)), Cell(440, 80));
    // A step in x moves 40 pixels right and 24 down, a step in y 40 left and 24 down: 440 + (4 -
    // 10) × 40 = 200 and 80 + 14 × 24 = 416.
    EXPECT_EQ(BattleCellToScreen(Cell(4, 10)), Cell(200, 416));
    // The sprite origin lies 40 left of the anchor and 36 above it.
    EXPECT_EQ(BattleCellSpriteOrigin(Cell(4, 10)), Cell(160, 380));
    EXPECT_EQ(BattleCellToScreen(Cell(5, 0)), Cell(0, 0));
    EXPECT_EQ(BattleCellSpriteOrigin(Cell(5, 0)), Cell(0, 0));
    // Every cell's anchor maps back to it.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(BattleScreenToCell(BattleCellToScreen(Cell(x, y))), Cell(x, y));
    EXPECT_EQ(BattleScreenToCell(Cell(10, 10)), BATTLE_NO_CELL);
    OpenMap(BATTLE_MODE_SIEGE);
    EXPECT_EQ(BattleCellToScreen(Cell(0, 0)), Cell(320, 72));
    BattleMapSetSet(4);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    const BattleCell keep = BattleCellToScreen(Cell(3, 3));
    // In units of 8 pixels, six steps down are 18 and each height takes one off, so y is 15 × 8 +
    // 72 = 192.
    EXPECT_EQ(keep, Cell(320, (18 - 3) * 8 + 72)) << "the keep stands three heights up";
    // A point in the boxes of two cells answers the one with the smaller y.
    theBattleMap.heights[3 * 7 + 3] = 0;
    // Raising the nearer cell pulls the two together: (3, 3) at height 0 lands at y 216 and (4, 4)
    // at height 3 at 240. The midpoint, 228, is 12 pixels from each anchor.
    theBattleMap.heights[4 * 7 + 4] = 3;
    const BattleCell upper = BattleCellToScreen(Cell(3, 3)), lower = BattleCellToScreen(Cell(4, 4));
    ASSERT_EQ(upper.x, lower.x);
    ASSERT_LT(std::abs(upper.y - lower.y), 48);
    EXPECT_EQ(BattleScreenToCell(Cell(upper.x, (upper.y + lower.y) / 2)), Cell(3, 3));
}

TEST_F(BattleMapTest, WhoStandsWhereAndWhereAUnitMayGo) {
    OpenMap(BATTLE_MODE_SIEGE);
    BattleMapSetSet(4);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    const BattleCell keep = BattleKeepCell();
    ASSERT_EQ(keep, Cell(3, 3));
    for (uint32_t u = 0; u < 10; ++u) BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
    EXPECT_TRUE(BattleDefendersAllAtKeep()) << "no active defender";
    BattleUnitSetStatus(5, UNIT_READY);
    BattleUnitSetCell(5, keep);
    BattleUnitSetStatus(6, UNIT_READY);
    BattleUnitSetCell(6, keep);
    BattleUnitSetStatus(1, UNIT_READY);
    BattleUnitSetCell(1, Cell(3, 0));
    BattleUnitSetStatus(2, UNIT_WIPED_OUT);
    BattleUnitSetCell(2, Cell(4, 0));
    // Only active defenders count, so the attacker at (3, 0) and the wiped-out unit do not matter.
    EXPECT_TRUE(BattleDefendersAllAtKeep());
    uint32_t list[10];
    EXPECT_EQ(BattleListUnitsAtKeep(list), 2u);
    EXPECT_EQ(list[1], 6u);
    // With units 5 and 6 both on the keep, the lower number is the answer.
    EXPECT_EQ(BattleUnitAtCell(keep), 5);
    EXPECT_EQ(BattleUnitAtCell(Cell(4, 0)), -1) << "a wiped-out unit stands nowhere";
    EXPECT_TRUE(BattleUnitAtKeep(6));
    EXPECT_TRUE(BattleCellIsCastle(keep));
    EXPECT_FALSE(BattleCellIsCastle(Cell(0, 0)));
    // Any number of one side on the keep, none of the other side's.
    EXPECT_TRUE(BattleUnitCanEnter(7, keep));
    EXPECT_FALSE(BattleUnitCanEnter(1, keep));
    // Open land: one unit a cell, unless a finished watchtower stands there.
    EXPECT_FALSE(BattleUnitCanEnter(3, Cell(3, 0)));
    // A unit does not block itself: unit 1 is the one standing on this cell.
    EXPECT_TRUE(BattleUnitCanEnter(1, Cell(3, 0)));
    BattleCellSetObject(Cell(3, 0), 11);
    EXPECT_TRUE(BattleUnitCanEnter(3, Cell(3, 0)));
    // The watchtower lets units of one side share the cell; a defender still cannot join an
    // attacker there.
    EXPECT_FALSE(BattleUnitCanEnter(7, Cell(3, 0)));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint32_t t = BattleCellTerrain(Cell(x, y));
            // Terrains 5, 8 and 9 refuse every unit. Nothing is claimed about the other cells,
            // which may be closed for other reasons.
            if (t == 5 || t == 8 || t == 9) {
                EXPECT_FALSE(BattleUnitCanEnter(4, Cell(x, y)));
            }
        }
    EXPECT_FALSE(BattleUnitCanEnter(10, Cell(0, 0)));
    EXPECT_FALSE(BattleUnitCanEnter(4, Cell(7, 0)));
    OpenMap(BATTLE_MODE_FIELD);
    EXPECT_EQ(BattleKeepCell(), BATTLE_NO_CELL);
    EXPECT_EQ(BattleSideCampCell(0), Cell(2, 10));
    EXPECT_EQ(BattleSideCampCell(1), Cell(2, 0));
    EXPECT_EQ(BattleSideCampCell(2), BATTLE_NO_CELL);
    // A field has no keep to stand on, so the answer is false here, unlike the siege without
    // active defenders above.
    EXPECT_FALSE(BattleDefendersAllAtKeep());
}

// The generated map file: field sets of open ground; castles whose points
// stand where their rules need them; flood points only where five stages follow.
TEST_F(BattleMapTest, TheGeneratedMapFileHoldsEverySetItsRulesNeed) {
    const std::vector<uint8_t> file = datakit::BuildBattleMapFile();
    // 44 records of 185 bytes each.
    ASSERT_EQ(file.size(), 8140u);
    // Each of these sets owns its own record and the five after it, so the runs 8 to 13, 14 to 19,
    // 23 to 28 and 29 to 34 never overlap.
    const std::set<uint32_t> floodSets = {8, 14, 23, 29};
    for (uint32_t n = 0; n < 44; ++n) {
        OpenMap(n < 4 ? BATTLE_MODE_FIELD : BATTLE_MODE_SIEGE);
        BattleMapSetSet(n);
        ASSERT_EQ(BattleLoadMapRecord(), 1u);
        const int w = BattleMapGetWidth(), h = BattleMapGetHeight();
        if (n < 4) {
            for (int i = 0; i < 55; ++i) {
                EXPECT_LE(theBattleMap.terrain[i], 4) << "field set " << n;
                EXPECT_LE(theBattleMap.heights[i], 3) << "field set " << n;
            }
            continue;
        }
        const BattleCell keep = BattleKeepCell();
        ASSERT_TRUE(BattleCellValid(keep)) << "set " << n;
        // The garrison starts on the keep, or in the yard of the one castle caught unready.
        if (n == datakit::kYardStartSet)
            EXPECT_TRUE(BattleCellIsCastle(BattleMapDefenderPoint(4)) && !(BattleMapDefenderPoint(4) == keep));
        else
            EXPECT_EQ(BattleMapDefenderPoint(4), keep) << "set " << n;
        for (uint32_t i = 0; i < 5; ++i) {
            const BattleCell s = BattleMapAttackerPoint(i);
            EXPECT_TRUE(s.x == 0 || s.y == 0 || s.x == w - 1 || s.y == h - 1) << "start " << i << " of set " << n;
            EXPECT_LT(BattleMapAttackerFacing(i), 4u);
            EXPECT_FALSE(BattleCellIsCastle(BattleMapSiegePostPoint(i))) << "post " << i << " of set " << n;
            // The castles of walled corners are encircled from three points.
            const bool walled = std::find(std::begin(datakit::kWalledCornerSets), std::end(datakit::kWalledCornerSets),
                                          n) != std::end(datakit::kWalledCornerSets);
            // Points 0 to 2 must exist for every castle and point 3 for those without walled
            // corners; point 4 may be absent.
            EXPECT_TRUE(BattleCellValid(BattleMapEnclosePoint(i)) || i >= (walled ? 3u : 4u));
        }
        // Every start reaches a post over ground a unit may enter.
        auto open = [](BattleCell c) {
            const uint32_t t = BattleCellTerrain(c);
            return BattleCellValid(c) && t != 5 && t != 8 && t != 9;
        };
        for (uint32_t i = 0; i < 5; ++i) {
            // A breadth-first search, started afresh for each attacker point, that ends at the
            // first siege post it meets.
            std::set<std::pair<int, int>> seen;
            std::deque<BattleCell> todo = {BattleMapAttackerPoint(i)};
            bool reached = false;
            while (!todo.empty() && !reached) {
                const BattleCell c = todo.front();
                todo.pop_front();
                // Steps off the map are queued as well and dropped here, and the seen set keeps
                // the search from circling forever. This check comes before the post check, so a
                // post on closed ground does not count as reached.
                if (!open(c) || !seen.insert({c.x, c.y}).second) continue;
                for (uint32_t p = 0; p < 5; ++p) reached |= BattleMapSiegePostPoint(p) == c;
                for (uint32_t f = 0; f < 4; ++f) todo.push_back(BattleStepCell(c, f));
            }
            EXPECT_TRUE(reached) << "start " << i << " of record " << n;
        }
        const bool stageOfFloodSet =
            std::any_of(floodSets.begin(), floodSets.end(), [n](uint32_t s) { return n >= s && n <= s + 5; });
        EXPECT_EQ(BattleCellValid(BattleMapFloodPoint(0)) != 0, stageOfFloodSet) << "record " << n;
    }
    // Each flood stage has more water than the one before.
    for (uint32_t s : floodSets) {
        // Starts below zero so that stage 0 passes even with no water at all.
        int before = -1;
        for (uint32_t stage = 0; stage <= 5; ++stage) {
            const std::vector<uint8_t> r = datakit::BattleMapRecord(s + stage);
            // Only the first 49 bytes are terrain of the 7 by 7 siege map; heights and points
            // further on could also hold a 9.
            const int water = int(std::count(r.begin(), r.begin() + 49, 9));
            EXPECT_GT(water, before) << "set " << s << " stage " << stage;
            before = water;
        }
    }
}

}  // namespace
