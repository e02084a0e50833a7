/*
 * Answers the battle rules' questions about the grid by scanning the unit records afresh on each
 * call; nothing is cached here, so an answer holds until a unit moves or drops out. Adjacency,
 * engagement and the unit straight ahead come from stepping one cell and searching one side's unit
 * range. Gun targets come from turning a table of offsets to the unit's facing. The rear-row and
 * facing queries share one convention for which way is back, and the siege and force queries weigh
 * side 0 against side 1.
 */
#include "battle/battle_grid.h"

#include <algorithm>

#include "battle/battle_map.h"
#include "world/game_state.h"
#include "world/officer.h"

namespace {

// Starting rows just outside rows 0 to 10, so that the first active unit of a side replaces them
// in the search for its rear row.
constexpr int kFieldFrontRow = -1, kFieldBackRow = 11;

// The active unit standing on cell, else BATTLE_NO_ID.
uint32_t ActiveUnitAt(BattleCell cell, uint32_t first, uint32_t last) {
    // The lowest unit number wins where several units share the cell.
    for (uint32_t u = first; u <= last; ++u)
        if (BattleUnitIsActive(u) && BattleUnitGetCell(u) == cell) return u;
    return BATTLE_NO_ID;
}

uint32_t ActiveUnitOfSide(BattleCell cell, uint32_t side) {
    uint32_t first = 0;
    uint32_t last = 0;
    BattleSideUnitRange(side, &first, &last);
    return ActiveUnitAt(cell, first, last);
}

// Back is toward row 10 for the player's side, toward row 0 for the other.
bool FurtherBack(uint32_t side, int y, int than) { return BattleIsPlayerSide(side) ? y > than : y < than; }

// The weight of a side in the force class.
uint32_t SideWeight(uint32_t side) {
    // Cast to signed before subtracting, as fatigue may exceed morale. Morale 80 and fatigue 30
    // give 151; morale 20 and fatigue 90 give 31, which the next step lifts to 50.
    const int32_t spirit = int32_t(BattleAverageActiveUnits(side, BattleUnitGetMorale)) -
                           int32_t(BattleAverageActiveUnits(side, BattleUnitGetFatigue)) + 101;
    const uint32_t soldiers = BattleSumActiveUnits(side, BattleUnitGetSoldiers);
    // With spirit 151, 1000 soldiers weigh 1510. The minimum of 1 keeps two empty sides at 1
    // against 1, class 3, where 0 against 0 would pass the five-times test.
    return std::max<uint32_t>(1, soldiers * uint32_t(std::max(50, spirit)) / 100);
}

}  // namespace

uint32_t GunRangeClass(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    if (!OfficerIdValid(g)) return 0;
    const uint32_t musketry = OfficerGetMusketrySkill(g);
    return musketry >= 3 ? 2 : musketry == 2 ? 1 : 0;
}

// Turns the offset so that its negative dy points along the facing: (0, -2) becomes x + 2 for
// facing 1 and x - 2 for facing 3. Facings 1 and 3 also mirror the sideways part; since every row
// of GunRangeTable is symmetric in dx, the same cells are reached, only in another order.
BattleCell GunRangeCell(BattleCell cell, uint32_t facing, GunRangeOffset o) {
    switch (facing) {
    case 0:
        return BattleCellAt(cell.x + o.dx, cell.y + o.dy);
    case 1:
        return BattleCellAt(cell.x - o.dy, cell.y - o.dx);
    case 2:
        return BattleCellAt(cell.x - o.dx, cell.y - o.dy);
    case 3:
        return BattleCellAt(cell.x + o.dy, cell.y + o.dx);
    default:
        return cell;
    }
}

// Unlike BattleStepCell this does not check the map, and a facing of 4 or more returns the cell
// itself instead of BATTLE_NO_CELL.
BattleCell BattleCellStep(BattleCell cell, uint32_t facing) {
    static constexpr int kDx[4] = {0, 1, 0, -1};
    static constexpr int kDy[4] = {-1, 0, 1, 0};
    if (facing >= 4) return cell;
    return BattleCellAt(cell.x + kDx[facing], cell.y + kDy[facing]);
}

// Yields at most one unit per neighbour, so list needs room for four. Friendly units sharing a
// keep cell therefore count once here, while ListGunTargets lists every unit on a cell.
uint32_t ListAdjacentUnits(BattleCell cell, uint32_t selector, uint32_t* list) {
    if (selector > 2 || !BattleCellValid(cell)) return 0;
    uint32_t first = 0;
    uint32_t last = 0;
    BattleSideUnitRange(selector, &first, &last);
    uint32_t count = 0;
    for (uint32_t f = 0; f < 4; ++f) {
        const uint32_t u = ActiveUnitAt(BattleCellStep(cell, f), first, last);
        if (u == BATTLE_NO_ID) continue;
        if (list) list[count] = u;
        ++count;
    }
    return count;
}

uint32_t UnitsAreAdjacent(uint32_t unit, uint32_t other) {
    if (!BattleUnitValid(unit) || !BattleUnitValid(other)) return 0;
    const BattleCell a = BattleUnitGetCell(unit);
    const BattleCell b = BattleUnitGetCell(other);
    for (uint32_t f = 0; f < 4; ++f)
        if (BattleCellStep(a, f) == b) return 1;
    return 0;
}

uint32_t UnitIsEngaged(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return 0;
    return ListAdjacentUnits(BattleUnitGetCell(unit), BattleOtherSide(BattleUnitSide(unit)), nullptr) != 0;
}

