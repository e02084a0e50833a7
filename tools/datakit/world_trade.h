// The smithy's, the hall's and the trading house's world: foreign goods of
// the top grades on sale, the master smith's town rich enough to sell guns,
// and a start with arms and a foreign good still to be appraised.
#pragma once

#include "tools/datakit/world_gen.h"

namespace datakit {

void AddTradeVariety(ScenarioWorld& w);

}  // namespace datakit
