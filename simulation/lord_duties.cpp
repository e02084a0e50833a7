/*
 * Runs the daily work of lords, with officer 0 as the player and the rest handled by turns in
 * every third month. The player's side reports a finished war order and then chooses a new target
 * from the clan's strategy. The other lords close finished orders, draw soldiers and stores to
 * their residence, and then either raise an army or spend funds. Target scoring works through
 * callbacks that receive just a holding, so the scratch map grids, and gLord for the other lords,
 * must be filled before a pick.
 */
#include "simulation/lord_duties.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/random.h"
#include "simulation/army_clash.h"
#include "simulation/clan_turn.h"
#include "simulation/world_reports.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kSeatKinds = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;
// The story keeps this holding's conquest for itself.
constexpr uint32_t kStoryHolding = 116;

// The lord whose expedition targets are being scored.
uint32_t gLord = OFFICER_NONE;

uint32_t CountSeatKindsInProvince(uint32_t p) { return ListHoldingsInProvince(kSeatKinds, p, nullptr); }
uint32_t CountSeatKindsInRegion(uint32_t r) { return ListHoldingsInRegion(kSeatKinds, r, nullptr); }

bool IsLord(uint32_t o) {
    const uint32_t rank = PersonGetRank(o);
    return rank == RANK_CASTLE_LORD || rank == RANK_PROVINCE_LORD;
}

// The coordinates are checked before they index the grid, so a holding off the map counts as
// unreached.
bool CellMarked(const uint8_t* reach, uint32_t h) {
    const uint32_t x = HoldingGetMapX(h);
    const uint32_t y = HoldingGetMapY(h);
    return MapGridCellValid(x, y) && reach[MapCellIndex(x, y)] != REACH_UNREACHED;
}

// Armies of any clan count here, not just those of the player's clan.
bool TargetedByArmy(uint32_t h) {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyGetOrderKind(a) == ARMY_ORDER_ATTACK_HOLDING && ArmyGetTargetHolding(a) == h) return true;
    return false;
}

// Used for the unify strategies, whose areas can include holdings without an owner; those score 0.
uint32_t PlayerOwnedTargetScore(uint32_t h) { return ClanIdValid(HoldingGetOwnerClan(h)) ? PlayerTargetScore(h) : 0; }

// The target's name and the merit its success earns, for the player's order.
std::pair<std::string, uint32_t> OrderTargetOf(uint32_t kind, uint32_t target) {
    char text[32];
    switch (kind) {
    case ORDER_TAKE_HOLDING:
        // A holding of scale 3 earns 200 * 3 + 200 = 800 merit.
        return {HoldingGetLabel(target, 1), 200 * HoldingGetScale(target) + 200};
    case ORDER_TAKE_PROVINCE:
        return {ProvinceGetName(target), 500 * CountSeatKindsInProvince(target)};
    case ORDER_TAKE_REGION:
        return {ProvinceGetRegionName(target), 500 * CountSeatKindsInRegion(target)};
    default:
        // The name comes from the player's mission value 1, not from `target`. The pair stores its
        // own string copy, so the local buffer may go out of scope.
        std::snprintf(text, sizeof(text), "%s家",
                      PersonGetFamilyName(static_cast<uint32_t>(PlayerStateGetMissionValue(1))));
        return {text, 2000};
    }
}

// The lord's holdings other than his residence d.
uint32_t ListOtherHoldingsOfLord(uint32_t lord, uint32_t d, uint16_t* out) {
    uint16_t all[HOLDING_COUNT + 1];
    const uint32_t total = ListHoldingsOfLord(lord, all);
    uint32_t n = 0;
    for (uint32_t i = 0; i < total; ++i)
        if (all[i] != d) out[n++] = all[i];
    // The list ends with HOLDING_COUNT, so `out` needs room for HOLDING_COUNT + 1 entries.
    out[n] = HOLDING_COUNT;
    return n;
}

// Makes 2n random swaps in place. An empty list skips the loop, so Random is not called with 0.
void ShuffleIds(uint16_t* ids, uint32_t n) {
    for (uint32_t i = 0; i < 2 * n; ++i) {
        const uint32_t a = Random(n);
        const uint32_t b = Random(n);
        std::swap(ids[a], ids[b]);
    }
}

}  // namespace

void LordsDailyDuties() {
    // Reporting comes first so that a finished order is cleared before a new one is considered.
    ReportPlayerExpedition();
    GivePlayerLordOrder();
    AiLordsQuarterlyDuties();
}

