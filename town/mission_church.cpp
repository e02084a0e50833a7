/*
 * Runs a visit to the mission church, where the player buys advice on his current order or takes
 * lessons in development. The greeting may first lead into a one-time scene with a foreign
 * visitor. For advice, the days left are weighed against the journey home, then a fee is taken and
 * the order's kind selects a search over holdings, provinces or officers; if that search has
 * nothing to offer, the fee is returned. Travel tables must be computed before the searches that
 * rank by distance. The menu repeats until the player leaves or one of the two flags in the shared
 * visit record is raised.
 */
#include "town/mission_church.h"

#include <algorithm>

#include "shell/message_window.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/items.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/lord_calls.h"
#include "town/place_menu.h"
#include "town/scene_frame.h"
#include "town/smithy.h"
#include "town/work_technique.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/army_probe.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/town_layout.h"
#include "world/travel_tables.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kProbeOrder = 6;
// Stands for a journey that can't be worked out; ChurchTimeCheck then gives advice regardless of
// the time left.
constexpr uint32_t kNoDays = 0xFFFF;
constexpr uint32_t kMerchantRefuses = 255;
constexpr uint32_t kWesternTradeTown = 128;
constexpr uint32_t kTightMargin = 5;

}  // namespace

// The order of the tests matters: an unknown journey is settled first, so 0xFFFF is never compared
// as a number of days. With 10 days to travel, 9 left is too late, 10 to 14 means go home, and 15
// allows advice.
ChurchTimeVerdict ChurchTimeCheck(uint32_t daysLeft, uint32_t daysHome) {
    if (daysHome == kNoDays) return CHURCH_ADVISES;
    if (daysLeft == 0) return CHURCH_REPORT_NOW;
    if (daysLeft < daysHome) return CHURCH_TOO_LATE;
    if (daysLeft < daysHome + kTightMargin) return CHURCH_GO_HOME;
    return CHURCH_ADVISES;
}

// Measures the journey by placing the player as commander of a probe army in army record 0 at the
// town and finding its path home.
uint32_t DaysHomeFrom(uint32_t town) {
    const uint32_t home = OfficerGetResidence(kPlayer);
    if (!HoldingIdValid(home) || !HoldingIdValid(town)) return kNoDays;
    // Must be in place before record 0 is overwritten, and stays in scope through each later
    // return.
    ArmyProbeGuard guard;
    uint8_t* probe = ArmyRecord(0);
    probe[ARMY_OFF_COMMANDERS] = kPlayer;
    probe[ARMY_OFF_X] = static_cast<uint8_t>(HoldingGetMapX(town));
    probe[ARMY_OFF_Y] = static_cast<uint8_t>(HoldingGetMapY(town));
    probe[ARMY_OFF_ORDER] = kProbeOrder;
    const uint32_t x = HoldingGetMapX(town);
    const uint32_t y = HoldingGetMapY(town);
    if (!MapFindPath(x, y, HoldingGetMapX(home), HoldingGetMapY(home), 0)) return kNoDays;
    const uint32_t days = ArmyTravelDays(x, y, 0);
    // Blocked distances are folded into the same value as a missing path, so callers have one case
    // to test.
    return days >= DIST_BLOCKED ? kNoDays : days;
}

// The western trade town covers regions 3 to 5, or 3 and 4 for conscription; any other town covers
// 5 to 7.
bool IsInAdviceArea(uint32_t region, uint32_t town, uint32_t kind) {
    if (town == kWesternTradeTown) return region >= 3 && region <= (kind == MISSION_CONSCRIPTION ? 4u : 5u);
    return region >= 5 && region <= 7;
}

// Returns the index of the lowest price, not the price, or -1 when nobody sells. Both refusal
// values are skipped, as they would otherwise be compared as prices. On a tie the earlier seller
// wins.
int32_t CheapestOffer(const uint32_t* prices, uint32_t count) {
    int32_t best = -1;
    for (uint32_t i = 0; i < count; ++i) {
        if (prices[i] == SMITH_NO_PRICE || prices[i] == kMerchantRefuses) continue;
        if (best < 0 || prices[i] < prices[best]) best = static_cast<int32_t>(i);
    }
    return best;
}

