// Pictures of the battle screen's status panel for the picture archive.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// The panel's top box (217, 168 × 56) and its side boxes in a siege (218,
// 160 × 156) and in a field battle (219, 136 × 136), and the bodies of the
// battle's reading windows (220-228), drawn in the battle palette's panel
// colours. False for other ids.
bool BattlePanelPicture(int id, Picture* out);

}  // namespace datakit
