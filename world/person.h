// Persons: birth year, intimacy with the player, names and the status word
// (save block 7). Ids 250 to 275 are generic town roles with names only.
#pragma once

#include <cstdint>
#include <span>

// Records exist for ids 0 to 249, which makes the table 250 × 22 = 5500 bytes.
constexpr uint32_t PERSON_COUNT = 250;
// Part of the stored format: changing it alters the layout of data files and saves.
constexpr uint32_t PERSON_RECORD_SIZE = 22;
// Lies above the last record id, 249, and is the largest value that a one-byte id can hold.
constexpr uint32_t PERSON_NONE = 255;
// Equal to PERSON_COUNT, so record ids and role ids meet without a gap. Raising the person count
// means moving the roles too.
constexpr uint32_t GENERIC_ROLE_FIRST = 250;
constexpr uint32_t GENERIC_ROLE_COUNT = 26;

// The numbers are stored in the status word and also index RankNames. Reordering them would change
// the meaning of existing records.
enum PersonRank : uint32_t {
    RANK_RONIN = 0,
    RANK_FOOT_SOLDIER = 1,
    RANK_FOOT_CAPTAIN = 2,
    RANK_FOOT_GENERAL = 3,
    RANK_SAMURAI_GENERAL = 4,
    RANK_ELDER = 5,
    RANK_CASTLE_LORD = 6,
    RANK_PROVINCE_LORD = 7,
    RANK_DAIMYO = 8,
    RANK_EMPEROR = 9,
    RANK_COURT_NOBLE = 10,
    RANK_WARRIOR = 11,
    RANK_FARMER = 12,
    RANK_COMMONER = 13,
    RANK_ARTISAN = 14,
    RANK_MERCHANT = 15,
    RANK_TEA_MASTER = 16,
    RANK_MONK = 17,
    RANK_TEACHER = 18,
    RANK_FOREIGNER = 19,
    RANK_TRAVELLER = 20,
    RANK_SHOPKEEPER = 21,
    RANK_LANDLADY = 22,
    RANK_PHYSICIAN = 23,
    RANK_SMITH = 24,
    RANK_GATEKEEPER = 25,
    RANK_SOLDIER = 26,
    RANK_ATTENDANT = 27,
    RANK_NINJA = 28,
    RANK_WOMAN = 29,
};
// Sizes RankNames and bounds PersonSetRank, so a new rank needs a name and a higher count. The
// five-bit field leaves room for two more.
constexpr uint32_t RANK_COUNT = 30;

extern const char* const RankNames[RANK_COUNT];
// Fixed 11-byte name fields of the speaker ids 250 to 275.
extern const char GenericRoleNames[GENERIC_ROLE_COUNT][11];

uint32_t PersonIdValid(uint32_t p);
// Points into the live table. Writes through it bypass the limits of the setters, such as 99 for
// intimacy.
uint8_t* PersonRecord(uint32_t p);
// The whole table as stored in data files and saves.
std::span<uint8_t> PersonTableBytes();

// Nonzero only for person 1 while the game mode is 0; the names then come from the player block's
// second pair.
uint32_t PersonUsesSecondNamePair(uint32_t p);
uint32_t PersonGetBirthYearOffset(uint32_t p);
uint32_t PersonGetBirthYear(uint32_t p);
uint32_t PersonGetAge(uint32_t p);

uint32_t PersonGetIntimacy(uint32_t p);
void PersonSetIntimacy(uint32_t p, uint32_t v);
// Add and Sub stop at 99 and 0 and return the stored result, so the caller cannot tell from it how
// much of n was applied.
uint32_t PersonAddIntimacy(uint32_t p, uint32_t n);
uint32_t PersonSubIntimacy(uint32_t p, uint32_t n);

// Names, each in the next of 5 rotating buffers.
const char* PersonGetRankName(uint32_t p);
const char* PersonGetFamilyName(uint32_t p);
const char* PersonGetGivenName(uint32_t p);
// The only name getter that knows the generic role ids; for them it gives the role name.
const char* PersonGetFullName(uint32_t p);

// Status word.
uint32_t PersonGetRank(uint32_t p);
void PersonSetRank(uint32_t p, uint32_t rank);
// Alive and appeared: what the person queries keep by default.
uint32_t PersonIsInWorld(uint32_t p);
uint32_t PersonIsIll(uint32_t p);
void PersonSetIll(uint32_t p, uint32_t on);
uint32_t PersonIsDead(uint32_t p);
void PersonSetDead(uint32_t p, uint32_t on);
uint32_t PersonIsEventHeld(uint32_t p);
void PersonSetEventHeld(uint32_t p, uint32_t on);
// Has no matching setter: the bit changes only when record bytes are written directly.
uint32_t PersonIsPreferredHeir(uint32_t p);
uint32_t PersonIsStoryProtected(uint32_t p);
void PersonSetStoryProtected(uint32_t p, uint32_t on);
uint32_t PersonHasAppeared(uint32_t p);
void PersonSetAppeared(uint32_t p, uint32_t on);
uint32_t PersonIsAcquainted(uint32_t p);
void PersonSetAcquainted(uint32_t p, uint32_t on);
uint32_t PersonIsInArmy(uint32_t p);
void PersonSetInArmy(uint32_t p, uint32_t on);
uint32_t PersonIsOnMission(uint32_t p);
void PersonSetOnMission(uint32_t p, uint32_t on);
uint32_t PersonIsCharacterKnown(uint32_t p);
void PersonSetCharacterKnown(uint32_t p, uint32_t on);
uint32_t PersonIsGiftGiven(uint32_t p);
void PersonSetGiftGiven(uint32_t p, uint32_t on);
uint32_t PersonIsScouted(uint32_t p);
void PersonSetScouted(uint32_t p, uint32_t on);
uint32_t PersonGetPolicyLeaning(uint32_t p);
void PersonSetPolicyLeaning(uint32_t p, uint32_t v);
uint32_t PersonIsResidenceEventDone(uint32_t p);
void PersonSetResidenceEventDone(uint32_t p, uint32_t on);
uint32_t PersonIsWorkDone(uint32_t p);
void PersonSetWorkDone(uint32_t p, uint32_t on);
uint32_t PersonIsTreated(uint32_t p);
void PersonSetTreated(uint32_t p, uint32_t on);
uint32_t PersonIsTeaPartyHeld(uint32_t p);
void PersonSetTeaPartyHeld(uint32_t p, uint32_t on);
