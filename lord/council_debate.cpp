/*
 * Runs the clan council from the seating of its attendees to the announced outcome.
 * GatherAttendees fills and sorts the list in the shared Council state, and the later steps walk
 * it in that order. The debate writes each person's policy leaning and the first proposer of each
 * category; CouncilTally then turns the leanings into rank-weighted totals and a chosen category,
 * and CouncilAnnounce rewards that category's proposer. The steps therefore depend on running in
 * that sequence. The strategy and order functions keep the goal current and derive the war target
 * from it, and without a war target the category of war is closed.
 */
#include "lord/council_debate.h"

#include <utility>

#include "engine/random.h"
#include "lord/council_windows.h"
#include "lord/mission_rules.h"
#include "platform/platform.h"
#include "shell/dialog_script.h"
#include "shell/message_window.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/record.h"

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kNoOfficer = COUNCIL_NO_OFFICER;
constexpr uint32_t kHistoricalHead = 2;
constexpr uint32_t kPresentPersons = 8;
// A flat bonus for the presiding person's category, whatever his rank. It lies between the weight
// of an attendee of rank 4 (16) and one of rank 5 (25).
constexpr uint32_t kPresidingWeight = 20;
constexpr uint32_t kBalloonWidth = 14;
constexpr uint32_t kSupportColour = 11;
constexpr uint32_t kOpposeColour = 12;
constexpr uint32_t kNeutralColour = 10;
constexpr uint32_t kMeritCeiling = 60000;
constexpr const char* kSir = "大人";

uint32_t Rank(uint32_t p) { return PersonGetRank(p); }
// Squaring lets rank outweigh numbers: one voice of rank 5 counts 25, more than two of rank 3,
// which make 18 together.
uint32_t Weight(uint32_t p) { return Rank(p) * Rank(p); }
bool FreeMode() { return GameStateIsFreeMode() != 0; }
bool HasWarTarget() { return CouncilWarTarget != kNone; }
const char* CategoryName(uint32_t c) { return MissionCategoryNames[c & 3]; }
bool HasFactionLeader(uint32_t p) { return OfficerIdValid(OfficerGetFactionLeader(p)) != 0; }

// Reduced to 0..2 because the callers add it to the first id of a run of three messages.
uint32_t Boldness(uint32_t p) { return OfficerGetBoldness(p) % 3; }

// 1 when some castle, temple or manor passing test has an owner other than c.
template <typename Test>
bool EnemyHoldingLeft(uint32_t c, Test test) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        const uint32_t owner = HoldingGetOwnerClan(h);
        // Towns and holdings without a valid owner clan don't count, so a province with only those
        // left outside clan c passes as wholly held.
        if (test(h) && HoldingGetKind(h) != HOLDING_TOWN && ClanIdValid(owner) && owner != c) return true;
    }
    return false;
}

bool InRegion(uint32_t h, uint32_t region) { return ProvinceGetRegion(HoldingGetProvince(h)) == region; }

template <typename Test>
uint32_t FirstAttackable(Test test) {
    // The lowest holding id wins; there is no weighing of which target is better.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (test(h) && IsAttackableHolding(h)) return h;
    return kNone;
}

// An invalid clan id counts as gone too, so an attack order without a real target ends instead of
// standing forever.
bool ClanHeadGone(uint32_t c) { return !ClanIdValid(c) || !OfficerIdValid(ClanGetHead(c)); }

void AddAttendee(uint32_t o) {
    // Once the list is full further officers are dropped silently. The callers go through officers
    // by ascending id, so the higher ids would be the ones left out.
    if (Council.attendeeCount < COUNCIL_ATTENDEES) Council.attendees[Council.attendeeCount++] = uint8_t(o);
}

// The two pairs the debate sets against each other: war and armament,
// stratagem and domestic.
bool OtherPair(uint32_t c, uint32_t leaning) { return (c < 2) != (leaning < 2); }

}  // namespace

