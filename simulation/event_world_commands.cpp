// Story commands that change the world (opcodes 45-187), and the order
// checks the council shares.
#include <algorithm>

#include "engine/format.h"
#include "engine/helpers.h"
#include "simulation/event_commands.h"
#include "simulation/event_presentation.h"
#include "simulation/events.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

// In a holding argument, 200 is no holding of its own. Holding() turns it into the residence of
// officer 0, ForHoldingOrAll takes it as all holdings but towns, and CmdSetEventHolding takes it
// as no holding.
constexpr uint32_t kResidence = 200;
constexpr uint32_t kMissionNone = 255;
constexpr uint32_t kWaveEntries = 48;
constexpr uint32_t kAmbientLoops = 8;
// One past the last army number, so the range check in Clash drops it and a clash command without
// a meeting does nothing.
constexpr uint32_t kPendingNone = ARMY_COUNT;

uint32_t W(const uint8_t* a) { return EventArgWord(a); }
uint32_t D(const uint8_t* a) { return EventArgDword(a); }
// The residence is looked up when the command runs, so 200 follows officer 0 if an earlier command
// moved him. Commands that pass their byte on without this call don't understand 200.
uint32_t Holding(uint32_t h) { return h == kResidence ? OfficerGetResidence(0) : h; }
uint32_t PlayerClan() { return OfficerGetClan(0); }
bool Living(uint32_t o) { return !PersonIsDead(o); }

// Used when a holding comes to the player's clan: all three intel levels go to 2 and the timer
// restarts at 3, whatever was known before.
void MakeKnown(uint32_t h) {
    HoldingSetIntelTimer(h, 3);
    HoldingSetIntelTown(h, 2);
    HoldingSetIntelGarrison(h, 2);
    HoldingSetIntelStores(h, 2);
}

// Applies `f` to holding a0, or with 200 to every holding that is not a town.
template <typename F>
void ForHoldingOrAll(uint32_t h, F f) {
    if (h != kResidence) return f(h);
    for (uint32_t i = 0; i < HOLDING_COUNT; ++i)
        if (HoldingGetKind(i) != HOLDING_TOWN) f(i);
}

// SetRank writes this result over the old stipend. Rank 3 gives 10 and rank 5 gives 40; a rank
// outside 1 to 5 gives 0.
uint32_t StipendOfRank(uint32_t rank) {
    switch (rank) {
    case 1:
        return 1;
    case 2:
        return 5;
    case 3:
        return 10;
    case 4:
        return 20;
    case 5:
        return 40;
    default:
        return 0;
    }
}

// Sends the retainers of officer `o` to his clan head, living where the head lives.
void RetainersToClanHead(uint32_t o) {
    const uint32_t head = OfficerGetClanHead(o);
    for (uint32_t r = 0; r < OFFICER_COUNT; ++r) {
        // The officer himself, the dead and those who serve someone else are left alone.
        if (r == o || !Living(r) || OfficerGetSuperior(r) != o) continue;
        OfficerSetSuperior(r, head);
        OfficerSetResidence(r, OfficerGetResidence(head));
    }
}

// Goes through the whole table without stopping at the first match, since one person may hold
// several titles. 255 marks a title without a holder.
void FreeTitles(uint32_t p) {
    for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n)
        if (CourtTitleGetHolder(n) == p) CourtTitleSetHolder(n, 255);
}

// Empties the commander slots and clears the in-army mark of those who filled them. The id has to
// be read before the slot is overwritten, or the mark would stay set with no army to match it.
void ReleaseCommanders(uint32_t a) {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) {
        const uint32_t p = ArmyGetCommander(a, i);
        // An empty slot holds no valid person id, so it is skipped here.
        if (PersonIdValid(p)) PersonSetInArmy(p, 0);
        ArmySetCommander(a, i, OFFICER_NONE);
    }
}

// Sends army a home and out of any clash.
void SendHome(uint32_t a) {
    // Phase 0 takes the army out of both a meeting (phase 1) and a siege (phase 2). Its
    // commanders, stores and home stay as they are, and a siege's mark on the holding is the
    // caller's to clear.
    ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    ArmySetPhase(a, 0);
    ArmySetChasingArmy(a, 0);
    ArmySetDayAction(a, 2);
}

void SetLord(uint32_t h, uint32_t lord) {
    // The old lord has to be read before he is overwritten; the rest of the function works from
    // him.
    const uint32_t old = HoldingGetLord(h);
    HoldingSetLord(h, lord);
    // A former lord is only moved out and demoted if he is an officer who lives in this very
    // holding and is not a daimyo. In other cases the change of lord is the whole effect, and the
    // holding's owner clan is not touched in either case.
    if (!OfficerIdValid(old) || OfficerGetResidence(old) != h || PersonGetRank(old) == RANK_DAIMYO) return;
    const uint32_t head = OfficerGetClanHead(old);
    // The displaced lord becomes an elder at his clan head's residence with fixed merit and
    // stipend, and his retainers follow him there under the head.
    OfficerSetMissionKind(old, kMissionNone);
    PersonSetRank(old, RANK_ELDER);
    OfficerSetStipend(old, 40);
    OfficerSetMerit(old, 4000);
    OfficerSetResidence(old, OfficerGetResidence(head));
    RetainersToClanHead(old);
    // His other holdings go to the new lord, and with them the ownership of the new lord's clan.
    // Towns are left out.
    for (uint32_t i = 0; i < HOLDING_COUNT; ++i) {
        if (HoldingGetKind(i) == HOLDING_TOWN || HoldingGetLord(i) != old) continue;
        HoldingSetLord(i, lord);
        HoldingSetOwnerClan(i, OfficerGetClan(lord));
    }
}

// Fills an army record from the argument bytes: single bytes up to 12, commander ids from 13, then
// five 16-bit words from 18 to 27. These 28 bytes and the opcode make the length of 29 in the
// command table.
void RaiseArmy(const uint8_t* b) {
    const uint32_t a = b[0];
    // A record still in use first lets its old commanders go.
    if (ArmyIsActive(a)) ReleaseCommanders(a);
    ArmySetOrderKind(a, b[1]);
    ArmySetTargetHolding(a, b[2]);
    ArmySetHomeHolding(a, b[3]);
    ArmySetClan(a, b[4]);
    ArmySetTargetX(a, b[5]);
    ArmySetTargetY(a, b[6]);
    ArmySetX(a, b[7]);
    ArmySetY(a, b[8]);
    ArmySetCannons(a, b[9]);
    ArmySetMorale(a, b[10]);
    ArmySetTraining(a, b[11]);
    ArmySetFatigue(a, b[12]);
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) {
        const uint32_t p = b[13 + i];
        ArmySetCommander(a, i, p);
        // 255 is an empty commander slot and has no person to mark.
        if (p != 255) PersonSetInArmy(p, 1);
    }
    ArmySetTroops(a, W(b + 18));
    ArmySetRice(a, W(b + 20));
    ArmySetFunds(a, W(b + 22));
    ArmySetGuns(a, W(b + 24));
    ArmySetHorses(a, W(b + 26));
    // The record may have belonged to an earlier army, so its progress fields are reset and the
    // new army starts from phase 0.
    ArmySetPhase(a, 0);
    ArmySetArrivalReported(a, 0);
    ArmySetDayAction(a, 0);
    ArmySetEngagement(a, 0);
    // Comes last because the stance is worked out from the clan and the active state written
    // above.
    ArmyUpdateStance(a);
}

// The phase and chase are cleared before the army is given up, so both ways of ending it start
// from an army outside any meeting or siege. An invalid army number does nothing.
void DisbandArmy(uint32_t a, uint32_t giveBack) {
    if (!ArmyIdValid(a)) return;
    ArmySetDayAction(a, 2);
    ArmySetPhase(a, 0);
    ArmySetChasingArmy(a, 0);
    // With giveBack the home holding first takes back its strength.
    if (giveBack)
        ArmyAbsorbIntoHolding(a, ArmyGetHomeHolding(a));
    else
        ArmyDisband(a);
}

