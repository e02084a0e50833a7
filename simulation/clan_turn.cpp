/*
 * Each day one clan, picked by the calendar, has its goal revised, its soldiers and stores drawn
 * to the residence of its head, and one kind of action carried out; the lords' duties follow
 * whether or not a clan had its turn. The order matters: pooling and deciding read the strategy
 * that the goal check may just have changed, and deciding reads the stocks that pooling has moved.
 * A war choice travels from ClanChooseAction to ClanRaiseArmy through gWarRecord and gWarTarget,
 * and target scoring reads a reach map flooded earlier in the same turn. Spending is paid from the
 * seat's war funds and stops once they fall below kSpendFloor.
 */
#include "simulation/clan_turn.h"

#include <algorithm>
#include <cstdint>

#include "engine/random.h"
#include "simulation/army_clash.h"
#include "simulation/lord_duties.h"
#include "simulation/world_reports.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kSeatKinds = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;
constexpr uint32_t kStoreCeiling = 10000000;
constexpr uint32_t kTroopCeiling = 60000;
constexpr uint32_t kCannonCeiling = 99;
// The dearest outlay made after testing this floor without a Budget limit is 6,000 for a court
// gift, so at least 4,000 is left then.
constexpr uint32_t kSpendFloor = 10000;

// The free record and target ClanChooseAction found for ClanRaiseArmy.
uint32_t gWarRecord = ARMY_COUNT;
// HOLDING_COUNT stands for no target, just as ARMY_COUNT stands for no record.
uint32_t gWarTarget = HOLDING_COUNT;
// The reach of the clan of the day from its seat, flooded once a turn.
uint8_t gTurnReach[8192];
// Written together with gTurnReach by ClanPrepareTargetField; both must belong to the same clan
// when a target is scored.
uint32_t gTurnSeatSoldiers = 0;

uint32_t HeadOf(uint32_t clan) { return ClanGetHead(clan); }
// The seat is simply where the head lives, so it moves with him and may be no valid holding;
// callers test it before use.
uint32_t SeatOf(uint32_t clan) { return OfficerGetResidence(HeadOf(clan)); }

// The clan's holdings whose lord is its head, other than the seat.
uint32_t ListClanHoldings(uint32_t clan, uint32_t flags, uint16_t* out) {
    // One entry more than there are holdings leaves room for the closing HOLDING_COUNT even when
    // all are listed.
    uint16_t all[HOLDING_COUNT + 1];
    const uint32_t n = ListHoldingsOfClan(flags, clan, all);
    const uint32_t head = HeadOf(clan);
    const uint32_t seat = SeatOf(clan);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (all[i] != seat && HoldingGetLord(all[i]) == head) out[count++] = all[i];
    out[count] = HOLDING_COUNT;
    return count;
}
// Unlike ListClanHoldings, this keeps the seat in the list, so development and domestic spending
// can also fall on the seat itself.
uint32_t ListClanSeatKinds(uint32_t clan, uint16_t* out) {
    uint16_t all[HOLDING_COUNT + 1];
    const uint32_t n = ListHoldingsOfClan(kSeatKinds | HQ_NOT_FLAG4, clan, all);
    const uint32_t head = HeadOf(clan);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (HoldingGetLord(all[i]) == head) out[count++] = all[i];
    out[count] = HOLDING_COUNT;
    return count;
}

uint32_t Room(uint32_t ceiling, uint32_t value) { return value < ceiling ? ceiling - value : 0; }

// Spending budget of p: funds less a margin of 2,000 to 3,999 kan (not below 0).
uint64_t Budget(uint32_t p) {
    // With funds of 10,000 and a draw of 500 the margin is 2,500 and the budget 7,500; funds of
    // 2,500 or less would then give 0.
    const uint32_t margin = 2000 + Random(2000);
    const uint32_t funds = HoldingGetWarFunds(p);
    return funds > margin ? funds - margin : 0;
}

uint32_t RicePrice(uint32_t h) { return ProvinceGetRicePricePerThousand(HoldingGetProvince(h)); }

// An empty list gives false, so an area with no seat holdings counts as already won.
bool HasForeignSeatHolding(const uint16_t* list, uint32_t n, uint32_t clan) {
    for (uint32_t i = 0; i < n; ++i)
        if (HoldingGetOwnerClan(list[i]) != clan) return true;
    return false;
}

void GoalCheckTakeHolding(uint32_t c) {
    if (HoldingGetOwnerClan(ClanGetStrategyTarget(c)) == c) ClanSetStrategy(c, CLAN_GUARD_TERRITORY);
}
void GoalCheckDestroyClan(uint32_t c) {
    uint32_t t = ClanGetStrategyTarget(c);
    if (!ClanIdValid(t) || !OfficerIdValid(ClanGetHead(t))) ClanSetStrategy(c, CLAN_GUARD_TERRITORY);
}
// Serves both the unify and the guard goal of a province and works in both directions: a province
// lost in part turns guarding back into unifying. GoalCheckRegion does the same for regions.
void GoalCheckProvince(uint32_t c) {
    uint16_t list[HOLDING_COUNT + 1];
    uint32_t n = ListHoldingsInProvince(kSeatKinds, ClanGetStrategyTarget(c), list);
    ClanSetStrategy(c, HasForeignSeatHolding(list, n, c) ? CLAN_UNIFY_PROVINCE : CLAN_GUARD_PROVINCE);
}
void GoalCheckRegion(uint32_t c) {
    uint16_t list[HOLDING_COUNT + 1];
    uint32_t n = ListHoldingsInRegion(kSeatKinds, ClanGetStrategyTarget(c), list);
    ClanSetStrategy(c, HasForeignSeatHolding(list, n, c) ? CLAN_UNIFY_REGION : CLAN_GUARD_REGION);
}
void EmptyGoalCheck(uint32_t) {}

