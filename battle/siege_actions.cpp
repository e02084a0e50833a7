#include "battle/siege_actions.h"

uint32_t SiegeRationsCost() { return 50; }
uint32_t SiegeFeastCost(uint32_t) { return 100; }
uint32_t SiegeRewardsCost() { return 100; }
uint32_t SiegePrizeMoneyCost() { return 200; }
void SideRaiseMorale(uint32_t) {}
void DistributeRations() {}
void HoldFeast(uint32_t) {}
void GiveRewards() {}
void OfferPrizeMoney() {}
void RepairCastle(uint32_t) {}
void SiegeDeviceRocks(uint32_t) {}
void SiegeDeviceSneak(uint32_t) {}
void SiegeDeviceTrap(uint32_t) {}
void SiegeRumour(uint32_t) {}
void SiegeSetFire(uint32_t) {}
void SiegeNightRaid(uint32_t, const uint32_t*) {}
