/*
 * Tests the conditions that story event scripts put on the state of the world.
 * EvaluateEventCondition reads an opcode at the caller's position, checks it and its length
 * against the script, calls the test from the table with a pointer to the argument bytes, and
 * moves the position on. The tests only read: they compare one or more argument bytes with values
 * from the world getters or with the trigger, choice and parameter of the current event. Larger
 * questions, such as the pending army, a clan's power or the defender of a siege, go through
 * shared helpers that the tests at the end combine.
 */
#include "simulation/event_conditions.h"

#include "simulation/event_file.h"
#include "simulation/event_run_counts.h"
#include "simulation/events.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

// Low byte first: the bytes 0x2C 0x01 give 300.
uint32_t Word(const uint8_t* a) { return a[0] | (uint32_t{a[1]} << 8); }
uint32_t Dword(const uint8_t* a) {
    return a[0] | (uint32_t{a[1]} << 8) | (uint32_t{a[2]} << 16) | (uint32_t{a[3]} << 24);
}

uint32_t Town() { return GameStateGetCurrentTown(); }
uint32_t TownProvince() { return HoldingGetProvince(Town()); }

// (Y, M, D) against (a0, a1, a2): negative before, 0 the same day, positive after.
int CompareDate(const uint8_t* a) {
    const uint32_t now[3] = {GameStateGetYearIndex(), GameStateGetMonth(), GameStateGetDay()};
    // The first part that differs decides. On (5, 3, 10) against (5, 4, 0) the month gives -1 and
    // the day is not looked at.
    for (int i = 0; i < 3; ++i)
        if (now[i] != a[i]) return now[i] < a[i] ? -1 : 1;
    return 0;
}

// Highest court rank level held by person p; false when he holds no title.
bool TitleLevel(uint32_t p, uint32_t* level) {
    // The level is set to 0 before the search, and CondTitleLevelAtMost relies on that for a
    // person without a title.
    bool any = false;
    *level = 0;
    for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n) {
        if (CourtTitleGetHolder(n) != p) continue;
        const uint32_t l = CourtTitleGetRankLevel(n);
        if (!any || l > *level) *level = l;
        any = true;
    }
    return any;
}

// Percentage of clan 0's officers led by faction leader f; false without officers.
bool FactionShare(uint32_t f, uint32_t* percent) {
    // The share is rounded down: 3 of 7 officers give 300 / 7 = 42.
    uint32_t total = 0, count = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != 0) continue;
        ++total;
        if (OfficerGetFactionLeader(o) == f) ++count;
    }
    // Avoids a division by zero. The percentage stays unwritten then, so callers must test the
    // result before they read it.
    if (total == 0) return false;
    *percent = 100 * count / total;
    return true;
}

// One of the four states is enough to make a person busy.
bool PersonBusy(uint32_t p) {
    return PersonIsDead(p) || PersonIsEventHeld(p) || PersonIsInArmy(p) || PersonIsOnMission(p);
}

// The pending action's army, or ARMY_COUNT.
uint32_t Pending() {
    // Every index outside the armies becomes ARMY_COUNT, so callers have a single value to compare
    // with.
    const uint32_t a = ArmyFindPendingAction();
    return a < ARMY_COUNT ? a : ARMY_COUNT;
}
// The other army of a pending meeting, or ARMY_COUNT.
uint32_t PendingFoe() {
    const uint32_t a = Pending();
    // In phase 1 the target field holds the number of another army, not of a holding, so the phase
    // must be tested before the field is read.
    if (a == ARMY_COUNT || ArmyGetPhase(a) != 1) return ARMY_COUNT;
    const uint32_t b = ArmyGetTargetHolding(a);
    return b < ARMY_COUNT ? b : ARMY_COUNT;
}
// The holding of a pending siege, or HOLDING_COUNT.
uint32_t PendingSiege() {
    const uint32_t a = Pending();
    // In phase 2 the same target field names the besieged holding.
    if (a == ARMY_COUNT || ArmyGetPhase(a) != 2) return HOLDING_COUNT;
    const uint32_t h = ArmyGetTargetHolding(a);
    return h < HOLDING_COUNT ? h : HOLDING_COUNT;
}

