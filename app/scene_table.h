// The scene handlers of the main loop, indexed by scene number. Each
// handler lives with its place and returns once the current scene is no
// longer its own.
#pragma once

#include "shell/program.h"

inline constexpr int kSceneCount = 29;
extern const SceneHandler SceneTable[kSceneCount];

// RunScenes over SceneTable.
void MainLoop();
