// The castle town seen from above: the town picture of its layout, a
// button for each facility with a label under the pointer, "出城", the
// four system buttons, the status bar and the vignettes of a work period.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

// Opens the view of `holding`; nothing when it is already shown.
void TownViewOpen(uint32_t holding);
// Returns x; closes the view with its transition when it is open.
uint32_t TownViewClose(uint32_t x);
void TownViewRedraw();
// The command the player chose: a facility's scene number, 18 leave the
// town, 19 a right click, 20-23 the system buttons.
uint32_t TownViewRunCommand();
// Vignette 0-7 of a work period, 255 none.
void TownViewSetWorkAnimation(uint32_t kind);
uint32_t TownViewStepWorkAnimation();
