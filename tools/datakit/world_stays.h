// What the castle gate and the colleagues need to meet in the generated
// world: colleagues of the player's clan on missions in the start town, a
// castle whose lord is gone, and two missions that have failed.
#pragma once

#include "tools/datakit/world_gen.h"

namespace datakit {

// The colleagues on missions in the start town (mode 0); the story flags
// 130 + their kinds let them meet the player.
inline constexpr uint32_t kColleagueKinds[2] = {13, 12};
void AddStayVariety(ScenarioWorld& w);

}  // namespace datakit
