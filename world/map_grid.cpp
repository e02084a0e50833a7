/*
 * Holds the strategic map as a flat byte array, two bytes per cell, and answers questions about
 * provinces, field kind and movement. Reads go through MapGridCell, which checks the bounds; the
 * four exit tests sit on top of it, and MapGridCanStep chooses among them. HoldingFindAtMapCell
 * instead scans the holdings for one standing on a cell, using file-level search coordinates and
 * leaving its pick in QueryPicks too.
 */
#include "world/map_grid.h"

#include "engine/random.h"
#include "world/holding.h"
#include "world/queries.h"
#include "world/record.h"

namespace {

uint8_t MapGrid[MAP_CELLS * 2];

// The cell HoldingFindAtMapCell searches.
uint32_t gSearchX = 0;
// Kept at file level because the predicate below takes only a holding id; both coordinates must be
// set before it is called.
uint32_t gSearchY = 0;
uint32_t HoldingIsAtSearchCell(uint32_t h) {
    return HoldingGetMapX(h) == gSearchX && HoldingGetMapY(h) == gSearchY ? 1 : 0;
}

// A cell outside the grid reads as 0, so it has no exits.
uint32_t ExitBit(uint32_t x, uint32_t y, uint16_t bit) { return (MapGridCell(x, y) & bit) ? 1 : 0; }

}  // namespace

std::span<uint8_t> MapGridBytes() { return {MapGrid, sizeof(MapGrid)}; }

uint32_t MapGridCell(uint32_t x, uint32_t y) {
    if (!MapGridCellValid(x, y)) return 0;
    // Cell (3, 2) is number 3 + 128 * 2 = 259 and starts at byte 518.
    const uint8_t* cell = MapGrid + 2 * (x + MAP_WIDTH * y);
    return cell[0] | (cell[1] << 8);
}

void MapGridSetCell(uint32_t x, uint32_t y, uint32_t cell) {
    if (!MapGridCellValid(x, y)) return;
    WriteU16LE(MapGrid + 2 * (x + MAP_WIDTH * y), cell & 0xFFFF);
}

uint32_t MapGridXValid(uint32_t x) { return x < MAP_WIDTH; }
uint32_t MapGridCellValid(uint32_t x, uint32_t y) { return x < MAP_WIDTH && y < MAP_HEIGHT; }

// Returns 64 outside the grid, where MapGridCell would give 0, which could pass for province 0.
uint32_t MapGridGetProvince(uint32_t x, uint32_t y) {
    if (!MapGridCellValid(x, y)) return 64;
    return MapGridCell(x, y) & MAP_CELL_PROVINCE;
}

// Inside the grid the result is 0 or 1; outside it is 64, so a plain nonzero test also accepts
// cells off the map.
uint32_t MapGridGetFieldKind(uint32_t x, uint32_t y) {
    if (!MapGridCellValid(x, y)) return 64;
    return (MapGridCell(x, y) & MAP_CELL_FIELD_KIND) ? 1 : 0;
}

uint32_t MapGridCanExitNorth(uint32_t x, uint32_t y) { return ExitBit(x, y, MAP_CELL_EXIT_NORTH); }
uint32_t MapGridCanExitSouth(uint32_t x, uint32_t y) { return ExitBit(x, y, MAP_CELL_EXIT_SOUTH); }
uint32_t MapGridCanExitWest(uint32_t x, uint32_t y) { return ExitBit(x, y, MAP_CELL_EXIT_WEST); }
uint32_t MapGridCanExitEast(uint32_t x, uint32_t y) { return ExitBit(x, y, MAP_CELL_EXIT_EAST); }

// Indexed by MapDirection, so the order must stay north, south, west, east.
const MapGridExitTest MapGridExitTests[4] = {MapGridCanExitNorth, MapGridCanExitSouth, MapGridCanExitWest,
                                             MapGridCanExitEast};

uint32_t MapGridCanExit(uint32_t x, uint32_t y, uint32_t d) { return d < 4 ? MapGridExitTests[d](x, y) : 0; }

// Only the exit bit of the starting cell is read, so a way can be open in one direction alone.
// From (5, 5) to (5, 6) asks for the south exit. Staying put, diagonals and longer moves give 0.
uint32_t MapGridCanStep(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) {
    if (!MapGridCellValid(x1, y1) || !MapGridCellValid(x2, y2)) return 0;
    if (x1 == x2) {
        if (y2 == y1 + 1) return MapGridCanExitSouth(x1, y1);
        // Adding on this side avoids y1 - 1, which would wrap at row 0.
        if (y2 + 1 == y1) return MapGridCanExitNorth(x1, y1);
    } else if (y1 == y2) {
        if (x2 == x1 + 1) return MapGridCanExitEast(x1, y1);
        if (x2 + 1 == x1) return MapGridCanExitWest(x1, y1);
    }
    return 0;
}

// The same result and draws as QueryAllHoldings(flags | QUERY_PICK_HIGHEST,
// HoldingIsAtSearchCell, nullptr): predicate and callback have no side
// effects, so testing the position first only saves time. Every holding on
// the cell after the first ties with the pick and costs one 50 % draw.
uint32_t HoldingFindAtMapCell(uint32_t x, uint32_t y, uint32_t flags) {
    gSearchX = x;
    gSearchY = y;
    uint32_t pick = HOLDING_COUNT;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!HoldingIsAtSearchCell(h)) continue;
        if (!HoldingPassesQuery(h, flags | QUERY_PICK_HIGHEST)) continue;
        // With three matches the last is picked half the time and the first two a quarter each, so
        // scan order affects the odds.
        if (pick == HOLDING_COUNT || RandomChance(50)) pick = h;
    }
    // The shared pick keeps HOLDING_COUNT for no match, while the caller gets 255.
    QueryPicks.holdings.highest = pick;
    return pick < HOLDING_COUNT ? pick : 255;
}
