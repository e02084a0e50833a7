/*
 * Checks the horse market's arithmetic on plain numbers, with no world or window set up: how
 * pleading lowers an offer, how likely a plea is to succeed, and when military ability, riding
 * level and war skills together rule out a lesson.
 */
#include "town/horse_market_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(HorseMarketRules, OffersAndPleaChances) {
    EXPECT_EQ(HorseOffer(1000, 0), 1000u);
    EXPECT_EQ(HorseOffer(1000, 2), 800u);  // two pleas at arithmetic 2: 80 %
    EXPECT_EQ(HorseOffer(1000, 3), 700u);
    // Each plea takes 10 % off and fractions are dropped: 15 × 90 / 100 = 13.5 gives 13.
    EXPECT_EQ(HorseOffer(15, 1), 13u);
    EXPECT_EQ(HorsePleaChance(1, 0), 70u);
    EXPECT_EQ(HorsePleaChance(3, 0), 90u);
    // 60 + 10 × arithmetic − 10 × pleas already made: 60 + 30 − 20 = 70.
    EXPECT_EQ(HorsePleaChance(3, 2), 70u);
    EXPECT_EQ(HorsePleaChance(2, 1), 70u);
    // A budget of 999 at 500 a batch buys one batch and keeps 499.
    EXPECT_EQ(999u / HorseOffer(500, 0) * 10, 10u);
    EXPECT_EQ(999u - 999u / HorseOffer(500, 0) * HorseOffer(500, 0), 499u);
}

TEST(HorseMarketRules, LessonRefusalByMilitaryAbility) {
    const WarSkillStanding none{{false, false, false}};
    const WarSkillStanding w1{{true, false, false}};
    const WarSkillStanding w2{{true, true, false}};
    const WarSkillStanding w3{{true, true, true}};
    struct Case {
        uint32_t military, level;
        WarSkillStanding war;
        // In these rows a refusal comes with a reached limit, but not the reverse: military 4,
        // level 0 and no war skill reaches the limit and is still accepted.
        bool refused, limit;
    } cases[] = {
        {4, 0, none, false, true}, {4, 0, w1, true, true},     {4, 1, none, true, true}, {5, 0, w3, false, true},
        {5, 1, none, true, true},  {6, 1, none, false, false}, {6, 2, none, true, true}, {6, 0, w2, false, true},
        {6, 1, w2, true, true},    {7, 1, w3, false, false},   {7, 2, none, true, true}, {8, 2, none, false, false},
        {8, 2, w3, true, true},    {8, 1, w3, false, false},   {9, 2, w3, false, false}, {15, 2, w3, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HorseLessonRefused(c.military, c.level, c.war), c.refused)
            << "military " << c.military << " level " << c.level;
        EXPECT_EQ(HorseLessonLimitReached(c.military, c.level, c.war), c.limit)
            << "military " << c.military << " level " << c.level;
    }
}

}  // namespace
