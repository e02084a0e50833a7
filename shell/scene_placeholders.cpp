// The game menu, until its scene is built: it offers a new game (not open
// yet) and "结束游戏", with the game menu's music.
#include <cstring>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "shell/placeholder_screens.h"
#include "shell/program.h"
#include "shell/scene_table.h"
#include "shell/screen_window.h"
#include "shell/shell_helpers.h"
#include "shell/sound.h"
#include "world/game_state.h"

namespace {

constexpr int kMenuX = 256;
constexpr int kMenuTop = 232;
constexpr int kMenuRowHeight = 40;
constexpr int kMenuWidth = 128;
constexpr int kMenuRows = 2;
const char* const kMenuTexts[kMenuRows] = {"新游戏", "结束游戏"};

void DrawMenu(int highlighted) {
    theScreenWindow.BeginUpdate();
    for (int row = 0; row < kMenuRows; ++row) {
        int y = kMenuTop + row * kMenuRowHeight;
        theScreenWindow.DrawRect(kMenuX, y - 2, kMenuWidth, 20, 0, 0, row == highlighted ? 17 : 10);
        theScreenWindow.SetStyle(4, row == highlighted ? 10 : 17, 0);
        int n = int(std::strlen(kMenuTexts[row]));
        theScreenWindow.PrintAt(kMenuX + (kMenuWidth - n * 8) / 2, y, kMenuTexts[row], n);
    }
    theScreenWindow.EndUpdate();
}

// The row under a click, or -1.
int MenuRowAt(Point p) {
    if (p.x < kMenuX || p.x >= kMenuX + kMenuWidth) return -1;
    for (int row = 0; row < kMenuRows; ++row) {
        int y = kMenuTop + row * kMenuRowHeight - 2;
        if (p.y >= y && p.y < y + 20) return row;
    }
    return -1;
}

// Waits for a choice: arrows move, Return chooses, a click on a row chooses it.
int RunPlaceholderMenu() {
    platform::WindowHandle window = platform::GetMainWindow();
    HostWindow* host = theApplication.GetHostWindow(window);
    int highlighted = 0;
    DrawMenu(highlighted);
    for (;;) {
        WaitFrames(1);
        if (host == nullptr) continue;
        uint16_t key = host->TakeKey();
        if (key == platform::VK_UP || key == platform::VK_DOWN) {
            highlighted = (highlighted + 1) % kMenuRows;
            DrawMenu(highlighted);
        } else if (key == platform::VK_RETURN || key == platform::VK_SPACE) {
            return highlighted;
        }
        if (host->IsLeftDown()) {
            int row = MenuRowAt(host->Mouse().GetPos(window, host->GetWidth(), host->GetHeight()));
            InputWaitRelease(window);
            if (row >= 0) return row;
        }
    }
}

}  // namespace

void SceneGameMenu() {
    PlaySceneMusic();
    while (GameStateGetScene() == SCENE_GAME_MENU) {
        DrawPlaceholderScreen(nullptr, 0);
        if (RunPlaceholderMenu() == 1) {
            RunningFlag = 0;
            break;
        }
        RunNotOpenScene();
    }
    StartPlayClock();
}
