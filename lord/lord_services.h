// What the rest of the game calls in the lord's service and command. The
// scene handlers SceneCouncil and SceneCastle are in lord/council_scene.h
// and lord/castle_scene.h; travel days, reachability, the nearest holding
// and the war targets are in the headers below.
#pragma once

#include "info/lord_lists.h"
#include "lord/council_debate.h"
#include "lord/lord_windows.h"
#include "lord/mission_rules.h"
#include "lord/mission_target_checks.h"
#include "lord/retainer_reports.h"
#include "platform/platform.h"
#include "world/travel_tables.h"
