/*
 * Tracks which army is shown on each map cell and floods the map to tell where an army can go, in
 * how many steps and days. MapFindPath fills gDistanceGrid with step counts to a target;
 * MapBestDirection, MapStepToward and ArmyTravelDays then read that field, so the search has to
 * come first. Reachability for a clan is a second flood that leaves byte marks in a buffer. Both
 * floods rely on an index of holding cells, rebuilt by the entry points before lookups. The grids,
 * the index and the scratch pointer are file-level state, so a later call overwrites an earlier
 * result.
 */
#include "world/army_grid.h"

#include <algorithm>
#include <cstring>

#include "world/army.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kNoHeldCell = 0xFFFF;
constexpr uint32_t kBarrierFlags = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;

uint8_t ArmyGrid[MAP_CELLS];
// The grid has one byte per cell, so a second army on a cell would wipe out the first; this pair
// remembers the covered one until the cell is emptied.
uint32_t gHeldCell = kNoHeldCell;
uint8_t gHeldArmy = 255;

uint16_t gDistanceGrid[MAP_CELLS];
uint16_t gTravelDaysGrid[MAP_CELLS];

// The fields fit without overlap: 8192 distances of 2 bytes fill the block up to 0x4000, where the
// reach bytes start, and the 8192 bytes at 0xE000 end exactly at 0x10000.
alignas(16) uint8_t gOwnScratch[WORLD_SCRATCH_SIZE];
uint8_t* gScratch = gOwnScratch;

// One bit per cell, 64 cells to a word.
struct CellBits {
    uint64_t words[MAP_CELLS / 64];
    void Clear() { std::memset(words, 0, sizeof(words)); }
    void Set(uint32_t i) { words[i >> 6] |= uint64_t{1} << (i & 63); }
    bool Test(uint32_t i) const { return (words[i >> 6] >> (i & 63)) & 1; }
};

// Cells where some holding stands, so that a flood looks holdings up only
// there (a cell without one gives the same answer, 255, and draws nothing),
// and the holding of each such cell when it is the only one there.
CellBits gHoldingCells;
constexpr uint8_t kSeveralHoldings = 254;
// Entries count only where gHoldingCells has its bit set; a rebuild clears the bits but leaves old
// bytes here.
uint8_t gCellHolding[MAP_CELLS];
// Whether some cell holds several holdings (only there a lookup draws).
bool gSeveralOnACell = false;

// Rebuilds the index from the holdings' present coordinates; BarrierHoldingAt depends on it. With
// holdings 3 and 9 on one cell, 3 is stored first, then 9 finds the bit set and turns the byte
// into 254.
void MarkHoldingCells() {
    gHoldingCells.Clear();
    gSeveralOnACell = false;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint32_t x = HoldingGetMapX(h);
        uint32_t y = HoldingGetMapY(h);
        if (!MapGridCellValid(x, y)) continue;
        uint32_t i = MapCellIndex(x, y);
        if (gHoldingCells.Test(i)) gSeveralOnACell = true;
        gCellHolding[i] = gHoldingCells.Test(i) ? kSeveralHoldings : static_cast<uint8_t>(h);
        gHoldingCells.Set(i);
    }
}

// HoldingFindAtMapCell with the barrier flags, skipping cells without a
// holding; a cell with one holding is answered without the search (the same
// pick: the first match draws nothing).
uint32_t BarrierHoldingAt(uint32_t x, uint32_t y) {
    uint32_t i = MapCellIndex(x, y);
    if (!gHoldingCells.Test(i)) {
        // The shortcuts write the query's pick too, with HOLDING_COUNT for no match, so code
        // reading QueryPicks afterwards doesn't get the result of an earlier query.
        QueryPicks.holdings.highest = HOLDING_COUNT;
        return HOLDING_NONE;
    }
    if (gCellHolding[i] == kSeveralHoldings) return HoldingFindAtMapCell(x, y, kBarrierFlags);
    uint32_t h = gCellHolding[i];
    bool passes = HoldingPassesQuery(h, kBarrierFlags | QUERY_PICK_HIGHEST) != 0;
    QueryPicks.holdings.highest = passes ? h : HOLDING_COUNT;
    return passes ? h : HOLDING_NONE;
}

