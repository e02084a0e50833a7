// Sieges of the flood save's weak castle for the siege commands of both
// roles: the player serving under his clan's general, who asks his opinion
// and lets him volunteer for a rumour or an arson; and the player
// commanding with the skills for the flood works, the rumour and the fire.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class SiegeServeSave : uint32_t {
    // The envoy of the flood save commands the army; the player, with
    // ninjutsu and scheming, leads a unit under him.
    kServe = 0,
    // The player commands, with ninjutsu 3, scheming 3, fortification and
    // development: he can flood the castle himself.
    kCommand = 1,
};
inline constexpr uint32_t kSiegeServeSaveCount = 2;
// The garrison of the besieged castle.
inline constexpr uint32_t kSiegeServeGarrison = 300;

std::vector<uint8_t> SiegeServeSaveImage(SiegeServeSave which, uint32_t seed = kDefaultSeed);
// The images of every slot, slot 0 first.
std::vector<std::vector<uint8_t>> SiegeServeSet(uint32_t seed);

}  // namespace datakit
