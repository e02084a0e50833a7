/*
 * Keeps each officer as a packed 25-byte record and gives the rest of the program typed access to
 * it. The public getters and setters go through a few byte, 16-bit and bit-field helpers, and many
 * setters clamp a value or replace it with a "none" marker before it is stored. The adders and
 * subtractors are built on those getters and setters and return what was really stored. On top of
 * this sit the rules: which skill may still be learned for a given ability, which masterless
 * officers are free, and which subordinates the player has at hand. These rules also draw on the
 * person, clan and holding modules.
 */
#include "world/officer.h"

#include "engine/helpers.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/person.h"
#include "world/record.h"

namespace {

// Byte offsets inside a record. The bytes are what data files and saves hold, so moving a field
// changes the stored format. The 16-bit fields start at odd offsets such as 9 and 11, which is why
// they are read byte-wise through ReadU16LE and not through a uint16_t pointer.
constexpr uint32_t OFF_DEATH_YEAR = 0;
constexpr uint32_t OFF_STIPEND = 1;
constexpr uint32_t OFF_FACTION_LEADER = 2;
constexpr uint32_t OFF_SUPERIOR = 3;
constexpr uint32_t OFF_CLAN = 4;
constexpr uint32_t OFF_RESIDENCE = 5;
constexpr uint32_t OFF_LOYALTY = 6;
constexpr uint32_t OFF_MISSION_TARGET = 7;
constexpr uint32_t OFF_MISSION_KIND = 8;
constexpr uint32_t OFF_MISSION_DAYS = 9;
constexpr uint32_t OFF_MISSION_RESULT = 11;
constexpr uint32_t OFF_MISSION_AMOUNT = 13;
constexpr uint32_t OFF_MERIT = 15;
constexpr uint32_t OFF_TRAITS = 17;
constexpr uint32_t OFF_ABILITIES = 19;
constexpr uint32_t OFF_SKILLS = 21;
// The skills take the last four bytes, 21 to 24, so this ties the offsets to the record size: a
// field added without adjusting the size stops the build.
static_assert(OFF_SKILLS + 4 == OFFICER_RECORD_SIZE);

constexpr uint32_t STIPEND_MAX = 200;
// Ceiling for merit, mission amount and mission result; it lies below 65535, so such a value fits
// its 16 bits with room for a marker above it.
constexpr uint32_t VALUE16_MAX = 60000;
constexpr uint32_t MISSION_KIND_COUNT = 40;
constexpr uint32_t SKILL_MAX = 3;
// Skills 6 to 11 are handled as one war group, while 0 to 2 and 3 to 5 form the domestic and the
// diplomatic group. The loops below rely on this order of SkillId.
constexpr uint32_t FIRST_WAR_SKILL = SKILL_MARTIAL_ARTS;

// Abilities.
constexpr uint32_t AB_DOMESTIC = 0x000F;
// Four abilities share one 16-bit word, four bits each. Domestic 9, diplomacy 9, military 8 and
// charm 8 are stored together as 0x8899.
constexpr uint32_t AB_DIPLOMACY = 0x00F0;
constexpr uint32_t AB_MILITARY = 0x0F00;
constexpr uint32_t AB_CHARM = 0xF000;

// constinit has the table initialised at compile time, so it is ready before any dynamic
// initialiser elsewhere could ask for a record.
constinit RecordTable<OFFICER_COUNT, OFFICER_RECORD_SIZE> OfficerTable{FallbackBuilder<OFFICER_RECORD_SIZE>()
                                                                           .Byte(OFF_FACTION_LEADER, 250)
                                                                           .Byte(OFF_SUPERIOR, 255)
                                                                           .Byte(OFF_CLAN, 200)
                                                                           .Byte(OFF_MISSION_TARGET, 3)
                                                                           .Build()};

// These four helpers do no id check of their own; what an id out of range leads to is decided by
// OfficerTable.Record.
uint32_t Get8(uint32_t o, uint32_t offset) { return OfficerRecord(o)[offset]; }
// Keeps the low eight bits only, so 256 would be stored as 0. Setters with a limited range
// therefore check or clamp before they call this.
void Set8(uint32_t o, uint32_t offset, uint32_t v) { OfficerRecord(o)[offset] = static_cast<uint8_t>(v); }
uint32_t Get16(uint32_t o, uint32_t offset) { return ReadU16LE(&OfficerRecord(o)[offset]); }
void Set16(uint32_t o, uint32_t offset, uint32_t v) { WriteU16LE(&OfficerRecord(o)[offset], v); }

// Eight traits of two bits each fill the word. Index 5, for example, reads mask 0x0C00, bits 10
// and 11.
uint32_t GetTrait(uint32_t o, uint32_t index) {
    return GetFieldBits16(&OfficerRecord(o)[OFF_TRAITS], 3u << (2 * index));
}
uint32_t GetAbility(uint32_t o, uint32_t mask) { return GetFieldBits16(&OfficerRecord(o)[OFF_ABILITIES], mask); }
void SetAbility(uint32_t o, uint32_t mask, uint32_t v) { SetFieldBits16(&OfficerRecord(o)[OFF_ABILITIES], v, mask); }

// Twelve skills of two bits need 24 bits, hence the 32-bit field. The mask of skill 11 is
// 0xC00000; bits 24 to 31 belong to no skill.
uint32_t SkillMask(uint32_t s) { return 3u << (2 * s); }
uint32_t GetSkillLevel(uint32_t o, uint32_t s) { return GetFieldBits32(&OfficerRecord(o)[OFF_SKILLS], SkillMask(s)); }
void SetSkillLevel(uint32_t o, uint32_t s, uint32_t v) {
    // Clamping comes first because two bits cannot hold more than 3: a 4 is stored as 3 and not
    // cut down to its low bits.
    SetFieldBits32(&OfficerRecord(o)[OFF_SKILLS], ClampTo(v, SKILL_MAX), SkillMask(s));
}
uint32_t AddSkillLevel(uint32_t o, uint32_t s) {
    SetSkillLevel(o, s, AddClamped(GetSkillLevel(o, s), 1, SKILL_MAX));
    return GetSkillLevel(o, s);
}

// The rule shared by the domestic and the diplomatic skills, by the ability
// and the three levels of the skill group.
uint32_t GroupSkillLearnable(uint32_t ability, uint32_t o, uint32_t firstSkill, uint32_t level) {
    bool anyMastered = false;
    bool allBelow2 = true;
    bool allZero = true;
    for (uint32_t s = firstSkill; s < firstSkill + 3; ++s) {
        const uint32_t l = GetSkillLevel(o, s);
        anyMastered = anyMastered || l == 3;
        allBelow2 = allBelow2 && l < 2;
        allZero = allZero && l == 0;
    }
    switch (ability) {
    case 9:
        return level != 3;
    // Ability 8 allows one mastered skill per group. With levels 3, 2 and 1 the skill at 2 is
    // blocked, while the one at 1 can still rise to 2.
    case 8:
        return !anyMastered || level < 2;
    case 7:
        return level < 2;
    // Ability 6 allows one skill of the group to reach 2. With levels 2, 1 and 0 only the last can
    // still be learned, up to 1.
    case 6:
        return allBelow2 || level == 0;
    case 5:
        return level == 0;
    // Any ability not listed above permits a single first level: once one skill of the group is
    // above 0, nothing more can be learned in it.
    default:
        return allZero;
    }
}

// Keys of the subordinate list: rank descending, loyalty descending, id ascending.
bool ComesBefore(uint32_t a, uint32_t b) {
    if (PersonGetRank(a) != PersonGetRank(b)) return PersonGetRank(a) > PersonGetRank(b);
    if (OfficerGetLoyalty(a) != OfficerGetLoyalty(b)) return OfficerGetLoyalty(a) > OfficerGetLoyalty(b);
    return a < b;
}

}  // namespace

