/*
 * Answers the main window's messages and moves the program between a framed window and a 640×480
 * full screen. WindowProc deals with text entry, closing, restoring and display changes, and
 * passes on what it does not answer itself to the application, whose close callback is
 * ConfirmQuit. The mode switches, the settings file and the window procedure are tied together by
 * DisplaySwitching: while it is 1, a display change does not minimise the window. SavedDisplayMode
 * and StartupDepth must be filled in before a switch or a restore relies on them.
 */
#include "shell/main_window.h"

#include <cstdio>

#include "engine/application.h"
#include "engine/file_handle.h"
#include "engine/input.h"
#include "shell/message_boxes.h"
#include "shell/program.h"
#include "shell/text_entry.h"

platform::DisplayMode SavedDisplayMode;
int StartupDepth = 0;
int DisplaySwitching = 0;

const char* const kVersionLines[3] = {"OrvaneⅢ", "版本 1.00", "Linux 移植版"};

namespace {

constexpr const char* kSettingsFile = "R8SYS.DAT";

bool closeItemEnabled = true;
bool closeHeld = false;  // a close asked while the item was greyed
uint32_t helpContext = 0;
uint32_t helpSubContext = 0xFFFF;

constexpr int kShowCommandTable[6] = {
    platform::SW_RESTORE,         platform::SW_MINIMIZE, platform::SW_SHOWMINIMIZED,
    platform::SW_SHOWMINNOACTIVE, platform::SW_SHOWNA,   platform::SW_SHOWNOACTIVATE,
};

// Reads the settings file's first two bytes into `bytes` (those past a short
// file's end stay 0); -1 when the file cannot be opened, else the count read.
int ReadSettings(uint8_t bytes[2]) {
    bytes[0] = bytes[1] = 0;
    FileHandle file;
    if (!file.Open(kSettingsFile, FileHandle::READ)) return -1;
    return file.Read(bytes, 2);
}

void ShowVersionBox(platform::WindowHandle window) {
    char text[64];
    std::snprintf(text, sizeof text, "%s\n%s\n%s", kVersionLines[0], kVersionLines[1], kVersionLines[2]);
    platform::MessageBox(window, text, "OrvaneⅢ 版本情报", platform::MB_OK | platform::MB_ICONINFORMATION);
}

void PlaceMainWindow(platform::WindowHandle window, int x, int y, int width, int height) {
    platform::SetWindowPlacement(window, x, y, width, height);
    platform::ShowWindow(window, platform::SW_SHOW);
}

}  // namespace

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case platform::WM_CREATE:
        theTextEntryField.MeasureFont(window);
        theTextEntryField.ResetImeWindow(window);
        break;
    case platform::WM_SETFOCUS:
        if (TextEntryActive) theTextEntryField.OnFocus(window);
        break;
    case platform::WM_KILLFOCUS:
        if (TextEntryActive) {
            platform::HideCaret(window);
            platform::DestroyCaret();
        }
        break;
    case platform::WM_KEYDOWN:
        if (TextEntryActive) theTextEntryField.OnKey(window, wParam);
        break;
    case platform::WM_CHAR:
        if (TextEntryActive) theTextEntryField.OnChar(window, wParam);
        break;
    case platform::WM_CLOSE:
        // Returning 0 here keeps the message from the application, so the quit question does not
        // appear; EnableCloseItem posts the close again later.
        if (!closeItemEnabled) {
            closeHeld = true;  // asked again when the item comes back
            return 0;
        }
        break;
    case platform::WM_QUERYOPEN:
        // Returning 0 refuses to open the minimised window while the colour depth differs from the
        // one at start-up. The error box is posted as a message of its own, so the query is
        // answered before the box opens.
        if (platform::GetCurrentDisplayMode().bitsPerPixel != StartupDepth) {
            platform::PostMessage(platform::GetMainWindow(), kDepthChangedMessage, 0, 0);
            return 0;
        }
        break;
    case kDepthChangedMessage:
        ErrorBox("不设定游戏开始时的色彩模式，\n就无法恢复原尺寸。");
        break;
    case platform::WM_DISPLAYCHANGE:
        // A mode change from outside minimises the window; one made by SwitchToFullScreen or
        // RestoreWindowMode must not.
        if (!DisplaySwitching) platform::ShowWindow(window, platform::SW_MINIMIZE);
        break;
    case platform::WM_COMMAND:
        // Menu commands end here and are not passed on to the application.
        return MenuCommand(window, wParam);
    case platform::WM_USER:
        if (wParam == 0) ShowWindowByIndex(window, lParam);
        break;
    default:
        break;
    }
    return theApplication.HandleMessage(window, message, wParam, lParam);
}

int MenuCommand(platform::WindowHandle window, uintptr_t command) {
    switch (command) {
    case CMD_QUIT:
        // Posting WM_CLOSE takes the same way as the close button, so a quit chosen while the
        // Close item is greyed is held back too.
        platform::PostMessage(platform::GetMainWindow(), platform::WM_CLOSE, 0, 0);
        break;
    case CMD_VERSION:
        ShowVersionBox(window);
        break;
    case CMD_HELP_CONTEXT:
        // There is no help viewer: the topic is worked out and nothing opens.
        (void)HelpTopicForContextCommand();
        break;
    case CMD_HELP_SEARCH:
    case CMD_HELP_CONTENTS:
    default:
        break;
    }
    return 0;
}

