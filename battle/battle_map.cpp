/*
 * Picks and loads the map of one battle into theBattleMap and answers questions about its cells,
 * from terrain and occupancy to screen position. The set and stage must be in place before
 * BattleLoadMapRecord, which adds them to find the record; it leaves width and height alone, and
 * these must be set too, since BattleCellValid measures each cell against them. Most queries pass
 * through that check first and answer with a neutral value for a cell off the map. Occupancy is
 * read from the unit records on each call, not stored in the map.
 */
#include "battle/battle_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/file_handle.h"
#include "world/holding.h"

namespace {

constexpr const char* kMapFile = "WATR.DAT";
// Added to a set, it gives the record of stage 5, the one SiegeEncirclementState reports as
// flooded.
constexpr uint32_t kFloodStages = 5;

int16_t Abs(int v) { return int16_t(v < 0 ? -v : v); }

// Guards the index only. The coordinates come straight from the file and may lie off the map, so
// callers check the result with BattleCellValid.
BattleCell PointCell(uint32_t table, uint32_t i) {
    if (i >= BATTLE_POINTS) return BATTLE_NO_CELL;
    const BattlePoint& p = theBattleMap.points[table][i];
    return BattleCellAt(p.x, p.y);
}

uint32_t PointFacing(uint32_t table, uint32_t i) {
    return i < BATTLE_POINTS ? theBattleMap.points[table][i].facing : BATTLE_NO_FACING;
}

uint32_t SiegeSetByLayout(uint32_t layout) {
    switch (layout) {
    case 0:
        return 4;
    case 1:
        return 5;
    case 2:
    case 9:
        return 6;
    case 3:
        return 7;
    case 5:
    case 10:
    case 20:
        return 21;
    case 6:
    case 8:
        return 22;
    default:
        return 20;
    }
}

}  // namespace

// Cells are stored row by row: with width 8, cell (3, 2) has index 19. An invalid cell gives 0,
// which is also the index of cell (0, 0), so check validity first where the difference matters.
uint32_t BattleMap::CellIndex(BattleCell cell) const {
    return BattleCellValid(cell) ? uint32_t(cell.y * width + cell.x) : 0;
}

// Reads the two terrains as binary digits, the player's first: player 1 and enemy 0 give set 2. If
// either is above 1, the set is 0.
uint32_t BattleChooseFieldMapSet() {
    const uint32_t p = BattleSideGetTerrain(BattlePlayerSide());
    const uint32_t o = BattleSideGetTerrain(BattleEnemySide());
    return p <= 1 && o <= 1 ? 2 * p + o : 0;
}

// Certain holdings have a set of their own, and 90 and 127 also look at the town layout; the
// others go by layout alone. A set outside the file's records falls back to 20, the same set an
// unlisted layout gets.
uint32_t BattleChooseSiegeMapSet(uint32_t holding) {
    uint32_t set = 0;
    switch (holding) {
    case 29:
    case 69:
    case 160:
        set = 29;
        break;
    case 41:
    case 47:
    case 158:
        set = 14;
        break;
    case 48:
    case 173:
        set = 23;
        break;
    case 62:
    case 67:
    case 163:
        set = 8;
        break;
    case 80:
        set = 42;
        break;
    case 81:
        set = 43;
        break;
    case 86:
        set = 41;
        break;
    case 87:
        set = 38;
        break;
    case 90:
        set = HoldingGetTownLayout(holding) == 12 ? 37 : 6;
        break;
    case 95:
        set = 36;
        break;
    case 127:
        set = HoldingGetTownLayout(holding) == 7 ? 35 : 40;
        break;
    case 155:
        set = 39;
        break;
    default:
        set = SiegeSetByLayout(HoldingGetTownLayout(holding));
        break;
    }
    return set < BATTLE_MAP_RECORDS ? set : 20;
}

// The record is read whole into a local buffer and copied only once every byte has arrived, so a
// failed load leaves the previous terrain, heights and points untouched.
uint32_t BattleLoadMapRecord() {
    const uint32_t record = theBattleMap.set + theBattleMap.stage;
    if (record >= BATTLE_MAP_RECORDS) return 0;
    FileHandle file;
    if (!file.Open(kMapFile, FileHandle::READ)) return 0;
    uint8_t bytes[BATTLE_MAP_RECORD_SIZE];
    const int got = file.ReadAt(record * BATTLE_MAP_RECORD_SIZE, bytes, sizeof bytes);
    file.Close();
    if (got != int(sizeof bytes)) return 0;
    std::memcpy(theBattleMap.terrain, bytes, BATTLE_MAP_CELLS);
    std::memcpy(theBattleMap.heights, bytes + BATTLE_MAP_CELLS, BATTLE_MAP_CELLS);
    const uint8_t* p = bytes + BATTLE_MAP_POINTS_OFFSET;
    for (auto& table : theBattleMap.points)
        for (BattlePoint& point : table) {
            // The points follow as triples of x, y and facing, one table after another, so the
            // table order in theBattleMap must match the file's.
            point = BattlePoint{p[0], p[1], p[2]};
            p += 3;
        }
    return 1;
}

