/*
 * Checks which message number sums up the intelligence held on a town.
 */
#include "town/hideout.h"

#include <gtest/gtest.h>

#include "tests/world/map_fixture.h"
#include "world/holding.h"

namespace {

class Hideout : public WorldFixture {};

TEST_F(Hideout, JudgementOfWhatIsKnown) {
    // A timer or town value of 0 gives 67 whatever the rest says. Holding 5 serves all cases, so
    // each one sets all four values.
    struct Case {
        uint32_t timer, town, garrison, stores, message;
    } cases[] = {
        {3, 2, 2, 2, 66}, {1, 2, 1, 2, 68}, {3, 1, 1, 1, 69}, {2, 2, 0, 0, 69},
        {3, 0, 1, 1, 67}, {0, 2, 2, 2, 67}, {3, 0, 0, 0, 67},
    };
    for (const Case& c : cases) {
        HoldingSetIntelTimer(5, c.timer);
        HoldingSetIntelTown(5, c.town);
        HoldingSetIntelGarrison(5, c.garrison);
        HoldingSetIntelStores(5, c.stores);
        EXPECT_EQ(JudgeIntelligence(5), c.message) << c.timer << c.town << c.garrison << c.stores;
    }
}

}  // namespace
