/*
 * Raises retainers of the council's clan one rank at a time, in two ways. CouncilFreePromotions
 * promotes each qualified officer outright, while CouncilPromotions goes through the ranks from
 * the top, keeps the best of each faction and hands them to PromoteCandidates. There a recommender
 * speaks, high merit or faction support decides, and the player's own choice brings him loyalty or
 * intimacy. Both ways share IsPromotionCandidate and PromoteTo, and read the clan, the home
 * holding and the attendees from the council state, which must be set up first.
 */
#include "lord/council_promotions.h"

#include "engine/random.h"
#include "info/lord_lists.h"
#include "lord/council_debate.h"
#include "lord/mission_rules.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/shell_helpers.h"
#include "shell/yes_no_box.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kNoOfficer = COUNCIL_NO_OFFICER;
constexpr uint32_t kNone = 255;
constexpr uint32_t kHistoricalHead = 2;
constexpr uint32_t kMaxCandidates = 10;
constexpr uint32_t kMaxRecommenders = 5;

// Rank 1-4: the merit of the next rank's mark and of a recommendation.
constexpr uint32_t kPromotionMarks[5] = {0, 500, 1000, 2000, 4000};
// Twice the promotion mark of the same rank. Merit between the two makes a candidate who still
// needs support: at rank 2, from 1000 to 1999.
constexpr uint32_t kRecommendationMarks[5] = {0, 1000, 2000, 4000, 8000};
// Per 100 of the clan's strength, the support a recommendation of ranks 1-4 needs.
constexpr uint32_t kSupportShares[5] = {0, 1, 4, 10, 24};

uint32_t Rank(uint32_t p) { return PersonGetRank(p); }
uint32_t ClanHead() { return ClanGetHead(Council.clan); }

bool HasFactionAmongAttendees(uint32_t p) {
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i)
        if (SameFaction(p, CouncilAttendee(i))) return true;
    return false;
}

bool ReachesRecommendationMark(uint32_t p) {
    const uint32_t mark = RecommendationMark(Rank(p));
    return mark != 0 && OfficerGetMerit(p) >= mark;
}

// A refused recommendation earns half, rounded down: 7 becomes 3.
uint32_t Halved(uint32_t n, uint32_t approved) { return approved != 0 ? n : n / 2; }

}  // namespace

uint32_t PromotionMark(uint32_t rank) { return rank < 5 ? kPromotionMarks[rank] : 0; }
uint32_t RecommendationMark(uint32_t rank) { return rank < 5 ? kRecommendationMarks[rank] : 0; }

uint32_t PromotionStipend(uint32_t rank) {
    switch (rank) {
    case RANK_FOOT_CAPTAIN:
        return 5;
    case RANK_FOOT_GENERAL:
        return 10;
    case RANK_SAMURAI_GENERAL:
        return 20;
    case RANK_ELDER:
        return 40;
    default:
        return 0;
    }
}

// The division rounds down, so a small clan may ask for nothing: rank 1 at strength 90 needs 0,
// rank 3 at strength 200 needs 20.
uint32_t PromotionSupportNeeded(uint32_t rank, uint32_t s) { return rank < 5 ? kSupportShares[rank] * s / 100 : 0; }

uint32_t ClanStrength() {
    uint32_t sum = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        const uint32_t rank = Rank(o);
        // Squaring makes high ranks weigh far more: one officer of rank 5 adds 25, as much as
        // twenty-five of rank 1. Ranks above elder add nothing.
        if (OfficerGetClan(o) == Council.clan && rank <= RANK_ELDER) sum += rank * rank;
    }
    return sum;
}