uint32_t HoldingKnowledgeAdvice(uint32_t town, uint32_t garrison, uint32_t stores) {
    const uint32_t exact = (town == INTEL_EXACT) + (garrison == INTEL_EXACT) + (stores == INTEL_EXACT);
    if (exact == 3) return 30;
    if (exact == 2) return 31;
    if (town + garrison + stores != 0) return 32;
    return 33;
}

uint32_t ClanKnowledgeAdvice(uint32_t count, uint32_t sum) {
    if (count == 0 || sum == 0) return 83;
    if (sum == 6 * count) return 30;
    if (sum > 4 * count) return 31;
    if (sum > 2 * count) return 32;
    return 82;
}

uint32_t SoldierComparisonAdvice(uint32_t target, uint32_t residence) {
    const uint32_t soldiers = HoldingGetSoldiers(target);
    const uint32_t own = HoldingGetSoldiers(residence);
    if (soldiers * 3 < own) return 86;
    if (soldiers < own) return 87;
    return 88;
}

namespace {

constexpr uint32_t kDevelopment = 2;
// Order kinds from this value up are treated as having no order.
constexpr uint32_t kNoOrder = 40;
constexpr uint32_t kEasternTradeTown = 185;
constexpr uint32_t kWesternStory = 105;
constexpr uint32_t kEasternStory = 106;

// What the services tell ChurchMenu: endVisit closes the whole visit, lessonDone only the menu.
struct Visit {
    bool endVisit;
    bool lessonDone;
};
Visit visit;

void Say(uint32_t line) { theMessageWindow.Say(line); }
uint32_t Town() { return GameStateGetCurrentTown(); }
uint32_t OrderKind() { return OfficerGetMissionKind(kPlayer); }

// Plays the foreign visitor's scene, which asks for development 2 in the western town or 3 in the
// eastern, a rank from 2 to 5, and a story value still at 0.
void TechniqueCheck() {
    const uint32_t rank = PersonGetRank(kPlayer);
    const uint32_t development = OfficerGetDevelopmentSkill(kPlayer);
    uint32_t story = 0;
    if (Town() == kWesternTradeTown && development >= 2) story = kWesternStory;
    if (Town() == kEasternTradeTown && development >= 3) story = kEasternStory;
    // A story of 0 means that the town or the skill didn't qualify.
    if (rank < 2 || rank > 5 || story == 0 || GameStateGetStoryValue(story) != 0) return;
    const bool western = story == kWesternStory;
    Say(70);
    Say(71);
    theMessageWindow.Close();
    // The visitor is added before the frame is painted so that he appears in it; after his lines
    // he is cleared and the frame painted once more.
    GameStateAddPresentPerson(FOREIGN_VISITOR);
    PaintSceneFrame();
    theMessageWindow.OpenDialogue();
    Say(western ? 72 : 75);
    Say(western ? 73 : 76);
    theMessageWindow.Close();
    GameStateClearPresentPerson(FOREIGN_VISITOR);
    PaintSceneFrame();
    RevealTechniqueNarration(western ? 74 : 77, story);
    PersonSetAcquainted(FOREIGN_VISITOR, 1);
}

FacilityStep ChurchGreeting() {
    theMessageWindow.SetPersonSlot(0, MISSIONARY);
    theMessageWindow.OpenDialogue();
    Say(PersonGetRank(kPlayer) == RANK_DAIMYO ? 1 : 0);
    TechniqueCheck();
    // Needed for the usual case, where TechniqueCheck returns early and leaves the dialogue open.
    theMessageWindow.Close();
    return FACILITY_STAY;
}

bool InArea(uint32_t holding, uint32_t kind) {
    return IsInAdviceArea(ProvinceGetRegion(HoldingGetProvince(holding)), Town(), kind);
}

bool IsCastleTempleOrManor(uint32_t h) {
    const uint32_t kind = HoldingGetKind(h);
    return kind == HOLDING_CASTLE || kind == HOLDING_TEMPLE || kind == HOLDING_MANOR;
}

bool HasSmithy(uint32_t h) { return TownLayoutHasFacility(HoldingGetTownLayout(h), FACILITY_SMITHY) != 0; }

enum AdviceOutcome { ADVICE_GIVEN, ADVICE_REFUND_THEN_CLOSING, ADVICE_REFUND };

// The masterless officer living nearest, for orders to find a man.
AdviceOutcome AdviseOnRecruits() {
    // A town names a man only once; after that the remark depends on whether the order has any
    // result yet.
    if (PlayerStateIsHoldingWorked(Town())) {
        Say(OfficerGetMissionResult(kPlayer) == 0 ? 27 : 26);
        return ADVICE_GIVEN;
    }
    // Fills the table that HoldingTravelDays reads in the loop below, measured from this town.
    ComputeHoldingTravelDays(Town());
    uint32_t best = PERSON_NONE;
    uint32_t bestDays = 0;
    // Starts at 1 because officer 0 is the player. Candidates are masterless, healthy and not yet
    // known to him; at equal distance the lower number is kept.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (!PersonIsInWorld(o) || PersonGetRank(o) != RANK_RONIN || PersonIsAcquainted(o) || PersonIsIll(o)) continue;
        const uint32_t days = HoldingTravelDays(OfficerGetResidence(o));
        if (best == PERSON_NONE || days < bestDays) {
            best = o;
            bestDays = days;
        }
    }
    if (best == PERSON_NONE) {
        Say(29);
        return ADVICE_GIVEN;
    }
    theMessageWindow.SetTextSlot(0, PersonGetFullName(best));
    theMessageWindow.SetTextSlot(1, HoldingGetLabel(OfficerGetResidence(best), 0));
    Say(28);
    // Marked only when a man was named, so a search that found nobody can be repeated.
    PlayerStateSetHoldingWorked(Town(), 1);
    return ADVICE_GIVEN;
}

