// A siege unit's turn: the order its side's policy gave it (sally, assault,
// hold a post, encircle, build a watchtower, dig the flood works, leave the
// field), the walk across the castle map toward a cell, the choice of whom
// to fight, the guns against the keep, the climb onto the walls where the
// garrison's devices wait, and the watchtower and flood works. Each turn
// ends in one of the single actions of battle/unit_actions.h or an attack
// on the keep of battle/siege_keep_attacks.h.
#pragma once

#include <cstdint>

#include "battle/battle_grid.h"
#include "battle/battle_records.h"

// A cannon's reach at the keep, by the range class of its general
// (GunRangeClass); a musket's is GunRangeTable. Unused slots hold the unit's
// own cell, which never reaches the keep.
constexpr uint32_t KEEP_CANNON_RANGE_OFFSETS = 12;
inline constexpr GunRangeOffset KeepCannonRangeTable[GUN_RANGE_CLASSES][KEEP_CANNON_RANGE_OFFSETS] = {
    {{0, -3}, {-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, -4}, {-1, -3}, {0, -3}, {1, -3}, {-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}, {0, 0}},
    {{-1, -4}, {0, -4}, {1, -4}, {-1, -3}, {0, -3}, {1, -3}, {-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}},
};

// A walk makes at most this many moves and turns, counted or not.
constexpr uint32_t SIEGE_WALK_BOUND = 49;
// The border cells of the siege map.
constexpr uint32_t SIEGE_EXIT_CELLS = 24;

// One active unit's turn: the player's own unit may take it from the menu;
// by day the unit carries out its order; the end checks follow.
void SiegeUnitTurn(uint32_t unit);

// The handlers of the siege orders, each taking the unit.
void SiegeOrderSally(uint32_t unit);
void SiegeOrderAssault(uint32_t unit);
void SiegeOrderHold(uint32_t unit);
void SiegeOrderEncircle(uint32_t unit);
void SiegeOrderWatchtower(uint32_t unit);
void SiegeOrderFloodWorks(uint32_t unit);
void SiegeOrderLeaveField(uint32_t unit);

// Walks the unit toward cell (or, when a unit of its own side holds cell, a
// free neighbour of it): at most two counted steps or turns, while it has
// move points and is not there. 1 when it moved or turned.
uint32_t SiegeMoveToward(uint32_t unit, BattleCell cell);
// 1 when the unit may step onto cell: the keep and castle ground while the
// keep is its side's or empty, open ground while nobody stands there (or a
// finished watchtower of its own side).
uint32_t SiegeCanStepInto(uint32_t unit, BattleCell cell);
// 1 when the first active unit on the keep is of side, or there is none.
uint32_t SiegeKeepOpenTo(uint32_t side);
// Fires or fights at what is within reach; 1 when the unit did.
uint32_t SiegeAttackNearby(uint32_t unit);
// The adjacent enemies not on the keep, in facing order, into list
// (optional, room for 4); none while the unit itself is on the keep.
uint32_t SiegeListAdjacentEnemies(uint32_t unit, uint32_t* list);
// A shaken besieger not led by the player may rally; 1 when it did.
uint32_t SiegeMaybeRally(uint32_t unit);
// The rally check, else a hold.
void SiegeUnitWait(uint32_t unit);
// 1 when the unit stands on its target.
uint32_t BattleUnitAtTarget(uint32_t unit);

// Each 1 when it acted.
uint32_t SiegeCannonAtKeep(uint32_t unit);
uint32_t SiegeMusketAtKeep(uint32_t unit);
uint32_t SiegeClimbWall(uint32_t unit);
uint32_t SiegeTriggerRocks(uint32_t unit);
uint32_t SiegeTriggerTrap(uint32_t unit);

// Turns a unit on its siege post to the post's facing; 1 when it turned.
uint32_t SiegeFacePost(uint32_t unit);
// One day's digging on the flood works, at stages 0-2.
void SiegeFloodWorkStep(uint32_t unit);
// Watchtower works nobody stands on vanish.
void SiegeClearUnmannedTowers();
// The usable exit cells (border cells of terrain 4 or below) in list order
// into cells (room for SIEGE_EXIT_CELLS); their count.
uint32_t SiegeListExitCells(BattleCell* cells);