uint32_t IsPromotionCandidate(uint32_t p) {
    if (!OfficerIdValid(p)) return 0;
    const uint32_t rank = Rank(p);
    const uint32_t superior = OfficerGetSuperior(p);
    // A valid superior must stand at least two ranks higher, so that a promotion cannot make the
    // retainer his equal. A candidate of rank 3 under a superior of rank 4 is refused; under one
    // of rank 5 he may rise.
    if (OfficerIdValid(superior) && Rank(superior) <= rank + 1) return 0;
    // The rank limits matter for the merit test too: PromotionMark gives 0 outside ranks 1-4,
    // which any merit would meet.
    return OfficerGetClan(p) == Council.clan && OfficerGetResidence(p) == Council.homeHolding && !PersonIsDead(p) &&
                   PersonHasAppeared(p) && !PersonIsOnMission(p) && !OfficerHasMission(p) && !PersonIsEventHeld(p) &&
                   rank >= RANK_FOOT_SOLDIER && rank <= RANK_SAMURAI_GENERAL &&
                   OfficerGetMerit(p) >= PromotionMark(rank)
               ? 1
               : 0;
}

void PromoteTo(uint32_t p, uint32_t rank) {
    PersonSetRank(p, rank);
    OfficerSetStipend(p, PromotionStipend(rank));
    if (p != 0) return;
    // A residence grade of 0 stays 0 whatever the new rank; only a player who already has a grade
    // moves up to 2 or 3.
    if (PlayerStateGetResidenceGrade() != 0) {
        if (rank == RANK_SAMURAI_GENERAL) PlayerStateSetResidenceGrade(2);
        if (rank == RANK_ELDER) PlayerStateSetResidenceGrade(3);
    }
    GameStateSetPromotionNewsPending(1);
}

void CouncilFreePromotions() {
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (!IsPromotionCandidate(o)) continue;
        // This is the new rank, read before PromoteTo changes the officer. Each officer is visited
        // once, so he gains at most one rank here.
        const uint32_t rank = Rank(o) + 1;
        theMessageWindow.OpenDialogue();
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(o));
        theMessageWindow.SetTextSlot(1, GetRankName(rank));
        theMessageWindow.Say(205 + Random(3));
        theMessageWindow.SetPersonSlot(1, o);
        theMessageWindow.Say(57);
        PromoteTo(o, rank);
    }
}

void CouncilPromotions() {
    // Going from high to low keeps a man just promoted from being met again at his new level. It
    // also lets a superior's rise make room: once he goes from 4 to 5, his retainer of rank 3
    // passes the superior test on the next level. The elder level itself finds nobody, since
    // candidates end at samurai general.
    for (uint32_t level = RANK_ELDER; level >= RANK_FOOT_SOLDIER; --level) {
        uint32_t found[kMaxCandidates];
        uint32_t n = 0;
        for (uint32_t o = 0; o < OFFICER_COUNT && n < kMaxCandidates; ++o)
            if (Rank(o) == level && IsPromotionCandidate(o) && HasFactionAmongAttendees(o)) found[n++] = o;
        uint32_t kept[kMaxCandidates];
        uint32_t m = 0;
        bool playerRemains = false;
        for (uint32_t i = 0; i < n; ++i) {
            bool outdone = false;
            // Only strictly higher merit within the same faction removes a candidate, so equals
            // both remain. With merits 1200, 1500 and 1500 in one faction, the first drops out and
            // the other two go on.
            for (uint32_t j = 0; j < n && !outdone; ++j)
                outdone =
                    j != i && SameFaction(found[i], found[j]) && OfficerGetMerit(found[j]) > OfficerGetMerit(found[i]);
            if (outdone) continue;
            kept[m++] = found[i];
            if (found[i] == 0) playerRemains = true;
        }
        if (m != 0) PromoteCandidates(kept, m, playerRemains);
    }
}

