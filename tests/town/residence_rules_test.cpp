/*
 * Checks the number rules behind visits to a residence: gains and losses of intimacy, winning
 * people over, topics of talk, lessons, gifts and rumours. The functions take plain values, so
 * tables of literals are enough and no world is built. Where the draw is an argument, the tests
 * hit the exact edge of a rule. Where the function draws for itself, they call it many times and
 * check the smallest and largest result, or only the bounds.
 */
#include "town/residence_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/random.h"

namespace {

// The first argument is multiplied by a factor that depends on righteousness: 3, 5, 7 or 1 for
// intimacy, on top of a fixed 15, and 5, 3, 1 or 0 for loyalty. So from 0 to 2 one gain grows as
// the other shrinks, and 3 gives the least of both.
TEST(ResidenceRules, MedicineGainByRighteousness) {
    const uint32_t intimacy[4] = {3 * 4 + 15, 5 * 4 + 15, 7 * 4 + 15, 4 + 15};
    const uint32_t loyalty[4] = {20, 12, 4, 0};
    for (uint32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(MedicineIntimacyGain(4, r), intimacy[r]) << r;
        EXPECT_EQ(MedicineLoyaltyChange(4, r), loyalty[r]) << r;
    }
    EXPECT_EQ(MedicineIntimacyGain(0, 0), 15u);
}

TEST(ResidenceRules, SamuraiWinOver) {
    // Intimacy 1: Random(1) is 0 and draws nothing; 0 + 30 + 10 = 40.
    RandomSetSeedForTesting(kRandomStartSeed);
    const uint32_t draw = Random(1);
    EXPECT_EQ(RandomGetSeed(), kRandomStartSeed);
    EXPECT_TRUE(SamuraiWinOverSucceeds(draw, 3, 2, 1, 1, 19, false));   // against 10 + 10 + 19 = 39
    EXPECT_FALSE(SamuraiWinOverSucceeds(draw, 3, 2, 1, 1, 20, false));  // 40 is not above 40
    // The left side would be 98 + 30 + 15 = 143, far above the other, so this refusal and the next
    // come from the barring conditions and not from the sum.
    EXPECT_FALSE(SamuraiWinOverSucceeds(98, 3, 3, 3, 3, 0, false));     // righteousness 3 never
    EXPECT_FALSE(SamuraiWinOverSucceeds(98, 3, 3, 0, 3, 0, true));      // story protected never
    // 5 against 4. Counted at ten a step, as in the first call, affinity 3 would have made it 5
    // against 34.
    EXPECT_TRUE(SamuraiWinOverSucceeds(0, 0, 1, 0, 3, 4, false));       // affinity 3 adds nothing
}

// Here affinity lowers the bar by ten a step, from 70 at 0 to 40 at 3, whereas for a samurai an
// affinity of 3 drops out of the sum.
TEST(ResidenceRules, CommonerWinOver) {
    // 10 max(0, 4 − f) + 30 < draw + 5e + 2t
    EXPECT_FALSE(CommonerWinOverSucceeds(40, 3, 2, 0));  // 70 against 40 + 15 + 4 = 59
    EXPECT_TRUE(CommonerWinOverSucceeds(52, 3, 2, 0));   // 71 against 70
    EXPECT_FALSE(CommonerWinOverSucceeds(51, 3, 2, 0));  // 70 is not above 70
    EXPECT_TRUE(CommonerWinOverSucceeds(41, 0, 0, 3));   // affinity 3: above 40
}

TEST(ResidenceRules, DropIn) {
    EXPECT_TRUE(DropInHappens(24, 1, 2));  // 4 x 6
    EXPECT_FALSE(DropInHappens(25, 1, 2));
    EXPECT_TRUE(DropInHappens(0, 5, 5));  // 0 >= 0
    EXPECT_FALSE(DropInHappens(1, 5, 5));

    struct Case {
        uint32_t leaderIntimacy, temper, message, base, range;
    } cases[] = {{10, 0, 251, 18, 2}, {30, 1, 255, 12, 2}, {69, 2, 256, 12, 2}, {70, 2, 259, 6, 2}};
    // A set is sorted, so its first and last entries are the smallest and largest loss seen. The
    // message must be the same in every call; only the loss is drawn. The rows put 30 and 69 in
    // the middle band and 70 in the mildest.
    for (const Case& c : cases) {
        std::set<uint32_t> losses;
        for (int n = 0; n < 50; ++n) {
            const DropInWords w = DropInRebuke(1, 2, c.leaderIntimacy, c.temper);
            EXPECT_EQ(w.message, c.message);
            losses.insert(w.loss);
        }
        EXPECT_EQ(*losses.begin(), c.base) << c.leaderIntimacy;
        EXPECT_EQ(*losses.rbegin(), c.base + c.range - 1) << c.leaderIntimacy;
    }
    std::set<uint32_t> losses;
    // Five losses are possible here instead of two, so more calls are made to be practically sure
    // of meeting both ends.
    for (int n = 0; n < 80; ++n) {
        const DropInWords w = DropInRebuke(2, 0, 50, 1);
        EXPECT_EQ(w.message, 250u);
        losses.insert(w.loss);
    }
    EXPECT_EQ(*losses.begin(), 9u);  // (5 − 2) x 3 + Random(5)
    EXPECT_EQ(*losses.rbegin(), 13u);
}

// The subtraction has to stop at 0 before the result is raised to 1, since 5 - 19 in unsigned
// numbers would wrap to a huge intimacy.
TEST(ResidenceRules, IntimacyAfterLossNeverZero) {
    EXPECT_EQ(IntimacyAfterLoss(30, 12), 18u);
    EXPECT_EQ(IntimacyAfterLoss(12, 12), 1u);
    EXPECT_EQ(IntimacyAfterLoss(5, 19), 1u);  // floored at 0, then 1
}

// Three draws cover four categories by stepping over the leaning: a draw below it stands, the
// others move up by one. With leaning 1, draw 0 gives 0, draw 1 gives 2 and draw 2 gives 3.
TEST(ResidenceRules, PolicyHintNeverNamesTheLeaning) {
    const uint32_t expected[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    for (uint32_t l = 0; l < 4; ++l)
        for (uint32_t d = 0; d < 3; ++d) EXPECT_EQ(PolicyHintCategory(l, d), expected[l][d]) << l << " " << d;
}

TEST(ResidenceRules, LoreTopicsByMissionKind) {
    const uint32_t topics[][2] = {{1, 1},   {2, 2},   {3, 12},  {4, 17},  {5, 11},  {6, 3},   {7, 4},   {8, 5},
                                  {9, 7},   {10, 8},  {11, 9},  {12, 20}, {13, 21}, {14, 22}, {15, 23}, {17, 24},
                                  {18, 25}, {19, 26}, {20, 18}, {21, 15}, {23, 0},  {24, 16}, {25, 13}, {26, 10},
                                  {27, 27}, {28, 19}, {29, 28}, {30, 29}, {31, 31}, {33, 14}, {36, 30}};
    for (const auto& t : topics) EXPECT_EQ(LoreTopicOfMissionKind(t[0]), t[1]) << t[0];
    // These are the kinds up to 37 that the table leaves out, and 255 for no order; they have no
    // topic of their own, so one is drawn.
    for (uint32_t k : {0u, 16u, 22u, 32u, 34u, 35u, 37u, 255u}) EXPECT_EQ(LoreTopicOfMissionKind(k), kLoreDrawTopic);

    // Kind 3 has topic 12, as the next call shows, yet a first argument of 8 gets the general tip.
    EXPECT_EQ(WarriorLoreChoice(8, 3, 10, 0), kLoreGeneralTip);
    EXPECT_EQ(WarriorLoreChoice(4, 3, 10, 1), 12u);                // a kind with a topic, whatever the day
    EXPECT_EQ(WarriorLoreChoice(4, 255, 10, 2), kLoreGeneralTip);  // open kind, even day
    EXPECT_EQ(WarriorLoreChoice(4, 30, 10, 3), 29u);               // open kind, odd: 29-31, 36 keep theirs
    for (int n = 0; n < 40; ++n) {
        const uint32_t lord = WarriorLoreChoice(6, 0, 10, 3);
        EXPECT_GE(lord, 28u);
        EXPECT_LE(lord, 31u);
        EXPECT_LT(WarriorLoreChoice(4, 16, 10, 3), 32u);
    }
}

// A pair takes two neighbouring numbers, polite then familiar: the two pairs of topic 10 run from
// 1344 to 1347. The function returns how many entries it filled, and only those may be read, as
// the array keeps older pairs behind them.
TEST(ResidenceRules, LorePairs) {
    LorePair p[3];
    ASSERT_EQ(LoreTopicPairs(3, p), 1u);
    EXPECT_EQ(p[0].polite, 1326u);
    ASSERT_EQ(LoreTopicPairs(10, p), 2u);
    EXPECT_EQ(p[0].polite, 1344u);
    EXPECT_EQ(p[1].familiar, 1347u);
    ASSERT_EQ(LoreTopicPairs(17, p), 3u);
    EXPECT_EQ(p[0].polite, 1372u);
    EXPECT_EQ(p[2].familiar, 1377u);
    ASSERT_EQ(LoreTopicPairs(26, p), 2u);
    EXPECT_EQ(p[1].familiar, 1409u);
    ASSERT_EQ(LoreTopicPairs(31, p), 2u);
    EXPECT_EQ(p[0].polite, 1424u);
    EXPECT_EQ(LoreTopicPairs(32, p), 0u);
    // Every pair of every topic and tip lies in 1270-1501.
    for (uint32_t n = 0; n < kLoreTopicCount; ++n) {
        const uint32_t count = LoreTopicPairs(n, p);
        EXPECT_GE(count, 1u) << n;
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_GE(p[i].polite, 1270u);
            EXPECT_LE(p[i].familiar, 1501u);
        }
    }
    for (uint32_t a = 0; a < kGeneralTipCount; ++a) {
        const uint32_t count = GeneralTipPairs(a, p);
        EXPECT_GE(count, 1u) << a;
        for (uint32_t i = 0; i < count; ++i) EXPECT_LE(p[i].familiar, 1501u);
    }
    ASSERT_EQ(GeneralTipPairs(7, p), 2u);
    EXPECT_EQ(p[1].familiar, 1481u);
}

// Intimacy 29, 69 and 70 fall into three fee bands, but at level 0 the fee is 1 in each. The day
// limit is the money divided by the fee, rounded down and capped at 250: 120 / 40 = 3, and 3 / 5 =
// 0 means no lesson can be paid.
TEST(ResidenceRules, LessonFeesDaysAndGains) {
    const uint32_t fees[3][3] = {{1, 1, 1}, {5, 4, 3}, {50, 40, 30}};
    const uint32_t intimacy[3] = {29, 69, 70};
    for (uint32_t level = 0; level < 3; ++level)
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ResidenceLessonFee(level, intimacy[i]), fees[level][i]);
    EXPECT_EQ(GuidanceDays(0), 10u);
    EXPECT_EQ(GuidanceDays(1), 20u);
    EXPECT_EQ(GuidanceDays(2), 40u);
    EXPECT_EQ(LessonIntimacyGain(1), 10u);
    EXPECT_EQ(LessonIntimacyGain(2), 15u);
    EXPECT_EQ(LessonIntimacyGain(3), 20u);
    EXPECT_EQ(LessonDayLimit(1000, 0), 250u);  // free: no division
    EXPECT_EQ(LessonDayLimit(120, 40), 3u);
    EXPECT_EQ(LessonDayLimit(9999, 1), 250u);
    EXPECT_EQ(LessonDayLimit(3, 5), 0u);
}

