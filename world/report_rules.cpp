/*
 * Turns the player's mission state into planned and achieved amounts, merit, penalties and reward
 * item kinds. PlayerMissionAmounts yields the pair that MissionMerit weighs; ReportItemWorth
 * grades a merit at its weight, and ReportRewardRow with ReportRewardItemKinds picks the item
 * kinds. Rank drives the penalties, because RankStep doubles with each rank and sets both the
 * merit floor and the scaled loss. Nothing is kept here between calls: merit, displeasure and
 * goods live behind the world accessors, so calling a penalty twice applies it twice.
 */
#include "world/report_rules.h"

#include <algorithm>

#include "engine/random.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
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
    {{MISSION_FIND_TALENT, MISSION_WIN_OFFICERS, MISSION_DIPLOMACY, MISSION_WIN_LORD}, {5, 10}},
    {{MISSION_SCOUT_HOLDING, MISSION_SURVEY_CLAN, kNoKind, kNoKind}, {7, kNoItemKind}},
    {{MISSION_LURE_PEOPLE, MISSION_SABOTAGE, kNoKind, kNoKind}, {6, kNoItemKind}},
    {{MISSION_BUY_RICE, MISSION_SELL_RICE, kNoKind, kNoKind}, {4, kNoItemKind}},
    {{MISSION_BUY_HORSES, MISSION_LAND_SURVEY, kNoKind, kNoKind}, {2, 10}},
    {{MISSION_BUY_GUNS, MISSION_BUY_CANNONS, kNoKind, kNoKind}, {1, kNoItemKind}},
    {{MISSION_FARMING, MISSION_WALLS, kNoKind, kNoKind}, {8, 10}},
    {{MISSION_COMMERCE, MISSION_GUARD_DUTY, kNoKind, kNoKind}, {3, kNoItemKind}},
    {{MISSION_MINING, MISSION_CONSCRIPTION, MISSION_TRAINING, kNoKind}, {0, kNoItemKind}},
    {{MISSION_PUBLIC_ORDER, MISSION_COURT_WORK, kNoKind, kNoKind}, {9, 10}},
};

}  // namespace

// Rank 1 gives 250, rank 3 gives 250 × 4 = 1000 and rank 9 gives 64000; higher ranks are clamped
// to 9.
uint32_t PlayerMeritFloor() { return 250 * RankStep(); }
uint32_t PlayerRankScaled(uint32_t n) { return n * RankStep(); }

uint32_t MissionMerit(uint32_t planned, uint32_t achieved, uint32_t weight) {
    // The flat 75 × W meets the formula exactly at achieved = 5 × planned, and the zero test
    // guards the division below. Planned 4, achieved 3 and weight 2 give 90 / 4 = 22.
    if (planned == 0 || uint64_t(5) * planned < achieved) return 75 * weight;
    return uint32_t(uint64_t(15) * weight * achieved / planned);
}

MeritPenalty ApplyMeritPenalty(uint32_t n, uint32_t rise) {
    const uint32_t merit = OfficerGetMerit(kPlayer);
    const uint32_t floor = PlayerMeritFloor();
    uint32_t d = PlayerRankScaled(n);
    MeritPenalty p{0, 0};
    // Testing d <= merit first keeps merit - d from wrapping. With floor 1000, merit 1100 and d
    // 200, the 900 left would be under the floor, so d becomes 100 and the displeasure rises.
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
    // The early return above keeps this subtraction from wrapping. Floor 1000 and merit 1100 cost
    // 100 / 5 = 20; an excess under 5 rounds down to no loss.
    const uint32_t after = OfficerSubMerit(kPlayer, (merit - floor) / 5);
    return merit > after ? merit - after : 0;
}

uint32_t ReportItemWorth(uint32_t f, uint32_t weight) {
    if (f < 30 * weight) return 0;
    // q is the merit of achieving exactly the plan, and the grades start at 2, 2.5, 3 and 3.5
    // times q; scaling by ten keeps the halves in integers. Weight 2 and f 100 compare 1000 with
    // 1050, then 900, and give 5.
    const uint64_t q = 15 * uint64_t(weight);
    const uint64_t ten = 10 * uint64_t(f);
    if (ten >= 35 * q) return 7;
    if (ten >= 30 * q) return 5;
    if (ten >= 25 * q) return 4;
    return 3;
}

int ReportRewardRow(uint32_t kind) {
    // Kind 0 pads the short rows, so without this test it would match a padding entry.
    if (kind == kNoKind) return -1;
    for (int row = 0; row < 10; ++row)
        for (uint8_t k : kRewardRows[row].kinds)
            if (k == kind) return row;
    return -1;
}

