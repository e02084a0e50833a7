/*
 * Draws centred text screens and polls for input until the player reacts. RunStartScenePlaceholder
 * loops while its scene is current: it builds the text from the game state, draws it, waits for a
 * right click and runs the general menu, then draws afresh because the menu may have changed the
 * state or covered the screen.
 */
#include "shell/placeholder_screens.h"

#include <cstring>

#include "engine/application.h"
#include "engine/format.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "platform/platform.h"
#include "shell/command_menus.h"
#include "shell/palette_bank.h"
#include "shell/screen_window.h"
#include "shell/shell_helpers.h"
#include "world/game_state.h"
#include "world/holding.h"

namespace {

constexpr int kBackground = 10;
constexpr int kText = 17;

// The game menu's palette: the windows opened over these screens (the
// general menu, the save slots, the messages) are drawn for its colours.
constexpr uint32_t kPalette = 55;

}  // namespace

void DrawPlaceholderScreen(const char* const* lines, int count) {
    platform::WindowHandle window = platform::GetMainWindow();
    // The screen fades out before the palette and the picture are exchanged, and fades in once
    // both are in place.
    PaletteFadeOut(window);
    thePaletteBank.Apply(kPalette);
    theScreenWindow.BeginUpdate();
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, kBackground);
    theScreenWindow.SetStyle(4, kText, kText);
    auto printCentred = [](const char* text, int y) {
        int n = int(std::strlen(text));
        // Each byte of text counts as 8 pixels wide, so half the text is n * 4: 10 bytes start at
        // 320 - 40 = 280.
        theScreenWindow.PrintAt(320 - n * 4, y, text, n);
    };
    printCentred(kPlaceholderGameName, 160);
    for (int i = 0; i < count; ++i) printCentred(lines[i], 240 + i * 40);
    theScreenWindow.EndUpdate();
    PaletteFadeIn(window);
}

void WaitPlaceholderInput() {
    platform::WindowHandle window = platform::GetMainWindow();
    for (;;) {
        WaitFrames(3);
        if (InputKeyHit(window) || InputButtonDown(window)) break;
    }
    // Without the wait for release, the press that ended this screen could still be down when the
    // next one starts.
    InputWaitRelease(window);
}

void RunStartScenePlaceholder(uint32_t scene) {
    platform::WindowHandle window = platform::GetMainWindow();
    HostWindow* host = theApplication.GetHostWindow(window);
    while (GameStateGetScene() == scene) {
        char date[32];
        // Month and day are counted from 0 in the game state, so both get 1 added for display.
        FormatText(date, "%u年%u月%u日", YearFromIndex(GameStateGetYearIndex()), GameStateGetMonth() + 1,
                   GameStateGetDay() + 1);
        char place[48];
        if (scene == SCENE_MAP)
            FormatText(place, "%s", "地图");
        else
            FormatText(place, "%s　武士宅邸", HoldingGetNameWithKind(GameStateGetCurrentTown(), 1));
        const char* const lines[] = {date, place, "此处尚未开放。按右键打开选单。"};
        DrawPlaceholderScreen(lines, 3);
        bool menu = false;
        while (!menu) {
            WaitFrames(3);
            if (host == nullptr) continue;
            InputKeyHit(window);  // keys do nothing here
            menu = host->Mouse().RightDown(window, host->GetWidth(), host->GetHeight()) != 0;
        }
        // Lets go of the right click that opened the menu before the menu itself starts to read
        // the mouse.
        InputWaitRelease(window);
        if (RunGeneralMenu() != 0) return;
    }
}