void ReportPlayerExpedition() {
    if (!IsLord(0)) return;
    const uint32_t kind = OfficerGetMissionKind(0);
    if (!MissionKindHas(kind, MT_WAR_ORDER)) return;
    const uint32_t result = OfficerGetMissionResult(0);
    // An order with neither outcome is still open and stays untouched.
    if (result != MISSION_RESULT_SUCCESS && result != MISSION_RESULT_FAILURE) return;
    const uint32_t target = OfficerGetMissionTarget(0);
    // Returns before the clearing below, so the mission and its result remain set.
    if (kind == ORDER_TAKE_HOLDING && target == kStoryHolding) return;
    const auto [name, merit] = OrderTargetOf(kind, target);
    ReportSetText(1, name.c_str());
    if (result == MISSION_RESULT_SUCCESS) {
        ReportSetText(0, PersonGetFullName(OfficerGetClanHead(0)));
        ReportSay(SPEAKER_NINJA, 56);
        ReportSay(SPEAKER_NINJA, 57);
        OfficerAddMerit(0, merit);
        ReportSetNumber(static_cast<int32_t>(merit));
        ReportSay(SPEAKER_NARRATION, 58);
    } else {
        ReportSay(SPEAKER_NINJA, 59);
    }
    OfficerSetMissionKind(0, ORDER_NONE);
    PersonSetOnMission(0, 0);
}

// The score is the flooded distance from the player's residence, and 0 means not a target. Both
// scratch grids must be current, which GivePlayerLordOrder sees to.
uint32_t PlayerTargetScore(uint32_t h) {
    if (HoldingIsSparedByPlayerClan(h) || HoldingIsInBattle(h) || HoldingIsFriendlyTo(h, OfficerGetClan(0)) ||
        TargetedByArmy(h) || !CellMarked(WorldScratchReach(), h))
        return 0;
    return WorldScratchDistances()[MapCellIndex(HoldingGetMapX(h), HoldingGetMapY(h))];
}

void GivePlayerLordOrder() {
    // New orders are given on day 4 of a month and on no other day.
    if (!IsLord(0) || GameStateIsNoExpeditionOrders() || GameStateGetDay() != 4) return;
    const uint32_t kind = OfficerGetMissionKind(0);
    // A valid order other than standing by is still in force and must not be overwritten.
    if (MissionKindIdValid(kind) && kind != ORDER_STAND_BY) return;
    const uint32_t r = OfficerGetResidence(0);
    const uint32_t clan = OfficerGetClan(0);
    if (!HoldingIdValid(r) || !ClanIdValid(clan)) return;
    // Both floods start at the residence and must run before the scoring below reads their grids.
    MapFloodReachable(HoldingGetMapX(r), HoldingGetMapY(r), clan, WorldScratchReach());
    MapFloodDistances(HoldingGetMapX(r), HoldingGetMapY(r), WorldScratchDistances(), ARMY_OFF_THE_MAP);
    // What this id names depends on the strategy: a holding, a clan, a province or a region.
    const uint32_t t = ClanGetStrategyTarget(clan);
    // The score is a distance, so picking the lowest favours the nearest target.
    const uint32_t flags = kSeatKinds | QUERY_PICK_LOWEST;
    uint32_t pick = HOLDING_COUNT;
    switch (ClanGetStrategy(clan)) {
    case CLAN_ATTACK_HOLDING:
        if (HoldingIdValid(t) && PlayerTargetScore(t) > 0) pick = t;
        break;
    case CLAN_ATTACK_CLAN:
        pick = PickHoldingIn(AREA_CLAN, t, flags, PlayerTargetScore);
        break;
    case CLAN_UNIFY_PROVINCE:
        pick = PickHoldingIn(AREA_PROVINCE, t, flags, PlayerOwnedTargetScore);
        break;
    case CLAN_UNIFY_REGION:
        pick = PickHoldingIn(AREA_REGION, t, flags, PlayerOwnedTargetScore);
        break;
    case CLAN_UNIFY_COUNTRY:
        pick = PickHoldingIn(AREA_ALL, t, flags, PlayerOwnedTargetScore);
        break;
    default:
        break;
    }
    if (!HoldingIdValid(pick)) return;
    PersonSetOnMission(0, 1);
    // Whatever the strategy, the player is told to take one single holding.
    OfficerSetMissionKind(0, ORDER_TAKE_HOLDING);
    OfficerSetMissionAmount(0, 0);
    OfficerSetMissionDaysLeft(0, 0xFFFF);
    OfficerSetMissionTarget(0, pick);
    // Overwrites the outcome of the previous order, which ReportPlayerExpedition would otherwise
    // read on its next run.
    OfficerSetMissionResult(0, 0);
    ReportSetText(0, PersonGetFullName(OfficerGetClanHead(0)));
    ReportSetText(1, HoldingGetLabel(pick, 1));
    ReportSay(SPEAKER_NINJA, 56);
    ReportSay(SPEAKER_NINJA, 60);
}

