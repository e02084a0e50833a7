#include "town/mission_report.h"

#include <algorithm>

#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoMission = 255;
constexpr uint32_t kBribeThreshold = 8;

uint32_t IntelSum(uint32_t holding) {
    if (HoldingGetIntelTimer(holding) == 0) return 0;
    return HoldingGetIntelTown(holding) + HoldingGetIntelGarrison(holding) + HoldingGetIntelStores(holding);
}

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
        if (HoldingGetOwnerClan(h) == clan && HoldingGetKind(h) != HOLDING_TOWN) sum += IntelSum(h);
    PlayerStateSetMissionValue(0, int32_t(sum));
    return sum;
}

uint32_t NonNegative(int32_t v) { return v < 0 ? 0 : uint32_t(v); }

}  // namespace

bool BribeSucceeds(uint32_t kan, uint32_t arithmetic) { return kan * arithmetic * arithmetic > kBribeThreshold; }

uint32_t DeputyDutyCountdown(uint32_t month, uint32_t day) { return 95 - 30 * (month % 3) - std::min(day, 29u); }

uint32_t AbandonMeritLoss(uint32_t rank, uint32_t merit) {
    // Rank 0 has no lower step: it counts as rank 1.
    const uint32_t d = 1u << (std::clamp(rank, 1u, 9u) - 1);
    if (merit <= 250 * d) return 0;
    return std::min(merit - 250 * d, 50 * d);
}

MissionReport ReadMissionReport(uint32_t kind) {
    const uint32_t result = OfficerGetMissionResult(kPlayer);
    const uint32_t amount = OfficerGetMissionAmount(kPlayer);
    const uint32_t target = OfficerGetMissionTarget(kPlayer);
    MissionReport r{0, 1};
    switch (kind) {
    case 3:
        ScoutFoundPersons();
        r = {result, 100};
        break;
    case 4:
        r = {IntelSum(target), 4};
        break;
    case 5:
        r = {result, 4};
        break;
    case 7:
        r = {NonNegative(PlayerStateGetMissionValue(1)), amount * 25 / 10};
        break;
    case 8:
        r = {NonNegative(PlayerStateGetMissionValue(0)), amount * 4 / 10};
        break;
    case 9:
        r = {result, amount / 25};
        break;
    case 10:
        r = {result, amount / 40};
        break;
    case 11:
        r = {result, amount / 1000};
        break;
    case 12:
        r = {result, amount / 400};
        break;
    case 13:
    case 24:
        r = {result, amount / 1500};
        break;
    case 14:
    case 17:
        r = {result, amount / 1200};
        break;
    case 15:
        r = {result, amount / ((HoldingGetScale(target) + 1) * 200)};
        break;
    case 18:
        r = {result, amount / 300};
        break;
    case 19:
        r = {result, amount / 2};
        break;
    case 20:
        r = {GatherClanIntel(target), 8};
        break;
    case 21:
    case 23:
        r = {result, 1};
        break;
    case 25:
        r = {result, 64};
        break;
    case 26:
        r = {result, amount / 10};
        break;
    case 27:
        r = {result, amount * 40 / (HoldingGetSoldiers(target) + 1)};
        break;
    case 33:
        r = {result * 10, 4};
        break;
    default:
        break;
    }
    r.expected = std::max(r.expected, 1u);
    return r;
}

uint32_t ReportMerit(const MissionReport& report, uint32_t weight) {
    if (uint64_t(5) * report.expected < report.value) return 75 * weight;
    return uint32_t(uint64_t(report.value) * weight * 15 / report.expected);
}

void ClearPlayerMission() {
    PersonSetOnMission(kPlayer, 0);
    OfficerSetMissionKind(kPlayer, kNoMission);
    OfficerSetMissionAmount(kPlayer, 0);
    OfficerSetMissionResult(kPlayer, 0);
    OfficerSetMissionDaysLeft(kPlayer, 0);
    PlayerStateSetMissionValue(0, 0);
    PlayerStateSetMissionValue(1, 0);
}