uint32_t BattleCellValid(BattleCell cell) {
    const BattleMap& m = theBattleMap;
    if (cell.x < 0 || cell.x >= m.width || cell.y < 0 || cell.y >= m.height) return 0;
    // The terrain and height arrays hold BATTLE_MAP_CELLS entries whatever width and height say,
    // so a cell inside the rectangle can still be refused.
    return int32_t(cell.y) * m.width + cell.x < int32_t(BATTLE_MAP_CELLS);
}

BattleCell BattleMapEnclosePoint(uint32_t i) { return PointCell(POINTS_ENCIRCLE, i); }
BattleCell BattleMapDefenderPoint(uint32_t i) { return PointCell(POINTS_DEFENDER, i); }
uint32_t BattleMapDefenderFacing(uint32_t i) { return PointFacing(POINTS_DEFENDER, i); }
BattleCell BattleMapAttackerPoint(uint32_t i) { return PointCell(POINTS_ATTACKER, i); }
uint32_t BattleMapAttackerFacing(uint32_t i) { return PointFacing(POINTS_ATTACKER, i); }
BattleCell BattleMapSiegePostPoint(uint32_t i) { return PointCell(POINTS_SIEGE_POST, i); }
uint32_t BattleMapSiegePostFacing(uint32_t i) { return PointFacing(POINTS_SIEGE_POST, i); }
BattleCell BattleMapFloodPoint(uint32_t i) { return PointCell(POINTS_FLOOD, i); }
uint32_t BattleMapFloodFacing(uint32_t i) { return PointFacing(POINTS_FLOOD, i); }

uint32_t BattleHasFloodPoints() {
    return BattleCellValid(BattleMapFloodPoint(0)) && theBattleMap.set + kFloodStages < BATTLE_MAP_RECORDS;
}

// Searches row by row from the top on each call and returns the first keep cell. A caller that
// compares many units should fetch it once, as BattleDefendersAllAtKeep does.
BattleCell BattleKeepCell() {
    if (!BattleIsSiege()) return BATTLE_NO_CELL;
    for (int y = 0; y < std::min<int>(theBattleMap.height, BATTLE_MAP_CELLS); ++y)
        for (int x = 0; x < std::min<int>(theBattleMap.width, BATTLE_MAP_CELLS); ++x) {
            const BattleCell c = BattleCellAt(x, y);
            if (BattleCellValid(c) && BattleCellTerrain(c) == TERRAIN_KEEP) return c;
        }
    return BATTLE_NO_CELL;
}

// Both camps lie in column 2, each on its side's rearmost row.
BattleCell BattleSideCampCell(uint32_t side) {
    if (!BattleIsField() || !BattleSideValid(side)) return BATTLE_NO_CELL;
    return BattleIsPlayerSide(side) ? BattleCellAt(2, 10) : BattleCellAt(2, 0);
}

int32_t BattleUnitAtCell(BattleCell cell) {
    if (!BattleCellValid(cell)) return -1;
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u) && BattleUnitGetCell(u) == cell) return int32_t(u);
    return -1;
}

// Lists units of both sides in unit order; list needs room for BATTLE_UNIT_COUNT.
uint32_t BattleUnitsAtCell(BattleCell cell, uint32_t* list) {
    uint32_t n = 0;
    if (!BattleCellValid(cell)) return 0;
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        if (!BattleUnitIsActive(u) || !(BattleUnitGetCell(u) == cell)) continue;
        if (list != nullptr) list[n] = u;
        ++n;
    }
    return n;
}

uint32_t BattleUnitAtKeep(uint32_t unit) {
    return BattleIsSiege() && BattleUnitValid(unit) && BattleUnitGetCell(unit) == BattleKeepCell();
}

uint32_t BattleListUnitsAtKeep(uint32_t* list) {
    if (!BattleIsSiege()) return 0;
    return BattleUnitsAtCell(BattleKeepCell(), list);
}

// Also 1 when no defender is active, since only an active defender away from the keep makes it
// fail.
uint32_t BattleDefendersAllAtKeep() {
    if (!BattleIsSiege()) return 0;
    const BattleCell keep = BattleKeepCell();
    for (uint32_t u = BATTLE_SIDE_UNITS; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u) && !(BattleUnitGetCell(u) == keep)) return 0;
    return 1;
}

