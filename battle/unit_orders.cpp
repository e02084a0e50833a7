/*
 * Builds the turn order of a field battle, keeps each side's night plan, and turns a unit's order
 * into its action. FieldBuildTurnOrder ranks each side by row, then lets the two sides draw for
 * precedence pair by pair. The moving and fighting orders share a few helpers that weigh the cell
 * ahead or behind, the adjacent enemies, the gun targets and a Random draw, and end in a call that
 * moves, turns, fires, fights or holds. FireAtPick and MeleePick return false when they did
 * nothing, so the caller must then choose another action.
 */
#include "battle/unit_orders.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_records.h"
#include "battle/unit_actions.h"
#include "battle/unit_lists.h"
#include "engine/random.h"

// 255 marks an unused entry; the used ones stand at the front without gaps.
uint8_t BattleTurnOrder[10] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

namespace {

constexpr uint32_t kPolicyAwait = 2, kPolicyRetreat = 3;

struct NightPlan {
    uint32_t action = NIGHT_REST;
    uint32_t unit = BATTLE_NO_ID;
};
NightPlan gNightPlans[BATTLE_SIDE_COUNT];

// How far forward a unit stands for its side: the larger, the further.
int32_t Advance(uint32_t side, uint32_t unit) {
    const int32_t y = BattleUnitGetCell(unit).y;
    // The player's side advances toward row 0, so its row is negated: row 3 gives -3 and ranks
    // ahead of row 5 with -5.
    return BattleIsPlayerSide(side) ? -y : y;
}

}  // namespace

// Sorts in place. The player's units on rows 7, 5 and 6 end as 5, 6, 7, or with rearFirst as 7, 6,
// 5.
void SortUnitsByRow(uint32_t side, uint8_t* list, uint32_t count, uint32_t rearFirst) {
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j) {
            const int32_t at = Advance(side, list[i]), later = Advance(side, list[j]);
            if (rearFirst ? later < at : later > at) std::swap(list[i], list[j]);
        }
}

void FieldBuildTurnOrder() {
    std::fill(std::begin(BattleTurnOrder), std::end(BattleTurnOrder), uint8_t(255));
    uint8_t units[BATTLE_SIDE_COUNT][BATTLE_SIDE_UNITS] = {};
    uint32_t initiative[BATTLE_SIDE_COUNT][BATTLE_SIDE_UNITS] = {};
    uint32_t counts[BATTLE_SIDE_COUNT] = {};
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        uint32_t list[BATTLE_UNIT_COUNT];
        // The cap keeps the five-entry rows of units and initiative from being overrun.
        const uint32_t n = std::min(BattleListActiveUnits(side, list), BATTLE_SIDE_UNITS);
        for (uint32_t i = 0; i < n; ++i) units[side][i] = uint8_t(list[i]);
        const uint32_t policy = BattleSideGetPolicy(side);
        SortUnitsByRow(side, units[side], n, policy == kPolicyAwait || policy == kPolicyRetreat);
        // Read after the sort, so that index k means the same unit in both arrays.
        for (uint32_t i = 0; i < n; ++i) initiative[side][i] = UnitInitiative(units[side][i]);
        counts[side] = n;
    }
    uint32_t at = 0;
    // With four units on side 0 and two on side 1, two pairs are drawn for, side 0's last two
    // follow unopposed, and four entries stay 255.
    for (uint32_t k = 0; k < BATTLE_SIDE_UNITS; ++k) {
        const bool first = k < counts[0], second = k < counts[1];
        if (!first && !second) break;
        if (first && second) {
            uint32_t a = Random(initiative[0][k] & 0xFFFF);
            uint32_t b = Random(initiative[1][k] & 0xFFFF);
            // A tie would always favour side 1 in the test below, so a coin toss raises one of the
            // two: 12 and 12 become 13 and 12.
            if (a == b) (Random(2) != 0 ? a : b) += 1;
            const bool sideZeroFirst = a > b;
            BattleTurnOrder[at++] = units[sideZeroFirst ? 0 : 1][k];
            BattleTurnOrder[at++] = units[sideZeroFirst ? 1 : 0][k];
        } else {
            BattleTurnOrder[at++] = units[first ? 0 : 1][k];
        }
    }
}

