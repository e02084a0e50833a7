// What the castle screens show a player from the first day: a castle that no
// clan owns, and a clan head who holds a castle himself besides the one he
// lives in.
#pragma once

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddInfoVariety(ScenarioWorld& w);

}  // namespace datakit
