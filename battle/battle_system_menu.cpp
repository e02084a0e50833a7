/*
 * Runs the in-battle system menu and turns a confirmed quit into the result BATTLE_ABORTED. The
 * poll asks the presenter whether to quit and sets the result itself; the menu also sets it, and
 * returns 1 so that its caller knows. The key test reads the main window's keys and right button
 * without opening anything.
 */
#include "battle/battle_system_menu.h"

#include "battle/battle_menus.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_speaker.h"
#include "engine/application.h"
#include "engine/host_window.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/settings_window.h"
#include "shell/yes_no_box.h"

namespace {

constexpr uint32_t kQuitQuestion = 30;
constexpr uint32_t kSettingsSubContext = 5002;
constexpr uint16_t kEscape = 27;

enum SystemRow : int { ROW_QUIT = 0, ROW_SETTINGS = 1, ROW_CANCEL = 2 };
const char* const kRows[3] = {"结\xA1\x40束", "设\xA1\x40定", "取\xA1\x40消"};

// Opens the narration for the question and closes it on either answer, so the menu comes back
// without it. An answer other than 1 counts as no.
bool AskQuit(platform::WindowHandle host) {
    BattleNarrationOpen();
    BattleSay(kQuitQuestion);
    const bool yes = AskYesNo(-3, -3, host) == 1;
    BattleNarrationClose();
    return yes;
}

void RunSettings(platform::WindowHandle host) {
    // Both help contexts are read before the window opens and written back after it closes, so the
    // settings' sub-context does not stay with the battle.
    const uint32_t context = GetHelpContext(), subContext = GetHelpSubContext();
    SetHelpSubContext(kSettingsSubContext);
    SettingsWindow window;
    window.Open(196, 156);
    RunModal(host);
    window.Close();
    SetHelpContext(context);
    SetHelpSubContext(subContext);
}

}  // namespace

uint32_t BattleSystemMenu() {
    const platform::WindowHandle host = platform::GetMainWindow();
    const bool narration = BattleNarrationIsOpen();
    if (narration) BattleNarrationClose();
    uint32_t quit = 0;
    for (bool done = false; !done;) {
        switch (BattlePopupMenu(-1, -1, 3, kRows, 1, 1, host)) {
        case ROW_QUIT:
            // A refused quit leaves done false, so the menu comes up again.
            if (AskQuit(host)) {
                BattleSetResult(BATTLE_ABORTED);
                quit = 1;
                done = true;
            }
            break;
        case ROW_SETTINGS:
            RunSettings(host);
            break;
        // Cancel and any other return value leave the menu with quit still 0.
        default:
            done = true;
            break;
        }
    }
    if (narration) BattleNarrationOpen();
    return quit;
}

uint32_t BattleSystemKeysPressed() {
    HostWindow* host = theApplication.GetHostWindow(platform::GetMainWindow());
    if (host == nullptr) return 0;
    bool escape = false;
    while (!escape) {
        const uint16_t key = host->TakeKey();
        // With 65, 27, 66 waiting, 65 is dropped, 27 ends the loop and 66 stays for later readers.
        if (key == 0) break;
        escape = key == kEscape;
    }
    return escape || host->Mouse().TakeRight() ? 1 : 0;  // a quick right click counts once
}

void BattlePollSystemKeys() {
    if (BattleGetPresenter().PollSystemKeys()) BattleSetResult(BATTLE_ABORTED);
}
