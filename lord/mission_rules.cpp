/*
 * Works out what the council is striving for, which target each mission kind would have, which
 * missions the player is offered, and what changes when one is given or cancelled. The goal comes
 * from CurrentCouncilGoal; the finders test holdings, clans or persons against it and end in
 * CouncilFinder. FindCouncilTargets stores one target per kind, and these must be in place before
 * a target is shown or a mission given to the player. BuildOfferedMissions only asks whether a
 * target exists. Council.candidates is scratch space shared by the searches, so a new search
 * overwrites the last one.
 */
#include "lord/mission_rules.h"

#include <utility>

#include "engine/format.h"
#include "engine/random.h"
#include "lord/mission_target_checks.h"
#include "shell/message_window.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/travel_tables.h"

namespace {

// Also fits a byte, so the mark for nothing found survives the narrowing in FindCouncilTargets.
constexpr uint32_t kNone = 255;
constexpr uint32_t kFundsCeiling = 9999999;
constexpr uint32_t kMessageTalentSearch = 201;

uint32_t Home() { return Council.homeHolding; }

// Id 0 is the player, both as person and as officer.
uint32_t PlayerRank() { return PersonGetRank(0); }

// The player's superior is not a daimyo in the free-character scenario: the
// superior's standing order leads the council.
bool SuperiorLeads() { return GameStateIsFreeMode() && PersonGetRank(OfficerGetSuperior(0)) != RANK_DAIMYO; }

// Any relation other than none, whatever its sort, keeps a clan out of war targets and treaty
// candidates.
bool Unrelated(uint32_t owner) { return ClanGetRelation(owner, Council.clan) == CLAN_RELATION_NONE; }

// Draws from the first n candidates; an empty list is caught before a random number below 0 is
// asked for.
uint32_t PickRandom(uint32_t n) { return n == 0 ? kNone : Council.candidates[Random(n)]; }

// Holdings of the work finders: within the target limit, not in battle.
bool NearWorkHolding(uint32_t h) {
    return IsClanWorkHolding(h) && !HoldingIsInBattle(h) && HoldingWithinDays(h, TARGET_DAYS_LIMIT);
}

// The values are unsigned, so a plain 5 - 7 would wrap to a huge number; here it gives 0.
uint32_t FloorSub(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

// Collects the holdings passing test into the candidates; their number.
template <typename Test>
uint32_t CollectHoldings(Test test) {
    // Filling starts again at slot 0, so a test must not run a search of its own while this loop
    // is going.
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (test(h)) Council.candidates[n++] = h;
    return n;
}

template <typename Test>
uint32_t RandomHolding(Test test) {
    return PickRandom(CollectHoldings(test));
}

template <typename Test>
uint32_t NearestHolding(Test test) {
    // Only the count is handed on; the holdings themselves wait in Council.candidates.
    uint32_t n = CollectHoldings(test);
    return n == 0 ? kNone : PickNearestHolding(n);
}

// The war finders: a war goal and a war target that passes test.
template <typename Test>
uint32_t NearestWarTarget(Test test) {
    // Without a war goal IsCouncilWarTarget can accept holdings of any unrelated clan, so the goal
    // has to be settled first.
    if (!CouncilHasWarGoal()) return kNone;
    return NearestHolding([&](uint32_t h) { return IsCouncilWarTarget(h) && test(h); });
}

// Counts either officers up to elder who could be won over, leaving out those with righteousness
// 3, or ronin neither acquainted nor scouted. The ill, the dead, those yet to appear and the
// story-protected count in neither case.
uint32_t CountTalent(bool officers) {
    uint32_t n = 0;
    for (uint32_t p = 0; p < OFFICER_COUNT; ++p) {
        if (PersonIsIll(p) || PersonIsDead(p) || !PersonHasAppeared(p) || PersonIsStoryProtected(p)) continue;
        if (officers) {
            if (PersonGetRank(p) > RANK_ELDER || PersonIsEventHeld(p) || PersonIsInArmy(p) || PersonIsOnMission(p) ||
                OfficerGetRighteousness(p) == 3)
                continue;
        } else if (PersonGetRank(p) != RANK_RONIN || PersonIsAcquainted(p) || PersonIsScouted(p)) {
            continue;
        }
        ++n;
    }
    return n;
}

// The clan of kind 20: the one the standing order or the clan strategy names.
uint32_t GoalClan() {
    if (GameStateIsFreeMode()) {
        uint32_t s = OfficerGetSuperior(0);
        return OfficerGetMissionKind(s) == ORDER_DESTROY_CLAN ? OfficerGetMissionTarget(s) : kNone;
    }
    return ClanGetStrategy(Council.clan) == CLAN_ATTACK_CLAN ? ClanGetStrategyTarget(Council.clan) : kNone;
}

// The goal clan is worth a survey while at least two of its holdings are wholly unknown. Knowing
// just one of town, garrison or stores takes a holding out of the count.
uint32_t FindClanToSurvey() {
    uint32_t c = GoalClan();
    if (!ClanIdValid(c)) return kNone;
    uint32_t unknown = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == c && HoldingGetIntelTown(h) == 0 && HoldingGetIntelGarrison(h) == 0 &&
            HoldingGetIntelStores(h) == 0)
            ++unknown;
    return unknown >= 2 ? c : kNone;
}

// The candidates here are clan ids, not holdings. ClanHasArmyOut also answers for the council's
// own clan, so one active army of ours in its range rules out every treaty.
uint32_t FindClanToTreat() {
    if (GameStateIsFreeMode()) return kNone;
    uint32_t n = 0;
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        if (c == Council.clan || !Unrelated(c) || ClanGetSentiment(c, Council.clan) == SENTIMENT_ALLIED ||
            ClanHasArmyOut(c))
            continue;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetOwnerClan(h) == c && !HoldingIsInBattle(h) && HoldingWithinDays(h, TARGET_DAYS_LIMIT)) {
                Council.candidates[n++] = c;
                // One holding near enough is sufficient; going on would list the clan again and
                // raise its chance in the draw.
                break;
            }
    }
    return PickRandom(n);
}

}  // namespace

