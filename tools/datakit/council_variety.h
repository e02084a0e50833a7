// What the council and the lord's orders need to meet in the generated
// world: clans of every strategy with a target that fits it, clans bound to
// each other in every relation, factions inside clans, and a horse of each of
// the two best grades.
#pragma once

#include <cstdint>

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddCouncilVariety(ScenarioWorld& w, const StaticWorld& s);

}  // namespace datakit