using GoalCheck = void (*)(uint32_t clan);
// Indexed by the strategy number, so the order of the entries must follow the strategy values;
// ClanCheckGoal keeps the index below 9.
const GoalCheck kGoalChecks[9] = {EmptyGoalCheck,       EmptyGoalCheck,    GoalCheckTakeHolding,
                                  GoalCheckDestroyClan, GoalCheckProvince, GoalCheckProvince,
                                  GoalCheckRegion,      GoalCheckRegion,   EmptyGoalCheck};

// Under these goals the seat sends part of what it pooled back to exposed holdings, and ClanDecide
// does not consider war.
bool IsDefensive(uint32_t s) {
    return s == CLAN_DEVELOP_TERRITORY || s == CLAN_GUARD_TERRITORY || s == CLAN_GUARD_PROVINCE ||
           s == CLAN_GUARD_REGION;
}

// The score callback receives only the holding, so the attacker comes from ClanOfTheDay and the
// two turn globals. The strength is the two thirds of the seat's soldiers that would march, plus
// one: 9,000 soldiers count as 6,001.
uint32_t TargetFieldScore(uint32_t h) {
    const uint32_t c = ClanOfTheDay();
    const uint32_t spared = c == OfficerGetClan(0) ? HoldingIsSparedByPlayerClan(h) : HoldingIsSparedByOthers(h);
    if (spared || HoldingIsFriendlyTo(h, c)) return 0;
    const uint32_t x = HoldingGetMapX(h);
    const uint32_t y = HoldingGetMapY(h);
    // The coordinates must be checked before they become an index into the reach map.
    if (!MapGridCellValid(x, y) || gTurnReach[MapCellIndex(x, y)] == REACH_UNREACHED) return 0;
    return TargetStrengthScore(h, gTurnSeatSoldiers * 2 / 3 + 1);
}

// Gives every candidate the same score, which leaves the choice to the query's handling of ties.
uint32_t ConstantScore(uint32_t) { return 1; }

}  // namespace

const HoldingStore StoreRice{HoldingGetArmyRice, HoldingSubArmyRice, HoldingAddArmyRice, kStoreCeiling};
const HoldingStore StoreFunds{HoldingGetWarFunds, HoldingSubWarFunds, HoldingAddWarFunds, kStoreCeiling};
const HoldingStore StoreGuns{HoldingGetGuns, HoldingSubGuns, HoldingAddGuns, kTroopCeiling};
const HoldingStore StoreHorses{HoldingGetHorses, HoldingSubHorses, HoldingAddHorses, kTroopCeiling};
const HoldingStore StoreCannons{HoldingGetCannons, HoldingSubCannons, HoldingAddCannons, kCannonCeiling};

// Sets no limit of its own; pooling passes amounts already cut to the room at the seat.
void MoveStore(const HoldingStore& s, uint32_t from, uint32_t to, uint32_t n) {
    s.sub(from, n);
    s.add(to, n);
}

// A stock above the ceiling gives 0 rather than wrapping round to a huge unsigned number.
uint32_t StoreRoom(const HoldingStore& s, uint32_t h) {
    const uint32_t v = s.get(h);
    return v < s.ceiling ? s.ceiling - v : 0;
}

// Day 12 of month 4 gives 12 + 30 × 1 = 42; day 12 of month 5 gives 72, which is no clan. A given
// number comes up in one month out of three.
uint32_t ClanOfTheDay() { return GameStateGetDay() + 30 * (GameStateGetMonth() % 3); }

void ClanDailyTurn() {
    const uint32_t c = ClanOfTheDay();
    if (ClanIdValid(c) && OfficerIdValid(ClanGetHead(c))) {
        ClanCheckGoal(c);
        ClanPoolAtSeat(c);
        ClanDecide(c);
    }
    LordsDailyDuties();
}

void ClanCheckGoal(uint32_t clan) {
    const uint32_t s = ClanGetStrategy(clan);
    if (s < 9) kGoalChecks[s](clan);
}

void ClanPoolAtSeat(uint32_t clan) {
    // Officer 0 is the player: a clan he heads himself keeps its soldiers and stores where he put
    // them.
    if (HeadOf(clan) == 0) return;
    ClanPoolSoldiers(clan);
    ClanPoolStores(clan);
}