// Translates an officer's standing order into the matching clan strategy, so that both sources of
// a goal can go through the same switches. Other orders give kNone.
uint32_t StandingOrderGoal(uint32_t officer) {
    switch (OfficerGetMissionKind(officer)) {
    case ORDER_TAKE_HOLDING:
        return CLAN_ATTACK_HOLDING;
    case ORDER_TAKE_PROVINCE:
        return CLAN_UNIFY_PROVINCE;
    case ORDER_TAKE_REGION:
        return CLAN_UNIFY_REGION;
    case ORDER_DESTROY_CLAN:
        return CLAN_ATTACK_CLAN;
    default:
        return kNone;
    }
}

// The goal has three sources, tried in order: the superior's order when he leads, the clan
// strategy when the player does not preside, and otherwise the player's own order. Only the first
// sets fromSuperior, which IsCouncilWarTarget needs to treat a missing goal differently.
CouncilGoal CurrentCouncilGoal() {
    if (SuperiorLeads()) {
        uint32_t s = OfficerGetSuperior(0);
        return {StandingOrderGoal(s), OfficerGetMissionTarget(s), true};
    }
    if (!PlayerPresides()) return {ClanGetStrategy(Council.clan), ClanGetStrategyTarget(Council.clan), false};
    return {StandingOrderGoal(0), OfficerGetMissionTarget(0), false};
}

uint32_t CouncilHasWarGoal() {
    switch (CurrentCouncilGoal().goal) {
    case CLAN_ATTACK_HOLDING:
    case CLAN_ATTACK_CLAN:
    case CLAN_UNIFY_PROVINCE:
    case CLAN_UNIFY_REGION:
    case CLAN_UNIFY_COUNTRY:
        return 1;
    default:
        return 0;
    }
}

