// The library's error boxes. Boxes of the first-error kind are shown only
// while no box of that kind was shown in the current playback.
#pragma once

#include "platform/platform.h"

// Shows `text` captioned "ERROR" unless a first-error box was already shown.
void ShowFirstErrorBox(platform::WindowHandle owner, const char* text);
// Shows a box every time (the driver's own error text).
void ShowErrorBox(platform::WindowHandle owner, const char* text, const char* caption);
// Ends the playback's box rule: the next first-error box is shown again.
void ResetFirstErrorBox();
bool FirstErrorBoxShown();
