// Path costs over the battle map, for the siege's unit movement: a grid of
// one byte per cell, flooded outward from a unit's cell with cheaper cells
// taken first.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

constexpr uint8_t PATH_BLOCKED = 255;
constexpr uint8_t PATH_OPEN = 254;
// The flood's queue holds at most this many cells.
constexpr uint32_t PATH_QUEUE_CELLS = 55;

// Row-major, y × width + x; 255 blocked, 254 passable and not reached, else
// the cost from the flood's start.
extern uint8_t PathCostGrid[BATTLE_MAP_CELLS];

// Every cell of the map 254; 255 on impassable ground, walls, moats and
// under every active unit, except a defender on the keep and an attacker on
// a finished watchtower.
void GridBuildCosts();
// Rebuilds the grid and floods it from start: 1 when goal was reached, 0
// when not, for an off-map start or when the queue ran full. An off-map goal
// floods the whole reachable area (answer 0); start = goal answers 1.
uint32_t GridFindPath(BattleCell start, BattleCell goal);
// The grid byte of a cell; 255 off the map.
uint32_t GridCellCost(BattleCell cell);
