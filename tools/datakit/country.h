// The geography of the generated country: the 64 provinces laid out as the
// islands of Japan on the 128 x 64 map grid, with coasts, the straits that
// join the islands, mountain ranges whose closed exits leave passes, and the
// places of the 200 holdings. A seed varies the coasts, borders, passes and
// sites; the provinces keep their places on every seed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace datakit {

inline constexpr uint32_t kDefaultSeed = 1;

inline constexpr uint32_t kGridWidth = 128;
inline constexpr uint32_t kGridHeight = 64;
inline constexpr uint32_t kGridCells = kGridWidth * kGridHeight;
inline constexpr uint32_t kCountryProvinces = 64;
inline constexpr uint32_t kCountryHoldings = 200;
inline constexpr uint8_t kSea = 64;
inline constexpr uint8_t kNoHoldingNeighbour = 200;

// Exit bits of a cell, as the map grid keeps them above bit 11.
enum ExitBit : uint8_t { kExitNorth = 1, kExitSouth = 2, kExitWest = 4, kExitEast = 8 };

enum HoldingKindId : uint32_t { kCastle = 0, kTemple = 1, kTown = 2, kManor = 3 };

// What a holding id stands for: its province, its place among the province's
// holdings (0 the main castle, 1 the town, 2 a second castle, temple or manor,
// 3 an extra castle of a region's first province) and its kind.
struct HoldingPlan {
    uint32_t province;
    uint32_t slot;
    uint32_t kind;
};
HoldingPlan PlanOfHolding(uint32_t h);

// One land mass of the country and the provinces on it.
struct Island {
    const char* name;
    std::span<const uint8_t> provinces;
};
// Honshu first, then the islands reached only across straits.
std::span<const Island> Islands();
// The island a province lies on (index into Islands).
uint32_t IslandOfProvince(uint32_t p);

// A crossing between two land masses: a causeway of cells of the island's
// province across the channel, ending next to the far coast.
struct Strait {
    const char* name;
    uint8_t island_province, far_province;
    std::vector<uint32_t> cells;  // from the island's coast outward
    uint32_t far_cell;            // the cell of the far coast the causeway meets
};

struct Country {
    std::array<uint8_t, kGridCells> province{};  // kSea for sea
    std::array<uint8_t, kGridCells> exits{};     // ExitBit set
    std::array<uint8_t, kGridCells> field{};     // battle field kind 0 or 1
    std::array<uint8_t, kGridCells> mountain{};  // 1 on a ridge: no exits
    std::array<uint8_t, kGridCells> strait{};    // 1 on a causeway cell
    std::array<uint8_t, kCountryProvinces> region{};
    std::vector<Strait> straits;
    std::array<uint8_t, kCountryHoldings> holding_x{}, holding_y{};
    std::array<std::array<uint8_t, 12>, kCountryHoldings> neighbours{};

    bool Land(uint32_t cell) const { return province[cell] < kCountryProvinces; }
    // The 16-bit map grid cell as MAP.DAT stores it.
    uint16_t GridCell(uint32_t cell) const;
    // The holding standing on a cell; kCountryHoldings when none.
    uint32_t HoldingAt(uint32_t x, uint32_t y) const;
};

// The country of a seed (built once per seed and kept).
const Country& CountryOf(uint32_t seed);

// The index of cell (x, y).
constexpr uint32_t GridIndex(uint32_t x, uint32_t y) { return x + kGridWidth * y; }

}  // namespace datakit