void ReportRewardItemKinds(int row, uint32_t* first, uint32_t* second) {
    *first = *second = kNoItemKind;
    // Accepts the -1 of ReportRewardRow directly: both kinds then stay 0xFF.
    if (row < 0 || row >= 10) return;
    *first = kRewardRows[row].items[0];
    *second = kRewardRows[row].items[1];
}

uint32_t PartnerResult(uint32_t kind, uint32_t c, uint32_t a) {
    // Drawn before the switch, so a kind outside the five also calls Random and then returns 0.
    const uint64_t draw = Random(c);
    uint64_t x = 0;
    switch (kind) {
    case MISSION_BUY_RICE:
        // Multiplying before dividing keeps the precision: c = 1200, a = 1 and a draw of 0 give
        // 4800 × 10 / 12 = 4000.
        x = (draw + 2 * uint64_t(c) * (a + 1)) * 10 / 12;
        break;
    case MISSION_SELL_RICE:
        x = (draw + 2 * uint64_t(c) * (a + 1)) * 4 / 30;
        break;
    case MISSION_BUY_HORSES:
        x = (uint64_t(c) * (a + 2) + draw) / 75;
        break;
    case MISSION_BUY_GUNS:
        x = (uint64_t(c) * (a + 2) + draw) / 120;
        break;
    case MISSION_BUY_CANNONS:
        x = (uint64_t(c) * (a + 2) + draw) / 2100;
        break;
    default:
        break;
    }
    return uint32_t(std::min<uint64_t>(x, kPartnerResultCeiling));
}

uint32_t IsMeasuredMissionKind(uint32_t kind) { return MissionKindHas(kind, MT_MEASURED) ? 1 : 0; }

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
        // A negative value would turn into a huge unsigned amount, so it counts as 0.
        return v < 0 ? 0u : uint32_t(v);
    };
    switch (kind) {
    case MISSION_FIND_TALENT:
        return {100, r};
    case MISSION_SCOUT_HOLDING:
        return {4, HoldingIntelSum(t)};
    case MISSION_LURE_PEOPLE:
        return {4, r};
    case MISSION_BUY_RICE:
        return {n * 25 / 10, value(1)};
    case MISSION_SELL_RICE:
        return {n * 4 / 10, value(0)};
    case MISSION_BUY_HORSES:
        // An amount of 1000 plans 40, and one under 25 plans 0, which MissionMerit treats apart.
        return {n / 25, r};
    case MISSION_BUY_GUNS:
        return {n / 40, r};
    case MISSION_BUY_CANNONS:
        return {n / 1000, r};
    case MISSION_FARMING:
        return {n / 400, r};
    case MISSION_COMMERCE:
    case MISSION_COURT_WORK:
        return {n / 1500, r};
    case MISSION_MINING:
    case MISSION_PUBLIC_ORDER:
        return {n / 1200, r};
    case MISSION_WALLS:
        // The + 1 keeps the divisor above zero at scale 0; amount 1200 at scale 2 plans 1200 / 600
        // = 2.
        return {n / ((HoldingGetScale(t) + 1) * 200), r};
    case MISSION_LAND_SURVEY:
        return {n / 300, r};
    case MISSION_SABOTAGE:
        return {n / 2, r};
    // The target is a clan here, not a holding, so the levels of all its holdings are added up.
    case MISSION_SURVEY_CLAN: {
        uint32_t sum = 0;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetOwnerClan(h) == t) sum += HoldingIntelSum(h);
        return {8, sum};
    }
    case MISSION_DIPLOMACY:
    case MISSION_COURT_GIFT:
    case MISSION_ESCORT_ENVOY:
    case MISSION_WIN_LORD:
        return {1, r};
    case MISSION_WIN_OFFICERS:
        return {64, r};
    case MISSION_CONSCRIPTION:
        return {n / 10, r};
    case MISSION_TRAINING:
        // The + 1 allows for a holding without soldiers; amount 1000 with 399 soldiers plans 40000
        // / 400 = 100.
        return {n * 40 / (HoldingGetSoldiers(t) + 1), r};
    default:
        return {1, 1};
    }
}

void AddMissionGoods(uint32_t h, uint32_t kind, uint32_t amount) {
    switch (kind) {
    case MISSION_BUY_RICE:
        HoldingAddArmyRice(h, amount);
        break;
    case MISSION_SELL_RICE:
        HoldingAddWarFunds(h, amount);
        break;
    case MISSION_BUY_HORSES:
        HoldingAddHorses(h, amount);
        break;
    case MISSION_BUY_GUNS:
        HoldingAddGuns(h, amount);
        break;
    case MISSION_BUY_CANNONS:
        HoldingAddCannons(h, amount);
        break;
    default:
        break;
    }
}
