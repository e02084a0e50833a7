// The strategic map's picture: JAPAN.DAT holds 128 tiles of 128 x 128
// pixels, 16 to a row; 30 of them stay resident in MapImageBuffer, the
// 6 x 5 window around the view.
#pragma once

#include <cstdint>

class Surface;

inline constexpr uint32_t kMapTileSide = 128;
inline constexpr uint32_t kMapTileBytes = kMapTileSide * kMapTileSide;
inline constexpr uint32_t kMapTileSlots = 30;
inline constexpr uint32_t kMapTileWindowColumns = 6;
inline constexpr uint32_t kMapTileWindowRows = 5;
inline constexpr uint32_t kMapTileEmpty = 255;
inline constexpr const char* kMapPictureFile = "JAPAN.DAT";

// Every slot empty.
void MapTileCacheReset();
// Makes the 6 x 5 tiles of the window for the view's top-left cell (x, y)
// resident and fills the window slot table.
void MapLoadVisibleTiles(uint32_t x, uint32_t y);
// Reads tile n into a slot; 1 when read. A slot that could not be filled
// keeps its pixels and is not recorded as holding the tile.
uint32_t MapLoadTile(uint32_t n, uint32_t slot);
// Draws the map for the view's top-left cell (x, y) with the view's extra
// pixel offset (ox, oy) onto the surface (drawing coordinates).
void MapDrawTiles(Surface& surface, uint32_t x, uint32_t y, int ox, int oy);

// For the map screen and tests.
uint32_t MapTileFirstOfWindow(uint32_t x, uint32_t y);  // the window's top-left tile
uint32_t MapTileSlotTile(uint32_t slot);                // 255 empty
uint32_t MapTileWindowSlot(uint32_t entry);             // entry 0-29, row by row
const uint8_t* MapTileSlotPixels(uint32_t slot);
uint32_t MapTileReads();  // tiles read since start-up

// The window start and the first tile's pixel position for a view and its
// offset (the window cannot start right of tile column 10 nor below row 3).
struct MapTileOrigin {
    uint32_t x, y;  // the cell passed to MapLoadVisibleTiles
    int px, py;     // pixel position of the window's first tile
};
MapTileOrigin MapTileOriginFor(uint32_t x, uint32_t y, int ox, int oy);
