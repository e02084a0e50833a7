// Stand-ins for the services that start-up, shut-down and the window
// procedure call and that are not built yet. Each does the least: it
// changes nothing and reports success. The real service replaces its
// stand-in here (and the call in program.cpp or main_window.cpp).
#pragma once

#include <cstdint>

// The world reset of a new game, until it is built: of ResetWorldState(1)
// only the settings, all five switched on (screen transitions, music,
// effects, detailed ninja reports, normal battle animation).
void PlaceholderResetWorldState(int settingsToo);

// The text entry field's part of the window procedure.
bool PlaceholderTextEntryActive();
void PlaceholderTextEntryWindowCreated();  // MeasureFont, ResetImeWindow
void PlaceholderTextEntryOnFocus();
void PlaceholderTextEntryHideCaret();
void PlaceholderTextEntryOnKey(uintptr_t key);
void PlaceholderTextEntryOnChar(uintptr_t byte);
