// The day scenes, until they are built. Entered as a scene of their own they
// tell the player the place is not open yet and go back to the title; called
// within another scene's day (the map's day pass, a story's passing days)
// they pass quietly, so that the day goes on.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "world/game_state.h"

namespace {

void DayScenePlaceholder(uint32_t scene) {
    if (GameStateGetScene() == scene) ShowPlaceNotOpen();
}

}  // namespace

void SceneWorldStep() { DayScenePlaceholder(SCENE_WORLD_STEP); }
void SceneDayBegin() { DayScenePlaceholder(SCENE_DAY_BEGIN); }
void SceneDayEnd() { DayScenePlaceholder(SCENE_DAY_END); }
