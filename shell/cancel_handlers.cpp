/*
 * Raises the shared modal cancel flag, on the cancel button's click or on every right click passed
 * in.
 */
#include "shell/cancel_handlers.h"

#include "shell/modal_loop.h"

int CloseOnCancelButton(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON || event.code != kCancelButtonId) return 0;
    theModalState.cancel = 1;
    return 1;
}

int RightClickCancels(WidgetWindow& window, EngineEvent& event) {
    theModalState.cancel = 1;
    return window.WidgetWindow::OnRightButton(event) ? 1 : 0;
}
