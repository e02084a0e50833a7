/*
 * Hands out the missions of the chosen category and settles the case in which the player wants one
 * that another attendee holds. CouncilAssignMissions drives it: the player picks, the others are
 * given kinds, and a clash goes to ResolveMissionCollision, which ends in a silent withdrawal, a
 * shared purchase or a vote. The holder is kept in Council.challenger, which the talk and voting
 * functions read, so it has to be set before they run. Votes collect in two support panels whose
 * totals decide the dispute.
 */
#include "lord/council_missions.h"

#include <initializer_list>

#include "engine/input.h"
#include "engine/random.h"
#include "lord/council_debate.h"
#include "lord/council_windows.h"
#include "lord/mission_rules.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/yes_no_box.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kDisputeFunds = 6000;
constexpr uint32_t kBalloonWidth = 12;
constexpr int kVoteFrames = 10;

uint32_t Rank(uint32_t p) { return PersonGetRank(p); }
uint32_t Challenger() { return Council.challenger; }
bool FreeMode() { return GameStateIsFreeMode() != 0; }

void SayKind(uint32_t id, uint32_t kind) {
    theMessageWindow.SetTextSlot(0, MissionKindGetName(kind));
    theMessageWindow.Say(id);
}

// The holder yields or loses the kind without a word: his budget goes back.
uint32_t HolderGivesWay(uint32_t kind, uint32_t b) {
    // The mission is cancelled before the player is given the kind; the 1 returned tells the
    // caller that the way is free.
    CancelMission(b);
    SayKind(96, kind);
    return 1;
}

// Intimacy and affinity come unsigned; the vote thresholds subtract multiples of affinity and may
// go below zero, which unsigned arithmetic would turn into huge numbers.
int32_t Signed(uint32_t n) { return int32_t(n); }

// The challenger in slot 1 and the kind's name, then the messages.
void SayOverKind(uint32_t kind, std::initializer_list<uint32_t> ids) {
    theMessageWindow.SetPersonSlot(1, Challenger());
    theMessageWindow.SetTextSlot(0, MissionKindGetName(kind));
    for (uint32_t id : ids) theMessageWindow.Say(id);
}

}  // namespace

void CouncilAssignMissions() {
    ClearAttendeeMissions();
    PlayerStateClearHoldingWorked();
    uint32_t n = BuildOfferedMissions();
    theMessageWindow.OpenDialogue();
    if (n == 0) {
        theMessageWindow.Say(44);
        theMessageWindow.Close();
        return;
    }
    theMessageWindow.Say(27);
    FindCouncilTargets();
    uint32_t k = PlayerPickMission(Council.offered, Council.lockMarks);
    // The others are served after the pick is known but before the player gets it, so somebody may
    // receive the same kind. That is the collision settled next.
    AssignOtherMissions(Council.offered, n, k);
    // A result of 0 means the player lost the dispute. The offer is then built again and he picks
    // once more, while the other attendees keep what they were given.
    if (k != NO_MISSION_PICKED && ResolveMissionCollision(k) == 0) {
        n = BuildOfferedMissions();
        k = PlayerPickMission(Council.offered, Council.lockMarks);
        if (k != NO_MISSION_PICKED) ResolveMissionCollision(k);
    }
    // The player's own assignment waits until any clash has been dealt with; with nothing picked
    // he leaves without a mission.
    if (k != NO_MISSION_PICKED) AssignMission(0, k);
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(43);
    theCouncilAssigneeListWindow.Open(176, 32);
    WaitCouncilKey();
    theCouncilAssigneeListWindow.Close();
    if (FreeMode()) CastleLordReports();
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(44);
    theMessageWindow.Close();
}