void ClanPoolSoldiers(uint32_t clan) {
    const uint32_t s = SeatOf(clan);
    if (!HoldingIdValid(s)) return;
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListClanHoldings(clan, HQ_NOT_FLAG4, list);
    for (uint32_t i = 0; i < n; ++i) {
        // Read again on each pass because the previous move has already filled part of the seat.
        const uint32_t room = Room(kTroopCeiling, HoldingGetSoldiers(s));
        if (room == 0) break;
        const uint32_t h = list[i];
        const uint32_t m = HoldingGetSoldiers(h);
        // A safe holding gives from 1,500 soldiers on, an exposed one only above 7,000. The lower
        // bound also keeps the subtraction below positive, as up to 1,499 is taken off.
        if (!(HoldingIsSafe(h) || m > 7000) || m < 1500) continue;
        // With 6,000 soldiers, a draw of 200 and enough room, 4,800 leave and 1,200 stay; a
        // holding is left with 1,000 to 1,499 unless the seat fills up first.
        HoldingMoveSoldiers(h, s, room < m - 1000 ? room : m - 1000 - Random(500));
    }
    const uint32_t strategy = ClanGetStrategy(clan);
    if (!IsDefensive(strategy)) return;
    uint16_t weak[HOLDING_COUNT + 1];
    // Counted after the pooling, so an exposed holding just stripped from above 7,000 can be
    // listed here and get soldiers back.
    const uint32_t k = ListExposedHoldings(list, n, weak);
    if (k == 0) return;
    const bool territory = strategy <= CLAN_GUARD_TERRITORY;
    // The need exceeds what is kept by 2,000, while the draw below takes at most 999, so there is
    // something to share out whenever the need is met.
    const uint32_t need = territory ? 7000 : 12000;
    const uint32_t keep = territory ? 5000 : 10000;
    const uint32_t soldiers = HoldingGetSoldiers(s);
    if (soldiers < need) return;
    // A seat of 12,000 with a keep of 5,000, a draw of 400 and three weak holdings gives (12,000 -
    // 5,000 - 400) / 3 = 2,200 to each.
    SpreadSoldiers(s, weak, k, (soldiers - keep - Random(1000)) / k);
}

uint32_t ListExposedHoldings(const uint16_t* list, uint32_t n, uint16_t* out) {
    uint32_t k = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (HoldingGetSoldiers(list[i]) < 5000 && !HoldingIsSafe(list[i])) out[k++] = list[i];
    return k;
}

void SpreadSoldiers(uint32_t from, const uint16_t* list, uint32_t k, uint32_t share) {
    for (uint32_t i = 0; i < k; ++i) {
        const uint32_t m = HoldingGetSoldiers(list[i]);
        uint32_t g = share;
        if (g + m >= 7000) {
            // Holding 4,500 with a share of 3,000 would reach 7,500; a draw of 600 cuts the share
            // to 7,000 - 5,100 = 1,900 and the holding ends at 6,400. The cut share never exceeds
            // the original one, so the sender cannot be asked for more than planned.
            uint32_t top = m + Random(2000);
            g = top < 7000 ? 7000 - top : 0;
        }
        HoldingMoveSoldiers(from, list[i], g);
    }
}

void ClanPoolStores(uint32_t clan) {
    const uint32_t s = SeatOf(clan);
    if (!HoldingIdValid(s)) return;
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListClanHoldings(clan, HQ_NOT_FLAG4, list);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t room = Room(kStoreCeiling, HoldingGetArmyRice(s));
        if (room == 0) break;
        const uint32_t h = list[i];
        const uint32_t soldiers = HoldingGetSoldiers(h);
        // A holding without soldiers would have a keep of 0 and lose all its rice; skipping it
        // leaves that rice in place.
        if (soldiers == 0) continue;
        const uint32_t rice = HoldingGetArmyRice(h);
        // The divisor runs from 2 to 10, so 3,000 soldiers keep between 3,000 and 600 rice.
        const uint32_t keep = 2 * soldiers / (2 + Random(9));
        MoveStore(StoreRice, h, s, std::min(room, rice > keep ? rice - keep : 0));
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t room = Room(kStoreCeiling, HoldingGetWarFunds(s));
        if (room == 0) break;
        const uint32_t funds = HoldingGetWarFunds(list[i]);
        if (funds <= 7000) continue;
        // Funds of 10,000 and a draw of 1,000 send 5,000 and leave 5,000. The holding keeps at
        // least 4,000, and more when the seat's room is the tighter limit.
        MoveStore(StoreFunds, list[i], s, room < funds - 7000 ? room : std::min(room, funds - 4000 - Random(3000)));
    }
    for (const HoldingStore* store : {&StoreGuns, &StoreHorses})
        for (uint32_t i = 0; i < n; ++i) {
            // One gun and one horse for every four soldiers stay behind: 4,000 soldiers with 1,300
            // guns give up 300.
            const uint32_t quarter = HoldingGetSoldiers(list[i]) / 4;
            const uint32_t stock = store->get(list[i]);
            if (stock > quarter) MoveStore(*store, list[i], s, std::min(StoreRoom(*store, s), stock - quarter));
        }
    // Cannons have no garrison quota; all of them go until the seat holds 99.
    for (uint32_t i = 0; i < n; ++i)
        MoveStore(StoreCannons, list[i], s,
                  std::min(Room(kCannonCeiling, HoldingGetCannons(s)), HoldingGetCannons(list[i])));
    if (!IsDefensive(ClanGetStrategy(clan))) return;
    // What the seat sends back to its exposed holdings: a shortfall below the
    // want, when it is below the surplus the seat still has above its floor.
    auto supply = [&](const HoldingStore& store, uint32_t floor, auto want) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = list[i];
            if (HoldingIsSafe(h)) continue;
            const uint32_t have = store.get(s);
            if (have <= floor) return;
            const uint32_t w = want(h);
            const uint32_t stock = store.get(h);
            // A shortfall is met in full or not at all. A seat with 15,000 rice and a floor of
            // 12,000 can send 2,000; a second holding lacking 1,500 then gets nothing from the
            // 1,000 left, though a later one lacking less still may.
            if (stock < w && w - stock < have - floor) MoveStore(store, s, h, w - stock);
        }
    };
    const uint32_t seatSoldiers = HoldingGetSoldiers(s);
    // Pooling leaves at most one rice per soldier where it draws the surplus, but the want here is
    // two, so an exposed holding may get back rice it has just sent.
    supply(StoreRice, 2 * seatSoldiers, [](uint32_t h) { return 2 * HoldingGetSoldiers(h); });
    supply(StoreFunds, 7000, [](uint32_t) { return 3000u; });
    supply(StoreGuns, seatSoldiers / 4, [](uint32_t h) { return HoldingGetSoldiers(h) / 5; });
    supply(StoreHorses, seatSoldiers / 4, [](uint32_t h) { return HoldingGetSoldiers(h) / 5; });
}

