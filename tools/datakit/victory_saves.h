// A game saved as a field battle begins that the player's side wins in a
// day or two: he commands his army of 3,000 with four generals of his clan
// against 1,600 tired soldiers of the nearest other clan, led by the
// officer of that clan least fit for war.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class VictorySave : uint32_t {
    kField = 0,
};
inline constexpr uint32_t kVictorySaveCount = 1;
inline constexpr uint32_t kVictorySaveGenerals = 4;
inline constexpr uint32_t kVictorySaveEnemyTroops = 1600;

std::vector<uint8_t> VictorySaveImage(VictorySave which, uint32_t seed = kDefaultSeed);
// The images of the set, slot 0 first.
std::vector<std::vector<uint8_t>> VictorySet(uint32_t seed);

}  // namespace datakit
