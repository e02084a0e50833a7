/*
 * Works out which targets each kind of mission can be given, as id lists in Council.candidates,
 * and which holdings the player may attack. MissionTargetCandidates first sets Council.clan to the
 * player's clan, since the relation and duplicate tests compare against it, then picks one test
 * per kind and runs it over holdings or clans. A daimyo may choose among those that qualify; for
 * several kinds a lesser lord is held to the war goal or to his own order instead. The lists share
 * one array, so a result must be used before the next check runs.
 */
#include "lord/mission_target_checks.h"

#include "lord/mission_rules.h"
#include "shell/work_buffers.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/travel_tables.h"

namespace {

// Shares the return value with a list's length, so it can mean impossible only while lists stay
// shorter than 255 entries.
constexpr uint32_t kImpossible = TARGET_CHECK_IMPOSSIBLE;
constexpr uint32_t kNone = 255;
// The ceilings are the last values that still pass, as they are compared with <=: 59999 guns allow
// a purchase, 60000 do not.
constexpr uint32_t kFundsCeiling = 9999999;
constexpr uint32_t kStoresCeiling = 59999;

uint32_t Home() { return Council.homeHolding; }
bool IsDaimyo() { return PersonGetRank(0) == RANK_DAIMYO; }
bool CanPay() { return HoldingGetWarFunds(Home()) >= MISSION_BUDGET; }
// Success is 0, not 1, because these kinds have no list to count.
uint32_t Possible(bool yes) { return yes ? 0 : kImpossible; }

bool Unrelated(uint32_t owner) { return ClanGetRelation(owner, Council.clan) == CLAN_RELATION_NONE; }

// The holdings passing test, into the candidates; impossible when none.
template <typename Test>
uint32_t ListHoldings(Test test) {
    // Entries are written from slot 0 in id order; only the first n belong to this call, and what
    // lies beyond them is left from earlier lists.
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (test(h)) Council.candidates[n++] = h;
    return n != 0 ? n : kImpossible;
}

template <typename Test>
uint32_t ListClans(Test test) {
    uint32_t n = 0;
    for (uint32_t c = 0; c < CLAN_COUNT; ++c)
        if (test(c)) Council.candidates[n++] = c;
    return n != 0 ? n : kImpossible;
}

// The player's own holdings not in battle and not yet the target of kind,
// passing test; nothing when the home holding cannot pay.
template <typename Test>
uint32_t OwnWorkHoldings(uint32_t kind, Test test) {
    // The home holding pays wherever the work is done, so its funds rule out the whole kind at
    // once: 2999 fails, 3000 passes.
    if (!CanPay()) return kImpossible;
    return ListHoldings([&](uint32_t h) {
        return HoldingGetLord(h) == 0 && !HoldingIsInBattle(h) && test(h) && !MissionTargetTaken(kind, h);
    });
}

bool OwnsHoldingWhere(uint32_t c, bool (*test)(uint32_t)) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == c && test(h)) return true;
    return false;
}

uint32_t CheckLureClan() {
    if (IsDaimyo())
        return ListClans([](uint32_t c) {
            return OwnsHoldingWhere(c, [](uint32_t h) { return IsForeignHolding(h, 1) != 0; }) &&
                   !MissionTargetTaken(MISSION_LURE_PEOPLE, c);
        });
    if (OfficerGetMissionKind(0) != ORDER_DESTROY_CLAN) return kImpossible;
    uint32_t c = OfficerGetMissionTarget(0);
    // The order's target must be a clan id; that clan is then the one candidate, unless an officer
    // already holds this kind against it.
    if (!ClanIdValid(c) || MissionTargetTaken(MISSION_LURE_PEOPLE, c)) return kImpossible;
    Council.candidates[0] = c;
    return 1;
}

uint32_t CheckSabotage() {
    if (!CanPay()) return kImpossible;
    if (IsDaimyo())
        return ListHoldings([](uint32_t h) {
            return IsForeignHolding(h, 1) && HoldingGetDefence(h) > 0 && HoldingGetGuns(h) > 0 &&
                   HoldingGetHorses(h) > 0 && HoldingGetArmyRice(h) > 0 && Unrelated(HoldingGetOwnerClan(h));
        });
    if (!CouncilHasWarGoal()) return kImpossible;
    return ListHoldings([](uint32_t h) {
        return IsCouncilWarTarget(h) && HoldingIsReachable(h) && Unrelated(HoldingGetOwnerClan(h)) &&
               !MissionTargetTaken(MISSION_SABOTAGE, h);
    });
}

