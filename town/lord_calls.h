// The town's calls into the lord's service, which stands above it: the lord
// fills the table at start-up (lord/lord_hooks.h). An empty entry is a
// service that is not there and is skipped.
#pragma once

#include <cstdint>

inline constexpr int kWorkCategoryCount = 8;
using WorkExecutor = void (*)();

struct LordCalls {
    // The work executors of work categories 0-7 (mission kinds 12, 13, 14,
    // 15, 17, 18, 19 and 27), called by the town hub once it has set the
    // work days left to 255 and the work phase to 1. Each runs the work
    // assignment window (a cancel sets phase 0 and days 0), makes the period
    // 30 days while the days are still 255, runs the days with the town
    // view's work vignette and the day pass, and applies the results unless
    // a hostile army broke the period off (phase 6, scene 23). The hub reads
    // only the work phase.
    WorkExecutor workCategories[kWorkCategoryCount] = {};
    // The conscription work of mission kind 26, on arrival in the town.
    void (*conscriptSoldiers)() = nullptr;
    // The mission report window over the officers and merits at (x, y):
    // open, one modal run, closed.
    void (*showMissionReports)(int x, int y, uint32_t count, const uint16_t* officers,
                               const uint16_t* merits) = nullptr;
    // The council clan's strategy once its aim is reached (a holding taken,
    // a clan destroyed, a province or region unified).
    void (*refreshClanGoal)() = nullptr;
    // The holdings the player may attack, by the reachability and travel
    // days computed last, into the council's candidates and the shared id
    // list; their number.
    uint32_t (*listWarTargetHoldings)() = nullptr;
};

extern LordCalls theLordCalls;
