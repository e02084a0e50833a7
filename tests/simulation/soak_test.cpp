// The generated world of each mode runs its whole 38 years: every day the
// full day pass, and after each day the world invariant checker. The armies
// march and the clans act; the time limit ends the game on its last day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/day_pass.h"
#include "tests/simulation/generated_world_fixture.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/invariants.h"

namespace {

using SoakTest = generated_world::GeneratedWorldTest;

uint32_t ActiveArmies() {
    uint32_t n = 0;
    for (uint32_t a = 1; a < ARMY_COUNT; ++a) n += ArmyIsActive(a) ? 1 : 0;
    return n;
}

TEST_P(SoakTest, ThirtyEightYearsKeepTheWorldWholeAndEndAtTheTimeLimit) {
    LoadWorld(GetParam());
    uint32_t days = 0, armyDays = 0, changedOwners = 0;
    std::vector<uint32_t> owners(HOLDING_COUNT);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) owners[h] = HoldingGetOwnerClan(h);
    while (GameStateGetScene() == SCENE_TOWN && days < 38 * 360 + 1) {
        RunDayPass();
        ++days;
        armyDays += ActiveArmies() != 0;
        const std::vector<std::string> broken = CheckWorldInvariants();
        ASSERT_TRUE(broken.empty()) << "day " << days << ": " << broken.front();
    }
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) changedOwners += owners[h] != HoldingGetOwnerClan(h);
    EXPECT_EQ(days, 38u * 360u);
    EXPECT_EQ(GameStateGetYearIndex(), 38u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_GT(armyDays, 0u) << "no army marched in 38 years";
    RecordProperty("army_days", int(armyDays));
    RecordProperty("holdings_changed_hands", int(changedOwners));
}

INSTANTIATE_TEST_SUITE_P(BothModes, SoakTest, ::testing::Values(0u, 1u));

}  // namespace
