// The program Orvane3.
#include "battle/battle_scene.h"
#include "battle/screen_presenter.h"
#include "engine/application.h"
#include "lord/lord_hooks.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "simulation/event_hooks.h"
#include "simulation/map_hooks.h"
#include "town/town_hooks.h"

namespace {

// The calls the world makes into the layers above it.
void InstallWorldHooks() {
    InstallEventHooks();
    InstallMapHooks();
    InstallTownHooks();
    InstallLordHooks();
    InstallBattleScreen();
    InstallBattleHooks();
}

}  // namespace

int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char*, int) {
    // A failed InitInstance leaves without ShutDown, while a failed StartUp still goes through it.
    if (!InitInstance(instance, previousInstance)) return 0;
    theApplication.SetCloseCallback(ConfirmQuit);
    // The hooks go in before StartUp, so whatever it runs finds them already set.
    InstallWorldHooks();
    if (!StartUp()) {
        ShutDown(kExitFailure);
        return 0;
    }
    MainLoop();
    ShutDown();
    return 0;
}

int main() {
    // Serves only for its address, a non-null instance handle; being static, it stays valid for
    // the whole run.
    static char instanceToken;
    return WinMain(&instanceToken, nullptr, "", 0);
}
