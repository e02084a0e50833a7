// Games saved in the start town of the historical scenario with the player
// lord of its castle, for the play tests and for a look at the lord's menu
// in a window: a castle lord (rank 6), a province lord (7) and the clan's
// head (8), each with retainers of ranks 1-5 at his castle, the clan's
// castles in the rear and on the frontier, and one of its lords out with an
// army.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

// The set "lords": slots 0, 1, 2 for ranks 6, 7, 8.
inline constexpr uint32_t kLordSaveCount = 3;
// The army the lord is out with.
inline constexpr uint32_t kLordSaveArmy = 1;

// The retainers at the player's castle, ranks 5, 4, 3, 2, 2, 1: the former
// lord of the castle and five of the generated world's masterless officers.
std::vector<uint32_t> LordSaveRetainers(uint32_t seed = kDefaultSeed);

// The whole save file of a player of rank 6, 7 or 8.
std::vector<uint8_t> LordSaveImage(uint32_t rank, uint32_t seed = kDefaultSeed);

}  // namespace datakit