uint32_t CouncilAttendeeCount() {
    // The stored count is clamped so that loops over the fixed array stay inside it even if the
    // count is too large.
    return Council.attendeeCount < COUNCIL_ATTENDEES ? Council.attendeeCount : COUNCIL_ATTENDEES;
}

uint32_t CouncilAttendee(uint32_t i) { return i < CouncilAttendeeCount() ? Council.attendees[i] : kNone; }

uint32_t IsCouncilMember(uint32_t o) {
    if (!OfficerIdValid(o)) return 0;
    // Below castle lord a running mission keeps an officer away. From castle lord upward he may
    // sit in the council while on a mission, subject to the tests that follow.
    if (Rank(o) < RANK_CASTLE_LORD && PersonIsOnMission(o)) return 0;
    return OfficerGetClan(o) == Council.clan && !PersonIsIll(o) && !PersonIsDead(o) && PersonHasAppeared(o) &&
                   !PersonIsEventHeld(o) && !PersonIsInArmy(o)
               ? 1
               : 0;
}

void GatherAttendees() {
    const uint32_t presiding = Council.presidingPerson;
    // Nothing is gathered unless the presiding person resides in the town the game is in now; the
    // previous list then stays as it was.
    if (OfficerGetResidence(presiding) != GameStateGetCurrentTown()) return;
    for (uint8_t& a : Council.attendees) a = COUNCIL_EMPTY;
    Council.attendeeCount = 0;
    const uint32_t home = Council.homeHolding;
    const uint32_t aide = PlayerStateGetAide();
    if (PlayerPresides()) {
        // The aide is put among the present persons ahead of the attendees, which is why the
        // display loop below passes over him.
        if (PlayerStateHasAide() && IsCouncilMember(aide)) GameStateAddPresentPerson(aide);
        const uint32_t where = OfficerGetResidence(0);
        // Starts at 1 because the player presides and is no attendee. Only his direct subordinates
        // living where he lives are taken.
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (IsCouncilMember(o) && OfficerGetSuperior(o) == 0 && OfficerGetResidence(o) == where) AddAttendee(o);
    } else if (FreeMode()) {
        GameStateAddPresentPerson(FREE_MODE_LORD);
        // Starts at 0, so here the player has to pass the same membership, superior and rank tests
        // as everybody else.
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
            if (!IsCouncilMember(o) || OfficerGetSuperior(o) != FREE_MODE_LORD) continue;
            const uint32_t rank = Rank(o);
            const uint32_t r = OfficerGetResidence(o);
            // Ranks up to elder must live at the home holding. Castle lords come from their own
            // residences, except when that holding is in battle.
            if ((rank >= RANK_FOOT_CAPTAIN && rank <= RANK_ELDER && r == home) ||
                (rank == RANK_CASTLE_LORD && !HoldingIsInBattle(r)))
                AddAttendee(o);
        }
    } else {
        GameStateAddPresentPerson(ClanGetHead(Council.clan));
        // The player is seated without any test, and the loop therefore starts at 1 to avoid
        // listing him twice.
        AddAttendee(0);
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
            const uint32_t rank = Rank(o);
            if (IsCouncilMember(o) && OfficerGetSuperior(o) == kHistoricalHead && rank >= RANK_FOOT_CAPTAIN &&
                rank <= RANK_ELDER)
                AddAttendee(o);
        }
    }
    // Sorting comes before the display and the choice of speakers, since both take the first
    // entries that qualify and so favour the highest ranks.
    SortAttendees();
    uint32_t shown = 0;
    // At most eight attendees are shown. Those skipped don't use up a place, and those beyond the
    // eighth still attend, debate and count in the tally.
    for (uint32_t i = 0; i < CouncilAttendeeCount() && shown < kPresentPersons; ++i) {
        const uint32_t a = Council.attendees[i];
        if (a == 0 || (PlayerPresides() && a == aide)) continue;
        GameStateAddPresentPerson(a);
        ++shown;
    }
    CollectSpeakers(0);
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) PersonSetAcquainted(Council.attendees[i], 1);
}

