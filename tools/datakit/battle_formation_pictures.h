// The unit formation screen's layout over WGRP.DAT's preparation pictures
// 0-2: the army's values with their labels, the five unit panels and the
// muster's remaining soldiers, guns and horses.
#pragma once

#include <cstdint>

namespace datakit {

// Draws the layout into a 640 × 480 picture.
void DrawFormationLayout(uint8_t* pixels);

}  // namespace datakit
