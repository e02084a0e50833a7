/*
 * Waits for a key press, or returns at once during a dialog script.
 */
#include "town/key_wait.h"

#include "shell/dialog_script.h"
#include "world/record.h"

void WaitForPlayerKey() {
    if (dialog_script::IsActive()) return;
    WaitKey();
}