uint32_t PlayerPickMission(const uint8_t* list, const uint32_t* marks) {
    bool takeable = false;
    for (uint32_t i = 0; i < kMissionListRows && list[i] != COUNCIL_EMPTY; ++i)
        if (marks[i] != 1) takeable = true;
    // With all rows locked or the list empty the loop below could never end, as it accepts nothing
    // but an unlocked row.
    if (!takeable) return NO_MISSION_PICKED;
    for (;;) {
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(28);
        theCouncilMissionListWindow.Open(112, 32, list, marks);
        const int row = RunModal(platform::GetMainWindow());
        theCouncilMissionListWindow.Close();
        // Closing the list without a row just opens it again: the player can't decline to choose
        // here.
        if (row < 0 || uint32_t(row) >= theCouncilMissionListWindow.RowCount()) continue;
        if (marks[row] == 1) {
            theMessageWindow.Say(29);
            continue;
        }
        const uint32_t kind = list[row];
        theMessageWindow.Close();
        theMessageWindow.OpenNarration();
        SayKind(30, kind);
        // A refusal returns to the list, and nothing has been assigned yet at this point.
        if (!AskYesAtPointer()) continue;
        theMessageWindow.OpenDialogue();
        return kind;
    }
}

uint32_t CanTakeMission(uint32_t s, uint32_t kind, uint32_t playerKind) {
    if (s == 0 || !OfficerIdValid(s)) return 0;
    // The player's own followers stay off the kind he picked, so they don't become his opponents
    // over it.
    if (kind == playerKind && OfficerGetFactionLeader(s) == 0) return 0;
    const uint32_t rank = Rank(s);
    const uint32_t weight = MissionKindGetMeritWeight(kind);
    // A kind's merit weight must not exceed the rank, and kinds of weight 2 or less are left to
    // those below elder. Thus rank 3 may take weight 3 but not 4. Castle lords and officers
    // already on a mission get none.
    return rank != RANK_CASTLE_LORD && !OfficerHasMission(s) && weight <= rank && (weight > 2 || rank < RANK_ELDER) ? 1
                                                                                                                    : 0;
}

void AssignOtherMissions(const uint8_t* list, uint32_t n, uint32_t playerKind) {
    if (CouncilAttendeeCount() < 2) return;
    for (uint32_t j = 0; j < n && j < COUNCIL_KINDS; ++j) {
        const uint32_t kind = list[j];
        // Kinds without a target are passed over, so no attendee is spent on them.
        if (!FindMissionTarget(kind)) continue;
        uint32_t takers[COUNCIL_ATTENDEES];
        uint32_t m = 0;
        for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i)
            if (CanTakeMission(CouncilAttendee(i), kind, playerKind)) takers[m++] = CouncilAttendee(i);
        // One taker is drawn for each kind, all candidates having the same chance. CanTakeMission
        // is asked anew for the next kind, so whoever has a mission by then drops out.
        if (m != 0) AssignMission(takers[Random(m)], kind);
    }
}

uint32_t ResolveMissionCollision(uint32_t kind) {
    const uint32_t b = AttendeeOnMission(kind);
    // Nobody holds the kind, so it is confirmed to the player at once.
    if (!OfficerIdValid(b)) {
        SayKind(96, kind);
        return 1;
    }
    Council.challenger = uint8_t(b);
    // Below 6000 war funds there is no dispute and the holder gives way. Selling rice is exempt
    // from this test.
    if (kind != MISSION_SELL_RICE && HoldingGetWarFunds(Council.homeHolding) < kDisputeFunds)
        return HolderGivesWay(kind, b);
    if (MissionKindHas(kind, MT_PURCHASE)) {
        // Purchases can be shared: after the talk the player goes ahead and the holder's mission
        // is not cancelled here.
        PurchaseCollisionTalk(kind);
        return 1;
    }
    if (HolderYieldsMission(kind, b)) return HolderGivesWay(kind, b);
    return MissionDispute(kind);
}

void PurchaseCollisionTalk(uint32_t kind) {
    const uint32_t c = Challenger();
    SayOverKind(kind, {97, 98});
    theMessageWindow.SetTextSlot(0, PersonGetGivenName(c));
    theMessageWindow.Say(31);
    const uint32_t i = PersonGetIntimacy(c);
    // Temper selects one of three lines within an intimacy band: below 20, 20 to 79, and from 80.
    // Intimacy 50 with temper 4 gives 4 % 3 = 1 and message 38.
    const uint32_t t = OfficerGetTemper(c) % 3;
    if (OfficerGetFactionLeader(c) == 0) {
        theMessageWindow.SetTextSlot(0, ClanGetName(Council.clan));
        theMessageWindow.Say(32);
    } else if (i < 20) {
        theMessageWindow.Say(!FreeMode() && (c == 3 || c == 7) ? 33 : 34 + t);
    } else if (i < 80) {
        theMessageWindow.Say(37 + t);
    } else if (t < 2) {
        theMessageWindow.Say(40 + t);
    } else {
        // The third line of the highest band names the clan, so slot 0, which still holds the
        // challenger's name, is refilled first.
        theMessageWindow.SetTextSlot(0, ClanGetName(Council.clan));
        theMessageWindow.Say(42);
    }
}

