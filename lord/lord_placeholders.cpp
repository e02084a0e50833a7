// The lord's service and command, until they are built: the services do the
// least and report failure or nothing found; the work periods and the lord's
// orders say "此处尚未开放。".
#include "lord/council_scene.h"
#include "lord/lord_services.h"
#include "shell/scene_table.h"
#include "shell/yes_no_box.h"
#include "world/game_state.h"

namespace {

// A work period that cannot be run is a cancelled one.
void WorkNotOpen() {
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    GameStateSetWorkDaysLeft(0);
}

}  // namespace

const WorkCategoryHandler WorkCategoryHandlers[kWorkCategoryCount] = {
    WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen,
};

void WorkConscriptSoldiers() {}
// A lord's council is his orders, which are not given here yet.
void LordOrders() { ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow()); }
