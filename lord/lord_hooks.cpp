#include "lord/lord_hooks.h"

#include "lord/lord_windows.h"
#include "shell/shell_hooks.h"

void InstallLordHooks() { theShellHooks.drawHoldingNameFields = HoldingNameWindow::DrawFields; }