// Indexed by SkillId, so the order must match the enum.
const char* const SkillNames[SKILL_COUNT] = {"算术", "筑城", "开发", "口才", "礼法", "茶道",
                                             "武术", "马术", "洋枪", "忍术", "计谋", "战术"};

// Read as rows of four, one row per trait. The rows begin with the preferred gift, which is trait
// index 1 in the record, because the affinity at index 0 has no words. The clan relations follow
// from entry 28 and the clan sentiments from entry 32.
const char* const TraitWords[7 * 4 + 4 + 7] = {"武具",     "艺术品", "书籍", "南蛮物品",    // preferred gift
                                               "贫婪",     "普通",   "无欲", "",            // greed
                                               "不喜欢喝", "普通",   "酒鬼", "",            // drinking
                                               "性急",     "普通",   "敦厚", "",            // temper
                                               "不合情理", "普通",   "正义", "不能使计谋",  // righteousness
                                               "小心",     "普通",   "勇敢", "",            // boldness
                                               "现实",     "普通",   "理想", "",            // idealism
                                               "无",       "同盟",   "服从", "支配",        // clan relations
                                               "绝交",     "险恶",   "敌视", "普通",
                                               "友好",     "亲密",   "盟友"};  // clan sentiments

uint32_t OfficerIdValid(uint32_t o) { return OfficerTable.Valid(o); }
uint8_t* OfficerRecord(uint32_t o) { return OfficerTable.Record(o); }
std::span<uint8_t> OfficerTableBytes() { return OfficerTable.Bytes(); }