void PromoteCandidates(const uint32_t* list, uint32_t n, bool playerRemains) {
    // A player who is himself a candidate on this level recommends nobody, so he can never be his
    // own choice.
    const uint32_t choice = playerRemains ? kNoOfficer : PlayerRecommends(list, n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t v = list[i];
        const uint32_t b = ChooseRecommender(v, choice);
        if (!OfficerIdValid(b)) continue;
        RecommendationSpeech(v, b, choice);
        // RecommendationSpeech leaves the recommender or the clan head in slot 0; the verdict that
        // follows is spoken by the clan head in either case.
        theMessageWindow.SetPersonSlot(0, ClanHead());
        // Kept from before the promotion, because PromoteTo changes the rank and both the texts
        // and the rewards need r + 1 as the rank asked for.
        const uint32_t r = Rank(v);
        const uint32_t approved = PromotionApproved(v, choice);
        if (approved != 0) {
            if (r == RANK_FOOT_SOLDIER) {
                theMessageWindow.SetTextSlot(0, PersonGetGivenName(v));
                theMessageWindow.Say(55);
            } else {
                theMessageWindow.SetTextSlot(0, PersonGetGivenName(b));
                theMessageWindow.SetTextSlot(1, PersonGetGivenName(v));
                theMessageWindow.SetTextSlot(2, GetRankName(r + 1));
                theMessageWindow.Say(56);
            }
            theMessageWindow.SetPersonSlot(1, v);
            theMessageWindow.Say(57);
            PromoteTo(v, r + 1);
        } else {
            theMessageWindow.SetTextSlot(0, PersonGetGivenName(b));
            theMessageWindow.Say(58);
        }
        RecommendationRewards(v, choice, r + 1, approved);
    }
}

uint32_t PlayerRecommends(const uint32_t* list, uint32_t n) {
    if (n == 0) return kNoOfficer;
    uint16_t persons[kMaxCandidates];
    const uint32_t count = n < kMaxCandidates ? n : kMaxCandidates;
    for (uint32_t i = 0; i < count; ++i) persons[i] = uint16_t(list[i]);
    theMessageWindow.OpenDialogue();
    // The first entry can stand for the whole list, as all its candidates hold the same rank.
    theMessageWindow.SetTextSlot(0, GetRankName(Rank(list[0]) + 1));
    theMessageWindow.Say(45);
    // Answering no to the confirmation brings the list back; only a yes or closing the list
    // without a valid row ends the loop.
    for (;;) {
        theCouncilPersonListWindow.Open(144, 32, count, persons);
        const int pos = RunModal(platform::GetMainWindow());
        theCouncilPersonListWindow.Close();
        if (pos < 0 || uint32_t(pos) >= count) {
            theMessageWindow.Say(46);
            return kNoOfficer;
        }
        const uint32_t chosen = persons[pos];
        SetPersonAndHonorific(chosen, 0, 0);
        theMessageWindow.Say(47);
        if (AskYesAtPointer()) return chosen;
    }
}

// Picks at random among the first five eligible attendees of the candidate's faction. The player
// joins them only for his own choice, so even that choice may be voiced by somebody else: with two
// other eligible members, he speaks one time in three. If nobody is found, a player with enough
// merit is put forward by his most intimate attendee, and the player's choice by the player
// himself.
uint32_t ChooseRecommender(uint32_t v, uint32_t choice) {
    uint32_t found[kMaxRecommenders];
    uint32_t n = 0;
    for (uint32_t i = 0; i < CouncilAttendeeCount() && n < kMaxRecommenders; ++i) {
        const uint32_t c = CouncilAttendee(i);
        if (c == v || c == kHistoricalHead || Rank(c) == RANK_DAIMYO || !SameFaction(v, c)) continue;
        if (c == 0 && choice != v) continue;
        found[n++] = c;
    }
    if (n != 0) return found[Random(n)];
    if (v == 0 && ReachesRecommendationMark(0)) return MostIntimateAttendee();
    return choice == v ? 0 : kNoOfficer;
}

uint32_t MostIntimateAttendee() {
    uint32_t best = kNone;
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t a = CouncilAttendee(i);
        if (a == 0 || a == FREE_MODE_LORD || OfficerGetFactionLeader(a) == FREE_MODE_LORD) continue;
        // On equal intimacy the earlier attendee stays ahead. With no eligible attendee the result
        // remains 255.
        if (best == kNone || PersonGetIntimacy(a) > PersonGetIntimacy(best)) best = a;
    }
    return best;
}

