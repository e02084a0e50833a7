/*
 * Floods a byte grid of movement costs outward from a start cell, through four neighbours per
 * cell, until the goal is reached. Each search rebuilds the grid first, so GridCellCost reads
 * whatever the latest build or flood left in the shared PathCostGrid. A cell is costed once, when
 * first reached, and is not lowered later.
 */
#include "battle/battle_paths.h"

#include <algorithm>
#include <cstring>

#include "battle/battle_grid.h"
#include "battle/battle_map.h"

uint8_t PathCostGrid[BATTLE_MAP_CELLS];

namespace {

constexpr uint32_t kObjectWatchtower = 11;
constexpr uint8_t kUnitCellCost = 8;

uint8_t& Cost(BattleCell cell) { return PathCostGrid[theBattleMap.CellIndex(cell)]; }

bool Blocks(uint32_t terrain) {
    return terrain == TERRAIN_IMPASSABLE || terrain == TERRAIN_WALL || terrain == TERRAIN_MOAT;
}

// Units that may share a cell leave it open: defenders on the keep,
// attackers on a finished watchtower.
bool HoldsOpen(uint32_t unit, BattleCell cell) {
    if (BattleUnitIsDefender(unit)) return BattleCellTerrain(cell) == TERRAIN_KEEP;
    return BattleCellObject(cell) == kObjectWatchtower;
}

}  // namespace

void GridBuildCosts() {
    std::memset(PathCostGrid, PATH_OPEN, sizeof PathCostGrid);
    for (int y = 0; y < BattleMapGetHeight(); ++y)
        for (int x = 0; x < BattleMapGetWidth(); ++x) {
            const BattleCell cell = BattleCellAt(x, y);
            if (BattleCellValid(cell) && Blocks(BattleCellTerrain(cell))) Cost(cell) = PATH_BLOCKED;
        }
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        const BattleCell cell = BattleUnitGetCell(u);
        if (BattleUnitIsActive(u) && BattleCellValid(cell) && !HoldsOpen(u, cell)) Cost(cell) = PATH_BLOCKED;
    }
}

uint32_t GridFindPath(BattleCell start, BattleCell goal) {
    GridBuildCosts();
    if (!BattleCellValid(start)) return 0;
    if (start == goal) return 1;
    BattleCell queue[PATH_QUEUE_CELLS];
    uint32_t count = 0;
    // Replaces the 255 that an active unit on the start cell puts there unless it holds the cell
    // open; the flood would otherwise add its steps to 255.
    Cost(start) = 0;
    queue[count++] = start;
    for (uint32_t next = 0; next < count; ++next) {
        const BattleCell cell = queue[next];
        const uint32_t base = Cost(cell);
        for (uint32_t f = 0; f < 4; ++f) {
            const BattleCell to = BattleStepCell(cell, f);
            if (!BattleCellValid(to) || Cost(to) != PATH_OPEN) continue;
            const uint32_t step = BattleUnitAtCell(to) >= 0 ? kUnitCellCost : 1;
            // From a cell of cost 3, an empty neighbour gets 4 and one with a unit in it 11. The
            // cap keeps the sum below 255, the blocked value.
            Cost(to) = uint8_t(std::min<uint32_t>(base + step, PATH_OPEN));
            // Tested before the queue limit, so a goal found while the queue is full still counts.
            if (to == goal) return 1;
            if (count == PATH_QUEUE_CELLS) return 0;
            queue[count++] = to;
        }
        // Cheaper cells first: an exchange sort of the unread part.
        if (count - (next + 1) < 2) continue;
        for (uint32_t i = next + 1; i + 1 < count; ++i)
            for (uint32_t j = i + 1; j < count; ++j)
                if (Cost(queue[i]) > Cost(queue[j])) std::swap(queue[i], queue[j]);
    }
    return 0;
}

uint32_t GridCellCost(BattleCell cell) { return BattleCellValid(cell) ? Cost(cell) : PATH_BLOCKED; }