// Only ranks 3 to 5 ask for a minimum, and there a tea utensil must be worth one more than a gift.
TEST(ResidenceRules, MinimumWorths) {
    const uint32_t gift[] = {0, 0, 0, 1, 2, 3, 0, 0, 0};
    const uint32_t tea[] = {0, 0, 0, 2, 3, 4, 0, 0, 0};
    for (uint32_t rank = 0; rank < 9; ++rank) {
        EXPECT_EQ(GiftMinimumWorth(rank), gift[rank]) << rank;
        EXPECT_EQ(TeaUtensilMinimumWorth(rank), tea[rank]) << rank;
    }
}

// The rows stand on both edges of bands 40, 25, 10, 20 and 5 draws wide. The last band gives
// person 1 only when the flag allows it and otherwise falls back to 231.
TEST(ResidenceRules, FamilyDraw) {
    const uint32_t cases[][3] = {{0, 1, 232},  {39, 1, 232}, {40, 1, 231}, {64, 1, 231}, {65, 1, 233}, {74, 1, 233},
                                 {75, 1, 234}, {94, 1, 234}, {95, 1, 1},   {99, 1, 1},   {95, 0, 231}};
    for (const auto& c : cases) EXPECT_EQ(FamilyMemberForDraw(c[0], c[1] != 0), c[2]) << c[0];
}

