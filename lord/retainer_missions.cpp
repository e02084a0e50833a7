/*
 * Hands out missions to the player's idle retainers and takes their cost from the home holding.
 * AssignRetainerMissions picks the retainer, ChooseMissionForRetainer the kind, and
 * AssignRetainerMission the target and amount. The answers are written straight into the officer's
 * mission fields, while the steps return only 1 for done or 0 for given up. Council.offered,
 * filled by BuildOfferedMissions, must be ready before a kind menu is built, because KindsFor
 * reads it.
 */
#include "lord/retainer_missions.h"

#include "info/lord_lists.h"
#include "lord/lord_orders.h"
#include "lord/mission_rules.h"
#include "lord/mission_target_checks.h"
#include "lord/target_pickers.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "world/council_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kNone = 255;
constexpr int kLastPlace = -2;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
// A sale or a budget is asked for only above this; below it the least is taken.
constexpr uint32_t kAskAbove = 3100;
constexpr uint32_t kMostAsked = 10000;

uint32_t Home() { return Council.homeHolding; }
void Say(uint32_t id) { theMessageWindow.Say(id); }

// The kinds of the offered list r may take, in offered order.
uint32_t KindsFor(uint32_t r, uint32_t n, uint8_t* kinds) {
    // Kinds that fail the rank or target test are skipped, so a menu row is not an index into
    // Council.offered; MenuKinds must be used to turn a row back into a kind.
    uint32_t m = 0;
    for (uint32_t i = 0; i < n && i < COUNCIL_KINDS; ++i) {
        const uint32_t k = Council.offered[i];
        if (k == COUNCIL_EMPTY) break;
        if (MissionAlwaysOffered(k) ||
            (PersonGetRank(r) >= MissionKindGetMinimumRank(k) && MissionTargetCount(r, k) != 0))
            kinds[m++] = uint8_t(k);
    }
    return m;
}

// Kept at file level because KindLabel is given only a row number. It holds the list of the
// retainer being served and is overwritten for the next one.
uint8_t MenuKinds[COUNCIL_KINDS];
const char* KindLabel(int row) { return MissionKindGetName(MenuKinds[row]); }

// From 3000 up to what the home holding has, at most 10,000; -1 cancelled.
int AskAmount(const char* title, const char* unit, uint32_t have) {
    // With 3,500 in stock the upper limit is 3,500, with 25,000 it is 10,000. Callers ask only
    // from kAskAbove upwards, which keeps the upper limit above the lower one.
    const uint32_t most = have < kMostAsked ? have : kMostAsked;
    return AskNumber(kLastPlace, kLastPlace, title, unit, int32_t(MISSION_BUDGET), int32_t(most), 0,
                     platform::GetMainWindow());
}

}  // namespace

uint32_t MissionTargetCount(uint32_t, uint32_t kind) {
    // NO_TARGET_NEEDED is not zero, so the test in KindsFor lets these kinds through on rank
    // alone.
    if (!MissionKindHas(kind, MT_TARGET_LIST)) return NO_TARGET_NEEDED;
    const uint32_t c = MissionTargetCandidates(kind);
    // An impossible check becomes 0, the same as an empty list, and KindsFor then leaves the kind
    // out.
    return c == TARGET_CHECK_IMPOSSIBLE ? 0 : c;
}

uint32_t RetainerMissionDays(uint32_t kind) { return MissionKindHas(kind, MT_ERRAND) ? 30 : 80; }

uint32_t AssignRetainerMissions() {
    static uint16_t idle[COUNCIL_HOLDINGS];
    uint32_t a = IdleAttendees(idle);
    theMessageWindow.OpenDialogue();
    uint32_t n = BuildOfferedMissions();
    theMessageWindow.SetPersonSlot(0, LordOrdersAdviser());
    // A single idle retainer skips the list; cancelling his menu ends the whole command with 0.
    if (a == 1) return ChooseMissionForRetainer(idle[0], n) != 0 ? 1 : 0;
    do {
        Say(127);
        theOfficerListWindow.Open(16, 128, a, idle);
        const int row = RunModal(platform::GetMainWindow());
        theOfficerListWindow.Close();
        if (row < 0 || uint32_t(row) >= a) return 0;
        // The result of the choice is ignored: a retainer whose menu was cancelled simply stays in
        // the idle list, which is read again before the next round. The loop ends when that list
        // is empty or the player cancels it.
        n = BuildOfferedMissions();
        ChooseMissionForRetainer(idle[row], n);
        a = IdleAttendees(idle);
    } while (a != 0);
    return 1;
}

uint32_t ChooseMissionForRetainer(uint32_t r, uint32_t n) {
    theMessageWindow.SetPersonSlot(1, r);
    const uint32_t m = KindsFor(r, n, MenuKinds);
    for (;;) {
        Say(134);
        const int row = RunSelectionMenu(kMenuX, kMenuY, int(m), nullptr, KindLabel, nullptr, 1,
                                         platform::GetMainWindow(), 0, kMenuRows);
        if (row < 0) return 0;
        const uint32_t kind = MenuKinds[row];
        theMessageWindow.SetTextSlot(0, MissionKindGetName(kind));
        Say(137);
        // A no here, or giving up the target or amount, returns to the kind menu; only cancelling
        // that menu leaves with 0.
        if (AskYesAtPointer() && AssignRetainerMission(r, kind)) return 1;
    }
}

