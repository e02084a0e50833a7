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

uint32_t Word(const uint8_t* a) { return a[0] | (uint32_t{a[1]} << 8); }
uint32_t Dword(const uint8_t* a) {
    return a[0] | (uint32_t{a[1]} << 8) | (uint32_t{a[2]} << 16) | (uint32_t{a[3]} << 24);
}

uint32_t Town() { return GameStateGetCurrentTown(); }
uint32_t TownProvince() { return HoldingGetProvince(Town()); }

// (Y, M, D) against (a0, a1, a2): negative before, 0 the same day, positive after.
int CompareDate(const uint8_t* a) {
    const uint32_t now[3] = {GameStateGetYearIndex(), GameStateGetMonth(), GameStateGetDay()};
    for (int i = 0; i < 3; ++i)
        if (now[i] != a[i]) return now[i] < a[i] ? -1 : 1;
    return 0;
}

// Highest court rank level held by person p; false when he holds no title.
bool TitleLevel(uint32_t p, uint32_t* level) {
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
    uint32_t total = 0, count = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != 0) continue;
        ++total;
        if (OfficerGetFactionLeader(o) == f) ++count;
    }
    if (total == 0) return false;
    *percent = 100 * count / total;
    return true;
}

bool PersonBusy(uint32_t p) {
    return PersonIsDead(p) || PersonIsEventHeld(p) || PersonIsInArmy(p) || PersonIsOnMission(p);
}

// The pending action's army, or ARMY_COUNT.
uint32_t Pending() {
    const uint32_t a = ArmyFindPendingAction();
    return a < ARMY_COUNT ? a : ARMY_COUNT;
}
// The other army of a pending meeting, or ARMY_COUNT.
uint32_t PendingFoe() {
    const uint32_t a = Pending();
    if (a == ARMY_COUNT || ArmyGetPhase(a) != 1) return ARMY_COUNT;
    const uint32_t b = ArmyGetTargetHolding(a);
    return b < ARMY_COUNT ? b : ARMY_COUNT;
}
// The holding of a pending siege, or HOLDING_COUNT.
uint32_t PendingSiege() {
    const uint32_t a = Pending();
    if (a == ARMY_COUNT || ArmyGetPhase(a) != 2) return HOLDING_COUNT;
    const uint32_t h = ArmyGetTargetHolding(a);
    return h < HOLDING_COUNT ? h : HOLDING_COUNT;
}

bool Commands(uint32_t a, uint32_t p) {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i)
        if (ArmyGetCommander(a, i) == p) return true;
    return false;
}

// Every owned holding of province p belongs to clan c (held) or some
// holding belongs to another clan (contested).
bool ProvinceHasOtherOwner(uint32_t c, uint32_t p) {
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

bool Besieging(const uint8_t* a) {
    return ArmyGetPhase(a[0]) == 2 && ArmyGetDayAction(a[0]) != 0 && ArmyGetTargetHolding(a[0]) == a[1];
}

uint32_t SkillCount() {
    uint32_t n = 0;
    for (uint32_t s = 0; s < SKILL_COUNT; ++s)
        if (OfficerGetSkill(0, s) > 0) ++n;
    return n;
}

uint32_t StoryCount(const uint8_t* a) {
    uint32_t n = 0;
    for (uint32_t v = a[0]; v < uint32_t{a[0]} + a[1] && v < GAME_STATE_STORY_VALUES; ++v)
        if (GameStateGetStoryValue(v) == 1) ++n;
    return n;
}

#define COND(body)                 \
    [](const uint8_t* a) -> bool { \
        (void)a;                   \
        return body;               \
    }

}  // namespace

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

