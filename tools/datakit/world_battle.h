// What the battles need to meet in the generated world beside the people
// the clans already have (generals of every tactics, musketry and ninjutsu
// level, brave ones, flood engineers): officer 118, the one commander the
// field AI lets choose the wheel formation, is a master of tactics.
#pragma once

#include <cstdint>

#include "tools/datakit/world_gen.h"

namespace datakit {

inline constexpr uint32_t kTacticianOfficer = 118;

void AddBattleVariety(ScenarioWorld& w);

}  // namespace datakit
