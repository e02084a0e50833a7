// Pictures of the castle town's facilities: the status bar (181) and its
// mission box (180), the leave mark (127), the four system buttons
// (182-189, released and pressed) and the place pictures 792-823.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// The place picture of id 792-823, 640 × 480, in the palette id - 792.
Picture PlacePicture(int id);
// The resident pictures 127 and 180-189.
Picture TownFramePicture(int id);
// The place pictures; false for other ids.
bool TownPicture(int id, Picture* out);

}  // namespace datakit
