// The single actions a unit takes in its turn, shared by the field battle
// and the siege: turn, hold, step forward, melee, fire, attack a fence,
// encourage, taunt and withdraw, and the report of a unit a fight destroyed
// or routed. The numbers are the battle formulas'; these say when they run
// and what follows: move points, merit, the day's balance, the speech and
// the animations (all through the presenter). A bad unit or an off-map cell
// makes an action do nothing.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

// An active unit faces 0-3; a foot unit spends 1 move point, any other 2.
void UnitTurn(uint32_t unit, uint32_t facing);
// 3 move points spent.
void UnitHold(uint32_t unit);
// One cell in the unit's facing; in the field the far row breaks through,
// in a siege the keep is a prize.
void UnitStepForward(uint32_t unit);
void UnitMelee(uint32_t attacker, uint32_t defender);
void UnitFire(uint32_t shooter, uint32_t target);
// A fence segment of the field's fence line (objects 2-6) takes a hit; the
// last one broken clears the fence line's flag.
void UnitAttackFence(uint32_t unit, BattleCell cell);
void UnitEncourage(uint32_t unit);
void UnitTaunt(uint32_t unit, uint32_t target);
void UnitWithdraw(uint32_t unit);
// For a unit wiped out or routed: what its general says, its removal from
// the field, the narration and (field) the balance.
void ReportUnitStatus(uint32_t unit);
