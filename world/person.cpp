/*
 * Keeps person data as packed 22-byte records and decodes a field each time it is asked for, so no
 * second copy can get out of step with the table. Accessors reach a record through PersonRecord;
 * the flags, rank and policy leaning share one 32-bit status word read and written through masks.
 * Name getters first divert person 0, and person 1 in game mode 0, to the player block, and only
 * then read the record. Age also depends on the current game year.
 */
#include "world/person.h"

#include "engine/helpers.h"
#include "world/game_state.h"
#include "world/player_state.h"
#include "world/record.h"

namespace {

// Byte offsets within one record. Each name field is one byte longer than its text limit: the
// family name takes bytes 2 to 10 and the given name bytes 11 to 17.
constexpr uint32_t OFF_BIRTH_YEAR = 0;
constexpr uint32_t OFF_INTIMACY = 1;
constexpr uint32_t OFF_FAMILY_NAME = 2;
constexpr uint32_t OFF_GIVEN_NAME = 11;
constexpr uint32_t OFF_STATUS = 18;
// Ties the layout to the record size: the status word fills bytes 18 to 21, so 18 + 4 = 22. A
// moved or widened field must keep this sum.
static_assert(OFF_STATUS + 4 == PERSON_RECORD_SIZE);

constexpr uint32_t FAMILY_NAME_LEN = 8;
constexpr uint32_t GIVEN_NAME_LEN = 6;
// The role table's entries are 11 bytes including the terminator, which leaves 10 for text.
constexpr uint32_t ROLE_NAME_LEN = sizeof(GenericRoleNames[0]) - 1;
// The birth year is one byte counted from here, so a record can express 1490 to 1745.
constexpr uint32_t BIRTH_YEAR_BASE = 1490;

// Status word.
constexpr uint32_t ST_RANK = 0x1F;
// From here up to bit 16 each mask is a single bit. The rank below takes bits 0 to 4, so a flag
// must start at bit 5 or higher.
constexpr uint32_t ST_ILL = 1u << 5;
constexpr uint32_t ST_DEAD = 1u << 6;
constexpr uint32_t ST_EVENT_HELD = 1u << 7;
constexpr uint32_t ST_PREFERRED_HEIR = 1u << 8;
constexpr uint32_t ST_STORY_PROTECTED = 1u << 9;
constexpr uint32_t ST_APPEARED = 1u << 10;
constexpr uint32_t ST_ACQUAINTED = 1u << 11;
constexpr uint32_t ST_IN_ARMY = 1u << 12;
constexpr uint32_t ST_ON_MISSION = 1u << 13;
constexpr uint32_t ST_CHARACTER_KNOWN = 1u << 14;
constexpr uint32_t ST_GIFT_GIVEN = 1u << 15;
constexpr uint32_t ST_SCOUTED = 1u << 16;
// Two bits, 17 and 18, holding a value from 0 to 3 instead of a flag.
constexpr uint32_t ST_POLICY_LEANING = 3u << 17;
constexpr uint32_t ST_RESIDENCE_EVENT = 1u << 19;
constexpr uint32_t ST_WORK_DONE = 1u << 20;
constexpr uint32_t ST_TREATED = 1u << 21;
// The highest mask in use. A new field has to start at bit 23 to stay clear of the others.
constexpr uint32_t ST_TEA_PARTY = 1u << 22;

// constinit forces initialization at compile time, so the table is ready before dynamic
// initializers in other source files run.
constinit RecordTable<PERSON_COUNT, PERSON_RECORD_SIZE> PersonTable{
    FallbackBuilder<PERSON_RECORD_SIZE>().Text(OFF_FAMILY_NAME, "姓错误").Text(OFF_GIVEN_NAME, "名错误").Build()};

// Each kind of name has its own ring, so asking for full names does not use up the buffers that
// hold family names.
NameRing<5, FAMILY_NAME_LEN> familyNames;
NameRing<5, GIVEN_NAME_LEN> givenNames;
NameRing<5, FAMILY_NAME_LEN + GIVEN_NAME_LEN> fullNames;

uint32_t GetStatus(uint32_t p, uint32_t mask) { return GetFieldBits32(&PersonRecord(p)[OFF_STATUS], mask); }
// The value is given relative to the field, not in its final bit position: policy leaning 3 with
// mask 3 << 17 sets bits 17 and 18.
void SetStatus(uint32_t p, uint32_t mask, uint32_t value) { SetFieldBits32(&PersonRecord(p)[OFF_STATUS], value, mask); }
// Reduces any nonzero argument to 1 first. A raw 2 has a zero lowest bit and would not fit a
// one-bit field.
void SetStatusFlag(uint32_t p, uint32_t bit, uint32_t on) { SetStatus(p, bit, on != 0); }

}  // namespace