void AiLordsQuarterlyDuties() {
    // Passes in months 2, 5, 8 and 11.
    if (GameStateGetMonth() % 3 != 2) return;
    const uint32_t day = GameStateGetDay();
    // Spreads the lords over the month by index: day 4 serves officers 4, 34, 64 and so on.
    for (uint32_t o = day; o < OFFICER_COUNT; o += 30) {
        if (o == 0 || !OfficerPassesQuery(o, 0) || !IsLord(o)) continue;
        const uint32_t d = OfficerGetResidence(o);
        if (!HoldingIdValid(d) || HoldingIsInBattle(d)) continue;
        // The order of these four matters. Closing may set the lord to stand by, which the later
        // steps test, and pooling changes the garrison from which StartExpedition scores its
        // targets.
        CloseFinishedLordOrder(o);
        LordPoolSoldiers(o);
        LordPoolStores(o);
        StartExpedition(o);
    }
}

void CloseFinishedLordOrder(uint32_t lord) {
    const uint32_t kind = OfficerGetMissionKind(lord);
    const uint32_t t = OfficerGetMissionTarget(lord);
    // A kind without a case below keeps this value, so the lord is set to stand by.
    bool done = true;
    switch (kind) {
    case ORDER_STAND_BY:
        return;
    case ORDER_TAKE_HOLDING:
        // The holding counts as taken whoever in the lord's clan captured it.
        done = HoldingGetOwnerClan(t) == OfficerGetClan(lord);
        break;
    case ORDER_TAKE_PROVINCE:
        done = CountSeatKindsInProvince(t) == 0;
        break;
    case ORDER_TAKE_REGION:
        done = CountSeatKindsInRegion(t) == 0;
        break;
    case ORDER_DESTROY_CLAN:
        done = ListHoldingsOfClan(kSeatKinds, t, nullptr) == 0;
        break;
    default:
        break;
    }
    if (done) OfficerStandBy(lord);
}

void LordPoolSoldiers(uint32_t lord) {
    // A castle lord gathers nothing from other holdings; the same test opens LordPoolStores.
    if (PersonGetRank(lord) == RANK_CASTLE_LORD) return;
    const uint32_t d = OfficerGetResidence(lord);
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListOtherHoldingsOfLord(lord, d, list);
    for (uint32_t i = 0; i < n; ++i) {
        // Read again in each round because the previous move has raised it; pooling stops at
        // 60000.
        const uint32_t soldiers = HoldingGetSoldiers(d);
        if (soldiers >= 60000) break;
        const uint32_t h = list[i];
        const uint32_t m = HoldingGetSoldiers(h);
        // A holding gives soldiers if it is safe or has more than 7000, and in either case needs
        // at least 1500. That minimum also keeps the subtraction below from wrapping under zero.
        if (!(HoldingIsSafe(h) || m > 7000) || m < 1500) continue;
        const uint32_t room = 60000 - soldiers;
        // With 9000 soldiers in h and 50000 at the residence, room is 10000, so 7501 to 8000 march
        // and 1000 to 1499 stay. With 55000 at the residence, room is 5000 and exactly that many
        // move.
        HoldingMoveSoldiers(h, d, m - 1000 < room ? m - 1000 - Random(500) : room);
    }
    const uint32_t s = HoldingGetSoldiers(d);
    // Soldiers go back out only when no order needs them, and the count used here already includes
    // those just pooled.
    if (OfficerGetMissionKind(lord) != ORDER_STAND_BY || s < 12000) return;
    uint16_t weak[HOLDING_COUNT + 1];
    const uint32_t k = ListExposedHoldings(list, n, weak);
    if (k == 0) return;
    const uint32_t keep = 10000 + Random(1000);
    // With 15000 soldiers, 10400 kept and two exposed holdings, each share is 4600 / 2 = 2300.
    SpreadSoldiers(d, weak, k, (s > keep ? s - keep : 0) / k);
}

