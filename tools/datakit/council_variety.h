// What the council and the lord's orders need to meet in the generated
// world beside the clans' strategies and bonds: factions inside clans, and a
// horse of each of the two best grades.
#pragma once

#include <cstdint>

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddCouncilVariety(ScenarioWorld& w);

}  // namespace datakit