void NightSetAction(uint32_t side, uint32_t action) {
    // An invalid side is ignored when setting and answered with BATTLE_NO_ID when reading, so the
    // array is not indexed outside its bounds.
    if (BattleSideValid(side)) gNightPlans[side].action = action;
}
uint32_t NightGetAction(uint32_t side) { return BattleSideValid(side) ? gNightPlans[side].action : BATTLE_NO_ID; }
void NightSetUnit(uint32_t side, uint32_t unit) {
    if (BattleSideValid(side)) gNightPlans[side].unit = unit;
}
uint32_t NightGetUnit(uint32_t side) { return BattleSideValid(side) ? gNightPlans[side].unit : BATTLE_NO_ID; }

void NightPlansClear() {
    for (NightPlan& plan : gNightPlans) plan = NightPlan{};
}

// The field orders.

namespace {

// R(n): a draw that hits when it is not 0.
bool Hits(uint32_t n) { return Random(n) != 0; }

// The active unit on cell; BATTLE_NO_ID for none or a cell off the map.
uint32_t UnitOn(BattleCell cell) {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u) && BattleUnitGetCell(u) == cell) return u;
    return BATTLE_NO_ID;
}

bool OnMap(BattleCell cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < BattleMapGetWidth() && cell.y < BattleMapGetHeight();
}

bool IsEnemy(uint32_t unit, uint32_t other) { return BattleUnitSide(unit) != BattleUnitSide(other); }

bool Contains(uint32_t count, const uint32_t* list, uint32_t unit) {
    return std::find(list, list + count, unit) != list + count;
}

uint32_t Forward(uint32_t unit) { return SideForwardFacing(BattleUnitSide(unit)); }
uint32_t Rear(uint32_t unit) { return SideRearFacing(BattleUnitSide(unit)); }

// Hold when already facing the way, else turn to it.
void HoldOrTurn(uint32_t unit, uint32_t facing) {
    if (BattleUnitGetFacing(unit) == facing)
        UnitHold(unit);
    else
        UnitTurn(unit, facing);
}

uint32_t AdjacentEnemies(uint32_t unit, uint32_t* list) {
    return ListAdjacentUnits(BattleUnitGetCell(unit), BattleOtherSide(BattleUnitSide(unit)), list);
}

// Fire at the pick of the unit's targets; false when it cannot or has none.
// With odds n, only when R(n) hits besides (drawn once there are targets).
bool FireAtPick(uint32_t unit, uint32_t odds = 0) {
    if (!UnitCanFire(unit)) return false;
    uint32_t targets[BATTLE_UNIT_COUNT];
    const uint32_t n = ListGunTargets(unit, targets);
    if (n == 0 || (odds != 0 && !Hits(odds))) return false;
    UnitFire(unit, PickFireTarget(unit, n, targets));
    return true;
}

// Melee the pick of the adjacent enemies; false when there are none (or,
// with odds n, when R(n) misses).
bool MeleePick(uint32_t unit, uint32_t odds = 0) {
    uint32_t foes[4];
    const uint32_t n = AdjacentEnemies(unit, foes);
    if (n == 0 || (odds != 0 && !Hits(odds))) return false;
    UnitMelee(unit, PickMeleeTarget(unit, n, foes));
    return true;
}