uint32_t AssignRetainerMission(uint32_t r, uint32_t k) {
    // Clears what an earlier mission left behind, so kinds that need no target or amount do not
    // inherit old values. Kinds that reach the default case keep chosen at 1 and are accepted at
    // once.
    OfficerSetMissionTarget(r, kNone);
    OfficerSetMissionAmount(r, 0);
    uint32_t chosen = 1;
    switch (k) {
    case MISSION_SURVEY_RICE:
    case MISSION_SURVEY_HORSES:
        chosen = PickMarketProvince(r, k);
        break;
    case MISSION_SCOUT_HOLDING:
    case MISSION_WIN_LORD:
        chosen = ChooseTargetHolding(r, k);
        break;
    case MISSION_LURE_PEOPLE:
    case MISSION_SURVEY_CLAN:
    case MISSION_DIPLOMACY:
        chosen = ChooseTargetClan(r, k);
        break;
    case MISSION_BUY_RICE:
    case MISSION_BUY_HORSES:
    case MISSION_BUY_GUNS:
    case MISSION_BUY_CANNONS:
    case MISSION_CONSCRIPTION:
        OfficerSetMissionTarget(r, kNone);
        chosen = AskMissionBudget(r, k);
        break;
    case MISSION_SELL_RICE:
        chosen = RiceSaleAmount(r);
        break;
    case MISSION_FARMING:
    case MISSION_COMMERCE:
    case MISSION_MINING:
    case MISSION_WALLS:
    case MISSION_PUBLIC_ORDER:
    case MISSION_LAND_SURVEY:
    case MISSION_SABOTAGE:
    case MISSION_TRAINING:
        // The target must come first: AskMissionBudget reads it for a land survey, and it takes
        // the money as its last act, so giving up at either question costs nothing.
        chosen = ChooseTargetHolding(r, k) && AskMissionBudget(r, k);
        break;
    case MISSION_COURT_WORK:
        OfficerSetMissionTarget(r, COURT_HOLDING);
        chosen = AskMissionBudget(r, k);
        break;
    default:
        break;
    }
    // Kind, days and the on-mission mark are written only past this point, so a retainer whose
    // choice was given up is not sent out.
    if (!chosen) return 0;
    const uint32_t days = RetainerMissionDays(k);
    theMessageWindow.SetNumberSlot(0, int32_t(days));
    Say(138);
    Say(139);
    OfficerSetMissionKind(r, k);
    OfficerSetMissionDaysLeft(r, days);
    OfficerSetMissionResult(r, 0);
    PersonSetOnMission(r, 1);
    return 1;
}

// Returns 1 or 0, not the amount, which goes into the officer's mission amount. The rice leaves
// the home holding at once, not when the mission ends.
uint32_t RiceSaleAmount(uint32_t r) {
    const uint32_t rice = HoldingGetArmyRice(Home());
    uint32_t amount = 0;
    if (rice >= kAskAbove) {
        for (;;) {
            Say(142);
            const int asked = AskAmount("多少石？", "石", rice);
            if (asked < 0) {
                Say(141);
                if (AskYesAtPointer()) {
                    OfficerSetMissionTarget(r, 0);
                    return 0;
                }
                continue;
            }
            amount = uint32_t(asked);
            // The rice left should be at least a fifth of the soldier count. With 5,000 soldiers
            // and 4,000 rice, selling 3,000 leaves 1,000 and passes; selling 3,001 leaves 999 and
            // needs a yes, otherwise the amount is asked again.
            if (rice - amount >= HoldingGetSoldiers(Home()) / 5) break;
            Say(144);
            if (AskYesAtPointer()) break;
        }
    } else {
        Say(140);
        if (!AskYesAtPointer()) {
            Say(141);
            if (AskYesAtPointer()) {
                OfficerSetMissionTarget(r, 0);
                return 0;
            }
        }
        // The smaller of the two, so the subtraction below cannot take more rice than there is.
        amount = rice < RICE_SALE_AMOUNT ? rice : RICE_SALE_AMOUNT;
    }
    OfficerSetMissionAmount(r, amount);
    HoldingSubArmyRice(Home(), amount);
    return 1;
}

uint32_t AskMissionBudget(uint32_t r, uint32_t k) {
    // A land survey of a holding whose rice yield is still below its maximum needs an extra yes.
    // The target must already be stored on the officer.
    if (k == MISSION_LAND_SURVEY) {
        const uint32_t t = OfficerGetMissionTarget(r);
        if (HoldingIdValid(t) && HoldingGetRiceYield(t) < HoldingGetRiceYieldMax(t)) {
            theMessageWindow.SetTextSlot(0, HoldingGetLabel(t, 1));
            Say(227);
            Say(228);
            if (!AskYesAtPointer()) return 0;
        }
    }
    const uint32_t funds = HoldingGetWarFunds(Home());
    // With funds below kAskAbove this amount is charged without a question.
    uint32_t budget = MISSION_BUDGET;
    if (funds >= kAskAbove) {
        Say(199);
        const int asked = AskAmount("多少贯？", "贯", funds);
        if (asked < 0) return 0;
        budget = uint32_t(asked);
    }
    OfficerSetMissionAmount(r, budget);
    HoldingSubWarFunds(Home(), budget);
    return 1;
}