void SetRank(uint32_t p, uint32_t rank) {
    const uint32_t old = PersonGetRank(p);
    // A lord's mission ends with his lordship. The old rank has to be read before the new one is
    // written.
    if (old == RANK_CASTLE_LORD || old == RANK_PROVINCE_LORD) OfficerSetMissionKind(p, kMissionNone);
    PersonSetRank(p, rank);
    // A ronin serves nobody, so clan, faction, superior, loyalty, merit and the scouted mark are
    // all cleared together.
    if (rank == RANK_RONIN) {
        OfficerSetMerit(p, 0);
        OfficerSetClan(p, CLAN_NONE);
        OfficerSetFactionLeader(p, OFFICER_NONE);
        OfficerSetSuperior(p, OFFICER_NONE);
        OfficerSetLoyalty(p, 0);
        PersonSetScouted(p, 0);
    }
    // The stipend follows the new rank for ronin too, so a stipend set earlier by CmdSetStipend
    // does not survive a change of rank.
    OfficerSetStipend(p, StipendOfRank(rank));
}

// Marks the person dead and, for an officer, removes him from the places that name him: titles,
// the player's aide, lordships, deputy posts and his retainers' superior.
void Kill(uint32_t p) {
    PersonSetDead(p, 1);
    // Persons who are not officers have no clan, post or retainers to clear, so the dead mark is
    // enough.
    if (!OfficerIdValid(p)) return;
    const uint32_t rank = PersonGetRank(p);
    // Clan head and residence are read while the officer still belongs to his clan. The clan is
    // cleared just below, and the retainers are handed over only after that.
    const uint32_t head = OfficerGetClanHead(p);
    const uint32_t headResidence = OfficerGetResidence(head);
    OfficerSetClan(p, CLAN_NONE);
    FreeTitles(p);
    if (PlayerStateGetAide() == p) PlayerStateSetAide(OFFICER_NONE);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        // The lordship goes to the head of the clan that owns the holding; a deputy post is left
        // empty instead.
        if (HoldingGetLord(h) == p) HoldingSetLord(h, HoldingGetOwnerHead(h));
        if (HoldingGetDeputy(h) == p) HoldingSetDeputy(h, OFFICER_NONE);
    }
    // Only lords' retainers are handed over here. The work is that of RetainersToClanHead, but
    // with the head saved above, because the dead man no longer has a clan to find him by.
    if (rank == RANK_CASTLE_LORD || rank == RANK_PROVINCE_LORD) {
        for (uint32_t r = 0; r < OFFICER_COUNT; ++r) {
            if (r == p || !Living(r) || OfficerGetSuperior(r) != p) continue;
            OfficerSetSuperior(r, head);
            OfficerSetResidence(r, headResidence);
        }
    }
}

// Clash outcomes: army a loses `own` percent, its foe `other` percent;
// 100 means disbanded at day end.
void Clash(uint32_t a, uint32_t own, uint32_t other) {
    // Drops kPendingNone as well as a number outside the army table.
    if (a >= ARMY_COUNT) return;
    // While an army is in a meeting, its target holding field carries the number of the foe army,
    // not a holding. Callers must therefore pass only armies in phase 1.
    const uint32_t b = ArmyGetTargetHolding(a);
    if (b >= ARMY_COUNT) return;
    // With 1000 troops, 20 percent takes 200. The division rounds down, so 7 troops lose 1. At 100
    // percent the troops are kept and only the order changes.
    const auto hit = [](uint32_t army, uint32_t p) {
        if (p == 100)
            ArmySetOrderKind(army, ARMY_ORDER_DISBAND);
        else
            ArmySubTroops(army, ArmyGetTroops(army) * p / 100);
    };
    hit(a, own);
    hit(b, other);
}

// The pending action's army while it is a meeting, else kPendingNone.
uint32_t PendingMeeting() {
    const uint32_t a = ArmyFindPendingAction();
    if (a >= ARMY_COUNT || ArmyGetPhase(a) != 1) return kPendingNone;
    return a;
}
// The same phase test as PendingMeeting, for an army the script names itself. An army that is not
// in a meeting gives kPendingNone, and the clash does nothing.
uint32_t MeetingOf(uint32_t a) { return a < ARMY_COUNT && ArmyGetPhase(a) == 1 ? a : kPendingNone; }

void PassDays(uint32_t n) {
    // 255 is not a count of days but a jump to the start of the next quarter, and no day end is
    // run for the days skipped.
    if (n == 255) {
        const uint32_t m = GameStateGetMonth();
        // Months count from 0, so 9 to 11 are the last quarter and lead to month 0 of the next
        // year.
        if (m >= 9) {
            GameStateSetMonth(0);
            GameStateAddYear();
        } else {
            // Rounds down to the quarter and adds three: month 4 gives 4 / 3 * 3 + 3 = 6, and
            // month 6 gives 9.
            GameStateSetMonth(m / 3 * 3 + 3);
        }
        GameStateSetDay(0);
        GameStateSetDutyCountdown(5);
    } else {
        const uint32_t scene = GameStateGetScene();
        // A day end can change the scene. The remaining days are then dropped, so n is an upper
        // limit.
        for (uint32_t i = 0; i < n && GameStateGetScene() == scene; ++i) EventRunDayEnd();
    }
    RedrawUnlessOpening();
}

// Moves the ranked officers living in one holding to another, and the deputy post with them. Only
// the holding they leave may be given as 200; the new one is taken as it stands.
void MoveHousehold(uint32_t from, uint32_t to) {
    from = Holding(from);
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (PersonGetRank(o) > 0 && OfficerGetResidence(o) == from) OfficerSetResidence(o, to);
    // The deputy is copied before the old post is emptied; the other way round he would be lost.
    HoldingSetDeputy(to, HoldingGetDeputy(from));
    HoldingSetDeputy(from, OFFICER_NONE);
}

// The old head steps down to elder and keeps living where he did, the new one moves in with him
// and takes over his lordships. Owner clans stay as they were.
void ChangeClanHead(uint32_t c, uint32_t p) {
    // Has to be read before ClanSetHead, since the lordships and the residence are found through
    // the old head.
    const uint32_t old = ClanGetHead(c);
    PersonSetRank(old, RANK_ELDER);
    OfficerSetStipend(old, 40);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetLord(h) == old) HoldingSetLord(h, p);
    ClanSetHead(c, p);
    PersonSetRank(p, RANK_DAIMYO);
    OfficerSetStipend(p, 0);
    OfficerSetClan(p, c);
    OfficerSetResidence(p, OfficerGetResidence(old));
}

// The mission kind and the person's on-mission mark are stored apart, so both have to be cleared.
void TakeOffMission(uint32_t o) {
    OfficerSetMissionKind(o, kMissionNone);
    PersonSetOnMission(o, 0);
}

