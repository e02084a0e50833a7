/*
 * Runs two audience commands against another clan's lord: a negotiation that can raise sentiment
 * or absorb his clan, and an attempt to win the lord himself over. Both read the visited lord and
 * the two clans from the audience, gather skills and relations into a facts struct, and let the
 * audience rules weigh them. Message slots are filled before the line that uses them is said. The
 * world changes only after a successful roll, apart from intimacy, which a negotiation moves in
 * every case. A path that ends the visit sets the town scene before it returns 1.
 */
#include "lord/audience_diplomacy.h"

#include "engine/random.h"
#include "lord/audience_commands.h"
#include "lord/audience_rules.h"
#include "lord/audience_speech.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/selection_menu.h"
#include "simulation/army_clash.h"
#include "simulation/event_commands.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kTownScene = 21;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
// A success at this sentiment has nothing left to raise, so it takes the closing lines of a failed
// talk and ends the audience.
constexpr uint32_t kBestSentiment = 6;
constexpr uint32_t kSubmittingSentiment = 4;
constexpr uint32_t kSubmissionHoldings = 20;
constexpr uint32_t kJoiningMerit = 8000;
constexpr uint32_t kSubmittedLoyalty = 80;
constexpr uint32_t kWonLoyalty = 49;
constexpr uint32_t kLeaderOfArms = 33;  // leads those who prefer arms
constexpr uint32_t kLeaderOfArts = 1;   // and those who prefer anything else
constexpr uint32_t kMetLordResult = 5;
constexpr const char* kSir = "大人";

uint32_t Lord() { return AudienceLord(); }

struct ApproachLines {
    uint32_t said, narrated;
};
// Indexed by the approach picked in the menu, so the rows must stay in the order of the approach
// values.
constexpr ApproachLines kApproachLines[APPROACH_COUNT] = {{162, 163}, {164, 165}, {166, 167}, {168, 169}, {170, 171}};

// The faction a submitting or won officer joins in the historical scenario.
uint32_t JoiningFaction(uint32_t o) { return OfficerGetPreferredGift(o) != 0 ? kLeaderOfArts : kLeaderOfArms; }

// The holding passes to the player's clan, known to him at once.
void TakeOver(uint32_t h, uint32_t clan) {
    LiftSiegesOfHolding(h);
    HoldingSetOwnerClan(h, clan);
    HoldingSetFullyKnown(h);
}

// No castle, temple or manor passing `test` belongs to a clan other than c.
template <typename Test>
bool AllHeldBy(uint32_t c, Test test) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!test(h) || HoldingGetKind(h) == HOLDING_TOWN) continue;
        const uint32_t owner = HoldingGetOwnerClan(h);
        // A holding without a valid owner clan does not count against c, and when no holding
        // passes the test the result is true.
        if (ClanIdValid(owner) && owner != c) return false;
    }
    return true;
}

// The player's own mission after a lord was won over.
void SettleMissionAfterWinOver() {
    // Must run after the lord's holdings have changed hands: the province and region checks below
    // count owners, and a holding still under the old clan would leave the order unfinished.
    const uint32_t ours = AudiencePlayerClan();
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    const uint32_t target = OfficerGetMissionTarget(kPlayer);
    if (kind == MISSION_WIN_LORD) {
        AudienceSlot(0, PersonGetGivenName(OfficerGetSuperior(kPlayer)));
        AudienceSay(260);
        OfficerSetMissionResult(kPlayer, kMetLordResult);
    } else {
        AudienceSlot(0, ClanGetName(ours));
        AudienceSay(1454);
    }
    bool done = kind == ORDER_TAKE_HOLDING;
    // The mission target is a province id for this order and a region id for the next, so each
    // test compares it with a different property of the holding.
    if (kind == ORDER_TAKE_PROVINCE)
        done = AllHeldBy(ours, [&](uint32_t h) { return HoldingGetProvince(h) == target; });
    if (kind == ORDER_TAKE_REGION)
        done = AllHeldBy(ours, [&](uint32_t h) { return ProvinceGetRegion(HoldingGetProvince(h)) == target; });
    if (done) OfficerSetMissionResult(kPlayer, MISSION_RESULT_SUCCESS);
}

}  // namespace

