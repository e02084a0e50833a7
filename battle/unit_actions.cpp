/*
 * Carries out one unit's action from start to finish: check the arguments, let the formulas
 * resolve the outcome, change merit, balance and move points, then show it through the presenter.
 * Fights end by passing units to ReportUnitStatus, which does nothing for a unit still in play and
 * otherwise picks the field or siege report. The state lives in the battle records, so the order
 * inside an action matters: results are written first, and speech, animation and narration then
 * read them. Text slot 0 is shared by the messages and is filled shortly before the narration it
 * belongs to.
 */
#include "battle/unit_actions.h"

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "engine/format.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Messages of the battle section.
enum : uint32_t {
    kSayVolley = 537,
    kSayCharge = 538,
    kSayRush = 539,
    kSayLastStandGone = 542,
    kSayCommandGone = 543,
    kSayRouted = 544,
    kSayUnitGone = 545,
    kNarrateRouted = 546,
    kSayCommandWithdraws = 552,
    kSayUnitWithdraws = 553,
    kNarrateCommandWithdrew = 554,
    kNarrateUnitGone = 555,
    kSayPlayerEncourages = 558,
    kNarrateEncouraged = 559,
    kNarrateNotEncouraged = 560,
    kSayEncourages = 561,
    kSayTaunt = 564,
    kSayTaunted = 565,
    kNarrateTaunted = 566,
    kSayNotTaunted = 567,
    kNarrateNotTaunted = 568,
    kSayTauntsPlayer = 569,
    kSayPlayerTaunted = 570,
    kNarratePlayerTaunted = 571,
    kSayPlayerNotTaunted = 572,
    kNarratePlayerNotTaunted = 573,
    kSayCommandBrokeThrough = 576,
    kSayBrokeThrough = 577,
    kNarrateBrokeThrough = 578,
    kSayEnemyBrokeThrough = 579,
    kNarrateEnemyBrokeThrough = 580,
    kSaySiegeLastStandAttacker = 1081,
    kSaySiegeLastStandDefender = 1082,
    kSaySiegeAttackerCommandGone = 1083,
    kSaySiegeAttackerGone = 1084,
    kSaySiegeDefenderCommandGone = 1085,
    kSaySiegeDefenderGone = 1086,
    kNarrateSiegeAttackerGone = 1087,
    kNarrateSiegeDefenderGone = 1088,
    kSaySiegeAttackersWithdraw = 1093,
    kSaySiegeDefendersWithdraw = 1094,
    kSaySiegeUnitWithdraws = 1095,
};

// A fence segment stands while its object is 2 to 6; a hit that brings it to 7 or more removes it.
constexpr uint32_t kFenceWhole = 2, kFenceBroken = 7;
constexpr int kFenceRow = 5;
constexpr int kFieldFarRow = 10;
constexpr uint32_t kStepFrames = 10;
constexpr uint32_t kPopMorale = 2;

BattlePresenter& P() { return BattleGetPresenter(); }

bool Led(uint32_t unit) { return BattleUnitOfficer(unit) != BATTLE_NO_ID; }

void Speak(uint32_t person, uint32_t message, uint32_t markUnit = 0) {
    P().SpeakerOpen(person, markUnit);
    P().SpeakerSay(message);
    P().SpeakerClose();
}

void Narrate(uint32_t message) {
    P().NarrationOpen();
    P().NarrationSay(message);
    P().NarrationClose();
}

// Text slot 0: "<army>的<unit>".
void SlotUnitName(uint32_t unit) {
    // Overwrites whatever slot 0 held, so it is called close to the narration that needs the name.
    char text[48];
    FormatText(text, "%s的%s", BattleArmyName(BattleUnitSide(unit)), BattleUnitName(unit, 0));
    P().SetTextSlot(0, text);
}

// Saturates at zero: a unit with 2 points that spends 3 ends with 0 instead of wrapping to a huge
// number.
void SpendMoves(uint32_t unit, uint32_t n) { BattleUnitSetMoves(unit, SubSaturated(BattleUnitGetMoves(unit), n)); }

