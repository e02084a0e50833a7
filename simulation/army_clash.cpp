/*
 * Resolves fighting between two armies and between an army and a holding, one day's losses at a
 * time. ArmyEngage and ArmyBeginSiege check that the sides are still hostile and set their state,
 * then ArmyClash or ArmySiegeDay deals the losses and decides whether a side gives way. A fallen
 * holding passes through HoldingFalls to ArmyCaptureHolding, which transfers it and then settles
 * the officers' orders. The order of these steps matters, because the helpers find a clan's head
 * and seat through the current owner, and the orders are judged by the new one.
 */
#include "simulation/army_clash.h"

#include <cstdio>

#include "engine/helpers.h"
#include "engine/random.h"
#include "simulation/endings.h"
#include "simulation/events.h"
#include "simulation/world_reports.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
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
// Missions on a holding that a capture settles by name.

uint32_t PlayerClan() { return OfficerGetClan(0); }

void EndAction(uint32_t a) {
    ArmySetPhase(a, 0);
    ArmySetChasingArmy(a, 0);
    ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    ArmySetDayAction(a, 2);
}

// The limits for a battle in the field: 499 troops are beaten whatever their morale. A siege uses
// the same troop and fatigue limits but already breaks an army whose morale is below 5.
bool ArmyFit(uint32_t a) { return ArmyGetTroops(a) >= 500 && ArmyGetFatigue(a) <= 90 && ArmyGetMorale(a) > 0; }

// The seat is not stored for the clan; it is wherever the head lives. Moving the head's residence
// therefore moves the seat, and a clan without a valid head has none.
uint32_t SeatOf(uint32_t clan) {
    uint32_t head = ClanGetHead(clan);
    return OfficerIdValid(head) ? OfficerGetResidence(head) : HOLDING_NONE;
}

uint32_t HeadOfOwner(uint32_t h) { return ClanGetHead(HoldingGetOwnerClan(h)); }

void EveryArmyDone() {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmySetDayAction(a, 2);
}

void Demote(uint32_t o) {
    PersonSetRank(o, RANK_ELDER);
    OfficerSetMissionKind(o, ORDER_NONE);
    OfficerSetStipend(o, 40);
}

// Leaves the holding with as many tenths of its soldiers as the leader's trait: 1,000 soldiers and
// a trait of 7 leave 700. Support of 60 or less is not lowered further.
void GarrisonRule(uint32_t a, uint32_t h) {
    HoldingSetSoldiers(h, HoldingGetSoldiers(h) * ArmyGetLeaderTrait(a) / 10);
    if (HoldingGetSupportPercent(h) > 60) HoldingSubSupport(h, 20 + Random(10));
}

// Walks the officers of holding h, dead and not yet appeared ones included.
template <typename Fn>
void ForEachOfficerOf(uint32_t h, Fn fn) {
    uint16_t list[OFFICER_COUNT + 1];
    // The list is complete before fn runs, so fn may change an officer's residence without
    // disturbing the walk.
    uint32_t n = QueryOfficersOfHolding(PQ_ALLOW_DEAD | PQ_ALLOW_UNAPPEARED, h, nullptr, list);
    for (uint32_t i = 0; i < n; ++i) fn(list[i]);
}

void RehomeArmies(uint32_t from, uint32_t to) {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyGetHomeHolding(a) == from) ArmySetHomeHolding(a, to);
}

// Holding s becomes the seat in place of h, which goes to clan `winner`.
void MoveSeat(uint32_t h, uint32_t s, uint32_t winner) {
    // Read now, because once h changes owner at the end this would give the winner's head.
    const uint32_t head = HeadOfOwner(h);
    const uint32_t lord = HoldingGetLord(s);
    if (lord != head) {
        if (OfficerIdValid(lord)) {
            Demote(lord);
            for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
                // The demoted lord's followers pass to their clan head, except ronin and daimyo.
                // When the lord is officer 0 his followers stay with him.
                if (OfficerGetSuperior(o) != lord || lord == 0) continue;
                uint32_t rank = PersonGetRank(o);
                if (rank != RANK_RONIN && rank != RANK_DAIMYO) OfficerSetSuperior(o, OfficerGetClanHead(o));
            }
        }
        HoldingSetLord(s, head);
    }
    HoldingSetDeputy(s, PERSON_NONE);
    // If the head lives in h he moves along with the others, and that is what makes s the seat for
    // SeatOf. Ronin stay behind.
    ForEachOfficerOf(h, [&](uint32_t o) {
        if (PersonGetRank(o) != RANK_RONIN) OfficerSetResidence(o, s);
    });
    RehomeArmies(h, s);
    HoldingSetOwnerClan(h, winner);
}