// Plays the chosen approach, rolls the lord's answer and acts on it. Outcome 2 opens the question
// of submission, outcome 1 raises sentiment, and 0 sends the player back to town.
int NegotiateDiplomacy() {
    const uint32_t lord = Lord();
    const uint32_t theirs = AudienceClan(), ours = AudiencePlayerClan();
    const bool daimyo = PlayerIsDaimyo();
    AudienceSlot(0, PersonGetFamilyName(lord));
    AudienceSay(daimyo ? 158 : 157);
    AudienceSay(161);
    int approach = -1;
    // Leaving the menu without a valid row only shows it again: once the talk has begun, an
    // approach has to be chosen.
    while (approach < 0 || approach >= int(APPROACH_COUNT))
        approach = RunSelectionMenu(kMenuX, kMenuY, int(APPROACH_COUNT), DiplomacyApproachLabels, nullptr, nullptr, 0,
                                    platform::GetMainWindow(), 0, kMenuRows);
    if (approach == APPROACH_FIRMNESS) AudienceSlot(0, ClanGetName(ours));
    if (approach == APPROACH_VALOUR) {
        AudienceSlot(0, PersonGetFullName(lord));
        AudienceSlot(1, kSir);
    }
    AudienceSay(kApproachLines[approach].said);
    theMessageWindow.OpenNarration();
    AudienceSay(kApproachLines[approach].narrated);
    theMessageWindow.OpenDialogue();
    uint32_t outcome = RollDiplomacy(
        DiplomacyMatch(uint32_t(approach), OfficerGetGreed(lord), OfficerGetBoldness(lord), OfficerGetIdealism(lord)));
    if (outcome == 2) {
        if (CanOfferSubmission()) {
            AudienceSlot(0, ClanGetName(theirs));
            AudienceSlot(1, PersonGetFullName(lord));
            AudienceSay(1023);
            // Turning the submission down keeps the audience open, but this success then brings no
            // rise in sentiment. The intimacy gained in the roll stays.
            if (!AudienceAsk()) {
                AudienceSay(1028);
                return 0;
            }
            AudienceSlot(2, ClanGetName(ours));
            AudienceSay(1026);
            SubmitVisitedClan();
            GameStateSetScene(kTownScene);
            return 1;
        }
        // A good match without the conditions for submission counts as an ordinary success.
        outcome = 1;
    }
    const uint32_t sentiment = ClanGetSentiment(theirs, ours);
    if (outcome == 1 && sentiment < kBestSentiment) {
        if (daimyo) {
            AudienceSay(181);
        } else {
            AudienceSlot(0, ClanGetName(ours));
            AudienceSay(182);
        }
        // Both directions are set from their view of us, not each from its own old value: with
        // theirs at 3 and ours at 1, both become 4.
        ClanSetSentiment(theirs, ours, sentiment + 1);
        ClanSetSentiment(ours, theirs, sentiment + 1);
        OfficerSetMissionResult(kPlayer, MISSION_RESULT_SUCCESS);
        return 0;
    }
    if (daimyo) {
        AudienceSay(183);
    } else {
        AudienceSlot(0, PersonGetFullName(AudiencePlayerClanHead()));
        AudienceSay(185);
    }
    GameStateSetScene(kTownScene);
    return 1;
}

// Moves intimacy by the match first, then scores the talk from facts that already include that
// change. A bad match returns before any scoring, so no skill or title can rescue it.
uint32_t RollDiplomacy(int32_t match) {
    const uint32_t lord = Lord();
    const bool daimyo = PlayerIsDaimyo();
    const uint32_t affinity = OfficerGetAffinity(lord);
    // The 1 added to affinity keeps charm effective at affinity 0. A pull of 48 gives 24 intimacy
    // on a good match and 12 on a neutral one.
    const uint32_t pull = (affinity + 1) * OfficerGetCharm(kPlayer);
    uint32_t step = 0;
    if (match == 0) {
        AudienceSay(daimyo ? 173 : 172);
        PersonAddIntimacy(lord, pull / 2);
        step = 5;
    } else if (match == 1) {
        AudienceSay(daimyo ? 176 : 175);
        PersonAddIntimacy(lord, pull / 4);
        step = 10;
    } else {
        AudienceSay(daimyo ? 179 : 178);
        // Charm softens the loss: a pull of 48 costs 20 - 12 = 8, and from 80 upwards nothing is
        // lost. The test also keeps the unsigned subtraction from wrapping.
        PersonSubIntimacy(lord, pull / 4 < 20 ? 20 - pull / 4 : 0);
        return 0;
    }
    DiplomacyFacts facts{};
    facts.head_title = CourtTitleFindHighestOf(AudiencePlayerClanHead());
    facts.lord_title = CourtTitleFindHighestOf(lord);
    facts.eloquence = OfficerGetEloquenceSkill(kPlayer);
    facts.etiquette = OfficerGetEtiquetteSkill(kPlayer);
    facts.tea = OfficerGetTeaCeremonySkill(kPlayer);
    facts.affinity = affinity;
    facts.diplomacy = OfficerGetDiplomacy(kPlayer);
    facts.own_holdings = HoldingCountOfClan(AudiencePlayerClan());
    facts.other_holdings = HoldingCountOfClan(AudienceClan());
    facts.intimacy = PersonGetIntimacy(lord);
    const uint32_t score = DiplomacyScore(facts);
    // Below 50 the talk fails outright and no random number is drawn.
    if (score < 50) return 0;
    const uint32_t draw = Random(score);
    if (!DiplomacyRollWins(score, step, ClanGetSentiment(AudienceClan(), AudiencePlayerClan()), draw)) return 0;
    return match == 0 ? 2 : 1;
}

