// The player block: names, purse and treasury, health, lessons, skill
// progress, the lord's regard, the current order's values (save block 2).
//
// Money, treasury and lesson fee count units of 100 文 (ten to one 贯); the
// "InMon" setters take an amount in 文 and drop the remainder.
#pragma once

#include <cstdint>
#include <span>

constexpr uint32_t PLAYER_STATE_SIZE = 94;
constexpr uint32_t PLAYER_MONEY_MAX = 1000000;

struct PlayerState {
    uint8_t bytes[PLAYER_STATE_SIZE];
};
static_assert(sizeof(PlayerState) == PLAYER_STATE_SIZE);

extern PlayerState thePlayerState;

// The whole block as stored in saves.
std::span<uint8_t> PlayerStateBytes();

// Aide: an id that is not an officer stores 255; returns whether it was valid.
uint32_t PlayerStateGetAide();
uint32_t PlayerStateSetAide(uint32_t o);
uint32_t PlayerStateHasAide();

// Byte 1, the lord's regard, 0 to 99 (a new game starts at 10). The mission
// reports read the same byte as the lord's displeasure: a late, failed or idle
// report raises it, a gift lowers it, and a failed report at 99 ends the
// player's service. So a higher value is worse for the player.
uint32_t PlayerStateGetLordTrust();
void PlayerStateSetLordTrust(uint32_t v);
uint32_t PlayerStateAddLordTrust(uint32_t n);
uint32_t PlayerStateSubLordTrust(uint32_t n);

// The same byte read as the lord's displeasure (no conversion: a new game's
// 10 is displeasure 10). Add stops at 99, Sub at 0; both return the new value.
uint32_t PlayerStateGetLordDispleasure();
uint32_t PlayerStateAddLordDispleasure(uint32_t n);
uint32_t PlayerStateSubLordDispleasure(uint32_t n);

uint32_t PlayerStateGetResidenceGrade();
void PlayerStateSetResidenceGrade(uint32_t v);

uint32_t PlayerStateGetHealth();
void PlayerStateSetHealth(uint32_t v);
uint32_t PlayerStateAddHealth(uint32_t n);
uint32_t PlayerStateSubHealth(uint32_t n);
uint32_t PlayerStateGetRestDaysNeeded();

uint32_t PlayerStateGetLessonFee();
void PlayerStateSetLessonFee(uint32_t v);
void PlayerStateSetLessonFeeInMon(uint32_t amount);
uint32_t PlayerStateGetLessonSkill();
void PlayerStateSetLessonSkill(uint32_t s);

// Reserved bytes 0-2: returns v clamped (0 for a bad index).
uint32_t PlayerStateSetCounter(uint32_t i, uint32_t v);

uint32_t PlayerStateGetSkillProgress(uint32_t s);
uint32_t PlayerStateSetSkillProgress(uint32_t s, uint32_t v);
uint32_t PlayerStateAddSkillProgress(uint32_t s, uint32_t n);

// Names: copies in one static buffer per getter. Setters return the length
// of the argument text.
const char* PlayerStateGetFamilyName();
const char* PlayerStateGetGivenName();
const char* PlayerStateGetFullName();
const char* PlayerStateGetSecondFamilyName();
const char* PlayerStateGetSecondGivenName();
const char* PlayerStateGetSecondFullName();
uint32_t PlayerStateSetFamilyName(const char* text);
uint32_t PlayerStateSetGivenName(const char* text);
uint32_t PlayerStateSetSecondFamilyName(const char* text);
uint32_t PlayerStateSetSecondGivenName(const char* text);

// Holdings where the current order's work is done.
uint32_t PlayerStateIsHoldingWorked(uint32_t h);
void PlayerStateSetHoldingWorked(uint32_t h, uint32_t on);
void PlayerStateClearHoldingWorked();

uint32_t PlayerStateGetMoney();
uint32_t PlayerStateGetMoneyInMon();
void PlayerStateSetMoney(uint32_t v);
void PlayerStateSetMoneyInMon(uint32_t amount);
uint32_t PlayerStateAddMoney(uint32_t n);
uint32_t PlayerStateSubMoney(uint32_t n);

uint32_t PlayerStateGetTreasury();
uint32_t PlayerStateSetTreasury(uint32_t v);
uint32_t PlayerStateSetTreasuryInMon(uint32_t amount);
uint32_t PlayerStateAddTreasury(uint32_t n);
uint32_t PlayerStateSubTreasury(uint32_t n);

// Order values 0 (budget left) and 1, signed 32-bit.
int32_t PlayerStateGetMissionValue(uint32_t i);
void PlayerStateSetMissionValue(uint32_t i, int32_t v);
int32_t PlayerStateSubMissionValue(uint32_t i, uint32_t n);
