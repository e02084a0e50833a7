// Two persons of a generated scenario change places: each takes the other's
// id, with every table entry that names him.
#pragma once

#include <cstdint>

#include "tools/datakit/world_gen.h"

namespace datakit {

void SwapPersons(ScenarioWorld& w, uint32_t a, uint32_t b);

}  // namespace datakit
