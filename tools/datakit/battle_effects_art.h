// The effect frames of WGRP.DAT: a look for each of the 25 kinds the battle
// animations draw, frame by frame, in the rows their callers pick (by
// facing, shot direction or castle style).
#pragma once

#include <cstdint>

namespace datakit {

// Frame `frame` of effect kind `kind` (w × h) into out.
void DrawBattleEffect(int kind, int w, int h, int frame, uint8_t* out);

}  // namespace datakit
