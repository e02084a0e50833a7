// The program Orvane3.
#include "engine/application.h"
#include "shell/main_window.h"
#include "shell/program.h"

int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char*, int) {
    if (!InitInstance(instance, previousInstance)) return 0;
    theApplication.SetCloseCallback(ConfirmQuit);
    if (!StartUp()) {
        ShutDown(kExitFailure);
        return 0;
    }
    MainLoop();
    ShutDown();
    return 0;
}

int main() {
    static char instanceToken;
    return WinMain(&instanceToken, nullptr, "", 0);
}
