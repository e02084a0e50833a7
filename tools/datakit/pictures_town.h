// Pictures of the castle town's facilities: the status bar (181) and its
// mission box (180), the leave mark (127), the four system buttons
// (182-189, released and pressed), the frames of the holding panels (207,
// 208) and the place pictures 792-823 (the dice table's 810 excepted).
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// The resident pictures 127 and 180-189.
Picture TownFramePicture(int id);
// The holding panels' frames and the place pictures (640 × 480, in the
// palette id - 792); false for other ids.
bool TownPicture(int id, Picture* out);

}  // namespace datakit
