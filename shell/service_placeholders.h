// Stand-ins for the services that start-up, shut-down and the window
// procedure call and that are not built yet. Each does the least: it
// changes nothing and reports success. The real service replaces its
// stand-in here (and the call in program.cpp or main_window.cpp).
#pragma once

#include <cstdint>

// Face archive: FaceArchive::Init and Open (FACE.DAT stays open), Close.
void PlaceholderFaceArchiveInit();
void PlaceholderFaceArchiveOpen();
void PlaceholderFaceArchiveClose();

// Message window: MessageWindow::Init(theMessageWindow) reads the message
// file's directory and its common section.
void PlaceholderMessageWindowInit();

// Palette bank: PaletteBank::Open (PALET.DAT stays open), Apply(n), Close.
void PlaceholderPaletteBankOpen();
void PlaceholderPaletteBankApply(int n);
void PlaceholderPaletteBankClose();

// Movie paths and the video device, which stays open from start-up on.
// 1 when the device opened.
int PrepareMoviePaths();

// The text entry field's part of the window procedure.
bool PlaceholderTextEntryActive();
void PlaceholderTextEntryWindowCreated();  // MeasureFont, ResetImeWindow
void PlaceholderTextEntryOnFocus();
void PlaceholderTextEntryHideCaret();
void PlaceholderTextEntryOnKey(uintptr_t key);
void PlaceholderTextEntryOnChar(uintptr_t byte);
