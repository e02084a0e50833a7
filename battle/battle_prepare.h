// The preparation of a battle at its start: the besieged castle's generals,
// both sides' soldiers and unit types, the fence line of a field battle and
// the start cells of all ten units.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"
#include "world/officer.h"

// One side's organisation while it is prepared (side 0 first, then side 1
// over it). A cavalry slot takes one horse per soldier, a musket or cannon
// slot one gun per soldier, a cannon slot also one cannon.
struct SideMuster {
    uint32_t soldiers[BATTLE_SIDE_UNITS];
    uint32_t cannons;  // the siege attacker on the player's screen only
    uint32_t guns;
    uint32_t horses;
    uint32_t morale;
    uint32_t types[BATTLE_SIDE_UNITS];  // BattleUnitType
    uint32_t fatigue;
    uint32_t sortie[BATTLE_SIDE_UNITS];  // the castle's generals while chosen; 255 empty
    uint32_t total;                      // at least 20
};
extern SideMuster theSideMuster;

// The besieged castle's candidates, ended by OFFICER_COUNT.
extern uint16_t theSortieCandidates[OFFICER_COUNT + 1];

// Percent of the total per slot: the player's "士兵的自动分配" (slot 0 takes
// the rest), and the automatic organisation (slot 0 also takes the rest).
inline constexpr uint32_t PlayerDistributionPatterns[3][BATTLE_SIDE_UNITS] = {
    {20, 20, 20, 20, 20},
    {25, 20, 19, 18, 18},
    {22, 22, 20, 18, 18},
};
inline constexpr uint32_t AutoDistributionPatterns[5][BATTLE_SIDE_UNITS] = {
    {22, 22, 20, 18, 18}, {25, 20, 19, 18, 18}, {20, 20, 20, 20, 20}, {20, 22, 22, 20, 16}, {18, 22, 22, 20, 18},
};
// Field start cells by group (the player's side, the other side; then both
// behind the fence line) and unit slot.
inline constexpr BattleCell FieldDeployCells[4][BATTLE_SIDE_UNITS] = {
    {BattleCellAt(2, 10), BattleCellAt(1, 10), BattleCellAt(3, 10), BattleCellAt(0, 10), BattleCellAt(4, 10)},
    {BattleCellAt(2, 0), BattleCellAt(3, 0), BattleCellAt(1, 0), BattleCellAt(4, 0), BattleCellAt(0, 0)},
    {BattleCellAt(2, 6), BattleCellAt(1, 6), BattleCellAt(3, 6), BattleCellAt(0, 6), BattleCellAt(4, 6)},
    {BattleCellAt(2, 4), BattleCellAt(3, 4), BattleCellAt(1, 4), BattleCellAt(4, 4), BattleCellAt(0, 4)},
};
// Pattern argument of AutoOrganizeSide that lets the side choose.
constexpr uint32_t AUTO_PATTERN_CHOOSE = 5;

// The whole preparation, inside the battle start.
void BattlePrepare();
// The generals of units 5-9 in a siege.
void PrepareSiegeDefenders();
// The officer's rank 1-8 when he can sally out of his castle, else 0.
uint32_t SortieCandidateScore(uint32_t officer);
// Highest score first.
void SortSortieCandidates(uint32_t count, uint16_t* list);
// out[0] the commander, out[1..4] the generals with him (255 empty); every
// chosen officer is marked in an army.
void ChooseSortieCommanders(uint32_t holding, uint32_t count, const uint16_t* list, uint32_t* out);
// A castle below 20 soldiers gets 20-30.
void EnsureGarrisonMinimum(uint32_t commander, uint32_t holding);
// The side's resources into the muster, its organisation, its five units,
// and the equipment its units carry taken out of the army or the castle.
void PrepareSideUnits(uint32_t side);
void OrganizeSide(uint32_t side);
// The player's formation screen: the even split of foot, then the screen
// (battle/unit_formation.cpp).
void RunPlayerOrganizeScreen(uint32_t side);
void AutoOrganizeSide(uint32_t side, uint32_t pattern);
// Field battles: the fence line across row 5 when the player's side's
// commander can and will build it.
void OfferFenceLine();
void DeployUnits();

// Gives back the horses, guns and cannons the preparation took out of the
// armies and the castle: for a battle that ends with nothing written back.
void BattleGiveBackEquipment();