// 1 when the holding's owner is another valid clan toward which clan has no relation.
bool OwnerBarsClan(uint32_t h, uint32_t clan) {
    uint32_t owner = HoldingGetOwnerClan(h);
    return ClanIdValid(owner) && owner != clan && ClanGetRelation(clan, owner) == CLAN_RELATION_NONE;
}

// An invalid army id such as 255, or an army without troops, skips the holding test, so its search
// is bound by provinces and exits alone.
uint32_t PathCellPassable(uint32_t x, uint32_t y, uint32_t army) {
    if (MapGridGetProvince(x, y) >= PROVINCE_NONE) return 0;
    if (!ArmyIdValid(army) || !ArmyHasTroops(army)) return 1;
    uint32_t h = BarrierHoldingAt(x, y);
    if (h != HOLDING_NONE && OwnerBarsClan(h, ArmyGetClan(army))) return 0;
    return 1;
}

// The reach of a land cell: a barrier where a holding of a clan without
// relation to clan stands, else 0.
uint32_t HoldingReachKind(uint32_t x, uint32_t y, uint32_t clan) {
    uint32_t h = BarrierHoldingAt(x, y);
    if (h != HOLDING_NONE) {
        uint32_t owner = HoldingGetOwnerClan(h);
        // The owner id isn't tested for validity: ClanGetRelation gives CLAN_RELATION_NONE for ids
        // from 50 up, so an unowned holding is a barrier to reach, while OwnerBarsClan lets a path
        // through it.
        if (owner != clan && ClanGetRelation(clan, owner) == CLAN_RELATION_NONE) return REACH_BARRIER;
    }
    return 0;
}

uint32_t ReachCellKind(uint32_t x, uint32_t y, uint32_t clan) {
    if (MapGridGetProvince(x, y) >= PROVINCE_NONE) return REACH_UNREACHED;
    return HoldingReachKind(x, y, clan);
}

// The cell word at index i of the grid bytes (little-endian).
uint32_t CellAt(const uint8_t* grid, uint32_t i) { return grid[2 * i] | (grid[2 * i + 1] << 8); }

// Wave flood from the origin already at 0 in grid. Each wave expands the
// cells of value j in the order of the plain scan (x outer, y inner): cur
// holds them with one word per column, bit y. Stops after a wave that
// reached nothing, or, with a source cell, once that cell has a value.
void WaveFlood(uint16_t* grid, uint32_t originX, uint32_t originY, uint32_t army, int32_t sourceIndex) {
    uint64_t cur[MAP_WIDTH] = {};
    uint64_t next[MAP_WIDTH];
    cur[originX] = uint64_t{1} << originY;
    for (uint32_t j = 0;; ++j) {
        // DIST_BLOCKED also counts as a value, so a source cell the army couldn't enter still ends
        // the flood. MapBestDirection can lead off such a cell, because 0xFFFF is above every step
        // count.
        if (sourceIndex >= 0 && grid[sourceIndex] != DIST_UNREACHED) return;
        std::memset(next, 0, sizeof(next));
        bool reached = false;
        auto visit = [&](uint32_t nx, uint32_t ny) {
            uint16_t& cell = grid[MapCellIndex(nx, ny)];
            // A cell is decided once, by the earliest wave that touches it. That makes its value
            // the smallest step count and keeps a lookup that may draw from being repeated.
            if (cell != DIST_UNREACHED) return;
            if (PathCellPassable(nx, ny, army)) {
                cell = static_cast<uint16_t>(j + 1);
                next[nx] |= uint64_t{1} << ny;
                reached = true;
            } else {
                cell = DIST_BLOCKED;
            }
        };
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) {
            // Clearing the lowest set bit makes y rise through the column. The order has to stay,
            // since lookups may draw and another order would draw for other cells first.
            for (uint64_t bits = cur[x]; bits; bits &= bits - 1) {
                uint32_t y = static_cast<uint32_t>(__builtin_ctzll(bits));
                uint32_t cell = MapGridCell(x, y);
                if (x > 0 && (cell & MAP_CELL_EXIT_WEST)) visit(x - 1, y);
                if (x < MAP_WIDTH - 1 && (cell & MAP_CELL_EXIT_EAST)) visit(x + 1, y);
                if (y > 0 && (cell & MAP_CELL_EXIT_NORTH)) visit(x, y - 1);
                if (y < MAP_HEIGHT - 1 && (cell & MAP_CELL_EXIT_SOUTH)) visit(x, y + 1);
            }
        }
        if (!reached) return;
        std::memcpy(cur, next, sizeof(cur));
    }
}

