// The map's calls from the layers below: the saved mode and the tile cache
// at new game, load and world reset, the repaint of the screen transitions.
#pragma once

void InstallMapHooks();
