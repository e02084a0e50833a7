// The rules a council and a lord's orders apply: the clan's war goal and war
// targets, the kinds a lord offers for a category, the target the clan finds
// for each kind, budgets and their texts, what assigning and cancelling a
// mission writes, and the order of commander candidates.
#pragma once

#include <cstddef>
#include <cstdint>

// The clan strategy an officer's standing order stands for (29 → 2, 30 → 4,
// 31 → 6, 36 → 3); 255 for any other order.
uint32_t StandingOrderGoal(uint32_t officer);

// The goal the council pursues and its target. fromSuperior is set when the
// goal is the superior's standing order (free-character scenario, the
// superior not a daimyo).
struct CouncilGoal {
    uint32_t goal;
    uint32_t target;
    bool fromSuperior;
};
CouncilGoal CurrentCouncilGoal();

uint32_t CouncilHasWarGoal();
uint32_t CouncilHasNoWarAgenda();
uint32_t IsCouncilWarTarget(uint32_t h);
uint32_t IsEnemyHolding(uint32_t h);
uint32_t HomeSoldiersTwoThirds();
uint32_t IsWeakerHolding(uint32_t h);
uint32_t IsAttackableHolding(uint32_t h);
uint32_t ClanHasArmyOut(uint32_t c);
uint32_t ArmyAtHomeHolding();
uint32_t FactionStrength(uint32_t a);
uint32_t SameFaction(uint32_t a, uint32_t b);

// Holdings the council clan may set to work: no deputy, and the lord is the
// clan head (in the free-character scenario the player's superior).
uint32_t IsClanWorkHolding(uint32_t h);
// A work holding fit to train its soldiers.
uint32_t IsTrainingHolding(uint32_t h);
// The training a holding of this many soldiers can still be raised to:
// 99 - 60000 / soldiers (0 for no soldiers).
uint32_t TrainingCeiling(uint32_t soldiers);
// The defence a holding of this scale can be built up to: 50 (s + 1) - 16 / (s + 1).
uint32_t DefenceCeiling(uint32_t scale);

uint32_t MissionAlwaysOffered(uint32_t kind);
// Fills the offered list and the lock marks; the number of kinds listed.
uint32_t BuildOfferedMissions();
uint32_t FindMissionTarget(uint32_t kind);
// The council finder's target (holding, clan, or 0 for a kind that needs
// none); 255 when the kind has no finder or nothing was found.
uint32_t CouncilFinder(uint32_t kind);
uint32_t FindCouncilTarget(uint32_t kind);
void FindCouncilTargets();

uint32_t AttendeeOnMission(uint32_t kind);
uint32_t HolderYieldsMission(uint32_t kind, uint32_t b);
uint32_t MissionBlockedByHolder(uint32_t kind);
uint32_t MissionAffordable(uint32_t kind, uint32_t n);
// The budget in 贯 a mission of this kind takes from the home holding.
uint32_t MissionBudget(uint32_t kind);
constexpr uint32_t MISSION_BUDGET = 3000;
constexpr uint32_t RICE_SALE_AMOUNT = 3000;  // army rice a kind-8 mission takes
void MissionBudgetText(uint32_t kind, char* buffer, size_t capacity);
void MissionTargetText(uint32_t kind, char* buffer, size_t capacity);

void AssignMission(uint32_t officer, uint32_t kind);
void CancelMission(uint32_t officer);
void ClearAttendeeMissions();

uint32_t MilitaryScore(uint32_t officer);
void SortCommanderCandidates(uint32_t n);
