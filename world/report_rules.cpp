#include "world/report_rules.h"

#include <algorithm>

#include "engine/random.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoItemKind = 0xFF;

// 2^(R − 1), rank 0 counting as 1.
uint32_t RankStep() { return 1u << (std::clamp(PersonGetRank(kPlayer), 1u, 9u) - 1); }

struct RewardRow {
    uint8_t kinds[4];
    uint8_t items[2];
};
constexpr uint8_t kNoKind = 0;
constexpr RewardRow kRewardRows[10] = {
    {{3, 25, 21, 33}, {5, 10}},
    {{4, 20, kNoKind, kNoKind}, {7, kNoItemKind}},
    {{5, 19, kNoKind, kNoKind}, {6, kNoItemKind}},
    {{7, 8, kNoKind, kNoKind}, {4, kNoItemKind}},
    {{9, 18, kNoKind, kNoKind}, {2, 10}},
    {{10, 11, kNoKind, kNoKind}, {1, kNoItemKind}},
    {{12, 15, kNoKind, kNoKind}, {8, 10}},
    {{13, 16, kNoKind, kNoKind}, {3, kNoItemKind}},
    {{14, 26, 27, kNoKind}, {0, kNoItemKind}},
    {{17, 24, kNoKind, kNoKind}, {9, 10}},
};

}  // namespace

uint32_t PlayerMeritFloor() { return 250 * RankStep(); }
uint32_t PlayerRankScaled(uint32_t n) { return n * RankStep(); }

uint32_t MissionMerit(uint32_t planned, uint32_t achieved, uint32_t weight) {
    if (planned == 0 || uint64_t(5) * planned < achieved) return 75 * weight;
    return uint32_t(uint64_t(15) * weight * achieved / planned);
}

MeritPenalty ApplyMeritPenalty(uint32_t n, uint32_t rise) {
    const uint32_t merit = OfficerGetMerit(kPlayer);
    const uint32_t floor = PlayerMeritFloor();
    uint32_t d = PlayerRankScaled(n);
    MeritPenalty p{0, 0};
    if (d <= merit && merit - d < floor) {
        p.rise = rise;
        PlayerStateAddLordDispleasure(rise);
        d = merit > floor ? merit - floor : 0;
    }
    const uint32_t after = OfficerSubMerit(kPlayer, d);
    p.lost = merit > after ? merit - after : 0;
    return p;
}

uint32_t ApplyIdleDutyPenalty() {
    const uint32_t merit = OfficerGetMerit(kPlayer);
    const uint32_t floor = PlayerMeritFloor();
    if (merit <= floor) {
        PlayerStateAddLordDispleasure(10);
        return 0;
    }
    PlayerStateAddLordDispleasure(5);
    const uint32_t after = OfficerSubMerit(kPlayer, (merit - floor) / 5);
    return merit > after ? merit - after : 0;
}

uint32_t ReportItemWorth(uint32_t f, uint32_t weight) {
    if (f < 30 * weight) return 0;
    const uint64_t q = 15 * uint64_t(weight);
    const uint64_t ten = 10 * uint64_t(f);
    if (ten >= 35 * q) return 7;
    if (ten >= 30 * q) return 5;
    if (ten >= 25 * q) return 4;
    return 3;
}

int ReportRewardRow(uint32_t kind) {
    if (kind == kNoKind) return -1;
    for (int row = 0; row < 10; ++row)
        for (uint8_t k : kRewardRows[row].kinds)
            if (k == kind) return row;
    return -1;
}

void ReportRewardItemKinds(int row, uint32_t* first, uint32_t* second) {
    *first = *second = kNoItemKind;
    if (row < 0 || row >= 10) return;
    *first = kRewardRows[row].items[0];
    *second = kRewardRows[row].items[1];
}

uint32_t PartnerResult(uint32_t kind, uint32_t c, uint32_t a) {
    const uint64_t draw = Random(c);
    uint64_t x = 0;
    switch (kind) {
    case 7:
        x = (draw + 2 * uint64_t(c) * (a + 1)) * 10 / 12;
        break;
    case 8:
        x = (draw + 2 * uint64_t(c) * (a + 1)) * 4 / 30;
        break;
    case 9:
        x = (uint64_t(c) * (a + 2) + draw) / 75;
        break;
    case 10:
        x = (uint64_t(c) * (a + 2) + draw) / 120;
        break;
    case 11:
        x = (uint64_t(c) * (a + 2) + draw) / 2100;
        break;
    default:
        break;
    }
    return uint32_t(std::min<uint64_t>(x, kPartnerResultCeiling));
}

uint32_t IsMeasuredMissionKind(uint32_t kind) {
    return (kind >= 3 && kind <= 27 && kind != 6 && kind != 16) || kind == 33 ? 1 : 0;
}

uint32_t HoldingIntelSum(uint32_t h) {
    if (HoldingGetIntelTimer(h) == 0) return 0;
    return HoldingGetIntelTown(h) + HoldingGetIntelGarrison(h) + HoldingGetIntelStores(h);
}

MissionAmounts PlayerMissionAmounts(uint32_t kind) {
    const uint32_t n = OfficerGetMissionAmount(kPlayer);
    const uint32_t r = OfficerGetMissionResult(kPlayer);
    const uint32_t t = OfficerGetMissionTarget(kPlayer);
    auto value = [](uint32_t i) {
        const int32_t v = PlayerStateGetMissionValue(i);
        return v < 0 ? 0u : uint32_t(v);
    };
    switch (kind) {
    case 3:
        return {100, r};
    case 4:
        return {4, HoldingIntelSum(t)};
    case 5:
        return {4, r};
    case 7:
        return {n * 25 / 10, value(1)};
    case 8:
        return {n * 4 / 10, value(0)};
    case 9:
        return {n / 25, r};
    case 10:
        return {n / 40, r};
    case 11:
        return {n / 1000, r};
    case 12:
        return {n / 400, r};
    case 13:
    case 24:
        return {n / 1500, r};
    case 14:
    case 17:
        return {n / 1200, r};
    case 15:
        return {n / ((HoldingGetScale(t) + 1) * 200), r};
    case 18:
        return {n / 300, r};
    case 19:
        return {n / 2, r};
    case 20: {
        uint32_t sum = 0;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetOwnerClan(h) == t) sum += HoldingIntelSum(h);
        return {8, sum};
    }
    case 21:
    case 22:
    case 23:
    case 33:
        return {1, r};
    case 25:
        return {64, r};
    case 26:
        return {n / 10, r};
    case 27:
        return {n * 40 / (HoldingGetSoldiers(t) + 1), r};
    default:
        return {1, 1};
    }
}

void AddMissionGoods(uint32_t h, uint32_t kind, uint32_t amount) {
    switch (kind) {
    case 7:
        HoldingAddArmyRice(h, amount);
        break;
    case 8:
        HoldingAddWarFunds(h, amount);
        break;
    case 9:
        HoldingAddHorses(h, amount);
        break;
    case 10:
        HoldingAddGuns(h, amount);
        break;
    case 11:
        HoldingAddCannons(h, amount);
        break;
    default:
        break;
    }
}
