// The game menu, until its scene is built: it offers a new game (not open
// yet), "结束游戏" and a look at the dialogs, with the game menu's music.
#include <cstring>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "shell/placeholder_screens.h"
#include "shell/program.h"
#include "shell/scene_table.h"
#include "shell/screen_window.h"
#include "shell/selection_menu.h"
#include "shell/shell_helpers.h"
#include "shell/sound.h"
#include "shell/toolkit_demo.h"
#include "world/game_state.h"

namespace {

constexpr int kQuit = 1;
constexpr int kDemo = 2;
const char* const kMenuTexts[] = {"新游戏", "结束游戏", "对话框演示"};

// Waits for a choice: arrows move, Return chooses, a click on a row chooses it.
int RunPlaceholderMenu() {
    return RunSelectionMenu(-1, 220, 3, kMenuTexts, nullptr, nullptr, 0, platform::GetMainWindow(), 128, 3);
}

}  // namespace

void SceneGameMenu() {
    PlaySceneMusic();
    while (GameStateGetScene() == SCENE_GAME_MENU) {
        DrawPlaceholderScreen(nullptr, 0);
        const int choice = RunPlaceholderMenu();
        if (choice == kQuit) {
            RunningFlag = 0;
            break;
        }
        if (choice == kDemo) {
            RunToolkitDemo();
            continue;
        }
        RunNotOpenScene();
    }
    StartPlayClock();
}