bool CellReachable(const uint8_t* reach, uint32_t h) {
    uint32_t x = HoldingGetMapX(h);
    uint32_t y = HoldingGetMapY(h);
    // The position is checked first, since a holding off the grid has no cell to look up.
    return MapGridCellValid(x, y) && reach[MapCellIndex(x, y)] != REACH_UNREACHED;
}

// The holdings of clan `clan` other than h whose cells the reach field of
// h's owner from h's cell marks; ended by HOLDING_COUNT.
uint32_t ListReachableHoldings(uint32_t h, uint32_t clan, uint32_t flags, uint16_t* out) {
    // The field lies in shared scratch memory, so it is used up here and only the ids are handed
    // out. The flood goes by h's present owner, which means the list must be made before h changes
    // hands.
    uint8_t* reach = WorldScratchReach();
    MapFloodReachable(HoldingGetMapX(h), HoldingGetMapY(h), HoldingGetOwnerClan(h), reach);
    uint16_t all[HOLDING_COUNT + 1];
    uint32_t n = ListHoldingsOfClan(flags, clan, all);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (all[i] != h && CellReachable(reach, all[i])) out[count++] = all[i];
    out[count] = HOLDING_COUNT;
    return count;
}

void Fail(uint32_t o) {
    OfficerSetMissionResult(o, MISSION_RESULT_FAILURE);
    OfficerSetMissionDaysLeft(o, 0);
}

// The player's result for an order whose goal was reached by army a.
void SetPlayerResult(uint32_t a) {
    OfficerSetMissionResult(0, ArmyGetCommander(a, 0) == 0 ? MISSION_RESULT_SUCCESS : MISSION_RESULT_FAILURE);
}

// Does nothing while some holding of the area has a valid owner who is not friendly to the
// officer's clan; holdings without an owner do not stand in the way. Once fulfilled, the order
// ends for the officer whether or not he led the army, but only the first commander earns merit:
// an area of 6 holdings gives 3,000. Only direct followers of officer 0 are reported.
void SettleAreaOrder(uint32_t o, uint32_t a, const uint16_t* area, uint32_t count, const char* areaName) {
    const uint32_t clan = OfficerGetClan(o);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t owner = HoldingGetOwnerClan(area[i]);
        if (ClanIdValid(owner) && !HoldingIsFriendlyTo(area[i], clan)) return;
    }
    if (o == 0) {
        SetPlayerResult(a);
        return;
    }
    const bool commands = ArmyGetCommander(a, 0) == o;
    const uint32_t merit = commands ? 500 * count : 0;
    if (commands) OfficerAddMerit(o, merit);
    if (OfficerGetSuperior(o) == 0) {
        ReportSetText(0, areaName);
        ReportSetText(3, PersonGetFullName(o));
        if (commands) {
            ReportSay(SPEAKER_NINJA, 84);
            ReportSetNumber(static_cast<int32_t>(merit));
            ReportSay(SPEAKER_NARRATION, 82);
        } else {
            ReportSay(SPEAKER_NINJA, 85);
        }
    }
    OfficerStandBy(o);
}

