#include "shell/service_placeholders.h"

#include "platform/platform.h"
#include "world/game_state.h"

int PlaceholderAskYesNo(int, int) {
    return platform::MessageBox(platform::GetMainWindow(), "是否同意？", "OrvaneⅢ",
                                platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL) ==
                   platform::IDYES
               ? 1
               : 0;
}

void PlaceholderResetWorldState(int settingsToo) {
    if (!settingsToo) return;
    GameStateSetRefreshOn(1);
    GameStateSetMusicOn(1);
    GameStateSetSoundOn(1);
    GameStateSetNinjaReportDetailed(1);
    GameStateSetBattleAnimNormal(1);
}