// Needs a player who is daimyo, a lord without story protection, enough holdings, good sentiment
// and no army of theirs under orders.
uint32_t CanOfferSubmission() {
    const uint32_t theirs = AudienceClan(), ours = AudiencePlayerClan();
    if (!PlayerIsDaimyo() || PersonIsStoryProtected(Lord())) return 0;
    const uint32_t own = HoldingCountOfClan(ours), other = HoldingCountOfClan(theirs);
    // Both limits apply: against 3 holdings the player still needs 20, against 6 he needs 24.
    if (own < kSubmissionHoldings || own < 4 * other) return 0;
    if (ClanGetSentiment(theirs, ours) < kSubmittingSentiment) return 0;
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyGetClan(a) == theirs && ArmyGetOrderKind(a) != ARMY_ORDER_NONE) return 0;
    return 1;
}

// Moves holdings first, then officers, and clears the clan's head last. The clan ids are kept in
// locals, so both loops compare with the same id while owners and officers change around them.
void SubmitVisitedClan() {
    const uint32_t theirs = AudienceClan(), ours = AudiencePlayerClan();
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetOwnerClan(h) != theirs) continue;
        TakeOver(h, ours);
        const uint32_t lord = HoldingGetLord(h);
        if (OfficerIdValid(lord)) {
            OfficerStandBy(lord);
            OfficerSetMerit(lord, kJoiningMerit);
        }
        // A holding with no valid lord, or whose lord lives elsewhere, comes under the player
        // directly.
        if (!OfficerIdValid(lord) || OfficerGetResidence(lord) != h) HoldingSetLord(h, kPlayer);
    }
    OfficerSetLoyalty(Lord(), kSubmittedLoyalty);
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != theirs) continue;
        OfficerSetFactionLeader(o, JoiningFaction(o));
        OfficerSetClan(o, ours);
        const uint32_t rank = PersonGetRank(o);
        // Castle lords and all ranks above them up to daimyo become castle lords directly under
        // the player. Lower ranks keep both rank and superior. The range test relies on the order
        // of the rank values.
        if (rank >= RANK_CASTLE_LORD && rank <= RANK_DAIMYO) {
            PersonSetRank(o, RANK_CASTLE_LORD);
            OfficerSetSuperior(o, kPlayer);
        }
    }
    ClanClearHead(theirs);
    CheckStandingOrders();
}

// Refusals that no roll can change come first, then the roll. A failure of either kind returns 0
// and leaves the lord as he was.
int RecruitLord() {
    const uint32_t lord = Lord();
    const uint32_t ours = AudiencePlayerClan();
    const uint32_t head = AudiencePlayerClanHead();
    const bool daimyo = PlayerIsDaimyo();
    if (daimyo) {
        AudienceSay(252);
    } else {
        AudienceSlot(0, PersonGetFullName(head));
        AudienceSay(253);
    }
    // Righteousness 3 rules out winning him over, whatever his loyalty or intimacy.
    if (OfficerGetRighteousness(lord) == 3 || PersonIsStoryProtected(lord)) {
        AudienceSlot(0, PersonGetFullName(OfficerGetClanHead(lord)));
        AudienceSay(daimyo ? 254 : 255);
        return 0;
    }
    if (!RollWinOver()) {
        AudienceSay(261);
        return 0;
    }
    AudienceSlot(0, ClanGetName(ours));
    AudienceSay(daimyo ? 256 : 258);
    OfficerSetClan(lord, ours);
    OfficerSetSuperior(lord, head);
    OfficerSetLoyalty(lord, kWonLoyalty);
    OfficerSetMerit(lord, kJoiningMerit);
    OfficerSetStipendValue(lord, 0);
    OfficerStandBy(lord);
    // Holdings are found by their lord, not by clan, so only those he lords himself come with him.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetLord(h) == lord) TakeOver(h, ours);
    PlayerStateSetMissionValue(1, int32_t(lord));
    const uint32_t mode = GameStateGetMode();
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        // The lord is named separately because his own superior is now the clan head; the second
        // test finds those who serve under him.
        if (o != lord && OfficerGetSuperior(o) != lord) continue;
        // In mode 0 a daimyo's new men are divided by taste, while any other player becomes their
        // faction leader himself. In other modes they join the player's own faction.
        if (mode == 0)
            OfficerSetFactionLeader(o, daimyo ? JoiningFaction(o) : kPlayer);
        else
            OfficerSetFactionLeader(o, OfficerGetFactionLeader(kPlayer));
    }
    SettleMissionAfterWinOver();
    CheckStandingOrders();
    GameStateSetScene(kTownScene);
    return 1;
}

// Only gathers the facts and leaves the decision to WinOverSucceeds. Unlike a negotiation, it
// moves no intimacy here, even on failure.
uint32_t RollWinOver() {
    const uint32_t lord = Lord();
    WinOverFacts facts{};
    facts.loyalty = OfficerGetLoyalty(lord);
    facts.righteousness = OfficerGetRighteousness(lord);
    facts.affinity = OfficerGetAffinity(lord);
    facts.eloquence = OfficerGetEloquenceSkill(kPlayer);
    facts.etiquette = OfficerGetEtiquetteSkill(kPlayer);
    facts.intimacy = PersonGetIntimacy(lord);
    return WinOverSucceeds(facts) ? 1 : 0;
}
