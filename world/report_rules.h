// The reckoning of mission reports: the player's merit floor, the mission
// merit of planned and achieved amounts, the merit penalty of a late,
// failed or abandoned report, the idle duty's cost and the worth of the
// item a good report earns. Plain functions over the world's accessors.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMissionFailedResult = 0xFFFF;
// A partner's result is stored at most this: 0xFFFF would read as failed.
inline constexpr uint32_t kPartnerResultCeiling = 60000;

// 250 × 2^(R − 1) for the player's rank R (rank 0 counts as 1).
uint32_t PlayerMeritFloor();
// n × 2^(R − 1).
uint32_t PlayerRankScaled(uint32_t n);

// 75 × W when planned is 0 or 5 × planned < achieved, else
// 15 × W × achieved / planned.
uint32_t MissionMerit(uint32_t planned, uint32_t achieved, uint32_t weight);

// What a penalty did: the displeasure added and the merit actually lost.
struct MeritPenalty {
    uint32_t rise;
    uint32_t lost;
};
// The player's merit penalty of n with a rise of b: d := n scaled by rank;
// when d fits the merit but would take it below the floor, the displeasure
// rises by b and d is only what lies above the floor; the merit then falls
// by d, never below the rank's floor.
MeritPenalty ApplyMeritPenalty(uint32_t n, uint32_t rise);

// The idle duty's cost: above the floor a fifth of what lies above it and
// displeasure + 5, at or below it displeasure + 10. The merit lost (0 when
// nothing changed).
uint32_t ApplyIdleDutyPenalty();

// The worth of the item earned by a merit f at weight W: 7, 5, 4 or 3, or 0
// when f is below 30 × W.
uint32_t ReportItemWorth(uint32_t merit, uint32_t weight);
// The row of report rewards of a mission kind, or -1; its two item kinds
// (the second 0xFF when the row has one).
int ReportRewardRow(uint32_t kind);
void ReportRewardItemKinds(int row, uint32_t* first, uint32_t* second);

// The result a partner of kind 7-11 achieves with his amount c and
// arithmetic level A; draws Random(c).
uint32_t PartnerResult(uint32_t kind, uint32_t amount, uint32_t arithmetic);

// The planned and achieved amounts of the player's mission of `kind` as it
// stands (his amount, result, target and mission values); planned may be 0.
struct MissionAmounts {
    uint32_t planned;
    uint32_t achieved;
};
MissionAmounts PlayerMissionAmounts(uint32_t kind);
// 1 for a kind whose amounts are measured (3-5, 7-15, 17-27, 33); any other
// kind counts as planned 1 and achieved 1.
uint32_t IsMeasuredMissionKind(uint32_t kind);
// The sum of the three intelligence levels of a holding whose timer runs.
uint32_t HoldingIntelSum(uint32_t holding);

// The goods of a trade mission of kind 7-11 into a holding: army rice, war
// funds, horses, guns or cannons. Nothing for other kinds.
void AddMissionGoods(uint32_t holding, uint32_t kind, uint32_t amount);
