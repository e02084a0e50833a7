// What the rest of the game calls in the lord's service and command. The
// scene handlers SceneCouncil and SceneCastle are in shell/scene_table.h;
// travel days, reachability, the nearest holding and the war targets are in
// the headers below.
#pragma once

#include <cstdint>

#include "lord/council_debate.h"
#include "lord/list_windows.h"
#include "lord/lord_windows.h"
#include "lord/mission_rules.h"
#include "lord/mission_target_checks.h"
#include "lord/retainer_reports.h"
#include "lord/travel_tables.h"
#include "platform/platform.h"

// The work executors of work categories 0-7 (mission kinds 12, 13, 14, 15,
// 17, 18, 19 and 27), called by the town hub once it has set the work days
// left to 255 and the work phase to 1. Each runs the work assignment window
// (a cancel sets phase 0 and days 0), makes the period 30 days while the
// days are still 255, runs the days with the town view's work vignette and
// the day pass, and applies the results unless a hostile army broke the
// period off (phase 6, scene 23). The hub reads only the work phase.
inline constexpr int kWorkCategoryCount = 8;
using WorkCategoryHandler = void (*)();
extern const WorkCategoryHandler WorkCategoryHandlers[kWorkCategoryCount];

// The conscription work of mission kind 26, on arrival in the town.
void WorkConscriptSoldiers();
