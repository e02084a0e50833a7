/*
 * Checks the chance of a haggling plea and the largest count a purchase may have.
 */
#include "town/haggling.h"

#include <gtest/gtest.h>

namespace {

TEST(Haggling, PleaChancesByPleaAndLevel) {
    // A plea at its own level has 70, plus 10 per level above; selling lifts only the third plea,
    // to 100.
    struct Case {
        uint32_t plea, level;
        bool selling;
        uint32_t chance;
    } cases[] = {
        {1, 1, false, 70}, {1, 2, false, 80}, {1, 3, false, 90}, {2, 2, false, 70}, {2, 3, false, 80},
        {3, 3, false, 70}, {3, 3, true, 100}, {1, 3, true, 90},  {2, 3, true, 80},  {1, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PleaSuccessChance(c.plea, c.level, c.selling), c.chance) << c.plea << " " << c.level << c.selling;
}

TEST(Haggling, PurchaseCountLimit) {
    // The smaller of money / price and 99 less the last argument.
    EXPECT_EQ(PurchaseCountLimit(1000, 30, 0), 33u);
    EXPECT_EQ(PurchaseCountLimit(100000, 30, 10), 89u);
    EXPECT_EQ(PurchaseCountLimit(5, 0, 10), 89u);  // a free item: the count alone limits
    EXPECT_EQ(PurchaseCountLimit(5, 0, 99), 0u);
    EXPECT_EQ(PurchaseCountLimit(29, 30, 0), 0u);
}

}  // namespace