void Face(uint32_t unit, BattleCell cell) {
    BattleUnitSetFacing(unit, BattleDirectionTo(BattleUnitGetCell(unit), cell));
}

// n in favour of the unit's side: the balance is the player's side's.
void ShiftBalanceFor(uint32_t unit, int32_t n) { BattleShiftDayBalance(BattleUnitOnPlayerSide(unit) ? n : -n); }

void RemoveFromField(uint32_t unit) {
    // Touches the display only; the callers act on a status already written to the unit.
    P().AnimRemoveUnit(unit);
    P().RefreshPanel();
}

// The general of a telling blow speaks: always on the player's side, one
// time in three on the other.
void BoastOfBlow(uint32_t unit, uint32_t message, uint32_t markUnit) {
    // Random is drawn only for a led unit of the other side, so reordering these tests would
    // change the sequence of random numbers.
    if (Led(unit) && (BattleUnitOnPlayerSide(unit) || Random(3) == 0))
        Speak(BattleUnitOfficer(unit), message, markUnit);
}

void PopZeroMorale(uint32_t unit) {
    // The presenter takes arrays of values, styles and cells; a single pop passes the address of
    // one of each.
    const uint32_t value = 0;
    const uint32_t style = kPopMorale;
    const BattleCell cell = BattleUnitGetCell(unit);
    P().AnimPopNumbers(1, &value, &style, &cell);
}

void ReportFieldLoss(uint32_t unit, uint32_t status) {
    const uint32_t g = BattleUnitOfficer(unit);
    if (status == UNIT_WIPED_OUT) {
        // Three cases: an ordinary unit, a command unit whose side may still withdraw, and one
        // whose side may not.
        const uint32_t message = !BattleUnitIsCommand(unit)                    ? kSayUnitGone
                                 : BattleSideCanWithdraw(BattleUnitSide(unit)) ? kSayCommandGone
                                                                               : kSayLastStandGone;
        if (g != BATTLE_NO_ID) Speak(g, message);
    } else {
        // Only a rout shows the zero morale; a wiped-out unit goes straight to the speech.
        PopZeroMorale(unit);
        if (g != BATTLE_NO_ID) Speak(g, kSayRouted);
    }
    RemoveFromField(unit);
    Narrate(status == UNIT_WIPED_OUT ? kNarrateUnitGone : kNarrateRouted);
    // Counts against the side that lost the unit: -15 for a loss on the player's side, +15 for one
    // on the other.
    ShiftBalanceFor(unit, -15);
}

// A siege unit wiped out: the player's side always hears it; the other side
// speaks only through a general, and is narrated only without one.
void ReportSiegeWipedOut(uint32_t unit) {
    const uint32_t g = BattleUnitOfficer(unit);
    const bool command = BattleUnitIsCommand(unit);
    const bool attacker = BattleUnitIsAttacker(unit);
    const bool mayLeave = BattleSideCanWithdraw(BattleUnitSide(unit));
    if (BattleUnitOnPlayerSide(unit)) {
        uint32_t message = 0;
        // The last stand is tested first because it overrides the attacker and defender choice of
        // the ordinary messages.
        if (command && !mayLeave)
            message = attacker ? kSaySiegeLastStandAttacker : kSaySiegeLastStandDefender;
        else if (attacker)
            message = command ? kSaySiegeAttackerCommandGone : kSaySiegeAttackerGone;
        else
            message = command ? kSaySiegeDefenderCommandGone : kSaySiegeDefenderGone;
        if (g != BATTLE_NO_ID) Speak(g, message);
        RemoveFromField(unit);
        Narrate(attacker ? kNarrateSiegeAttackerGone : kNarrateSiegeDefenderGone);
        return;
    }
    // Without a general, an ordinary defender of the other side disappears with no narration; its
    // attackers and command unit are still narrated.
    if (g == BATTLE_NO_ID) {
        RemoveFromField(unit);
        if (attacker)
            Narrate(kNarrateSiegeAttackerGone);
        else if (command)
            Narrate(kNarrateSiegeDefenderGone);
        return;
    }
    // Whether the side may withdraw changes only the defending command's words here. An ordinary
    // defender on the keep says nothing but is removed all the same.
    if (attacker)
        Speak(g, command ? kSaySiegeAttackerCommandGone : kSaySiegeAttackerGone);
    else if (command)
        Speak(g, mayLeave ? kSaySiegeDefenderCommandGone : kSaySiegeLastStandDefender);
    else if (!BattleUnitAtKeep(unit))
        Speak(g, kSaySiegeDefenderGone);
    RemoveFromField(unit);
}

