// The lord's service and command, until they are built: the services do the
// least and report failure or nothing found; the work periods, the lord's
// orders and the commands of the castle audience say "此处尚未开放。" (a
// command keeps its menu open).
#include "lord/audience_commands.h"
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

// A command of the audience not open yet: the menu stays.
int CommandNotOpen() {
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    return 0;
}

}  // namespace

int HoldCouncil() { return CommandNotOpen(); }
int RunPersonnel() { return CommandNotOpen(); }
int RenameHolding() { return CommandNotOpen(); }
int RunTransport() { return CommandNotOpen(); }
int MoveBase() { return CommandNotOpen(); }
int IssuePolicyOrder() { return CommandNotOpen(); }

const WorkCategoryHandler WorkCategoryHandlers[kWorkCategoryCount] = {
    WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen, WorkNotOpen,
};

void WorkConscriptSoldiers() {}
// A lord's council is his orders, which are not given here yet.
void LordOrders() { ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow()); }
