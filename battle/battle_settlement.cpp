#include "battle/battle_settlement.h"

#include "battle/battle_records.h"
#include "world/army.h"

namespace {

constexpr uint32_t kUndecided = 2, kLost = 3;

}  // namespace

void BattleSettle() {
    const uint32_t a = uint32_t(BattleGetSideArmy(0)), d = uint32_t(BattleGetSideArmy(1));
    switch (BattleGetResult()) {
    case BATTLE_FIELD_TIMEOUT:
        if (!BattleIsField()) break;
        ArmySetEngagement(a, kUndecided);
        ArmySetEngagement(d, kUndecided);
        break;
    case BATTLE_SIEGE_TIMEOUT:
        if (BattleIsSiege()) ArmySetEngagement(a, kLost);
        break;
    default:
        break;
    }
}
