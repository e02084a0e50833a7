#include "town/colleagues.h"

#include <algorithm>

#include "engine/random.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/popup_window.h"
#include "shell/selection_menu.h"
#include "town/town_hub.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/town_layout.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kLastMeetingRank = RANK_ELDER;
constexpr uint32_t kNeverMet[] = {16, 19};
constexpr uint32_t kStoryColleague = 3;
constexpr uint32_t kMissionFlagBase = 130;
constexpr uint32_t kLastFlaggedKind = 30;
constexpr uint32_t kMeetingChance = 20;
constexpr uint32_t kFriendlyIntimacy = 50;
constexpr uint32_t kDrawTries = 200;

constexpr uint32_t kFacilityRiceShop = 1;
constexpr uint32_t kFacilityHorseMarket = 2;
constexpr uint32_t kFacilitySmithy = 12;
constexpr uint32_t kKnownTown = 2;

const char* const kAdviceChoices[] = {"建议", "就这样分别"};

uint32_t Town() { return GameStateGetCurrentTown(); }

bool TargetIsHere(uint32_t o) {
    const uint32_t town = Town();
    const uint32_t target = OfficerGetMissionTarget(o);
    switch (MissionKindGetTargetKind(OfficerGetMissionKind(o))) {
    case MISSION_TARGET_NONE:
        return true;
    case MISSION_TARGET_PROVINCE:
        return target == HoldingGetProvince(town);
    case MISSION_TARGET_HOLDING:
        return target == town;
    case MISSION_TARGET_CLAN:
        return target == HoldingGetOwnerClan(town);
    default:
        return false;
    }
}

uint32_t ColleagueScore(uint32_t o) {
    if (std::find(std::begin(kNeverMet), std::end(kNeverMet), o) != std::end(kNeverMet)) return 0;
    if (GameStateHasFactions() && OfficerGetFactionLeader(o) == kPlayer) return 0;
    if (OfficerGetSuperior(o) == kPlayer) return 0;
    const uint32_t kind = OfficerGetMissionKind(o);
    if (kind >= kLastFlaggedKind || !GameStateGetStoryFlag(kMissionFlagBase + kind)) return 0;
    if (PersonIsWorkDone(o) || PersonIsInArmy(o)) return 0;
    if (kind == OfficerGetMissionKind(kPlayer) && OfficerGetMissionDaysLeft(o) == OfficerGetMissionDaysLeft(kPlayer))
        return 0;
    if (!TargetIsHere(o) || !MissionKindHas(kind, MT_COLLEAGUE_MEETS)) return 0;
    return RandomChance(kMeetingChance) ? 1 : 0;
}

uint32_t Rank(uint32_t p) { return PersonGetRank(p); }
bool BelowPlayer(uint32_t p) { return Rank(p) < Rank(kPlayer); }
// The first line to a colleague below the player, the next to one at or above.
uint32_t ByRank(uint32_t p, uint32_t first) { return BelowPlayer(p) ? first : first + 1; }

void Say(uint32_t n) { theMessageWindow.Say(n); }
void SayAll(std::initializer_list<uint32_t> lines) {
    for (uint32_t n : lines) Say(n);
}

bool IsWarm(uint32_t p, uint32_t intimacy) { return OfficerGetAffinity(p) == 3 || PersonGetIntimacy(p) > intimacy; }

int MenuAtPointer(int count, const char* const* texts, MenuLabelFn label) {
    const platform::WindowHandle window = platform::GetMainWindow();
    const Point at = PointerInHost(window);
    return RunSelectionMenu(at.x, at.y, count, texts, label, nullptr, 0, window, 0, 10);
}

// The player's family name in text slot 0, then the colleague's thanks.
void Thanked(uint32_t p, uint32_t line, uint32_t amount) {
    theMessageWindow.SetTextSlot(0, PlayerStateGetFamilyName());
    Say(ByRank(p, line));
    ThankPlayer(p, amount);
}

void CompareSkill(uint32_t p, uint32_t skill) {
    CompareWithColleague(p, OfficerGetSkill(kPlayer, skill), OfficerGetSkill(p, skill));
}