// Not the opposite of CouncilHasWarGoal: unless the superior leads, it reads the clan strategy
// even when the player presides, and only the three guarding strategies count as no war.
uint32_t CouncilHasNoWarAgenda() {
    if (SuperiorLeads()) return MissionKindHas(OfficerGetMissionKind(OfficerGetSuperior(0)), MT_WAR_ORDER) ? 0 : 1;
    switch (ClanGetStrategy(Council.clan)) {
    case CLAN_GUARD_TERRITORY:
    case CLAN_GUARD_PROVINCE:
    case CLAN_GUARD_REGION:
        return 1;
    default:
        return 0;
    }
}

uint32_t IsCouncilWarTarget(uint32_t h) {
    CouncilGoal g = CurrentCouncilGoal();
    // A leading superior without an order of conquest leaves no target at all; a missing goal from
    // the other sources falls to the default case below.
    if (g.fromSuperior && g.goal == kNone) return 0;
    bool fits;
    switch (g.goal) {
    case CLAN_ATTACK_HOLDING:
        fits = h == g.target;
        break;
    case CLAN_ATTACK_CLAN:
        fits = HoldingGetOwnerClan(h) == g.target;
        break;
    case CLAN_UNIFY_PROVINCE:
        fits = HoldingGetProvince(h) == g.target;
        break;
    case CLAN_UNIFY_REGION:
        fits = ProvinceGetRegion(HoldingGetProvince(h)) == g.target;
        break;
    // Unifying the country accepts any holding here, and so does a goal that is not one of
    // conquest; the owner tests below still apply.
    default:
        fits = true;
        break;
    }
    if (!fits) return 0;
    uint32_t owner = HoldingGetOwnerClan(h);
    // Distance does not matter when the player presides. The owner must be a real clan, which
    // rules out holdings without one.
    return (HoldingWithinDays(h, TARGET_DAYS_LIMIT) || PlayerPresides()) && ClanIdValid(owner) &&
                   owner != Council.clan && !HoldingIsInBattle(h) && Unrelated(owner)
               ? 1
               : 0;
}

// Relations are not looked at, so an ally's holding passes too; IsAttackableHolding adds that
// test.
uint32_t IsEnemyHolding(uint32_t h) {
    uint32_t owner = HoldingGetOwnerClan(h);
    return HoldingGetKind(h) != HOLDING_TOWN && !HoldingIsEmptyCastle(h) && ClanIdValid(owner) && owner != Council.clan
               ? 1
               : 0;
}

// Multiplied before dividing, which keeps the loss to the final rounding: 1000 soldiers give 666.
uint32_t HomeSoldiersTwoThirds() { return HoldingGetSoldiers(Home()) * 2 / 3; }

// The larger the scale, the higher the roll can go, so the answer may differ between calls. With
// 9000 soldiers at home the measure is 6000; against 2500 at scale 2 the rolls ask for 2500, 5000
// or 7500, and the first two pass.
uint32_t IsWeakerHolding(uint32_t h) {
    uint32_t r = Random(HoldingGetScale(h) + 1);
    return HomeSoldiersTwoThirds() >= (r + 1) * HoldingGetSoldiers(h) ? 1 : 0;
}

// A player above elder skips the strength roll, and a presiding one may attack holdings his clan
// spares. Up to elder the result can change from call to call.
uint32_t IsAttackableHolding(uint32_t h) {
    return IsEnemyHolding(h) && HoldingIsReachable(h) && (PlayerRank() > RANK_ELDER || IsWeakerHolding(h)) &&
                   (!HoldingIsSparedByPlayerClan(h) || PlayerPresides()) && !HoldingIsInBattle(h) &&
                   Unrelated(HoldingGetOwnerClan(h))
               ? 1
               : 0;
}

// An active army of the council's clan counts as well as one of clan c. Army 0 is left out of the
// search.
uint32_t ClanHasArmyOut(uint32_t c) {
    for (uint32_t a = 1; a < ARMY_COUNT; ++a) {
        if (!ArmyIsActive(a)) continue;
        uint32_t clan = ArmyGetClan(a);
        if (clan == c || clan == Council.clan) return 1;
    }
    return 0;
}

