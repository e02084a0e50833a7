// The player's retainers report their finished missions when he arrives at
// his own castle: each mission's effect on the world, the merit earned and
// its line, then the results listed in the mission report window.
#pragma once

#include <cstdint>

// The whole report at the player's own castle.
void ReportSubordinateMissions();
// Applies officer o's finished mission and adds the merit it earned
// (0-525), which it returns; the lines are said only when `speak` is set.
uint32_t EvaluateSubordinateMission(int speak, uint32_t officer);
// Intelligence on a clan's holdings, nearest to the visited castle first,
// while the amount lasts.
void SpreadClanIntel(uint32_t clan, uint32_t amount);
// 1 when his superior is the player and his mission has no days left.
uint32_t IsMissionReportDue(uint32_t officer);