// Ends clan c in steps: its officers become ronin, its armies are dropped, its head dies, its
// holdings pass to the heir clan, and orders that this fulfils or makes pointless are closed.
void DestroyClan(uint32_t c, uint32_t heir) {
    if (!ClanIdValid(c)) return;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != c) continue;
        OfficerSetMerit(o, 0);
        OfficerSetClan(o, CLAN_NONE);
        OfficerSetStipend(o, 0);
        OfficerSetFactionLeader(o, OFFICER_NONE);
        OfficerSetSuperior(o, OFFICER_NONE);
        OfficerSetLoyalty(o, 0);
        PersonSetRank(o, RANK_RONIN);
        PersonSetScouted(o, 0);
    }
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        if (!ArmyIsActive(a) || ArmyGetClan(a) != c) continue;
        const uint32_t target = ArmyGetTargetHolding(a);
        // In phase 1 the target is the foe army, which is sent home because its opponent is about
        // to vanish.
        if (ArmyGetPhase(a) == 1 && target < ARMY_COUNT) SendHome(target);
        // In phase 2 the target is a holding under siege. Its battle mark is cleared, except when
        // it is the current town.
        if (ArmyGetPhase(a) == 2 && target != GameStateGetCurrentTown()) HoldingSetInBattle(target, 0);
        ArmySetOrderKind(a, ARMY_ORDER_NONE);
        // The commanders live on as ronin, so their in-army marks have to go with the army.
        ReleaseCommanders(a);
    }
    const uint32_t head = ClanGetHead(c);
    // The head is taken from the clan record, not from the officers' clan field, which the first
    // loop has already cleared.
    if (PersonIdValid(head)) {
        PersonSetDead(head, 1);
        OfficerSetClan(head, CLAN_NONE);
        FreeTitles(head);
    }
    ClanClearHead(c);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetOwnerClan(h) != c) continue;
        HoldingSetLord(h, ClanGetHead(heir));
        HoldingSetOwnerClan(h, heir);
        // Sieges laid against the old owner end when the holding changes hands. This also sends
        // home besiegers of clans that had no part in the fall.
        LiftSiegesOfHolding(h);
    }
    // Runs over all holdings of the player's clan, so it covers those just gained if that clan is
    // the heir.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == PlayerClan()) MakeKnown(h);
    // Has to follow the changes of head and owner above, because the order checks read the
    // destroyed state and the holdings' owners.
    CheckStandingOrders();
}

// Officer 5 leaves to lead clan 4 from holding 116, and his former followers, armies and lordships
// are shared out. The officer, clan and holding numbers are fixed, so the result depends on the
// tables keeping their order.
void StoryDefection() {
    const uint32_t mode = GameStateGetMode();
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetFactionLeader(o) != 5) continue;
        // In mode 0 a follower with intimacy 49 goes to faction 3 and one with 50 to faction 0. In
        // other modes all of them go to faction 14.
        OfficerSetFactionLeader(o, mode == 0 ? (PersonGetIntimacy(o) < 50 ? 3 : 0) : 14);
    }
    ClanSetHead(4, 5);
    ClanSetStrategy(4, 1);
    PersonSetRank(5, RANK_DAIMYO);
    OfficerSetClan(5, 4);
    // Both residences are saved here because officer 5 moves to 116 further down, and the armies
    // are picked by the home he is leaving.
    const uint32_t home5 = OfficerGetResidence(5), home2 = OfficerGetResidence(2);
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        if (!ArmyIsActive(a)) continue;
        const uint32_t home = ArmyGetHomeHolding(a);
        if (home != home5 && home != home2) continue;
        const uint32_t target = ArmyGetTargetHolding(a);
        // Whoever faced the dropped army is set free: a foe army in phase 1 goes home, a besieged
        // holding in phase 2 loses its battle mark.
        if (ArmyGetPhase(a) == 1 && target < ARMY_COUNT) {
            ArmySetPhase(target, 0);
            ArmySetOrderKind(target, ARMY_ORDER_RETURN_HOME);
        } else if (ArmyGetPhase(a) == 2) {
            // The besieged holding is free again.
            HoldingSetInBattle(target, 0);
        }
        ArmySetOrderKind(a, ARMY_ORDER_NONE);
    }
    // His old lordships go to 26 before he receives 116. In the reverse order this loop would hand
    // 116 to 26 as well.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetLord(h) == 5) HoldingSetLord(h, 26);
    HoldingSetOwnerClan(116, 4);
    HoldingSetLord(116, 5);
    OfficerSetResidence(5, 116);
    if (Living(29)) {
        OfficerSetClan(29, 4);
        OfficerSetResidence(29, 116);
    }
}

// Sets up the head and his clan only. His residence, stipend and holdings are unchanged, so the
// callers move the holdings themselves.
void MakeHead(uint32_t p, uint32_t c, uint32_t strategy) {
    ClanSetHead(c, p);
    ClanSetStrategy(c, strategy);
    PersonSetRank(p, RANK_DAIMYO);
    OfficerSetClan(p, c);
    TakeOffMission(p);
}

// Officers of clan 1 follow faction 1 or 33 by their gift class; 1 and 33 lead.
void SplitHouseFactions(bool onlyPlayerRetainers) {
    // Starts at 1 so that officer 0, the player, is never put into one of the two factions.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (onlyPlayerRetainers) {
            // For FoundClan: only living officers of clan 0 who serve the player directly change
            // to clan 1 and join a faction. Those already in clan 1 are passed over.
            if (!Living(o) || OfficerGetClan(o) != 0 || OfficerGetSuperior(o) != 0) continue;
            OfficerSetClan(o, 1);
        } else if (OfficerGetClan(o) != 1) {
            continue;
        }
        // Gift class 0 follows 33, any other class follows 1.
        OfficerSetFactionLeader(o, OfficerGetPreferredGift(o) != 0 ? 1 : 33);
    }
    // The loop treats the two leaders like the others and may have put one of them under a
    // faction, so this has to come after it.
    OfficerSetFactionLeader(1, OFFICER_NONE);
    OfficerSetFactionLeader(33, OFFICER_NONE);
}

// Breaks up clan 0 among the faction leaders: first the new heads, then the officers who follow
// them, then the holdings. Mode 0 makes the player head of clan 1; otherwise 14 leads it and 12
// gets clan 7.
void StoryRealignment() {
    const bool mode0 = GameStateGetMode() == 0;
    if (mode0) {
        // The heads have to be in their new clans before the officer loop, which copies each
        // follower's clan from his leader. It also keeps the heads out of that loop, as they no
        // longer belong to clan 0.
        MakeHead(0, 1, 1);
        MakeHead(3, 2, 3);
        ClanSetStrategyTarget(2, 1);
        MakeHead(4, 3, 1);
        OfficerSetSuperior(0, OFFICER_NONE);
    } else {
        MakeHead(14, 1, 1);
        MakeHead(12, 7, 1);
        MakeHead(3, 2, 1);
        MakeHead(4, 3, 1);
        OfficerSetSuperior(13, 12);
    }
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        // Officers 26 and 30 stay in clan 0 whatever faction they belong to, and so does an
        // officer without a valid faction leader.
        if (o == 26 || o == 30 || !Living(o) || OfficerGetClan(o) != 0) continue;
        const uint32_t c = OfficerGetFactionLeader(o);
        if (!OfficerIdValid(c)) continue;
        // The player's own retainers keep him as superior, though their clan still follows their
        // faction leader.
        if (OfficerGetSuperior(o) != 0) OfficerSetSuperior(o, c);
        OfficerSetClan(o, OfficerGetClan(c));
        // Lower ranks move in with their leader. Castle lords and above stay where they live and
        // bring the holdings they are lord of into the new clan.
        if (PersonGetRank(o) < RANK_CASTLE_LORD) {
            OfficerSetResidence(o, OfficerGetResidence(c));
        } else {
            for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
                if (HoldingGetLord(h) == o) HoldingSetOwnerClan(h, OfficerGetClan(c));
        }
        TakeOffMission(o);
    }
    // Runs after the officer loop so that those who have just joined clan 1 are divided between
    // its two factions too.
    if (mode0) SplitHouseFactions(false);
    const uint32_t first = mode0 ? 0 : 14;
    // Holdings held by the new heads themselves are handled here, because the officer loop skipped
    // those men.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        const uint32_t lord = HoldingGetLord(h);
        if (lord == first) HoldingSetOwnerClan(h, 1);
        if (lord == 3) HoldingSetOwnerClan(h, 2);
        if (lord == 4) HoldingSetOwnerClan(h, 3);
    }
    if (!mode0) {
        OfficerSetResidence(12, 125);
        // These five holdings go to 12 and clan 7 whoever held them, so this comes after the loop
        // above, which could otherwise give one of them to another clan.
        for (uint32_t h : {123u, 124u, 125u, 126u, 129u}) {
            HoldingSetLord(h, 12);
            HoldingSetOwnerClan(h, 7);
        }
    }
}