uint32_t OfficerGetDeathYear(uint32_t o) { return Get8(o, OFF_DEATH_YEAR); }

uint32_t OfficerGetStipend(uint32_t o) { return Get8(o, OFF_STIPEND); }
uint32_t OfficerGetStipendValue(uint32_t o) { return OfficerGetStipend(o); }
void OfficerSetStipend(uint32_t o, uint32_t v) { Set8(o, OFF_STIPEND, v <= STIPEND_MAX ? v : NONE_ID8); }
void OfficerSetStipendValue(uint32_t o, uint32_t v) { OfficerSetStipend(o, v); }

uint32_t OfficerGetFactionLeader(uint32_t o) { return Get8(o, OFF_FACTION_LEADER); }
// An id that OfficerIdValid refuses is stored as NONE_ID8, so passing such an id is also the way
// to clear the field. OfficerSetSuperior works alike.
void OfficerSetFactionLeader(uint32_t o, uint32_t leader) {
    Set8(o, OFF_FACTION_LEADER, OfficerIdValid(leader) ? leader : NONE_ID8);
}
uint32_t OfficerGetSuperior(uint32_t o) { return Get8(o, OFF_SUPERIOR); }
void OfficerSetSuperior(uint32_t o, uint32_t superior) {
    Set8(o, OFF_SUPERIOR, OfficerIdValid(superior) ? superior : NONE_ID8);
}

uint32_t OfficerGetClan(uint32_t o) { return Get8(o, OFF_CLAN); }
// Stored without a range check, unlike the leader and the superior, so a clan value that marks a
// masterless officer passes through unchanged. Readers have to test it, as with ClanIdValid.
void OfficerSetClan(uint32_t o, uint32_t c) { Set8(o, OFF_CLAN, c); }
uint32_t OfficerGetClanHead(uint32_t o) { return ClanGetHead(OfficerGetClan(o)); }
const char* OfficerGetClanHeadGivenName(uint32_t o) { return PersonGetGivenName(OfficerGetClanHead(o)); }

uint32_t OfficerGetResidence(uint32_t o) { return Get8(o, OFF_RESIDENCE); }
void OfficerSetResidence(uint32_t o, uint32_t h) { Set8(o, OFF_RESIDENCE, h); }
// The province is not part of the officer record. It follows from the holding he lives in, so it
// changes with OfficerSetResidence.
uint32_t OfficerGetResidenceProvince(uint32_t o) { return HoldingGetProvince(OfficerGetResidence(o)); }

uint32_t OfficerGetLoyalty(uint32_t o) { return Get8(o, OFF_LOYALTY); }
void OfficerSetLoyalty(uint32_t o, uint32_t v) { Set8(o, OFF_LOYALTY, ClampTo(v, 99)); }
// Returns the loyalty after the limit of 99: adding 10 to 95 gives 99.
uint32_t OfficerAddLoyalty(uint32_t o, uint32_t n) {
    OfficerSetLoyalty(o, AddClamped(OfficerGetLoyalty(o), n, 99));
    return OfficerGetLoyalty(o);
}
uint32_t OfficerSubLoyalty(uint32_t o, uint32_t n) {
    OfficerSetLoyalty(o, SubSaturated(OfficerGetLoyalty(o), n));
    return OfficerGetLoyalty(o);
}

