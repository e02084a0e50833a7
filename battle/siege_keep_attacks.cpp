#include "battle/siege_keep_attacks.h"

void SiegeShowKeepLosses(uint32_t count, const uint32_t* units, uint32_t keepCount, const uint32_t* keepUnits) {
    (void)count, (void)units, (void)keepCount, (void)keepUnits;
}
void SiegeAssaultKeep(uint32_t unit, BattleCell target) { (void)unit, (void)target; }
void SiegeCannonFire(uint32_t unit, BattleCell target) { (void)unit, (void)target; }
void SiegeMusketFire(uint32_t unit, BattleCell target) { (void)unit, (void)target; }
void SpringFallingRocks(uint32_t unit, uint32_t seenThrough) { (void)unit, (void)seenThrough; }
void SpringTrap(uint32_t unit, uint32_t seenThrough) { (void)unit, (void)seenThrough; }
