#include "battle/battle_grid.h"

#include "battle/battle_map.h"

namespace {

// The active unit standing on cell, else BATTLE_NO_ID.
uint32_t ActiveUnitAt(BattleCell cell, uint32_t first, uint32_t last) {
    for (uint32_t u = first; u <= last; ++u)
        if (BattleUnitIsActive(u) && BattleUnitGetCell(u) == cell) return u;
    return BATTLE_NO_ID;
}

}  // namespace

BattleCell BattleCellStep(BattleCell cell, uint32_t facing) {
    static constexpr int kDx[4] = {0, 1, 0, -1};
    static constexpr int kDy[4] = {-1, 0, 1, 0};
    if (facing >= 4) return cell;
    return BattleCellAt(cell.x + kDx[facing], cell.y + kDy[facing]);
}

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

uint32_t SiegeEncirclementState() {
    if (!BattleIsSiege()) return SIEGE_OPEN;
    const uint32_t stage = BattleMapGetStage();
    if (stage == 5) return SIEGE_FLOODED;
    if (stage >= 3) return SIEGE_OPEN;
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) {
        const BattleCell cell = BattleMapEnclosePoint(i);
        if (!BattleCellValid(cell)) continue;
        if (ActiveUnitAt(cell, 0, BATTLE_SIDE_UNITS - 1) == BATTLE_NO_ID) return SIEGE_OPEN;
    }
    return SIEGE_ENCIRCLED;
}

uint32_t SiegeEncirclementIs(uint32_t state) { return SiegeEncirclementState() == state; }
