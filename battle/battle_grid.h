// Grid queries the battle's rules share: neighbours and the siege's
// encirclement.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

enum SiegeEncirclement : uint32_t { SIEGE_OPEN = 0, SIEGE_ENCIRCLED = 1, SIEGE_FLOODED = 2 };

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
// 0 in a field battle; by the siege's stage: 5 flooded, 3-4 open, 0-2
// encircled when every valid encirclement point holds an active attacker.
uint32_t SiegeEncirclementState();
uint32_t SiegeEncirclementIs(uint32_t state);
