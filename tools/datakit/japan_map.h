// JAPAN.DAT: the strategic map's picture drawn from the generated country,
// 2,048 x 1,024 pixels of palette 53 in 128 tiles of 128 x 128, 16 to a row.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

struct Country;

inline constexpr uint32_t kMapTileSide = 128;
inline constexpr uint32_t kMapTileBytes = kMapTileSide * kMapTileSide;
inline constexpr uint32_t kMapTileColumns = 16;
inline constexpr uint32_t kMapTileCount = 128;
inline constexpr uint32_t kMapCellPixels = 16;

// Palette indices of the picture.
inline constexpr uint8_t kMapSea = 13;       // dark blue
inline constexpr uint8_t kMapShallows = 16;  // blue, along the coasts
inline constexpr uint8_t kMapBorder = 19;    // province borders
inline constexpr uint8_t kMapClosed = 10;    // closed ways between two land cells
inline constexpr uint8_t kMapRidge = 96;     // dark scenery green
inline constexpr uint8_t kMapCauseway = 21;  // cream
inline constexpr uint8_t kMapHoldingGround = 20;

// The whole file: tile n at n * 16,384, each tile row by row.
std::vector<uint8_t> BuildJapanMap(const Country& country);

}  // namespace datakit
