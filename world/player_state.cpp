/*
 * Holds the player's data in one packed 94-byte block that is also the save format, and decodes
 * fields on demand. Small fields go through byte helpers, money and treasury through shared unit
 * helpers that enforce one ceiling, and names through copy and store helpers. Limits are applied
 * when a setter writes, not when a getter reads, so bytes loaded through PlayerStateBytes come
 * back as they are. The Add and Sub functions build on the getters and setters and return the
 * stored result.
 */
#include "world/player_state.h"

#include "engine/helpers.h"
#include "world/officer.h"
#include "world/record.h"

// Starts with all bytes zero, so until a game is set up or loaded the health, money and names read
// as zero or empty.
PlayerState thePlayerState{};

namespace {

constexpr uint32_t OFF_AIDE = 0;
constexpr uint32_t OFF_LORD_TRUST = 1;
constexpr uint32_t OFF_RESIDENCE_GRADE = 2;
constexpr uint32_t OFF_HEALTH = 3;
constexpr uint32_t OFF_LESSON_FEE = 4;
constexpr uint32_t OFF_LESSON_SKILL = 5;
constexpr uint32_t OFF_COUNTERS = 6;
// Bytes 9 to 20 leave room for 12 skills. A larger SKILL_COUNT would run into the given name at
// 21.
constexpr uint32_t OFF_SKILL_PROGRESS = 9;
// In this block the given name comes before the family name, the reverse of the person record.
constexpr uint32_t OFF_GIVEN_NAME = 21;
constexpr uint32_t OFF_FAMILY_NAME = 28;
constexpr uint32_t OFF_SECOND_GIVEN_NAME = 37;
constexpr uint32_t OFF_SECOND_FAMILY_NAME = 44;
constexpr uint32_t OFF_HOLDINGS_WORKED = 53;
// 78, 82 and 86 are not multiples of four, so these 32-bit values are accessed through ReadU32LE
// and WriteU32LE and not through an integer pointer.
constexpr uint32_t OFF_MONEY = 78;
constexpr uint32_t OFF_TREASURY = 82;
constexpr uint32_t OFF_MISSION_VALUES = 86;
// The two 4-byte mission values end the block: 86 + 8 = 94.
static_assert(OFF_MISSION_VALUES + 2 * 4 == PLAYER_STATE_SIZE);

constexpr uint32_t FAMILY_NAME_LEN = 8;
constexpr uint32_t GIVEN_NAME_LEN = 6;
constexpr uint32_t COUNTERS = 3;
// Counted in bits: 200 holdings take 25 bytes, 53 to 77.
constexpr uint32_t HOLDINGS_WORKED = 200;
constexpr uint32_t MISSION_VALUES = 2;

uint8_t* Bytes() { return thePlayerState.bytes; }
uint32_t Get8(uint32_t offset) { return Bytes()[offset]; }
// Keeps only the low 8 bits, so setters with a range clamp before calling it.
void Set8(uint32_t offset, uint32_t value) { Bytes()[offset] = static_cast<uint8_t>(value); }

// The money fields: units of 100 文, 0 to 1,000,000.
uint32_t GetUnits(uint32_t offset) { return ReadU32LE(&Bytes()[offset]); }
// Returns what was stored, so a request above the ceiling shows as 1,000,000.
uint32_t SetUnits(uint32_t offset, uint32_t v) {
    WriteU32LE(&Bytes()[offset], ClampTo(v, PLAYER_MONEY_MAX));
    return GetUnits(offset);
}
uint32_t AddUnits(uint32_t offset, uint32_t n) {
    return SetUnits(offset, AddClamped(GetUnits(offset), n, PLAYER_MONEY_MAX));
}
// Taking 50 from 30 leaves 0 and reports no shortfall; a caller that must refuse an unaffordable
// payment has to compare first.
uint32_t SubUnits(uint32_t offset, uint32_t n) { return SetUnits(offset, SubSaturated(GetUnits(offset), n)); }

const char* CopyName(uint32_t offset, uint32_t maxLen, char* buffer) {
    return CopyNameField(buffer, &Bytes()[offset], maxLen);
}
// Appends the given name at the family name's terminator. The buffer needs 8 + 6 + 1 = 15 bytes.
const char* JoinNames(uint32_t familyOffset, uint32_t givenOffset, char* buffer) {
    CopyNameField(buffer, &Bytes()[familyOffset], FAMILY_NAME_LEN);
    CopyNameField(StrEnd(buffer), &Bytes()[givenOffset], GIVEN_NAME_LEN);
    return buffer;
}
// Passes the full field size, terminator included. The result is the length of the given text, so
// a value above maxLen tells the caller that it was too long for the field.
uint32_t StoreName(uint32_t offset, uint32_t maxLen, const char* text) {
    StoreNameField(&Bytes()[offset], maxLen + 1, text);
    return static_cast<uint32_t>(StrLength(text));
}

}  // namespace

