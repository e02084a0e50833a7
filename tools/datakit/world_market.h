// The market places' goods: tea utensils of every worth for the tea house,
// general books of worth 0-5 for the temple's lessons, and a start with a
// little of everything a player brings to them (a utensil, a textbook, art
// and books still to be appraised).
#pragma once

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddMarketVariety(ScenarioWorld& w);

}  // namespace datakit