void ClanDecide(uint32_t clan) {
    if (clan == OfficerGetClan(0)) {
        if (GameStateGetMode() == 0) {
            if (HeadOf(clan) == 0) return;
            // While the player, at a rank up to RANK_ELDER, has a mission other than
            // ORDER_STAND_BY, his clan decides nothing. Goal check and pooling have run by then,
            // so only the action of the day is lost.
            if (PersonGetRank(0) <= RANK_ELDER && OfficerGetMissionKind(0) != ORDER_STAND_BY) return;
        } else if (GameStateGetMode() == 1 && PersonGetRank(3) == RANK_DAIMYO) {
            return;
        }
    }
    const uint32_t s = ClanGetStrategy(clan);
    if (s > CLAN_UNIFY_COUNTRY) return;
    if (s == CLAN_DEVELOP_TERRITORY) {
        ClanDevelop(clan);
        return;
    }
    if (IsDefensive(s)) {
        // Guarding goals split evenly between garrisons and land, whereas CLAN_DEVELOP_TERRITORY
        // above always develops.
        if (RandomChance(50))
            ClanDomesticSpending(clan);
        else
            ClanDevelop(clan);
        return;
    }
    switch (ClanChooseAction(clan)) {
    case 0:
        ClanDomesticSpending(clan);
        break;
    case 1:
        ClanCourtAndCovert(clan);
        break;
    case 2:
        ClanDevelop(clan);
        break;
    default:
        ClanRaiseArmy(clan);
        break;
    }
}

uint32_t FindFreeArmyRecord() {
    QueryAllArmies(AQ_ALLOW_INACTIVE | AQ_INACTIVE_ONLY | AQ_NOT_PLAYER | AQ_NOT_1_TO_5 | AQ_NOT_6 | QUERY_PICK_HIGHEST,
                   ConstantScore, nullptr);
    // The query leaves its answer in the shared QueryPicks, so it is read at once. Callers test
    // the record with ArmyIdValid.
    return QueryPicks.armies.highest;
}

uint32_t CanMarchFrom(uint32_t leader, uint32_t d) {
    if (PersonIsEventHeld(leader) || PersonIsInArmy(leader) || !HoldingIdValid(d)) return 0;
    if (HoldingGetFatigue(d) >= 30 || HoldingGetMorale(d) <= 30) return 0;
    const uint32_t soldiers = HoldingGetSoldiers(d);
    // The same share and the same costs that RaiseArmyFrom takes, so both must change together.
    // With 4,500 soldiers, 3,000 march: the holding needs 1,800 rice for them plus 3,000 for the
    // 1,500 who stay, and 1,600 funds.
    const uint32_t m = soldiers * 2 / 3;
    if (m < 3000 || HoldingGetArmyRice(d) < m * 6 / 10 + (soldiers - m) * 2 || HoldingGetWarFunds(d) < m / 5 + 1000)
        return 0;
    if (d == GameStateGetCurrentTown()) return 0;
    // The new army is placed on the holding's own map cell, so that cell must not already hold an
    // army.
    return !ArmyIdValid(ArmyGridGet(HoldingGetMapX(d), HoldingGetMapY(d)));
}

uint32_t TargetStrengthScore(uint32_t h, uint32_t strength) {
    const uint32_t scale = HoldingGetScale(h);
    const uint32_t soldiers = HoldingGetSoldiers(h);
    // The draw makes large holdings uncertain targets. At scale 2 with 2,000 soldiers, a strength
    // of 5,000 passes for draws 0 and 1 (2,000 and 4,000) but fails for 2 (6,000). Two calls for
    // the same holding can therefore differ.
    const uint32_t r = Random(scale + 1);
    if (strength < (r + 1) * soldiers) return 0;
    const uint32_t need = (scale + 1) * soldiers;
    // The added 1 keeps a target that passed the draw above 0, which means unfit. In the same
    // example a strength of 7,000 scores 1,001 and one of 5,000 scores 1.
    return (strength > need ? strength - need : 0) + 1;
}

