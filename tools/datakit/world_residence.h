// What the samurai residence and the commoner house need to meet in the
// generated world: in the historical scenario's start town a sick host, a
// host whose faction leader lives with him, hosts of every policy leaning,
// and the player's first medicine.
#pragma once

#include <cstdint>

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddResidenceVariety(ScenarioWorld& w, uint32_t mode);

}  // namespace datakit