// Judges one officer's mission after army a has taken h. Province and region orders look at their
// whole area, other missions at their target holding or clan. It must run after the transfer,
// because every test reads the owner as it is now.
void SettleOfficerOrder(uint32_t o, uint32_t a, uint32_t h) {
    const uint32_t kind = OfficerGetMissionKind(o);
    const uint32_t target = OfficerGetMissionTarget(o);
    const uint32_t clan = OfficerGetClan(o);
    char name[32];
    uint16_t area[HOLDING_COUNT + 1];
    if (kind == ORDER_TAKE_PROVINCE) {
        std::snprintf(name, sizeof(name), "%s国", ProvinceGetName(target));
        SettleAreaOrder(o, a, area, ListHoldingsInProvince(kSeatKinds, target, area), name);
        return;
    }
    if (kind == ORDER_TAKE_REGION) {
        std::snprintf(name, sizeof(name), "%s地区", ProvinceGetRegionName(target));
        SettleAreaOrder(o, a, area, ListHoldingsInRegion(kSeatKinds, target, area), name);
        return;
    }
    const uint32_t targetKind = MissionKindGetTargetKind(kind);
    if (targetKind == MISSION_TARGET_HOLDING) {
        if (target != h) return;
        const bool friendly = HoldingIsFriendlyTo(h, clan);
        if (kind == MISSION_SCOUT_HOLDING || kind == MISSION_SABOTAGE) {
            // Work against a holding that is now one's own cannot be done.
            if (friendly) Fail(o);
        } else if (kind == MISSION_COURT_WORK) {
            // The court's work does not depend on who holds the town.
        } else if (kind == ORDER_TAKE_HOLDING) {
            if (!friendly) return;
            if (o == 0) {
                SetPlayerResult(a);
                return;
            }
            if (ArmyGetCommander(a, 0) != o && OfficerGetSuperior(o) == 0) {
                ReportSetText(3, PersonGetFullName(o));
                ReportSay(SPEAKER_NINJA, 87);
            }
            OfficerStandBy(o);
        } else if (HoldingGetOwnerClan(h) != clan) {
            // The remaining missions need the holding to belong to the officer's own clan, so they
            // fail once it has passed to another.
            Fail(o);
        }
        return;
    }
    if (targetKind == MISSION_TARGET_CLAN) {
        // A clan that still has a valid head keeps the mission running. Otherwise an order to
        // destroy it is fulfilled, whoever did it, and other missions against it fail.
        if (ClanIdValid(target) && OfficerIdValid(ClanGetHead(target))) return;
        if (kind != ORDER_DESTROY_CLAN) {
            Fail(o);
            return;
        }
        if (o == 0) {
            SetPlayerResult(a);
            return;
        }
        const bool commands = ArmyGetCommander(a, 0) == o;
        if (commands) OfficerAddMerit(o, 2000);
        if (OfficerGetSuperior(o) == 0) {
            ReportSetText(3, PersonGetFullName(o));
            if (commands) {
                ReportSay(SPEAKER_NINJA, 86);
                ReportSetNumber(2000);
                ReportSay(SPEAKER_NARRATION, 82);
            } else {
                ReportSay(SPEAKER_NINJA, 88);
            }
        }
        OfficerStandBy(o);
    }
}

}  // namespace

// The residence is read at this moment, so officers must have been moved out of a lost holding
// before their orders are settled.
void OfficerStandBy(uint32_t o) {
    OfficerSetMissionKind(o, ORDER_STAND_BY);
    OfficerSetMissionTarget(o, OfficerGetResidence(o));
    OfficerSetMissionDaysLeft(o, 0xFFFF);
}

// More than a test: when the armies are no longer hostile, both have their fight ended and are
// ordered home, and the caller must stop.
uint32_t ArmyClashStillHostile(uint32_t a, uint32_t b) {
    if (ArmyGetStanceTo(a, b) > STANCE_RELATED) return 1;
    EndAction(a);
    EndAction(b);
    return 0;
}

// As with two armies, a 0 means the siege has already been called off here: the holding's battle
// mark is cleared and the army ordered home.
uint32_t ArmySiegeStillHostile(uint32_t a, uint32_t h) {
    if (!HoldingIsFriendlyTo(h, ArmyGetClan(a))) return 1;
    HoldingSetInBattle(h, 0);
    EndAction(a);
    return 0;
}