// The attack toward a facing: forward for orders 0 and 4, the rear for
// order 2, which walks only on R(3) = 0 when nothing stands in the way and
// weighs a friend in the way of a unit without guns by R(4), not R(5).
void FightToward(uint32_t unit, uint32_t facing, bool breakThrough, bool fallingBack) {
    const uint32_t there = UnitOn(BattleCellStep(BattleUnitGetCell(unit), facing));
    // A unit that is not engaged considers neither fire nor melee; it only holds or moves.
    if (!UnitIsEngaged(unit)) {
        if (there != BATTLE_NO_ID && Hits(4))
            UnitHold(unit);
        else
            UnitMoveByOrder(unit);
        return;
    }
    if (there != BATTLE_NO_ID && IsEnemy(unit, there)) {
        if (!UnitCanFire(unit)) {
            UnitMelee(unit, there);
            return;
        }
        uint32_t targets[BATTLE_UNIT_COUNT];
        const uint32_t n = ListGunTargets(unit, targets);
        // An enemy ahead that the guns can target is shot. Otherwise two of three draws go to
        // melee, and the third spends the turn facing it.
        if (Contains(n, targets, there))
            UnitFire(unit, there);
        else if (Random(3) == 0)
            HoldOrTurn(unit, facing);
        else
            UnitMelee(unit, there);
        return;
    }
    if (there != BATTLE_NO_ID) {
        if (FireAtPick(unit)) return;
        // Reached only when no shot was fired. With an enemy adjacent, the unit fights on two of
        // three draws if it can fire, three of four when falling back without guns and four of
        // five otherwise. With none, the short-circuit skips the draw.
        const uint32_t odds = UnitCanFire(unit) ? 3 : fallingBack ? 4 : 5;
        uint32_t foes[4];
        if (AdjacentEnemies(unit, foes) == 0 || Random(odds) == 0)
            HoldOrTurn(unit, facing);
        else
            MeleePick(unit);
        return;
    }
    // The way is open: a break-through moves on without a draw, the other orders on one draw of
    // three.
    if (breakThrough || Random(3) == 0) {
        UnitMoveByOrder(unit);
        return;
    }
    if (!MeleePick(unit)) UnitHold(unit);
}

// The retreat of order 3 and the way back of orders 5 and 6 before the back row.
void StepBack(uint32_t unit, bool fighting) {
    const uint32_t rear = Rear(unit);
    const uint32_t there = UnitOn(BattleCellStep(BattleUnitGetCell(unit), rear));
    if (there == BATTLE_NO_ID) {
        UnitMoveByOrder(unit);
    } else if (!IsEnemy(unit, there)) {
        if (Hits(3))
            UnitHold(unit);
        else
            UnitMoveByOrder(unit);
    } else if (!fighting) {
        HoldOrTurn(unit, rear);
    } else {
        uint32_t targets[BATTLE_UNIT_COUNT];
        // A unit that cannot fire gets a count of 0, so Contains does not read the unfilled
        // targets.
        const uint32_t n = UnitCanFire(unit) ? ListGunTargets(unit, targets) : 0;
        if (Contains(n, targets, there))
            UnitFire(unit, there);
        else
            UnitMelee(unit, there);
    }
}

// On a map 12 rows high the player's side has its back row at 11 and its far row at 0; for the
// other side it is the reverse.
int32_t OwnBackRow(uint32_t unit) { return BattleUnitOnPlayerSide(unit) ? BattleMapGetHeight() - 1 : 0; }
int32_t FarRow(uint32_t unit) { return BattleUnitOnPlayerSide(unit) ? 0 : BattleMapGetHeight() - 1; }

void Withdraw(uint32_t unit, bool fighting) {
    if (BattleUnitGetCell(unit).y != OwnBackRow(unit)) {
        StepBack(unit, fighting);
        return;
    }
    const uint32_t side = BattleUnitSide(unit);
    // On the back row, a command unit that is not engaged and has at least three other active
    // units stays on two of three draws, facing forward. In all other cases the unit leaves the
    // field. The null list asks for the count alone.
    if (BattleUnitIsCommand(unit) && BattleListActiveUnits(side, nullptr) >= 4 && !UnitIsEngaged(unit) && Hits(3)) {
        HoldOrTurn(unit, Forward(unit));
        return;
    }
    UnitWithdraw(unit);
}

