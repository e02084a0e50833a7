// The smithy's, the hall's, the trading house's and the church's world:
// foreign goods of the top grades on sale, the master smith's town rich
// enough to sell guns, in every region the church advises on a castle whose
// smith sells, and a start with arms and a foreign good still to be
// appraised.
#pragma once

#include "tools/datakit/country.h"
#include "tools/datakit/world_gen.h"

namespace datakit {

void AddTradeVariety(ScenarioWorld& w, const Country& country);

}  // namespace datakit
