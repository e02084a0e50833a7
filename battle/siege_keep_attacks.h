// The attacks on the keep (a climb at the wall, cannon fire and musket
// volleys) with their animations, the display of the losses and the reports
// of the units they felled, and the garrison's devices (falling rocks, the
// trap) meeting a climber. Side 0 besieges, side 1 holds the keep.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

// The unit, facing target (a wall or keep cell), storms the keep.
void SiegeAssaultKeep(uint32_t unit, BattleCell target);
// A cannon fires at the keep cell target; a burst barrel leaves a musket unit.
void SiegeCannonFire(uint32_t unit, BattleCell target);
void SiegeMusketFire(uint32_t unit, BattleCell target);
// The losses of a blow at the keep: each of the count units' soldiers at
// its cell, then the soldiers of the keep units still active at the keep
// cell, each in its side's style (0 the player's side, 1 the other).
void SiegeShowKeepLosses(uint32_t count, const uint32_t* units, uint32_t keepCount, const uint32_t* keepUnits);
// The device meets a climber; seenThrough: it saw it in time and takes no
// harm. The caller clears the device's flag.
void SpringFallingRocks(uint32_t unit, uint32_t seenThrough);
void SpringTrap(uint32_t unit, uint32_t seenThrough);