uint32_t ArmyAtHomeHolding() {
    uint32_t x = HoldingGetMapX(Home());
    uint32_t y = HoldingGetMapY(Home());
    // A home without a valid map cell matches no army.
    if (!MapGridCellValid(x, y)) return 0;
    // Armies below 16 are not considered, and position alone decides.
    for (uint32_t a = 16; a < ARMY_COUNT; ++a)
        if (ArmyGetX(a) == x && ArmyGetY(a) == y) return 1;
    return 0;
}

// True for the same officer, for two under one leader, or when one leads the other. In the free
// mode nobody shares a faction, not even an officer with himself.
uint32_t SameFaction(uint32_t a, uint32_t b) {
    if (GameStateIsFreeMode()) return 0;
    if (a == b) return 1;
    uint32_t la = OfficerGetFactionLeader(a);
    uint32_t lb = OfficerGetFactionLeader(b);
    // The leader must be valid, or two officers without one would match through their equal empty
    // ids.
    return (OfficerIdValid(la) && la == lb) || lb == a || la == b ? 1 : 0;
}

// Ranks are squared so that high ones dominate: one officer of rank 5 adds 25, five of rank 1 add
// 5 together. Officer a is counted too if he is of this clan and no higher than elder.
uint32_t FactionStrength(uint32_t a) {
    if (GameStateIsFreeMode()) return 0;
    uint32_t sum = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        uint32_t rank = PersonGetRank(o);
        if (OfficerGetClan(o) == Council.clan && rank <= RANK_ELDER && SameFaction(a, o)) sum += rank * rank;
    }
    return sum;
}

// Work goes only to holdings run directly by the clan head, or by the player's superior in the
// free mode, with no deputy in place.
uint32_t IsClanWorkHolding(uint32_t h) {
    uint32_t lord = GameStateIsFreeMode() ? OfficerGetSuperior(0) : ClanGetHead(Council.clan);
    return HoldingGetDeputy(h) == PERSON_NONE && HoldingGetLord(h) == lord ? 1 : 0;
}

// Bigger garrisons can be trained further: 1500 soldiers stop at 59, 6000 at 89, and above 60000
// at 99. With 600 the subtraction would go below zero and gives 0; no soldiers are caught before
// the division.
uint32_t TrainingCeiling(uint32_t soldiers) { return soldiers == 0 ? 0 : FloorSub(99, 60000 / soldiers); }

// Scale 0 gives 50 - 16 = 34, scale 1 gives 100 - 8 = 92, scale 3 gives 200 - 4 = 196.
uint32_t DefenceCeiling(uint32_t scale) { return 50 * (scale + 1) - 16 / (scale + 1); }

uint32_t IsTrainingHolding(uint32_t h) {
    uint32_t soldiers = HoldingGetSoldiers(h);
    return IsClanWorkHolding(h) && HoldingGetFatigue(h) < 30 && !HoldingIsInBattle(h) &&
                   HoldingWithinDays(h, TARGET_DAYS_LIMIT) && soldiers >= 1500 &&
                   HoldingGetTraining(h) < TrainingCeiling(soldiers)
               ? 1
               : 0;
}

