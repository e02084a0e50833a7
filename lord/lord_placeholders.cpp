// The lord's service and command, until they are built: the castle audience
// tells the player the place is not open yet and goes back to the title; the
// services do the least and report failure or nothing found; the work
// periods, the lord's orders and the list windows say "此处尚未开放。" (a list
// then opens no window: it has no caller yet).
#include "lord/council_scene.h"
#include "lord/lord_services.h"
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "shell/yes_no_box.h"
#include "world/game_state.h"

namespace {

constexpr uint32_t kMissionFailed = 0xFFFF;

// A work period that cannot be run is a cancelled one.
void WorkNotOpen() {
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    GameStateSetWorkDaysLeft(0);
}

void ListNotOpen() { ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow()); }

}  // namespace

void SceneCastle() { ShowPlaceNotOpen(); }

const WorkCategoryHandler WorkCategoryHandlers[kWorkCategoryCount] = {
    WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen,
};

void WorkConscriptSoldiers() {}
void HoldingNameWindow::DrawFields() {}
uint32_t SubordinateMissionReport(int, uint32_t) { return kMissionFailed; }
// A lord's council is his orders, which are not given here yet.
void LordOrders() { ListNotOpen(); }

void MissionReportWindow::Open(int, int, uint32_t, const uint16_t*, const uint16_t*) { ListNotOpen(); }
