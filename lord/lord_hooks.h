// The lord's service's entries in the shell's table of calls.
#pragma once

// Fills the text entry's repaint of the holding-name window.
void InstallLordHooks();
