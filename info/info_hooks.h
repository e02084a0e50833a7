// The information screens' entries in the shell's table of calls.
#pragma once

// Fills the command menus' information windows and menus.
void InstallInfoHooks();
