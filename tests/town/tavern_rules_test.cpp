/*
 * Checks the tavern's rules for trait words, drinking, rounds with a soldier, local sake and how
 * many bottles may be bought. Rules that draw random numbers are tested by seeding, making the
 * same draws in the test, then seeding again and calling the rule. The number, order and range of
 * draws inside those rules are therefore part of what is tested, and changing them breaks the
 * expectations.
 */
#include "town/tavern_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "tests/world/map_fixture.h"
#include "world/item.h"

namespace {

TEST(TavernTraitText, ThreeWordsForTwoBitTraits) {
    EXPECT_EQ(std::string(TavernTraitText(TAVERN_DRINKING, 1)), "喜欢喝酒的人");
    EXPECT_EQ(std::string(TavernTraitText(TAVERN_RIGHTEOUSNESS, 3)), "不受拉拢的人");
    EXPECT_EQ(std::string(TavernTraitText(TAVERN_OUTLOOK, 2)), "理想主义者");
    // A 2-bit field of 3 from data has no word.
    for (uint32_t trait : {TAVERN_DRINKING, TAVERN_TEMPER, TAVERN_BOLDNESS, TAVERN_GREED, TAVERN_OUTLOOK})
        EXPECT_EQ(std::string(TavernTraitText(trait, 3)), "") << trait;
    // Trait 6 lies beyond the known traits and gives an empty string, not a null pointer, which
    // std::string could not take.
    EXPECT_EQ(std::string(TavernTraitText(6, 0)), "");
}

// The cases fit a player who gets drunk when Random(201) exceeds his health. The draw is at most
// 200, so health 200 withstands every one of the 500 cups.
TEST(TavernDrinking, FirstCup) {
    RandomSetSeedForTesting(kRandomStartSeed);
    for (int k = 0; k < 500; ++k) EXPECT_FALSE(FirstCupMakesDrunk(200));
    // At health 0 only Random(201) = 0 keeps the player standing.
    for (uint32_t seed : {1u, 77u, 4242u, 99999u}) {
        RandomSetSeedForTesting(seed);
        const bool standing = Random(201) == 0;
        RandomSetSeedForTesting(seed);
        EXPECT_EQ(FirstCupMakesDrunk(0), !standing);
    }
}

TEST(TavernDrinking, SecondCupAlsoWhenABottleIsTooDear) {
    ResetWorldTables();
    uint8_t* sake = ItemRecord(184);
    // The price takes two bytes, low byte first, so this sets it to 3. A purse of 3 just pays and
    // leaves the outcome to the draws; a purse of 2 makes the player drunk whatever they are.
    sake[ITEM_OFF_PRICE] = 3;
    sake[ITEM_OFF_PRICE + 1] = 0;
    // At health 200 r1 = Random(50) can beat r2 = Random(200): compare with a purse that pays.
    for (uint32_t seed : {5u, 6u, 7u, 8u}) {
        RandomSetSeedForTesting(seed);
        // r1 has to be drawn before r2, as the rule does; swapped, the same seed would give other
        // values.
        const uint32_t r1 = Random(50);
        const uint32_t r2 = Random(200);
        RandomSetSeedForTesting(seed);
        EXPECT_EQ(SecondCupMakesDrunk(200, 3), r2 < r1);
        RandomSetSeedForTesting(seed);
        EXPECT_TRUE(SecondCupMakesDrunk(200, 2));
    }
}

// Half the sentiment, capped at 2: sentiment 3 gives stage 1, and 6 and 7 stay at stage 2.
TEST(TavernSoldier, StagesBySentiment) {
    const uint32_t expected[8] = {0, 0, 1, 1, 2, 2, 2, 2};
    for (uint32_t s = 0; s < 8; ++s) EXPECT_EQ(SoldierFirstStage(s), expected[s]) << s;
}

// Even the highest draw at stage 2 and sentiment 6 gives 80 + 20 = 100, which does not exceed half
// of health 200.
TEST(TavernSoldier, HealthyPlayerNeverPassesOut) {
    RandomSetSeedForTesting(kRandomStartSeed);
    for (uint32_t s = 0; s <= 7; ++s)
        for (uint32_t stage = 0; stage < 3; ++stage) EXPECT_FALSE(SoldierRoundPassesOut(stage, 200, s));
}

TEST(TavernSoldier, SentimentSevenCountsAsSix) {
    for (uint32_t seed : {3u, 30u, 300u}) {
        RandomSetSeedForTesting(seed);
        const bool six = SoldierRoundPassesOut(2, 120, 6);
        RandomSetSeedForTesting(seed);
        EXPECT_EQ(SoldierRoundPassesOut(2, 120, 7), six);
    }
    // Draw + 20 against 120 / 2 = 60: only draws of 41 and more (of 81) pass out.
    RandomSetSeedForTesting(9);
    const uint32_t draw = Random(81);
    RandomSetSeedForTesting(9);
    EXPECT_EQ(SoldierRoundPassesOut(2, 120, 6), draw + 20 > 60);
}

TEST(TavernSake, LocalSakeByProvince) {
    EXPECT_EQ(LocalSake(19, 0), 185u);
    EXPECT_EQ(LocalSake(57, 10), 186u);
    EXPECT_EQ(LocalSake(26, 99), 187u);
    EXPECT_EQ(LocalSake(29, 50), 188u);
    EXPECT_EQ(LocalSake(3, 90), 189u);
    // Province 3 has its sake only from 90 up; below that the result is ITEM_COUNT, one past the
    // last item, and must not be used as an item.
    EXPECT_EQ(LocalSake(3, 89), ITEM_COUNT);
}

// The limit is the smaller of what the purse pays for and the room left up to 99 bottles: 100 / 3
// gives 33, while 1000 / 3 would give 333 but 90 held leave room for 9.
TEST(TavernSake, CountLimit) {
    EXPECT_EQ(SakeCountLimit(100, 3, 0), 33u);
    EXPECT_EQ(SakeCountLimit(1000, 3, 90), 9u);
    EXPECT_EQ(SakeCountLimit(5, 0, 20), 79u);  // free sake: the room alone, no division by zero
    EXPECT_EQ(SakeCountLimit(5, 1, 99), 0u);
}

}  // namespace