void ClanPrepareTargetField(uint32_t clan) {
    const uint32_t seat = SeatOf(clan);
    // Clearing first removes the reach of the clan that had the previous flood. Without a valid
    // seat the map stays unreached and every target scores 0.
    std::fill(std::begin(gTurnReach), std::end(gTurnReach), REACH_UNREACHED);
    gTurnSeatSoldiers = HoldingIdValid(seat) ? HoldingGetSoldiers(seat) : 0;
    if (HoldingIdValid(seat)) MapFloodReachable(HoldingGetMapX(seat), HoldingGetMapY(seat), clan, gTurnReach);
}

uint32_t ClanTargetScore(uint32_t h) { return TargetFieldScore(h); }

uint32_t ClanChooseAction(uint32_t clan) {
    // 10% domestic spending, 5% court and covert, 25% development; the remaining 60% try for war
    // and fall back on the calm draw when any condition fails.
    const uint32_t r = Random(100);
    if (r < 10) return 0;
    if (r < 15) return 1;
    if (r < 40) return 2;
    const uint32_t seat = SeatOf(clan);
    if (!CanMarchFrom(HeadOf(clan), seat)) return ClanChooseCalmAction();
    const uint32_t record = FindFreeArmyRecord();
    if (!ArmyIdValid(record)) return ClanChooseCalmAction();
    const uint32_t s = ClanGetStrategy(clan);
    const uint32_t t = ClanGetStrategyTarget(clan);
    uint32_t target = HOLDING_COUNT;
    // Must come before any ClanTargetScore call, and is left until a march is possible and a
    // record is free, so days without war skip the flood.
    ClanPrepareTargetField(clan);
    if (s == CLAN_ATTACK_HOLDING) {
        // A named target bypasses the query and its flags, so battle is tested here directly.
        if (HoldingIdValid(t) && !HoldingIsInBattle(t) && ClanTargetScore(t) > 0) target = t;
    } else {
        const TargetArea area = s == CLAN_ATTACK_CLAN      ? AREA_CLAN
                                : s == CLAN_UNIFY_PROVINCE ? AREA_PROVINCE
                                : s == CLAN_UNIFY_REGION   ? AREA_REGION
                                : s == CLAN_UNIFY_COUNTRY  ? AREA_ALL
                                                           : AREA_NONE;
        target = PickHoldingIn(area, t, kSeatKinds | HQ_NOT_FLAG4 | QUERY_PICK_HIGHEST, ClanTargetScore);
    }
    if (!HoldingIdValid(target)) return ClanChooseCalmAction();
    gWarRecord = record;
    gWarTarget = target;
    return 3;
}

uint32_t ClanChooseCalmAction() {
    const uint32_t r = Random(100);
    return r < 50 ? 0 : r < 75 ? 1 : 2;
}

// Expects a source that CanMarchFrom has accepted and a free record; it repeats none of those
// tests.
void RaiseArmyFrom(uint32_t leader, uint32_t d, uint32_t a, uint32_t target, bool skipPlayerMen) {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) ArmySetCommander(a, i, OFFICER_NONE);
    ArmySetCommander(a, 0, leader);
    PersonSetInArmy(leader, 1);
    uint32_t slot = 1;
    // Officers fill the remaining slots in index order, not by merit. The deputy is passed over
    // and so stays with the holding.
    for (uint32_t o = 0; o < OFFICER_COUNT && slot < ARMY_COMMANDER_SLOTS; ++o) {
        if (o == leader || OfficerGetResidence(o) != d) continue;
        const uint32_t rank = PersonGetRank(o);
        if (rank < RANK_FOOT_GENERAL || rank > RANK_ELDER || PersonIsInArmy(o) || PersonIsOnMission(o) ||
            PersonIsEventHeld(o) || HoldingGetDeputy(d) == o || PersonIsDead(o) || !PersonHasAppeared(o))
            continue;
        if (skipPlayerMen && OfficerGetSuperior(o) == 0) continue;
        ArmySetCommander(a, slot++, o);
        PersonSetInArmy(o, 1);
    }
    // Fixed before the garrison is reduced, since everything below is measured by it: 9,000
    // soldiers give 6,000 marching with 3,600 rice and 2,200 funds.
    const uint32_t m = HoldingGetSoldiers(d) * 2 / 3;
    HoldingSubSoldiers(d, m);
    ArmySetTroops(a, m);
    HoldingSubArmyRice(d, m * 6 / 10);
    ArmySetRice(a, m * 6 / 10);
    HoldingSubWarFunds(d, m / 5 + 1000);
    ArmySetFunds(a, m / 5 + 1000);
    // One fifth rounded up, taken whole or not at all: 6,000 men need 1,200 guns, and with 1,199
    // in store they march without guns. Horses are judged separately.
    const uint32_t arms = (m + 4) / 5;
    const uint32_t guns = HoldingGetGuns(d) >= arms ? arms : 0;
    const uint32_t horses = HoldingGetHorses(d) >= arms ? arms : 0;
    HoldingSubGuns(d, guns);
    ArmySetGuns(a, guns);
    HoldingSubHorses(d, horses);
    ArmySetHorses(a, horses);
    const uint32_t cannons = HoldingGetCannons(d) >= 10 ? 10 : 0;
    HoldingSubCannons(d, cannons);
    ArmySetCannons(a, cannons);
    ArmySetMorale(a, HoldingGetMorale(d));
    ArmySetTraining(a, HoldingGetTraining(d));
    ArmySetFatigue(a, HoldingGetFatigue(d));
    // Clears the progress a former use of this record may have left behind.
    ArmySetPhase(a, 0);
    ArmySetArrivalReported(a, 0);
    ArmySetDayAction(a, 0);
    ArmySetEngagement(a, 0);
    ArmySetChasingArmy(a, 0);
    const uint32_t clan = OfficerGetClan(leader);
    const uint32_t player = OfficerGetClan(0);
    // The first match wins: the player's own clan, then a relation, then non-hostility; otherwise
    // the army stays hostile.
    uint32_t stance = STANCE_HOSTILE;
    if (clan == player)
        stance = STANCE_SAME_CLAN;
    else if (ClanGetRelation(player, clan) != CLAN_RELATION_NONE)
        stance = STANCE_RELATED;
    else if (ClanGetNonHostility(player, clan) != 0)
        stance = STANCE_NON_HOSTILE;
    ArmySetStanceToPlayer(a, stance);
    ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
    ArmySetX(a, HoldingGetMapX(d));
    ArmySetY(a, HoldingGetMapY(d));
    ArmySetTargetHolding(a, target);
    ArmySetTargetX(a, HoldingGetMapX(target));
    ArmySetTargetY(a, HoldingGetMapY(target));
    ArmySetClan(a, clan);
    ArmySetHomeHolding(a, d);
}

