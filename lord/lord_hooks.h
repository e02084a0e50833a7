// The lord's service's entries in the tables of calls of the rooms below it,
// installed at start-up: the town's (the work executors and the conscription
// of a town mission, the mission report window, the clan's strategy and the
// war targets) and the shell's (the holding-name window's repaint).
#pragma once

void InstallLordHooks();