AdviceOutcome AdviseOnTargetKnowledge(uint32_t target) {
    if (!HoldingIdValid(target)) return ADVICE_REFUND;
    const uint32_t line = HoldingKnowledgeAdvice(HoldingGetIntelTown(target), HoldingGetIntelGarrison(target),
                                                 HoldingGetIntelStores(target));
    if (line != 33) {
        Say(line);
        return ADVICE_GIVEN;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(target, 1));
    for (uint32_t m = 33; m <= 36; ++m) Say(m);
    return ADVICE_GIVEN;
}

// Holdings the player has already worked are left out, so the advice moves on to the next nearest
// one.
AdviceOutcome AdviseOnClanHoldings(uint32_t clan) {
    uint16_t ids[HOLDING_COUNT];
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == clan && IsCastleTempleOrManor(h) && !PlayerStateIsHoldingWorked(h)) ids[n++] = h;
    ComputeHoldingTravelDays(Town());
    const uint32_t nearest = PickNearestHoldingOf(ids, n);
    if (nearest == HOLDING_NONE) {
        Say(37);
        return ADVICE_GIVEN;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(nearest, 1));
    Say(38);
    return ADVICE_GIVEN;
}

// The provinces of the advice area, cheapest first by `price`.
uint32_t AreaProvincesByPrice(uint32_t kind, uint32_t (*price)(uint32_t), uint16_t* ids) {
    uint32_t n = 0;
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p)
        if (IsInAdviceArea(ProvinceGetRegion(p), Town(), kind)) ids[n++] = static_cast<uint16_t>(p);
    // The sort is stable, so provinces with equal prices stay in number order.
    std::stable_sort(ids, ids + n, [price](uint16_t a, uint16_t b) { return price(a) < price(b); });
    return n;
}

AdviceOutcome AdviseOnRice(uint32_t kind) {
    uint16_t ids[PROVINCE_COUNT];
    const uint32_t n = AreaProvincesByPrice(kind, &ProvinceGetRicePrice, ids);
    if (n == 0) return ADVICE_REFUND;
    Say(39);
    // The two cheapest and the two dearest, which serves buying and selling alike. With few
    // provinces names repeat: one gives 0, 0, 0, 0 and two give 0, 1, 1, 0.
    const uint32_t picks[4] = {0, n > 1 ? 1u : 0u, n - 1, n > 1 ? n - 2 : 0};
    for (int i = 0; i < 4; ++i) theMessageWindow.SetTextSlot(i, ProvinceGetName(ids[picks[i]]));
    Say(40);
    return ADVICE_GIVEN;
}