// Works in two passes: surplus flows to the residence, then a lord standing by tops up holdings
// that run short. Amounts are limited by the residence's free room on the way in and by its own
// reserve on the way out.
void LordPoolStores(uint32_t lord) {
    if (PersonGetRank(lord) == RANK_CASTLE_LORD) return;
    const uint32_t d = OfficerGetResidence(lord);
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListOtherHoldingsOfLord(lord, d, list);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = list[i];
        const uint32_t soldiers = HoldingGetSoldiers(h);
        const uint32_t rice = HoldingGetArmyRice(h);
        if (StoreRoom(StoreRice, d) > 0 && rice > 2 * soldiers) {
            // The divisor runs from 2 to 10, so a holding with 3000 soldiers keeps between 3000
            // and 600 rice. That is below the tested 2 * soldiers, so rice - keep cannot wrap.
            const uint32_t keep = 2 * soldiers / (2 + Random(9));
            MoveStore(StoreRice, h, d, std::min(StoreRoom(StoreRice, d), rice - keep));
        }
        const uint32_t funds = HoldingGetWarFunds(h);
        if (StoreRoom(StoreFunds, d) > 0 && funds > 7000) {
            // The holding keeps 4000 to 6999: funds of 8000 send between 1001 and 4000.
            const uint32_t spare = funds - Random(3000) - 4000;
            MoveStore(StoreFunds, h, d, std::min(StoreRoom(StoreFunds, d), spare));
        }
        // Guns and horses share one rule, a reserve of one for every four soldiers: 3000 soldiers
        // with 1000 horses send 250.
        for (const HoldingStore* store : {&StoreGuns, &StoreHorses}) {
            const uint32_t stock = store->get(h);
            if (StoreRoom(*store, d) > 0 && stock > soldiers / 4)
                MoveStore(*store, h, d, std::min(StoreRoom(*store, d), stock - soldiers / 4));
        }
        // Cannons have no reserve, so a holding gives up all that the residence has room for.
        if (StoreRoom(StoreCannons, d) > 0)
            MoveStore(StoreCannons, h, d, std::min(StoreRoom(StoreCannons, d), HoldingGetCannons(h)));
    }
    // A lord with an order keeps the gathered stores at his residence.
    if (OfficerGetMissionKind(lord) != ORDER_STAND_BY) return;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = list[i];
        const uint32_t big = HoldingGetSoldiers(d);
        const uint32_t small = HoldingGetSoldiers(h);
        const uint32_t rice = HoldingGetArmyRice(h);
        // Fills up to one rice per soldier while the residence keeps two per soldier. If h has
        // 3000 soldiers and 1000 rice, and d has 10000 soldiers and 21500 rice, it sends the
        // smaller of 1500 and 2000.
        if (rice < small && HoldingGetArmyRice(d) > 2 * big)
            MoveStore(StoreRice, d, h, std::min(HoldingGetArmyRice(d) - 2 * big, small - rice));
        const uint32_t funds = HoldingGetWarFunds(h);
        // Below 3000 the holding is raised towards 7000. The first pass takes funds only above
        // 7000, so this grant alone is not drawn back.
        if (funds < 3000 && HoldingGetWarFunds(d) > 7000)
            MoveStore(StoreFunds, d, h, std::min(HoldingGetWarFunds(d) - 7000, 7000 - funds));
        for (const HoldingStore* store : {&StoreGuns, &StoreHorses}) {
            const uint32_t stock = store->get(h);
            // Refilling starts below a fifth and aims at a quarter: with 2000 soldiers, a stock
            // under 400 is raised towards 500. The gap avoids tiny transfers and keeps the last
            // subtraction from wrapping.
            if (stock < small / 5 && store->get(d) > big / 4)
                MoveStore(*store, d, h, std::min(store->get(d) - big / 4, small / 4 - stock));
        }
    }
}

// Scores a holding for the lord in gLord, with 0 meaning not a target. The caller must first set
// gLord and flood the reach grid from that lord's residence.
uint32_t LordTargetScore(uint32_t h) {
    const uint32_t clan = OfficerGetClan(gLord);
    // Lords of the player's clan follow that clan's own list of spared holdings; lords of other
    // clans use the general test.
    const uint32_t spared = clan == OfficerGetClan(0) ? HoldingIsSparedByPlayerClan(h) : HoldingIsSparedByOthers(h);
    if (spared || HoldingIsInBattle(h) || HoldingIsFriendlyTo(h, clan) || !CellMarked(WorldScratchReach(), h)) return 0;
    // Strength is judged with two thirds of the residence's garrison, so 9000 soldiers count as
    // 6000.
    return TargetStrengthScore(h, HoldingGetSoldiers(OfficerGetResidence(gLord)) * 2 / 3);
}

