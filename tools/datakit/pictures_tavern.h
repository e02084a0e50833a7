// Pictures of the tavern's dice table for the picture archive.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// The dice room (810, 640 × 480, palette 18), the seats' panels (215,
// 144 × 80; the player's 229, 144 × 104), the tumbling dice (641-643) and
// the faces of the three dice (644-661), 32 × 32 each. False for other ids.
bool TavernPicture(int id, Picture* out);

}  // namespace datakit