void ReportSiegeRouted(uint32_t unit) {
    const bool onKeep = BattleUnitAtKeep(unit);
    if (!onKeep) PopZeroMorale(unit);
    // An ordinary unit of the other side that routs on the keep stays on the map: no speech, no
    // removal, no narration, just a fresh panel.
    if (onKeep && !BattleUnitIsCommand(unit) && !BattleUnitOnPlayerSide(unit)) {
        P().RefreshPanel();
        return;
    }
    if (Led(unit)) Speak(BattleUnitOfficer(unit), kSayRouted);
    RemoveFromField(unit);
    Narrate(kNarrateRouted);
}

// Where a siege unit leaves the map: the edge it stands on, else nowhere.
uint32_t SiegeExitFacing(BattleCell cell) {
    // The rows are tested before the columns, so a corner counts as top or bottom: cell (0, 0)
    // gives facing 0, not 3.
    if (cell.y == 0) return 0;
    if (cell.y == BattleMapGetHeight() - 1) return 2;
    if (cell.x == 0) return 3;
    if (cell.x == BattleMapGetWidth() - 1) return 1;
    return BATTLE_NO_FACING;
}

// The far row of the field for the unit's side.
int FarRow(uint32_t unit) { return BattleUnitOnPlayerSide(unit) ? 0 : kFieldFarRow; }

void BreakThrough(uint32_t unit) {
    const uint32_t side = BattleUnitSide(unit);
    UnitGainMerit(unit, 230 + Random(21));
    // A command unit keeps its status and stays on the field; only the merit and the balance below
    // apply to it.
    if (!BattleUnitIsCommand(unit)) {
        // One unit through lifts its own side's morale and lowers the other's by more, 10 against
        // 15.
        ShiftSideMorale(side, 10, 6, 0);
        ShiftSideMorale(BattleOtherSide(side), -15, 6, 1);
        BattleUnitSetStatus(unit, UNIT_BROKE_THROUGH);
    }
    ShiftBalanceFor(unit, 15);
}

void AnnounceBreakThrough(uint32_t unit) {
    const bool command = BattleUnitIsCommand(unit);
    const bool players = BattleUnitOnPlayerSide(unit);
    if (Led(unit))
        Speak(BattleUnitOfficer(unit), command   ? kSayCommandBrokeThrough
                                       : players ? kSayBrokeThrough
                                                 : kSayEnemyBrokeThrough);
    // The command unit was not taken off the field by BreakThrough, so it gets the speech but
    // neither narration nor removal.
    if (command) return;
    SlotUnitName(unit);
    Narrate(players ? kNarrateBrokeThrough : kNarrateEnemyBrokeThrough);
    RemoveFromField(unit);
}

}  // namespace

void UnitTurn(uint32_t unit, uint32_t facing) {
    // Asks for an active unit, where the other actions here settle for a valid one.
    if (!BattleUnitIsActive(unit) || facing >= BATTLE_NO_FACING) return;
    BattleUnitSetFacing(unit, facing);
    SpendMoves(unit, BattleUnitTypeIs(unit, UNIT_FOOT) ? 1 : 2);
    P().RefreshUnitSprites(unit);
}

void UnitHold(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    // Holding costs as much as a step, so both use up a turn at the same rate.
    SpendMoves(unit, 3);
    P().RefreshUnitSprites(unit);
}