void ArmyEngage(uint32_t a, uint32_t b) {
    if (!ArmyClashStillHostile(a, b)) return;
    ClanBreakOffRelations(ArmyGetClan(a), ArmyGetClan(b));
    ArmySetPhase(a, 1);
    ArmySetChasingArmy(a, 0);
    // While two armies fight, this field holds the opposing army's id instead of a holding's; the
    // chasing mark is 0 for the attacker and 1 for the other side.
    ArmySetTargetHolding(a, b);
    ArmySetPhase(b, 1);
    ArmySetChasingArmy(b, 1);
    ArmySetTargetHolding(b, a);
    RunEvents(TRIGGER_CLASH);
    ArmyClash(a, b);
}

// Deals one blow from n troops with training w. With n 2,000 and w 50, a target of 1,000 loses
// 2,000 × 100 / 5,000 = 40 troops, and with rice left its morale falls by 10,000 / 961 = 10. The
// added 1 avoids dividing by zero when no troops remain.
void ArmyStrike(uint32_t target, uint32_t n, uint32_t w) {
    ArmySubTroops(target, n * (w + 50) / 5000);
    const uint32_t troops = ArmyGetTroops(target);
    ArmySubRice(target, troops * 50 / 10000);
    ArmySubFunds(target, 50 + Random(100));
    // Tested after the day's rice is taken, so an army that runs out today already suffers the
    // doubled morale loss and the higher fatigue.
    const bool rice = ArmyGetRice(target) != 0;
    ArmySubMorale(target, n * (rice ? 5 : 10) / (troops + 1));
    ArmyAddFatigue(target, rice ? 5 + Random(11) : 10 + Random(21));
}

// Army a strikes first, and b strikes back only if it is still fit, with the troops it has left.
// Striking first is therefore a real advantage: a b broken by the first blow does a no harm.
void ArmyClash(uint32_t a, uint32_t b) {
    ArmyStrike(b, ArmyGetTroops(a), ArmyGetTraining(a));
    if (!ArmyFit(b)) {
        ArmyClashDecide(a, b);
        return;
    }
    ArmyStrike(a, ArmyGetTroops(b), ArmyGetTraining(b));
    if (ArmyFit(a)) {
        ArmySetDayAction(a, 2);
        ArmySetDayAction(b, 2);
    } else {
        ArmyClashDecide(b, a);
    }
}

void ArmyClashDecide(uint32_t winner, uint32_t loser) {
    ArmySetEngagement(winner, 1);
    ArmySetEngagement(loser, 3);
    // The survivors must join their home garrison before the army is disbanded, as the merge reads
    // the army's troops, leader and condition.
    ArmyMergeIntoHolding(loser);
    ArmyDisband(loser);
    EndAction(winner);
    RunEvents(TRIGGER_CLASH_DECIDED);
}

// Brings home as many tenths of the troops as the leader's trait: 600 troops with a trait of 8 add
// 480 soldiers. If the home is invalid, in battle or owned by another clan, nothing is added and
// the troops are lost when the caller disbands the army.
void ArmyMergeIntoHolding(uint32_t a) {
    const uint32_t h = ArmyGetHomeHolding(a);
    if (!HoldingIdValid(h) || HoldingGetOwnerClan(h) != ArmyGetClan(a) || HoldingIsInBattle(h)) return;
    const uint32_t n = ArmyGetTroops(a) * ArmyGetLeaderTrait(a) / 10;
    const uint32_t s = HoldingGetSoldiers(h);
    // The averages weigh the old garrison against the newcomers: 300 soldiers with morale 40 and
    // 100 with morale 80 give 50.
    HoldingSetMorale(h, WeightedMean(HoldingGetMorale(h), s, ArmyGetMorale(a), n));
    HoldingSetTraining(h, WeightedMean(HoldingGetTraining(h), s, ArmyGetTraining(a), n));
    HoldingSetFatigue(h, WeightedMean(HoldingGetFatigue(h), s, ArmyGetFatigue(a), n));
    HoldingAddSoldiers(h, n);
}