void SortAttendees() {
    const bool byLoyalty = PlayerPresides() != 0;
    auto key = [&](uint32_t o) { return byLoyalty ? OfficerGetLoyalty(o) : OfficerGetMerit(o); };
    uint8_t* a = Council.attendees;
    const uint32_t n = CouncilAttendeeCount();
    // Written as j + 1 < n because n - 1 would wrap round on an empty list.
    for (uint32_t j = 0; j + 1 < n; ++j)
        for (uint32_t k = j + 1; k < n; ++k) {
            // Both entries are read again on each pass, since a swap changes who stands at j. With
            // equal rank, merits of 300 at j and 500 at k swap; with equal merit too, ids 12 and 9
            // swap so that 9 comes first.
            const uint32_t rj = Rank(a[j]), rk = Rank(a[k]);
            const uint32_t kj = key(a[j]), kk = key(a[k]);
            if (rj < rk || (rj == rk && (kj < kk || (kj == kk && a[j] > a[k])))) std::swap(a[j], a[k]);
        }
}

void CollectSpeakers(uint32_t challengerExcluded) {
    // With a flag other than 0, Council.challenger must already be set. Otherwise the rival is
    // looked up afresh from the current list.
    const uint32_t excluded = challengerExcluded != 0 ? uint32_t(Council.challenger) : FindRivalAttendee();
    Council.speakerCount = 0;
    for (uint32_t& s : Council.speakers) s = kNoOfficer;
    for (uint32_t i = 0; i < CouncilAttendeeCount() && Council.speakerCount < COUNCIL_SPEAKERS; ++i) {
        const uint32_t a = Council.attendees[i];
        if (a == excluded || a == 0 || !HasFactionLeader(a)) continue;
        // The index given here is also the balloon slot in which this speaker answers later.
        Council.speakers[Council.speakerCount++] = a;
    }
}

uint32_t FindRivalAttendee() {
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t a = Council.attendees[i];
        // On a sorted list the first match is also the highest-ranking one. The result follows the
        // current affinities and factions, as nothing is stored.
        if (a != 0 && OfficerGetAffinity(a) == 0 && !SameFaction(0, a)) return a;
    }
    return kNoOfficer;
}

// The clan's goal.

void CouncilRefreshClanGoal() { RefreshClanStrategy(Council.clan); }

void RefreshClanStrategy(uint32_t c) {
    if (!ClanIdValid(c)) return;
    const uint32_t target = ClanGetStrategyTarget(c);
    switch (ClanGetStrategy(c)) {
    case CLAN_ATTACK_HOLDING:
        // Only capture by clan c itself ends this aim; if a third clan takes the holding, the
        // attack on it goes on.
        if (HoldingIdValid(target) && HoldingGetOwnerClan(target) == c) ClanSetStrategy(c, CLAN_GUARD_TERRITORY);
        break;
    case CLAN_ATTACK_CLAN:
        if (ClanHeadGone(target)) ClanSetStrategy(c, CLAN_GUARD_TERRITORY);
        break;
    case CLAN_UNIFY_PROVINCE:
    case CLAN_GUARD_PROVINCE:
        // Works in both directions: a guarded province turns back to one to be unified as soon as
        // another clan owns a castle, temple or manor in it. Regions below follow the same rule.
        ClanSetStrategy(c, EnemyHoldingLeft(c, [&](uint32_t h) { return HoldingGetProvince(h) == target; })
                               ? CLAN_UNIFY_PROVINCE
                               : CLAN_GUARD_PROVINCE);
        break;
    case CLAN_UNIFY_REGION:
    case CLAN_GUARD_REGION:
        ClanSetStrategy(c, EnemyHoldingLeft(c, [&](uint32_t h) { return InRegion(h, target); }) ? CLAN_UNIFY_REGION
                                                                                                : CLAN_GUARD_REGION);
        break;
    default:
        break;
    }
}

