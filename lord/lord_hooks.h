// The lord's service's calls from the town below it, installed at start-up:
// the work executors and the conscription of a town mission, the mission
// report window, the clan's strategy and the war targets.
#pragma once

void InstallLordHooks();
