/*
 * Checks the gift rules against tables of worked cases: how well an item pleases, what intimacy or
 * loyalty it brings, and the gain of a tea party. The gain tests take the liking from their table
 * rather than from GiftLikingOf, so the two steps are checked apart. Appraised items give exact
 * numbers, while unappraised ones involve a random draw, so those tests compare the lowest and
 * highest of many results.
 */
#include "town/gift_rule.h"

#include <gtest/gtest.h>

#include "engine/random.h"
#include "world/item.h"

namespace {

// The six fields are all plain numbers, so a swapped pair would still compile; keep the order of
// GiftTaste.
GiftTaste Taste(uint32_t preferred, uint32_t greed, uint32_t drinking, uint32_t r, uint32_t f, uint32_t charm) {
    return {preferred, greed, drinking, r, f, charm};
}

TEST(GiftRule, LikingByClassAndTrait) {
    // Arms, art, books and foreign goods go by the preferred value, treasure by greed (0 likes, 2
    // dislikes) and drink by drinking (0 dislikes, 2 likes). The commoner column differs only in
    // the art and foreign rows, where neutral becomes disliked.
    struct Case {
        uint32_t itemClass, preferred, greed, drinking;
        GiftLiking residence, commoner;
    } cases[] = {
        {ITEM_ARMS, 0, 1, 1, GIFT_LIKED, GIFT_LIKED},           {ITEM_ART, 0, 1, 1, GIFT_NEUTRAL, GIFT_DISLIKED},
        {ITEM_BOOK, 2, 1, 1, GIFT_LIKED, GIFT_LIKED},           {ITEM_FOREIGN, 1, 1, 1, GIFT_NEUTRAL, GIFT_DISLIKED},
        {ITEM_TREASURE, 0, 0, 1, GIFT_LIKED, GIFT_LIKED},       {ITEM_TREASURE, 0, 1, 1, GIFT_NEUTRAL, GIFT_NEUTRAL},
        {ITEM_TREASURE, 0, 2, 1, GIFT_DISLIKED, GIFT_DISLIKED}, {ITEM_DRINK, 0, 1, 0, GIFT_DISLIKED, GIFT_DISLIKED},
        {ITEM_DRINK, 0, 1, 1, GIFT_NEUTRAL, GIFT_NEUTRAL},      {ITEM_DRINK, 0, 1, 2, GIFT_LIKED, GIFT_LIKED},
    };
    for (const Case& c : cases) {
        const GiftItem item{c.itemClass, 3, true};
        const GiftTaste taste = Taste(c.preferred, c.greed, c.drinking, 1, 1, 5);
        EXPECT_EQ(GiftLikingOf(item, taste, kResidenceGift), c.residence) << c.itemClass;
        // Rewards share the residence column, so a change that splits these two variants fails
        // here.
        EXPECT_EQ(GiftLikingOf(item, taste, kRetainerReward), c.residence) << c.itemClass;
        EXPECT_EQ(GiftLikingOf(item, taste, kCommonerGift), c.commoner) << c.itemClass;
    }
}

// Appraised cells: exact; liking, greed, worth, charm, affinity -> G.
TEST(GiftRule, IntimacyGainAppraised) {
    // f is the affinity, and c equals the charm: the first row is 6 + 9 + 10 + 5 = 30, and worth 5
    // puts 25 in place of 9 for 46. c' is 4 at charm 9 and 3 at charm 8, but 0 at charm 3, so low
    // charm takes nothing away.
    struct Case {
        GiftLiking liking;
        uint32_t greed, worth, charm, affinity, gain;
    } cases[] = {
        {GIFT_LIKED, 0, 3, 6, 2, 30},    // c + 3w + 5f + 5
        {GIFT_LIKED, 0, 5, 6, 2, 46},    // c + w² + 5f + 5
        {GIFT_LIKED, 1, 3, 6, 2, 21},    // c + 2w + 3f + 3
        {GIFT_LIKED, 1, 5, 6, 2, 35},    // c + w(w − 1) + 3f + 3
        {GIFT_LIKED, 2, 3, 6, 2, 12},    // c + w + f + 1
        {GIFT_LIKED, 2, 4, 6, 2, 17},    // c + w(w − 2) + f + 1
        {GIFT_NEUTRAL, 0, 5, 8, 1, 21},  // c' + 2w + 3f + 5
        {GIFT_NEUTRAL, 1, 5, 3, 1, 10},  // c' (0) + w + 2f + 3
        {GIFT_NEUTRAL, 2, 7, 9, 3, 15},  // c' + w + f + 1
        {GIFT_DISLIKED, 0, 2, 9, 1, 7},  // f + w + 4
        {GIFT_DISLIKED, 1, 6, 9, 0, 8},  // f + w + 2
        {GIFT_DISLIKED, 2, 0, 9, 3, 4},  // f + w + 1
    };
    for (const Case& c : cases) {
        const GiftTaste taste = Taste(0, c.greed, 0, 0, c.affinity, c.charm);
        EXPECT_EQ(GiftIntimacyGain(c.liking, {ITEM_ARMS, c.worth, true}, taste, kResidenceGift), c.gain)
            << c.liking << " greed " << c.greed << " worth " << c.worth;
    }
}

// Unappraised cells draw one number: the bounds over many draws.
TEST(GiftRule, IntimacyGainUnappraisedRanges) {
    // Rn is a draw from 0 to n - 1: the first row is 8 + (0 to 4) + 4 * 2, so 16 to 20. Worth is
    // in none of these formulas.
    struct Case {
        GiftLiking liking;
        uint32_t greed;
        GiftVariant variant;
        uint32_t low, high;  // charm 8, affinity 1
    } cases[] = {
        {GIFT_LIKED, 0, kResidenceGift, 16, 20},                                             // c + R5 + 4(f + 1)
        {GIFT_LIKED, 2, kResidenceGift, 10, 14},                                             // c + R5 + f + 1
        {GIFT_NEUTRAL, 0, kResidenceGift, 9, 11},                                            // c' + R3 + 3(f + 1)
        {GIFT_NEUTRAL, 2, kResidenceGift, 5, 7},                                             // c' + R3 + f + 1
        {GIFT_NEUTRAL, 2, kCommonerGift, 6, 8},                                              // c' + f + 2 + R3
        {GIFT_NEUTRAL, 2, kRetainerReward, 6, 8}, {GIFT_DISLIKED, 0, kResidenceGift, 2, 4},  // f + 1 + R3
        {GIFT_DISLIKED, 1, kResidenceGift, 2, 3},                                            // f + 1 + R2
        {GIFT_DISLIKED, 2, kResidenceGift, 2, 2},                                            // f + 1
    };
    for (const Case& c : cases) {
        // The same seed for each case makes its 200 draws repeatable and independent of the cases
        // before it.
        RandomSetSeedForTesting(kRandomStartSeed);
        uint32_t low = 999, high = 0;
        for (int n = 0; n < 200; ++n) {
            const uint32_t g =
                GiftIntimacyGain(c.liking, {ITEM_ARMS, 5, false}, Taste(0, c.greed, 0, 0, 1, 8), c.variant);
            low = std::min(low, g);
            high = std::max(high, g);
        }
        // Both ends must be met exactly, so a range that is too narrow fails just like one that is
        // too wide.
        EXPECT_EQ(low, c.low) << c.liking << " greed " << c.greed;
        EXPECT_EQ(high, c.high) << c.liking << " greed " << c.greed;
    }
}

TEST(GiftRule, LoyaltyChangeAppraised) {
    // Only liking, r and worth vary. The two variants part only for a liked gift at r 3: worth 6
    // brings 24 in a residence but 18 as a reward, and worth 3 brings 5 against 0.
    struct Case {
        GiftLiking liking;
        uint32_t r, worth, residence, retainer;
    } cases[] = {
        {GIFT_LIKED, 0, 3, 14, 14},  {GIFT_LIKED, 0, 5, 25, 25},  {GIFT_LIKED, 1, 2, 8, 8},
        {GIFT_LIKED, 1, 5, 20, 20},  {GIFT_LIKED, 2, 3, 5, 5},    {GIFT_LIKED, 2, 6, 24, 24},
        {GIFT_LIKED, 3, 3, 5, 0},    {GIFT_LIKED, 3, 6, 24, 18},  {GIFT_NEUTRAL, 0, 5, 14, 14},
        {GIFT_NEUTRAL, 1, 1, 4, 4},  {GIFT_NEUTRAL, 3, 7, 8, 8},  {GIFT_DISLIKED, 0, 1, 4, 4},
        {GIFT_DISLIKED, 1, 6, 7, 7}, {GIFT_DISLIKED, 2, 0, 0, 0}, {GIFT_DISLIKED, 3, 4, 4, 4},
    };
    for (const Case& c : cases) {
        const GiftTaste taste = Taste(0, 1, 1, c.r, 0, 5);
        const GiftItem item{ITEM_ARMS, c.worth, true};
        EXPECT_EQ(GiftLoyaltyChange(c.liking, item, taste, kResidenceGift), c.residence)
            << c.liking << " r " << c.r << " worth " << c.worth;
        EXPECT_EQ(GiftLoyaltyChange(c.liking, item, taste, kRetainerReward), c.retainer)
            << c.liking << " r " << c.r << " worth " << c.worth;
    }
}

TEST(GiftRule, LoyaltyChangeUnappraisedRanges) {
    // Item class and worth are the same in all rows. At r 0 a liked reward can reach 8, where the
    // residence gift stops at 7.
    struct Case {
        GiftLiking liking;
        uint32_t r;
        GiftVariant variant;
        uint32_t low, high;
    } cases[] = {
        {GIFT_LIKED, 0, kResidenceGift, 4, 7},    {GIFT_LIKED, 0, kRetainerReward, 4, 8},
        {GIFT_LIKED, 1, kResidenceGift, 2, 6},    {GIFT_LIKED, 3, kResidenceGift, 0, 4},
        {GIFT_NEUTRAL, 0, kResidenceGift, 3, 6},  {GIFT_NEUTRAL, 1, kResidenceGift, 1, 4},
        {GIFT_NEUTRAL, 2, kResidenceGift, 0, 2},  {GIFT_DISLIKED, 0, kResidenceGift, 3, 5},
        {GIFT_DISLIKED, 1, kResidenceGift, 2, 4}, {GIFT_DISLIKED, 3, kResidenceGift, 0, 2},
    };
    for (const Case& c : cases) {
        RandomSetSeedForTesting(kRandomStartSeed);
        uint32_t low = 999, high = 0;
        for (int n = 0; n < 200; ++n) {
            const uint32_t l = GiftLoyaltyChange(c.liking, {ITEM_ART, 6, false}, Taste(0, 1, 1, c.r, 0, 5), c.variant);
            low = std::min(low, l);
            high = std::max(high, l);
        }
        EXPECT_EQ(low, c.low) << c.liking << " r " << c.r;
        EXPECT_EQ(high, c.high) << c.liking << " r " << c.r;
    }
}

TEST(GiftRule, TeaPartyGain) {
    // The divisions drop their remainder: the third row is 39 / 2 = 19, plus 4, so 23. The last
    // two rows share their first four arguments and give 7 / 7 + 2 = 3 and 8 / 4 + 3 = 5.
    EXPECT_EQ(TeaPartyGain(1, 2, 5, 2, 6, 0), 3u);
    EXPECT_EQ(TeaPartyGain(0, 0, 0, 0, 0, 0), 1u);  // never 0
    EXPECT_EQ(TeaPartyGain(2, 3, 7, 3, 9, 3), (9u + 21 + 9) / 2 + 4);
    EXPECT_EQ(TeaPartyGain(0, 1, 4, 1, 2, 1), (1u + 4 + 2) / 7 + 2);
    EXPECT_EQ(TeaPartyGain(0, 1, 4, 1, 3, 2), (1u + 4 + 3) / 4 + 3);
}

}  // namespace
