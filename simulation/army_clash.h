// Clashes between armies and sieges of holdings, settled without a battle
// scene: one exchange of blows or one day of siege a day, the fall of a
// holding with its change of owner, lord and residents, the fall of a
// clan's seat, and the officers' standing orders after a capture.
#pragma once

#include <cstdint>

#include "world/mission_kinds.h"

constexpr uint32_t MISSION_RESULT_SUCCESS = 2;
constexpr uint32_t MISSION_RESULT_FAILURE = 0xFFFF;

// Army a, which found b next to it, starts a clash.
void ArmyEngage(uint32_t a, uint32_t b);
// 1 while the two armies' clans still fight; else both turn for home.
uint32_t ArmyClashStillHostile(uint32_t a, uint32_t b);
// 1 while holding h is not friendly to a's clan; else the siege ends.
uint32_t ArmySiegeStillHostile(uint32_t a, uint32_t h);
void ArmyClash(uint32_t a, uint32_t b);
void ArmyStrike(uint32_t target, uint32_t troops, uint32_t training);
void ArmyClashDecide(uint32_t winner, uint32_t loser);
// The army's troops go back into its home holding.
void ArmyMergeIntoHolding(uint32_t a);

void ArmyBeginSiege(uint32_t a, uint32_t h);
void ArmySiegeDay(uint32_t a, uint32_t h);
uint32_t ArmySiegeAttack(uint32_t a);
uint32_t HoldingSiegeDefence(uint32_t h);
void SiegeHitHolding(uint32_t a, uint32_t attack, uint32_t h);
void SiegeHitArmy(uint32_t a, uint32_t defence, uint32_t h);
void ArmyAbandonSiege(uint32_t a, uint32_t h);

void HoldingFalls(uint32_t a, uint32_t h);
void ArmyCaptureHolding(uint32_t a, uint32_t h);
void TransferCapturedHolding(uint32_t a, uint32_t h);
// 0 when the game ended with the seat.
uint32_t CaptureClanSeat(uint32_t a, uint32_t h);
uint32_t FindFallbackSeat(uint32_t h);
void CaptureAiClanSeat(uint32_t a, uint32_t h);
// 0 when the game ended: no holding of the player's clan was left to move to.
uint32_t CapturePlayerSeat(uint32_t a, uint32_t h);
void SettleOrdersAfterCapture(uint32_t a, uint32_t h);

// The lord a captured holding gets: a's commander when he is a province
// lord, else the player when he is one and lords a's home, else the head of
// a's clan.
uint32_t CapturedHoldingNewLord(uint32_t a);
// Standing order 28 at the officer's residence, with no end.
void OfficerStandBy(uint32_t o);