uint32_t BattleCellIsCastle(BattleCell cell) {
    if (!BattleIsSiege() || !BattleCellValid(cell)) return 0;
    const uint32_t t = BattleCellTerrain(cell);
    return t == TERRAIN_KEEP || t == TERRAIN_CASTLE || t == TERRAIN_WALL;
}

// Terrain rules first, alike for both sides: a wall stops defenders too. Then the first other unit
// found on the cell settles it: an enemy blocks, a friend may be joined only on the keep or on a
// cell with object 11.
uint32_t BattleUnitCanEnter(uint32_t unit, BattleCell cell) {
    if (!BattleCellValid(cell) || !BattleUnitValid(unit)) return 0;
    const uint32_t t = BattleCellTerrain(cell);
    if (t == TERRAIN_IMPASSABLE || t == TERRAIN_WALL || t == TERRAIN_MOAT) return 0;
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleUnitsAtCell(cell, units);
    for (uint32_t i = 0; i < n; ++i) {
        // The unit does not block itself, so its own cell counts as free of it.
        if (units[i] == unit) continue;
        if (BattleUnitSide(units[i]) != BattleUnitSide(unit)) return 0;
        return t == TERRAIN_KEEP || BattleCellObject(cell) == 11;
    }
    return 1;
}

BattleCell BattleStepCell(BattleCell cell, uint32_t facing) {
    static constexpr int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
    if (facing >= 4) return BATTLE_NO_CELL;
    const BattleCell next = BattleCellAt(cell.x + kDx[facing], cell.y + kDy[facing]);
    return BattleCellValid(next) ? next : BATTLE_NO_CELL;
}

// Sideways wins only when dx is strictly larger than dy in size; an exact diagonal goes up or
// down. An offset of (4, -3) gives 1, (3, -3) gives 0.
uint32_t BattleDirectionTo(BattleCell from, BattleCell to) {
    if (!BattleCellValid(from) || !BattleCellValid(to) || from == to) return BATTLE_NO_FACING;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (dy == 0) return dx > 0 ? 1 : 3;
    if (dx > Abs(dy)) return 1;
    if (-dx > Abs(dy)) return 3;
    return dy > 0 ? 2 : 0;
}

// Counts steps along rows and columns, without diagonals. The 0 for an invalid cell looks the same
// as the 0 for equal cells.
uint32_t BattleCellDistance(BattleCell a, BattleCell b) {
    if (!BattleCellValid(a) || !BattleCellValid(b)) return 0;
    return uint32_t(Abs(a.x - b.x) + Abs(a.y - b.y));
}

// Isometric projection; the returned BattleCell carries pixels. A step in x moves 40 right and 24
// down, a step in y 40 left and 24 down, and each unit of height lifts by 8. In a field battle,
// cell (2, 10) at height 0 lands on (120, 368).
BattleCell BattleCellToScreen(BattleCell cell) {
    if (!BattleCellValid(cell)) return BattleCellAt(0, 0);
    const int h = int(BattleCellHeight(cell));
    const bool field = BattleIsField();
    const int sx = (cell.x - cell.y) * 40 + (field ? 440 : 320);
    const int sy = ((cell.x + cell.y) * 3 - h) * 8 + (field ? 80 : 72);
    return BattleCellAt(sx, sy);
}

BattleCell BattleScreenToCell(BattleCell point) {
    BattleCell hit = BATTLE_NO_CELL;
    const int height = std::min<int>(theBattleMap.height, BATTLE_MAP_CELLS);
    const int width = std::min<int>(theBattleMap.width, BATTLE_MAP_CELLS);
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            const BattleCell c = BattleCellAt(x, y);
            if (!BattleCellValid(c)) continue;
            const BattleCell a = BattleCellToScreen(c);
            // A box 40 wide and 48 high around the cell's screen point, open at the right and
            // bottom: for (120, 368) it takes x 100 to 139 and y 344 to 391.
            if (a.x - 20 <= point.x && point.x < a.x + 20 && a.y - 24 <= point.y && point.y < a.y + 24) {
                hit = c;
                // Leaves the current row only. Cells of one row lie at least 40 pixels apart, so a
                // row has one hit at most; where height differences make boxes of different rows
                // overlap, the row with the lower y is searched later and wins.
                break;
            }
        }
    return hit;
}

// Top left corner for an 80 by 64 unit sprite: the cell's screen point falls in the middle of its
// width and 36 pixels below its top.
BattleCell BattleCellSpriteOrigin(BattleCell cell) {
    if (!BattleCellValid(cell)) return BattleCellAt(0, 0);
    const BattleCell a = BattleCellToScreen(cell);
    return BattleCellAt(a.x - 40, a.y - 36);
}
