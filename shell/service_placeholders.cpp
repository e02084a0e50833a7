/*
 * Switches five game settings on when asked to, and answers the text entry calls with false or
 * with no action.
 */
#include "shell/service_placeholders.h"

#include "platform/platform.h"
#include "world/game_state.h"

void PlaceholderResetWorldState(int settingsToo) {
    // Zero leaves every switch as it is.
    if (!settingsToo) return;
    GameStateSetRefreshOn(1);
    GameStateSetMusicOn(1);
    GameStateSetSoundOn(1);
    GameStateSetNinjaReportDetailed(1);
    GameStateSetBattleAnimNormal(1);
}

bool PlaceholderTextEntryActive() { return false; }
void PlaceholderTextEntryWindowCreated() {}
void PlaceholderTextEntryOnFocus() {}
void PlaceholderTextEntryHideCaret() {}
void PlaceholderTextEntryOnKey(uintptr_t) {}
void PlaceholderTextEntryOnChar(uintptr_t) {}
