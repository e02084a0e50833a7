// The main window: its procedure and menu commands, the quit question, the
// display mode (windowed or full screen), the settings file R8SYS.DAT that
// remembers the choice, and the help contexts.
#pragma once

#include <cstdint>

#include "platform/platform.h"

inline constexpr const char* kWindowClassName = "Orvane3";
inline constexpr int kMainMenuId = 103;
inline constexpr uint32_t kDepthChangedMessage = 2024;  // private: refused restore

inline constexpr uintptr_t CMD_QUIT = 40001;
inline constexpr uintptr_t CMD_HELP_CONTEXT = 40002;
inline constexpr uintptr_t CMD_HELP_SEARCH = 40003;
inline constexpr uintptr_t CMD_VERSION = 40005;
inline constexpr uintptr_t CMD_HELP_CONTENTS = 40006;

// The display mode found at start-up, restored when leaving full screen.
extern platform::DisplayMode SavedDisplayMode;
// The screen's bits per pixel at start-up.
extern int StartupDepth;
// 1 while the program itself changes the display mode.
extern int DisplaySwitching;

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
int MenuCommand(platform::WindowHandle window, uintptr_t command);
// The close callback: asks "要退出OrvaneⅢ吗？"; yes shuts down.
void ConfirmQuit();

// Byte 1 of R8SYS.DAT; 0 when the file is missing or shorter than 2 bytes.
int ReadFullScreenFlag();
// Rewrites byte 1 of an existing R8SYS.DAT (a short file gets both bytes,
// byte 0 kept or 0); a missing file stays missing, bytes after the first two
// are kept.
void WriteFullScreenFlag(uint8_t value);
void SwitchToFullScreen(int write);
void RestoreWindowMode(int write);
// The desktop's display mode back as the program ends, without the waits and
// the window changes of RestoreWindowMode: nothing is shown any more.
void RestoreDisplayModeAtExit();
// The last offered mode equal to width × height × depth; 1 found, 0 not.
int FindDisplayMode(int width, int height, int depth, platform::DisplayMode* out);

// The Close item of the window's system menu: while greyed (during a movie)
// the window's close button and alt+F4 do nothing.
void EnableCloseItem(bool enabled);
bool IsCloseItemEnabled();

void SetHelpContext(uint32_t id);
void SetHelpSubContext(uint32_t id);
uint32_t GetHelpContext();
uint32_t GetHelpSubContext();
// The help topic that help command 40002 would open: the sub-context, or
// the context while there is none (0xFFFF). There is no help viewer, so the
// help commands open nothing.
uint32_t HelpTopicForContextCommand();

// ShowWindow with entry `index` (0-5) of the show-command table; any other
// index does nothing.
void ShowWindowByIndex(platform::WindowHandle window, intptr_t index);

// The three text lines of the version box.
extern const char* const kVersionLines[3];
