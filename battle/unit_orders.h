// The orders a unit carries out in its turn (the field's by day and night,
// the siege's), the turn order of a field pass and the two sides' night
// plans. The order lives in the unit's order byte until the next pass's AI
// or the night's choice replaces it.
#pragma once

#include <cstdint>

enum BattleUnitOrder : uint32_t {
    UNIT_ORDER_ATTACK = 0,
    UNIT_ORDER_ADVANCE_FIRE = 1,
    UNIT_ORDER_FALL_BACK_FIGHTING = 2,
    UNIT_ORDER_FALL_BACK = 3,  // "后退"
    UNIT_ORDER_BREAK_THROUGH = 4,
    UNIT_ORDER_WITHDRAW_FIGHTING = 5,
    UNIT_ORDER_WITHDRAW = 6,
    UNIT_ORDER_RALLY = 7,
    UNIT_ORDER_ENCOURAGE = 8,  // "鼓舞部队"
    UNIT_ORDER_TAUNT = 9,      // "辱骂敌人"
    UNIT_ORDER_HOLD_AND_FIGHT = 10,
    UNIT_ORDER_STAND_BY = 11,  // "待命"
    // The night: a side's night unit, and every other active unit.
    UNIT_ORDER_NIGHT_RAID = 12,
    UNIT_ORDER_NIGHT_RUMOUR = 13,
    UNIT_ORDER_NIGHT_GUARD = 14,
    UNIT_ORDER_NIGHT = 15,
    // The siege.
    UNIT_ORDER_SALLY = 16,
    UNIT_ORDER_ASSAULT = 17,
    UNIT_ORDER_HOLD_POST = 18,
    UNIT_ORDER_ENCIRCLE = 19,
    UNIT_ORDER_BUILD_TOWER = 20,
    UNIT_ORDER_FLOOD_WORKS = 25,
    UNIT_ORDER_LEAVE_FIELD = 29,
    UNIT_ORDER_NONE = 31,
};

// A side's night action; the night menu's entries 0-3 in this order.
enum NightAction : uint32_t {
    NIGHT_RAID = 0,    // "夜袭"
    NIGHT_RUMOUR = 1,  // "谣言"
    NIGHT_GUARD = 2,   // "警戒"
    NIGHT_REST = 3,    // "休息"
    NIGHT_ACTION_COUNT = 4,
};

// The units of the current pass in the order they act; 255 for an empty
// place, filled from the front.
extern uint8_t BattleTurnOrder[10];

// Orders the side's list of units by row, in place: front rows first, or
// rear rows first with rearFirst. Rows compare by y alone, forward being
// towards row 0 for the player's side and row 10 for the other; units of
// one row keep no promised order among themselves (an exchange sort).
void SortUnitsByRow(uint32_t side, uint8_t* list, uint32_t count, uint32_t rearFirst);

// Fills BattleTurnOrder for a pass: each side's active units sorted by row
// (front first unless its policy is 迎击 or 撤退), then place by place the
// two sides' units drawn against each other by initiative.
void FieldBuildTurnOrder();

// The night plans of the two sides: an action and a night unit (255 none).
// A setter ignores a bad side; a getter answers 255 for one.
void NightSetAction(uint32_t side, uint32_t action);
uint32_t NightGetAction(uint32_t side);
void NightSetUnit(uint32_t side, uint32_t unit);
uint32_t NightGetUnit(uint32_t side);
// Both sides to 休息 and no unit.
void NightPlansClear();

// Carrying out a field order in the unit's turn; each handler takes the
// unit. UnitOrderAttack serves orders 0 and 4.
void UnitOrderAttack(uint32_t unit);
void UnitOrderAdvanceFire(uint32_t unit);
void UnitOrderFallBackFighting(uint32_t unit);
void UnitOrderFallBack(uint32_t unit);
void UnitOrderWithdrawFighting(uint32_t unit);
void UnitOrderWithdraw(uint32_t unit);
void UnitOrderRally(uint32_t unit);
void UnitOrderEncourage(uint32_t unit);
void UnitOrderTaunt(uint32_t unit);
void UnitOrderHoldAndFight(uint32_t unit);
void UnitOrderStandBy(uint32_t unit);
// 1 when the unit faces the way its order leads: the rear for orders 2, 3,
// 5 and 6, forward for every other.
uint32_t UnitFacesOrderDirection(uint32_t unit);
// One unit of the list (reordered, most soldiers first); 255 for an empty
// list. The fire pick favours neighbours, the enemy command unit, cavalry
// and muskets; the melee pick candidates that another unit of the
// attacker's side also touches, the command unit and muskets.
uint32_t PickFireTarget(uint32_t shooter, uint32_t count, uint32_t* list);
uint32_t PickMeleeTarget(uint32_t attacker, uint32_t count, uint32_t* list);
// The walk of orders 0-6 toward their goal: the far row, one row back, or
// the own back row. A fence on the way is attacked only by the other side,
// in the walk's first step; anything else in the way ends it with a hold.
void UnitMoveByOrder(uint32_t unit);