void UnitStepForward(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    const BattleCell from = BattleUnitGetCell(unit);
    const BattleCell to = BattleStepCell(from, BattleUnitGetFacing(unit));
    // A step off the map is dropped before anything changes, so it costs no move points.
    if (!BattleCellValid(to)) return;
    // The cell is written before the keep test below, which asks about the unit's present
    // position.
    BattleUnitSetCell(unit, to);
    // A breakthrough exists only in the field; there the player's side must reach row 0 and the
    // other side row 10. The result is kept because it is needed again after the animation.
    const bool broke = BattleIsField() && to.y == FarRow(unit);
    if (broke)
        BreakThrough(unit);
    else if (BattleUnitAtKeep(unit))
        UnitGainMerit(unit, 80 + Random(21));
    SpendMoves(unit, 3);
    P().AnimStep(unit, from, to, kStepFrames);
    // The effects were applied before the step was drawn, but the speech and the removal wait
    // until the unit is seen to arrive.
    if (broke) AnnounceBreakThrough(unit);
}

void UnitMelee(uint32_t a, uint32_t b) {
    if (!BattleUnitValid(a) || !BattleUnitValid(b)) return;
    Face(a, BattleUnitGetCell(b));
    const uint32_t burst = ResolveMelee(a, b);
    // In a melee a telling blow moves the balance only in the field, not in a siege.
    if (burst && BattleIsField()) ShiftBalanceFor(a, 5);
    // An attack ends the unit's movement whatever points it had left.
    BattleUnitSetMoves(a, 0);
    if (burst) BoastOfBlow(a, BattleUnitTypeIs(a, UNIT_CAVALRY) ? kSayCharge : kSayRush, 1);
    P().AnimMelee(a, b, burst);
    // Both sides are reported because either may have fallen; the attacker's report runs first.
    ReportUnitStatus(a);
    ReportUnitStatus(b);
    P().RefreshPanel();
}

void UnitFire(uint32_t a, uint32_t b) {
    if (!BattleUnitValid(a) || !BattleUnitValid(b)) return;
    const uint32_t volley = ResolveFire(a, b);
    if (volley) ShiftBalanceFor(a, 5);
    BattleUnitSetMoves(a, 0);
    if (volley) BoastOfBlow(a, kSayVolley, 0);
    P().AnimGunfire(a, b, volley);
    // Only the target is reported after gunfire.
    ReportUnitStatus(b);
    P().RefreshPanel();
}

void UnitAttackFence(uint32_t unit, BattleCell cell) {
    const uint32_t object = BattleCellObject(cell);
    // Objects outside 2 to 6 are no standing fence, so the action is dropped without costing
    // moves.
    if (!BattleUnitValid(unit) || object < kFenceWhole || object >= kFenceBroken) return;
    Face(unit, cell);
    // A hit adds 1 or 2, so a whole segment takes from three hits (2, 4, 6, gone) to five.
    const uint32_t hit = object + 1 + Random(2);
    BattleCellSetObject(cell, hit >= kFenceBroken ? 0 : hit);
    BattleUnitSetMoves(unit, 0);
    P().AnimFenceAttack(unit, cell);
    // Any object left in the fence row keeps the flag, so it is cleared only when the full width
    // of the row is empty.
    for (int x = 0; x < BattleMapGetWidth(); ++x)
        if (BattleCellObject(BattleCellAt(x, kFenceRow)) != 0) return;
    BattleSetFlagBits(BATTLE_FLAG_FENCE, 0);
}

void UnitEncourage(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    const uint32_t worked = ResolveEncourage(unit);
    // Even a failed attempt earns some merit, less than a successful one.
    UnitGainMerit(unit, worked ? 8 + Random(3) : 3 + Random(3));
    BattleUnitSetMoves(unit, 0);
    const bool players = BattleUnitIsPlayers(unit);
    if (BattleUnitOnPlayerSide(unit)) {
        // The player speaks each time; another general on his side speaks one time in six, and the
        // other side stays silent.
        if (players)
            Speak(BattleUnitGetGeneral(unit), kSayPlayerEncourages);
        else if (Led(unit) && Random(6) == 0)
            Speak(BattleUnitOfficer(unit), kSayEncourages);
    }
    P().AnimMorale(unit, worked);
    P().RefreshPanel();
    if (players) Narrate(worked ? kNarrateEncouraged : kNarrateNotEncouraged);
}

