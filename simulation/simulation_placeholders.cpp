// The map, until it is built: it tells the player the place is not open
// yet and goes back to the title.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"

void SceneMap() { ShowPlaceNotOpen(); }