std::span<uint8_t> PlayerStateBytes() { return {thePlayerState.bytes, PLAYER_STATE_SIZE}; }

uint32_t PlayerStateGetAide() { return Get8(OFF_AIDE); }
uint32_t PlayerStateSetAide(uint32_t o) {
    const uint32_t valid = OfficerIdValid(o);
    // An invalid id replaces the current aide, so passing one is also the way to have no aide.
    Set8(OFF_AIDE, valid ? o : NONE_ID8);
    return valid;
}
// Tests the stored id again, so any byte that is not an officer id counts as no aide, whatever put
// it there.
uint32_t PlayerStateHasAide() { return OfficerIdValid(PlayerStateGetAide()); }

uint32_t PlayerStateGetLordTrust() { return Get8(OFF_LORD_TRUST); }
void PlayerStateSetLordTrust(uint32_t v) { Set8(OFF_LORD_TRUST, ClampTo(v, 99)); }
uint32_t PlayerStateAddLordTrust(uint32_t n) {
    PlayerStateSetLordTrust(AddClamped(PlayerStateGetLordTrust(), n, 99));
    return PlayerStateGetLordTrust();
}
uint32_t PlayerStateSubLordTrust(uint32_t n) {
    PlayerStateSetLordTrust(SubSaturated(PlayerStateGetLordTrust(), n));
    return PlayerStateGetLordTrust();
}

// These forward without inverting anything, so both sets of names move the byte the same way: from
// 10, adding 5 trust and then 5 displeasure gives 20.
uint32_t PlayerStateGetLordDispleasure() { return PlayerStateGetLordTrust(); }
uint32_t PlayerStateAddLordDispleasure(uint32_t n) { return PlayerStateAddLordTrust(n); }
uint32_t PlayerStateSubLordDispleasure(uint32_t n) { return PlayerStateSubLordTrust(n); }

uint32_t PlayerStateGetResidenceGrade() { return Get8(OFF_RESIDENCE_GRADE); }
// Applies no clamp, so the caller must pass a grade that fits one byte.
void PlayerStateSetResidenceGrade(uint32_t v) { Set8(OFF_RESIDENCE_GRADE, v); }

uint32_t PlayerStateGetHealth() { return Get8(OFF_HEALTH); }
// Health is capped at 200, not at 99 like trust and skill progress.
void PlayerStateSetHealth(uint32_t v) { Set8(OFF_HEALTH, ClampTo(v, 200)); }
uint32_t PlayerStateAddHealth(uint32_t n) {
    PlayerStateSetHealth(AddClamped(PlayerStateGetHealth(), n, 200));
    return PlayerStateGetHealth();
}
uint32_t PlayerStateSubHealth(uint32_t n) {
    PlayerStateSetHealth(SubSaturated(PlayerStateGetHealth(), n));
    return PlayerStateGetHealth();
}
// A health byte above 205 (only a corrupt save holds one) needs no rest.
uint32_t PlayerStateGetRestDaysNeeded() { return SubSaturated(205, PlayerStateGetHealth()) / 6; }

