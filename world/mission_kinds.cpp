/*
 * Holds the fixed rules for each mission kind in a compile-time table and answers queries from it.
 * MissionKindTraitsOf is the one place that indexes the table; the three small getters after it
 * read its result, so they share its range check. WarOrderNamesHolding works differently: it looks
 * at an officer's current mission kind and target and compares that target with a holding.
 */
#include "world/mission_kinds.h"

#include "world/holding.h"
#include "world/officer.h"
#include "world/province.h"

namespace {

constexpr uint8_t kNoWork = MISSION_NO_WORK_CATEGORY;
constexpr MissionCouncilTarget kNone = COUNCIL_TARGET_NONE;
constexpr MissionCouncilTarget kHolding = COUNCIL_TARGET_HOLDING;
constexpr MissionCouncilTarget kClan = COUNCIL_TARGET_CLAN;

// The council's work in a town it names: checked, measured, met by colleagues.
constexpr uint32_t kTownWork = MT_BUDGET | MT_TOWN_WORK | MT_MEASURED | MT_TARGET_CHECK | MT_COLLEAGUE_MEETS;
// MT_BUDGET is left out because selling rice shares these traits but carries no budget; the buying
// rows add it themselves.
constexpr uint32_t kPurchase = MT_PURCHASE | MT_MEASURED | MT_TARGET_CHECK | MT_COLLEAGUE_MEETS;

// The kind is stored beside the traits only so that the row order can be checked; lookups never
// read it.
struct Row {
    MissionKindId kind;
    MissionKindTraits traits;
};

// A row's position is its kind number, so new rows must follow the enum. After the trait bits come
// the council's target and the work category. Eight kinds have a category, 0 to 7; conscription
// counts as town work yet has none, so MT_TOWN_WORK does not promise a usable category.
constexpr Row kRows[MISSION_KIND_COUNT] = {
    {MISSION_BUILD_SUNOMATA, {0, kNone, kNoWork}},
    {MISSION_SURVEY_RICE, {MT_ERRAND, kNone, kNoWork}},
    {MISSION_SURVEY_HORSES, {MT_ERRAND, kNone, kNoWork}},
    {MISSION_FIND_TALENT, {MT_MEASURED | MT_TARGET_CHECK | MT_YIELDED | MT_COLLEAGUE_MEETS, kNone, kNoWork}},
    {MISSION_SCOUT_HOLDING, {MT_MEASURED | MT_TARGET_CHECK | MT_YIELDED | MT_TARGET_LIST, kHolding, kNoWork}},
    {MISSION_LURE_PEOPLE, {MT_MEASURED | MT_TARGET_CHECK | MT_COLLEAGUE_MEETS | MT_TARGET_LIST, kClan, kNoWork}},
    {MISSION_STUDY, {MT_ERRAND, kNone, kNoWork}},
    {MISSION_BUY_RICE, {kPurchase | MT_BUDGET, kNone, kNoWork}},
    {MISSION_SELL_RICE, {kPurchase, kNone, kNoWork}},
    {MISSION_BUY_HORSES, {kPurchase | MT_BUDGET, kNone, kNoWork}},
    {MISSION_BUY_GUNS, {kPurchase | MT_BUDGET, kNone, kNoWork}},
    {MISSION_BUY_CANNONS, {kPurchase | MT_BUDGET, kNone, kNoWork}},
    {MISSION_FARMING, {kTownWork | MT_TARGET_LIST, kHolding, 0}},
    {MISSION_COMMERCE, {kTownWork | MT_TARGET_LIST, kHolding, 1}},
    {MISSION_MINING, {kTownWork | MT_TARGET_LIST, kHolding, 2}},
    {MISSION_WALLS, {kTownWork | MT_TARGET_LIST, kHolding, 3}},
    {MISSION_GUARD_DUTY, {0, kNone, kNoWork}},
    {MISSION_PUBLIC_ORDER, {kTownWork | MT_YIELDED | MT_TARGET_LIST, kHolding, 4}},
    {MISSION_LAND_SURVEY, {kTownWork | MT_TARGET_LIST, kHolding, 5}},
    {MISSION_SABOTAGE, {kTownWork | MT_TARGET_LIST, kHolding, 6}},
    {MISSION_SURVEY_CLAN, {MT_MEASURED | MT_TARGET_CHECK | MT_TARGET_LIST, kClan, kNoWork}},
    {MISSION_DIPLOMACY, {MT_MEASURED | MT_TARGET_CHECK | MT_COLLEAGUE_MEETS | MT_TARGET_LIST, kClan, kNoWork}},
    {MISSION_COURT_GIFT, {MT_MEASURED, kNone, kNoWork}},
    {MISSION_ESCORT_ENVOY, {MT_MEASURED, kNone, kNoWork}},
    {MISSION_COURT_WORK, {MT_BUDGET | MT_MEASURED | MT_TARGET_CHECK | MT_COLLEAGUE_MEETS, kHolding, kNoWork}},
    {MISSION_WIN_OFFICERS, {MT_MEASURED | MT_TARGET_CHECK, kNone, kNoWork}},
    {MISSION_CONSCRIPTION, {kTownWork, kNone, kNoWork}},
    {MISSION_TRAINING, {kTownWork | MT_TARGET_LIST, kHolding, 7}},
    {ORDER_STAND_BY, {0, kNone, kNoWork}},
    {ORDER_TAKE_HOLDING, {MT_WAR_ORDER, kNone, kNoWork}},
    {ORDER_TAKE_PROVINCE, {MT_WAR_ORDER, kNone, kNoWork}},
    {ORDER_TAKE_REGION, {MT_WAR_ORDER, kNone, kNoWork}},
    {MISSION_GUARD_HOLDING, {0, kNone, kNoWork}},
    {MISSION_WIN_LORD, {MT_MEASURED | MT_TARGET_CHECK | MT_TARGET_LIST, kHolding, kNoWork}},
    {MISSION_RAISE_FUNDS, {0, kNone, kNoWork}},
    {MISSION_TOUR_DOMAIN, {0, kNone, kNoWork}},
    {ORDER_DESTROY_CLAN, {MT_WAR_ORDER, kNone, kNoWork}},
    {MISSION_TAKE_FIELD, {0, kNone, kNoWork}},
    {MISSION_TEA_GATHERING, {0, kNone, kNoWork}},
    {MISSION_REST, {0, kNone, kNoWork}},
};

// Runs at compile time, so swapped rows stop the build. A row missing at the end is caught too: it
// would be zero-filled, and its kind 0 would not match its position.
constexpr bool RowsInKindOrder() {
    for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k)
        if (kRows[k].kind != k) return false;
    return true;
}
static_assert(RowsInKindOrder(), "one row per kind, in kind order");