// Rounds up, so a part day counts whole: 7 steps at speed 2 give (7 + 1) / 2 = 4. Both markers
// come out as DIST_BLOCKED. speed must not be 0; ArmyGetMarchSpeed returns 1 to 5.
uint32_t DaysFor(uint32_t steps, uint32_t speed) {
    if (steps >= DIST_UNREACHED) return DIST_BLOCKED;
    return (steps + speed - 1) / speed;
}

// Commander whose horses are scored by HorseScore.
uint32_t gHorseOwner = 255;
// The callback receives just an item index, so the owner comes through gHorseOwner, which must be
// set before the query. The + 1 lifts a horse of worth 0 above the 0 given to items that don't
// match.
uint32_t HorseScore(uint32_t i) {
    if (ItemGetOwner(i) != gHorseOwner || ItemGetKind(i) != KIND_HORSE) return 0;
    return ItemGetWorth(i) + 1;
}

}  // namespace

uint8_t* WorldScratch() { return gScratch; }
void SetWorldScratch(uint8_t* data, size_t size) {
    if (data == nullptr) {
        gScratch = gOwnScratch;
    } else if (size >= WORLD_SCRATCH_SIZE) {
        gScratch = data;
    }
}
uint16_t* WorldScratchDistances() { return reinterpret_cast<uint16_t*>(gScratch + WORLD_SCRATCH_DISTANCE); }
uint8_t* WorldScratchReach() { return gScratch + WORLD_SCRATCH_REACH; }

void ArmyGridClear() {
    std::memset(ArmyGrid, 255, sizeof(ArmyGrid));
    gHeldCell = kNoHeldCell;
    gHeldArmy = 255;
}

// Call it before the covering army is placed; afterwards the grid would yield that army itself.
// There is room for one held cell, so a second call replaces the first.
void ArmyGridHoldCell(uint32_t x, uint32_t y) {
    if (!MapGridCellValid(x, y)) return;
    gHeldCell = MapCellIndex(x, y);
    gHeldArmy = ArmyGrid[gHeldCell];
}

uint32_t ArmyGridHeldArmyAt(uint32_t x, uint32_t y) {
    if (!MapGridCellValid(x, y) || MapCellIndex(x, y) != gHeldCell) return 255;
    return gHeldArmy;
}

// Emptying the held cell brings the covered army back: with 5 shown, hold the cell, place 0, then
// place 255, and 5 is shown again. Any invalid id counts as 255. An invalid position returns 0,
// which is also the index of cell (0, 0).
uint32_t ArmyGridPlace(uint32_t x, uint32_t y, uint32_t army) {
    if (!MapGridCellValid(x, y)) return 0;
    uint32_t index = MapCellIndex(x, y);
    if (!ArmyIdValid(army)) army = 255;
    if (army != 255 && ArmyGrid[index] == army) return index;
    if (army == 255 && index == gHeldCell) {
        // Copy first, forget second: ArmyGridForgetHeldCell resets gHeldArmy to 255.
        ArmyGrid[index] = gHeldArmy;
        ArmyGridForgetHeldCell();
    } else {
        ArmyGrid[index] = static_cast<uint8_t>(army);
    }
    return index;
}