// Returns the id of a holding or clan, or a bare 0 meaning yes for kinds that only need a
// condition met. Since 0 may be an id as well, compare the result with kNone and never test it for
// truth. Several kinds draw at random, so a second call may name another target.
uint32_t CouncilFinder(uint32_t kind) {
    const uint32_t home = Home();
    switch (kind) {
    case MISSION_FIND_TALENT:
        return CountTalent(false) >= 2 ? 0 : kNone;
    case MISSION_SCOUT_HOLDING:
        // Outside the free mode scouting needs no war goal, because IsCouncilWarTarget then lets
        // other unrelated clans' holdings through.
        if (GameStateIsFreeMode() && !CouncilHasWarGoal()) return kNone;
        return NearestHolding([](uint32_t h) { return IsCouncilWarTarget(h) && HoldingGetIntelTimer(h) == 0; });
    case MISSION_LURE_PEOPLE: {
        // Reads the clan strategy itself, not CurrentCouncilGoal, so a superior's order to destroy
        // a clan does not open this kind.
        uint32_t target = ClanGetStrategyTarget(Council.clan);
        return ClanGetStrategy(Council.clan) == CLAN_ATTACK_CLAN && target != kNone ? target : kNone;
    }
    case MISSION_BUY_RICE:
        return HoldingGetArmyRice(home) < 10000000 ? 0 : kNone;
    case MISSION_SELL_RICE:
        return HoldingGetArmyRice(home) >= 30000 && HoldingGetWarFunds(home) <= kFundsCeiling ? 0 : kNone;
    case MISSION_BUY_HORSES:
        return HoldingGetHorses(home) < 60000 ? 0 : kNone;
    case MISSION_BUY_GUNS:
        return HoldingGetGuns(home) < 60000 ? 0 : kNone;
    case MISSION_BUY_CANNONS:
        return GameStateGetStoryValue(10) == 1 && HoldingGetCannons(home) < 99 ? 0 : kNone;
    // Work is offered only with more than 10 still to gain. At a maximum of 10 or less the limit
    // becomes 0 and no yield lies below it.
    case MISSION_FARMING:
        return RandomHolding([](uint32_t h) {
            return NearWorkHolding(h) && !HoldingIsFarmingBarred(h) &&
                   HoldingGetRiceYield(h) < FloorSub(HoldingGetRiceYieldMax(h), 10);
        });
    case MISSION_COMMERCE:
        return RandomHolding([](uint32_t h) {
            return NearWorkHolding(h) && !HoldingIsCommerceBarred(h) && HoldingGetCommerce(h) < 243;
        });
    case MISSION_MINING:
        return RandomHolding([](uint32_t h) {
            return NearWorkHolding(h) && !HoldingIsMiningBarred(h) &&
                   HoldingGetMine(h) < FloorSub(HoldingGetMineMax(h), 7);
        });
    case MISSION_WALLS:
        return RandomHolding([](uint32_t h) {
            return NearWorkHolding(h) && !HoldingIsBuildingBarred(h) &&
                   HoldingGetDefence(h) < DefenceCeiling(HoldingGetScale(h));
        });
    case MISSION_PUBLIC_ORDER:
        return RandomHolding([](uint32_t h) { return NearWorkHolding(h) && HoldingGetSupportPercent(h) < 99; });
    case MISSION_LAND_SURVEY:
        return RandomHolding([](uint32_t h) {
            uint32_t max = HoldingGetRiceYieldMax(h);
            // A maximum under 7 passes whatever the yield, which also keeps max - 7 from wrapping.
            return NearWorkHolding(h) && !HoldingIsSurveyed(h) && (max < 7 || HoldingGetRiceYield(h) < max - 7);
        });
    case MISSION_SABOTAGE:
        return NearestWarTarget([](uint32_t h) { return HoldingGetDefence(h) >= 20; });
    case MISSION_SURVEY_CLAN:
        return FindClanToSurvey();
    case MISSION_DIPLOMACY:
        return FindClanToTreat();
    case MISSION_COURT_WORK:
        return !GameStateIsFreeMode() && ClanGetCourtContribution(Council.clan) < 255 &&
                       HoldingGetWarFunds(home) >= 10000 && HoldingWithinDays(COURT_HOLDING, COURT_DAYS_LIMIT)
                   ? COURT_HOLDING
                   : kNone;
    case MISSION_WIN_OFFICERS:
        return CountTalent(true) >= 2 ? 0 : kNone;
    case MISSION_CONSCRIPTION:
        return HoldingGetSoldiers(home) < 55000 ? 0 : kNone;
    case MISSION_TRAINING:
        // Home comes first while its training is under 70. After that it only joins the random
        // draw: with 6000 soldiers and training 75 it still lies below its ceiling of 89.
        if (IsTrainingHolding(home) && HoldingGetTraining(home) < 70) return home;
        return RandomHolding(IsTrainingHolding);
    case MISSION_WIN_LORD:
        return NearestWarTarget([](uint32_t h) {
            uint32_t lord = HoldingGetLord(h);
            // The lord must be living in the holding itself, and a daimyo cannot be won.
            return PersonIdValid(lord) && PersonGetRank(lord) != RANK_DAIMYO && OfficerGetResidence(lord) == h;
        });
    default:
        return kNone;
    }
}

