#include "battle/siege_ai.h"

void SiegeAiDefenderDay() {}
void SiegeAiAttackerDay() {}
void SiegeAiSurpriseAttack() {}
void SiegeAiRepair() {}
void SiegeAiSetDevice() {}
uint32_t SiegePlayerVolunteers(uint32_t unit, uint32_t) { return unit; }
uint32_t SiegeAskPlayerOpinion(uint32_t) { return 0; }
uint32_t SideHasOfficerUnit(uint32_t) { return 0; }
