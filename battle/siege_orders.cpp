#include "battle/siege_orders.h"

void SiegeUnitTurn(uint32_t unit) { (void)unit; }
void SiegeOrderSally(uint32_t unit) { (void)unit; }
void SiegeOrderAssault(uint32_t unit) { (void)unit; }
void SiegeOrderHold(uint32_t unit) { (void)unit; }
void SiegeOrderEncircle(uint32_t unit) { (void)unit; }
void SiegeOrderWatchtower(uint32_t unit) { (void)unit; }
void SiegeOrderFloodWorks(uint32_t unit) { (void)unit; }
void SiegeOrderLeaveField(uint32_t unit) { (void)unit; }
uint32_t SiegeMoveToward(uint32_t unit, BattleCell cell) { return (void)unit, (void)cell, 0; }
uint32_t SiegeCanStepInto(uint32_t unit, BattleCell cell) { return (void)unit, (void)cell, 0; }
uint32_t SiegeKeepOpenTo(uint32_t side) { return (void)side, 0; }
uint32_t SiegeAttackNearby(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeListAdjacentEnemies(uint32_t unit, uint32_t* list) { return (void)unit, (void)list, 0; }
uint32_t SiegeMaybeRally(uint32_t unit) { return (void)unit, 0; }
void SiegeUnitWait(uint32_t unit) { (void)unit; }
uint32_t BattleUnitAtTarget(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeCannonAtKeep(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeMusketAtKeep(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeClimbWall(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeTriggerRocks(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeTriggerTrap(uint32_t unit) { return (void)unit, 0; }
uint32_t SiegeFacePost(uint32_t unit) { return (void)unit, 0; }
void SiegeFloodWorkStep(uint32_t unit) { (void)unit; }
void SiegeClearUnmannedTowers() {}
uint32_t SiegeListExitCells(BattleCell* cells) { return (void)cells, 0; }
