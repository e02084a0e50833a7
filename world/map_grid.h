// The 128 x 64 cell grid of the strategic map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t MAP_WIDTH = 128;
constexpr uint32_t MAP_HEIGHT = 64;
constexpr uint32_t MAP_CELLS = MAP_WIDTH * MAP_HEIGHT;

// Bits of a map cell.
constexpr uint16_t MAP_CELL_PROVINCE = 0x007F;
constexpr uint16_t MAP_CELL_FIELD_KIND = 0x0080;
constexpr uint16_t MAP_CELL_EXIT_NORTH = 0x1000;
constexpr uint16_t MAP_CELL_EXIT_SOUTH = 0x2000;
constexpr uint16_t MAP_CELL_EXIT_WEST = 0x4000;
constexpr uint16_t MAP_CELL_EXIT_EAST = 0x8000;

enum MapDirection : uint32_t {
    DIR_NORTH = 0,
    DIR_SOUTH = 1,
    DIR_WEST = 2,
    DIR_EAST = 3,
};

// The grid as stored in MAP.DAT: 16-bit little-endian cells, x + 128 * y.
std::span<uint8_t> MapGridBytes();
uint32_t MapGridCell(uint32_t x, uint32_t y);                // 0 outside the grid
void MapGridSetCell(uint32_t x, uint32_t y, uint32_t cell);  // ignored outside

uint32_t MapGridXValid(uint32_t x);
uint32_t MapGridCellValid(uint32_t x, uint32_t y);
uint32_t MapGridGetProvince(uint32_t x, uint32_t y);
uint32_t MapGridGetFieldKind(uint32_t x, uint32_t y);
uint32_t MapGridCanExitNorth(uint32_t x, uint32_t y);
uint32_t MapGridCanExitSouth(uint32_t x, uint32_t y);
uint32_t MapGridCanExitWest(uint32_t x, uint32_t y);
uint32_t MapGridCanExitEast(uint32_t x, uint32_t y);
using MapGridExitTest = uint32_t (*)(uint32_t x, uint32_t y);
extern const MapGridExitTest MapGridExitTests[4];
uint32_t MapGridCanExit(uint32_t x, uint32_t y, uint32_t d);
uint32_t MapGridCanStep(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2);

// The holding at map cell (x, y) among those passing the holding query flags; 255 when none.
uint32_t HoldingFindAtMapCell(uint32_t x, uint32_t y, uint32_t flags);