// Indexed by the PersonRank value, so the order must follow the enum: entry 8 is 大名 for
// RANK_DAIMYO.
const char* const RankNames[RANK_COUNT] = {
    "浪人",     "步兵", "步兵队长", "步兵大将", "侍大将", "家老", "城主",     "国主", "大名", "天皇",
    "公卿大人", "武士", "农民",     "百姓",     "工匠",   "商人", "茶道大师", "僧侣", "师傅", "南蛮人",
    "旅客",     "店主", "老板娘",   "医师",     "铁匠",   "门卫", "士兵",     "侍从", "忍者", "女"};

// The position is the id minus 250, so the repeated 农民 and 百姓 entries must stay; removing one
// would shift the roles after it. The longest names have five characters, which fill the 10 text
// bytes at two bytes each.
const char GenericRoleNames[GENERIC_ROLE_COUNT][11] = {
    "城门守卫", "米店老板", "马市老板", "酒馆老板娘", "旅馆老板娘", "农民",   "农民",     "百姓",     "百姓",
    "商人",     "医师",     "僧侣",     "武术师",     "铁匠",       "传教士", "南蛮商人", "公卿大人", "忍者",
    "士兵",     "旅客",     "醉男",     "醉女",       "奇怪的女孩", "女忍者", "小贩",     "侍从"};

uint32_t PersonIdValid(uint32_t p) { return PersonTable.Valid(p); }
uint8_t* PersonRecord(uint32_t p) { return PersonTable.Record(p); }
std::span<uint8_t> PersonTableBytes() { return PersonTable.Bytes(); }

uint32_t PersonUsesSecondNamePair(uint32_t p) { return p == 1 && GameStateGetMode() == 0; }

uint32_t PersonGetBirthYearOffset(uint32_t p) { return PersonRecord(p)[OFF_BIRTH_YEAR]; }
uint32_t PersonGetBirthYear(uint32_t p) { return PersonGetBirthYearOffset(p) + BIRTH_YEAR_BASE; }
// Saturates at 0 for someone born after the current year. With offset 44 the birth year is 1534,
// so in 1560 the age is 26.
uint32_t PersonGetAge(uint32_t p) { return SubSaturated(GameStateGetYear(), PersonGetBirthYear(p)); }

uint32_t PersonGetIntimacy(uint32_t p) { return PersonRecord(p)[OFF_INTIMACY]; }
// Clamps before narrowing to a byte: 300 is stored as 99, where a bare cast would give 44.
void PersonSetIntimacy(uint32_t p, uint32_t v) { PersonRecord(p)[OFF_INTIMACY] = static_cast<uint8_t>(ClampTo(v, 99)); }
// Returns the value read back from the record, so the caller sees the effect of the limit: 95 plus
// 10 gives 99.
uint32_t PersonAddIntimacy(uint32_t p, uint32_t n) {
    PersonSetIntimacy(p, AddClamped(PersonGetIntimacy(p), n, 99));
    return PersonGetIntimacy(p);
}
uint32_t PersonSubIntimacy(uint32_t p, uint32_t n) {
    PersonSetIntimacy(p, SubSaturated(PersonGetIntimacy(p), n));
    return PersonGetIntimacy(p);
}

// The five-bit rank field can also hold 30 and 31, which have no entry in the table, so the lookup
// goes through NameAt and not a bare index.
const char* PersonGetRankName(uint32_t p) { return NameAt(RankNames, PersonGetRank(p)); }

// For person 0, and person 1 with the second name pair, the result lies in a static buffer of the
// player block, not in this ring.
const char* PersonGetFamilyName(uint32_t p) {
    if (p == 0) return PlayerStateGetFamilyName();
    if (PersonUsesSecondNamePair(p)) return PlayerStateGetSecondFamilyName();
    return CopyNameField(familyNames.Next(), &PersonRecord(p)[OFF_FAMILY_NAME], FAMILY_NAME_LEN);
}

const char* PersonGetGivenName(uint32_t p) {
    if (p == 0) return PlayerStateGetGivenName();
    if (PersonUsesSecondNamePair(p)) return PlayerStateGetSecondGivenName();
    return CopyNameField(givenNames.Next(), &PersonRecord(p)[OFF_GIVEN_NAME], GIVEN_NAME_LEN);
}