void UnitTaunt(uint32_t a, uint32_t b) {
    if (!BattleUnitValid(a) || !BattleUnitValid(b)) return;
    const uint32_t worked = ResolveTaunt(a, b);
    // Success rewards the taunter and costs the target merit; failure gives both a little, the
    // target included.
    if (worked) {
        UnitGainMerit(a, 10 + Random(6));
        UnitLoseMerit(b, 3 + Random(3));
        ShiftBalanceFor(a, 3);
    } else {
        UnitGainMerit(a, 3 + Random(3));
        UnitGainMerit(b, 2 + Random(2));
    }
    BattleUnitSetMoves(a, 0);
    Face(a, BattleUnitGetCell(b));
    const uint32_t ga = BattleUnitOfficer(a);
    const uint32_t gb = BattleUnitOfficer(b);
    // The player taunting comes first and needs a target with a general to answer him. At most one
    // of the two flags is set; with neither, the taunt shows as an animation alone.
    const bool playerTaunts = BattleUnitIsPlayers(a) && gb != BATTLE_NO_ID;
    const bool playerTaunted = !playerTaunts && ga != BATTLE_NO_ID && BattleUnitIsPlayers(b);
    if (playerTaunts)
        Speak(ga, kSayTaunt);
    else if (playerTaunted)
        Speak(ga, worked ? kSayTauntsPlayer : kSayTaunt);
    P().AnimTaunt(a, b, worked);
    if (playerTaunts) {
        // The reply follows the animation, so the outcome is not given away before it is seen.
        Speak(gb, worked ? kSayTaunted : kSayNotTaunted);
        P().RefreshPanel();
        P().SetTextSlot(0, PersonGetFullName(gb));
        Narrate(worked ? kNarrateTaunted : kNarrateNotTaunted);
    } else if (playerTaunted) {
        // Slot 0 now names the taunting general, the opposite of the branch above, where it names
        // the target's.
        P().SetTextSlot(0, PersonGetFullName(ga));
        Speak(BattleUnitGetGeneral(b), worked ? kSayPlayerTaunted : kSayPlayerNotTaunted);
        P().RefreshPanel();
        Narrate(worked ? kNarratePlayerTaunted : kNarratePlayerNotTaunted);
    }
}

void UnitWithdraw(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    ResolveWithdrawal(unit);
    const uint32_t side = BattleUnitSide(unit);
    const bool command = BattleUnitIsCommand(unit);
    const bool field = BattleIsField();
    if (Led(unit)) {
        uint32_t message = field ? (command ? kSayCommandWithdraws : kSayUnitWithdraws) : kSaySiegeUnitWithdraws;
        // In a siege the command's words depend on the side: side 0 speaks as the attackers, the
        // other as the defenders.
        if (!field && command) message = side == 0 ? kSaySiegeAttackersWithdraw : kSaySiegeDefendersWithdraw;
        Speak(BattleUnitOfficer(unit), message);
    }
    // In the field a unit leaves towards its side's rear; in a siege through the edge it stands
    // on, or with BATTLE_NO_FACING when it is on none.
    P().AnimWithdraw(unit, field ? SideRearFacing(side) : SiegeExitFacing(BattleUnitGetCell(unit)));
    P().RefreshPanel();
    if (command) {
        // When the command goes, the army is named in the narration's slot instead of the single
        // unit.
        P().SetTextSlot(0, BattleArmyName(side));
        Narrate(kNarrateCommandWithdrew);
    } else {
        SlotUnitName(unit);
        Narrate(kNarrateUnitGone);
    }
}

void ReportUnitStatus(uint32_t unit) {
    const uint32_t status = BattleUnitGetStatus(unit);
    // Other statuses, such as UNIT_BROKE_THROUGH, pass without a report, so callers can use this
    // after any fight.
    if (status != UNIT_WIPED_OUT && status != UNIT_ROUTED) return;
    SlotUnitName(unit);
    if (BattleIsField())
        ReportFieldLoss(unit, status);
    else if (status == UNIT_WIPED_OUT)
        ReportSiegeWipedOut(unit);
    else
        ReportSiegeRouted(unit);
}
