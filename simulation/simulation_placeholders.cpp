// The map, until it is built: it tells the player the place is not open yet
// and goes back to the title; the map, where the free game starts, shows the
// date and opens the general menu.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "world/game_state.h"

void SceneMap() { RunStartScenePlaceholder(SCENE_MAP); }
