// The lords' duties after the clan of the day: the report of the player's
// ended standing order, the order the player receives as a lord, and the
// quarterly turn of every other lord (closing done orders, pooling at his
// residence, an expedition or spending).
#pragma once

#include <cstdint>

void LordsDailyDuties();
void ReportPlayerExpedition();
void GivePlayerLordOrder();
void AiLordsQuarterlyDuties();

// Holding h as a target of the player's order, from the fields of his
// residence (reach at the scratch reach field, distances at offset 0).
uint32_t PlayerTargetScore(uint32_t h);
void CloseFinishedLordOrder(uint32_t lord);
void LordPoolSoldiers(uint32_t lord);
void LordPoolStores(uint32_t lord);
void StartExpedition(uint32_t lord);
// Holding h as a target of lord `lord`'s expedition from his residence.
uint32_t LordTargetScore(uint32_t h);
void RaiseArmy(uint32_t lord, uint32_t army, uint32_t target);
void LordSpendFunds(uint32_t lord);