uint32_t OfficerGetMissionTarget(uint32_t o) { return Get8(o, OFF_MISSION_TARGET); }
void OfficerSetMissionTarget(uint32_t o, uint32_t v) { Set8(o, OFF_MISSION_TARGET, ClampTo(v, 255)); }
uint32_t OfficerGetMissionKind(uint32_t o) { return Get8(o, OFF_MISSION_KIND); }
// Kinds 0 to 39 are stored; anything else becomes NONE_ID8, which OfficerHasMission then reports
// as no mission.
void OfficerSetMissionKind(uint32_t o, uint32_t k) { Set8(o, OFF_MISSION_KIND, k < MISSION_KIND_COUNT ? k : NONE_ID8); }
uint32_t OfficerHasMission(uint32_t o) { return OfficerGetMissionKind(o) < MISSION_KIND_COUNT; }

uint32_t OfficerGetMissionDaysLeft(uint32_t o) { return Get16(o, OFF_MISSION_DAYS); }
// Without the clamp a large value would wrap in 16 bits: 70000 would be stored as 4464 instead of
// 65535.
void OfficerSetMissionDaysLeft(uint32_t o, uint32_t v) { Set16(o, OFF_MISSION_DAYS, ClampTo(v, 0xFFFF)); }
// Counts down by one day and returns what is left; a count of 0 stays at 0 and does not wrap
// round.
uint32_t OfficerSubMissionDaysLeft(uint32_t o) {
    OfficerSetMissionDaysLeft(o, SubSaturated(OfficerGetMissionDaysLeft(o), 1));
    return OfficerGetMissionDaysLeft(o);
}

uint32_t OfficerGetMissionResult(uint32_t o) { return Get16(o, OFF_MISSION_RESULT); }
void OfficerSetMissionResult(uint32_t o, uint32_t v) {
    // NONE_ID16 is let through as a marker, since clamping would turn it into the ordinary result
    // 60000.
    Set16(o, OFF_MISSION_RESULT, v == NONE_ID16 ? v : ClampTo(v, VALUE16_MAX));
}
uint32_t OfficerAddMissionResult(uint32_t o, uint32_t n) {
    OfficerSetMissionResult(o, AddClamped(OfficerGetMissionResult(o), n, VALUE16_MAX));
    return OfficerGetMissionResult(o);
}

uint32_t OfficerGetMissionAmount(uint32_t o) { return Get16(o, OFF_MISSION_AMOUNT); }
uint32_t OfficerGetMissionAmountValue(uint32_t o) { return OfficerGetMissionAmount(o); }
void OfficerSetMissionAmount(uint32_t o, uint32_t v) { Set16(o, OFF_MISSION_AMOUNT, ClampTo(v, VALUE16_MAX)); }

uint32_t OfficerGetMerit(uint32_t o) { return Get16(o, OFF_MERIT); }
void OfficerSetMerit(uint32_t o, uint32_t v) { Set16(o, OFF_MERIT, ClampTo(v, VALUE16_MAX)); }
uint32_t OfficerAddMerit(uint32_t o, uint32_t n) {
    OfficerSetMerit(o, AddClamped(OfficerGetMerit(o), n, VALUE16_MAX));
    return OfficerGetMerit(o);
}
// The rank sets a floor that merit cannot be pushed below. At rank 5 it is 500 << 3 = 4000, so
// taking 1000 from a merit of 4300 leaves 4000.
uint32_t OfficerSubMerit(uint32_t o, uint32_t n) {
    // 500 for rank 2, doubling per rank; from rank 9 on above the ceiling.
    const uint32_t rank = PersonGetRank(o);
    // Ranks below 2 are sorted out first because rank - 2 is unsigned and would wrap. The next
    // test ends the doubling after rank 8, whose floor is 32000.
    const uint32_t floor = rank < 2 ? 0 : rank - 2 >= 7 ? VALUE16_MAX + 1 : 500u << (rank - 2);
    // The cap of 0x10000 on n is already more than a 16-bit merit can hold, so it keeps the
    // subtraction in range without changing the outcome.
    OfficerSetMerit(o, SubFloored(OfficerGetMerit(o), MinUint(n, 0x10000), floor));
    return OfficerGetMerit(o);
}