// The role test must come before the record is read, because role ids begin just past the last of
// the 250 records.
const char* PersonGetFullName(uint32_t p) {
    if (p == 0) return PlayerStateGetFullName();
    if (PersonUsesSecondNamePair(p)) return PlayerStateGetSecondFullName();
    char* buffer = fullNames.Next();
    if (p >= GENERIC_ROLE_FIRST && p < GENERIC_ROLE_FIRST + GENERIC_ROLE_COUNT) {
        // Id 253 gives index 3, 酒馆老板娘.
        return StrCopyN(buffer, GenericRoleNames[p - GENERIC_ROLE_FIRST], ROLE_NAME_LEN);
    }
    const uint8_t* record = PersonRecord(p);
    CopyNameField(buffer, &record[OFF_FAMILY_NAME], FAMILY_NAME_LEN);
    // Starts writing at the terminator of the family name, so the two parts join without a space.
    // It must therefore run after the family name copy.
    CopyNameField(StrEnd(buffer), &record[OFF_GIVEN_NAME], GIVEN_NAME_LEN);
    return buffer;
}

uint32_t PersonGetRank(uint32_t p) { return GetStatus(p, ST_RANK); }
void PersonSetRank(uint32_t p, uint32_t rank) {
    // A rank of 30 or more is ignored and the old rank stays, which keeps the field within
    // RankNames.
    if (rank < RANK_COUNT) SetStatus(p, ST_RANK, rank);
}
uint32_t PersonIsIll(uint32_t p) { return GetStatus(p, ST_ILL); }
void PersonSetIll(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_ILL, on); }
uint32_t PersonIsDead(uint32_t p) { return GetStatus(p, ST_DEAD); }
void PersonSetDead(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_DEAD, on); }
uint32_t PersonIsEventHeld(uint32_t p) { return GetStatus(p, ST_EVENT_HELD); }
void PersonSetEventHeld(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_EVENT_HELD, on); }
// Both conditions are needed: a living person who has not yet appeared does not count as in the
// world.
uint32_t PersonIsInWorld(uint32_t p) { return !PersonIsDead(p) && PersonHasAppeared(p) ? 1 : 0; }
uint32_t PersonIsPreferredHeir(uint32_t p) { return GetStatus(p, ST_PREFERRED_HEIR); }
uint32_t PersonIsStoryProtected(uint32_t p) { return GetStatus(p, ST_STORY_PROTECTED); }
void PersonSetStoryProtected(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_STORY_PROTECTED, on); }
uint32_t PersonHasAppeared(uint32_t p) { return GetStatus(p, ST_APPEARED); }
void PersonSetAppeared(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_APPEARED, on); }
uint32_t PersonIsAcquainted(uint32_t p) { return GetStatus(p, ST_ACQUAINTED); }
void PersonSetAcquainted(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_ACQUAINTED, on); }
uint32_t PersonIsInArmy(uint32_t p) { return GetStatus(p, ST_IN_ARMY); }
void PersonSetInArmy(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_IN_ARMY, on); }
uint32_t PersonIsOnMission(uint32_t p) { return GetStatus(p, ST_ON_MISSION); }
void PersonSetOnMission(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_ON_MISSION, on); }
uint32_t PersonIsCharacterKnown(uint32_t p) { return GetStatus(p, ST_CHARACTER_KNOWN); }
void PersonSetCharacterKnown(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_CHARACTER_KNOWN, on); }
uint32_t PersonIsGiftGiven(uint32_t p) { return GetStatus(p, ST_GIFT_GIVEN); }
void PersonSetGiftGiven(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_GIFT_GIVEN, on); }
uint32_t PersonIsScouted(uint32_t p) { return GetStatus(p, ST_SCOUTED); }
void PersonSetScouted(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_SCOUTED, on); }
uint32_t PersonGetPolicyLeaning(uint32_t p) { return GetStatus(p, ST_POLICY_LEANING); }
void PersonSetPolicyLeaning(uint32_t p, uint32_t v) {
    // Values above 3 do not fit two bits and are ignored, not clamped, so the previous leaning
    // remains.
    if (v <= 3) SetStatus(p, ST_POLICY_LEANING, v);
}
uint32_t PersonIsResidenceEventDone(uint32_t p) { return GetStatus(p, ST_RESIDENCE_EVENT); }
void PersonSetResidenceEventDone(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_RESIDENCE_EVENT, on); }
uint32_t PersonIsWorkDone(uint32_t p) { return GetStatus(p, ST_WORK_DONE); }
void PersonSetWorkDone(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_WORK_DONE, on); }
uint32_t PersonIsTreated(uint32_t p) { return GetStatus(p, ST_TREATED); }
void PersonSetTreated(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_TREATED, on); }
uint32_t PersonIsTeaPartyHeld(uint32_t p) { return GetStatus(p, ST_TEA_PARTY); }
void PersonSetTeaPartyHeld(uint32_t p, uint32_t on) { SetStatusFlag(p, ST_TEA_PARTY, on); }