uint32_t EtiquetteAndEloquence(uint32_t o) { return OfficerGetEloquenceSkill(o) + OfficerGetEtiquetteSkill(o); }
uint32_t WarCraft(uint32_t o) {
    return OfficerGetSchemingSkill(o) + 2 * OfficerGetMartialArtsSkill(o) + OfficerGetTacticsSkill(o) +
           OfficerGetHorsemanshipSkill(o) + OfficerGetMusketrySkill(o);
}

void Advise(uint32_t p) {
    switch (OfficerGetMissionKind(p)) {
    case MISSION_FIND_TALENT:
        AdviseOnTalentSearch(p);
        break;
    case MISSION_LURE_PEOPLE:
    case MISSION_SABOTAGE:
        CompareSkill(p, SKILL_NINJUTSU);
        break;
    case MISSION_BUY_RICE:
    case MISSION_SELL_RICE:
        AdviseOnRicePrices(p);
        break;
    case MISSION_BUY_HORSES:
        AdviseOnHorsePrices(p);
        break;
    case MISSION_BUY_GUNS:
    case MISSION_BUY_CANNONS:
        AdviseOnSmithyTowns(p);
        break;
    case MISSION_FARMING:
    case MISSION_MINING:
        CompareSkill(p, SKILL_DEVELOPMENT);
        break;
    case MISSION_COMMERCE:
    case MISSION_LAND_SURVEY:
        CompareSkill(p, SKILL_ARITHMETIC);
        break;
    case MISSION_WALLS:
        CompareSkill(p, SKILL_FORTIFICATION);
        break;
    case MISSION_PUBLIC_ORDER:
    case MISSION_CONSCRIPTION:
        CompareSkill(p, SKILL_ELOQUENCE);
        break;
    case MISSION_ESCORT_ENVOY:
    case MISSION_COURT_WORK:
        CompareWithColleague(p, EtiquetteAndEloquence(kPlayer), EtiquetteAndEloquence(p));
        break;
    case MISSION_TRAINING:
        CompareWithColleague(p, WarCraft(kPlayer), WarCraft(p));
        break;
    default:
        break;
    }
}

// Query scores: 0 drops a record.
uint32_t lowestRicePrice = 0;
uint32_t townHorsePrice = 0;
uint32_t townCommerce = 0;

uint32_t KnownRicePrice(uint32_t p) {
    return ProvinceGetRicePriceIntel(p) != 0 ? ProvinceGetRicePricePerThousand(p) : 0;
}
uint32_t DearRicePrice(uint32_t p) {
    const uint32_t price = KnownRicePrice(p);
    return price * 8 / 10 >= lowestRicePrice + 1000 ? price : 0;
}
uint32_t CheaperHorsePrice(uint32_t p) {
    const uint32_t price = ProvinceGetHorsePrice(p);
    return ProvinceGetHorsePriceIntel(p) != 0 && price < townHorsePrice ? price : 0;
}
uint32_t CheaperSmithyTown(uint32_t h) {
    if (HoldingGetIntelTown(h) != kKnownTown || !TownLayoutHasFacility(HoldingGetTownLayout(h), kFacilitySmithy))
        return 0;
    const uint32_t commerce = HoldingGetCommerce(h);
    return commerce < townCommerce ? commerce : 0;
}

uint16_t candidates[OFFICER_COUNT + 1];
uint32_t UnscoutedMasterless(uint32_t o) { return PersonGetRank(o) == RANK_RONIN && !PersonIsScouted(o) ? 1 : 0; }
const char* CandidateName(int row) { return PersonGetFullName(candidates[row]); }

// A holding drawn at random that is not an empty castle nor `other`;
// HOLDING_COUNT when the draws found none.
uint32_t DrawHolding(uint32_t other) {
    for (uint32_t i = 0; i < kDrawTries; ++i) {
        const uint32_t h = Random(HOLDING_COUNT);
        if (!HoldingIsEmptyCastle(h) && h != other) return h;
    }
    return HOLDING_COUNT;
}

}  // namespace

uint32_t PickColleague() {
    if (Rank(kPlayer) > kLastMeetingRank) return OFFICER_NONE;
    QueryOfficersOfClan(PQ_NOT_PLAYER | PQ_ACQUAINTED | PQ_ON_MISSION | QUERY_PICK_HIGHEST, OfficerGetClan(kPlayer),
                        ColleagueScore, nullptr);
    const uint32_t pick = QueryPicks.officers.highest;
    return pick < OFFICER_COUNT ? pick : OFFICER_NONE;
}

