// Officers: the service record of the first 230 persons (save block 8).
// The officer id is the person id; officer 0 is the player.
#pragma once

#include <cstdint>
#include <span>

constexpr uint32_t OFFICER_COUNT = 230;
constexpr uint32_t OFFICER_RECORD_SIZE = 25;
constexpr uint32_t OFFICER_NONE = 255;
constexpr uint32_t OFFICER_FIND_NONE = 0xFFFF;

enum SkillId : uint32_t {
    SKILL_ARITHMETIC = 0,
    SKILL_FORTIFICATION = 1,
    SKILL_DEVELOPMENT = 2,
    SKILL_ELOQUENCE = 3,
    SKILL_ETIQUETTE = 4,
    SKILL_TEA_CEREMONY = 5,
    SKILL_MARTIAL_ARTS = 6,
    SKILL_HORSEMANSHIP = 7,
    SKILL_MUSKETRY = 8,
    SKILL_NINJUTSU = 9,
    SKILL_SCHEMING = 10,
    SKILL_TACTICS = 11,
};
constexpr uint32_t SKILL_COUNT = 12;

extern const char* const SkillNames[SKILL_COUNT];
// Four words for each of the seven traits of bits 2-15 (empty fourth entry
// for the traits with three values), followed by the four clan-relation
// words and the seven clan-sentiment words (read through ClanRelationName
// and ClanSentimentName).
extern const char* const TraitWords[7 * 4 + 4 + 7];
// The word of a trait value: trait 0 preferred gift to 6 idealism (the
// traits of bits 2-15); an empty text out of range.
const char* OfficerGetTraitWord(uint32_t trait, uint32_t value);

uint32_t OfficerIdValid(uint32_t o);
uint8_t* OfficerRecord(uint32_t o);
// The whole table as stored in data files and saves.
std::span<uint8_t> OfficerTableBytes();

uint32_t OfficerGetDeathYear(uint32_t o);

// Stipend: a value above 200 stores 255.
uint32_t OfficerGetStipend(uint32_t o);
uint32_t OfficerGetStipendValue(uint32_t o);
void OfficerSetStipend(uint32_t o, uint32_t v);
void OfficerSetStipendValue(uint32_t o, uint32_t v);

uint32_t OfficerGetFactionLeader(uint32_t o);
void OfficerSetFactionLeader(uint32_t o, uint32_t leader);
uint32_t OfficerGetSuperior(uint32_t o);
void OfficerSetSuperior(uint32_t o, uint32_t superior);

uint32_t OfficerGetClan(uint32_t o);
void OfficerSetClan(uint32_t o, uint32_t c);
uint32_t OfficerGetClanHead(uint32_t o);
const char* OfficerGetClanHeadGivenName(uint32_t o);

uint32_t OfficerGetResidence(uint32_t o);
void OfficerSetResidence(uint32_t o, uint32_t h);
uint32_t OfficerGetResidenceProvince(uint32_t o);

uint32_t OfficerGetLoyalty(uint32_t o);
void OfficerSetLoyalty(uint32_t o, uint32_t v);
uint32_t OfficerAddLoyalty(uint32_t o, uint32_t n);
uint32_t OfficerSubLoyalty(uint32_t o, uint32_t n);

uint32_t OfficerGetMissionTarget(uint32_t o);
void OfficerSetMissionTarget(uint32_t o, uint32_t v);
uint32_t OfficerGetMissionKind(uint32_t o);
void OfficerSetMissionKind(uint32_t o, uint32_t k);
uint32_t OfficerHasMission(uint32_t o);

uint32_t OfficerGetMissionDaysLeft(uint32_t o);
void OfficerSetMissionDaysLeft(uint32_t o, uint32_t v);
uint32_t OfficerSubMissionDaysLeft(uint32_t o);

uint32_t OfficerGetMissionResult(uint32_t o);
void OfficerSetMissionResult(uint32_t o, uint32_t v);
uint32_t OfficerAddMissionResult(uint32_t o, uint32_t n);

uint32_t OfficerGetMissionAmount(uint32_t o);
uint32_t OfficerGetMissionAmountValue(uint32_t o);
void OfficerSetMissionAmount(uint32_t o, uint32_t v);

uint32_t OfficerGetMerit(uint32_t o);
void OfficerSetMerit(uint32_t o, uint32_t v);
uint32_t OfficerAddMerit(uint32_t o, uint32_t n);
// Not below the floor of the officer's rank.
uint32_t OfficerSubMerit(uint32_t o, uint32_t n);

// Traits (no setters).
uint32_t OfficerGetAffinity(uint32_t o);
uint32_t OfficerGetPreferredGift(uint32_t o);
uint32_t OfficerGetGreed(uint32_t o);
uint32_t OfficerGetDrinking(uint32_t o);
uint32_t OfficerGetTemper(uint32_t o);
uint32_t OfficerGetRighteousness(uint32_t o);
uint32_t OfficerGetBoldness(uint32_t o);
uint32_t OfficerGetIdealism(uint32_t o);
// Gift class name c (0 to 3); an empty text for any other c.
const char* OfficerGetGiftClassName(uint32_t c);