// Most soldiers first.
void SortBySoldiers(uint32_t count, uint32_t* list) {
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j)
            if (BattleUnitGetSoldiers(list[i]) < BattleUnitGetSoldiers(list[j])) std::swap(list[i], list[j]);
}

// The enemy command unit when among the list, its others, and a pick of the
// others (of all when it stands alone) on R(4) = 0: the second step of both
// picks. BATTLE_NO_ID when the command unit is not in the list.
uint32_t PickCommandOrOther(uint32_t count, const uint32_t* list) {
    uint32_t others[BATTLE_UNIT_COUNT];
    const uint32_t n = SelectUnits(count, list, others, [](uint32_t u) { return !BattleUnitIsCommand(u); });
    if (n == count) return BATTLE_NO_ID;
    if (Hits(4)) return list[std::find_if(list, list + count, BattleUnitIsCommand) - list];
    // When the command unit stands alone n is 0, and the draw over the whole list returns that
    // same unit.
    return n != 0 ? PickUnitOf(n, others) : PickUnitOf(count, list);
}

}  // namespace

// Works down a ladder of adjacent enemies, command unit, cavalry and muskets, each step taken only
// when its draw hits. With cavalry and muskets but neither an adjacent enemy nor the command unit,
// the cavalry pick comes up 2/3 of the time, the musket pick 1/4 (1/3 × 3/4), and a pick from the
// whole list the remaining 1/12.
uint32_t PickFireTarget(uint32_t shooter, uint32_t count, uint32_t* list) {
    if (count == 0) return BATTLE_NO_ID;
    // Reorders the caller's list; list[0] is then the unit with the most soldiers, which the
    // fallbacks at the end rely on.
    SortBySoldiers(count, list);
    uint32_t near[BATTLE_UNIT_COUNT], cavalry[BATTLE_UNIT_COUNT], muskets[BATTLE_UNIT_COUNT];
    const uint32_t nNear =
        SelectUnits(count, list, near, [shooter](uint32_t u) { return UnitsAreAdjacent(shooter, u); });
    const uint32_t nCavalry =
        SelectUnits(count, list, cavalry, [](uint32_t u) { return BattleUnitTypeIs(u, UNIT_CAVALRY); });
    const uint32_t nMuskets =
        SelectUnits(count, list, muskets, [](uint32_t u) { return BattleUnitTypeIs(u, UNIT_MUSKET); });
    if (nNear != 0 && Hits(3)) return PickUnitOf(nNear, near);
    // A list holding the command unit ends here, so the steps below serve only lists without it.
    if (const uint32_t pick = PickCommandOrOther(count, list); pick != BATTLE_NO_ID) return pick;
    if (nCavalry != 0) {
        if (Hits(3)) return PickUnitOf(nCavalry, cavalry);
        if (nMuskets != 0) return Hits(4) ? PickUnitOf(nMuskets, muskets) : PickUnitOf(count, list);
        return Hits(2) ? list[0] : PickUnitOf(count, list);
    }
    if (nMuskets == 0) return PickUnitOf(count, list);
    if (Hits(3)) return PickUnitOf(nMuskets, muskets);
    return Hits(2) ? list[0] : PickUnitOf(count, list);
}