uint32_t ArmyGridGet(uint32_t x, uint32_t y) { return MapGridCellValid(x, y) ? ArmyGrid[MapCellIndex(x, y)] : 255; }

// Armies are placed by rising id, so where two active ones share a cell the higher id is shown.
void ArmyGridRebuild() {
    ArmyGridClear();
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a)) ArmyGridPlace(ArmyGetX(a), ArmyGetY(a), a);
}

const uint8_t* ArmyGridCells() { return ArmyGrid; }
uint32_t ArmyGridHeldCell() { return gHeldCell; }
uint32_t ArmyGridHeldArmy() { return gHeldArmy; }
void ArmyGridForgetHeldCell() {
    gHeldCell = kNoHeldCell;
    gHeldArmy = 255;
}

uint16_t* DistanceGrid() { return gDistanceGrid; }
uint16_t* TravelDaysGrid() { return gTravelDaysGrid; }

// Picks the exit with the lowest value below the cell's own. The comparison is strict, so ties go
// to the first of west, east, north, south: from 5, with west and north both 4, it gives west. The
// target, at 0, has nothing lower and gives NO_DIRECTION.
uint32_t MapBestDirection(uint32_t x, uint32_t y) {
    if (!MapGridCellValid(x, y)) return NO_DIRECTION;
    uint32_t cell = MapGridCell(x, y);
    uint32_t best = gDistanceGrid[MapCellIndex(x, y)];
    uint32_t direction = NO_DIRECTION;
    auto consider = [&](uint32_t nx, uint32_t ny, uint32_t d) {
        uint32_t v = gDistanceGrid[MapCellIndex(nx, ny)];
        if (v < best) {
            best = v;
            direction = d;
        }
    };
    if (x > 0 && (cell & MAP_CELL_EXIT_WEST)) consider(x - 1, y, DIR_WEST);
    if (x < MAP_WIDTH - 1 && (cell & MAP_CELL_EXIT_EAST)) consider(x + 1, y, DIR_EAST);
    if (y > 0 && (cell & MAP_CELL_EXIT_NORTH)) consider(x, y - 1, DIR_NORTH);
    if (y < MAP_HEIGHT - 1 && (cell & MAP_CELL_EXIT_SOUTH)) consider(x, y + 1, DIR_SOUTH);
    return direction;
}

// Does no bounds check and relies on a direction that stays on the map. NO_DIRECTION falls to
// default, which is how MapStepToward stays put at the target.
void MapStepDirection(uint32_t* x, uint32_t* y, uint32_t d) {
    switch (d) {
    case DIR_NORTH:
        --*y;
        break;
    case DIR_SOUTH:
        ++*y;
        break;
    case DIR_WEST:
        --*x;
        break;
    case DIR_EAST:
        ++*x;
        break;
    default:
        break;
    }
}

void MapStepToward(uint32_t* x, uint32_t* y) { MapStepDirection(x, y, MapBestDirection(*x, *y)); }

// Gives steps per day. With troops, fatigue of 80 or more means 1 before skills are asked. Without
// troops the leader's best horse decides, and illness counts only when there is no horse.
uint32_t ArmyGetMarchSpeed(uint32_t army) {
    uint32_t leader = ArmyGetCommander(army, 0);
    if (ArmyHasTroops(army)) {
        if (ArmyGetFatigue(army) >= 80) return 1;
        return OfficerHasAllWarSkillsMastered(leader) ? 4 : 2;
    }
    gHorseOwner = leader;
    QueryAllItems(QUERY_PICK_HIGHEST, HorseScore, nullptr);
    uint32_t horse = QueryPicks.items.highest;
    if (!ItemIdValid(horse)) return PersonIsIll(leader) ? 1 : 2;
    switch (ItemGetWorth(horse)) {
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        return 3;
    }
}