uint32_t OfficerGetAffinity(uint32_t o) { return GetTrait(o, 0); }
uint32_t OfficerGetPreferredGift(uint32_t o) { return GetTrait(o, 1); }
uint32_t OfficerGetGreed(uint32_t o) { return GetTrait(o, 2); }
uint32_t OfficerGetDrinking(uint32_t o) { return GetTrait(o, 3); }
uint32_t OfficerGetTemper(uint32_t o) { return GetTrait(o, 4); }
uint32_t OfficerGetRighteousness(uint32_t o) { return GetTrait(o, 5); }
uint32_t OfficerGetBoldness(uint32_t o) { return GetTrait(o, 6); }
uint32_t OfficerGetIdealism(uint32_t o) { return GetTrait(o, 7); }
// The trait number here is one less than the index GetTrait uses, as the affinity has no words.
// Trait 4 (righteousness) with value 3 reads entry 19, "不能使计谋". The range check keeps callers out
// of the clan words behind the traits.
const char* OfficerGetTraitWord(uint32_t trait, uint32_t value) {
    return trait < 7 && value < 4 ? TraitWords[trait * 4 + value] : "";
}
// Gift classes are the four words of trait 0, so the value of OfficerGetPreferredGift can be
// passed in directly.
const char* OfficerGetGiftClassName(uint32_t c) { return OfficerGetTraitWord(0, c); }

uint32_t OfficerGetDomestic(uint32_t o) { return GetAbility(o, AB_DOMESTIC); }
void OfficerSetDomestic(uint32_t o, uint32_t v) { SetAbility(o, AB_DOMESTIC, v); }
uint32_t OfficerGetDiplomacy(uint32_t o) { return GetAbility(o, AB_DIPLOMACY); }
void OfficerSetDiplomacy(uint32_t o, uint32_t v) { SetAbility(o, AB_DIPLOMACY, v); }
uint32_t OfficerGetMilitary(uint32_t o) { return GetAbility(o, AB_MILITARY); }
void OfficerSetMilitary(uint32_t o, uint32_t v) { SetAbility(o, AB_MILITARY, v); }
uint32_t OfficerGetCharm(uint32_t o) { return GetAbility(o, AB_CHARM); }
uint32_t OfficerGetCharmValue(uint32_t o) { return OfficerGetCharm(o); }
void OfficerSetCharm(uint32_t o, uint32_t v) { SetAbility(o, AB_CHARM, v); }

// Generates the getter, setter and adder of one skill, each bound to its id. The names are pasted
// together, so a text search for OfficerGetTacticsSkill finds the declaration and the uses but not
// a written-out body.
#define OFFICER_SKILL_ACCESSORS(Name, id)                                             \
    uint32_t OfficerGet##Name##Skill(uint32_t o) { return GetSkillLevel(o, id); }     \
    void OfficerSet##Name##Skill(uint32_t o, uint32_t v) { SetSkillLevel(o, id, v); } \
    uint32_t OfficerAdd##Name##Skill(uint32_t o) { return AddSkillLevel(o, id); }

OFFICER_SKILL_ACCESSORS(Arithmetic, SKILL_ARITHMETIC)
OFFICER_SKILL_ACCESSORS(Fortification, SKILL_FORTIFICATION)
OFFICER_SKILL_ACCESSORS(Development, SKILL_DEVELOPMENT)
OFFICER_SKILL_ACCESSORS(Eloquence, SKILL_ELOQUENCE)
OFFICER_SKILL_ACCESSORS(Etiquette, SKILL_ETIQUETTE)
OFFICER_SKILL_ACCESSORS(TeaCeremony, SKILL_TEA_CEREMONY)
OFFICER_SKILL_ACCESSORS(MartialArts, SKILL_MARTIAL_ARTS)
OFFICER_SKILL_ACCESSORS(Horsemanship, SKILL_HORSEMANSHIP)
OFFICER_SKILL_ACCESSORS(Musketry, SKILL_MUSKETRY)
OFFICER_SKILL_ACCESSORS(Ninjutsu, SKILL_NINJUTSU)
OFFICER_SKILL_ACCESSORS(Scheming, SKILL_SCHEMING)
OFFICER_SKILL_ACCESSORS(Tactics, SKILL_TACTICS)
#undef OFFICER_SKILL_ACCESSORS

