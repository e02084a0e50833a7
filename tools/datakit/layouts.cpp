/*
 * Ties the field constants of the header into twelve record kinds, each a name, a record count, a
 * record size and a view of its field list. The lists are private to this unit and reached through
 * a kind's span; they last the whole run, so the spans stay valid. In every list the fields stand
 * in offset order and join without gap or overlap, the last one ending at the record size.
 * AllRecordKinds hands out pointers to the kinds for code that walks them all.
 */
#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

// The prices and stocks take offsets 1 to 4, the name fills 5 to 9 and the intelligence byte sits
// at 10, which gives the record size of 11. That size is written by hand in kProvinceKind, so a
// field added or resized must be followed there.
const Field kProvinceFields[] = {province::kBits,       province::kRicePrice,  province::kRiceSupply,
                                 province::kHorsePrice, province::kHorseStock, province::kName,
                                 province::kIntel};
const Field kTownLayoutFields[] = {town_layout::kFacilities, town_layout::kPositions, town_layout::kSizes};
const Field kMissionKindFields[] = {mission_kind::kBits, mission_kind::kName};
const Field kClanFields[] = {clan::kHead, clan::kCourt, clan::kStrategy, clan::kTarget, clan::kRelations};
// Single bytes run up to offset 19, then come 12 bytes of neighbours and 9 of name, four two-byte
// numbers from 41 and two four-byte numbers from 49, ending at 57.
const Field kHoldingFields[] = {holding::kTownLayout, holding::kProvince,  holding::kRiceYieldMax, holding::kMineMax,
                                holding::kOwner,      holding::kLord,      holding::kDeputy,       holding::kCannons,
                                holding::kMorale,     holding::kTraining,  holding::kFatigue,      holding::kPopulation,
                                holding::kDefence,    holding::kRiceYield, holding::kCommerce,     holding::kMine,
                                holding::kSupport,    holding::kIntel,     holding::kMapX,         holding::kMapY,
                                holding::kNeighbours, holding::kName,      holding::kSoldiers,     holding::kGuns,
                                holding::kHorses,     holding::kFlags,     holding::kArmyRice,     holding::kWarFunds};
// The five commander bytes at offset 8 leave the two-byte numbers from 17 on at odd offsets, so an
// ordinary aligned struct cannot be laid over the record.
const Field kArmyFields[] = {army::kOrder,    army::kHome,    army::kClan,   army::kCannons,    army::kMorale,
                             army::kTraining, army::kFatigue, army::kTarget, army::kCommanders, army::kTargetX,
                             army::kTargetY,  army::kMapX,    army::kMapY,   army::kTroops,     army::kRice,
                             army::kFunds,    army::kGuns,    army::kHorses, army::kState};
const Field kPersonFields[] = {person::kBirthYear, person::kIntimacy, person::kFamilyName, person::kGivenName,
                               person::kStatus};
const Field kOfficerFields[] = {
    officer::kDeathYear,   officer::kStipend,     officer::kFaction,       officer::kSuperior,
    officer::kClan,        officer::kResidence,   officer::kLoyalty,       officer::kMissionTarget,
    officer::kMissionKind, officer::kMissionDays, officer::kMissionResult, officer::kMissionAmount,
    officer::kMerit,       officer::kTraits,      officer::kAbilities,     officer::kSkills};
const Field kCourtTitleFields[] = {court_title::kHolder, court_title::kRank, court_title::kName};
const Field kItemFields[] = {item::kOwner,     item::kPicture, item::kKindBits,
                             item::kCountBits, item::kName,    item::kPrice};

// One record of mixed widths: 21 single bytes, then the 100 event states from 21, and the story
// values as the tail, 167 + 40 = 207.
const Field kGameStateFields[] = {game_state::kYear,
                                  game_state::kMonth,
                                  game_state::kDay,
                                  game_state::kWeather,
                                  game_state::kForcedEvent,
                                  game_state::kHost,
                                  game_state::kCurrentTown,
                                  game_state::kPlace,
                                  game_state::kChapter,
                                  game_state::kSubChapter,
                                  game_state::kLastTown,
                                  game_state::kScene,
                                  game_state::kDutyCountdown,
                                  game_state::kWorkDays,
                                  game_state::kEventDays,
                                  game_state::kMode,
                                  game_state::kEventHolding,
                                  game_state::kMusic,
                                  game_state::kDestinationKind,
                                  game_state::kDestinationPerson,
                                  game_state::kSettings,
                                  game_state::kEventStates,
                                  game_state::kPlayMinutes,
                                  game_state::kPresent,
                                  game_state::kSwitches,
                                  game_state::kPlacesClosed,
                                  game_state::kStoryFlags,
                                  game_state::kStoryValues};
// The reserved bytes are listed like the rest; without them offsets 6 to 8 would be a hole between
// the lesson skill and the skill progress.
const Field kPlayerFields[] = {
    player::kAide,           player::kLordRegard,  player::kResidenceGrade,  player::kHealth,
    player::kLessonFee,      player::kLessonSkill, player::kReserved,        player::kSkillProgress,
    player::kGivenName,      player::kFamilyName,  player::kSecondGivenName, player::kSecondFamilyName,
    player::kHoldingsWorked, player::kMoney,       player::kTreasury,        player::kOrderValues};

}  // namespace

// A const at namespace scope is private to its unit by default; the extern declarations in the
// header are what let other units link to these.
const RecordKind kProvinceKind{"province", 64, 11, kProvinceFields};
const RecordKind kTownLayoutKind{"town layout", 21, 50, kTownLayoutFields};
const RecordKind kMissionKindKind{"mission kind", 40, 13, kMissionKindFields};
const RecordKind kClanKind{"clan", 50, 54, kClanFields};
// The table takes 200 * 57 = 11400 bytes. A wrong record size would shift every holding after the
// first, not just the last field.
const RecordKind kHoldingKind{"holding", 200, 57, kHoldingFields};
const RecordKind kArmyKind{"army", 32, 29, kArmyFields};
const RecordKind kPersonKind{"person", 250, 22, kPersonFields};
// An officer and the person of the same index are one man, so the 230 officers match the first 230
// of the 250 persons.
const RecordKind kOfficerKind{"officer", 230, 25, kOfficerFields};
const RecordKind kCourtTitleKind{"court title", 100, 13, kCourtTitleFields};
const RecordKind kItemKind{"item", 200, 19, kItemFields};
const RecordKind kGameStateKind{"game state", 1, 207, kGameStateFields};
const RecordKind kPlayerKind{"player", 1, 94, kPlayerFields};

// The array is static, so the returned span outlives the call. A new kind has to be entered here
// by hand, or the checks over all kinds pass it by without a word.
std::span<const RecordKind* const> AllRecordKinds() {
    static const RecordKind* const kinds[] = {&kProvinceKind,   &kTownLayoutKind, &kMissionKindKind, &kClanKind,
                                              &kHoldingKind,    &kArmyKind,       &kPersonKind,      &kOfficerKind,
                                              &kCourtTitleKind, &kItemKind,       &kGameStateKind,   &kPlayerKind};
    return kinds;
}

}  // namespace datakit