uint32_t FirstSeniorOpponent() {
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t a = CouncilAttendee(i);
        if (OfficerGetAffinity(a) == 0 && Rank(a) != RANK_DAIMYO && Rank(a) > Rank(0)) return a;
    }
    return kNoOfficer;
}

void RecommendationSpeech(uint32_t v, uint32_t b, uint32_t choice) {
    theMessageWindow.SetPersonSlot(0, b);
    SetPersonAndHonorific(v, b, 0);
    theMessageWindow.SetTextSlot(2, GetRankName(Rank(v) + 1));
    theMessageWindow.OpenDialogue();
    // The temper selects one of three speeches, 49 to 51.
    theMessageWindow.Say(49 + OfficerGetTemper(b) % 3);
    if (v == choice && b != 0) {
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(ClanHead()));
        theMessageWindow.Say(52);
    }
    if (GameStateIsFreeMode() || v != choice || OfficerGetAffinity(v) == 0) return;
    const uint32_t e = FirstSeniorOpponent();
    // The opponent objects only if the promotion would lift the candidate above the player: with
    // the player at rank 2, a rise from 2 to 3 draws the objection, one from 1 to 2 does not. The
    // exchange is talk only; PromotionApproved does not look at it.
    if (!OfficerIdValid(e) || Rank(v) + 1 <= Rank(0)) return;
    theMessageWindow.SetPersonSlot(0, e);
    theMessageWindow.SetTextSlot(0, "灰狐");
    theMessageWindow.Say(53);
    theMessageWindow.SetPersonSlot(0, ClanHead());
    theMessageWindow.SetTextSlot(0, PersonGetGivenName(e));
    theMessageWindow.Say(54);
}

uint32_t PromotionApproved(uint32_t v, uint32_t choice) {
    if (ReachesRecommendationMark(v)) return 1;
    const uint32_t rank = Rank(v);
    if (rank < RANK_FOOT_SOLDIER || rank > RANK_SAMURAI_GENERAL) return 1;
    const bool ledByPlayer = OfficerGetFactionLeader(v) == 0;
    uint32_t s;
    // The player's word adds his faction's strength, unless the candidate is already in it, which
    // would count it twice. Without his word, his own faction lends a candidate nothing. For
    // example, rank 3 at clan strength 200 needs 20: a faction of 12 fails alone but passes with
    // the player's 9.
    if (v == choice)
        s = ledByPlayer ? FactionStrength(v) : FactionStrength(v) + FactionStrength(0);
    else
        s = ledByPlayer ? 0 : FactionStrength(v);
    return s >= PromotionSupportNeeded(rank, ClanStrength()) ? 1 : 0;
}

void RecommendationRewards(uint32_t v, uint32_t choice, uint32_t newRank, uint32_t approved) {
    if (v != choice) return;
    const uint32_t f = OfficerGetAffinity(v);
    const uint32_t leader = OfficerGetFactionLeader(v);
    // Intimacy depends on whose man the candidate is. For new rank 4 and affinity 3, the player's
    // direct retainer gains 16, a member of a led faction 8 and a man without a leader 4; a
    // refusal halves each. In a led faction the leader gains as well, by his own affinity.
    if (OfficerGetSuperior(v) == 0) {
        OfficerAddLoyalty(v, Halved(newRank * (OfficerGetRighteousness(v) + 1), approved));
        PersonAddIntimacy(v, Halved(newRank * (f + 1), approved));
    } else if (OfficerIdValid(leader)) {
        const uint32_t share = newRank * OfficerGetAffinity(leader);
        PersonAddIntimacy(leader, approved != 0 ? share / 4 : share / 8);
        PersonAddIntimacy(v, Halved(newRank * (f + 1) / 2, approved));
    } else {
        PersonAddIntimacy(v, Halved(newRank * f / 3, approved));
    }
}