// Abilities 0 to 15; setters store the value cut to 4 bits.
uint32_t OfficerGetDomestic(uint32_t o);
void OfficerSetDomestic(uint32_t o, uint32_t v);
uint32_t OfficerGetDiplomacy(uint32_t o);
void OfficerSetDiplomacy(uint32_t o, uint32_t v);
uint32_t OfficerGetMilitary(uint32_t o);
void OfficerSetMilitary(uint32_t o, uint32_t v);
uint32_t OfficerGetCharm(uint32_t o);
uint32_t OfficerGetCharmValue(uint32_t o);
void OfficerSetCharm(uint32_t o, uint32_t v);

// Skills: levels 0 to 3; setters store a value above 3 as 3; adders raise by
// one, at most 3, and return the level.
uint32_t OfficerGetArithmeticSkill(uint32_t o);
void OfficerSetArithmeticSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddArithmeticSkill(uint32_t o);
uint32_t OfficerGetFortificationSkill(uint32_t o);
void OfficerSetFortificationSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddFortificationSkill(uint32_t o);
uint32_t OfficerGetDevelopmentSkill(uint32_t o);
void OfficerSetDevelopmentSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddDevelopmentSkill(uint32_t o);
uint32_t OfficerGetEloquenceSkill(uint32_t o);
void OfficerSetEloquenceSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddEloquenceSkill(uint32_t o);
uint32_t OfficerGetEtiquetteSkill(uint32_t o);
void OfficerSetEtiquetteSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddEtiquetteSkill(uint32_t o);
uint32_t OfficerGetTeaCeremonySkill(uint32_t o);
void OfficerSetTeaCeremonySkill(uint32_t o, uint32_t v);
uint32_t OfficerAddTeaCeremonySkill(uint32_t o);
uint32_t OfficerGetMartialArtsSkill(uint32_t o);
void OfficerSetMartialArtsSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddMartialArtsSkill(uint32_t o);
uint32_t OfficerGetHorsemanshipSkill(uint32_t o);
void OfficerSetHorsemanshipSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddHorsemanshipSkill(uint32_t o);
uint32_t OfficerGetMusketrySkill(uint32_t o);
void OfficerSetMusketrySkill(uint32_t o, uint32_t v);
uint32_t OfficerAddMusketrySkill(uint32_t o);
uint32_t OfficerGetNinjutsuSkill(uint32_t o);
void OfficerSetNinjutsuSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddNinjutsuSkill(uint32_t o);
uint32_t OfficerGetSchemingSkill(uint32_t o);
void OfficerSetSchemingSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddSchemingSkill(uint32_t o);
uint32_t OfficerGetTacticsSkill(uint32_t o);
void OfficerSetTacticsSkill(uint32_t o, uint32_t v);
uint32_t OfficerAddTacticsSkill(uint32_t o);

using OfficerSkillGetter = uint32_t (*)(uint32_t o);
using OfficerSkillSetter = void (*)(uint32_t o, uint32_t v);
using OfficerSkillAdder = uint32_t (*)(uint32_t o);
extern const OfficerSkillGetter OfficerSkillGetters[SKILL_COUNT];
extern const OfficerSkillSetter OfficerSkillSetters[SKILL_COUNT];
extern const OfficerSkillAdder OfficerSkillAdders[SKILL_COUNT];

uint32_t OfficerGetSkill(uint32_t o, uint32_t s);
void OfficerSetSkill(uint32_t o, uint32_t s, uint32_t v);
uint32_t OfficerAddSkill(uint32_t o, uint32_t s);

// Rules and searches.
uint32_t OfficerGetSkillEffective(uint32_t o, uint32_t s);
uint32_t OfficerGetArithmeticSkillEffective(uint32_t o);
uint32_t OfficerHasAllWarSkillsMastered(uint32_t o);
uint32_t OfficerHasWarSkillsAtLevel(uint32_t n, uint32_t o);
uint32_t OfficerIsSkillLearnable(uint32_t o, uint32_t s);
uint32_t OfficerIsDomesticSkillLearnable(uint32_t o, uint32_t s, uint32_t level);
uint32_t OfficerIsDiplomacySkillLearnable(uint32_t o, uint32_t s, uint32_t level);
uint32_t OfficerIsWarSkillLearnable(uint32_t o, uint32_t s, uint32_t level);
// A masterless officer (person rank 0) who is not dead, not held by story
// events and has appeared.
uint32_t OfficerIsAvailableMasterless(uint32_t o);
uint32_t OfficerFindFreeOutsideProvince(uint32_t province);
// Writes the player's subordinates at hand into list (room for 230 ids, not
// terminated) and returns their count.
uint32_t OfficerListPlayerSubordinates(uint16_t* list);
