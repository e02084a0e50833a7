// The town's calls from the layers below, installed at start-up: the
// repaint of the facility frame and the map's status bar.
#pragma once

void InstallTownHooks();
