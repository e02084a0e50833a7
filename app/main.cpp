// The program Orvane3.
#include "app/scene_table.h"
#include "app/start_up.h"
#include "engine/application.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace {

// 0 when InitInstance fails; otherwise it does not return (shut-down ends
// the process). The command line is not read.
int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char*, int) {
    if (!InitInstance(instance, previousInstance)) return 0;
    theApplication.SetCloseCallback(ConfirmQuit);
    InstallRoomCalls();
    if (!StartUp()) {
        ShutDown(kExitFailure);
        return 0;
    }
    MainLoop();
    ShutDown();
    return 0;
}

}  // namespace

int main() {
    static char instanceToken;
    return WinMain(&instanceToken, nullptr, "", 0);
}