// Hands over the holdings of clan 0 in one province, but only those its head holds in person.
// Holdings under other lords stay, and so does the head's own seat.
void CedeProvince(uint32_t province, uint32_t to) {
    const uint32_t head = ClanGetHead(0);
    const uint32_t seat = OfficerGetResidence(head);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetOwnerClan(h) != 0 || HoldingGetProvince(h) != province) continue;
        if (HoldingGetLord(h) != head || h == seat) continue;
        HoldingSetOwnerClan(h, to);
        HoldingSetLord(h, ClanGetHead(to));
    }
}

// Story value 66 picks the direction: 1 brings up to 3 officers from faction 3 to faction 0, 2
// sends up to 10 the other way. Any other value changes nothing.
void ReshuffleFactions() {
    const uint32_t v = GameStateGetStoryValue(66);
    if (v != 1 && v != 2) return;
    // Room for the whole officer table, so the list cannot overflow however many qualify.
    uint16_t list[OFFICER_COUNT];
    uint32_t n = 0;
    const uint32_t from = v == 1 ? 3 : 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (!Living(o) || !PersonHasAppeared(o) || OfficerGetFactionLeader(o) != from) continue;
        // When officers leave faction 0, the player's direct retainers are not among them.
        if (v == 2 && OfficerGetSuperior(o) == 0) continue;
        list[n++] = static_cast<uint16_t>(o);
    }
    // Stable, so equal intimacy keeps the table order.
    std::stable_sort(list, list + n, [v](uint16_t x, uint16_t y) {
        // Value 1 puts the highest intimacy first, value 2 the lowest, so those closest to the
        // player come over and the most distant leave.
        return v == 1 ? PersonGetIntimacy(x) > PersonGetIntimacy(y) : PersonGetIntimacy(x) < PersonGetIntimacy(y);
    });
    // With 5 candidates, value 1 moves the first 3 and value 2 moves all 5. An empty list moves
    // nobody.
    const uint32_t take = std::min(n, v == 1 ? 3u : 10u);
    for (uint32_t i = 0; i < take; ++i) OfficerSetFactionLeader(list[i], v == 1 ? 0 : 3);
}

// Makes the player head of clan 1. His direct retainers come along and are split into factions,
// and the holdings he is lord of change owner with him.
void FoundClan() {
    ClanSetHead(1, 0);
    ClanSetStrategy(1, 1);
    PersonSetRank(0, RANK_DAIMYO);
    OfficerSetClan(0, 1);
    OfficerSetSuperior(0, OFFICER_NONE);
    TakeOffMission(0);
    SplitHouseFactions(true);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetLord(h) == 0) HoldingSetOwnerClan(h, 1);
}

// The arguments are three bytes, three words at 3, 5 and 7, and two dwords at 9 and 13: 17 bytes,
// or 18 with the opcode as in the table.
void SetMission(const uint8_t* a) {
    const uint32_t o = a[0];
    OfficerSetMissionKind(o, a[1]);
    OfficerSetMissionTarget(o, a[2]);
    OfficerSetMissionAmount(o, W(a + 3));
    OfficerSetMissionResult(o, W(a + 5));
    OfficerSetMissionDaysLeft(o, W(a + 7));
    // Only the player has room for the two extra mission values. For other officers the bytes are
    // still part of the command but are not read.
    if (o == 0) {
        PlayerStateSetMissionValue(0, static_cast<int32_t>(D(a + 9)));
        PlayerStateSetMissionValue(1, static_cast<int32_t>(D(a + 13)));
    }
}

// Arguments are the old residence, the new residence and the superior, in that order. Both
// conditions must hold, so people of other superiors in the same place stay.
void MoveRetainers(const uint8_t* a) {
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (OfficerGetResidence(o) == a[0] && OfficerGetSuperior(o) == a[2]) OfficerSetResidence(o, a[1]);
}

// The names the story gives holdings and the player, a row each of common
// messages the data set holds.
constexpr uint32_t kHoldingNamesMessage = 90;
constexpr uint32_t kFamilyNamesMessage = 91;
constexpr uint32_t kGivenNamesMessage = 92;
constexpr uint32_t kSecondGivenNamesMessage = 93;
constexpr uint32_t kNameRows = 8;

// Row i of the names of common message n into out; false when there is none.
bool StoryName(uint32_t message, uint32_t i, char (&out)[EVENT_CHOICE_BYTES + 1]) {
    const char* text = EventCommonMessageText(message);
    if (text == nullptr) return false;
    char buffer[EVENT_CHOICE_BYTES + 1];
    const char* rows[kNameRows];
    if (i >= SplitChoiceRows(text, buffer, rows, kNameRows)) return false;
    StrCopy(out, rows[i]);
    return true;
}

// The order-done report to the player: dialogue, common message n, close,
// and the officer back to standing by.
void ReportOrderDone(uint32_t o, uint32_t message, const char* place) {
    // Only the player's direct retainers report with a message. Orders of other officers end
    // silently, but they go back to standing by in the same way.
    if (OfficerGetSuperior(o) == 0) {
        EventOpenDialogue();
        if (place != nullptr) EventSetTextSlot(0, place);
        EventSetTextSlot(3, PersonGetFullName(o));
        EventShowCommonMessage(message);
        EventCloseMessage();
    }
    // Standing by is an order of its own, with the officer's residence as target and 0xFFFF in the
    // days-left field.
    OfficerSetMissionKind(o, ORDER_STAND_BY);
    OfficerSetMissionTarget(o, OfficerGetResidence(o));
    OfficerSetMissionDaysLeft(o, 0xFFFF);
}

// A clan counts as allied with itself. Of the relation values only 1 is an alliance here, while
// ArmyUpdateStance accepts any value but 0.
bool Allied(uint32_t a, uint32_t b) { return a == b || ClanGetRelation(a, b) == 1; }

// No holding other than a town in the area is held by a clan that is not b
// and not allied with b.
template <typename InArea>
bool AreaSecured(uint32_t b, InArea inArea) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!inArea(h) || HoldingGetKind(h) == HOLDING_TOWN) continue;
        const uint32_t owner = HoldingGetOwnerClan(h);
        // A holding without a valid owner clan does not stand in the way. An area with no holdings
        // to test counts as secured.
        if (ClanIdValid(owner) && !Allied(b, owner)) return false;
    }
    return true;
}

// Unlike ReportOrderDone, this keeps the mission kind and target. The result is no longer 0, so
// CheckStandingOrders passes the officer over from then on.
void EndOrder(uint32_t o) {
    OfficerSetMissionResult(o, 0xFFFF);
    OfficerSetMissionDaysLeft(o, 0);
}

}  // namespace

// The first match wins: own clan, then any relation, then non-hostility, and hostile if none
// applies. The stance is stored in the army, so after a change of clan or ties it stays old until
// this is called again.
void ArmyUpdateStance(uint32_t a) {
    if (!ArmyIsActive(a)) return;
    const uint32_t mine = PlayerClan(), theirs = ArmyGetClan(a);
    uint32_t stance = STANCE_HOSTILE;
    if (theirs == mine)
        stance = STANCE_SAME_CLAN;
    else if (ClanGetRelation(mine, theirs) != 0)
        stance = STANCE_RELATED;
    else if (ClanGetNonHostility(mine, theirs) != 0)
        stance = STANCE_NON_HOSTILE;
    ArmySetStanceToPlayer(a, stance);
}

void CheckProvinceOrderDone(uint32_t o) {
    const uint32_t g = OfficerGetMissionTarget(o);
    // Done when all non-town holdings of the province belong to the officer's clan, its allies or
    // nobody. He need not have taken them himself.
    if (!AreaSecured(OfficerGetClan(o), [g](uint32_t h) { return HoldingGetProvince(h) == g; })) return;
    char place[32];
    FormatText(place, "%s国", ProvinceGetName(g));
    ReportOrderDone(o, 85, place);
}

