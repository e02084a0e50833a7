// The day scenes, until they are built: each tells the player the place
// is not open yet and goes back to the title.

#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "world/game_state.h"


void SceneWorldStep() { ShowPlaceNotOpen(); }
void SceneDayBegin() { ShowPlaceNotOpen(); }
void SceneDayEnd() { ShowPlaceNotOpen(); }
