// Games saved as a battle begins, for a look at the battle screen: the
// player's army before a castle of another clan, laying siege to it or
// meeting that clan's army in the field.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class BattleSave : uint32_t {
    kSiege = 0,      // the player's army of 3,000 besieges the nearest castle of another clan
    kField = 1,      // the same army meets 2,500 of that clan beside the castle
    kSiegeFree = 2,  // the siege in the free scenario
    kDefence = 3,    // 3,000 of the nearest foreign clan besiege the castle the player holds
};
inline constexpr uint32_t kBattleSaveCount = 4;
inline constexpr uint32_t kBattleSaveTroops = 3000;
inline constexpr uint32_t kBattleSaveEnemyArmy = 6;
inline constexpr uint32_t kBattleSaveEnemyTroops = 2500;

std::vector<uint8_t> BattleSaveImage(BattleSave which, uint32_t seed = kDefaultSeed);

}  // namespace datakit