void ClanRaiseArmy(uint32_t clan) {
    if (!ArmyIdValid(gWarRecord) || !HoldingIdValid(gWarTarget)) return;
    RaiseArmyFrom(HeadOf(clan), SeatOf(clan), gWarRecord, gWarTarget, true);
    // Emptying both makes a later call do nothing until ClanChooseAction has found a new pair.
    gWarRecord = ARMY_COUNT;
    gWarTarget = HOLDING_COUNT;
}

void SellSurplusRice(uint32_t p) {
    const uint64_t rice = HoldingGetArmyRice(p);
    const uint64_t keep = 2ull * HoldingGetSoldiers(p);
    if (rice <= keep) return;
    // Sold at 80% of the province price, at least 1 because the price is a divisor below. With
    // 20,000 rice, 5,000 soldiers and a price of 500, the surplus of 10,000 sells at 400 per
    // thousand for 4,000.
    const uint64_t price = std::max<uint64_t>(1, RicePrice(p) * 8 / 10);
    uint64_t surplus = rice - keep;
    uint64_t gain = surplus * price / 1000;
    const uint64_t funds = HoldingGetWarFunds(p);
    if (funds + gain > kStoreCeiling) {
        // Sells only what the ceiling can take: at funds of 9,999,000 and a price of 400, 2,500
        // rice go for 1,000 and the rest stays in store.
        surplus = (kStoreCeiling - std::min<uint64_t>(funds, kStoreCeiling)) * 1000 / price;
        gain = price * surplus / 1000;
    }
    HoldingAddWarFunds(p, static_cast<uint32_t>(gain));
    HoldingSubArmyRice(p, static_cast<uint32_t>(surplus));
}

void BuildWorks(uint32_t h, uint32_t p) {
    // Starts at a random work and moves on in a circle when one has no room left, so at most one
    // is built a call. If none fits, nothing is paid.
    const uint32_t first = Random(4);
    for (uint32_t i = 0; i < 4; ++i) {
        switch ((first + i) % 4) {
        case 0:
            if (HoldingGetRiceYield(h) > HoldingGetRiceYieldMax(h) - 9) continue;
            HoldingAddRiceYield(h, 7 + Random(3));
            break;
        case 1:
            if (HoldingGetCommerce(h) > 246) continue;
            HoldingAddCommerce(h, 2 + Random(3));
            break;
        case 2:
            if (HoldingGetMine(h) > HoldingGetMineMax(h) - 4) continue;
            HoldingAddMine(h, 2 + Random(3));
            break;
        default:
            // The largest gain is 4, so support of 95 can reach 99 at most.
            if (HoldingGetSupportPercent(h) >= 96) continue;
            HoldingAddSupport(h, 2 + Random(3));
            break;
        }
        HoldingSubWarFunds(p, 3000);
        return;
    }
}

void ClanDevelop(uint32_t clan) {
    const uint32_t seat = SeatOf(clan);
    if (!HoldingIdValid(seat)) return;
    // Sold first, so that the proceeds count toward the spending floor tested below.
    SellSurplusRice(seat);
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListClanSeatKinds(clan, list);
    // Funds are read again for each holding: 17,000 pays for three works at 3,000 each, and at
    // 8,000 the rest of the list goes without.
    for (uint32_t i = 0; i < n && HoldingGetWarFunds(seat) >= kSpendFloor; ++i) BuildWorks(list[i], seat);
    // A hoard of 600,000 or more is replaced by a random sum from 400,000 to 599,999.
    if (HoldingGetWarFunds(seat) > 599999) {
        RandomNext();
        HoldingSetWarFunds(seat, 400000 + RandomGetSeed() % 200000);
    }
}