// Stands in for numbers beyond the table, such as ORDER_NONE (255), so callers need not test for
// an officer without a mission.
constexpr MissionKindTraits kNoTraits{0, kNone, kNoWork};

}  // namespace

// The reference is to constant data that lives as long as the program, so it may be kept.
const MissionKindTraits& MissionKindTraitsOf(uint32_t k) {
    return k < MISSION_KIND_COUNT ? kRows[k].traits : kNoTraits;
}

bool MissionKindHas(uint32_t k, MissionTrait trait) { return (MissionKindTraitsOf(k).traits & trait) != 0; }

MissionCouncilTarget MissionKindCouncilTarget(uint32_t k) { return MissionKindTraitsOf(k).councilTarget; }

// Compare with MISSION_NO_WORK_CATEGORY before using the result as an index, since 255 is returned
// for kinds without town work.
uint32_t MissionKindWorkCategory(uint32_t k) { return MissionKindTraitsOf(k).workCategory; }

// The target number has no meaning without the kind: 12 is a holding under ORDER_TAKE_HOLDING but
// a province under ORDER_TAKE_PROVINCE. The four cases are the same kinds that carry MT_WAR_ORDER
// in the table, so a new war order needs both a trait and a case here.
uint32_t WarOrderNamesHolding(uint32_t o, uint32_t h) {
    const uint32_t target = OfficerGetMissionTarget(o);
    switch (OfficerGetMissionKind(o)) {
    case ORDER_TAKE_HOLDING:
        return target == h ? 1 : 0;
    case ORDER_TAKE_PROVINCE:
        return HoldingGetProvince(h) == target ? 1 : 0;
    case ORDER_TAKE_REGION:
        // A region is reached in two steps, from the holding to its province and from there to the
        // region.
        return ProvinceGetRegion(HoldingGetProvince(h)) == target ? 1 : 0;
    case ORDER_DESTROY_CLAN:
        // Depends on who owns the holding at the time of the call, so the answer can change when
        // it changes hands.
        return HoldingGetOwnerClan(h) == target ? 1 : 0;
    // Other missions may store a target equal to h, but they are not war orders and give 0.
    default:
        return 0;
    }
}
