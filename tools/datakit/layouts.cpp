#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

const Field kProvinceFields[] = {province::kBits, province::kRicePrice, province::kRiceSupply,
                                 province::kHorsePrice, province::kHorseStock, province::kName,
                                 province::kIntel};
const Field kTownLayoutFields[] = {town_layout::kFacilities, town_layout::kPositions,
                                   town_layout::kSizes};
const Field kMissionKindFields[] = {mission_kind::kBits, mission_kind::kName};
const Field kClanFields[] = {clan::kHead, clan::kCourt, clan::kStrategy, clan::kTarget,
                             clan::kRelations};
const Field kHoldingFields[] = {
    holding::kTownLayout, holding::kProvince, holding::kRiceYieldMax, holding::kMineMax,
    holding::kOwner,      holding::kLord,     holding::kDeputy,       holding::kCannons,
    holding::kMorale,     holding::kTraining, holding::kFatigue,      holding::kPopulation,
    holding::kDefence,    holding::kRiceYield, holding::kCommerce,    holding::kMine,
    holding::kSupport,    holding::kIntel,    holding::kMapX,         holding::kMapY,
    holding::kNeighbours, holding::kName,     holding::kSoldiers,     holding::kGuns,
    holding::kHorses,     holding::kFlags,    holding::kArmyRice,     holding::kWarFunds};
const Field kArmyFields[] = {army::kOrder,   army::kHome,       army::kClan,    army::kCannons,
                             army::kMorale,  army::kTraining,   army::kFatigue, army::kTarget,
                             army::kCommanders, army::kTargetX, army::kTargetY, army::kMapX,
                             army::kMapY,    army::kTroops,     army::kRice,    army::kFunds,
                             army::kGuns,    army::kHorses,     army::kState};
const Field kPersonFields[] = {person::kBirthYear, person::kIntimacy, person::kFamilyName,
                               person::kGivenName, person::kStatus};
const Field kOfficerFields[] = {
    officer::kDeathYear,     officer::kStipend,      officer::kFaction,    officer::kSuperior,
    officer::kClan,          officer::kResidence,    officer::kLoyalty,    officer::kMissionTarget,
    officer::kMissionKind,   officer::kMissionDays,  officer::kMissionResult,
    officer::kMissionAmount, officer::kMerit,        officer::kTraits,     officer::kAbilities,
    officer::kSkills};
const Field kCourtTitleFields[] = {court_title::kHolder, court_title::kRank, court_title::kName};
const Field kItemFields[] = {item::kOwner, item::kPicture, item::kKindBits,
                             item::kCountBits, item::kName, item::kPrice};

}  // namespace

const RecordKind kProvinceKind{"province", 64, 11, kProvinceFields};
const RecordKind kTownLayoutKind{"town layout", 21, 50, kTownLayoutFields};
const RecordKind kMissionKindKind{"mission kind", 40, 13, kMissionKindFields};
const RecordKind kClanKind{"clan", 50, 54, kClanFields};
const RecordKind kHoldingKind{"holding", 200, 57, kHoldingFields};
const RecordKind kArmyKind{"army", 32, 29, kArmyFields};
const RecordKind kPersonKind{"person", 250, 22, kPersonFields};
const RecordKind kOfficerKind{"officer", 230, 25, kOfficerFields};
const RecordKind kCourtTitleKind{"court title", 100, 13, kCourtTitleFields};
const RecordKind kItemKind{"item", 200, 19, kItemFields};

std::span<const RecordKind* const> AllRecordKinds() {
  static const RecordKind* const kinds[] = {
      &kProvinceKind, &kTownLayoutKind, &kMissionKindKind, &kClanKind,       &kHoldingKind,
      &kArmyKind,     &kPersonKind,     &kOfficerKind,     &kCourtTitleKind, &kItemKind};
  return kinds;
}

}  // namespace datakit