void ConfirmQuit() {
    int answer = platform::MessageBox(platform::GetMainWindow(), "要退出OrvaneⅢ吗？", "OrvaneⅢ",
                                      platform::MB_ICONWARNING | platform::MB_YESNO);
    // Any answer but yes, a failed box included, leaves the program running.
    if (answer != platform::IDYES) return;
    if (TextEntryActive) platform::HideCaret(platform::GetMainWindow());
    ShutDown();
}

int ReadFullScreenFlag() {
    uint8_t bytes[2];
    return ReadSettings(bytes) == 2 ? bytes[1] : 0;
}

void WriteFullScreenFlag(uint8_t value) {
    uint8_t bytes[2];
    // The read comes first because both bytes are written back: a file starting 5, 0 becomes 5, 1
    // for value 1.
    if (ReadSettings(bytes) < 0) return;  // missing: stays missing
    bytes[1] = value;
    FileHandle file;
    if (!file.Open(kSettingsFile, FileHandle::WRITE)) return;
    file.Write(bytes, 2);
}

int FindDisplayMode(int width, int height, int depth, platform::DisplayMode* out) {
    platform::DisplayMode mode;
    if (!platform::EnumDisplayMode(0, &mode)) return 0;  // full screen needs offered modes
    int found = -1;
    platform::DisplayMode match;
    // The search does not stop at a match, so a later equal mode replaces an earlier one. At most
    // the first 100 modes are looked at, and `out` is left untouched when none fits.
    for (int index = 0; index < 100 && platform::EnumDisplayMode(index, &mode); ++index) {
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == depth) {
            found = index;
            match = mode;
        }
    }
    if (found < 0) return 0;
    *out = match;
    return 1;
}

void SwitchToFullScreen(int write) {
    platform::WindowHandle window = platform::GetMainWindow();
    // Must be set before the mode changes, or WM_DISPLAYCHANGE would minimise the window; each way
    // out of the function clears it again.
    DisplaySwitching = 1;
    platform::DisplayMode mode;
    if (!FindDisplayMode(640, 480, StartupDepth, &mode)) {
        WarningBox("无法设定为640×480分辨率。");
        DisplaySwitching = 0;
        return;
    }
    platform::ChangeDisplayMode(mode);
    // Success is judged by the mode now in force, not by a result of the call. On failure the
    // frame, the menu and the settings file stay as they were.
    platform::DisplayMode now = platform::GetCurrentDisplayMode();
    if (now.width != 640 || now.height != 480) {
        WarningBox("无法改变画面模式。");
        DisplaySwitching = 0;
        return;
    }
    // Frame and menu go before the placement, so the 640×480 rectangle is all picture.
    // DisplaySwitching stays 1 through both waits, which covers display messages handled during
    // them.
    platform::SetWindowFramed(window, false);
    platform::DetachMenu(window);
    WaitFrames(6);
    PlaceMainWindow(window, 0, 0, 640, 480);
    WaitFrames(120);
    PlaceMainWindow(window, 0, 0, 640, 480);
    DisplaySwitching = 0;
    // Reached only after a successful switch, so a refused mode is not remembered as the player's
    // choice.
    if (write) WriteFullScreenFlag(1);
}

void RestoreWindowMode(int write) {
    platform::WindowHandle window = platform::GetMainWindow();
    DisplaySwitching = 1;
    platform::ChangeDisplayMode(SavedDisplayMode);
    WaitFrames(60);
    platform::SetWindowFramed(window, true);
    platform::AttachMenu(window, kMainMenuId);
    DisplaySwitching = 0;
    if (write) WriteFullScreenFlag(0);
    int width = 0;
    int height = 0;
    // Works out the outer size that leaves 640×480 inside, then centres it on the desktop. With a
    // desktop 1024 wide and an outer width of 646, x is (1024 - 646) >> 1 = 189.
    platform::AdjustWindowSize(640, 480, true, true, &width, &height);
    PlaceMainWindow(window, (SavedDisplayMode.width - width) >> 1, (SavedDisplayMode.height - height) >> 1, width,
                    height);
}

void RestoreDisplayModeAtExit() { platform::ChangeDisplayMode(SavedDisplayMode); }

void EnableCloseItem(bool enabled) {
    closeItemEnabled = enabled;
    // Several closes asked while the item was greyed come back as a single one. The flag is
    // cleared before posting, so enabling the item again does not repeat it.
    if (!enabled || !closeHeld) return;
    closeHeld = false;
    platform::PostMessage(platform::GetMainWindow(), platform::WM_CLOSE, 0, 0);
}
bool IsCloseItemEnabled() { return closeItemEnabled; }

void SetHelpContext(uint32_t id) {
    helpContext = id;
    // A new context drops the old sub-context, which would otherwise win in
    // HelpTopicForContextCommand. Set the context first, then the sub-context.
    helpSubContext = 0xFFFF;
}
void SetHelpSubContext(uint32_t id) { helpSubContext = id; }
uint32_t GetHelpContext() { return helpContext; }
uint32_t GetHelpSubContext() { return helpSubContext; }
uint32_t HelpTopicForContextCommand() { return helpSubContext != 0xFFFF ? helpSubContext : helpContext; }

void ShowWindowByIndex(platform::WindowHandle window, intptr_t index) {
    // The bounds match the six entries of kShowCommandTable; the index comes straight from a
    // message's lParam.
    if (index < 0 || index > 5) return;
    platform::ShowWindow(window, kShowCommandTable[index]);
}