AdviceOutcome AdviseOnHorses(uint32_t kind) {
    uint16_t ids[PROVINCE_COUNT];
    const uint32_t n = AreaProvincesByPrice(kind, &ProvinceGetHorsePrice, ids);
    // Mission funds of 9 or less get the same line as an area without provinces, and the fee is
    // kept in both cases.
    if (PlayerStateGetMissionValue(0) <= 9 || n == 0) {
        Say(41);
        return ADVICE_GIVEN;
    }
    Say(42);
    theMessageWindow.SetTextSlot(0, ProvinceGetName(ids[0]));
    theMessageWindow.SetTextSlot(1, ProvinceGetName(ids[n > 1 ? 1 : 0]));
    Say(43);
    return ADVICE_GIVEN;
}

// The first castle, temple or manor of the area whose smith would sell.
uint32_t FirstAreaSmithy(uint32_t kind) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (IsCastleTempleOrManor(h) && HasSmithy(h) && InArea(h, kind) && SmithSaleRefusal(h) == SMITH_SELLS) return h;
    return HOLDING_NONE;
}

AdviceOutcome AdviseOnWeapons(uint32_t kind) {
    const uint32_t isGun = kind == MISSION_BUY_GUNS ? 1 : 0;
    const uint32_t smithy = FirstAreaSmithy(kind);
    const uint32_t sellers[4] = {smithy, MASTER_SMITH_TOWN, kWesternTradeTown, kEasternTradeTown};
    const uint32_t prices[4] = {
        smithy == HOLDING_NONE ? SMITH_NO_PRICE : SmithWeaponPrice(isGun, smithy, smithy == MASTER_SMITH_TOWN),
        SmithWeaponPrice(isGun, Town(), true),
        MerchantWeaponPrice(isGun, kWesternTradeTown),
        MerchantWeaponPrice(isGun, kEasternTradeTown),
    };
    theMessageWindow.SetTextSlot(0, isGun ? "洋枪" : "大炮");
    const int32_t best = CheapestOffer(prices, 4);
    const int32_t budget = PlayerStateGetMissionValue(0);
    // The test for -1 must come first, since best is then used as an index. The budget stays
    // signed, so a negative one is below any price.
    if (best < 0 || budget < static_cast<int32_t>(prices[best])) {
        Say(48);
        return ADVICE_GIVEN;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(sellers[best], 0));
    Say(isGun ? 49 : 54);
    return ADVICE_GIVEN;
}

AdviceOutcome AdviseOnClanKnowledge(uint32_t clan) {
    uint32_t n = 0;
    uint32_t sum = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetOwnerClan(h) != clan) continue;
        ++n;
        sum += HoldingGetIntelTown(h) + HoldingGetIntelGarrison(h) + HoldingGetIntelStores(h);
    }
    const uint32_t line = ClanKnowledgeAdvice(n, sum);
    if (line == 83) theMessageWindow.SetTextSlot(0, ClanGetName(clan));
    Say(line);
    return ADVICE_GIVEN;
}

// Reached for conscription orders. It names the unworked holding of the area with the highest
// population times commerce: 200 by 50 beats 300 by 30.
AdviceOutcome AdviseOnCastleSite(uint32_t kind) {
    const uint32_t clan = OfficerGetClan(kPlayer);
    uint32_t best = HOLDING_NONE;
    uint32_t bestScore = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!InArea(h, kind) || PlayerStateIsHoldingWorked(h)) continue;
        const uint32_t owner = HoldingGetOwnerClan(h);
        // Own and unowned holdings pass; another clan's must have a sentiment of at least 2.
        // CLAN_NONE is ruled out before the sentiment lookup.
        if (owner != clan && owner != CLAN_NONE && ClanGetSentiment(owner, clan) < 2) continue;
        const uint32_t score = HoldingGetPopulation(h) * HoldingGetCommerce(h);
        if (best == HOLDING_NONE || score > bestScore) {
            best = h;
            bestScore = score;
        }
    }
    if (best == HOLDING_NONE) {
        Say(84);
        return ADVICE_GIVEN;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(best, 1));
    Say(85);
    return ADVICE_GIVEN;
}

