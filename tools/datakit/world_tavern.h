// What the tavern needs of the generated world: its sakes, a town of high
// commerce that sells a sake of its own, and a drinker the data says too
// much about.
#pragma once

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddTavernGoods(ScenarioWorld& w);

}  // namespace datakit
