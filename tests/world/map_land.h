// Land for test maps, with no test framework: used by the fixtures and by
// the benchmarks that build the same worlds.
#pragma once

#include <cstdint>

#include "world/map_grid.h"

// Every cell of the rectangle becomes land of the province with exits to
// each neighbour inside the grid.
inline void LandRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t province) {
  for (uint32_t y = y0; y <= y1; ++y)
    for (uint32_t x = x0; x <= x1; ++x) {
      uint32_t cell = province;
      if (y > 0) cell |= MAP_CELL_EXIT_NORTH;
      if (y < MAP_HEIGHT - 1) cell |= MAP_CELL_EXIT_SOUTH;
      if (x > 0) cell |= MAP_CELL_EXIT_WEST;
      if (x < MAP_WIDTH - 1) cell |= MAP_CELL_EXIT_EAST;
      MapGridSetCell(x, y, cell);
    }
}