uint32_t MissionDispute(uint32_t kind) {
    const uint32_t c = Challenger();
    SayOverKind(kind, {99, 100, 101});
    // The speakers are collected anew with the challenger left out, as he is a party to the
    // dispute. This relies on Council.challenger set by the caller.
    CollectSpeakers(1);
    if (!FreeMode()) {
        Council.debateLayout = 1;
        RepaintCouncilFrame();
    }
    thePlayerSupportPanel.Open(216, 0);
    theChallengerSupportPanel.Open(344, c);
    if (FreeMode())
        DisputeVotesFree();
    else
        DisputeVotes();
    Council.debateLayout = 0;
    // Only a smaller total loses, so a tie, including 0 to 0, goes to the player.
    const bool lost = thePlayerSupportPanel.Total() < theChallengerSupportPanel.Total();
    thePlayerSupportPanel.Close();
    theChallengerSupportPanel.Close();
    RepaintCouncilFrame();
    theMessageWindow.OpenDialogue();
    const uint32_t winner = lost ? c : 0;
    theMessageWindow.SetTextSlot(0, PersonGetGivenName(winner));
    theMessageWindow.SetTextSlot(1, MissionKindGetName(kind));
    theMessageWindow.Say(102);
    if (lost) {
        theMessageWindow.Say(115);
        return 0;
    }
    theMessageWindow.Say(202);
    // A beaten holder gives up his mission before the player receives it. When the player loses,
    // the mission stays where it is.
    CancelMission(c);
    return 1;
}

void AddDisputeSupport(uint32_t side, uint32_t voter) {
    // A side is an officer id: 0 is the player and any other value the challenger, so the
    // undecided must be turned away first or they would count against the player.
    if (side == DISPUTE_NO_SIDE) return;
    const uint32_t weight = Rank(voter) * Rank(voter);
    (side == 0 ? thePlayerSupportPanel : theChallengerSupportPanel).Add(weight);
}

uint32_t DisputeSide(uint32_t a) {
    const uint32_t c = Challenger();
    // Faction decides before feeling, and the challenger's faction is asked first.
    if (SameFaction(a, c)) return c;
    if (SameFaction(a, 0)) return 0;
    const int32_t i = Signed(PersonGetIntimacy(a));
    const int32_t f = Signed(OfficerGetAffinity(a));
    // Affinity 0 gives the widest draw, 0 to 79; each point narrows it by 20 and so makes a vote
    // for the player likelier. The span is held at 0 once it would turn negative.
    const int32_t span = 80 - 20 * f;
    const int32_t drawn = Random(span > 0 ? uint32_t(span) : 0);
    // With affinity 2 the draw runs 0 to 39, intimacy from 46 is a sure vote for the player and up
    // to 15 one for the challenger if the draw is missed. Intimacy 30 against a draw of 35 fails
    // all three and abstains.
    if (i >= drawn || i >= 60 - 7 * f) return 0;
    if (i <= 25 - 5 * f) return c;
    return DISPUTE_NO_SIDE;
}

