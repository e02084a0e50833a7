// The lord's service and command, until they are built: the council and the
// castle audience tell the player the place is not open yet and go back to
// the title; the services do the least and report failure or nothing found;
// the work periods say "此处尚未开放。".
#include "lord/lord_services.h"
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "shell/yes_no_box.h"
#include "world/game_state.h"

CouncilCastList CouncilCast;

namespace {

// A work period that cannot be run is a cancelled one.
void WorkNotOpen() {
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    GameStateSetWorkDaysLeft(0);
}

}  // namespace

void SceneCouncil() { ShowPlaceNotOpen(); }
void SceneCastle() { ShowPlaceNotOpen(); }

const WorkCategoryHandler WorkCategoryHandlers[kWorkCategoryCount] = {
    WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen,
};

void WorkConscriptSoldiers() {}
void CouncilRefreshClanGoal() {}
