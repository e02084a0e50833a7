// A year of the world: twelve clans on one land, their seats, holdings and
// province lords, the daily army step, the clan of the day and the lords'
// duties called day after day with the day end's clearing; every invariant
// holds each day and the armies take holdings.
#include <gtest/gtest.h>

#include <string>

#include "simulation/army_orders.h"
#include "simulation/clan_turn.h"
#include "tests/simulation/armies_fixture.h"
#include "tests/simulation/world_year.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/invariants.h"
#include "world/officer.h"

namespace {

class WorldYearTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        world_year::BuildTwelveClans();
    }
};

TEST_F(WorldYearTest, ArmiesMarchBesiegeAndTakeHoldingsWithNoBrokenInvariant) {
    ASSERT_EQ(CheckWorldInvariants(), std::vector<std::string>{});
    uint32_t owners[HOLDING_COUNT];
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) owners[h] = HoldingGetOwnerClan(h);
    uint32_t armyDays = 0;
    uint32_t siegeDays = 0;
    for (uint32_t day = 0; day < 360; ++day) {
        world_year::RunDay(day);
        for (uint32_t a = 1; a < ARMY_COUNT; ++a) {
            armyDays += ArmyIsActive(a);
            siegeDays += ArmyIsActive(a) && ArmyGetPhase(a) == 2;
        }
        const std::vector<std::string> broken = CheckWorldInvariants();
        ASSERT_TRUE(broken.empty()) << "day " << day << ": " << broken[0];
    }
    uint32_t taken = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) taken += HoldingGetOwnerClan(h) != owners[h];
    EXPECT_GT(armyDays, 0u);
    EXPECT_GT(siegeDays, 0u);
    EXPECT_GT(taken, 0u);
}

}  // namespace