const OfficerSkillGetter OfficerSkillGetters[SKILL_COUNT] = {
    OfficerGetArithmeticSkill, OfficerGetFortificationSkill, OfficerGetDevelopmentSkill, OfficerGetEloquenceSkill,
    OfficerGetEtiquetteSkill,  OfficerGetTeaCeremonySkill,   OfficerGetMartialArtsSkill, OfficerGetHorsemanshipSkill,
    OfficerGetMusketrySkill,   OfficerGetNinjutsuSkill,      OfficerGetSchemingSkill,    OfficerGetTacticsSkill};
// This table and the ones for getters and adders are indexed by SkillId. An entry out of order
// would read one skill and write another.
const OfficerSkillSetter OfficerSkillSetters[SKILL_COUNT] = {
    OfficerSetArithmeticSkill, OfficerSetFortificationSkill, OfficerSetDevelopmentSkill, OfficerSetEloquenceSkill,
    OfficerSetEtiquetteSkill,  OfficerSetTeaCeremonySkill,   OfficerSetMartialArtsSkill, OfficerSetHorsemanshipSkill,
    OfficerSetMusketrySkill,   OfficerSetNinjutsuSkill,      OfficerSetSchemingSkill,    OfficerSetTacticsSkill};
const OfficerSkillAdder OfficerSkillAdders[SKILL_COUNT] = {
    OfficerAddArithmeticSkill, OfficerAddFortificationSkill, OfficerAddDevelopmentSkill, OfficerAddEloquenceSkill,
    OfficerAddEtiquetteSkill,  OfficerAddTeaCeremonySkill,   OfficerAddMartialArtsSkill, OfficerAddHorsemanshipSkill,
    OfficerAddMusketrySkill,   OfficerAddNinjutsuSkill,      OfficerAddSchemingSkill,    OfficerAddTacticsSkill};

// The check guards the table access. A skill number from 12 on reads as level 0, and the setter
// and adder below leave the record untouched for it.
uint32_t OfficerGetSkill(uint32_t o, uint32_t s) { return s < SKILL_COUNT ? OfficerSkillGetters[s](o) : 0; }
void OfficerSetSkill(uint32_t o, uint32_t s, uint32_t v) {
    if (s < SKILL_COUNT) OfficerSkillSetters[s](o, v);
}
uint32_t OfficerAddSkill(uint32_t o, uint32_t s) { return s < SKILL_COUNT ? OfficerSkillAdders[s](o) : 0; }

// Illness costs one level for as long as it lasts: a 3 counts as 2, a 0 stays 0. The stored level
// is not changed, so recovery needs no correction.
uint32_t OfficerGetSkillEffective(uint32_t o, uint32_t s) {
    const uint32_t level = OfficerGetSkill(o, s);
    return PersonIsIll(o) ? SubSaturated(level, 1) : level;
}
uint32_t OfficerGetArithmeticSkillEffective(uint32_t o) { return OfficerGetSkillEffective(o, SKILL_ARITHMETIC); }

// Needs level 3 in each of the six war skills; an invalid officer id gives 0 before a record is
// read.
uint32_t OfficerHasAllWarSkillsMastered(uint32_t o) {
    if (!OfficerIdValid(o)) return 0;
    for (uint32_t s = FIRST_WAR_SKILL; s < SKILL_COUNT; ++s)
        if (GetSkillLevel(o, s) != SKILL_MAX) return 0;
    return 1;
}

// Tells whether at least two war skills have reached level n, and stops at the second. Note the
// argument order: the level comes first, the officer second.
uint32_t OfficerHasWarSkillsAtLevel(uint32_t n, uint32_t o) {
    uint32_t count = 0;
    for (uint32_t s = FIRST_WAR_SKILL; s < SKILL_COUNT; ++s) {
        if (GetSkillLevel(o, s) >= n && ++count == 2) return 1;
    }
    return 0;
}

