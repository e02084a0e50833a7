/*
 * Blocks until a key or button is pressed, waits for the release, then clears leftover input from
 * the host window.
 */
#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "world/record.h"

void WaitKey() {
    const platform::WindowHandle window = theApplication.GetMainWindow();
    while (InputKeyHit(window) == 0 && InputButtonDown(window) == 0) WaitFrames(1);
    InputWaitRelease(window);
    if (HostWindow* host = theApplication.GetHostWindow(window)) {
        host->FlushInput();
        host->ClearMouse();
    }
}