void CheckRegionOrderDone(uint32_t o) {
    const uint32_t g = OfficerGetMissionTarget(o);
    // As for a province, but the region is found through the province of each holding.
    if (!AreaSecured(OfficerGetClan(o), [g](uint32_t h) { return ProvinceGetRegion(HoldingGetProvince(h)) == g; }))
        return;
    char place[32];
    FormatText(place, "%s地区", ProvinceGetRegionName(g));
    // The same common message as for a province; the text in slot 0 makes the difference.
    ReportOrderDone(o, 85, place);
}

void CheckHoldingOrderDone(uint32_t o) {
    const uint32_t b = OfficerGetClan(o), p = HoldingGetOwnerClan(OfficerGetMissionTarget(o));
    const uint32_t k = OfficerGetMissionKind(o);
    // Scouting or sabotage loses its object once the holding is the officer's own or an ally's, so
    // the order ends without a report.
    if (k == MISSION_SCOUT_HOLDING || k == MISSION_SABOTAGE) {
        if (Allied(b, p)) EndOrder(o);
    } else if (k == ORDER_TAKE_HOLDING) {
        // Taken by an ally counts as taken: the order is reported as done, not dropped.
        if (Allied(b, p)) ReportOrderDone(o, 87, nullptr);
    } else if (k != MISSION_COURT_WORK && p != b) {
        EndOrder(o);
    }
}

void CheckClanOrderDone(uint32_t o) {
    if (!ClanIsDestroyed(OfficerGetMissionTarget(o))) return;
    // For an order to destroy the clan its fall is success and is reported. Other missions aimed
    // at that clan just lose their target.
    if (OfficerGetMissionKind(o) != ORDER_DESTROY_CLAN)
        EndOrder(o);
    else
        ReportOrderDone(o, 88, nullptr);
}

void LiftSiegesOfHolding(uint32_t h) {
    // The battle mark is the sign of a siege here; without it no army is looked at.
    if (!HoldingIsInBattle(h)) return;
    HoldingSetInBattle(h, 0);
    // Starts at 1, so army 0 is never sent home from here. The target is compared only in phase 2,
    // since in phase 1 the field holds an army number.
    for (uint32_t a = 1; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a) && ArmyGetPhase(a) == 2 && ArmyGetTargetHolding(a) == h) SendHome(a);
}

// To be called after holdings or clans change hands. Officer 0 is left out, as are the dead, those
// without a mission and those whose mission already has a result.
void CheckStandingOrders() {
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (!Living(o) || OfficerGetMissionResult(o) != 0 || !OfficerHasMission(o)) continue;
        const uint32_t k = OfficerGetMissionKind(o);
        // Province and region orders are picked by kind first; the others are sorted by what sort
        // of target their kind has.
        if (k == ORDER_TAKE_PROVINCE)
            CheckProvinceOrderDone(o);
        else if (k == ORDER_TAKE_REGION)
            CheckRegionOrderDone(o);
        else if (MissionKindGetTargetKind(k) == MISSION_TARGET_HOLDING)
            CheckHoldingOrderDone(o);
        else if (MissionKindGetTargetKind(k) == MISSION_TARGET_CLAN)
            CheckClanOrderDone(o);
    }
}

namespace {

// The world-changing commands, named as the event scripts name them.

void CmdSetRiceMarket(const uint8_t* a) {
    // The script gives the price before the supply, in a[1] and a[2].
    ProvinceSetRiceSupply(a[0], a[2]);
    ProvinceSetRicePrice(a[0], a[1]);
}

// The first two bytes are the clan pair; relation, sentiment and non-hostility follow. Armies keep
// their stored stance until the script runs CmdUpdateStances.
void CmdSetClanTies(const uint8_t* a) {
    ClanSetRelation(a[0], a[1], a[2]);
    ClanSetSentiment(a[0], a[1], a[3]);
    ClanSetNonHostility(a[0], a[1], a[4]);
}

void CmdSetClanHead(const uint8_t* a) { ClanSetHead(a[0], a[1]); }
void CmdAddContribution(const uint8_t* a) { ClanAddCourtContribution(a[0], a[1]); }
void CmdSubContribution(const uint8_t* a) { ClanSubCourtContribution(a[0], a[1]); }

void CmdSetStrategy(const uint8_t* a) {
    ClanSetStrategy(a[0], a[1]);
    ClanSetStrategyTarget(a[0], a[2]);
}

void CmdAddSoldiers(const uint8_t* a) { HoldingAddSoldiers(a[0], W(a + 1)); }
void CmdSubSoldiers(const uint8_t* a) { HoldingSubSoldiers(a[0], W(a + 1)); }
// Rice, war funds and support accept 200 for the player's residence. Rice and funds take a 32-bit
// amount, hence their length of 6: opcode, holding and four bytes. Soldiers, guns and horses use a
// word and a plain holding number.
void CmdAddHoldingRice(const uint8_t* a) { HoldingAddArmyRice(Holding(a[0]), D(a + 1)); }
void CmdSubHoldingRice(const uint8_t* a) { HoldingSubArmyRice(Holding(a[0]), D(a + 1)); }
void CmdAddWarFunds(const uint8_t* a) { HoldingAddWarFunds(Holding(a[0]), D(a + 1)); }
void CmdSubWarFunds(const uint8_t* a) { HoldingSubWarFunds(Holding(a[0]), D(a + 1)); }
void CmdAddGuns(const uint8_t* a) { HoldingAddGuns(a[0], W(a + 1)); }
void CmdSubGuns(const uint8_t* a) { HoldingSubGuns(a[0], W(a + 1)); }
void CmdAddHorses(const uint8_t* a) { HoldingAddHorses(a[0], W(a + 1)); }
void CmdSubHorses(const uint8_t* a) { HoldingSubHorses(a[0], W(a + 1)); }
void CmdSetHoldingKind(const uint8_t* a) { HoldingSetKind(a[0], a[1]); }
void CmdSetHoldingScale(const uint8_t* a) { HoldingSetScale(a[0], a[1]); }
void CmdSetHoldingPolicy(const uint8_t* a) { HoldingSetPolicy(a[0], a[1]); }
void CmdBarBuilding(const uint8_t* a) { HoldingSetBuildingBarred(a[0], 1); }
void CmdAllowBuilding(const uint8_t* a) { HoldingSetBuildingBarred(a[0], 0); }

// If the story has no such row, the holding keeps its name.
void CmdRenameHolding(const uint8_t* a) {
    char name[EVENT_CHOICE_BYTES + 1];
    if (StoryName(kHoldingNamesMessage, a[1], name)) HoldingSetName(a[0], name);
}

void CmdSetTownLayout(const uint8_t* a) { HoldingSetTownLayout(a[0], a[1]); }

// Changes the owner only; the lord and any siege stay. CmdSetLord is the command for the lord.
void CmdSetOwner(const uint8_t* a) {
    HoldingSetOwnerClan(a[0], a[1]);
    if (a[1] == PlayerClan()) MakeKnown(a[0]);
}

void CmdSetLord(const uint8_t* a) { SetLord(a[0], a[1]); }
void CmdSetDeputy(const uint8_t* a) { HoldingSetDeputy(a[0], a[1]); }
void CmdAddCannons(const uint8_t* a) { HoldingAddCannons(a[0], a[1]); }
void CmdSubCannons(const uint8_t* a) { HoldingSubCannons(a[0], a[1]); }
void CmdAddMorale(const uint8_t* a) { HoldingAddMorale(a[0], a[1]); }
void CmdSubMorale(const uint8_t* a) { HoldingSubMorale(a[0], a[1]); }
void CmdAddTraining(const uint8_t* a) { HoldingAddTraining(a[0], a[1]); }
void CmdSubTraining(const uint8_t* a) { HoldingSubTraining(a[0], a[1]); }
void CmdAddFatigue(const uint8_t* a) { HoldingAddFatigue(a[0], a[1]); }
void CmdSubFatigue(const uint8_t* a) { HoldingSubFatigue(a[0], a[1]); }
void CmdAddPopulation(const uint8_t* a) { HoldingAddPopulation(a[0], a[1]); }
void CmdSubPopulation(const uint8_t* a) { HoldingSubPopulation(a[0], a[1]); }

// The levels come from the script, but the timer starts at 3 as in MakeKnown.
void CmdSetIntel(const uint8_t* a) {
    HoldingSetIntelTown(a[0], a[1]);
    HoldingSetIntelGarrison(a[0], a[2]);
    HoldingSetIntelStores(a[0], a[3]);
    HoldingSetIntelTimer(a[0], 3);
}

void CmdAddDefence(const uint8_t* a) { HoldingAddDefence(a[0], a[1]); }
void CmdSubDefence(const uint8_t* a) { HoldingSubDefence(a[0], a[1]); }
void CmdAddRiceYield(const uint8_t* a) { HoldingAddRiceYield(a[0], a[1]); }
void CmdSubRiceYield(const uint8_t* a) { HoldingSubRiceYield(a[0], a[1]); }
void CmdAddCommerce(const uint8_t* a) { HoldingAddCommerce(a[0], a[1]); }
void CmdSubCommerce(const uint8_t* a) { HoldingSubCommerce(a[0], a[1]); }
void CmdAddMine(const uint8_t* a) { HoldingAddMine(a[0], a[1]); }
void CmdSubMine(const uint8_t* a) { HoldingSubMine(a[0], a[1]); }
void CmdAddSupport(const uint8_t* a) { HoldingAddSupport(Holding(a[0]), a[1]); }
void CmdSubSupport(const uint8_t* a) { HoldingSubSupport(Holding(a[0]), a[1]); }

void CmdRaiseArmy(const uint8_t* a) {
    // RaiseArmy uses the number without a check of its own, so a number past the table is stopped
    // here.
    if (a[0] < ARMY_COUNT) RaiseArmy(a);
}

// Rewrites order and target only. The phase stays, so an army already in a meeting or siege is not
// taken out of it by this command.
void CmdOrderArmy(const uint8_t* a) {
    ArmySetOrderKind(a[0], a[1]);
    ArmySetTargetX(a[0], a[2]);
    ArmySetTargetY(a[0], a[3]);
    ArmySetTargetHolding(a[0], a[4]);
}

void CmdSetArmyClan(const uint8_t* a) { ArmySetClan(a[0], a[1]); }

// Clears the person from the slots of this one army, then takes off the in-army mark even if he
// was in none of them.
void CmdDropCommander(const uint8_t* a) {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i)
        if (ArmyGetCommander(a[0], i) == a[1]) ArmySetCommander(a[0], i, OFFICER_NONE);
    PersonSetInArmy(a[1], 0);
}