// Starts a siege fought by the daily formulas, except at the current town. There the army only
// enters phase 3, and only when officer 0 lives in the town and is its lord or deputy.
void ArmyBeginSiege(uint32_t a, uint32_t h) {
    if (!ArmySiegeStillHostile(a, h)) return;
    if (h != GameStateGetCurrentTown()) {
        // While army 0 stands on the same cell the siege does not start, and army a keeps its
        // phase and day action.
        if (ArmyIsActive(0) && ArmyGetX(0) == HoldingGetMapX(h) && ArmyGetY(0) == HoldingGetMapY(h)) return;
        ClanBreakOffRelations(ArmyGetClan(a), HoldingGetOwnerClan(h));
        ArmySetPhase(a, 2);
        ArmySetChasingArmy(a, 0);
        HoldingSetInBattle(h, 1);
        RunEvents(TRIGGER_SIEGE_BEGAN);
        ArmySiegeDay(a, h);
        return;
    }
    if (OfficerGetResidence(0) != h || (HoldingGetLord(h) != 0 && HoldingGetDeputy(h) != 0)) return;
    // Here o counts armies, not officers. Only one army at a time may be in phase 3 against the
    // same target.
    for (uint32_t o = 0; o < ARMY_COUNT; ++o)
        if (o != a && ArmyIsActive(o) && ArmyGetPhase(o) == 3 && ArmyGetTargetHolding(o) == ArmyGetTargetHolding(a))
            return;
    ArmySetPhase(a, 3);
}

// The first commander's military skill counts six times, each other's once. A leader with 80 and
// one helper with 60 give k = 540 / 10 + 1 = 55; with 3,000 troops and training 50 the strength is
// 31 × 150 × 55 / 100 + 1 = 2,558. Without a valid leader k stays 3.
uint32_t ArmySiegeAttack(uint32_t a) {
    uint32_t k = 3;
    const uint32_t leader = ArmyGetCommander(a, 0);
    if (OfficerIdValid(leader)) {
        uint32_t sum = 6 * OfficerGetMilitary(leader);
        for (uint32_t i = 1; i < ARMY_COMMANDER_SLOTS; ++i) {
            uint32_t o = ArmyGetCommander(a, i);
            if (OfficerIdValid(o)) sum += OfficerGetMilitary(o);
        }
        k = sum / 10 + 1;
    }
    return (ArmyGetTroops(a) / 100 + 1) * (ArmyGetTraining(a) + 100) * k / 100 + 1;
}

uint32_t HoldingSiegeDefence(uint32_t h) {
    const uint32_t lord = HoldingGetLord(h);
    // The lord's skill counts only while he lives in the holding; an absent or missing lord gives
    // the same 3 as a leaderless army.
    const uint32_t k = OfficerIdValid(lord) && OfficerGetResidence(lord) == h ? OfficerGetMilitary(lord) + 1 : 3;
    return (HoldingGetTraining(h) + 100) * (HoldingGetDefence(h) + 50) * (HoldingGetSoldiers(h) / 100 + 1) * k / 10000 +
           1;
}

// A strength of 2,558 costs 2,558 / 20 + 1 = 128 soldiers. The divisions are all rounded down, so
// the added 1 makes even a weak attack cost something.
void SiegeHitHolding(uint32_t a, uint32_t attack, uint32_t h) {
    HoldingSubSoldiers(h, attack / 20 + 1);
    const uint32_t soldiers = HoldingGetSoldiers(h);
    HoldingSubArmyRice(h, soldiers * 50 / 10000);
    HoldingSubWarFunds(h, 50 + Random(100));
    // Checked after the day's rice is taken. With 3,000 attackers against 1,872 remaining soldiers
    // morale falls by 2, but by 17 once the rice is gone.
    if (HoldingGetArmyRice(h) != 0) {
        HoldingSubMorale(h, ArmyGetTroops(a) / (soldiers + 1) + 1);
        HoldingAddFatigue(h, Random(5));
    } else {
        HoldingSubMorale(h, ArmyGetTroops(a) * 10 / (soldiers + 1) + 1);
        HoldingAddFatigue(h, Random(5) + 2);
    }
    HoldingSubDefence(h, 1 + Random(2));
}

