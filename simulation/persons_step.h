// Every person's day after the clan of the day has acted: illness comes and
// goes, missions whose last day has come are completed, intimacy with the
// player fades, factions in the player's clan shift, council leanings are
// re-drawn each quarter, and officers outside the player's clan gain merit.
#pragma once

#include <cstdint>

void PersonsDailyStep();

void IllnessDailyStep();
void MissionsDailyStep();
void FactionsDailyStep();
void IntimacyDecayStep();
void OpinionsQuarterlyStep();
void QuarterlyMeritStep();

// Mission kinds with a daily handler; the others have the empty one. Each due
// mission draws its roll R = Random(amount) before its handler runs.
constexpr uint32_t MISSION_HANDLER_COUNT = 40;
using MissionHandler = void (*)(uint32_t officer, uint32_t roll);
extern const MissionHandler MissionDailyHandlers[MISSION_HANDLER_COUNT];
// The kind an officer without a mission keeps.
inline constexpr uint32_t kNoMissionKind = 255;
// On-mission mark off, work-done mark off, kind none, target none, amount,
// result and days left 0; for the player also both mission values and the
// holdings worked.
void ClearMission(uint32_t officer);
// 15 × the merit weight of the officer's mission kind.
uint32_t MissionMeritWeight(uint32_t officer);

// Per trait value (rows) the weight of each council leaning.
extern const uint8_t OpinionWeights[3][3][4];

// The faction leader drawn for q among the clan's leaders and factionless
// officers (`leaders`, `count` entries); q is unchanged when there is none.
void AssignFactionLeader(uint32_t q, const uint16_t* leaders, uint32_t count);