void BuyRice(uint32_t h, uint32_t p) {
    const uint64_t budget = Budget(p);
    uint64_t amount = HoldingGetSoldiers(h) / (1 + Random(3));
    const uint64_t price = std::max<uint32_t>(1, RicePrice(h));
    // The purchase shrinks to what the budget covers: 3,000 rice at 500 per thousand costs 1,500,
    // but a budget of 1,000 buys 2,000. A budget of 0 buys nothing.
    if (budget < price * amount / 1000) amount = budget * 1000 / price;
    HoldingSubWarFunds(p, static_cast<uint32_t>(price * amount / 1000));
    HoldingAddArmyRice(h, static_cast<uint32_t>(amount));
}

void BuyHorses(uint32_t h, uint32_t p) {
    const uint64_t budget = Budget(p);
    // A third to a fifth of the garrison's number, at most 1,000; the price here is for one horse,
    // not per thousand.
    uint64_t amount = std::min<uint32_t>(1000, HoldingGetSoldiers(h) / (3 + Random(3)));
    const uint64_t price = std::max<uint32_t>(1, ProvinceGetHorsePriceValue(HoldingGetProvince(h)));
    if (budget < price * amount) amount = budget / price;
    HoldingSubWarFunds(p, static_cast<uint32_t>(price * amount));
    HoldingAddHorses(h, static_cast<uint32_t>(amount));
}

void BuyGuns(uint32_t h, uint32_t p) {
    const uint64_t budget = Budget(p);
    uint64_t amount = std::min<uint32_t>(500, HoldingGetSoldiers(h) / (3 + Random(3)));
    // Guns cost a fixed 50 each in every province, so a full lot of 500 takes 25,000.
    if (budget < 50 * amount) amount = budget / 50;
    HoldingSubWarFunds(p, static_cast<uint32_t>(50 * amount));
    HoldingAddGuns(h, static_cast<uint32_t>(amount));
}

void BuildDefence(uint32_t h, uint32_t p) {
    const uint64_t budget = Budget(p);
    // Each point costs more in a larger holding: at scale 3 it is 1,000, so a budget of 6,500 cuts
    // a wish for 8 points to 6.
    const uint64_t cost = HoldingGetScale(h) * 250 + 250;
    uint64_t amount = 5 + Random(6);
    if (budget < cost * amount) amount = budget / cost;
    HoldingSubWarFunds(p, static_cast<uint32_t>(cost * amount));
    HoldingAddDefence(h, static_cast<uint32_t>(amount));
}

void TrainGarrison(uint32_t h, uint32_t p) {
    const uint32_t n = HoldingGetSoldiers(h);
    // Returns before paying, and keeps the division below from dividing by zero.
    if (n == 0) return;
    HoldingSubWarFunds(p, 3000);
    // The smaller the garrison, the more the same 3,000 achieves: 3,000 soldiers gain 20, 10,000
    // gain 6.
    HoldingAddTraining(h, 60000 / n);
}

void DomesticSpendOn(uint32_t h, uint32_t p) {
    const uint32_t n = HoldingGetSoldiers(h);
    // The order sets the priority: food, horses, guns, then walls or drill. With no soldiers the
    // first three tests fail, so only defence can be bought.
    if (HoldingGetArmyRice(h) < n / 4)
        BuyRice(h, p);
    else if (HoldingGetHorses(h) < n / 5)
        BuyHorses(h, p);
    else if (HoldingGetGuns(h) < n / 5)
        BuyGuns(h, p);
    else if (HoldingGetDefence(h) < HoldingGetScale(h) * 50 + 40 && RandomChance(50))
        BuildDefence(h, p);
    else
        TrainGarrison(h, p);
}

void ClanDomesticSpending(uint32_t clan) {
    const uint32_t seat = SeatOf(clan);
    if (!HoldingIdValid(seat)) return;
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListClanSeatKinds(clan, list);
    for (uint32_t i = 0; i < n && HoldingGetWarFunds(seat) >= kSpendFloor; ++i) DomesticSpendOn(list[i], seat);
}

void ClanCourtAndCovert(uint32_t clan) {
    ClanBuyCourtTitle(clan);
    ClanCovertAction(clan);
}

void ClanBuyCourtTitle(uint32_t clan) {
    const uint32_t seat = SeatOf(clan);
    const uint32_t head = HeadOf(clan);
    if (!HoldingIdValid(seat)) return;
    uint16_t owned[HOLDING_COUNT + 1];
    // The clan gives only while its contribution is below its number of seat holdings, so a larger
    // clan can climb further.
    if (ClanGetCourtContribution(clan) >= ListHoldingsOfClan(kSeatKinds, clan, owned) ||
        HoldingGetWarFunds(seat) < kSpendFloor)
        return;
    const uint32_t k = 1 + Random(3);
    HoldingSubWarFunds(seat, 2000 * k);
    ClanSetCourtContribution(clan, std::min<uint32_t>(255, ClanGetCourtContribution(clan) + 2 * k));
    const uint32_t held = CourtTitleFindHighestOf(head);
    // Levels are counted from 1 here, so 0 for a head without a title lets every level pass the
    // comparison.
    const uint32_t level0 = CourtTitleIdValid(held) ? CourtTitleGetRankLevel(held) + 1 : 0;
    const uint32_t contribution = ClanGetCourtContribution(clan);
    uint16_t open[COURT_TITLE_COUNT];
    uint32_t count = 0;
    for (uint32_t t = 0; t < COURT_TITLE_COUNT; ++t) {
        if (PersonIdValid(CourtTitleGetHolder(t))) continue;
        const uint32_t level = CourtTitleGetRankLevel(t) + 1;
        // The contribution must reach the square of the level: 20 opens levels up to 4, while
        // level 5 needs 25.
        if (level > level0 && level <= 13 && contribution >= level * level) open[count++] = static_cast<uint16_t>(t);
    }
    if (count == 0) return;
    const uint32_t title = open[Random(count)];
    CourtTitleSetHolder(title, head);
    // The former title becomes vacant and can go to another head on a later turn.
    if (CourtTitleIdValid(held)) CourtTitleSetHolder(held, PERSON_NONE);
    if (GameStateIsNinjaReportDetailed()) {
        ReportSetText(0, PersonGetFullName(head));
        ReportSetText(1, CourtTitleGetRankName(title));
        ReportSetText(2, CourtTitleGetName(title));
        ReportSay(SPEAKER_NINJA, 40);
    }
}

