// The item pictures of the detail window: 64 × 64, picture 686 + the item's
// picture number, five variants of each item kind (a sword, armour, a
// horse, a tea bowl, a hanging scroll, a folding screen, three books, a
// globe, a jewel, three drinks, two medicines); and the frames of the
// holding status panels (207, 208).
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

inline constexpr int kItemPictureFirst = 686;

// False for other ids.
bool ItemPicture(int id, Picture* out);

}  // namespace datakit
