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
    const world_year::YearTally year = world_year::RunYear();
    EXPECT_EQ(year.broken, "");
    EXPECT_GT(year.armyDays, 0u);
    EXPECT_GT(year.siegeDays, 0u);
    EXPECT_GT(year.taken, 0u);
}

}  // namespace
