// Grid queries the battle's rules share: neighbours and engagement, gun
// readiness and range, the rear rows and facings of the two sides, the
// siege's encirclement and the force class.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

enum SiegeEncirclement : uint32_t { SIEGE_OPEN = 0, SIEGE_ENCIRCLED = 1, SIEGE_FLOODED = 2 };

// A gun's reach as (dx, dy) offsets for facing 0 (dy < 0 ahead), by range
// class: 0 musketry 0-1 or no general, 1 musketry 2, 2 musketry 3. Unused
// slots hold the unit's own cell, which never yields a target.
struct GunRangeOffset {
    int8_t dx, dy;
};
constexpr uint32_t GUN_RANGE_CLASSES = 3;
constexpr uint32_t GUN_RANGE_OFFSETS = 9;
inline constexpr GunRangeOffset GunRangeTable[GUN_RANGE_CLASSES][GUN_RANGE_OFFSETS] = {
    {{0, -2}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, -3}, {-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}, {0, 0}},
    {{-1, -3}, {0, -3}, {1, -3}, {-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}},
};
// The range class of the unit's general.
uint32_t GunRangeClass(uint32_t unit);
// The cell an offset of the table reaches from cell when turned to facing
// (0-3); facing 4 keeps the cell itself. Not checked against the map.
BattleCell GunRangeCell(BattleCell cell, uint32_t facing, GunRangeOffset offset);

// The cell one step from cell in facing 0-3 (y - 1, x + 1, y + 1, x - 1).
BattleCell BattleCellStep(BattleCell cell, uint32_t facing);
// The active units on the four neighbours of cell (facing order) of side 0,
// side 1 or both (selector 2) into list (optional); their count. 0 off the
// map or for a selector above 2.
uint32_t ListAdjacentUnits(BattleCell cell, uint32_t selector, uint32_t* list);
// 1 when other stands on a neighbour of unit's cell.
uint32_t UnitsAreAdjacent(uint32_t unit, uint32_t other);
// 1 when the unit is active and an active enemy stands next to it.
uint32_t UnitIsEngaged(uint32_t unit);
// 1 for a musket or cannon unit in weather 0 or 1.
uint32_t UnitCanFire(uint32_t unit);
// The active enemies on the unit's range cells, in table order, into list
// (optional, room for BATTLE_SIDE_UNITS); their count. Cells off the map,
// the unit's own cell and the siege's keep cell yield none. The weather is
// the caller's (UnitCanFire).
uint32_t ListGunTargets(uint32_t unit, uint32_t* list);
// The enemy on the neighbour in the unit's facing, else BATTLE_NO_ID.
uint32_t EnemyAhead(uint32_t unit);
// Field battle: 1 when the unit is active and no other active unit of its
// side stands further back (ties count); 0 in a siege.
uint32_t UnitIsRearmost(uint32_t unit);
// The active units of the other side level with or behind side's rearmost
// row, in unit order, into list (optional); their count.
uint32_t ListUnitsBehindLines(uint32_t side, uint32_t* list);
// Field battle: 0 (toward row 0) for the player's side, 2 for the other;
// the rear the opposite. A siege has neither (4).
uint32_t SideForwardFacing(uint32_t side);
uint32_t SideRearFacing(uint32_t side);
// 0 in a field battle; by the siege's stage: 5 flooded, 3-4 open, 0-2
// encircled when every valid encirclement point holds an active attacker.
uint32_t SiegeEncirclementState();
uint32_t SiegeEncirclementIs(uint32_t state);
// The attackers' weight against the defenders' (soldiers by morale less
// fatigue): 5 five times or more, 4 three times, 3 at least even, 1 below a
// third, else 2.
uint32_t BattleForceClass();