uint32_t PlayerStateGetLessonFee() { return Get8(OFF_LESSON_FEE); }
void PlayerStateSetLessonFee(uint32_t v) { Set8(OFF_LESSON_FEE, ClampTo(v, 255)); }
// 1,250 文 become 12 units. From 25,500 文 upward the fee stays at 255 units.
void PlayerStateSetLessonFeeInMon(uint32_t amount) { PlayerStateSetLessonFee(amount / 100); }
uint32_t PlayerStateGetLessonSkill() { return Get8(OFF_LESSON_SKILL); }
void PlayerStateSetLessonSkill(uint32_t s) { Set8(OFF_LESSON_SKILL, s < 16 ? s : NONE_ID8); }

uint32_t PlayerStateSetCounter(uint32_t i, uint32_t v) {
    // Without this check index 3 would write to byte 9, the first skill's progress.
    if (i >= COUNTERS) return 0;
    v = ClampTo(v, 255);
    Set8(OFF_COUNTERS + i, v);
    return v;
}

// A bad skill id also reads as 0, so the result does not separate it from a skill without
// progress.
uint32_t PlayerStateGetSkillProgress(uint32_t s) { return s < SKILL_COUNT ? Get8(OFF_SKILL_PROGRESS + s) : 0; }
uint32_t PlayerStateSetSkillProgress(uint32_t s, uint32_t v) {
    if (s >= SKILL_COUNT) return 0;
    v = ClampTo(v, 99);
    Set8(OFF_SKILL_PROGRESS + s, v);
    return v;
}
uint32_t PlayerStateAddSkillProgress(uint32_t s, uint32_t n) {
    if (s >= SKILL_COUNT) return 0;
    return PlayerStateSetSkillProgress(s, AddClamped(PlayerStateGetSkillProgress(s), n, 99));
}

// The text is a copy: a pointer obtained earlier keeps showing the old name after a rename until
// this getter runs again.
const char* PlayerStateGetFamilyName() {
    static char buffer[FAMILY_NAME_LEN + 1];
    return CopyName(OFF_FAMILY_NAME, FAMILY_NAME_LEN, buffer);
}
const char* PlayerStateGetGivenName() {
    static char buffer[GIVEN_NAME_LEN + 1];
    return CopyName(OFF_GIVEN_NAME, GIVEN_NAME_LEN, buffer);
}
const char* PlayerStateGetFullName() {
    static char buffer[FAMILY_NAME_LEN + GIVEN_NAME_LEN + 1];
    return JoinNames(OFF_FAMILY_NAME, OFF_GIVEN_NAME, buffer);
}
// The second pair is what the person name getters return for person 1 in game mode 0.
const char* PlayerStateGetSecondFamilyName() {
    static char buffer[FAMILY_NAME_LEN + 1];
    return CopyName(OFF_SECOND_FAMILY_NAME, FAMILY_NAME_LEN, buffer);
}
const char* PlayerStateGetSecondGivenName() {
    static char buffer[GIVEN_NAME_LEN + 1];
    return CopyName(OFF_SECOND_GIVEN_NAME, GIVEN_NAME_LEN, buffer);
}
const char* PlayerStateGetSecondFullName() {
    static char buffer[FAMILY_NAME_LEN + GIVEN_NAME_LEN + 1];
    return JoinNames(OFF_SECOND_FAMILY_NAME, OFF_SECOND_GIVEN_NAME, buffer);
}
uint32_t PlayerStateSetFamilyName(const char* text) { return StoreName(OFF_FAMILY_NAME, FAMILY_NAME_LEN, text); }
uint32_t PlayerStateSetGivenName(const char* text) { return StoreName(OFF_GIVEN_NAME, GIVEN_NAME_LEN, text); }
uint32_t PlayerStateSetSecondFamilyName(const char* text) {
    return StoreName(OFF_SECOND_FAMILY_NAME, FAMILY_NAME_LEN, text);
}
uint32_t PlayerStateSetSecondGivenName(const char* text) {
    return StoreName(OFF_SECOND_GIVEN_NAME, GIVEN_NAME_LEN, text);
}

