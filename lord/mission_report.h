// The player's mission reported to his own lord at the start of the
// audience: a finished mission evaluated (merit, an item, goods brought in,
// the partner's share), a late, failed, unfinished or idle one scolded, and
// a due duty sent on to the clan council.
#pragma once

#include <cstdint>

// 1 when the audience ends (the scene changed or the player is sent away).
uint32_t ReportMission();
uint32_t ReportLateMission();
uint32_t ReportFailedMission();
uint32_t ReportUnfinishedMission();
uint32_t ReportIdleDuty();
uint32_t OfferMissionReport();
// The lord ends the player's service: the game menu.
void EndServiceByDispleasure();

void EvaluateMissionReport(uint32_t kind);
// The officer sharing the player's mission of kind 7-11, or 0xFFFF.
uint32_t FindMissionPartner();
// The amounts of the player's mission and of his partner's, said as the
// lord hears them; the partner's result is stored (at most 60,000).
struct MissionMeasure {
    uint32_t planned;
    uint32_t achieved;
    uint32_t partnerAchieved;
};
MissionMeasure MeasureMissionResult(uint32_t kind, uint32_t partner);
void GrantReportItem(uint32_t kind, uint32_t merit);
// Goods into the visited holding, by mission kind.
void DeliverPartnerGoods(uint32_t kind, uint32_t amount);
void DeliverMissionGoods(uint32_t kind, uint32_t amount);

uint32_t HasMissionResult();
// Work kinds 12-15, 17-19, 26, 27 with amount 0 and result 0.
uint32_t IsIdleWorkMission(uint32_t kind);
// Face 280 for person 2, else the lord's own.
uint32_t LordFaceId();