uint32_t CheckSurveyClan() {
    return ListClans([](uint32_t c) {
        if (c == Council.clan || !Unrelated(c)) return false;
        uint32_t owned = 0;
        bool free = false;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            if (HoldingGetOwnerClan(h) != c) continue;
            ++owned;
            free = free || !HoldingIsInBattle(h);
        }
        // A clan passes with three holdings of which one is out of battle; two holdings fail even
        // if both are at peace.
        return owned >= 3 && free;
    });
}

uint32_t CheckTreatClan() {
    if (!IsDaimyo()) return kImpossible;
    return ListClans([](uint32_t c) {
        // The sentiment is read from c towards the council clan. One holding must be both
        // reachable and out of battle; two holdings meeting one condition each do not count.
        return !ClanIsDestroyed(c) && c != Council.clan && Unrelated(c) &&
               ClanGetSentiment(c, Council.clan) != SENTIMENT_ALLIED && !ClanHasArmyOut(c) &&
               OwnsHoldingWhere(c, [](uint32_t h) { return !HoldingIsInBattle(h) && HoldingIsReachable(h) != 0; });
    });
}

uint32_t CheckWinLord() {
    if (IsDaimyo())
        return ListHoldings([](uint32_t h) {
            // Reach is not asked for (0), so a distant lord qualifies too.
            return IsForeignHolding(h, 0) && IsLordResidentHolding(h) && Unrelated(HoldingGetOwnerClan(h)) &&
                   !MissionTargetTaken(MISSION_WIN_LORD, h);
        });
    if (!CouncilHasWarGoal()) return kImpossible;
    return ListHoldings([](uint32_t h) {
        return IsCouncilWarTarget(h) && IsLordResidentHolding(h) && Unrelated(HoldingGetOwnerClan(h)) &&
               !MissionTargetTaken(MISSION_WIN_LORD, h);
    });
}

}  // namespace

// Reach is tested only for needReach exactly 1 and reads the last flood, which must have run
// earlier. A holding whose owner is no valid clan id does not count as foreign.
uint32_t IsForeignHolding(uint32_t h, uint32_t needReach) {
    Council.clan = OfficerGetClan(0);
    if (needReach == 1 && !HoldingIsReachable(h)) return 0;
    uint32_t owner = HoldingGetOwnerClan(h);
    if (owner == Council.clan || !ClanIdValid(owner) || HoldingIsInBattle(h)) return 0;
    return 1;
}

// Comparing the kind along with the target keeps holding 5 and clan 5 apart. Officer 0 is scanned
// too, so the player's own mission also takes a target.
uint32_t MissionTargetTaken(uint32_t kind, uint32_t target) {
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (OfficerGetClan(o) == Council.clan && OfficerGetMissionKind(o) == kind &&
            OfficerGetMissionTarget(o) == target)
            return 1;
    return 0;
}

uint32_t IsLordResidentHolding(uint32_t h) {
    uint32_t lord = HoldingGetLord(h);
    return PersonIdValid(lord) && !PersonIsStoryProtected(lord) && PersonGetRank(lord) != RANK_DAIMYO &&
                   OfficerGetResidence(lord) == h
               ? 1
               : 0;
}

