#include "battle/unit_orders.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "battle/battle_formulas.h"
#include "battle/battle_records.h"
#include "engine/random.h"

uint8_t BattleTurnOrder[10] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

namespace {

constexpr uint32_t kPolicyAwait = 2, kPolicyRetreat = 3;

struct NightPlan {
    uint32_t action = NIGHT_REST;
    uint32_t unit = BATTLE_NO_ID;
};
NightPlan gNightPlans[BATTLE_SIDE_COUNT];

// How far forward a unit stands for its side: the larger, the further.
int32_t Advance(uint32_t side, uint32_t unit) {
    const int32_t y = BattleUnitGetCell(unit).y;
    return BattleIsPlayerSide(side) ? -y : y;
}

}  // namespace

void SortUnitsByRow(uint32_t side, uint8_t* list, uint32_t count, uint32_t rearFirst) {
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j) {
            const int32_t at = Advance(side, list[i]), later = Advance(side, list[j]);
            if (rearFirst ? later < at : later > at) std::swap(list[i], list[j]);
        }
}

void FieldBuildTurnOrder() {
    std::fill(std::begin(BattleTurnOrder), std::end(BattleTurnOrder), uint8_t(255));
    uint8_t units[BATTLE_SIDE_COUNT][BATTLE_SIDE_UNITS] = {};
    uint32_t initiative[BATTLE_SIDE_COUNT][BATTLE_SIDE_UNITS] = {};
    uint32_t counts[BATTLE_SIDE_COUNT] = {};
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        uint32_t list[BATTLE_UNIT_COUNT];
        const uint32_t n = std::min(BattleListActiveUnits(side, list), BATTLE_SIDE_UNITS);
        for (uint32_t i = 0; i < n; ++i) units[side][i] = uint8_t(list[i]);
        const uint32_t policy = BattleSideGetPolicy(side);
        SortUnitsByRow(side, units[side], n, policy == kPolicyAwait || policy == kPolicyRetreat);
        for (uint32_t i = 0; i < n; ++i) initiative[side][i] = UnitInitiative(units[side][i]);
        counts[side] = n;
    }
    uint32_t at = 0;
    for (uint32_t k = 0; k < BATTLE_SIDE_UNITS; ++k) {
        const bool first = k < counts[0], second = k < counts[1];
        if (!first && !second) break;
        if (first && second) {
            uint32_t a = Random(initiative[0][k] & 0xFFFF);
            uint32_t b = Random(initiative[1][k] & 0xFFFF);
            if (a == b) (Random(2) != 0 ? a : b) += 1;
            const bool sideZeroFirst = a > b;
            BattleTurnOrder[at++] = units[sideZeroFirst ? 0 : 1][k];
            BattleTurnOrder[at++] = units[sideZeroFirst ? 1 : 0][k];
        } else {
            BattleTurnOrder[at++] = units[first ? 0 : 1][k];
        }
    }
}

void NightSetAction(uint32_t side, uint32_t action) {
    if (BattleSideValid(side)) gNightPlans[side].action = action;
}
uint32_t NightGetAction(uint32_t side) { return BattleSideValid(side) ? gNightPlans[side].action : BATTLE_NO_ID; }
void NightSetUnit(uint32_t side, uint32_t unit) {
    if (BattleSideValid(side)) gNightPlans[side].unit = unit;
}
uint32_t NightGetUnit(uint32_t side) { return BattleSideValid(side) ? gNightPlans[side].unit : BATTLE_NO_ID; }

void NightPlansClear() {
    for (NightPlan& plan : gNightPlans) plan = NightPlan{};
}
