#include "app/start_up.h"

#include "battle/battle_scene.h"
#include "battle/screen_presenter.h"
#include "info/info_hooks.h"
#include "lord/lord_hooks.h"
#include "simulation/event_hooks.h"
#include "simulation/map_hooks.h"
#include "town/town_hooks.h"

void InstallRoomCalls() {
    InstallEventHooks();
    InstallMapHooks();
    InstallTownHooks();
    InstallLordHooks();
    InstallInfoHooks();
    InstallBattleScreen();
    InstallBattleHooks();
}