uint32_t ArmyTravelDays(uint32_t x, uint32_t y, uint32_t army) {
    if (!MapGridCellValid(x, y)) return DIST_BLOCKED;
    uint32_t steps = gDistanceGrid[MapCellIndex(x, y)];
    if (steps >= DIST_UNREACHED) return DIST_BLOCKED;
    if (steps == 0) return 0;
    return DaysFor(steps, ArmyGetMarchSpeed(army));
}

uint32_t MapPathCellPassable(uint32_t x, uint32_t y, uint32_t army) {
    MarkHoldingCells();
    return PathCellPassable(x, y, army);
}

uint32_t MapReachCellKind(uint32_t x, uint32_t y, uint32_t clan) {
    MarkHoldingCells();
    return ReachCellKind(x, y, clan);
}

// Floods from the target toward the source, so values fall along the way to march. The target gets
// 0 without a passability test, which lets an army head for a holding it couldn't pass through.
uint32_t MapFindPath(uint32_t sx, uint32_t sy, uint32_t tx, uint32_t ty, uint32_t army) {
    if (!MapGridCellValid(sx, sy) || !MapGridCellValid(tx, ty)) return 0;
    MarkHoldingCells();
    std::fill(std::begin(gDistanceGrid), std::end(gDistanceGrid), DIST_UNREACHED);
    gDistanceGrid[MapCellIndex(tx, ty)] = 0;
    int32_t source = static_cast<int32_t>(MapCellIndex(sx, sy));
    WaveFlood(gDistanceGrid, tx, ty, army, source);
    return gDistanceGrid[source] != DIST_UNREACHED ? 1 : 0;
}

void MapFloodDistances(uint32_t x, uint32_t y, uint16_t* grid, uint32_t army) {
    if (!MapGridCellValid(x, y) || MapGridGetProvince(x, y) >= PROVINCE_NONE) {
        std::fill(grid, grid + MAP_CELLS, DIST_BLOCKED);
        return;
    }
    MarkHoldingCells();
    std::fill(grid, grid + MAP_CELLS, DIST_UNREACHED);
    grid[MapCellIndex(x, y)] = 0;
    WaveFlood(grid, x, y, army, -1);
}

namespace {

// Passes in the order of the plain scan (y outer, x inner, so by cell index).
// A cell marked ahead of the scan position is expanded in the same pass, one
// behind it in the next, exactly as a full rescan per pass would. With a stop
// cell (below MAP_CELLS) the flood ends once that cell is marked, unless a
// lookup further on could still draw (several holdings on one cell).
void FloodReachable(uint32_t x, uint32_t y, uint32_t clan, uint8_t* buffer, uint32_t stop) {
    // During the flood 0 marks a cell waiting to be expanded, REACH_REACHED one that has been, and
    // REACH_BARRIER one that was entered but isn't passed through.
    std::memset(buffer, REACH_UNREACHED, MAP_CELLS);
    if (!MapGridCellValid(x, y)) return;
    uint32_t start = MapCellIndex(x, y);
    if (MapGridGetProvince(x, y) >= PROVINCE_NONE || !ClanIdValid(clan)) {
        buffer[start] = REACH_REACHED;
        return;
    }
    MarkHoldingCells();
    const uint8_t* grid = MapGridBytes().data();
    buffer[start] = 0;
    // An early stop would leave out lookups that may draw, so the stop cell is given up here;
    // MAP_CELLS matches no index.
    if (gSeveralOnACell) stop = MAP_CELLS;
    if (start == stop) return;
    CellBits cur;
    CellBits next;
    cur.Clear();
    cur.Set(start);
    bool reached = false;
    for (;;) {
        next.Clear();
        bool marked = false;
        for (uint32_t w = 0; w < MAP_CELLS / 64; ++w) {
            // The word is read afresh each turn because visit may add bits to it: from index 300,
            // east (301) and south (428) join this pass, while west (299) and north (172) wait in
            // next.
            while (cur.words[w]) {
                if (reached) return;
                uint32_t index = w * 64 + static_cast<uint32_t>(__builtin_ctzll(cur.words[w]));
                cur.words[w] &= cur.words[w] - 1;
                uint32_t cx = index % MAP_WIDTH;
                uint32_t cy = index / MAP_WIDTH;
                uint32_t cell = CellAt(grid, index);
                auto visit = [&](uint32_t nx, uint32_t ny) {
                    uint32_t n = MapCellIndex(nx, ny);
                    if (buffer[n] != REACH_UNREACHED) return;
                    uint32_t kind = (CellAt(grid, n) & MAP_CELL_PROVINCE) >= PROVINCE_NONE
                                        ? REACH_UNREACHED
                                        : HoldingReachKind(nx, ny, clan);
                    buffer[n] = static_cast<uint8_t>(kind);
                    if (n == stop) reached = true;
                    if (kind != 0) return;
                    marked = true;
                    (n > index ? cur : next).Set(n);
                };
                if (cx > 0 && (cell & MAP_CELL_EXIT_WEST)) visit(cx - 1, cy);
                if (cx < MAP_WIDTH - 1 && (cell & MAP_CELL_EXIT_EAST)) visit(cx + 1, cy);
                if (cy > 0 && (cell & MAP_CELL_EXIT_NORTH)) visit(cx, cy - 1);
                if (cy < MAP_HEIGHT - 1 && (cell & MAP_CELL_EXIT_SOUTH)) visit(cx, cy + 1);
                buffer[index] = REACH_REACHED;
            }
        }
        if (!marked || reached) return;
        cur = next;
    }
}

}  // namespace