// Kinds without a target stop here, so the finder's bare yes of 0 is not taken for holding or clan
// 0.
uint32_t FindCouncilTarget(uint32_t kind) {
    return MissionKindCouncilTarget(kind) != COUNCIL_TARGET_NONE ? CouncilFinder(kind) : kNone;
}

// Settles one target per kind, so that the text shown and the mission given to the player name the
// same one in spite of the random draws.
void FindCouncilTargets() {
    for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k) Council.targets[k] = static_cast<uint8_t>(FindCouncilTarget(k));
}

// Tells only whether a target exists; the one found is not kept. A presiding player is judged by
// MissionTargetCheck instead.
uint32_t FindMissionTarget(uint32_t kind) {
    if (PlayerPresides()) return MissionTargetCheck(kind);
    return CouncilFinder(kind) != kNone ? 1 : 0;
}

uint32_t MissionAlwaysOffered(uint32_t kind) { return PlayerPresides() && MissionKindHas(kind, MT_ERRAND) ? 1 : 0; }

uint32_t AttendeeOnMission(uint32_t kind) {
    // The count is capped at the size of the attendee table before it bounds the loop.
    uint32_t n = Council.attendeeCount < COUNCIL_ATTENDEES ? Council.attendeeCount : COUNCIL_ATTENDEES;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t o = Council.attendees[i];
        if (o != 0 && OfficerIdValid(o) && OfficerGetMissionKind(o) == kind) return o;
    }
    return kNone;
}

// The holder gives way if the kind weighs 3 or more in merit and he shares the player's faction,
// or if the kind itself is marked as yielded. In the free mode only the mark can do it.
uint32_t HolderYieldsMission(uint32_t kind, uint32_t b) {
    return (MissionKindGetMeritWeight(kind) >= 3 && SameFaction(0, b)) || MissionKindHas(kind, MT_YIELDED) ? 1 : 0;
}

// A purchase can be held by several officers at once, so it is let through before the holder is
// asked to yield.
uint32_t MissionBlockedByHolder(uint32_t kind) {
    if (PlayerPresides()) return 0;
    uint32_t b = AttendeeOnMission(kind);
    if (!OfficerIdValid(b)) return 0;
    if (MissionKindHas(kind, MT_PURCHASE)) return 0;
    return HolderYieldsMission(kind, b) ? 0 : 1;
}

uint32_t MissionBudget(uint32_t kind) { return MissionKindHas(kind, MT_BUDGET) ? MISSION_BUDGET : 0; }

// Adds up this kind and the n already listed, then wants one more full budget left over. With two
// budgeted kinds listed and a third asked about, the home holding needs four budgets; a kind that
// costs nothing would need three.
uint32_t MissionAffordable(uint32_t kind, uint32_t n) {
    if (PlayerPresides()) return 1;
    uint32_t spent = MissionBudget(kind);
    for (uint32_t i = 0; i < n && i < COUNCIL_KINDS; ++i) spent += MissionBudget(Council.offered[i]);
    return FloorSub(HoldingGetWarFunds(Home()), spent) >= MISSION_BUDGET ? 1 : 0;
}