void CmdSubTroops(const uint8_t* a) { ArmySubTroops(a[0], W(a + 1)); }
void CmdAddArmyMorale(const uint8_t* a) { ArmyAddMorale(a[0], a[1]); }
void CmdSubArmyMorale(const uint8_t* a) { ArmySubMorale(a[0], a[1]); }

void CmdUpdateStances(const uint8_t*) {
    for (uint32_t i = 1; i < ARMY_COUNT; ++i) ArmyUpdateStance(i);
}

void CmdDisbandArmy(const uint8_t* a) { DisbandArmy(a[0], a[1]); }
void CmdSetRank(const uint8_t* a) { SetRank(a[0], a[1]); }
void CmdSetIll(const uint8_t* a) { PersonSetIll(a[0], 1); }
void CmdCure(const uint8_t* a) { PersonSetIll(a[0], 0); }
void CmdKill(const uint8_t* a) { Kill(a[0]); }
void CmdHoldPerson(const uint8_t* a) { PersonSetEventHeld(a[0], 1); }
void CmdReleasePerson(const uint8_t* a) { PersonSetEventHeld(a[0], 0); }
void CmdProtect(const uint8_t* a) { PersonSetStoryProtected(a[0], 1); }
void CmdUnprotect(const uint8_t* a) { PersonSetStoryProtected(a[0], 0); }
void CmdAppear(const uint8_t* a) { PersonSetAppeared(a[0], 1); }
void CmdAcquaint(const uint8_t* a) { PersonSetAcquainted(a[0], 1); }
void CmdMarkInArmy(const uint8_t* a) { PersonSetInArmy(a[0], 1); }
void CmdUnmarkInArmy(const uint8_t* a) { PersonSetInArmy(a[0], 0); }
void CmdMarkOnMission(const uint8_t* a) { PersonSetOnMission(a[0], 1); }
void CmdUnmarkOnMission(const uint8_t* a) { PersonSetOnMission(a[0], 0); }
void CmdAddIntimacy(const uint8_t* a) { PersonAddIntimacy(a[0], a[1]); }
void CmdSubIntimacy(const uint8_t* a) { PersonSubIntimacy(a[0], a[1]); }
void CmdAddMerit(const uint8_t* a) { OfficerAddMerit(a[0], W(a + 1)); }
void CmdSubMerit(const uint8_t* a) { OfficerSubMerit(a[0], W(a + 1)); }
void CmdSetStipend(const uint8_t* a) { OfficerSetStipend(a[0], a[1]); }
void CmdSetFaction(const uint8_t* a) { OfficerSetFactionLeader(a[0], a[1]); }
void CmdSetSuperior(const uint8_t* a) { OfficerSetSuperior(a[0], a[1]); }
void CmdSetClan(const uint8_t* a) { OfficerSetClan(a[0], a[1]); }
// Only the residence may be 200 here, meaning where officer 0 lives.
void CmdSetResidence(const uint8_t* a) { OfficerSetResidence(a[0], Holding(a[1])); }
void CmdAddLoyalty(const uint8_t* a) { OfficerAddLoyalty(a[0], a[1]); }
void CmdSubLoyalty(const uint8_t* a) { OfficerSubLoyalty(a[0], a[1]); }
void CmdSetMission(const uint8_t* a) {
    SetMission(a);
    if (a[0] == 0) RedrawUnlessOpening();  // the mission panel
}

// The amount is the whole argument, a dword from byte 0, so the length is 5 with the opcode.
void CmdAddMoney(const uint8_t* a) {
    PlayerStateAddMoney(D(a));
    RedrawUnlessOpening();
}

void CmdSubMoney(const uint8_t* a) {
    PlayerStateSubMoney(D(a));
    RedrawUnlessOpening();
}

void CmdSetResidenceGrade(const uint8_t* a) { PlayerStateSetResidenceGrade(a[0]); }

void CmdAddHealth(const uint8_t* a) {
    PlayerStateAddHealth(a[0]);
    RedrawUnlessOpening();
}

void CmdSubHealth(const uint8_t* a) {
    PlayerStateSubHealth(a[0]);
    RedrawUnlessOpening();
}

void CmdAddRegard(const uint8_t* a) { PlayerStateAddLordTrust(a[0]); }
void CmdSubRegard(const uint8_t* a) { PlayerStateSubLordTrust(a[0]); }
void CmdSetAide(const uint8_t* a) { PlayerStateSetAide(a[0]); }

void CmdRenamePlayer(const uint8_t* a) {
    char family[EVENT_CHOICE_BYTES + 1], given[EVENT_CHOICE_BYTES + 1];
    // Both names are fetched before either is set, from the same row of two messages. If one is
    // missing, neither changes, so family and given name always come from the same row.
    if (StoryName(kFamilyNamesMessage, a[0], family) && StoryName(kGivenNamesMessage, a[0], given)) {
        PlayerStateSetFamilyName(family);
        PlayerStateSetGivenName(given);
    }
}