bool ColleagueMeetsHere(uint32_t p) {
    const uint32_t layout = HoldingGetTownLayout(Town());
    switch (OfficerGetMissionKind(p)) {
    case MISSION_CONSCRIPTION:
        return !HoldingIsHostileTo(Town(), OfficerGetClan(kPlayer));
    case MISSION_BUY_RICE:
    case MISSION_SELL_RICE:
        return TownLayoutHasFacility(layout, kFacilityRiceShop);
    case MISSION_BUY_HORSES:
        return TownLayoutHasFacility(layout, kFacilityHorseMarket);
    case MISSION_BUY_GUNS:
    case MISSION_BUY_CANNONS:
        return TownLayoutHasFacility(layout, kFacilitySmithy);
    default:
        return MissionKindHas(OfficerGetMissionKind(p), MT_COLLEAGUE_MEETS);
    }
}

void ColleagueEncounter() {
    const uint32_t p = PickColleague();
    if (p != OFFICER_NONE && ColleagueMeetsHere(p)) MeetColleague(p);
}

void ThankPlayer(uint32_t p, uint32_t amount) {
    PersonAddIntimacy(p, amount);
    OfficerAddMerit(p, 30 * MissionKindGetMeritWeight(OfficerGetMissionKind(p)));
}

void ColleagueDispleased(uint32_t p) { PersonSubIntimacy(p, 4 - std::min(OfficerGetAffinity(p), 3u)); }

void MeetColleague(uint32_t p) {
    theMessageWindow.SetPersonSlot(0, p);
    theMessageWindow.OpenDialogue();
    theMessageWindow.SetTextSlot(0, PersonGetFullName(p));
    theMessageWindow.SetTextSlot(1, PersonGetFamilyName(p));
    Say(ByRank(p, 106));
    if (p == kStoryColleague && GameStateIsHistoricalMode()) {
        SayAll({108, 109, 110, 111});
    } else if (OfficerGetAffinity(p) != 0 || PersonGetIntimacy(p) >= kFriendlyIntimacy) {
        theMessageWindow.SetTextSlot(0, PlayerStateGetFamilyName());
        theMessageWindow.SetTextSlot(1, MissionKindGetName(OfficerGetMissionKind(p)));
        Say(ByRank(p, 118));
        Say(120);
        if (MenuAtPointer(2, kAdviceChoices, nullptr) == 0) {
            Advise(p);
        } else if (BelowPlayer(p)) {
            SayAll({121, 122});
        } else {
            theMessageWindow.SetTextSlot(0, PersonGetFamilyName(p));
            SayAll({123, 124});
        }
    } else {
        theMessageWindow.SetTextSlot(0, PlayerStateGetFamilyName());
        if (BelowPlayer(p))
            SayAll({112, 113, 114});
        else
            SayAll({115, 116, 117});
    }
    theMessageWindow.Close();
    PersonSetWorkDone(p, 1);
}

void CompareWithColleague(uint32_t p, uint32_t mine, uint32_t his) {
    Say(ByRank(p, 142));
    theMessageWindow.Close();
    theMessageWindow.OpenNarration();
    theMessageWindow.SetTextSlot(0, PersonGetFullName(p));
    theMessageWindow.SetTextSlot(1, MissionKindGetName(OfficerGetMissionKind(p)));
    Say(144);
    if (mine >= his || mine == 0) {
        theMessageWindow.SetPersonSlot(0, p);
        theMessageWindow.OpenDialogue();
        Thanked(p, 157, ComparisonThanks(OfficerGetAffinity(p)));
        return;
    }
    theMessageWindow.SetTextSlot(0, PersonGetFullName(p));
    Say(145);
    theMessageWindow.Close();
    theMessageWindow.SetPersonSlot(0, p);
    theMessageWindow.OpenDialogue();
    if (BelowPlayer(p)) {
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(p));
        if (IsWarm(p, 80))
            SayAll({146, 147, 148});
        else
            SayAll({149, 150, 148});
    } else if (IsWarm(p, 50)) {
        SayAll({151, 152, 153});
    } else {
        SayAll({154, 155, 156});
    }
    ColleagueDispleased(p);
}