void StartExpedition(uint32_t lord) {
    // This officer neither marches nor spends funds in mode 1.
    if (GameStateGetMode() == 1 && lord == 3) return;
    const uint32_t d = OfficerGetResidence(lord);
    const uint32_t kind = OfficerGetMissionKind(lord);
    uint32_t record = ARMY_COUNT;
    uint32_t target = HOLDING_COUNT;
    // The checks run left to right, so an army record is looked for only once the order, the draw
    // and the march test have passed.
    if (kind != ORDER_STAND_BY && RandomChance(80) && CanMarchFrom(lord, d) &&
        ArmyIdValid(record = FindFreeArmyRecord())) {
        MapFloodReachable(HoldingGetMapX(d), HoldingGetMapY(d), OfficerGetClan(lord), WorldScratchReach());
        gLord = lord;
        const uint32_t t = OfficerGetMissionTarget(lord);
        const uint32_t flags = kSeatKinds | HQ_NOT_FLAG4 | QUERY_PICK_HIGHEST;
        if (kind == ORDER_TAKE_HOLDING) {
            // A single named holding must pass the same scoring as a picked one, or the lord stays
            // at home.
            if (HoldingIdValid(t) && !HoldingIsInBattle(t) && LordTargetScore(t) > 0) target = t;
        } else {
            const TargetArea area = kind == ORDER_TAKE_PROVINCE  ? AREA_PROVINCE
                                    : kind == ORDER_TAKE_REGION  ? AREA_REGION
                                    : kind == ORDER_DESTROY_CLAN ? AREA_CLAN
                                                                 : AREA_NONE;
            target = PickHoldingIn(area, t, flags, LordTargetScore);
        }
        // Cleared once scoring is over, so gLord names a lord only while targets are being judged.
        gLord = OFFICER_NONE;
    }
    // A valid target can only come from the branch above, so `record` is valid whenever RaiseArmy
    // is called. All other outcomes, standing by included, lead to spending.
    if (HoldingIdValid(target))
        RaiseArmy(lord, record, target);
    else
        LordSpendFunds(lord);
}

void RaiseArmy(uint32_t lord, uint32_t army, uint32_t target) {
    RaiseArmyFrom(lord, OfficerGetResidence(lord), army, target, false);
}

void LordSpendFunds(uint32_t lord) {
    const uint32_t d = OfficerGetResidence(lord);
    if (!HoldingIdValid(d)) return;
    uint16_t holdings[HOLDING_COUNT + 1];
    const uint32_t nh = ListHoldingsOfLord(lord, holdings);
    // The draw chooses the work; the works are done below, one per officer.
    const bool domestic = RandomChance(50);
    if (!domestic) SellSurplusRice(d);
    uint16_t officers[OFFICER_COUNT + 1];
    uint32_t no = 0;
    // The lord is entered without the query that his subordinates must pass, so the list is never
    // empty.
    officers[no++] = static_cast<uint16_t>(lord);
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (o != lord && OfficerGetSuperior(o) == lord &&
            OfficerPassesQuery(o, PQ_NOT_IN_ARMY | PQ_NOT_ON_MISSION | PQ_NOT_EVENT_HELD))
            officers[no++] = static_cast<uint16_t>(o);
    // Shuffling both lists pairs officers with holdings at random, and varies who is left out when
    // the lists differ in length.
    ShuffleIds(officers, no);
    ShuffleIds(holdings, nh);
    // The residence pays for the works, so its funds are read again before each one and the loop
    // ends once they fall below 10000.
    for (uint32_t i = 0; i < no && i < nh && HoldingGetWarFunds(d) >= 10000; ++i) {
        (domestic ? DomesticSpendOn : BuildWorks)(holdings[i], d);
        const uint32_t o = officers[i];
        // This number hides the outer bool of the same name for the rest of the loop body.
        const uint32_t domestic = OfficerGetDomestic(o);
        // Merit ignores what the work achieved: a value of 80 draws from 0 to 6399, and a rank
        // value of 2 adds 30.
        OfficerAddMerit(o, Random(domestic * domestic) + 15 * PersonGetRank(o));
    }
}
