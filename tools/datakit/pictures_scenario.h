// The scenario chooser's pictures: the two scenes (682, 683, 280 × 248) and
// the banners with the scenarios' names above them (684, 685, 192 × 64).
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

bool ScenarioPicture(int id, Picture* out);

}  // namespace datakit