uint32_t CouncilStatementOfGoal() {
    const uint32_t c = Council.clan;
    const uint32_t strategy = ClanGetStrategy(c);
    const uint32_t target = ClanGetStrategyTarget(c);
    theMessageWindow.SetPersonSlot(0, ClanGetHead(c));
    theMessageWindow.OpenDialogue();
    switch (strategy) {
    case CLAN_ATTACK_HOLDING:
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(target, 1));
        break;
    case CLAN_ATTACK_CLAN:
        theMessageWindow.SetTextSlot(0, ClanGetName(target));
        break;
    case CLAN_UNIFY_PROVINCE:
    case CLAN_GUARD_PROVINCE:
        theMessageWindow.SetTextSlot(0, ProvinceGetName(target));
        break;
    case CLAN_UNIFY_REGION:
    case CLAN_GUARD_REGION:
        theMessageWindow.SetTextSlot(0, ProvinceGetRegionName(target));
        break;
    default:
        break;
    }
    // Message ids run parallel to the strategy values, one higher. A change in the order of the
    // strategies would make the lord state the wrong goal, and a value past the last one is left
    // unsaid.
    if (strategy <= CLAN_UNIFY_COUNTRY) theMessageWindow.Say(strategy + 1);
    theMessageWindow.Close();
    return strategy >= CLAN_GUARD_TERRITORY && strategy <= CLAN_UNIFY_COUNTRY ? 1 : 0;
}

void CouncilCloseLordOrder() {
    const uint32_t lord = FREE_MODE_LORD;
    const uint32_t target = OfficerGetMissionTarget(lord);
    bool done = false;
    switch (OfficerGetMissionKind(lord)) {
    case ORDER_TAKE_HOLDING:
        // The council's clan must own the holding; its fall to anybody else leaves the order
        // standing.
        done = HoldingIdValid(target) && HoldingGetOwnerClan(target) == Council.clan;
        break;
    case ORDER_TAKE_PROVINCE:
        done = !EnemyHoldingLeft(Council.clan, [&](uint32_t h) { return HoldingGetProvince(h) == target; });
        break;
    case ORDER_TAKE_REGION:
        done = !EnemyHoldingLeft(Council.clan, [&](uint32_t h) { return InRegion(h, target); });
        break;
    case ORDER_DESTROY_CLAN:
        done = ClanHeadGone(target);
        break;
    default:
        break;
    }
    if (!done) return;
    OfficerSetMissionKind(lord, ORDER_STAND_BY);
    // The target moves to the home holding together with the kind, so the old order's target,
    // which may be a province, region or clan id, is not later read as a holding.
    OfficerSetMissionTarget(lord, Council.homeHolding);
}

const char* StandingOrderTargetName(uint32_t officer) {
    const uint32_t target = OfficerGetMissionTarget(officer);
    switch (OfficerGetMissionKind(officer)) {
    case ORDER_TAKE_HOLDING:
        return HoldingGetLabel(target, 0);
    case ORDER_TAKE_PROVINCE:
        return ProvinceGetName(target);
    case ORDER_TAKE_REGION:
        return ProvinceGetRegionName(target);
    case ORDER_DESTROY_CLAN:
        return ClanGetName(target);
    default:
        // Null is a normal answer that callers branch on. They need it because the meaning of the
        // target id depends on the order's kind.
        return nullptr;
    }
}

