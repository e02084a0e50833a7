// The battle's arithmetic: what a unit's moves, fights, withdrawals and
// speeches do to the numbers, the ratings the field plans read, and the daily
// drain of rice, morale and fatigue. Every random draw is taken in a fixed
// order so that a seeded battle repeats.
#pragma once

#include <cstdint>

// Strength factor by unit type (foot, cavalry, musket, cannon).
inline constexpr uint32_t UnitTypeFactors[4] = {150, 180, 130, 130};
// Melee bonus in percent: row the own type, column the enemy's.
inline constexpr int32_t UnitMatchupTable[4][4] = {
    {0, -20, 10, 10},
    {20, 0, 10, 10},
    {-10, -10, 0, 0},
    {-10, -10, 0, 0},
};

// The unit's general when he is an officer, else BATTLE_NO_ID (255).
uint32_t BattleUnitOfficer(uint32_t unit);
// The general's skill for the unit's type: martial arts for foot,
// horsemanship for cavalry, musketry for guns.
uint32_t UnitTypeSkill(uint32_t unit);
// No soldiers: wiped out; else no morale: routed.
void UnitSettleStatus(uint32_t unit);

// 0 for an inactive unit.
int32_t BattleUnitStrength(uint32_t unit);
uint32_t UnitInitiative(uint32_t unit);
uint32_t UnitMoveAllowance(uint32_t unit);
uint32_t UnitMeleePower(uint32_t unit);

// 1 when a charge or a rush added its bonus.
uint32_t ResolveMelee(uint32_t attacker, uint32_t defender);
// 1 when a field volley added its bonus.
uint32_t ResolveFire(uint32_t shooter, uint32_t target);
void ResolveWithdrawal(uint32_t unit);
// 1 when it worked.
uint32_t ResolveEncourage(uint32_t unit);
uint32_t ResolveTaunt(uint32_t unit, uint32_t target);

// Merit moves only for a unit of the player's side that is not its command
// unit; capped at 500 and floored at 0.
void UnitGainMerit(uint32_t unit, uint32_t n);
void UnitLoseMerit(uint32_t unit, uint32_t n);

// Every active unit of side loses 12-17 morale (not below 1), the other
// side's gain 10-15 (capped at 99).
void UnitLossShock(uint32_t side);
// Every active unit of side: morale ± (|base| + Random(spread)), at least lo,
// at most 99.
void ShiftSideMorale(uint32_t side, int32_t base, uint32_t spread, int32_t lo);

// The sub-ratings of a side (lower is better) and their band.
struct FieldSideRatings {
    uint32_t band = 0;
    uint32_t commander = 0;
    uint32_t morale = 0;
    uint32_t fatigue = 0;
    uint32_t ratio = 0;
};
FieldSideRatings FieldSideRating(uint32_t side);
// 0 desperate, 1 pressed, 2 sound.
uint32_t UnitSituation(uint32_t unit);

void BattleDailyRice();
void BattleDailyMorale();
void BattleDailyFatigue();

// 2n swaps of two entries drawn at random.
void ShuffleList(uint32_t n, uint8_t* list);
// A random entry of the first n; BATTLE_NO_ID (255) for an empty list.
uint32_t RandomPick(uint32_t n, const uint8_t* list);
// a × b / 100, unsigned.
uint32_t PercentOf(uint32_t a, uint32_t b);
