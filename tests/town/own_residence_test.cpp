#include "town/own_residence.h"

#include <gtest/gtest.h>

#include "tests/world/map_fixture.h"
#include "world/person.h"

namespace {

TEST(Treasury, LimitsKeepBothSidesWithinTheCeiling) {
    struct Case {
        uint32_t purse, treasury, deposit, withdraw;
    } cases[] = {
        {100, 200, 100, 200},       // they fit: all of either side
        {5, 200, 0, 200},           // less than 1 贯 to deposit
        {500, 999995, 0, 999500},   // the treasury is full
        {500, 0, 500, 0},           // an empty treasury
        {100, 999985, 10, 999900},  // the receiving side's room, in whole 贯
        {999985, 100, 999900, 10},  // the purse's room
        {999995, 100, 999900, 0},   // a full purse takes nothing more
        {kMostMoney, kMostMoney, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DepositLimit(c.purse, c.treasury), c.deposit) << c.purse << " / " << c.treasury;
        EXPECT_EQ(WithdrawLimit(c.purse, c.treasury), c.withdraw) << c.purse << " / " << c.treasury;
        EXPECT_LE(c.treasury + DepositLimit(c.purse, c.treasury), kMostMoney);
        EXPECT_LE(c.purse + WithdrawLimit(c.purse, c.treasury), kMostMoney);
    }
}

TEST(Rest, DaysUntilTheCouncil) {
    EXPECT_EQ(RestDaysUntilCouncil(255), 10u);  // no duty
    EXPECT_EQ(RestDaysUntilCouncil(8), 3u);
    EXPECT_EQ(RestDaysUntilCouncil(30), 25u);
    EXPECT_EQ(RestDaysUntilCouncil(5), 0u);
    EXPECT_EQ(RestDaysUntilCouncil(0), 0u);  // never a day count below zero
}

class Reports : public WorldFixture {};

TEST_F(Reports, SortedByRankHighestFirstNotStable) {
    PersonSetRank(11, 1);  // A
    PersonSetRank(12, 1);  // B
    PersonSetRank(13, 2);  // C
    uint16_t list[] = {11, 12, 13};
    SortByRankDescending(list, 3);
    EXPECT_EQ(list[0], 13);
    EXPECT_EQ(list[1], 12);  // the swap put A behind B
    EXPECT_EQ(list[2], 11);
}

}  // namespace
