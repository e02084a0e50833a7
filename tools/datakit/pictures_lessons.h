// The pictures of the stays and lessons, drawn into the 160 x 160 scene in
// the middle of a facility: the frames (231-237), the rooms behind them
// (238, 242, 264, 295, 325, 350, 370, 408, 431, 464), the landscape a rider
// crosses (380, wider than the scene), the resting traveller (239-241) and
// the pupil and teacher of the lessons (296-324).
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// False for an id that is not one of these.
bool LessonPicture(int id, Picture* out);

}  // namespace datakit
