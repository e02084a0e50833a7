// The council and the castle audience, until they are built: each tells the player the place
// is not open yet and goes back to the title.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"

void SceneCouncil() { ShowPlaceNotOpen(); }
void SceneCastle() { ShowPlaceNotOpen(); }