void CouncilLordOrderStatement() {
    theMessageWindow.OpenDialogue();
    // A stand-by order names the home holding, the four target orders name their target, and an
    // order of another kind goes straight to the closing message 210.
    if (OfficerGetMissionKind(FREE_MODE_LORD) == ORDER_STAND_BY) {
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(Council.homeHolding, 0));
        theMessageWindow.Say(208);
    } else if (const char* named = StandingOrderTargetName(FREE_MODE_LORD)) {
        theMessageWindow.SetTextSlot(0, named);
        theMessageWindow.Say(209);
    }
    theMessageWindow.Say(210);
}

uint32_t CouncilChooseWarTarget() {
    const CouncilGoal g = CurrentCouncilGoal();
    switch (g.goal) {
    case CLAN_ATTACK_HOLDING:
        // With a single holding as the goal there is no fallback: if it can't be attacked now, the
        // council has no war target.
        return HoldingIdValid(g.target) && IsAttackableHolding(g.target) ? g.target : kNone;
    case CLAN_ATTACK_CLAN:
        return FirstAttackable([&](uint32_t h) { return HoldingGetOwnerClan(h) == g.target; });
    case CLAN_UNIFY_PROVINCE:
        return FirstAttackable([&](uint32_t h) { return HoldingGetProvince(h) == g.target; });
    case CLAN_UNIFY_REGION:
        return FirstAttackable([&](uint32_t h) { return InRegion(h, g.target); });
    case CLAN_UNIFY_COUNTRY:
        return FirstAttackable([](uint32_t) { return true; });
    // The goals of guarding or developing name no target, and this in turn shuts war out of the
    // debate and the tally.
    default:
        return kNone;
    }
}

// Honorifics.

const char* Honorific(uint32_t person, uint32_t listener) {
    // Rank is tested first, so a person who outranks the listener keeps the honorific even when
    // the listener leads his faction. Only a faction leader speaking of a follower of equal or
    // lower rank drops it.
    if (Rank(person) > Rank(listener)) return kSir;
    if (OfficerGetFactionLeader(person) == listener) return "";
    return kSir;
}

void SetPersonAndHonorific(uint32_t person, uint32_t listener, uint32_t form) {
    // Overwrites text slots 0 and 1, so a caller that also needs the category has to put it in
    // slot 2.
    theMessageWindow.SetTextSlot(0, form == 0 ? PersonGetFullName(person) : PersonGetFamilyName(person));
    theMessageWindow.SetTextSlot(1, Honorific(person, listener));
}

void SayBalloon(uint32_t slot, uint32_t id, uint32_t width, uint32_t colour) {
    char text[kMessageBytes * 2];
    // The slots are read at this moment; a caller must fill them before the call, and may reuse
    // them for the next balloon.
    theMessageWindow.ExpandMessage(text, sizeof text, id);
    ShowBalloon(slot, text, width, colour);
}

void WaitCouncilKey() {
    if (dialog_script::IsActive()) return;
    WaitKey();
}

// Leanings.

void SetCouncilLeaning(uint32_t p, uint32_t c, uint32_t flag) {
    PersonSetPolicyLeaning(p, c);
    // In free mode a leaning stays personal. In the historical mode it passes to the attending
    // followers of p, and with the flag set to all attendees of his faction.
    if (FreeMode()) return;
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t a = Council.attendees[i];
        if (OfficerGetFactionLeader(a) == p || (flag != 0 && SameFaction(p, a))) PersonSetPolicyLeaning(a, c);
    }
}

uint32_t AttendeeLeaning(uint32_t s) {
    uint32_t c = PersonGetPolicyLeaning(s) & 3;
    // With no war on the agenda only armament and domestic remain, so each pair folds into its
    // peaceful half: war into armament, stratagem into domestic.
    if (CouncilHasNoWarAgenda()) {
        if (c == MISSION_WAR) c = MISSION_ARMAMENT;
        if (c == MISSION_STRATAGEM) c = MISSION_DOMESTIC;
    }
    // War also falls back to armament when there is no target or an army stands at the home
    // holding.
    if (c == MISSION_WAR && (!HasWarTarget() || ArmyAtHomeHolding())) c = MISSION_ARMAMENT;
    // Storing the corrected value matters because the tally reads the stored leaning, not this
    // result. In the historical mode followers are corrected along with him.
    SetCouncilLeaning(s, c, 0);
    return c;
}

