/*
 * Prices bribes, works out the duty countdown and turns the player's mission into a value reached
 * against an amount expected. ReadMissionReport picks the measure by mission kind, and ReportMerit
 * passes the pair on to the shared merit formula. Reading a report can also write to the game
 * state.
 */
#include "town/mission_report.h"

#include <algorithm>

#include "simulation/persons_step.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/report_rules.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kBribeThreshold = 8;

// Kind 3: every acquainted masterless person found is now scouted.
void ScoutFoundPersons() {
    for (uint32_t p = 1; p < OFFICER_COUNT; ++p)
        if (PersonIsAcquainted(p) && PersonGetRank(p) == RANK_RONIN && !PersonIsScouted(p)) PersonSetScouted(p, 1);
}

// Kind 20: the intelligence gathered over the target clan's castles,
// temples and manors, kept in mission value 0.
uint32_t GatherClanIntel(uint32_t clan) {
    PlayerStateSetMissionValue(0, 0);
    uint32_t sum = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == clan && HoldingGetKind(h) != HOLDING_TOWN) sum += HoldingIntelSum(h);
    PlayerStateSetMissionValue(0, int32_t(sum));
    return sum;
}

}  // namespace

// The product must exceed 8: at arithmetic 2, 2 kan gives 8 and fails while 3 gives 12. At
// arithmetic 0 no sum suffices.
bool BribeSucceeds(uint32_t kan, uint32_t arithmetic) { return kan * arithmetic * arithmetic > kBribeThreshold; }

// Month 5, day 10 gives 95 - 60 - 10 = 25. The cap on the day keeps the result at 6 or more.
uint32_t DeputyDutyCountdown(uint32_t month, uint32_t day) { return 95 - 30 * (month % 3) - std::min(day, 29u); }

uint32_t AbandonMeritLoss(uint32_t rank, uint32_t merit) {
    // Rank 0 has no lower step: it counts as rank 1.
    const uint32_t d = 1u << (std::clamp(rank, 1u, 9u) - 1);
    // The loss never cuts below 250 * d. At rank 3, d is 4: merit 1100 loses 100, and merit 5000
    // loses the cap of 200.
    if (merit <= 250 * d) return 0;
    return std::min(merit - 250 * d, 50 * d);
}

MissionReport ReadMissionReport(uint32_t kind) {
    MissionReport r{0, 1};
    switch (kind) {
    case MISSION_FIND_TALENT:
        ScoutFoundPersons();
        r = {OfficerGetMissionResult(kPlayer), 100};
        break;
    case MISSION_SURVEY_CLAN:
        r = {GatherClanIntel(OfficerGetMissionTarget(kPlayer)), 8};
        break;
    case MISSION_COURT_GIFT:
        break;
    case MISSION_WIN_LORD:
        r = {OfficerGetMissionResult(kPlayer) * 10, 4};
        break;
    default:
        if (IsMeasuredMissionKind(kind)) {
            const MissionAmounts m = PlayerMissionAmounts(kind);
            r = {m.achieved, m.planned};
        }
        break;
    }
    r.expected = std::max(r.expected, 1u);
    return r;
}

uint32_t ReportMerit(const MissionReport& report, uint32_t weight) {
    return MissionMerit(report.expected, report.value, weight);
}

void ClearPlayerMission() { ClearMission(kPlayer); }