void ClanCovertAction(uint32_t clan) {
    const uint32_t seat = SeatOf(clan);
    // Covers the dearer of the two actions, 4,000, with 3,000 to spare.
    if (!HoldingIdValid(seat) || HoldingGetWarFunds(seat) < 7000) return;
    const uint32_t s = ClanGetStrategy(clan);
    const uint32_t t = ClanGetStrategyTarget(clan);
    uint16_t all[HOLDING_COUNT + 1];
    uint16_t list[HOLDING_COUNT];
    const uint32_t n = ListAllHoldings(kSeatKinds | HQ_NOT_FLAG4, all);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = all[i];
        if (HoldingIsFriendlyTo(h, clan)) continue;
        bool fits = false;
        switch (s) {
        // For CLAN_ATTACK_HOLDING the agents may strike any holding that is not friendly, not just
        // the strategy target.
        case CLAN_ATTACK_HOLDING:
        case CLAN_UNIFY_COUNTRY:
            fits = true;
            break;
        case CLAN_ATTACK_CLAN:
            fits = HoldingGetOwnerClan(h) == t;
            break;
        case CLAN_UNIFY_PROVINCE:
            fits = HoldingGetProvince(h) == t;
            break;
        case CLAN_UNIFY_REGION:
            fits = ProvinceGetRegion(HoldingGetProvince(h)) == t;
            break;
        default:
            break;
        }
        if (fits) list[count++] = static_cast<uint16_t>(h);
    }
    if (count == 0) return;
    const uint32_t d = list[Random(count)];
    uint32_t message;
    if (RandomChance(50)) {
        HoldingSubWarFunds(seat, 400);
        // 1 to 3% of the people move to the seat: a population of 20,000 and a draw of 1 give 400.
        const uint32_t moved = HoldingGetPopulation(d) * (1 + Random(3)) / 100;
        HoldingSubPopulation(d, moved);
        HoldingAddPopulation(seat, moved);
        HoldingSubSupport(d, 1 + Random(3));
        message = 41;
    } else {
        HoldingSubWarFunds(seat, 4000);
        // Larger holdings lose less: at scale 3 the divisor is 4, so defence drops by 2 or 3 and
        // rice by 200 to 224.
        const uint32_t q = HoldingGetScale(d) + 1;
        HoldingSubDefence(d, (10 + Random(5)) / q);
        HoldingSubArmyRice(d, (800 + Random(100)) / q);
        HoldingSubGuns(d, (20 + Random(5)) / q);
        HoldingSubHorses(d, (80 + Random(20)) / q);
        message = 42;
    }
    // The player hears of it always when he is the holding's lord, but for the rest of his clan
    // only with detailed reports on.
    if ((HoldingGetOwnerClan(d) == OfficerGetClan(0) && GameStateIsNinjaReportDetailed()) || HoldingGetLord(d) == 0) {
        ReportSetText(0, HoldingGetLabel(d, 1));
        ReportSay(SPEAKER_NINJA, message);
    }
}

uint32_t PickHoldingIn(TargetArea area, uint32_t t, uint32_t flags, uint32_t (*score)(uint32_t h)) {
    // Reset first, so that a query without a match yields HOLDING_COUNT and not the pick of an
    // earlier one.
    QueryPicks.holdings.lowest = QueryPicks.holdings.highest = HOLDING_COUNT;
    switch (area) {
    case AREA_CLAN:
        QueryHoldingsOfClan(flags, t, score, nullptr);
        break;
    case AREA_PROVINCE:
        QueryHoldingsInProvince(flags, t, score, nullptr);
        break;
    case AREA_REGION:
        QueryHoldingsInRegion(flags, t, score, nullptr);
        break;
    case AREA_ALL:
        QueryAllHoldings(flags, score, nullptr);
        break;
    default:
        return HOLDING_COUNT;
    }
    return (flags & QUERY_PICK_LOWEST) ? QueryPicks.holdings.lowest : QueryPicks.holdings.highest;
}

// Goes by the lord alone, whatever clan owns the holding. The caller's array needs HOLDING_COUNT +
// 1 entries for the end mark.
uint32_t ListHoldingsOfLord(uint32_t lord, uint16_t* out) {
    uint16_t all[HOLDING_COUNT + 1];
    const uint32_t n = ListAllHoldings(kSeatKinds | HQ_NOT_FLAG4, all);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (HoldingGetLord(all[i]) == lord) out[count++] = all[i];
    out[count] = HOLDING_COUNT;
    return count;
}
