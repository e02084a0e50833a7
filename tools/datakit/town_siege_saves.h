// Games saved in a castle town as an enemy army comes against it, for the
// play tests and for a look at a siege met in a town in a window: the work
// save with a hostile army beside the town (see work_saves.h), the clan head
// away touring his lands and the player keeping his castle as its deputy,
// so that he commands the garrison.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/work_saves.h"
#include "tools/datakit/world_gen.h"

namespace datakit {

// Slot 0: farming in the clan head's castle town with the army of the
// nearest hostile clan beside it, strong enough to stay for the siege.
inline constexpr uint32_t kTownSiegeSaveCount = 1;
inline constexpr uint32_t kTownSiegeArmySlot = kWorkSaveEnemyArmySlot;
inline constexpr uint32_t kTownSiegeArmyTroops = 1500;

// The whole save file (32398 bytes) of slot n; `datakit saves DIR
// town_siege` writes them all.
std::vector<uint8_t> TownSiegeSaveImage(uint32_t n, uint32_t seed = kDefaultSeed);
// The images of the set, slot 0 first.
std::vector<std::vector<uint8_t>> TownSiegeSet(uint32_t seed);

}  // namespace datakit