// The debate.

uint32_t CouncilPlayerProposal() {
    static const char* const kTwo[2] = {MissionCategoryNames[MISSION_ARMAMENT], MissionCategoryNames[MISSION_DOMESTIC]};
    // The short menu has two rows that aren't category numbers, hence the translation after the
    // choice.
    const bool two = CouncilHasNoWarAgenda() != 0;
    theMessageWindow.OpenDialogue();
    uint32_t c = 0;
    for (;;) {
        theMessageWindow.Say(10);
        const int row = RunSelectionMenu(80, 128, two ? 2 : 4, two ? kTwo : MissionCategoryNames, nullptr, nullptr, 0,
                                         platform::GetMainWindow(), 0, 4);
        // Closing the menu without a choice counts as its first row. The player can still refuse
        // at the question that follows and choose again, so the loop ends only on a yes.
        const uint32_t r = row < 0 ? 0 : uint32_t(row);
        c = two ? (r == 0 ? MISSION_ARMAMENT : MISSION_DOMESTIC) : (r & 3);
        theMessageWindow.SetTextSlot(0, CategoryName(c));
        theMessageWindow.Say(11);
        if (AskYesAtPointer()) break;
    }
    theMessageWindow.SetTextSlot(1, PersonGetGivenName(Council.presidingPerson));
    theMessageWindow.Say(12);
    // The player's followers take over his category here in the historical mode, before anybody
    // reacts to it.
    SetCouncilLeaning(0, c, 0);
    return c;
}

uint32_t CouncilRivalCategory(uint32_t p, uint32_t rival) {
    uint32_t r = AttendeeLeaning(rival);
    // The rival must differ from the player, for the debate keeps one proposer per category and
    // the rival would otherwise replace him.
    if (r == p) {
        const bool warOpen = !CouncilHasNoWarAgenda() && HasWarTarget();
        if (FreeMode() && warOpen) {
            // Draws from 1 to 3, leaving out war, which is 0, until the result differs. If both
            // wanted 2, the rival ends at 1 or 3.
            do r = Random(3) + 1;
            while (r == p);
        } else if (!FreeMode() && warOpen) {
            // In the historical mode the rival answers with war, or with armament when the player
            // has taken war himself.
            r = p == MISSION_WAR ? MISSION_ARMAMENT : MISSION_WAR;
        } else {
            r = p == MISSION_ARMAMENT ? MISSION_DOMESTIC : MISSION_ARMAMENT;
        }
    }
    // Flag 1 takes the rival's whole faction along, not just those who name him as leader.
    SetCouncilLeaning(rival, r, 1);
    return r;
}

void CouncilRivalProposal(uint32_t r, uint32_t rival) {
    theMessageWindow.SetPersonSlot(1, rival);
    theMessageWindow.OpenDialogue();
    // The extra opening remark is made only while the player's rank is no higher than samurai
    // general: 211 to 213 in free mode, 59 to 63 otherwise.
    if (Rank(0) <= RANK_SAMURAI_GENERAL) theMessageWindow.Say(FreeMode() ? 211 + Random(3) : 59 + Random(5));
    theMessageWindow.SetTextSlot(0, CategoryName(r));
    theMessageWindow.Say(19);
}