void DisputeVotes() {
    const uint32_t c = Challenger();
    for (uint32_t n = 0; n < CouncilAttendeeCount(); ++n) {
        const uint32_t a = CouncilAttendee(n);
        // Attendees with a faction leader are left for the balloons below; voting here as well
        // would count them twice.
        if (a == 0 || a == c || OfficerIdValid(OfficerGetFactionLeader(a))) continue;
        theMessageWindow.SetPersonSlot(2, a);
        // This officer backs the challenger without a draw, whatever his intimacy with the player.
        if (a == FREE_MODE_LORD) {
            theMessageWindow.SetTextSlot(0, PersonGetFamilyName(c));
            theMessageWindow.Say(103);
            AddDisputeSupport(c, a);
            continue;
        }
        const uint32_t side = DisputeSide(a);
        if (side == DISPUTE_NO_SIDE) {
            theMessageWindow.Say(104 + Random(2));
            continue;
        }
        SetPersonAndHonorific(side, a, 0);
        theMessageWindow.Say(106 + Random(4));
        AddDisputeSupport(side, a);
    }
    theMessageWindow.Close();
    // The speakers were gathered without the player and the challenger; the slot number places
    // each one's balloon.
    for (uint32_t i = 0; i < Council.speakerCount && i < COUNCIL_SPEAKERS; ++i)
        if (Council.speakers[i] != c) SpeakerVote(i, Council.speakers[i]);
    WaitCouncilKey();
}

void SpeakerVote(uint32_t slot, uint32_t speaker) {
    const uint32_t side = DisputeSide(speaker);
    if (side == DISPUTE_NO_SIDE) {
        SayBalloon(slot, 113 + Random(2), kBalloonWidth, 10);
    } else {
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(side));
        theMessageWindow.SetTextSlot(1, Honorific(side, speaker));
        SayBalloon(slot, 110 + Random(3), kBalloonWidth, side == 0 ? 11 : 12);
        AddDisputeSupport(side, speaker);
    }
    // A short pause after each balloon lets the votes appear one after another.
    WaitFrames(kVoteFrames);
}

void DisputeVotesFree() {
    const uint32_t c = Challenger();
    const uint32_t rival = FindRivalAttendee();
    for (uint32_t n = 0; n < CouncilAttendeeCount(); ++n) {
        const uint32_t a = CouncilAttendee(n);
        if (a == 0 || a == c) continue;
        theMessageWindow.SetPersonSlot(2, a);
        // The player's rival sides with the challenger whatever his intimacy. The first test has
        // already skipped him if he is the challenger himself.
        if (a == rival) {
            theMessageWindow.SetTextSlot(0, PersonGetFamilyName(c));
            theMessageWindow.Say(103);
            AddDisputeSupport(c, a);
            continue;
        }
        const int32_t i = Signed(PersonGetIntimacy(a));
        const int32_t f = Signed(OfficerGetAffinity(a));
        // No draw and no faction here, just two limits that fall with affinity. At affinity 2
        // intimacy from 60 backs the player, below 35 the challenger, and 35 to 59 abstains.
        if (i >= 70 - 5 * f) {
            SetPersonAndHonorific(0, a, 1);
            theMessageWindow.Say(106 + Random(4));
            AddDisputeSupport(0, a);
        } else if (i < 45 - 5 * f) {
            SetPersonAndHonorific(c, a, 0);
            theMessageWindow.Say(106 + Random(4));
            AddDisputeSupport(c, a);
        } else {
            theMessageWindow.Say(104 + Random(2));
        }
    }
    theMessageWindow.Close();
}

void CastleLordReports() {
    for (uint32_t n = 0; n < CouncilAttendeeCount(); ++n) {
        const uint32_t c = CouncilAttendee(n);
        // The player himself and a castle lord who is his direct superior make no report.
        if (c == 0 || Rank(c) != RANK_CASTLE_LORD || OfficerGetSuperior(0) == c) continue;
        theMessageWindow.OpenDialogue();
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(c));
        const char* named = StandingOrderTargetName(c);
        // A castle lord with a target order names it; any other order makes him speak of the
        // holding he resides in. Both end with a line from 218 to 220 chosen by boldness.
        if (named != nullptr) {
            theMessageWindow.SetTextSlot(1, named);
            theMessageWindow.Say(217);
        } else {
            theMessageWindow.SetTextSlot(1, HoldingGetLabel(OfficerGetResidence(c), 0));
            theMessageWindow.Say(216);
        }
        theMessageWindow.SetPersonSlot(1, c);
        theMessageWindow.Say(218 + OfficerGetBoldness(c) % 3);
    }
}