// Looks through all commander slots; the tests for the leading commander read slot 0 alone.
bool Commands(uint32_t a, uint32_t p) {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i)
        if (ArmyGetCommander(a, i) == p) return true;
    return false;
}

// Every owned holding of province p belongs to clan c (held) or some
// holding belongs to another clan (contested).
bool ProvinceHasOtherOwner(uint32_t c, uint32_t p) {
    // Holdings without a valid owner are passed over. A province where nobody owns anything
    // therefore has no other owner and counts as held for whichever clan is asked about.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetProvince(h) != p) continue;
        const uint32_t owner = HoldingGetOwnerClan(h);
        if (ClanIdValid(owner) && owner != c) return true;
    }
    return false;
}

bool ClanHasArmy(uint32_t c) {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a) && ArmyGetClan(a) == c) return true;
    return false;
}

// The army must be in the siege phase, have a day action and stand before this very holding.
// CondNotBesieging is true as soon as one of the three fails.
bool Besieging(const uint8_t* a) {
    return ArmyGetPhase(a[0]) == 2 && ArmyGetDayAction(a[0]) != 0 && ArmyGetTargetHolding(a[0]) == a[1];
}

// Counts the player's skills above level 0, not the sum of their levels.
uint32_t SkillCount() {
    uint32_t n = 0;
    for (uint32_t s = 0; s < SKILL_COUNT; ++s)
        if (OfficerGetSkill(0, s) > 0) ++n;
    return n;
}

// Arguments are the first story value and how many to look at: 10 and 5 cover values 10 to 14.
// Only a value of exactly 1 counts. The sum is formed in 32 bits, so it cannot wrap at 255, and
// the run is cut at the end of the story values.
uint32_t StoryCount(const uint8_t* a) {
    uint32_t n = 0;
    for (uint32_t v = a[0]; v < uint32_t{a[0]} + a[1] && v < GAME_STATE_STORY_VALUES; ++v)
        if (GameStateGetStoryValue(v) == 1) ++n;
    return n;
}

}  // namespace

// A holding scores a point if the clan owns it and a point if its owner has a relation with the
// clan; the tests are separate, so it can score both. The sum is halved and rounded down, so 9
// points give 4. An invalid clan scores 0.
uint32_t ClanPower(uint32_t c) {
    uint32_t count = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        const uint32_t owner = HoldingGetOwnerClan(h);
        if (!ClanIdValid(owner)) continue;
        if (owner == c) ++count;
        if (ClanIdValid(c) && ClanGetRelation(c, owner) != 0) ++count;
    }
    return count / 2;
}

// The player's residence has its own rule: the player defends it when he is in that town;
// otherwise it falls to his aide if someone else is lord, or to the deputy if he is lord himself.
// Elsewhere the deputy comes first, and the lord counts only if he lives there.
uint32_t SiegeDefender(uint32_t h) {
    if (h == OfficerGetResidence(0)) {
        if (Town() == h) return 0;
        return HoldingGetLord(h) != 0 ? PlayerStateGetAide() : HoldingGetDeputy(h);
    }
    const uint32_t deputy = HoldingGetDeputy(h);
    if (OfficerIdValid(deputy)) return deputy;
    const uint32_t lord = HoldingGetLord(h);
    if (OfficerIdValid(lord) && OfficerGetResidence(lord) == h) return lord;
    return OFFICER_NONE;
}

