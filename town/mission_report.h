// The reckoning of the castle gate and the deputy: what a bribe needs,
// what a mission report is worth, what giving a mission up costs, and the
// council date the deputy sets.
#pragma once

#include <cstdint>

// A bribe of `kan` buys the way in at arithmetic level `arithmetic` (0-3).
bool BribeSucceeds(uint32_t kan, uint32_t arithmetic);

// The duty countdown the deputy sets: the rest of the quarter and 5 days.
uint32_t DeputyDutyCountdown(uint32_t month, uint32_t day);

// What a mission report is worth: the value reached and the amount
// expected (never 0).
struct MissionReport {
    uint32_t value;
    uint32_t expected;
};
// The player's mission of `kind` as it stands: the lord's measure, except
// that the deputy counts kind 20 over castles, temples and manors only,
// kind 33 as ten times its result against 4, and kind 22 as nothing;
// reading kinds 3 and 20 also records what they gathered (the scouted
// persons, mission value 0).
MissionReport ReadMissionReport(uint32_t kind);
// The merit a report earns at the kind's merit weight: the mission merit.
uint32_t ReportMerit(const MissionReport& report, uint32_t weight);
// The merit lost by giving a mission up at `rank` with `merit`.
uint32_t AbandonMeritLoss(uint32_t rank, uint32_t merit);
// The player's mission gone: flags, kind, target, amount, result, days,
// values and the holdings worked.
void ClearPlayerMission();