AdviceOutcome AdviseOnSoldiers(uint32_t target) {
    const uint32_t home = OfficerGetResidence(kPlayer);
    if (!HoldingIdValid(home) || !HoldingIdValid(target)) return ADVICE_REFUND;
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(target, 1));
    Say(SoldierComparisonAdvice(target, home));
    return ADVICE_GIVEN;
}

AdviceOutcome AdviseOnWarTargets() {
    const uint32_t home = OfficerGetResidence(kPlayer);
    if (HoldingIdValid(home)) {
        // Both tables are computed from the player's home, not from this town, before the list of
        // targets is requested.
        ComputeHoldingReachability(home);
        ComputeHoldingTravelDays(home);
    }
    // An unset callback or an invalid home counts as no targets. Otherwise the number returned
    // says how many entries of Council.candidates to read.
    const uint32_t n = HoldingIdValid(home) && theLordCalls.listWarTargetHoldings != nullptr
                           ? theLordCalls.listWarTargetHoldings()
                           : 0;
    if (n == 0) {
        Say(89);
        return ADVICE_GIVEN;
    }
    // Safe to read because n is at least 1 here; the loop then looks for the smallest garrison.
    uint32_t best = Council.candidates[0];
    for (uint32_t i = 1; i < n; ++i)
        if (HoldingGetSoldiers(Council.candidates[i]) < HoldingGetSoldiers(best)) best = Council.candidates[i];
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(best, 1));
    Say(90);
    return ADVICE_GIVEN;
}

AdviceOutcome AdviseOn(uint32_t kind) {
    // What the target number means depends on the order: a holding when scouting or taking one, a
    // clan when luring people or surveying.
    const uint32_t target = OfficerGetMissionTarget(kPlayer);
    switch (kind) {
    case MISSION_BUILD_SUNOMATA:
        Say(79);
        return ADVICE_GIVEN;
    case MISSION_FIND_TALENT:
    case MISSION_WIN_OFFICERS:
        return AdviseOnRecruits();
    case MISSION_SCOUT_HOLDING:
        return AdviseOnTargetKnowledge(target);
    case MISSION_LURE_PEOPLE:
        return AdviseOnClanHoldings(target);
    case MISSION_BUY_RICE:
    case MISSION_SELL_RICE:
        return AdviseOnRice(kind);
    case MISSION_BUY_HORSES:
        return AdviseOnHorses(kind);
    case MISSION_BUY_GUNS:
    case MISSION_BUY_CANNONS:
        return AdviseOnWeapons(kind);
    case MISSION_FARMING:
    case MISSION_COMMERCE:
    case MISSION_MINING:
    case MISSION_WALLS:
    case MISSION_GUARD_DUTY:
    case MISSION_PUBLIC_ORDER:
    case MISSION_LAND_SURVEY:
    case MISSION_SABOTAGE:
    case MISSION_DIPLOMACY:
    case MISSION_ESCORT_ENVOY:
    case MISSION_TRAINING:
        // These kinds of work have no advice to sell, so the fee goes back but the closing line is
        // kept.
        return ADVICE_REFUND_THEN_CLOSING;
    case MISSION_SURVEY_CLAN:
        return AdviseOnClanKnowledge(target);
    case MISSION_CONSCRIPTION:
        return AdviseOnCastleSite(kind);
    case ORDER_TAKE_HOLDING:
        return AdviseOnSoldiers(target);
    case ORDER_TAKE_PROVINCE:
    case ORDER_TAKE_REGION:
    case ORDER_DESTROY_CLAN:
        return AdviseOnWarTargets();
    default:
        return ADVICE_REFUND;
    }
}

