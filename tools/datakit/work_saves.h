// Games saved in a castle town on arrival for a work mission, for the play
// tests and for a look at the work windows in a window: the council's
// historical world with the player (a foot general) holding the mission in
// its town, three retainers of his own fit for every technique and one
// fit for the first rows only.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

// Slots 0-7: the work of categories 0-7 (farming to troop training, mission
// kinds 12-15, 17-19, 27) in its town, farming with every technique
// unlocked (story values 100-113); 8: conscription (kind 26) with 1,500
// kan; 9: farming with an enemy army in phase 3 beside the town.
inline constexpr uint32_t kWorkSaveCount = 10;
inline constexpr uint32_t kWorkSaveConscription = 8;
inline constexpr uint32_t kWorkSaveEnemyArmy = 9;
inline constexpr uint32_t kWorkSaveBudget = 5000;
inline constexpr uint32_t kWorkSaveRetainers = 4;
inline constexpr uint32_t kWorkSaveEnemyArmySlot = 20;

// The retainers of the player in the work saves, the last the unskilled one.
std::vector<uint32_t> WorkSaveRetainers(uint32_t seed = kDefaultSeed);
// The town of save n.
uint32_t WorkSaveTown(uint32_t n, uint32_t seed = kDefaultSeed);

// The whole save file (32398 bytes) of slot n; `datakit saves DIR work`
// writes them all.
std::vector<uint8_t> WorkSaveImage(uint32_t n, uint32_t seed = kDefaultSeed);

}  // namespace datakit