// The same blow in the other direction, except that nothing corresponds to the loss of defence.
// The garrison's size is read after its own losses of the day.
void SiegeHitArmy(uint32_t a, uint32_t defence, uint32_t h) {
    ArmySubTroops(a, defence / 20 + 1);
    const uint32_t troops = ArmyGetTroops(a);
    ArmySubRice(a, troops * 50 / 10000);
    ArmySubFunds(a, 50 + Random(100));
    if (ArmyGetRice(a) != 0) {
        ArmySubMorale(a, HoldingGetSoldiers(h) / (troops + 1) + 1);
        ArmyAddFatigue(a, Random(5));
    } else {
        ArmySubMorale(a, HoldingGetSoldiers(h) * 10 / (troops + 1) + 1);
        ArmyAddFatigue(a, Random(5) + 2);
    }
}

// Both strengths are worked out before either side is hit, so the garrison answers with its full
// strength of the morning. If the holding falls to the first blow, the army takes no losses at
// all.
void ArmySiegeDay(uint32_t a, uint32_t h) {
    const uint32_t attack = ArmySiegeAttack(a);
    const uint32_t defence = HoldingSiegeDefence(h);
    SiegeHitHolding(a, attack, h);
    if (HoldingGetSoldiers(h) < 100 || HoldingGetFatigue(h) > 90 || HoldingGetMorale(h) < 5) {
        HoldingFalls(a, h);
        return;
    }
    SiegeHitArmy(a, defence, h);
    if (ArmyGetTroops(a) < 500 || ArmyGetFatigue(a) > 90 || ArmyGetMorale(a) < 5)
        ArmyAbandonSiege(a, h);
    else
        ArmySetDayAction(a, 2);
}

void ArmyAbandonSiege(uint32_t a, uint32_t h) {
    ArmyMergeIntoHolding(a);
    ArmyDisband(a);
    HoldingSetInBattle(h, 0);
    HoldingAddMorale(h, 30);
    RunEvents(TRIGGER_HOLDING_TAKEN);
}

// Chooses in order: the army's first commander if he is a province lord, then officer 0 if he
// holds that rank and is lord of the army's home holding, then the clan's head.
uint32_t CapturedHoldingNewLord(uint32_t a) {
    const uint32_t leader = ArmyGetCommander(a, 0);
    if (OfficerIdValid(leader) && PersonGetRank(leader) == RANK_PROVINCE_LORD) return leader;
    const uint32_t home = ArmyGetHomeHolding(a);
    if (HoldingIdValid(home) && HoldingGetLord(home) == 0 && PersonGetRank(0) == RANK_PROVINCE_LORD) return 0;
    return ClanGetHead(ArmyGetClan(a));
}

void HoldingFalls(uint32_t a, uint32_t h) {
    // Both clans are noted before the capture changes the owner; the reports and the intelligence
    // update below depend on them.
    const uint32_t owner = HoldingGetOwnerClan(h);
    const uint32_t clan = ArmyGetClan(a);
    const uint32_t player = PlayerClan();
    if (GameStateIsNinjaReportDetailed() || clan == player || owner == player) {
        ReportSetText(0, PersonGetFamilyName(ClanGetHead(owner)));
        ReportSetText(1, HoldingGetLabel(h, 1));
        ReportSetText(2, PersonGetFamilyName(ClanGetHead(clan)));
        const uint32_t leader = ArmyGetCommander(a, 0);
        if (owner == player) {
            ReportSay(SPEAKER_NINJA, 49);
        } else if (clan == player && OfficerIdValid(leader)) {
            ReportSetText(3, PersonGetFullName(leader));
            ReportSay(SPEAKER_NINJA, 83);
            const uint32_t scale = HoldingGetScale(h);
            if (OfficerGetMissionKind(leader) == ORDER_TAKE_HOLDING) {
                // For a holding of scale 3 a leader with an order to take a holding earns 800
                // merit, and each other commander below earns 120 without needing an order.
                const uint32_t merit = 200 * scale + 200;
                OfficerAddMerit(leader, merit);
                if (OfficerGetSuperior(leader) == 0) {
                    ReportSetNumber(static_cast<int32_t>(merit));
                    ReportSay(SPEAKER_NARRATION, 82);
                }
            }
            for (uint32_t i = 1; i < ARMY_COMMANDER_SLOTS; ++i) {
                uint32_t o = ArmyGetCommander(a, i);
                if (OfficerIdValid(o)) OfficerAddMerit(o, 30 * scale + 30);
            }
        } else if (clan == player) {
            ReportSay(SPEAKER_NINJA, 55);
        } else {
            ReportSay(SPEAKER_NINJA, 50);
        }
    }
    ArmyCaptureHolding(a, h);
    // When the capture has led back to the game menu, the remaining changes to the army and the
    // holding are skipped.
    if (GameStateGetScene() == SCENE_GAME_MENU) return;
    HoldingSetLord(h, CapturedHoldingNewLord(a));
    ArmySetDayAction(a, 2);
    ArmySetPhase(a, 0);
    ArmySetChasingArmy(a, 0);
    ArmyAddMorale(a, 30);
    ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    HoldingSetInBattle(h, 0);
    if (clan == player) {
        HoldingSetIntelTimer(h, 3);
        HoldingSetIntelTown(h, INTEL_EXACT);
        HoldingSetIntelGarrison(h, INTEL_EXACT);
        HoldingSetIntelStores(h, INTEL_EXACT);
    }
    RunEvents(TRIGGER_HOLDING_TAKEN);
}