// Checks standing and time before offering anything, so a player who must hurry home is sent off
// without paying.
void Advice() {
    const uint32_t kind = OrderKind();
    if (PersonGetRank(kPlayer) == RANK_DAIMYO || kind >= kNoOrder) {
        Say(17);
        return;
    }
    const uint32_t daysLeft = OfficerGetMissionDaysLeft(kPlayer);
    switch (ChurchTimeCheck(daysLeft, DaysHomeFrom(Town()))) {
    case CHURCH_REPORT_NOW:
    case CHURCH_TOO_LATE:
        Say(daysLeft == 0 ? 78 : 21);
        theMessageWindow.SetTextSlot(0, PersonGetFullName(OfficerGetSuperior(kPlayer)));
        Say(22);
        Say(23);
        theMessageWindow.Close();
        // Ends the visit, not just the talk, so the menu doesn't return.
        visit.endVisit = true;
        return;
    case CHURCH_GO_HOME:
        Say(24);
        Say(25);
        theMessageWindow.Close();
        visit.endVisit = true;
        return;
    case CHURCH_ADVISES:
        break;
    }
    Say(16);
    Say(18);
    if (AskPlaceYesNo() != 1) {
        Say(20);
        return;
    }
    if (PlayerStateGetMoney() < ADVICE_FEE) {
        Say(67);
        Say(68);
        return;
    }
    Say(19);
    PlayerStateSubMoney(ADVICE_FEE);
    RedrawFacilityStatusBar();
    const AdviceOutcome outcome = AdviseOn(kind);
    // The fee was taken before the search, so an outcome without advice gives back the same amount
    // and redraws the bar.
    if (outcome != ADVICE_GIVEN) {
        Say(OfficerGetMissionResult(kPlayer) == 0 ? 80 : 81);
        PlayerStateAddMoney(ADVICE_FEE);
        RedrawFacilityStatusBar();
    }
    if (outcome != ADVICE_REFUND) Say(55);
}

// Refuses in turn for a blocked long stay, full skill, a player who can't be taught, and a fee
// that QuoteLessonFee turns down. After that the player picks the days, and 0 days drops the
// lesson.
void DevelopmentLessons() {
    const uint32_t level = OfficerGetDevelopmentSkill(kPlayer);
    if (GameStateIsLongStayBlocked()) {
        Say(56);
        return;
    }
    Say(57);
    if (level >= 3) {
        Say(58);
        Say(59);
        return;
    }
    if (!CanTeach(kPlayer, kDevelopment)) {
        Say(60);
        return;
    }
    const uint32_t fee = LessonFee(level);
    if (!QuoteLessonFee(fee, 61, 67, 68)) return;
    const LessonDayLines dayLines{62, 63, 64, 66, 65, "多少天？", 0};
    const uint32_t days = ChooseLessonDays(fee, dayLines);
    if (days == 0) return;
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(kDevelopment, fee, days, &brokenOff);
    // Captures nothing, so it can be converted to a plain function pointer. Level 3 has its own
    // run of lines, 8 to 11.
    static constexpr auto learnt = [](uint32_t newLevel) {
        if (newLevel == 3) {
            for (uint32_t m = 8; m <= 11; ++m) Say(m);
        } else if (!CanTeach(kPlayer, kDevelopment)) {
            Say(4);
            Say(5);
        } else {
            Say(newLevel == 1 ? 6 : 7);
        }
    };
    const LessonClosingLines closing{kDevelopment, 3, 12, 13, 14, learnt};
    theMessageWindow.OpenDialogue();
    // True ends the visit as well; lessonDone below is set in either case, so the menu doesn't
    // reopen after a stay.
    if (CloseLessonStay(phase, brokenOff, closing)) visit.endVisit = true;
    theMessageWindow.Close();
    visit.lessonDone = true;
}

FacilityStep ChurchMenu(uint32_t) {
    static const char* const kRows[] = {"建议", "学习开发"};
    // The record outlives a visit, so it is cleared on entry to keep old flags from ending the new
    // menu at once.
    visit = {};
    do {
        theMessageWindow.OpenDialogue();
        Say(15);
        const int row = RunPlaceMenu(kRows, 2);
        if (row < 0) break;
        if (row == 0) {
            Advice();
        } else {
            visit.lessonDone = false;
            DevelopmentLessons();
        }
    } while (!visit.endVisit && !visit.lessonDone);
    theMessageWindow.Close();
    // A finished lesson alone returns FACILITY_STAY; only endVisit leaves the church.
    return visit.endVisit ? FACILITY_END : FACILITY_STAY;
}

const FacilityDefinition kMissionChurch{FACILITY_MISSION_CHURCH, nullptr, &ChurchGreeting, &ChurchMenu};

}  // namespace

void SceneMissionChurch() { RunFacilityScene(kMissionChurch); }
