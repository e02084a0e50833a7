// The two ways the game's windows end a modal loop as cancelled: the
// "取消" button (command 3840) and the right mouse button.
#pragma once

#include <cstdint>

#include "engine/host_window.h"
#include "engine/widget.h"

inline constexpr uint32_t kCancelButtonId = 3840;

// The OnEvent of windows with a cancel button: a click on button 3840 sets
// the modal loop's cancel flag. 1 when it did.
int CloseOnCancelButton(EngineEvent& event);

// The right-button slot shared by many windows: the cancel flag := 1, then
// the window's own right-button default. 1 when the default took the click.
int RightClickCancels(WidgetWindow& window, EngineEvent& event);