uint32_t PickMeleeTarget(uint32_t attacker, uint32_t count, uint32_t* list) {
    if (count == 0) return BATTLE_NO_ID;
    SortBySoldiers(count, list);
    const uint32_t side = BattleUnitSide(attacker);
    uint32_t supported[BATTLE_UNIT_COUNT], muskets[BATTLE_UNIT_COUNT];
    // An enemy counts as supported when another unit of the attacker's side is beside it. The
    // attacker must be left out, or it would count as its own support against every enemy it
    // touches.
    const uint32_t nSupported = SelectUnits(count, list, supported, [side, attacker](uint32_t u) {
        uint32_t friends[4];
        const uint32_t n = ListAdjacentUnits(BattleUnitGetCell(u), side, friends);
        return std::find_if(friends, friends + n, [attacker](uint32_t f) { return f != attacker; }) != friends + n;
    });
    const uint32_t nMuskets =
        SelectUnits(count, list, muskets, [](uint32_t u) { return BattleUnitTypeIs(u, UNIT_MUSKET); });
    if (nSupported != 0 && Hits(3)) return PickUnitOf(nSupported, supported);
    if (const uint32_t pick = PickCommandOrOther(count, list); pick != BATTLE_NO_ID) return pick;
    if (nMuskets != 0) return Hits(4) ? PickUnitOf(nMuskets, muskets) : PickUnitOf(count, list);
    return Hits(2) ? list[0] : PickUnitOf(count, list);
}

uint32_t UnitFacesOrderDirection(uint32_t unit) {
    switch (BattleUnitGetOrder(unit)) {
    case UNIT_ORDER_FALL_BACK_FIGHTING:
    case UNIT_ORDER_FALL_BACK:
    case UNIT_ORDER_WITHDRAW_FIGHTING:
    case UNIT_ORDER_WITHDRAW:
        return BattleUnitGetFacing(unit) == Rear(unit);
    // Orders outside the four retreating ones count as forward, whether or not they move the unit.
    default:
        return BattleUnitGetFacing(unit) == Forward(unit);
    }
}

// Spends the unit's moves on at most three actions, a turn costing 1 and a step 2. On open ground,
// 4 moves give a unit facing the right way two steps; 5 give two steps and a hold, as the last
// point buys no step. Facing elsewhere, 5 give a turn and two steps.
void UnitMoveByOrder(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return;
    const BattleCell at = BattleUnitGetCell(unit);
    BattleCell goal = BATTLE_NO_CELL;
    uint32_t facing = BATTLE_NO_FACING;
    switch (BattleUnitGetOrder(unit)) {
    case UNIT_ORDER_ATTACK:
    case UNIT_ORDER_ADVANCE_FIRE:
    case UNIT_ORDER_BREAK_THROUGH:
        goal = BattleCellAt(at.x, FarRow(unit));
        facing = Forward(unit);
        break;
    case UNIT_ORDER_FALL_BACK_FIGHTING:
    case UNIT_ORDER_FALL_BACK:
        facing = Rear(unit);
        // Falling back aims just one cell behind, so it ends after a single step, while
        // withdrawing aims for the side's back row.
        goal = BattleCellStep(at, facing);
        break;
    case UNIT_ORDER_WITHDRAW_FIGHTING:
    case UNIT_ORDER_WITHDRAW:
        goal = BattleCellAt(at.x, OwnBackRow(unit));
        facing = Rear(unit);
        break;
    default:
        break;
    }
    // Orders without a direction keep BATTLE_NO_CELL, which must fail this test because facing is
    // unset as well. A unit already on its goal row, or falling back over the map's edge, also
    // holds.
    if (!OnMap(goal) || at == goal) {
        UnitHold(unit);
        return;
    }
    uint32_t budget = BattleUnitGetMoves(unit);
    for (uint32_t step = 0; step < 3 && budget > 0 && BattleUnitIsActive(unit); ++step) {
        const BattleCell cell = BattleUnitGetCell(unit);
        if (cell == goal) return;
        const BattleCell next = BattleCellStep(cell, facing);
        // Tested before any turn, so a blocked unit holds with its facing unchanged.
        if (!OnMap(next) || UnitOn(next) != BATTLE_NO_ID) {
            UnitHold(unit);
            return;
        }
        const uint32_t object = BattleCellObject(next);
        if (object >= 2 && object <= 6) {
            // A fence is attacked only by a unit that is not on the player's side, on its first
            // action, and not by a musket unit able to fire. The others stop in front of it.
            const bool spares =
                BattleUnitOnPlayerSide(unit) || (BattleUnitTypeIs(unit, UNIT_MUSKET) && UnitCanFire(unit)) || step > 0;
            if (spares)
                UnitHold(unit);
            else
                UnitAttackFence(unit, next);
            return;
        }
        const bool facingIt = BattleUnitGetFacing(unit) == facing;
        if (budget >= 2 && facingIt) {
            UnitStepForward(unit);
            budget -= 2;
        } else if (budget >= 1 && !facingIt) {
            UnitTurn(unit, facing);
            budget -= 1;
        } else {
            UnitHold(unit);
            return;
        }
    }
}

