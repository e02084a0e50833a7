// The title, until its scene is built: it resets the world with every
// setting on, shows the game's name and waits for a key or a click.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "world/game_state.h"
#include "world/new_game.h"

void SceneTitle() {
    static const char* const kLines[] = {"请按任意键"};
    ResetWorldState(1);
    DrawPlaceholderScreen(kLines, 1);
    WaitPlaceholderInput();
    if (GameStateGetScene() == SCENE_TITLE) GameStateSetScene(SCENE_GAME_MENU);
}