void AdviseOnTalentSearch(uint32_t p) {
    Say(ByRank(p, 125));
    const uint32_t count = QueryAllOfficers(PQ_NOT_PLAYER | PQ_ACQUAINTED, UnscoutedMasterless, candidates);
    if (count > 0) {
        const int row = MenuAtPointer(int(count), nullptr, CandidateName);
        const uint32_t d = candidates[std::max(row, 0)];
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(OfficerGetResidence(d), 1));
        theMessageWindow.SetTextSlot(1, PersonGetFullName(d));
        Say(139);
        PersonSetScouted(d, 1);
        Thanked(p, 140, TalentThanks(OfficerGetAffinity(p)));
        return;
    }
    // Nobody left to scout: the colleague names two places at random.
    const uint32_t first = DrawHolding(HOLDING_COUNT);
    const uint32_t second = first < HOLDING_COUNT ? DrawHolding(first) : HOLDING_COUNT;
    if (second >= HOLDING_COUNT) {
        CompareSkill(p, SKILL_ARITHMETIC);
        return;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(first, 1));
    theMessageWindow.SetTextSlot(1, HoldingGetLabel(second, 1));
    Say(127);
    if (BelowPlayer(p))
        SayAll(IsWarm(p, 80) ? std::initializer_list<uint32_t>{128, 129, 130}
                             : std::initializer_list<uint32_t>{131, 132, 133});
    else
        SayAll(IsWarm(p, 50) ? std::initializer_list<uint32_t>{134, 135, 136}
                             : std::initializer_list<uint32_t>{137, 138, 136});
    ColleagueDispleased(p);
}

void AdviseOnRicePrices(uint32_t p) {
    if (OfficerGetArithmeticSkill(kPlayer) == 0) return CompareSkill(p, SKILL_ARITHMETIC);
    QueryProvinces(QUERY_PICK_LOWEST, REGION_COUNT, KnownRicePrice, nullptr);
    const uint32_t cheap = QueryPicks.provinces.lowest;
    if (cheap >= PROVINCE_COUNT) return CompareSkill(p, SKILL_ARITHMETIC);
    lowestRicePrice = ProvinceGetRicePricePerThousand(cheap);
    QueryProvinces(QUERY_PICK_HIGHEST, REGION_COUNT, DearRicePrice, nullptr);
    const uint32_t dear = QueryPicks.provinces.highest;
    if (dear >= PROVINCE_COUNT) return CompareSkill(p, SKILL_ARITHMETIC);
    theMessageWindow.SetTextSlot(0, ProvinceGetName(cheap));
    theMessageWindow.SetTextSlot(1, ProvinceGetName(dear));
    Say(OfficerGetMissionKind(p) == MISSION_BUY_RICE ? 159 : 160);
    Thanked(p, 161, PriceThanks(OfficerGetAffinity(p)));
}

void AdviseOnHorsePrices(uint32_t p) {
    const uint32_t province = HoldingGetProvince(Town());
    if (ProvinceGetHorsePriceIntel(province) == 0) return CompareSkill(p, SKILL_ARITHMETIC);
    townHorsePrice = ProvinceGetHorsePrice(province);
    QueryProvinces(QUERY_PICK_LOWEST, REGION_COUNT, CheaperHorsePrice, nullptr);
    const uint32_t cheap = QueryPicks.provinces.lowest;
    if (cheap >= PROVINCE_COUNT) return CompareSkill(p, SKILL_ARITHMETIC);
    theMessageWindow.SetTextSlot(0, ProvinceGetName(cheap));
    Say(163);
    Thanked(p, 164, PriceThanks(OfficerGetAffinity(p)));
}

void AdviseOnSmithyTowns(uint32_t p) {
    if (HoldingGetIntelTown(Town()) != kKnownTown) return CompareSkill(p, SKILL_ARITHMETIC);
    townCommerce = HoldingGetCommerce(Town());
    QueryAllHoldings(QUERY_PICK_LOWEST, CheaperSmithyTown, nullptr);
    const uint32_t cheap = QueryPicks.holdings.lowest;
    if (cheap >= HOLDING_COUNT) return CompareSkill(p, SKILL_ARITHMETIC);
    theMessageWindow.SetTextSlot(0, HoldingGetName(cheap));
    Say(166);
    Thanked(p, 164, PriceThanks(OfficerGetAffinity(p)));
}