uint32_t UnitCanFire(uint32_t unit) {
    const uint32_t type = BattleUnitGetType(unit);
    return (type == UNIT_MUSKET || type == UNIT_CANNON) && GameStateGetWeather() <= 1;
}

uint32_t ListGunTargets(uint32_t unit, uint32_t* list) {
    if (!BattleUnitValid(unit)) return 0;
    const BattleCell from = BattleUnitGetCell(unit);
    const uint32_t facing = BattleUnitGetFacing(unit);
    const uint32_t foe = BattleOtherSide(BattleUnitSide(unit));
    // In a field battle this is BATTLE_NO_CELL, so the comparison below excludes no cell of the
    // map.
    const BattleCell keep = BattleIsSiege() ? BattleKeepCell() : BATTLE_NO_CELL;
    uint32_t count = 0;
    for (const GunRangeOffset& o : GunRangeTable[GunRangeClass(unit)]) {
        const BattleCell cell = GunRangeCell(from, facing, o);
        // The first test drops the table's {0, 0} filler slots, which would otherwise search the
        // unit's own cell again and again.
        if (cell == from || cell == keep || !BattleCellValid(cell)) continue;
        // Sized for both sides, because BattleUnitsAtCell does not filter by side; that happens in
        // the loop.
        uint32_t here[BATTLE_UNIT_COUNT];
        const uint32_t n = BattleUnitsAtCell(cell, here);
        for (uint32_t i = 0; i < n; ++i) {
            if (BattleUnitSide(here[i]) != foe) continue;
            if (list) list[count] = here[i];
            ++count;
        }
    }
    return count;
}

uint32_t EnemyAhead(uint32_t unit) {
    if (!BattleUnitValid(unit)) return BATTLE_NO_ID;
    const BattleCell ahead = BattleStepCell(BattleUnitGetCell(unit), BattleUnitGetFacing(unit));
    if (!BattleCellValid(ahead)) return BATTLE_NO_ID;
    return ActiveUnitOfSide(ahead, BattleOtherSide(BattleUnitSide(unit)));
}

// The comparison is strict, so several units level on the last row are all rearmost.
uint32_t UnitIsRearmost(uint32_t unit) {
    if (!BattleIsField() || !BattleUnitIsActive(unit)) return 0;
    const uint32_t side = BattleUnitSide(unit);
    const int y = BattleUnitGetCell(unit).y;
    uint32_t list[BATTLE_SIDE_UNITS];
    const uint32_t n = BattleListActiveUnits(side, list);
    for (uint32_t i = 0; i < n; ++i)
        if (list[i] != unit && FurtherBack(side, BattleUnitGetCell(list[i]).y, y)) return 0;
    return 1;
}

// Finds side's rear row first, then compares each enemy with it. For the player's side with units
// on rows 7 and 9 the rear is 9: an enemy on row 9 or 10 is listed, one on row 8 is not. If side
// has no active unit, the rear stays at its starting value and every active enemy is listed.
uint32_t ListUnitsBehindLines(uint32_t side, uint32_t* list) {
    if (!BattleSideValid(side)) return 0;
    const bool player = BattleIsPlayerSide(side);
    int rear = player ? kFieldFrontRow : kFieldBackRow;
    uint32_t own[BATTLE_SIDE_UNITS];
    const uint32_t n = BattleListActiveUnits(side, own);
    for (uint32_t i = 0; i < n; ++i) {
        const int y = BattleUnitGetCell(own[i]).y;
        if (FurtherBack(side, y, rear)) rear = y;
    }
    uint32_t foes[BATTLE_SIDE_UNITS];
    const uint32_t m = BattleListActiveUnits(BattleOtherSide(side), foes);
    uint32_t count = 0;
    for (uint32_t i = 0; i < m; ++i) {
        const int y = BattleUnitGetCell(foes[i]).y;
        if (player ? y < rear : y > rear) continue;
        if (list) list[count] = foes[i];
        ++count;
    }
    return count;
}

uint32_t SideForwardFacing(uint32_t side) {
    if (!BattleIsField()) return BATTLE_NO_FACING;
    return BattleIsPlayerSide(side) ? 0 : 2;
}

uint32_t SideRearFacing(uint32_t side) {
    if (!BattleIsField()) return BATTLE_NO_FACING;
    return BattleIsPlayerSide(side) ? 2 : 0;
}

uint32_t SiegeEncirclementState() {
    if (!BattleIsSiege()) return SIEGE_OPEN;
    const uint32_t stage = BattleMapGetStage();
    if (stage == 5) return SIEGE_FLOODED;
    if (stage >= 3) return SIEGE_OPEN;
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) {
        const BattleCell cell = BattleMapEnclosePoint(i);
        // Points off the map are skipped, not held against the attackers.
        if (!BattleCellValid(cell)) continue;
        if (ActiveUnitOfSide(cell, 0) == BATTLE_NO_ID) return SIEGE_OPEN;
    }
    return SIEGE_ENCIRCLED;
}

uint32_t SiegeEncirclementIs(uint32_t state) { return SiegeEncirclementState() == state; }

// Tests run from the strongest ratio down, so each needs only its lower bound. The third is an
// integer division: against 1000, a weight of 332 gives class 1 and 333 gives class 2.
uint32_t BattleForceClass() {
    const uint32_t g = SideWeight(0);
    const uint32_t h = SideWeight(1);
    if (g >= 5 * h) return 5;
    if (g >= 3 * h) return 4;
    if (g >= h) return 3;
    if (g < h / 3) return 1;
    return 2;
}
