/*
 * Plays the daytime of a field battle in up to three passes. Each pass builds the turn order and
 * hands out moves, then lets every listed unit choose an order, then carries the orders out one by
 * one; just before a player's unit acts, the player may replace its order. The AI's choice starts
 * from the side's policy and is refined by situation, contact, gunfire, morale and random draws.
 * The system keys and the end of the battle are tested between units, and a decided battle stops
 * everything at once.
 */
#include "battle/field_daytime.h"

#include <iterator>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_result_window.h"
#include "battle/battle_system_menu.h"
#include "battle/field_morning.h"
#include "battle/unit_orders.h"
#include "engine/random.h"

namespace {

constexpr uint32_t kOrderPrompt = 528, kMoraleFull = 828, kOrderConfirm = 829;
// Encouraging is refused only above this, so from a morale of 99.
constexpr uint32_t kMoraleCeiling = 98;

// The unit order menu; its entries 0-3 give these orders.
constexpr const char* kOrderMenu[] = {"鼓舞部队", "辱骂敌人", "待命", "后退", "观察战况", "遵照军队方针"};
// Indexed by the menu entry, which also selects the confirming question, so entries, orders and
// messages must keep the same sequence.
constexpr uint32_t kMenuOrders[] = {UNIT_ORDER_ENCOURAGE, UNIT_ORDER_TAUNT, UNIT_ORDER_STAND_BY, UNIT_ORDER_FALL_BACK};
constexpr int kMenuWatch = 4, kMenuFollow = 5;

uint32_t gDawnSoldiers[2] = {0, 0};

BattlePresenter& P() { return BattleGetPresenter(); }

// Fails only on a draw of 0. Each call uses up a random number, so reordering these tests changes
// the sequence of later draws.
bool Hits(uint32_t n) { return Random(n) != 0; }

// Morale below base + R(16), and R(3) hits (drawn only when the first holds).
bool LowMorale(uint32_t unit, uint32_t base) { return BattleUnitGetMorale(unit) < base + Random(16) && Hits(3); }

// Passes no list to fill; the callers only test the result against zero.
uint32_t GunTargets(uint32_t unit) { return ListGunTargets(unit, nullptr); }

// Orders under the withdrawal policy. The command unit leaves without a draw, and so does a unit
// rated 0; a rating of 1 retreats fighting. Higher ratings depend on contact, then on whether the
// unit can fire and has a target.
uint32_t RetreatOrder(uint32_t unit) {
    if (BattleUnitIsCommand(unit)) return UNIT_ORDER_WITHDRAW;
    const uint32_t rating = UnitSituation(unit);
    if (rating == 0) return UNIT_ORDER_WITHDRAW;
    if (rating == 1) return Hits(3) ? UNIT_ORDER_WITHDRAW_FIGHTING : UNIT_ORDER_FALL_BACK_FIGHTING;
    if (UnitIsEngaged(unit)) return Hits(3) ? UNIT_ORDER_FALL_BACK_FIGHTING : UNIT_ORDER_WITHDRAW_FIGHTING;
    if (UnitCanFire(unit)) {
        if (GunTargets(unit) != 0) return Hits(3) ? UNIT_ORDER_HOLD_AND_FIGHT : UNIT_ORDER_FALL_BACK;
        return Hits(3) ? UNIT_ORDER_FALL_BACK_FIGHTING : UNIT_ORDER_WITHDRAW;
    }
    if (Hits(4)) return UNIT_ORDER_FALL_BACK_FIGHTING;
    // With base 35, a morale of 34 or less passes the morale test on any draw, and only the second
    // draw can still fail it.
    return LowMorale(unit, 35) ? UNIT_ORDER_ENCOURAGE : UNIT_ORDER_HOLD_AND_FIGHT;
}

uint32_t BreakThroughOrder(uint32_t unit) {
    if (UnitIsEngaged(unit)) return UNIT_ORDER_BREAK_THROUGH;
    // The draw happens only when there is a target; without one the unit breaks through.
    if (UnitCanFire(unit))
        return GunTargets(unit) != 0 && Hits(4) ? UNIT_ORDER_HOLD_AND_FIGHT : UNIT_ORDER_BREAK_THROUGH;
    // FieldExecuteUnitOrder carries out attack and break-through alike, so apart from the rally
    // these results differ only in the stored order.
    if (Random(4) == 0) return LowMorale(unit, 25) ? UNIT_ORDER_RALLY : UNIT_ORDER_ATTACK;
    return UNIT_ORDER_BREAK_THROUGH;
}

uint32_t MeetOrder(uint32_t unit, uint32_t rating) {
    if (rating == 0) {
        // An engaged unit that misses this draw goes on to the morale test like the others.
        if (UnitIsEngaged(unit) && Hits(3)) return UNIT_ORDER_FALL_BACK;
        return LowMorale(unit, 35) ? UNIT_ORDER_RALLY : UNIT_ORDER_HOLD_AND_FIGHT;
    }
    if (UnitIsEngaged(unit)) return UNIT_ORDER_HOLD_AND_FIGHT;
    if (UnitCanFire(unit)) {
        // Having a target makes holding likelier: a draw of 0 in 5 fails instead of 0 in 3.
        if (GunTargets(unit) != 0 ? Hits(5) : Hits(3)) return UNIT_ORDER_HOLD_AND_FIGHT;
        return LowMorale(unit, 35) ? UNIT_ORDER_ENCOURAGE : UNIT_ORDER_TAUNT;
    }
    if (Hits(3)) return UNIT_ORDER_HOLD_AND_FIGHT;
    return LowMorale(unit, 35) ? UNIT_ORDER_RALLY : UNIT_ORDER_TAUNT;
}

uint32_t AttackOrder(uint32_t unit) {
    const uint32_t side = BattleUnitSide(unit);
    // True only for the rearmost unit, and only while the list for its side is not empty; such a
    // unit does not attack when engaged.
    const bool held = ListUnitsBehindLines(side, nullptr) != 0 && UnitIsRearmost(unit);
    if (UnitIsEngaged(unit)) {
        if (held) return UNIT_ORDER_HOLD_AND_FIGHT;
        // A unit turned away from its side's forward direction attacks; one facing forward holds
        // only if an enemy stands ahead of it.
        if (BattleUnitGetFacing(unit) != SideForwardFacing(side)) return UNIT_ORDER_ATTACK;
        return EnemyAhead(unit) != BATTLE_NO_ID ? UNIT_ORDER_HOLD_AND_FIGHT : UNIT_ORDER_ATTACK;
    }
    if (!UnitCanFire(unit)) {
        if (Hits(3)) return UNIT_ORDER_ATTACK;
        return LowMorale(unit, 35) ? UNIT_ORDER_ENCOURAGE : UNIT_ORDER_ATTACK;
    }
    // Fires from where it stands when it has a target; otherwise it mostly advances, and
    // encourages only after a missed draw and with low morale.
    if (GunTargets(unit) != 0) return UNIT_ORDER_HOLD_AND_FIGHT;
    if (Hits(3)) return UNIT_ORDER_ADVANCE_FIRE;
    return LowMorale(unit, 35) ? UNIT_ORDER_ENCOURAGE : UNIT_ORDER_ADVANCE_FIRE;
}

uint32_t ChooseOrder(uint32_t unit) {
    const uint32_t policy = BattleSideGetPolicy(BattleUnitSide(unit));
    if (policy == POLICY_WITHDRAW) return RetreatOrder(unit);
    const bool command = BattleUnitIsCommand(unit);
    const bool meet = policy == POLICY_MEET;
    // The situation is worked out only where it matters. Other units get 2, which cannot trigger
    // the branch for a rating of 0 below.
    const uint32_t rating = command || meet ? UnitSituation(unit) : 2;
    // A command unit rated 0 looks after itself before following its policy; only the withdrawal
    // policy, handled above, comes first.
    if (command && rating == 0) {
        if (UnitIsEngaged(unit) && Hits(3)) return UNIT_ORDER_FALL_BACK;
        if (LowMorale(unit, 35)) return UNIT_ORDER_RALLY;
        return meet ? UNIT_ORDER_STAND_BY : UNIT_ORDER_ADVANCE_FIRE;
    }
    if (policy == POLICY_BREAK_THROUGH) return BreakThroughOrder(unit);
    if (meet) return MeetOrder(unit, rating);
    return AttackOrder(unit);
}

// The order menu until an entry is chosen and confirmed; -1 keeps the AI's order.
int AskUnitOrder(uint32_t unit) {
    // Each round opens the narration again and no path here closes it; FieldPlayerUnitTurn does so
    // after the return.
    for (;;) {
        P().NarrationOpen();
        P().NarrationSay(kOrderPrompt);
        const int c =
            P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, std::size(kOrderMenu), kOrderMenu, 1, 1, kMenuFollow);
        if (c == kMenuWatch) {
            BattleSituationMenu();
            continue;
        }
        // Cancelling and the last entry both keep the order already chosen.
        if (c < 0 || c >= kMenuWatch) return -1;
        if (c == 0 && BattleUnitGetMorale(unit) > kMoraleCeiling) {
            P().NarrationSay(kMoraleFull);
            continue;
        }
        // Entry 2, stand by, asks with message 831. An answer other than 1 goes back to the menu.
        P().NarrationSay(kOrderConfirm + uint32_t(c));
        if (P().AskYesNo(1) == 1) return c;
    }
}

}  // namespace