void UnitOrderAttack(uint32_t unit) {
    FightToward(unit, Forward(unit), BattleUnitGetOrder(unit) == UNIT_ORDER_BREAK_THROUGH, false);
}

void UnitOrderAdvanceFire(uint32_t unit) {
    const uint32_t forward = Forward(unit);
    const uint32_t there = UnitOn(BattleCellStep(BattleUnitGetCell(unit), forward));
    if (there == BATTLE_NO_ID) {
        UnitMoveByOrder(unit);
    } else if (!IsEnemy(unit, there)) {
        if (Random(3) == 0)
            UnitMoveByOrder(unit);
        else
            UnitHold(unit);
    } else if (BattleUnitGetFacing(unit) != forward) {
        // The turn uses up this action; a shot has to wait until the order is carried out again
        // with the unit facing forward.
        UnitTurn(unit, forward);
    } else if (!FireAtPick(unit)) {
        UnitHold(unit);
    }
}

void UnitOrderFallBackFighting(uint32_t unit) { FightToward(unit, Rear(unit), false, true); }
void UnitOrderFallBack(uint32_t unit) { StepBack(unit, false); }
void UnitOrderWithdrawFighting(uint32_t unit) { Withdraw(unit, true); }
void UnitOrderWithdraw(uint32_t unit) { Withdraw(unit, false); }

void UnitOrderRally(uint32_t unit) {
    // A unit that can fire does not fall back on melee: without targets, or on the one draw of
    // four that misses, it encourages instead. One that cannot fire attacks an adjacent enemy on
    // two of three draws.
    if (UnitCanFire(unit) ? FireAtPick(unit, 4) : MeleePick(unit, 3)) return;
    UnitEncourage(unit);
}

void UnitOrderEncourage(uint32_t unit) { UnitEncourage(unit); }

void UnitOrderTaunt(uint32_t unit) {
    const BattleCell at = BattleUnitGetCell(unit);
    uint32_t foes[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(BattleOtherSide(BattleUnitSide(unit)), foes);
    uint32_t inLine[BATTLE_UNIT_COUNT];
    const uint32_t m = SelectUnits(n, foes, inLine, [at](uint32_t u) {
        const BattleCell c = BattleUnitGetCell(u);
        return c.x == at.x || c.y == at.y;
    });
    // An enemy in the same row or column can be taunted at any distance. With none in line, the
    // player's unit taunts the enemy command unit wherever it stands, while other units hold.
    if (m != 0)
        UnitTaunt(unit, PickUnitOf(m, inLine));
    else if (BattleUnitIsPlayers(unit))
        UnitTaunt(unit, BattleCommandUnitOf(BattleOtherSide(BattleUnitSide(unit))));
    else
        UnitHold(unit);
}

void UnitOrderHoldAndFight(uint32_t unit) {
    // No odds are passed, so the unit attacks whenever it has a target. One that can fire but has
    // no target turns forward or holds, even beside an enemy.
    if (UnitCanFire(unit) ? FireAtPick(unit) : MeleePick(unit)) return;
    HoldOrTurn(unit, Forward(unit));
}

void UnitOrderStandBy(uint32_t unit) {
    // Fires on four of five draws when there is a target. Melee is not tried, so a unit that
    // cannot fire only holds or turns forward.
    if (FireAtPick(unit, 5)) return;
    HoldOrTurn(unit, Forward(unit));
}
