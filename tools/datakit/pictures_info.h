// Pictures of the information screens for the picture archive.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// Picture 206: the castle page background, 360 × 360.
Picture CastlePagePicture();

}  // namespace datakit