const EventCondition EventConditionTable[EVENT_CONDITION_COUNT] = {
    /* 0 */ {COND(true), 1},
    {COND(GameStateGetStoryValue(a[0]) == a[1]), 3},
    {COND(GameStateGetStoryValue(a[0]) != a[1]), 3},
    {COND(GameStateGetForcedEvent() == CurrentEventIndex), 1},
    {COND(CompareDate(a) <= 0), 4},
    {COND(CompareDate(a) >= 0), 4},
    {COND(Town() == a[0]), 2},
    {COND(Town() != a[0]), 2},
    {COND(TownProvince() == a[0]), 2},
    {COND(TownProvince() != a[0]), 2},
    /* 10 */ {COND(PersonGetRank(a[0]) <= a[1]), 3},
    {COND(PersonGetRank(a[0]) == a[1]), 3},
    {COND(PersonGetRank(a[0]) >= a[1]), 3},
    {COND(PersonGetIntimacy(a[0]) <= a[1]), 3},
    {COND(PersonGetIntimacy(a[0]) >= a[1]), 3},
    {COND(OfficerGetFactionLeader(a[0]) == a[1]), 3},
    {COND(OfficerGetFactionLeader(a[0]) != a[1]), 3},
    {COND([&] {
         uint32_t l;
         TitleLevel(a[0], &l);
         return l <= a[1];
     }()),
     3},
    {COND([&] {
         uint32_t l;
         return TitleLevel(a[0], &l) && l >= a[1];
     }()),
     3},
    {COND(CourtTitleGetHolder(a[1]) == a[0]), 3},
    /* 20 */ {COND(ItemGetOwner(a[1]) == a[0]), 3},
    {COND([&] {
         uint32_t p;
         return FactionShare(a[0], &p) && p <= a[1];
     }()),
     3},
    {COND([&] {
         uint32_t p;
         return FactionShare(a[0], &p) && p >= a[1];
     }()),
     3},
    {COND(a[1] == 255 ? OfficerHasMission(a[0]) != 0 : OfficerGetMissionKind(a[0]) == a[1]), 3},
    {COND(a[1] == 255 ? OfficerHasMission(a[0]) == 0 : OfficerGetMissionKind(a[0]) != a[1]), 3},
    {COND(!PersonIsAcquainted(a[0])), 2},
    {COND(PersonIsAcquainted(a[0]) != 0), 2},
    {COND(!PersonIsIll(a[0])), 2},
    {COND(PersonIsIll(a[0]) != 0), 2},
    {COND(!PersonIsDead(a[0])), 2},
    /* 30 */ {COND(PersonIsDead(a[0]) != 0), 2},
    {COND(!PersonBusy(a[0])), 2},
    {COND(PersonBusy(a[0])), 2},
    {COND(PlayerStateGetMoney() <= Dword(a)), 5},
    {COND(PlayerStateGetMoney() >= Dword(a)), 5},
    {COND(PlayerStateGetTreasury() <= Dword(a)), 5},
    {COND(PlayerStateGetTreasury() >= Dword(a)), 5},
    {COND(PlayerStateGetHealth() <= a[0]), 2},
    {COND(PlayerStateGetHealth() >= a[0]), 2},
    {COND(PlayerStateGetLordTrust() <= a[0]), 2},
    /* 40 */ {COND(PlayerStateGetLordTrust() >= a[0]), 2},
    {COND(PlayerStateGetAide() == a[0]), 2},
    {COND(HoldingGetIntelTimer(a[0]) != 0), 2},
    {COND(HoldingGetSoldiers(a[0]) <= Word(a + 1)), 4},
    {COND(HoldingGetSoldiers(a[0]) >= Word(a + 1)), 4},
    {COND(HoldingGetArmyRice(a[0]) <= Dword(a + 1)), 6},
    {COND(HoldingGetArmyRice(a[0]) >= Dword(a + 1)), 6},
    {COND(HoldingGetMorale(a[0]) <= a[1]), 3},
    {COND(HoldingGetMorale(a[0]) >= a[1]), 3},
    {COND(HoldingGetOwnerClan(a[0]) == a[1]), 3},
    /* 50 */ {COND(HoldingGetOwnerClan(a[0]) != a[1]), 3},
    {COND(HoldingGetLord(a[0]) == a[1]), 3},
    {COND(HoldingGetLord(a[0]) != a[1]), 3},
    {COND(HoldingIsInBattle(a[0]) != 0), 2},
    {COND(!HoldingIsInBattle(a[0])), 2},
    {COND(ProvinceGetRiceSupply(a[0]) <= a[1]), 3},
    {COND(ProvinceGetRiceSupply(a[0]) >= a[1]), 3},
    {COND(!ClanIsDestroyed(a[0])), 2},
    {COND(ClanIsDestroyed(a[0]) != 0), 2},
    {COND(ClanGetRelation(a[0], a[1]) != 0), 3},
    /* 60 */ {COND(ClanGetCourtContribution(a[0]) <= a[1]), 3},
    {COND(ClanGetCourtContribution(a[0]) >= a[1]), 3},
    {COND(ClanGetStrategy(a[0]) == a[1]), 3},
    {COND(ClanPower(a[0]) <= a[1]), 3},
    {COND(ClanPower(a[0]) >= a[1]), 3},
    {COND(EventTrigger == TRIGGER_COMMAND_CHOSEN && EventChoice == Word(a)), 3},
    {COND(EventTrigger == TRIGGER_TOWN_BUTTON && EventParameter == a[0]), 2},
    {COND(EventTrigger == TRIGGER_TOWN_BUTTON && (EventParameter == 5 || EventParameter == 6) && EventChoice == a[0]),
     2},
    {COND(ArmyGetX(a[0]) >= a[1] && ArmyGetX(a[0]) <= a[3] && ArmyGetY(a[0]) >= a[2] && ArmyGetY(a[0]) <= a[4]), 6},
    {COND(MapGridGetProvince(ArmyGetX(a[0]), ArmyGetY(a[0])) == a[1]), 3},
    /* 70 */ {COND(Pending() != ARMY_COUNT && ArmyGetCommander(Pending(), 0) == a[0]), 2},
    {COND(PendingFoe() != ARMY_COUNT && ArmyGetCommander(PendingFoe(), 0) == a[0]), 2},
    {COND(PendingSiege() != HOLDING_COUNT && SiegeDefender(PendingSiege()) == a[0]), 2},
    {COND(Pending() != ARMY_COUNT && Commands(Pending(), a[0])), 2},
    {COND(PendingFoe() != ARMY_COUNT && Commands(PendingFoe(), a[0])), 2},
    {COND(PendingSiege() != HOLDING_COUNT && PendingSiege() == OfficerGetResidence(a[0]) && !PersonIsEventHeld(a[0])),
     2},
    {COND(ArmyGetEngagement(a[0]) == a[1]), 3},
    {COND([&] {
         for (uint32_t b = 0; b < ARMY_COUNT; ++b)
             if (ArmyGetX(b) == a[0] && ArmyGetY(b) == a[1]) return false;
         return true;
     }()),
     3},
    {COND(PendingFoe() != ARMY_COUNT &&
          ((Pending() == a[0] && PendingFoe() == a[1]) || (Pending() == a[1] && PendingFoe() == a[0]))),
     3},
    {COND(ArmyGetOrderKind(a[0]) == a[1]), 3},
    /* 80 */ {COND(ArmyGetOrderKind(a[0]) != a[1]), 3},
    {COND(GameStateGetWorkPhase() != 0), 1},
    {COND(GameStateGetWorkPhase() == 0), 1},
    {COND(GameStateGetHost() == a[0]), 2},
    {COND(ArmyGetDayAction(a[0]) == 1), 2},
    {COND(ProvinceGetRicePriceIntel(a[0]) != 0), 2},
    {COND(ProvinceGetRicePriceIntel(a[0]) == 0), 2},
    {COND(ProvinceGetHorsePriceIntel(a[0]) != 0), 2},
    {COND(ProvinceGetHorsePriceIntel(a[0]) == 0), 2},
    {COND(GameStateGetDutyCountdown() == 0), 1},
    /* 90 */ {COND(GameStateGetDutyCountdown() != 0), 1},
    {COND(OfficerGetMissionDaysLeft(0) == 0), 1},
    {COND(OfficerGetMissionDaysLeft(0) != 0), 1},
    {COND(!ProvinceHasOtherOwner(a[0], a[1])), 3},
    {COND(ProvinceHasOtherOwner(a[0], a[1])), 3},
    {COND(GameStateGetEventDays() >= a[0]), 2},
    {COND(GameStateGetEventDays() <= a[0]), 2},
    {COND(OfficerGetMerit(a[0]) <= Word(a + 1)), 4},
    {COND(OfficerGetMerit(a[0]) >= Word(a + 1)), 4},
    {COND(OfficerGetClan(a[0]) == a[1]), 3},
    /* 100 */ {COND(OfficerGetClan(a[0]) != a[1]), 3},
    {COND(PersonHasAppeared(a[0]) != 0), 2},
    {COND(!PersonHasAppeared(a[0])), 2},
    {COND(ProvinceGetRegion(TownProvince()) == a[0]), 2},
    {COND(ProvinceGetRegion(TownProvince()) != a[0]), 2},
    {COND(ClanHasArmy(a[0])), 2},
    {COND(!ClanHasArmy(a[0])), 2},
    {COND(Besieging(a)), 3},
    {COND(!Besieging(a)), 3},
    {COND(OfficerGetResidence(a[0]) == Town()), 2},
    /* 110 */ {COND(OfficerGetResidence(a[0]) != Town()), 2},
    {COND(SkillCount() >= a[0]), 2},
    {COND(SkillCount() <= a[0]), 2},
    {COND(a[0] < SKILL_COUNT && OfficerGetSkill(0, a[0]) >= a[1]), 3},
    {COND(a[0] < SKILL_COUNT && OfficerGetSkill(0, a[0]) <= a[1]), 3},
    {COND(StoryCount(a) >= a[2]), 4},
    {COND(StoryCount(a) <= a[2]), 4},
    {COND(ArmyIsActive(0) && ArmyHasTroops(0) && PersonIsInArmy(0)), 1},
};

bool EvaluateEventCondition(uint32_t* pos, bool* ok) {
    const uint8_t* script = EventScript();
    const uint32_t size = EventScriptSize();
    if (*pos >= size || script[*pos] >= EVENT_CONDITION_COUNT) {
        *ok = false;
        return false;
    }
    const EventCondition& c = EventConditionTable[script[*pos]];
    if (*pos + c.length > size) {
        *ok = false;
        return false;
    }
    CountEventOpcode(EventOpcodeKind::Condition, script[*pos]);
    const bool passed = c.test(script + *pos + 1);
    *pos += c.length;
    return passed;
}