namespace {

// The conditions, named as the event scripts name them; the table below
// points at them by opcode.

bool SkipAction(const uint8_t*) { return true; }
bool CondStoryValueIs(const uint8_t* a) { return GameStateGetStoryValue(a[0]) == a[1]; }
bool CondStoryValueIsNot(const uint8_t* a) { return GameStateGetStoryValue(a[0]) != a[1]; }
// Compares with the event being tested now, so CurrentEventIndex must be set before the conditions
// run.
bool CondIsForcedEvent(const uint8_t*) { return GameStateGetForcedEvent() == CurrentEventIndex; }
// The named day itself passes both this test and CondDateFrom, so the two can frame a period with
// both ends included.
bool CondDateNotAfter(const uint8_t* a) { return CompareDate(a) <= 0; }
bool CondDateFrom(const uint8_t* a) { return CompareDate(a) >= 0; }
bool CondInTown(const uint8_t* a) { return Town() == a[0]; }
bool CondNotInTown(const uint8_t* a) { return Town() != a[0]; }
bool CondInProvince(const uint8_t* a) { return TownProvince() == a[0]; }
bool CondNotInProvince(const uint8_t* a) { return TownProvince() != a[0]; }
// The at-most and at-least tests both include their bound. They are not opposites: a value equal
// to the bound passes both.
bool CondRankAtMost(const uint8_t* a) { return PersonGetRank(a[0]) <= a[1]; }
bool CondRankIs(const uint8_t* a) { return PersonGetRank(a[0]) == a[1]; }
bool CondRankAtLeast(const uint8_t* a) { return PersonGetRank(a[0]) >= a[1]; }
bool CondIntimacyAtMost(const uint8_t* a) { return PersonGetIntimacy(a[0]) <= a[1]; }
bool CondIntimacyAtLeast(const uint8_t* a) { return PersonGetIntimacy(a[0]) >= a[1]; }
bool CondFactionIs(const uint8_t* a) { return OfficerGetFactionLeader(a[0]) == a[1]; }
bool CondFactionIsNot(const uint8_t* a) { return OfficerGetFactionLeader(a[0]) != a[1]; }

// The result of TitleLevel is left aside on purpose: a person without a title has level 0 and
// passes.
bool CondTitleLevelAtMost(const uint8_t* a) {
    uint32_t l;
    TitleLevel(a[0], &l);
    return l <= a[1];
}

// Here a title is required, so a person without one fails even against level 0.
bool CondTitleLevelAtLeast(const uint8_t* a) {
    uint32_t l;
    return TitleLevel(a[0], &l) && l >= a[1];
}

// The person comes first and the title second, the reverse of the order in the lookup.
// CondOwnsItem is built alike.
bool CondHoldsTitle(const uint8_t* a) { return CourtTitleGetHolder(a[1]) == a[0]; }
bool CondOwnsItem(const uint8_t* a) { return ItemGetOwner(a[1]) == a[0]; }

// If the clan has no officers, there is no share, and both this test and CondFactionShareAtLeast
// fail.
bool CondFactionShareAtMost(const uint8_t* a) {
    uint32_t p;
    return FactionShare(a[0], &p) && p <= a[1];
}

bool CondFactionShareAtLeast(const uint8_t* a) {
    uint32_t p;
    return FactionShare(a[0], &p) && p >= a[1];
}

// 255 asks for a mission of whatever kind; other values must match the kind exactly.
bool CondMissionIs(const uint8_t* a) {
    return a[1] == 255 ? OfficerHasMission(a[0]) != 0 : OfficerGetMissionKind(a[0]) == a[1];
}

// The exact opposite of CondMissionIs, with 255 asking that there be no mission.
bool CondMissionIsNot(const uint8_t* a) {
    return a[1] == 255 ? OfficerHasMission(a[0]) == 0 : OfficerGetMissionKind(a[0]) != a[1];
}

bool CondNotAcquainted(const uint8_t* a) { return !PersonIsAcquainted(a[0]); }
bool CondAcquainted(const uint8_t* a) { return PersonIsAcquainted(a[0]) != 0; }
bool CondNotIll(const uint8_t* a) { return !PersonIsIll(a[0]); }
bool CondIll(const uint8_t* a) { return PersonIsIll(a[0]) != 0; }
bool CondAlive(const uint8_t* a) { return !PersonIsDead(a[0]); }
bool CondDead(const uint8_t* a) { return PersonIsDead(a[0]) != 0; }
bool CondPersonFree(const uint8_t* a) { return !PersonBusy(a[0]); }
bool CondPersonBusy(const uint8_t* a) { return PersonBusy(a[0]); }
// The amount takes four bytes, which makes the entry five long with its opcode.
bool CondMoneyAtMost(const uint8_t* a) { return PlayerStateGetMoney() <= Dword(a); }
bool CondMoneyAtLeast(const uint8_t* a) { return PlayerStateGetMoney() >= Dword(a); }
bool CondTreasuryAtMost(const uint8_t* a) { return PlayerStateGetTreasury() <= Dword(a); }
bool CondTreasuryAtLeast(const uint8_t* a) { return PlayerStateGetTreasury() >= Dword(a); }
bool CondHealthAtMost(const uint8_t* a) { return PlayerStateGetHealth() <= a[0]; }
bool CondHealthAtLeast(const uint8_t* a) { return PlayerStateGetHealth() >= a[0]; }
bool CondRegardAtMost(const uint8_t* a) { return PlayerStateGetLordTrust() <= a[0]; }
bool CondRegardAtLeast(const uint8_t* a) { return PlayerStateGetLordTrust() >= a[0]; }
bool CondAideIs(const uint8_t* a) { return PlayerStateGetAide() == a[0]; }
// A holding is known for as long as its intelligence timer is not 0.
bool CondHoldingKnown(const uint8_t* a) { return HoldingGetIntelTimer(a[0]) != 0; }
// The holding takes the first byte, so the number of soldiers starts at the second. Rice and merit
// are laid out the same way, rice with four bytes.
bool CondSoldiersAtMost(const uint8_t* a) { return HoldingGetSoldiers(a[0]) <= Word(a + 1); }
bool CondSoldiersAtLeast(const uint8_t* a) { return HoldingGetSoldiers(a[0]) >= Word(a + 1); }
bool CondRiceAtMost(const uint8_t* a) { return HoldingGetArmyRice(a[0]) <= Dword(a + 1); }
bool CondRiceAtLeast(const uint8_t* a) { return HoldingGetArmyRice(a[0]) >= Dword(a + 1); }
bool CondMoraleAtMost(const uint8_t* a) { return HoldingGetMorale(a[0]) <= a[1]; }
bool CondMoraleAtLeast(const uint8_t* a) { return HoldingGetMorale(a[0]) >= a[1]; }
bool CondOwnerIs(const uint8_t* a) { return HoldingGetOwnerClan(a[0]) == a[1]; }
bool CondOwnerIsNot(const uint8_t* a) { return HoldingGetOwnerClan(a[0]) != a[1]; }
bool CondLordIs(const uint8_t* a) { return HoldingGetLord(a[0]) == a[1]; }
bool CondLordIsNot(const uint8_t* a) { return HoldingGetLord(a[0]) != a[1]; }
bool CondInBattle(const uint8_t* a) { return HoldingIsInBattle(a[0]) != 0; }
bool CondNotInBattle(const uint8_t* a) { return !HoldingIsInBattle(a[0]); }
bool CondRiceSupplyAtMost(const uint8_t* a) { return ProvinceGetRiceSupply(a[0]) <= a[1]; }
bool CondRiceSupplyAtLeast(const uint8_t* a) { return ProvinceGetRiceSupply(a[0]) >= a[1]; }
bool CondClanExists(const uint8_t* a) { return !ClanIsDestroyed(a[0]); }
bool CondClanDestroyed(const uint8_t* a) { return ClanIsDestroyed(a[0]) != 0; }
bool CondClanRelated(const uint8_t* a) { return ClanGetRelation(a[0], a[1]) != 0; }
bool CondContributionAtMost(const uint8_t* a) { return ClanGetCourtContribution(a[0]) <= a[1]; }
bool CondContributionAtLeast(const uint8_t* a) { return ClanGetCourtContribution(a[0]) >= a[1]; }
bool CondStrategyIs(const uint8_t* a) { return ClanGetStrategy(a[0]) == a[1]; }
// The bound is compared with the halved score of ClanPower, not with a plain count of holdings.
bool CondClanPowerAtMost(const uint8_t* a) { return ClanPower(a[0]) <= a[1]; }
bool CondClanPowerAtLeast(const uint8_t* a) { return ClanPower(a[0]) >= a[1]; }
// The choice counts only under its own trigger, so a number left from another one cannot match. It
// is compared as a word, unlike in CondTownFacilityChoice, where it is one byte.
bool CondMenuChoice(const uint8_t* a) { return EventTrigger == TRIGGER_COMMAND_CHOSEN && EventChoice == Word(a); }
bool CondTownButton(const uint8_t* a) { return EventTrigger == TRIGGER_TOWN_BUTTON && EventParameter == a[0]; }

// Buttons 5 and 6 share this test, so the same choice number passes for either; a script that must
// tell them apart needs CondTownButton as well.
bool CondTownFacilityChoice(const uint8_t* a) {
    return EventTrigger == TRIGGER_TOWN_BUTTON && (EventParameter == 5 || EventParameter == 6) && EventChoice == a[0];
}

// The arguments after the army are left, top, right and bottom, and all four edges belong to the
// area.
bool CondArmyInArea(const uint8_t* a) {
    return ArmyGetX(a[0]) >= a[1] && ArmyGetX(a[0]) <= a[3] && ArmyGetY(a[0]) >= a[2] && ArmyGetY(a[0]) <= a[4];
}

// Goes by the map cell the army stands on, not by its target.
bool CondArmyInProvince(const uint8_t* a) { return MapGridGetProvince(ArmyGetX(a[0]), ArmyGetY(a[0])) == a[1]; }

// The test for a pending army comes first, since ARMY_COUNT is no army that could be asked for a
// commander.
bool CondPendingCommander(const uint8_t* a) {
    return Pending() != ARMY_COUNT && ArmyGetCommander(Pending(), 0) == a[0];
}

bool CondPendingFoeCommander(const uint8_t* a) {
    return PendingFoe() != ARMY_COUNT && ArmyGetCommander(PendingFoe(), 0) == a[0];
}

// Works only in the siege phase; SiegeDefender then names the person, who may be the player.
bool CondPendingDefender(const uint8_t* a) {
    return PendingSiege() != HOLDING_COUNT && SiegeDefender(PendingSiege()) == a[0];
}

bool CondPendingHasCommander(const uint8_t* a) { return Pending() != ARMY_COUNT && Commands(Pending(), a[0]); }
bool CondPendingFoeHasCommander(const uint8_t* a) { return PendingFoe() != ARMY_COUNT && Commands(PendingFoe(), a[0]); }

// The person must live in the besieged holding and must not be held by an event. Being its lord or
// deputy is not asked for.
bool CondPendingSiegeOfResidence(const uint8_t* a) {
    return PendingSiege() != HOLDING_COUNT && PendingSiege() == OfficerGetResidence(a[0]) && !PersonIsEventHeld(a[0]);
}

bool CondEngagementIs(const uint8_t* a) { return ArmyGetEngagement(a[0]) == a[1]; }

// Compares the position of every army slot without asking whether the army is active.
bool CondCellFree(const uint8_t* a) {
    for (uint32_t b = 0; b < ARMY_COUNT; ++b)
        if (ArmyGetX(b) == a[0] && ArmyGetY(b) == a[1]) return false;
    return true;
}

// The two armies may be named in either order, so a script need not know which one acted.
bool CondPendingPair(const uint8_t* a) {
    return PendingFoe() != ARMY_COUNT &&
           ((Pending() == a[0] && PendingFoe() == a[1]) || (Pending() == a[1] && PendingFoe() == a[0]));
}

bool CondOrderIs(const uint8_t* a) { return ArmyGetOrderKind(a[0]) == a[1]; }
bool CondOrderIsNot(const uint8_t* a) { return ArmyGetOrderKind(a[0]) != a[1]; }
bool CondWorkPhaseActive(const uint8_t*) { return GameStateGetWorkPhase() != 0; }
bool CondNoWorkPhase(const uint8_t*) { return GameStateGetWorkPhase() == 0; }
bool CondHostIs(const uint8_t* a) { return GameStateGetHost() == a[0]; }
// Asks for a day action of exactly 1, while Besieging accepts every value but 0.
bool CondArmyActionPending(const uint8_t* a) { return ArmyGetDayAction(a[0]) == 1; }
bool CondRicePriceKnown(const uint8_t* a) { return ProvinceGetRicePriceIntel(a[0]) != 0; }
bool CondRicePriceUnknown(const uint8_t* a) { return ProvinceGetRicePriceIntel(a[0]) == 0; }
bool CondHorsePriceKnown(const uint8_t* a) { return ProvinceGetHorsePriceIntel(a[0]) != 0; }
bool CondHorsePriceUnknown(const uint8_t* a) { return ProvinceGetHorsePriceIntel(a[0]) == 0; }
// Due means a countdown of exactly 0. DayEndAdvance does not lower it further, so this stays true
// until something sets a new countdown.
bool CondDutyDue(const uint8_t*) { return GameStateGetDutyCountdown() == 0; }
bool CondDutyPending(const uint8_t*) { return GameStateGetDutyCountdown() != 0; }
// A mission is due from its last day (one day left, "期限截止日") on.
bool CondMissionDue(const uint8_t*) { return OfficerGetMissionDaysLeft(0) <= 1; }
// The exact opposite of CondMissionDue: two days left still count as running, one does not.
bool CondMissionRunning(const uint8_t*) { return OfficerGetMissionDaysLeft(0) > 1; }
// Passes when no other clan owns a holding there; the clan asked about need not own one itself.
bool CondProvinceHeld(const uint8_t* a) { return !ProvinceHasOtherOwner(a[0], a[1]); }
bool CondProvinceContested(const uint8_t* a) { return ProvinceHasOtherOwner(a[0], a[1]); }
bool CondEventDaysAtLeast(const uint8_t* a) { return GameStateGetEventDays() >= a[0]; }
bool CondEventDaysAtMost(const uint8_t* a) { return GameStateGetEventDays() <= a[0]; }
bool CondMeritAtMost(const uint8_t* a) { return OfficerGetMerit(a[0]) <= Word(a + 1); }
bool CondMeritAtLeast(const uint8_t* a) { return OfficerGetMerit(a[0]) >= Word(a + 1); }
bool CondClanIs(const uint8_t* a) { return OfficerGetClan(a[0]) == a[1]; }
bool CondClanIsNot(const uint8_t* a) { return OfficerGetClan(a[0]) != a[1]; }
bool CondAppeared(const uint8_t* a) { return PersonHasAppeared(a[0]) != 0; }
bool CondNotAppeared(const uint8_t* a) { return !PersonHasAppeared(a[0]); }
// The region is found in steps: current town, its province, then the region of that province.
bool CondInRegion(const uint8_t* a) { return ProvinceGetRegion(TownProvince()) == a[0]; }
bool CondNotInRegion(const uint8_t* a) { return ProvinceGetRegion(TownProvince()) != a[0]; }
bool CondClanHasArmy(const uint8_t* a) { return ClanHasArmy(a[0]); }
bool CondClanHasNoArmy(const uint8_t* a) { return !ClanHasArmy(a[0]); }
bool CondBesieging(const uint8_t* a) { return Besieging(a); }
bool CondNotBesieging(const uint8_t* a) { return !Besieging(a); }
bool CondResidesHere(const uint8_t* a) { return OfficerGetResidence(a[0]) == Town(); }
bool CondResidesElsewhere(const uint8_t* a) { return OfficerGetResidence(a[0]) != Town(); }
bool CondSkillCountAtLeast(const uint8_t* a) { return SkillCount() >= a[0]; }
bool CondSkillCountAtMost(const uint8_t* a) { return SkillCount() <= a[0]; }
// The skill number is checked before the lookup. A number past the skills fails here and in
// CondSkillAtMost, so the two are not opposites for it.
bool CondSkillAtLeast(const uint8_t* a) { return a[0] < SKILL_COUNT && OfficerGetSkill(0, a[0]) >= a[1]; }
bool CondSkillAtMost(const uint8_t* a) { return a[0] < SKILL_COUNT && OfficerGetSkill(0, a[0]) <= a[1]; }
// The first two arguments are the range for StoryCount, the third is the bound.
bool CondStoryCountAtLeast(const uint8_t* a) { return StoryCount(a) >= a[2]; }
bool CondStoryCountAtMost(const uint8_t* a) { return StoryCount(a) <= a[2]; }
// All three parts are needed: army 0 can be active without troops, or have troops while the player
// himself is not with it.
bool CondPlayerLeadsArmy(const uint8_t*) { return ArmyIsActive(0) && ArmyHasTroops(0) && PersonIsInArmy(0); }

}  // namespace

