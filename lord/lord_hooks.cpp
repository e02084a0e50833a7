/*
 * Fills theLordCalls and theShellHooks with the lord's functions, which must happen before
 * anything calls through those entries.
 */
#include "lord/lord_hooks.h"

#include <algorithm>
#include <iterator>

#include "lord/council_debate.h"
#include "lord/lord_windows.h"
#include "lord/mission_target_checks.h"
#include "lord/work_period.h"
#include "shell/shell_hooks.h"
#include "town/lord_calls.h"

void InstallLordHooks() {
    // The length comes from the source array, so workCategories must have at least as many
    // entries.
    std::copy(std::begin(WorkCategoryHandlers), std::end(WorkCategoryHandlers), theLordCalls.workCategories);
    theLordCalls.conscriptSoldiers = WorkConscriptSoldiers;
    theLordCalls.showMissionReports = ShowMissionReports;
    theLordCalls.refreshClanGoal = CouncilRefreshClanGoal;
    theLordCalls.listWarTargetHoldings = ListWarTargetHoldings;
    theShellHooks.drawHoldingNameFields = HoldingNameWindow::DrawFields;
}