// The skill id is left unnamed because the rule needs only the group and the level. The caller
// must pass the skill's current level, since it is not looked up here.
uint32_t OfficerIsDomesticSkillLearnable(uint32_t o, uint32_t, uint32_t level) {
    return GroupSkillLearnable(OfficerGetDomestic(o), o, SKILL_ARITHMETIC, level);
}

uint32_t OfficerIsDiplomacySkillLearnable(uint32_t o, uint32_t, uint32_t level) {
    return GroupSkillLearnable(OfficerGetDiplomacy(o), o, SKILL_ELOQUENCE, level);
}

// Same scale of abilities as GroupSkillLearnable, but over six skills, so the limits allow two
// outstanding skills where a group of three allows one.
uint32_t OfficerIsWarSkillLearnable(uint32_t o, uint32_t, uint32_t level) {
    switch (OfficerGetMilitary(o)) {
    case 9:
        return level != 3;
    // Ability 8 lets skills rise to 3 until two are mastered; from then on the others stop at 2.
    case 8:
        return OfficerHasWarSkillsAtLevel(3, o) ? level < 2 : level < 3;
    case 7:
        return level < 2;
    // Ability 6 lets skills rise to 2 until two have got there; after that only a skill still at 0
    // can be learned, up to 1.
    case 6:
        return OfficerHasWarSkillsAtLevel(2, o) ? level == 0 : level < 2;
    case 5:
        return level == 0;
    // For abilities not listed, two war skills can be brought to level 1 and no further.
    default:
        return !OfficerHasWarSkillsAtLevel(1, o) && level == 0;
    }
}

uint32_t OfficerIsSkillLearnable(uint32_t o, uint32_t s) {
    const uint32_t level = OfficerGetSkill(o, s);
    switch (s) {
    case SKILL_ARITHMETIC:
    case SKILL_DEVELOPMENT:
        return OfficerIsDomesticSkillLearnable(o, s, level);
    case SKILL_ETIQUETTE:
    case SKILL_TEA_CEREMONY:
        return OfficerIsDiplomacySkillLearnable(o, s, level);
    default:
        return OfficerIsWarSkillLearnable(o, s, level);
    }
}

uint32_t OfficerIsAvailableMasterless(uint32_t o) {
    return PersonGetRank(o) == RANK_RONIN && !PersonIsDead(o) && !PersonIsEventHeld(o) && PersonHasAppeared(o);
}

// Collects the candidates first and then draws one, so the draw is made among suitable officers
// only. The array has room for every officer, which means count cannot run past its end.
uint32_t OfficerFindFreeOutsideProvince(uint32_t province) {
    uint16_t found[OFFICER_COUNT];
    uint32_t count = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerIsAvailableMasterless(o) && OfficerGetResidenceProvince(o) != province)
            found[count++] = static_cast<uint16_t>(o);
    }
    return PickRandomEntry(found, count);
}

// A subordinate at hand shares the player's clan and residence and has officer 0 as his superior.
// The clan and residence are read once, before the loop.
uint32_t OfficerListPlayerSubordinates(uint16_t* list) {
    const uint32_t clan = OfficerGetClan(0);
    const uint32_t residence = OfficerGetResidence(0);
    uint32_t count = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != clan || OfficerGetSuperior(o) != 0 || OfficerGetResidence(o) != residence) continue;
        // Leaves out those who cannot be called on now: the ill, the dead, those held by events or
        // not yet appeared, and those away with an army or on a mission.
        if (PersonIsIll(o) || PersonIsDead(o) || PersonIsEventHeld(o) || !PersonHasAppeared(o) || PersonIsInArmy(o) ||
            PersonIsOnMission(o))
            continue;
        list[count++] = static_cast<uint16_t>(o);
    }
    // Exchange sort in place: after each pass of i, entry i holds the first of the remaining
    // officers in the order of ComesBefore. Writing the condition as i + 1 < count keeps an empty
    // list correct, where the unsigned count - 1 would wrap.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        for (uint32_t k = i + 1; k < count; ++k) {
            if (ComesBefore(list[k], list[i])) Swap16(&list[i], &list[k]);
        }
    }
    return count;
}
