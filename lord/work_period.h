// A work mission carried out in its town: the eight executors of the work
// categories (assignment, the 30-day period with its vignette, the
// results), the period itself, the siege that a hostile army turns it into,
// and the conscription of mission kind 26. The executors and the
// conscription are the ones the lord's hooks give the town hub.
#pragma once

#include <cstdint>

#include "lord/work_rules.h"
#include "town/lord_calls.h"

// The executors of categories 0-7, in this order.
extern const WorkExecutor WorkCategoryHandlers[kWorkCategoryCount];
// The conscription work of mission kind 26, on arrival in the town.
void WorkConscriptSoldiers();

void WorkFarming();
void WorkTownDevelopment();
void WorkMining();
void WorkCastleBuilding();
void WorkPublicOrder();
void WorkLandSurvey();
void WorkSabotage();
void WorkTraining();
// One executor: the assignment (a cancel ends it), the rows' points, the
// period, and the results unless a siege broke it off.
void RunWorkCategory(uint32_t category);

// Step 3 of an executor: each assigned row's points by its officer's
// effective levels and one draw, his result (points / divisor; sabotage the
// points), his mission flag, the cost out of the budget (not below 0).
// Returns the sum of the points.
uint32_t StartWorkRows(uint32_t category, const int32_t assignees[WORK_MAX_ROWS]);

// The days of the period with the vignette of the category, until the days
// left are 0, the player stops, a siege begins or the scene changes.
void WorkPeriod(uint32_t category);
// 1 when a hostile army next to the town started a siege (work phase 6,
// days left 90, scene 23).
uint32_t WorkSiegeCheck();
// The period's effect on the current town, the reports and the merit of
// the assignees; days left and work phase 0 after.
void ApplyWorkResults(uint32_t category, const int32_t assignees[WORK_MAX_ROWS]);