uint32_t MissionTargetCandidates(uint32_t kind) {
    Council.clan = OfficerGetClan(0);
    const uint32_t home = Home();
    switch (kind) {
    case MISSION_FIND_TALENT:
    case MISSION_WIN_OFFICERS:
        return 0;
    case MISSION_SCOUT_HOLDING:
        return ListHoldings([](uint32_t h) { return IsForeignHolding(h, 1) && HoldingGetIntelTimer(h) == 0; });
    case MISSION_LURE_PEOPLE:
        return CheckLureClan();
    case MISSION_BUY_RICE:
        return Possible(CanPay() && HoldingGetArmyRice(home) <= kFundsCeiling);
    case MISSION_SELL_RICE:
        return Possible(HoldingGetArmyRice(home) >= RICE_SALE_AMOUNT && HoldingGetWarFunds(home) <= kFundsCeiling);
    case MISSION_BUY_HORSES:
        return Possible(CanPay() && HoldingGetHorses(home) <= kStoresCeiling);
    case MISSION_BUY_GUNS:
        return Possible(CanPay() && HoldingGetGuns(home) <= kStoresCeiling);
    case MISSION_BUY_CANNONS:
        return Possible(CanPay() && GameStateGetStoryValue(10) == 1 && HoldingGetCannons(home) < 99);
    case MISSION_FARMING:
        return OwnWorkHoldings(kind, [](uint32_t h) {
            return !HoldingIsFarmingBarred(h) && HoldingGetRiceYield(h) < HoldingGetRiceYieldMax(h);
        });
    case MISSION_COMMERCE:
        return OwnWorkHoldings(kind,
                               [](uint32_t h) { return !HoldingIsCommerceBarred(h) && HoldingGetCommerce(h) < 250; });
    case MISSION_MINING:
        return OwnWorkHoldings(
            kind, [](uint32_t h) { return !HoldingIsMiningBarred(h) && HoldingGetMine(h) < HoldingGetMineMax(h); });
    case MISSION_WALLS:
        return OwnWorkHoldings(kind, [](uint32_t h) {
            // The ceiling grows with scale: scale 0 gives 50 - 16 = 34, scale 1 gives 100 - 8 =
            // 92, and a holding at that figure drops out.
            return !HoldingIsBuildingBarred(h) && HoldingGetDefence(h) < DefenceCeiling(HoldingGetScale(h));
        });
    case MISSION_PUBLIC_ORDER:
        return OwnWorkHoldings(kind, [](uint32_t h) { return HoldingGetSupportPercent(h) <= 98; });
    case MISSION_LAND_SURVEY:
        return OwnWorkHoldings(kind, [](uint32_t h) {
            // Unlike farming, a yield already at its maximum still passes here.
            return !HoldingIsSurveyed(h) && HoldingGetRiceYield(h) <= HoldingGetRiceYieldMax(h);
        });
    case MISSION_SABOTAGE:
        return CheckSabotage();
    case MISSION_SURVEY_CLAN:
        return CheckSurveyClan();
    case MISSION_DIPLOMACY:
        return CheckTreatClan();
    case MISSION_COURT_WORK:
        return Possible(IsDaimyo() && ClanGetCourtContribution(Council.clan) < 255 &&
                        HoldingGetWarFunds(home) >= 10000);
    case MISSION_CONSCRIPTION:
        return Possible(CanPay() && HoldingGetSoldiers(home) <= kStoresCeiling);
    case MISSION_TRAINING:
        return OwnWorkHoldings(kind,
                               [](uint32_t h) { return HoldingGetSoldiers(h) > 0 && HoldingGetTraining(h) < 99; });
    case MISSION_WIN_LORD:
        return CheckWinLord();
    // An unlisted kind gives 0, the same answer as one possible without targets;
    // MissionTargetCheck tells them apart by the kind's flag.
    default:
        return 0;
    }
}

uint32_t MissionTargetCheck(uint32_t kind) {
    if (!MissionKindHas(kind, MT_TARGET_CHECK)) return 0;
    return MissionTargetCandidates(kind) != kImpossible ? 1 : 0;
}

uint32_t ListWarTargetHoldings() {
    Council.clan = OfficerGetClan(0);
    uint32_t n = 0;
    auto take = [&n](uint32_t h) {
        if (IsAttackableHolding(h)) Council.candidates[n++] = h;
    };
    if (IsDaimyo()) {
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) take(h);
    } else if (OfficerGetMissionTarget(0) != kNone) {
        // A war order without a target names nothing.
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (WarOrderNamesHolding(0, h)) take(h);
    }
    // The copy ends with HOLDING_COUNT, which is no holding's id, so the buffer needs n + 1 slots.
    // Without a buffer the count and the candidates still hold.
    if (uint16_t* ids = ScratchIdBuffer()) {
        for (uint32_t i = 0; i < n; ++i) ids[i] = static_cast<uint16_t>(Council.candidates[i]);
        ids[n] = HOLDING_COUNT;
    }
    return n;
}