// The seat is tested first, since losing it needs a new seat or ends the clan. Elsewhere, a
// holding whose deputy is officer 0 brings the fall ending, and any other simply changes hands.
// Orders are settled only when play goes on.
void ArmyCaptureHolding(uint32_t a, uint32_t h) {
    const uint32_t owner = HoldingGetOwnerClan(h);
    if (ClanIdValid(owner) && SeatOf(owner) == h) {
        if (CaptureClanSeat(a, h)) SettleOrdersAfterCapture(a, h);
    } else if (HoldingGetDeputy(h) == 0) {
        FallEnding();
        EveryArmyDone();
    } else {
        TransferCapturedHolding(a, h);
        SettleOrdersAfterCapture(a, h);
    }
}

void TransferCapturedHolding(uint32_t a, uint32_t h) {
    // The old clan's seat must be found before the owner changes below; the officers and armies of
    // h are sent there.
    const uint32_t s = SeatOf(HoldingGetOwnerClan(h));
    const uint32_t lord = HoldingGetLord(h);
    // A province lord who lived here also loses his other holdings of these kinds, each of which
    // passes to the head of the clan that owns it.
    if (OfficerIdValid(lord) && PersonGetRank(lord) == RANK_PROVINCE_LORD && OfficerGetResidence(lord) == h) {
        uint16_t list[HOLDING_COUNT + 1];
        uint32_t n = ListAllHoldings(kSeatKinds, list);
        for (uint32_t i = 0; i < n; ++i)
            if (list[i] != h && HoldingGetLord(list[i]) == lord) HoldingSetLord(list[i], HeadOfOwner(list[i]));
    }
    const uint32_t superior = HoldingIdValid(s) ? HeadOfOwner(s) : OFFICER_NONE;
    ForEachOfficerOf(h, [&](uint32_t o) {
        if (PersonGetRank(o) == RANK_RONIN) return;
        OfficerSetResidence(o, s);
        OfficerSetSuperior(o, superior);
        // Officers ranked above elder lose that rank with the holding; the others keep theirs and
        // only change residence and superior.
        if (PersonGetRank(o) > RANK_ELDER) Demote(o);
    });
    RehomeArmies(h, s);
    HoldingSetLord(h, CapturedHoldingNewLord(a));
    HoldingSetDeputy(h, PERSON_NONE);
    HoldingSetOwnerClan(h, ArmyGetClan(a));
    GarrisonRule(a, h);
}