void FieldDaytime() {
    const uint32_t own = BattlePlayerSide();
    // Taken before the passes, which can cost soldiers. Index 0 is the player's side and 1 the
    // enemy's, whichever side the player fights on.
    gDawnSoldiers[0] = BattleSumActiveUnits(own, BattleUnitGetSoldiers);
    gDawnSoldiers[1] = BattleSumActiveUnits(BattleOtherSide(own), BattleUnitGetSoldiers);
    FieldRunPasses();
}

uint32_t FieldDawnSoldiers(uint32_t which) { return which < 2 ? gDawnSoldiers[which] : 0; }

void FieldRunPasses() {
    for (uint32_t pass = 0; pass < 3; ++pass) {
        BattlePollSystemKeys();
        if (BattleIsDecided()) return;
        FieldPreparePass();
        FieldRunPass();
        // FieldRunPass checks after each listed unit; this also covers a pass whose order held no
        // valid unit.
        if (!BattleIsDecided()) BattleCheckEnd();
        if (BattleIsDecided()) return;
        // Reached only while the battle is undecided, and after the third pass too.
        BattleNextDayPart();
    }
}

void FieldPreparePass() {
    FieldBuildTurnOrder();
    FieldGiveMovePoints();
}

void FieldGiveMovePoints() {
    // Inactive units keep the moves they had; active ones start each pass with a fresh allowance.
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u)) BattleUnitSetMoves(u, UnitMoveAllowance(u));
}