// The request is three tenths of the amount, rounded down and capped at 40: 133 gives 39. The
// people moved are one per cent for each step of the second argument plus one, so 200 with 3 gives
// 8, and 49 with 1 rounds down to 0.
TEST(ResidenceRules, MoneyRequestAndRumours) {
    EXPECT_EQ(FamilyMoneyRequest(50), 15u);
    EXPECT_EQ(FamilyMoneyRequest(133), 39u);
    EXPECT_EQ(FamilyMoneyRequest(500), 40u);

    EXPECT_EQ(RumourPopulationMoved(200, 3), 8u);
    EXPECT_EQ(RumourPopulationMoved(200, 0), 2u);
    EXPECT_EQ(RumourPopulationMoved(49, 1), 0u);

    const uint32_t base[4] = {1, 2, 4, 7}, range[4] = {2, 2, 3, 3};
    for (uint32_t e = 0; e < 4; ++e) {
        std::set<uint32_t> losses;
        for (int n = 0; n < 60; ++n) losses.insert(RumourSupportLoss(e));
        EXPECT_EQ(*losses.begin(), base[e]);
        EXPECT_EQ(*losses.rbegin(), base[e] + range[e] - 1);
    }
}

// The values are tried from left to right and the first that stands out picks the word, so all
// zeros give the first one. Each following row lifts the value that decided the row before, until
// in the last none stands out and the fallback is used.
TEST(ResidenceRules, RumourCharacterWords) {
    EXPECT_EQ(std::string(RumourCharacterWord(0, 0, 0, 0, 0)), "贪心的人");
    EXPECT_EQ(std::string(RumourCharacterWord(1, 0, 0, 0, 0)), "胆小鬼");
    EXPECT_EQ(std::string(RumourCharacterWord(1, 1, 0, 0, 0)), "容易叛变的性格（墙头草）");
    EXPECT_EQ(std::string(RumourCharacterWord(1, 1, 1, 0, 0)), "无情的人");
    EXPECT_EQ(std::string(RumourCharacterWord(1, 1, 1, 2, 0)), "经常妄想的人");
    EXPECT_EQ(std::string(RumourCharacterWord(1, 1, 1, 1, 2)), "性格脆弱的人");
    EXPECT_EQ(std::string(RumourCharacterWord(2, 2, 3, 1, 1)), "我行我素的人");
}

}  // namespace
