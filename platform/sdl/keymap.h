// Virtual-key numbers of SDL keys.
#pragma once

#include <SDL_keycode.h>

namespace platform::detail {

// The virtual key of an SDL key, 0 for keys the program does not know;
// `right` is set for the right-hand shift, control and alt.
int VirtualKeyOf(SDL_Keycode key, bool* right);

}  // namespace platform::detail