void DebateReactions(uint32_t proposer, uint32_t c) {
    if (FreeMode()) return;
    theOpinionPanel.Open();
    for (uint32_t i = 0; i < Council.speakerCount && i < COUNCIL_SPEAKERS; ++i) {
        const uint32_t s = Council.speakers[i];
        if (s == 0 || s == proposer) continue;
        const uint32_t leaning = PersonGetPolicyLeaning(s) & 3;
        // A follower supports his leader before his own leaning is looked at. One time in five he
        // names the leader with message 76; otherwise he uses one of 77 to 80.
        if (OfficerGetFactionLeader(s) == proposer) {
            if (Random(5) != 0) {
                SayBalloon(i, 77 + Random(4), kBalloonWidth, kSupportColour);
            } else {
                theMessageWindow.SetTextSlot(0, PersonGetGivenName(proposer));
                theMessageWindow.SetTextSlot(1, Honorific(proposer, s));
                SayBalloon(i, 76, kBalloonWidth, kSupportColour);
            }
            theOpinionPanel.Add(Weight(s));
        } else if (leaning == c) {
            SayBalloon(i, 81 + Random(5), kBalloonWidth, kSupportColour);
            theOpinionPanel.Add(Weight(s));
        } else if (OtherPair(c, leaning)) {
            SayBalloon(i, 86 + Random(5), kBalloonWidth, kOpposeColour);
        } else {
            SayBalloon(i, 91 + Random(5), kBalloonWidth, kNeutralColour);
        }
    }
    WaitCouncilKey();
    // The panel's sum is for show during this reaction; the outcome is counted anew from the
    // leanings in CouncilTally.
    theOpinionPanel.Close();
    RepaintCouncilFrame();
}

namespace {

// Step 7 of the debate: every other attendee names his category.
void AttendeesSpeak(bool free, uint32_t rival, uint32_t p, uint32_t r, bool (&spoken)[4]) {
    theMessageWindow.OpenDialogue();
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t s = Council.attendees[i];
        // In the historical mode attendees with a faction leader don't propose; their answers come
        // as balloons in DebateReactions. In free mode there are no balloons, so they all take a
        // turn.
        if (s == 0 || s == rival || (!free && HasFactionLeader(s))) continue;
        const uint32_t c = AttendeeLeaning(s);
        const uint32_t b = Boldness(s);
        theMessageWindow.SetPersonSlot(1, s);
        // The first to name a category becomes its proposer and may later earn the merit. Anyone
        // after him seconds the one already recorded.
        if (!spoken[c]) {
            spoken[c] = true;
            Council.proposers[c] = s;
            theMessageWindow.SetTextSlot(0, CategoryName(c));
            theMessageWindow.Say(64 + b);
        } else {
            // Three runs of three messages: 67 for seconding the player, 70 for the rival, 73 for
            // another attendee. Boldness 1 behind the rival gives 71.
            uint32_t base = 73;
            uint32_t named = Council.proposers[c];
            if (c == p) {
                base = 67;
                named = 0;
            } else if (rival != kNoOfficer && c == r) {
                base = 70;
                named = rival;
            }
            SetPersonAndHonorific(named, s, 1);
            theMessageWindow.SetTextSlot(2, CategoryName(c));
            theMessageWindow.Say(base + b);
        }
        // The balloons overwrite text slots 0 and 1, so each turn fills its slots anew.
        if (!free) DebateReactions(s, c);
    }
    theMessageWindow.Close();
}

void RunDebate(bool free) {
    // Cleared first, so that a category nobody names has no proposer left over from an earlier
    // council.
    for (uint32_t& p : Council.proposers) p = kNoOfficer;
    if (CouncilAttendeeCount() < 2) {
        Council.proposers[CouncilPlayerProposal()] = 0;
        return;
    }
    // Brings followers into line with attendees who have no leader, before the player speaks. His
    // and the rival's choices come later and so override this for their own followers.
    if (!free)
        for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
            const uint32_t a = Council.attendees[i];
            if (!HasFactionLeader(a)) SetCouncilLeaning(a, PersonGetPolicyLeaning(a), 0);
        }
    bool spoken[4] = {};
    const uint32_t rival = FindRivalAttendee();
    const uint32_t p = CouncilPlayerProposal();
    // The rival settles his category before anyone reacts to the player, so his faction already
    // answers with its new leaning. He voices it only afterwards.
    const uint32_t r = rival != kNoOfficer ? CouncilRivalCategory(p, rival) : kNone;
    DebateReactions(0, p);
    spoken[p] = true;
    Council.proposers[p] = 0;
    if (rival != kNoOfficer) {
        CouncilRivalProposal(r, rival);
        DebateReactions(rival, r);
        spoken[r] = true;
        Council.proposers[r] = rival;
    }
    AttendeesSpeak(free, rival, p, r, spoken);
}

}  // namespace

