#include "battle/siege_day.h"

void SiegeMorning() {}
void SiegeFirstDayPolicies() {}
void SiegeDaytime() {}
void SiegeNight() {}

uint32_t SiegeRiceClass() { return 1; }
uint32_t SiegeShouldWithdraw(uint32_t) { return 0; }

void SiegeApplyDefenderPolicy(uint32_t, uint32_t, uint32_t) {}
void SiegeApplyAttackerPolicy(uint32_t, uint32_t) {}
void SiegeAssignPosts() {}
void SiegeAdvanceStage(uint32_t) {}
void SiegeTurnOrder() {}
void SiegeRunUnitTurns() {}

uint32_t SiegeFloodGeneral(uint32_t* general) {
    if (general) *general = 255;
    return 0;
}
uint32_t SiegeCanEncircle() { return 0; }

void SiegeDesertion() {}
uint32_t SiegeRisingWater() { return 0; }
void SiegeGarrisonMenu() {}
void SiegeGarrisonAi() {}
void SiegeBesiegerMenu() {}
void SiegeBesiegerAi() {}