// Returns 0 only when officer 0's clan had nowhere left to go, so that the caller settles no
// orders after the ending. Otherwise the new lord is set after the seat has moved.
uint32_t CaptureClanSeat(uint32_t a, uint32_t h) {
    if (HoldingGetLord(h) == 0) {
        if (!CapturePlayerSeat(a, h)) return 0;
    } else {
        CaptureAiClanSeat(a, h);
    }
    HoldingSetLord(h, CapturedHoldingNewLord(a));
    HoldingSetDeputy(h, PERSON_NONE);
    GarrisonRule(a, h);
    return 1;
}

// Picks the clan's reachable holding with the shortest flood distance from h, or HOLDING_NONE when
// there is none. On equal distances the earlier one in the list stays.
uint32_t FindFallbackSeat(uint32_t h) {
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListReachableHoldings(h, HoldingGetOwnerClan(h), 0, list);
    if (n == 0) return HOLDING_NONE;
    uint16_t* dist = WorldScratchDistances();
    MapFloodDistances(HoldingGetMapX(h), HoldingGetMapY(h), dist, ARMY_OFF_THE_MAP);
    uint32_t best = list[0];
    uint32_t bestDist = dist[MapCellIndex(HoldingGetMapX(best), HoldingGetMapY(best))];
    for (uint32_t i = 1; i < n; ++i) {
        uint32_t d = dist[MapCellIndex(HoldingGetMapX(list[i]), HoldingGetMapY(list[i]))];
        if (d < bestDist) {
            best = list[i];
            bestDist = d;
        }
    }
    return best;
}

// With a holding to fall back on, the clan merely moves its seat. Without one it ends: its head
// dies and loses his court titles and clan, and what is left goes to the victor.
void CaptureAiClanSeat(uint32_t a, uint32_t h) {
    const uint32_t s = FindFallbackSeat(h);
    if (HoldingIdValid(s)) {
        MoveSeat(h, s, ArmyGetClan(a));
        return;
    }
    const uint32_t fallen = HoldingGetOwnerClan(h);
    const uint32_t head = ClanGetHead(fallen);
    // The head's id is kept in the mission value now, because the clan is handed over further
    // down.
    if (OfficerGetMissionKind(0) == ORDER_DESTROY_CLAN && OfficerGetMissionTarget(0) == fallen)
        PlayerStateSetMissionValue(1, static_cast<int32_t>(head));
    ReportSetText(0, PersonGetFamilyName(head));
    if (a == 0)
        ReportSay(SPEAKER_NARRATION, 52);
    else if (GameStateIsNinjaReportDetailed())
        ReportSay(SPEAKER_NINJA, 51);
    HoldingSetOwnerClan(h, ArmyGetClan(a));
    PersonSetDead(head, 1);
    uint16_t titles[COURT_TITLE_COUNT + 1];
    uint32_t n = ListCourtTitlesOfHolder(0, head, titles);
    for (uint32_t i = 0; i < n; ++i) CourtTitleSetHolder(titles[i], PERSON_NONE);
    OfficerSetClan(head, CLAN_NONE);
    // Comes last, after the head has been reported, marked dead and taken out of the clan.
    ClanHandOver(fallen, ArmyGetClan(a));
}

// Unlike other clans, officer 0's clan chooses its new seat from the list instead of getting the
// nearest. An empty list brings the fall ending, and every army is marked done for the day.
uint32_t CapturePlayerSeat(uint32_t a, uint32_t h) {
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = ListReachableHoldings(h, PlayerClan(), kSeatKinds | HQ_NOT_FLAG4, list);
    if (n == 0) {
        FallEnding();
        EveryArmyDone();
        return 0;
    }
    ReportSay(SPEAKER_NARRATION, 43);
    MoveSeat(h, ReportChooseHolding(list, n), ArmyGetClan(a));
    return 1;
}

// Goes through the officers after the transfer, skipping those whose mission kind is not valid.
void SettleOrdersAfterCapture(uint32_t a, uint32_t h) {
    uint16_t list[OFFICER_COUNT + 1];
    const uint32_t n = QueryAllOfficers(0, nullptr, list);
    for (uint32_t i = 0; i < n; ++i)
        if (MissionKindIdValid(OfficerGetMissionKind(list[i]))) SettleOfficerOrder(list[i], a, h);
}