void CmdRenameSecond(const uint8_t* a) {
    char family[EVENT_CHOICE_BYTES + 1], given[EVENT_CHOICE_BYTES + 1];
    // Shares the family names with CmdRenamePlayer and takes the given name from a list of its
    // own.
    if (StoryName(kFamilyNamesMessage, a[0], family) && StoryName(kSecondGivenNamesMessage, a[0], given)) {
        PlayerStateSetSecondFamilyName(family);
        PlayerStateSetSecondGivenName(given);
    }
}

void CmdGrantTitle(const uint8_t* a) { CourtTitleSetHolder(a[0], a[1]); }
void CmdGiveItem(const uint8_t* a) { ItemTransferOne(a[0], a[1]); }
// Fills opcodes 139 and 140. They change nothing, but their entries keep the later opcodes in
// place, and their length of 2 covers an argument byte.
void EmptyHandler(const uint8_t*) {}
// The two numbers are percent lost by the pending army and by its foe. Here the army loses 20 and
// the foe is disbanded; CmdClashRouted is the reverse.
void CmdClashRout(const uint8_t*) { Clash(PendingMeeting(), 20, 100); }
void CmdClashWin(const uint8_t*) { Clash(PendingMeeting(), 20, 50); }
void CmdClashLoss(const uint8_t*) { Clash(PendingMeeting(), 50, 20); }
void CmdClashRouted(const uint8_t*) { Clash(PendingMeeting(), 100, 20); }
// The same outcomes as the group above, for an army named in the script instead of the pending
// one.
void CmdArmyRout(const uint8_t* a) { Clash(MeetingOf(a[0]), 20, 100); }
void CmdArmyWin(const uint8_t* a) { Clash(MeetingOf(a[0]), 20, 50); }
void CmdArmyLoss(const uint8_t* a) { Clash(MeetingOf(a[0]), 50, 20); }
void CmdArmyRouted(const uint8_t* a) { Clash(MeetingOf(a[0]), 100, 20); }
void CmdClashDraw(const uint8_t*) { Clash(PendingMeeting(), 20, 20); }
void CmdKeeperMenuOff(const uint8_t*) { GameStateSetKeeperMenuOff(1); }
void CmdKeeperMenuOn(const uint8_t*) { GameStateSetKeeperMenuOff(0); }
void CmdPassDays(const uint8_t* a) { PassDays(a[0]); }
void CmdMoveHousehold(const uint8_t* a) { MoveHousehold(a[0], a[1]); }
void CmdMoveRetainers(const uint8_t* a) { MoveRetainers(a); }
void CmdResetEventDays(const uint8_t*) { GameStateSetEventDays(0); }
void CmdSetEventHolding(const uint8_t* a) { GameStateSetEventHolding(a[0] == kResidence ? HOLDING_NONE : a[0]); }
void CmdArmyEncounterOff(const uint8_t*) { GameStateSetArmyEncounterOff(1); }
void CmdArmyEncounterOn(const uint8_t*) { GameStateSetArmyEncounterOff(0); }

void CmdSetHorseMarket(const uint8_t* a) {
    ProvinceSetHorsePrice(a[0], a[1]);
    ProvinceSetHorseStock(a[0], a[2]);
}

void CmdDefeatFatal(const uint8_t*) { GameStateSetDefeatFatal(1); }
void CmdDefeatNotFatal(const uint8_t*) { GameStateSetDefeatFatal(0); }

void CmdSetDestination(const uint8_t* a) {
    GameStateSetDestinationKind(a[0]);
    GameStateSetDestinationPerson(a[1]);
}

void CmdUnspareByOthers(const uint8_t* a) {
    ForHoldingOrAll(a[0], [](uint32_t h) { HoldingSetSparedByOthers(h, 0); });
}

void CmdSpareByOthers(const uint8_t* a) {
    ForHoldingOrAll(a[0], [](uint32_t h) { HoldingSetSparedByOthers(h, 1); });
}

void CmdUnspareByPlayerClan(const uint8_t* a) {
    ForHoldingOrAll(a[0], [](uint32_t h) { HoldingSetSparedByPlayerClan(h, 0); });
}

void CmdSpareByPlayerClan(const uint8_t* a) {
    ForHoldingOrAll(a[0], [](uint32_t h) { HoldingSetSparedByPlayerClan(h, 1); });
}

void CmdChangeClanHead(const uint8_t* a) { ChangeClanHead(a[0], a[1]); }
// Takes back the dead mark only. The clan, titles, posts and retainers that Kill removed have to
// be given again by other commands.
void CmdRevive(const uint8_t* a) { PersonSetDead(a[0], 0); }
void CmdSetMissionResult(const uint8_t* a) { OfficerSetMissionResult(a[0], W(a + 1)); }
// The argument counts units of 6 frames, so 10 pauses for up to 60.
void CmdBlackPause(const uint8_t* a) { EventBlackPause(6 * W(a)); }

void CmdRecallArmies(const uint8_t* a) {
    // Only armies in phase 0 turn back; those in a meeting or siege stay, and army 0 is not
    // included.
    for (uint32_t i = 1; i < ARMY_COUNT; ++i)
        if (ArmyIsActive(i) && ArmyGetClan(i) == a[0] && ArmyGetPhase(i) == 0)
            ArmySetOrderKind(i, ARMY_ORDER_RETURN_HOME);
}

void CmdMergeFaction(const uint8_t* a) {
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (OfficerGetFactionLeader(o) == a[0]) OfficerSetFactionLeader(o, a[1]);
}

void CmdStoryDefection(const uint8_t*) { StoryDefection(); }
void CmdStoryRealignment(const uint8_t*) { StoryRealignment(); }
void CmdCedeProvince(const uint8_t* a) { CedeProvince(a[0], a[1]); }
void CmdHoldAmbience(const uint8_t*) { GameStateSetEventAmbient(1); }
void CmdReleaseAmbience(const uint8_t*) { GameStateSetEventAmbient(0); }

void CmdTreasuryToHolding(const uint8_t* a) {
    // One tenth of the treasury becomes war funds, rounded down: 1234 gives 123. It has to be read
    // before the treasury is set to 0.
    HoldingAddWarFunds(a[0], PlayerStateGetTreasury() / 10);
    PlayerStateSetTreasury(0);
}

void CmdDestroyClan(const uint8_t* a) { DestroyClan(a[0], a[1]); }

void CmdSetSkill(const uint8_t* a) {
    // The skill index comes from the script, so one past the last skill is ignored.
    if (a[1] < SKILL_COUNT) OfficerSetSkill(a[0], a[1], a[2]);
}

void CmdAllowExpeditions(const uint8_t*) { GameStateSetNoExpeditionOrders(0); }
void CmdBarExpeditions(const uint8_t*) { GameStateSetNoExpeditionOrders(1); }

void CmdPlayEffect(const uint8_t* a) {
    // Effects 0 to 7 are looped, 8 to 47 play once, and higher numbers are ignored. Effect 5
    // therefore goes on until it is stopped.
    if (a[0] < kWaveEntries) EventPlayEffect(a[0], a[0] < kAmbientLoops);
}

void CmdStopEffects(const uint8_t* a) { EventStopEffects(a[0]); }

void CmdShowPicture(const uint8_t* a) {
    // Picture numbers start at 824, so argument 2 shows picture 826. The narration runs over it,
    // and the redraw at the end paints the current screen again.
    EventShowPicture(824 + a[0], 144, 80);
    EventOpenNarration();
    EventPrintMessage(W(a + 1));
    EventCloseMessage();
    EventRedrawCurrentScreen();
}

void CmdReshuffleFactions(const uint8_t*) { ReshuffleFactions(); }
void CmdFoundClan(const uint8_t*) { FoundClan(); }

}  // namespace