uint32_t BuildOfferedMissions() {
    for (uint8_t& k : Council.offered) k = COUNCIL_EMPTY;
    const bool playerIsLord = HoldingGetLord(Home()) == 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < COUNCIL_KINDS; ++i) {
        uint32_t kind = OfferableMissionKind(i);
        if (kind == kNone) continue;
        // Errands of a presiding player skip the other tests and the limit of 11. For the rest,
        // funds are weighed against what is already listed, so earlier kinds have first claim on
        // them.
        bool listed =
            MissionAlwaysOffered(kind) ||
            (MissionKindGetCategory(kind) == Council.category && MissionKindGetMinimumRank(kind) <= RANK_ELDER &&
             FindMissionTarget(kind) && !MissionBlockedByHolder(kind) && MissionAffordable(kind, n) &&
             MissionKindGetOfferClass(kind) == 1 && (playerIsLord || n < 11));
        if (listed) Council.offered[n++] = static_cast<uint8_t>(kind);
    }
    // Puts the highest minimum rank first.
    for (uint32_t j = 0; j + 1 < n; ++j) {
        // These two kinds are not exchanged with a later slot, though an earlier slot can still
        // pull them forward.
        if (Council.offered[j] == MISSION_SURVEY_RICE || Council.offered[j] == MISSION_SURVEY_HORSES) continue;
        for (uint32_t k = j + 1; k < n; ++k)
            if (MissionKindGetMinimumRank(Council.offered[j]) < MissionKindGetMinimumRank(Council.offered[k]))
                std::swap(Council.offered[j], Council.offered[k]);
    }
    // Marks belong to slots, so they are set after the sorting. A kind above the player's rank
    // stays listed but locked, and slots past the end are cleared.
    for (uint32_t j = 0; j < COUNCIL_KINDS; ++j)
        Council.lockMarks[j] = j < n && PlayerRank() < MissionKindGetMinimumRank(Council.offered[j]) ? 1 : 0;
    return n;
}

void MissionBudgetText(uint32_t kind, char* buffer, size_t capacity) {
    uint32_t budget = MissionBudget(kind);
    // Tested before the budget because a sale is stated in rice, not money.
    if (kind == MISSION_SELL_RICE)
        FormatText(buffer, capacity, "3000石");
    else if (budget != 0)
        FormatText(buffer, capacity, "%4d贯", budget);
    else
        FormatText(buffer, capacity, "----");
}

void MissionTargetText(uint32_t kind, char* buffer, size_t capacity) {
    uint32_t target = kind < COUNCIL_KINDS ? Council.targets[kind] : kNone;
    switch (MissionKindCouncilTarget(kind)) {
    case COUNCIL_TARGET_HOLDING:
        FormatText(buffer, capacity, "%s", HoldingGetLabel(target, 1));
        return;
    case COUNCIL_TARGET_CLAN:
        FormatText(buffer, capacity, "%s", ClanGetName(target));
        return;
    default:
        FormatText(buffer, capacity, "----");
        return;
    }
}

// Takes the cost from the home holding at once, rice for a sale and funds otherwise, and records
// it as the mission amount. Days, result and target are set afresh. The player's two mission
// values hold funds in 0 and rice in 1.
void AssignMission(uint32_t officer, uint32_t kind) {
    const bool player = officer == 0;
    OfficerSetMissionKind(officer, kind);
    OfficerSetMissionDaysLeft(officer, 81);
    OfficerSetMissionResult(officer, 0);
    uint32_t amount;
    if (kind == MISSION_SELL_RICE) {
        HoldingSubArmyRice(Home(), RICE_SALE_AMOUNT);
        amount = RICE_SALE_AMOUNT;
        if (player) {
            PlayerStateSetMissionValue(0, 0);
            PlayerStateSetMissionValue(1, RICE_SALE_AMOUNT);
        }
    } else {
        amount = MissionBudget(kind);
        HoldingSubWarFunds(Home(), amount);
        if (player) {
            PlayerStateSetMissionValue(0, static_cast<int32_t>(amount));
            PlayerStateSetMissionValue(1, 0);
        }
    }
    OfficerSetMissionAmount(officer, amount);
    // The player gets the target stored earlier; anyone else gets a new search, which may draw
    // differently and overwrites the candidates.
    OfficerSetMissionTarget(officer, player && kind < COUNCIL_KINDS ? Council.targets[kind] : FindCouncilTarget(kind));
    PersonSetOnMission(officer, 1);
    // For the player's talent search, ronin he already knows and has not scouted count as found
    // from the start.
    if (!player || kind != MISSION_FIND_TALENT) return;
    int32_t found = 0;
    for (uint32_t p = 0; p < OFFICER_COUNT; ++p) {
        if (PersonIsDead(p) || !PersonHasAppeared(p) || PersonGetRank(p) != RANK_RONIN || !PersonIsAcquainted(p) ||
            PersonIsScouted(p))
            continue;
        // Said once, at the first ronin found.
        if (found++ == 0) theMessageWindow.Say(kMessageTalentSearch);
        uint32_t d = OfficerGetDomestic(p), i = OfficerGetDiplomacy(p), m = OfficerGetMilitary(p),
                 c = OfficerGetCharm(p);
        // Squares favour one outstanding ability over even ones: 50, 60, 70 and 40 add 2500 + 3600
        // + 4900 + 1600 = 12600. The result was set to 0 above, so the sum starts clean.
        OfficerAddMissionResult(0, d * d + i * i + m * m + c * c);
    }
    // Replaces the 0 stored above, so it has to come after the common part.
    PlayerStateSetMissionValue(1, found);
}