void FieldRunPass() {
    // Every order is chosen before any unit moves, so the choices rest on the situation at the
    // start of the pass. Ids from BATTLE_UNIT_COUNT up are skipped as empty places.
    for (uint8_t u : BattleTurnOrder)
        if (u < BATTLE_UNIT_COUNT) FieldChooseUnitOrder(u);
    for (uint8_t u : BattleTurnOrder) {
        BattlePollSystemKeys();
        if (BattleIsDecided()) return;
        if (u >= BATTLE_UNIT_COUNT) continue;
        // Asked here rather than in the loop above, so the player decides after seeing the earlier
        // units act. A unit lost since then is passed over.
        if (BattleUnitIsActive(u) && BattleUnitIsPlayers(u)) FieldPlayerUnitTurn(u);
        FieldExecuteUnitOrder(u);
        BattleCheckEnd();
        if (BattleIsDecided()) return;
    }
}

void FieldChooseUnitOrder(uint32_t unit) {
    if (BattleUnitIsActive(unit)) BattleUnitSetOrder(unit, ChooseOrder(unit));
}

void FieldPlayerUnitTurn(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return;
    // A result of 0 skips the menu and leaves the chosen order in place.
    if (P().BlinkTurn(unit, 0) == 0) return;
    // The mask keeps the index within 0-3.
    P().SetTextSlot(0, FieldPolicyNames[BattleSideGetPolicy(BattleUnitSide(unit)) & 3]);
    const int c = AskUnitOrder(unit);
    if (c >= 0) BattleUnitSetOrder(unit, kMenuOrders[c]);
    P().NarrationClose();
}

void FieldExecuteUnitOrder(uint32_t unit) {
    // A unit without moves does nothing, whatever its order, and nothing is refreshed for it.
    if (!BattleUnitIsActive(unit) || BattleUnitGetMoves(unit) == 0) return;
    switch (BattleUnitGetOrder(unit)) {
    case UNIT_ORDER_ATTACK:
    case UNIT_ORDER_BREAK_THROUGH:
        UnitOrderAttack(unit);
        break;
    case UNIT_ORDER_ADVANCE_FIRE:
        UnitOrderAdvanceFire(unit);
        break;
    case UNIT_ORDER_FALL_BACK_FIGHTING:
        UnitOrderFallBackFighting(unit);
        break;
    case UNIT_ORDER_FALL_BACK:
        UnitOrderFallBack(unit);
        break;
    case UNIT_ORDER_WITHDRAW_FIGHTING:
        UnitOrderWithdrawFighting(unit);
        break;
    case UNIT_ORDER_WITHDRAW:
        UnitOrderWithdraw(unit);
        break;
    case UNIT_ORDER_RALLY:
        UnitOrderRally(unit);
        break;
    case UNIT_ORDER_ENCOURAGE:
        UnitOrderEncourage(unit);
        break;
    case UNIT_ORDER_TAUNT:
        UnitOrderTaunt(unit);
        break;
    case UNIT_ORDER_HOLD_AND_FIGHT:
        UnitOrderHoldAndFight(unit);
        break;
    case UNIT_ORDER_STAND_BY:
        UnitOrderStandBy(unit);
        break;
    // An order without a case moves nothing, but the panel and sprites are still refreshed.
    default:
        break;
    }
    P().RefreshPanel();
    P().RefreshUnitSprites(unit);
}
