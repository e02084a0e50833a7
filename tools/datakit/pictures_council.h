// Pictures of the clan council for the picture archives.
#pragma once

#include <vector>

#include "tools/datakit/pictures.h"

namespace datakit {

// The twelve 16 × 16 tiles of a speech balloon (resident 99-110): the
// corners, edges and inside of a rounded white frame, the bottom edge, and
// the tails under a left and a right speaker.
void AddBalloonTiles(std::vector<Picture>& out);

// The opinion panel's face (216, 80 × 64). False for other ids.
bool CouncilPicture(int id, Picture* out);

}  // namespace datakit
