// Stand-ins for the services that start-up, shut-down and the window
// procedure call and that are not built yet. Each does the least: it
// changes nothing and reports success. The real service replaces its
// stand-in here (and the call in program.cpp or main_window.cpp).
#pragma once

#include <cstdint>

// The yes/no box of the toolkit, until it is built: the same question as a
// message box. 1 yes, 0 no.
int PlaceholderAskYesNo(int x, int y);

// The world reset of a new game, until it is built: of ResetWorldState(1)
// only the settings, all five switched on (screen transitions, music,
// effects, detailed ninja reports, normal battle animation).
void PlaceholderResetWorldState(int settingsToo);
