// The program Orvane3.
#include <string>

#include "app/scene_table.h"
#include "app/start_up.h"
#include "engine/application.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/program.h"

namespace {

// 0 when InitInstance fails; otherwise it does not return (shut-down ends
// the process). The command line is not read.
int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char*, int) {
    if (!InitInstance(instance, previousInstance)) return 0;
    theApplication.SetCloseCallback(ConfirmQuit);
    if (const std::string missing = InstallRoomCalls(); !missing.empty()) {
        ErrorBox("程序不完整：%s有未设定的项目，结束游戏。", missing.c_str());
        ShutDown(kExitFailure);
        return 0;
    }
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