void CouncilDebate() { RunDebate(false); }
void CouncilDebateFree() { RunDebate(true); }

void CouncilTally() {
    for (uint32_t& s : Council.support) s = 0;
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t a = Council.attendees[i];
        const uint32_t c = PersonGetPolicyLeaning(a);
        // A stored leaning of 4 or more counts for nothing here and is not folded into the four
        // categories.
        if (c < 4) Council.support[c] += Weight(a);
    }
    uint32_t p = PersonGetPolicyLeaning(Council.presidingPerson);
    if (p < 4) {
        if (p == MISSION_WAR && !HasWarTarget()) p = MISSION_ARMAMENT;
        Council.support[p] += kPresidingWeight;
    }
    // Attendees may still lean to war after the target check, so its total is cleared outright.
    if (!HasWarTarget()) Council.support[MISSION_WAR] = 0;
    // Stratagem is struck out only when neither of these two mission kinds finds a target.
    if (!FindMissionTarget(3) && !FindMissionTarget(4)) Council.support[MISSION_STRATAGEM] = 0;
    // Without a war target war is never chosen, even when every total is 0.
    uint32_t best = HasWarTarget() ? MISSION_WAR : MISSION_ARMAMENT;
    // Only a strictly greater total replaces the best so far, so a tie goes to the lower category:
    // armament 36 against stratagem 36 gives armament.
    for (uint32_t c = best + 1; c < 4; ++c)
        if (Council.support[c] > Council.support[best]) best = c;
    Council.category = uint8_t(best);
}

// Rank 0 is caught apart because the unsigned subtraction would wrap to a huge number. Rank 1 also
// yields 0, and rank 5 yields 200.
uint32_t ProposalMerit(uint32_t rank) { return rank == 0 ? 0 : 50 * rank - 50; }

void CouncilAnnounce() {
    const uint32_t c = Council.category & 3;
    const uint32_t p = Council.proposers[c];
    const bool war = c == MISSION_WAR;
    theMessageWindow.OpenDialogue();
    theMessageWindow.SetTextSlot(0, CategoryName(c));
    if (p == 0) {
        if (war) {
            theMessageWindow.Say(226);
        } else {
            theMessageWindow.Say(24);
            theMessageWindow.Say(25);
        }
    } else if (OfficerIdValid(p)) {
        if (war) {
            // The war message takes the proposer's name in slot 0, replacing the category written
            // there above.
            theMessageWindow.SetTextSlot(0, PersonGetGivenName(p));
            theMessageWindow.Say(225);
        } else {
            theMessageWindow.SetTextSlot(1, PersonGetGivenName(p));
            theMessageWindow.Say(22);
        }
    } else {
        theMessageWindow.Say(25);
    }
    // No merit is announced when the category has no proposer or he already stands at the ceiling.
    // The ceiling is tested before the addition, not after it.
    if (!OfficerIdValid(p) || OfficerGetMerit(p) >= kMeritCeiling) return;
    const uint32_t m = ProposalMerit(Rank(p));
    theMessageWindow.OpenNarration();
    theMessageWindow.SetNumberSlot(0, int32_t(m));
    theMessageWindow.SetTextSlot(1, PersonGetFullName(p));
    theMessageWindow.Say(23);
    theMessageWindow.Close();
    OfficerAddMerit(p, m);
}