void MapFloodReachable(uint32_t x, uint32_t y, uint32_t clan, uint8_t* buffer) {
    FloodReachable(x, y, clan, buffer, MAP_CELLS);
}

// A barrier target counts as reachable, since any mark but REACH_UNREACHED passes. For an invalid
// target the flood still runs, with whatever its lookups draw, before 0 is returned.
uint32_t MapIsReachable(uint32_t sx, uint32_t sy, uint32_t tx, uint32_t ty, uint32_t clan) {
    uint8_t* buffer = gScratch + WORLD_SCRATCH_IS_REACHABLE;
    const bool valid = MapGridCellValid(tx, ty) != 0;
    FloodReachable(sx, sy, clan, buffer, valid ? MapCellIndex(tx, ty) : MAP_CELLS);
    if (!valid) return 0;
    return buffer[MapCellIndex(tx, ty)] != REACH_UNREACHED ? 1 : 0;
}

// The asking army doesn't block itself. A holding in battle refuses its own clan and armies
// without troops too; the relation test applies just to armies with troops and a valid clan.
uint32_t ArmyCanStopAt(uint32_t x, uint32_t y, uint32_t army) {
    if (MapGridGetProvince(x, y) >= PROVINCE_NONE) return 0;
    uint32_t shown = ArmyGridGet(x, y);
    if (ArmyIdValid(shown) && shown != army) return 0;
    uint32_t h = HoldingFindAtMapCell(x, y, kBarrierFlags);
    if (h == HOLDING_NONE) return 1;
    if (HoldingIsInBattle(h)) return 0;
    if (!ArmyHasTroops(army)) return 1;
    uint32_t clan = ArmyGetClan(army);
    if (ClanIdValid(clan)) {
        uint32_t owner = HoldingGetOwnerClan(h);
        if (owner != clan && ClanGetRelation(clan, owner) == CLAN_RELATION_NONE) return 0;
    }
    return 1;
}

// The grid first receives step counts, which are then turned into days in place. gDistanceGrid
// isn't touched, so a path found earlier stays usable.
void MapTravelDays() {
    if (!ArmyIsActive(0)) {
        std::fill(std::begin(gTravelDaysGrid), std::end(gTravelDaysGrid), DIST_BLOCKED);
        return;
    }
    MapFloodDistances(ArmyGetX(0), ArmyGetY(0), gTravelDaysGrid, 0);
    uint32_t speed = ArmyGetMarchSpeed(0);
    for (uint16_t& v : gTravelDaysGrid) v = static_cast<uint16_t>(DaysFor(v, speed));
}
