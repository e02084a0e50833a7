// The town's calls from the layers below, installed at start-up: the
// repaint of the facility frame, the town view and the map's status bar,
// and the town's pending army at a world reset and a load.
#pragma once

void InstallTownHooks();