// Each entry: the opcode's name, its function and its length.
#define NAMED(f) #f, f
// An opcode finds its entry by its distance from EVENT_WORLD_COMMAND_FIRST, so the order here is
// the opcode order: the first entry is 45 and the sixth is 50. A new entry in the middle would
// shift all later ones. The length counts the opcode byte, so it must be one more than the
// argument bytes. If entries were missing at the end, the compiler would fill them with zeros
// without an error.
const EventCommand EventWorldCommands[EVENT_COMMAND_COUNT - EVENT_WORLD_COMMAND_FIRST] = {
    {NAMED(CmdSetRiceMarket), 4},
    {NAMED(CmdSetClanTies), 6},
    {NAMED(CmdSetClanHead), 3},
    {NAMED(CmdAddContribution), 3},
    {NAMED(CmdSubContribution), 3},
    /* 50 */ {NAMED(CmdSetStrategy), 4},
    {NAMED(CmdAddSoldiers), 4},
    {NAMED(CmdSubSoldiers), 4},
    {NAMED(CmdAddHoldingRice), 6},
    {NAMED(CmdSubHoldingRice), 6},
    {NAMED(CmdAddWarFunds), 6},
    {NAMED(CmdSubWarFunds), 6},
    {NAMED(CmdAddGuns), 4},
    {NAMED(CmdSubGuns), 4},
    {NAMED(CmdAddHorses), 4},
    /* 60 */ {NAMED(CmdSubHorses), 4},
    {NAMED(CmdSetHoldingKind), 3},
    {NAMED(CmdSetHoldingScale), 3},
    {NAMED(CmdSetHoldingPolicy), 3},
    {NAMED(CmdBarBuilding), 2},
    {NAMED(CmdAllowBuilding), 2},
    {NAMED(CmdRenameHolding), 3},
    {NAMED(CmdSetTownLayout), 3},
    {NAMED(CmdSetOwner), 3},
    {NAMED(CmdSetLord), 3},
    /* 70 */ {NAMED(CmdSetDeputy), 3},
    {NAMED(CmdAddCannons), 3},
    {NAMED(CmdSubCannons), 3},
    {NAMED(CmdAddMorale), 3},
    {NAMED(CmdSubMorale), 3},
    {NAMED(CmdAddTraining), 3},
    {NAMED(CmdSubTraining), 3},
    {NAMED(CmdAddFatigue), 3},
    {NAMED(CmdSubFatigue), 3},
    {NAMED(CmdAddPopulation), 3},
    /* 80 */ {NAMED(CmdSubPopulation), 3},
    {NAMED(CmdSetIntel), 5},
    {NAMED(CmdAddDefence), 3},
    {NAMED(CmdSubDefence), 3},
    {NAMED(CmdAddRiceYield), 3},
    {NAMED(CmdSubRiceYield), 3},
    {NAMED(CmdAddCommerce), 3},
    {NAMED(CmdSubCommerce), 3},
    {NAMED(CmdAddMine), 3},
    {NAMED(CmdSubMine), 3},
    /* 90 */ {NAMED(CmdAddSupport), 3},
    {NAMED(CmdSubSupport), 3},
    {NAMED(CmdRaiseArmy), 29},
    {NAMED(CmdOrderArmy), 6},
    {NAMED(CmdSetArmyClan), 3},
    {NAMED(CmdDropCommander), 3},
    {NAMED(CmdSubTroops), 4},
    {NAMED(CmdAddArmyMorale), 3},
    {NAMED(CmdSubArmyMorale), 3},
    {NAMED(CmdUpdateStances), 1},
    /* 100 */ {NAMED(CmdDisbandArmy), 3},
    {NAMED(CmdSetRank), 3},
    {NAMED(CmdSetIll), 2},
    {NAMED(CmdCure), 2},
    {NAMED(CmdKill), 2},
    {NAMED(CmdHoldPerson), 2},
    {NAMED(CmdReleasePerson), 2},
    {NAMED(CmdProtect), 2},
    {NAMED(CmdUnprotect), 2},
    {NAMED(CmdAppear), 2},
    /* 110 */ {NAMED(CmdAcquaint), 2},
    {NAMED(CmdMarkInArmy), 2},
    {NAMED(CmdUnmarkInArmy), 2},
    {NAMED(CmdMarkOnMission), 2},
    {NAMED(CmdUnmarkOnMission), 2},
    {NAMED(CmdAddIntimacy), 3},
    {NAMED(CmdSubIntimacy), 3},
    {NAMED(CmdAddMerit), 4},
    {NAMED(CmdSubMerit), 4},
    {NAMED(CmdSetStipend), 3},
    /* 120 */ {NAMED(CmdSetFaction), 3},
    {NAMED(CmdSetSuperior), 3},
    {NAMED(CmdSetClan), 3},
    {NAMED(CmdSetResidence), 3},
    {NAMED(CmdAddLoyalty), 3},
    {NAMED(CmdSubLoyalty), 3},
    {NAMED(CmdSetMission), 18},
    {NAMED(CmdAddMoney), 5},
    {NAMED(CmdSubMoney), 5},
    {NAMED(CmdSetResidenceGrade), 2},
    /* 130 */ {NAMED(CmdAddHealth), 2},
    {NAMED(CmdSubHealth), 2},
    {NAMED(CmdAddRegard), 2},
    {NAMED(CmdSubRegard), 2},
    {NAMED(CmdSetAide), 2},
    {NAMED(CmdRenamePlayer), 2},
    {NAMED(CmdRenameSecond), 2},
    {NAMED(CmdGrantTitle), 3},
    {NAMED(CmdGiveItem), 3},
    {NAMED(EmptyHandler), 2},
    /* 140 */ {NAMED(EmptyHandler), 2},
    {NAMED(CmdClashRout), 1},
    {NAMED(CmdClashWin), 1},
    {NAMED(CmdClashLoss), 1},
    {NAMED(CmdClashRouted), 1},
    {NAMED(CmdArmyRout), 2},
    {NAMED(CmdArmyWin), 2},
    {NAMED(CmdArmyLoss), 2},
    {NAMED(CmdArmyRouted), 2},
    {NAMED(CmdClashDraw), 1},
    /* 150 */ {NAMED(CmdKeeperMenuOff), 1},
    {NAMED(CmdKeeperMenuOn), 1},
    {NAMED(CmdPassDays), 2},
    {NAMED(CmdMoveHousehold), 3},
    {NAMED(CmdMoveRetainers), 4},
    {NAMED(CmdResetEventDays), 1},
    {NAMED(CmdSetEventHolding), 2},
    {NAMED(CmdArmyEncounterOff), 1},
    {NAMED(CmdArmyEncounterOn), 1},
    {NAMED(CmdSetHorseMarket), 4},
    /* 160 */ {NAMED(CmdDefeatFatal), 1},
    {NAMED(CmdDefeatNotFatal), 1},
    {NAMED(CmdSetDestination), 3},
    {NAMED(CmdUnspareByOthers), 2},
    {NAMED(CmdSpareByOthers), 2},
    {NAMED(CmdUnspareByPlayerClan), 2},
    {NAMED(CmdSpareByPlayerClan), 2},
    {NAMED(CmdChangeClanHead), 3},
    {NAMED(CmdRevive), 2},
    {NAMED(CmdSetMissionResult), 4},
    /* 170 */ {NAMED(CmdBlackPause), 3},
    {NAMED(CmdRecallArmies), 2},
    {NAMED(CmdMergeFaction), 3},
    {NAMED(CmdStoryDefection), 1},
    {NAMED(CmdStoryRealignment), 1},
    {NAMED(CmdCedeProvince), 3},
    {NAMED(CmdHoldAmbience), 1},
    {NAMED(CmdReleaseAmbience), 1},
    {NAMED(CmdTreasuryToHolding), 2},
    {NAMED(CmdDestroyClan), 3},
    /* 180 */ {NAMED(CmdSetSkill), 4},
    {NAMED(CmdAllowExpeditions), 1},
    {NAMED(CmdBarExpeditions), 1},
    {NAMED(CmdPlayEffect), 2},
    {NAMED(CmdStopEffects), 2},
    {NAMED(CmdShowPicture), 4},
    {NAMED(CmdReshuffleFactions), 1},
    {NAMED(CmdFoundClan), 1},
};
#undef NAMED