// Each entry: the opcode's name, its function and its length.
#define NAMED(f) #f, f
// The position is the opcode and the length covers the opcode byte plus all arguments:
// CondArmyInArea reads five bytes, so it has 6. A test that reads more than its length says would
// get past the end check in EvaluateEventCondition.
const EventCondition EventConditionTable[EVENT_CONDITION_COUNT] = {
    /* 0 */ {NAMED(SkipAction), 1},
    {NAMED(CondStoryValueIs), 3},
    {NAMED(CondStoryValueIsNot), 3},
    {NAMED(CondIsForcedEvent), 1},
    {NAMED(CondDateNotAfter), 4},
    {NAMED(CondDateFrom), 4},
    {NAMED(CondInTown), 2},
    {NAMED(CondNotInTown), 2},
    {NAMED(CondInProvince), 2},
    {NAMED(CondNotInProvince), 2},
    /* 10 */ {NAMED(CondRankAtMost), 3},
    {NAMED(CondRankIs), 3},
    {NAMED(CondRankAtLeast), 3},
    {NAMED(CondIntimacyAtMost), 3},
    {NAMED(CondIntimacyAtLeast), 3},
    {NAMED(CondFactionIs), 3},
    {NAMED(CondFactionIsNot), 3},
    {NAMED(CondTitleLevelAtMost), 3},
    {NAMED(CondTitleLevelAtLeast), 3},
    {NAMED(CondHoldsTitle), 3},
    /* 20 */ {NAMED(CondOwnsItem), 3},
    {NAMED(CondFactionShareAtMost), 3},
    {NAMED(CondFactionShareAtLeast), 3},
    {NAMED(CondMissionIs), 3},
    {NAMED(CondMissionIsNot), 3},
    {NAMED(CondNotAcquainted), 2},
    {NAMED(CondAcquainted), 2},
    {NAMED(CondNotIll), 2},
    {NAMED(CondIll), 2},
    {NAMED(CondAlive), 2},
    /* 30 */ {NAMED(CondDead), 2},
    {NAMED(CondPersonFree), 2},
    {NAMED(CondPersonBusy), 2},
    {NAMED(CondMoneyAtMost), 5},
    {NAMED(CondMoneyAtLeast), 5},
    {NAMED(CondTreasuryAtMost), 5},
    {NAMED(CondTreasuryAtLeast), 5},
    {NAMED(CondHealthAtMost), 2},
    {NAMED(CondHealthAtLeast), 2},
    {NAMED(CondRegardAtMost), 2},
    /* 40 */ {NAMED(CondRegardAtLeast), 2},
    {NAMED(CondAideIs), 2},
    {NAMED(CondHoldingKnown), 2},
    {NAMED(CondSoldiersAtMost), 4},
    {NAMED(CondSoldiersAtLeast), 4},
    {NAMED(CondRiceAtMost), 6},
    {NAMED(CondRiceAtLeast), 6},
    {NAMED(CondMoraleAtMost), 3},
    {NAMED(CondMoraleAtLeast), 3},
    {NAMED(CondOwnerIs), 3},
    /* 50 */ {NAMED(CondOwnerIsNot), 3},
    {NAMED(CondLordIs), 3},
    {NAMED(CondLordIsNot), 3},
    {NAMED(CondInBattle), 2},
    {NAMED(CondNotInBattle), 2},
    {NAMED(CondRiceSupplyAtMost), 3},
    {NAMED(CondRiceSupplyAtLeast), 3},
    {NAMED(CondClanExists), 2},
    {NAMED(CondClanDestroyed), 2},
    {NAMED(CondClanRelated), 3},
    /* 60 */ {NAMED(CondContributionAtMost), 3},
    {NAMED(CondContributionAtLeast), 3},
    {NAMED(CondStrategyIs), 3},
    {NAMED(CondClanPowerAtMost), 3},
    {NAMED(CondClanPowerAtLeast), 3},
    {NAMED(CondMenuChoice), 3},
    {NAMED(CondTownButton), 2},
    {NAMED(CondTownFacilityChoice), 2},
    {NAMED(CondArmyInArea), 6},
    {NAMED(CondArmyInProvince), 3},
    /* 70 */ {NAMED(CondPendingCommander), 2},
    {NAMED(CondPendingFoeCommander), 2},
    {NAMED(CondPendingDefender), 2},
    {NAMED(CondPendingHasCommander), 2},
    {NAMED(CondPendingFoeHasCommander), 2},
    {NAMED(CondPendingSiegeOfResidence), 2},
    {NAMED(CondEngagementIs), 3},
    {NAMED(CondCellFree), 3},
    {NAMED(CondPendingPair), 3},
    {NAMED(CondOrderIs), 3},
    /* 80 */ {NAMED(CondOrderIsNot), 3},
    {NAMED(CondWorkPhaseActive), 1},
    {NAMED(CondNoWorkPhase), 1},
    {NAMED(CondHostIs), 2},
    {NAMED(CondArmyActionPending), 2},
    {NAMED(CondRicePriceKnown), 2},
    {NAMED(CondRicePriceUnknown), 2},
    {NAMED(CondHorsePriceKnown), 2},
    {NAMED(CondHorsePriceUnknown), 2},
    {NAMED(CondDutyDue), 1},
    /* 90 */ {NAMED(CondDutyPending), 1},
    {NAMED(CondMissionDue), 1},
    {NAMED(CondMissionRunning), 1},
    {NAMED(CondProvinceHeld), 3},
    {NAMED(CondProvinceContested), 3},
    {NAMED(CondEventDaysAtLeast), 2},
    {NAMED(CondEventDaysAtMost), 2},
    {NAMED(CondMeritAtMost), 4},
    {NAMED(CondMeritAtLeast), 4},
    {NAMED(CondClanIs), 3},
    /* 100 */ {NAMED(CondClanIsNot), 3},
    {NAMED(CondAppeared), 2},
    {NAMED(CondNotAppeared), 2},
    {NAMED(CondInRegion), 2},
    {NAMED(CondNotInRegion), 2},
    {NAMED(CondClanHasArmy), 2},
    {NAMED(CondClanHasNoArmy), 2},
    {NAMED(CondBesieging), 3},
    {NAMED(CondNotBesieging), 3},
    {NAMED(CondResidesHere), 2},
    /* 110 */ {NAMED(CondResidesElsewhere), 2},
    {NAMED(CondSkillCountAtLeast), 2},
    {NAMED(CondSkillCountAtMost), 2},
    {NAMED(CondSkillAtLeast), 3},
    {NAMED(CondSkillAtMost), 3},
    {NAMED(CondStoryCountAtLeast), 4},
    {NAMED(CondStoryCountAtMost), 4},
    {NAMED(CondPlayerLeadsArmy), 1},
};
#undef NAMED

// Gives two answers: the return value says whether the condition holds, and ok turns false when
// the script cannot be read. It is never set to true here, so the caller must do that before the
// first call.
bool EvaluateEventCondition(uint32_t* pos, bool* ok) {
    const uint8_t* script = EventScript();
    const uint32_t size = EventScriptSize();
    // The position is checked before the byte is read. On a failure it stays where it was, so the
    // caller must stop on ok and not try again.
    if (*pos >= size || script[*pos] >= EVENT_CONDITION_COUNT) {
        *ok = false;
        return false;
    }
    const EventCondition& c = EventConditionTable[script[*pos]];
    // The tests read their arguments unchecked, so the whole condition must fit into the script
    // before it is called.
    if (*pos + c.length > size) {
        *ok = false;
        return false;
    }
    // Counted once the condition is known to be readable, whether or not it then passes.
    CountEventOpcode(EventOpcodeKind::Condition, script[*pos]);
    const bool passed = c.test(script + *pos + 1);
    *pos += c.length;
    // The position has already moved past the condition, even if it failed, so the caller can go
    // on reading behind it.
    return passed;
}
