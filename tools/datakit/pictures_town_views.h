// The castle towns seen from above (771-791) and the work vignettes
// (486-638).
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// False for any other picture.
bool TownViewPicture(int id, Picture* out);

}  // namespace datakit