void CancelMission(uint32_t officer) {
    // Amount and kind are read before the setters below wipe them.
    uint32_t amount = OfficerGetMissionAmount(officer);
    uint32_t kind = OfficerGetMissionKind(officer);
    OfficerSetMissionKind(officer, kNone);
    PersonSetOnMission(officer, 0);
    OfficerSetMissionAmount(officer, 0);
    // The amount of a sale is rice, so it must not be added to the funds.
    if (kind != MISSION_SELL_RICE) HoldingAddWarFunds(Home(), amount);
}

void ClearAttendeeMissions() {
    uint32_t n = Council.attendeeCount < COUNCIL_ATTENDEES ? Council.attendeeCount : COUNCIL_ATTENDEES;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t o = Council.attendees[i];
        // Castle lords and higher keep their missions. Unlike CancelMission, this returns no funds
        // for those it clears.
        if (!OfficerIdValid(o) || PersonGetRank(o) >= RANK_CASTLE_LORD) continue;
        OfficerSetMissionKind(o, kNone);
        PersonSetOnMission(o, 0);
        OfficerSetMissionAmount(o, 0);
    }
}

uint32_t MilitaryScore(uint32_t officer) {
    uint32_t sum = OfficerGetTacticsSkill(officer) + OfficerGetSchemingSkill(officer) +
                   OfficerGetNinjutsuSkill(officer) + OfficerGetMusketrySkill(officer) +
                   OfficerGetHorsemanshipSkill(officer) + OfficerGetMartialArtsSkill(officer) +
                   OfficerGetMilitary(officer);
    // Squaring leaves the order of officers as it is but widens the gaps: sums of 80 and 90 become
    // 6400 and 8100.
    return sum * sum;
}

// Sorts all candidates by military score, then only the best four by rank. If the five best have
// ranks 2, 5, 3, 1 and 6, they end as 5, 3, 2, 1 and 6: the fifth cannot rise into the four by
// rank alone.
void SortCommanderCandidates(uint32_t n) {
    if (n < 2) return;
    if (n > COUNCIL_HOLDINGS) n = COUNCIL_HOLDINGS;
    uint32_t* c = Council.candidates;
    for (uint32_t j = 0; j + 1 < n; ++j)
        for (uint32_t k = j + 1; k < n; ++k)
            if (MilitaryScore(c[j]) < MilitaryScore(c[k])) std::swap(c[j], c[k]);
    uint32_t m = n < 4 ? n : 4;
    for (uint32_t j = 0; j + 1 < m; ++j)
        for (uint32_t k = j + 1; k < m; ++k)
            if (PersonGetRank(c[j]) < PersonGetRank(c[k])) std::swap(c[j], c[k]);
}