uint32_t PlayerStateIsHoldingWorked(uint32_t h) {
    if (h >= HOLDINGS_WORKED) return 0;
    // Eight holdings share a byte: holding 13 is bit 5 of byte 54.
    return GetBits8(Get8(OFF_HOLDINGS_WORKED + h / 8), 1u << (h % 8));
}
void PlayerStateSetHoldingWorked(uint32_t h, uint32_t on) {
    // The bound protects the purse: holding 200 would land on byte 78, the first byte of the
    // money.
    if (h < HOLDINGS_WORKED) SetBits8(&Bytes()[OFF_HOLDINGS_WORKED + h / 8], on != 0, 1u << (h % 8));
}
void PlayerStateClearHoldingWorked() { FillBytes(&Bytes()[OFF_HOLDINGS_WORKED], HOLDINGS_WORKED / 8, 0); }

uint32_t PlayerStateGetMoney() { return GetUnits(OFF_MONEY); }
// At the ceiling this is 100,000,000, which fits 32 bits.
uint32_t PlayerStateGetMoneyInMon() { return PlayerStateGetMoney() * 100; }
void PlayerStateSetMoney(uint32_t v) { SetUnits(OFF_MONEY, v); }
void PlayerStateSetMoneyInMon(uint32_t amount) { PlayerStateSetMoney(amount / 100); }
uint32_t PlayerStateAddMoney(uint32_t n) { return AddUnits(OFF_MONEY, n); }
uint32_t PlayerStateSubMoney(uint32_t n) { return SubUnits(OFF_MONEY, n); }

uint32_t PlayerStateGetTreasury() { return GetUnits(OFF_TREASURY); }
uint32_t PlayerStateSetTreasury(uint32_t v) { return SetUnits(OFF_TREASURY, v); }
uint32_t PlayerStateSetTreasuryInMon(uint32_t amount) { return PlayerStateSetTreasury(amount / 100); }
uint32_t PlayerStateAddTreasury(uint32_t n) { return AddUnits(OFF_TREASURY, n); }
uint32_t PlayerStateSubTreasury(uint32_t n) { return SubUnits(OFF_TREASURY, n); }

int32_t PlayerStateGetMissionValue(uint32_t i) {
    if (i >= MISSION_VALUES) return 0;
    // The cast restores the sign: -1 is stored as four 0xFF bytes and reads back as -1.
    return static_cast<int32_t>(ReadU32LE(&Bytes()[OFF_MISSION_VALUES + 4 * i]));
}
void PlayerStateSetMissionValue(uint32_t i, int32_t v) {
    if (i < MISSION_VALUES) WriteU32LE(&Bytes()[OFF_MISSION_VALUES + 4 * i], static_cast<uint32_t>(v));
}
int32_t PlayerStateSubMissionValue(uint32_t i, uint32_t n) {
    if (i >= MISSION_VALUES) return 0;
    // A budget that is already below zero (stored through the setter) ends at 0.
    const int32_t old = PlayerStateGetMissionValue(i);
    // The sign test comes first because a negative value cast to unsigned would look like a huge
    // budget. 300 minus 500 gives 0, and so does -20 minus anything. The result never exceeds old,
    // so it fits a signed value again.
    const uint32_t left = old > 0 ? SubSaturated(static_cast<uint32_t>(old), n) : 0;
    PlayerStateSetMissionValue(i, static_cast<int32_t>(left));
    return PlayerStateGetMissionValue(i);
}
