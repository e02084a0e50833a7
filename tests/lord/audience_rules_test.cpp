// The audience's reckoning: gift gains and costs, the relation class, the
// diplomacy score and roll, winning over and the treasury's limits.
#include <gtest/gtest.h>

#include "lord/audience_rules.h"
#include "town/own_residence.h"

namespace {

TEST(AudienceRules, GiftGainsAndDispleasure) {
    struct Case {
        GiftEffect effect;
        GiftTraits lord;
        uint32_t worth, charm, gain, displeasure;
    } cases[] = {
        {GiftEffect::Liked, {1, 0, 0}, 7, 10, 69, 29},    // 2 x 5 + 10 + 7 x 7
        {GiftEffect::Liked, {1, 0, 0}, 3, 10, 29, 7},     // 2 x 5 + 10 + 3 x 3
        {GiftEffect::Liked, {0, 2, 0}, 4, 0, 9, 11},      // 1 x 1 + (4 - 2) x 4
        {GiftEffect::Ordinary, {2, 1, 0}, 3, 7, 12, 5},   // 2 + 4 + 3 + 3
        {GiftEffect::Ordinary, {2, 1, 0}, 3, 5, 10, 5},   // charm 5: no charm part
        {GiftEffect::Ordinary, {1, 0, 0}, 2, 9, 16, 3},   // 4 + 3 + 4 + 5
        {GiftEffect::Disliked, {0, 2, 0}, 2, 10, 3, 2},   // 0 + 2 + 1, charm unused
        {GiftEffect::Disliked, {3, 0, 0}, 6, 10, 13, 6},  // 3 + 6 + 4
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GiftIntimacyGain(c.effect, c.lord, c.worth, c.charm), c.gain) << int(c.effect) << " w" << c.worth;
        EXPECT_EQ(GiftDispleasureLoss(c.effect, c.worth), c.displeasure) << int(c.effect) << " w" << c.worth;
    }
}

// The lord's words after a gift: by the intimacy reached, then by the gain,
// each band from its lower bound.
TEST(AudienceRules, GiftReactionLineByIntimacyThenGain) {
    struct Case {
        uint32_t intimacy, gain, line;
    } const cases[] = {
        {99, 0, 209},  {99, 60, 209}, {98, 60, 210}, {80, 0, 210},  {79, 99, 214}, {79, 50, 214}, {79, 49, 215},
        {20, 30, 215}, {20, 29, 211}, {20, 15, 211}, {20, 14, 212}, {20, 5, 212},  {20, 4, 213},  {0, 0, 213},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GiftReactionLine(c.intimacy, c.gain), c.line) << "intimacy " << c.intimacy << ", gain " << c.gain;
}

TEST(AudienceRules, GiftLoyalty) {
    using K = GiftLoyaltyKind;
    struct Case {
        GiftEffect effect;
        uint32_t righteousness, worth;
        K kind;
        int32_t change;
    } cases[] = {
        // Righteousness 3: only a liked gift above worth 3 moves another clan's lord.
        {GiftEffect::Liked, 3, 5, K::OtherClan, -10},     // (5 - 3) x 5
        {GiftEffect::Liked, 3, 4, K::OtherClan, -4},      // (4 - 3) x 4
        {GiftEffect::Liked, 3, 3, K::OtherClan, 0},       // no loss
        {GiftEffect::Ordinary, 3, 7, K::OtherClan, 0},    // no loss
        {GiftEffect::Disliked, 3, 7, K::OtherClan, 0},    // no loss
        {GiftEffect::Liked, 0, 2, K::OtherClan, -11},     // 5 + 3 x 2
        {GiftEffect::Liked, 0, 3, K::OtherClan, -14},     // 5 + 3 x 3
        {GiftEffect::Liked, 1, 2, K::Retainer, 8},        // 4 + 2 x 2
        {GiftEffect::Liked, 1, 6, K::Retainer, 30},       // (6 - 1) x 6
        {GiftEffect::Ordinary, 0, 3, K::OtherClan, -10},  // 2 x 3 + 4
        {GiftEffect::Ordinary, 2, 3, K::OtherClan, -4},   // 1 x 3 + 1
        {GiftEffect::Ordinary, 2, 3, K::Retainer, 5},     // 3 - 2 + 4
        {GiftEffect::Disliked, 1, 2, K::OtherClan, -3},   // 1 + 2
        {GiftEffect::Disliked, 0, 2, K::Retainer, 8},     // 2 x 2 + 4
        {GiftEffect::Disliked, 1, 2, K::Retainer, 5},     // 2 + 2 + 1
        {GiftEffect::Disliked, 3, 2, K::Retainer, 3},     // 0 + 2 + 1
        {GiftEffect::Liked, 0, 7, K::Unmoved, 0},         // another lord of the clan
    };
    for (const Case& c : cases)
        EXPECT_EQ(GiftLoyaltyChange(c.effect, {1, 1, c.righteousness}, c.worth, c.kind), c.change)
            << int(c.effect) << " r" << c.righteousness << " w" << c.worth << " kind " << int(c.kind);
}

TEST(AudienceRules, RelationClassFirstMatch) {
    struct Case {
        AudienceRelation relation;
        uint32_t cls;
    } cases[] = {
        {{true, true, false, 8, 5, 10}, 0},   // the clan's head
        {{false, true, true, 3, 5, 10}, 4},   // a retainer before a lower rank
        {{false, true, false, 3, 5, 10}, 3},  // a lower rank
        {{false, true, false, 5, 5, 29}, 1},  // not yet close
        {{false, true, false, 5, 5, 30}, 2},  // close
        {{false, false, false, 8, 8, 0}, 5},  // head before head
        {{false, false, false, 8, 6, 0}, 6},  // another clan's head
        {{false, false, false, 6, 8, 0}, 7},  // the player is a head
        {{false, false, false, 6, 6, 0}, 8},  // neither
    };
    for (const Case& c : cases) EXPECT_EQ(AudienceRelationClass(c.relation), c.cls) << c.cls;
}

TEST(AudienceRules, DiplomacyScore) {
    DiplomacyFacts f{30, 10, 2, 1, 3, 2, 4, 25, 5, 41};
    // 5 x (20 + 6 + 3) + 8 + 20 + 20
    EXPECT_EQ(DiplomacyScore(f), 193u);
    f.own_holdings = 3;  // fewer holdings: no lead, never a wrap
    EXPECT_EQ(DiplomacyScore(f), 173u);
    f.head_title = 5;  // the head outranks the lord: no distance
    EXPECT_EQ(DiplomacyScore(f), 73u);
    f.head_title = 255, f.lord_title = 255;  // both untitled
    EXPECT_EQ(DiplomacyScore(f), 73u);
    f.lord_title = 99;  // an untitled head against a titled lord
    EXPECT_EQ(DiplomacyScore(f), 73u + 5 * 156);
}

TEST(AudienceRules, DiplomacyLeastScoreForAChance) {
    struct Case {
        uint32_t step, sentiment, least;
    } cases[] = {{5, 0, 52}, {5, 3, 67}, {10, 3, 82}, {10, 6, 112}};
    for (const Case& c : cases) {
        // Random(S) draws at most S - 1.
        EXPECT_TRUE(DiplomacyRollWins(c.least, c.step, c.sentiment, c.least - 1)) << c.least;
        EXPECT_FALSE(DiplomacyRollWins(c.least - 1, c.step, c.sentiment, c.least - 2)) << c.least;
    }
    EXPECT_FALSE(DiplomacyRollWins(49, 5, 0, 60));  // below 50 never, whatever the draw
    EXPECT_TRUE(DiplomacyRollWins(50, 5, 0, 51));
}

TEST(AudienceRules, WinOver) {
    struct Case {
        WinOverFacts facts;
        bool won;
    } cases[] = {
        {{49, 0, 0, 3, 2, 30}, true},   // 64 < 70
        {{49, 0, 0, 3, 2, 24}, false},  // 64 against 64
        {{49, 2, 0, 3, 2, 30}, false},  // 84
        {{49, 0, 3, 3, 2, 10}, true},   // 49 < 50
    };
    for (const Case& c : cases) EXPECT_EQ(WinOverSucceeds(c.facts), c.won) << c.facts.intimacy;
}

// The treasury rounds its limits down, so neither purse nor treasury passes
// the cap: the audience shares the own residence's limits.
TEST(AudienceRules, TreasuryLimitsKeepTheCap) {
    struct Case {
        uint32_t purse, treasury, withdraw;
    } cases[] = {
        {999985, 500, 10},         // at most 1 贯
        {999990, 500, 10},         // still 1 贯
        {999995, 500, 0},          // refused
        {1000, 500, 500},          // the whole treasury
        {500000, 600005, 500000},  // up to the cap
    };
    for (const Case& c : cases) {
        const uint32_t most = WithdrawLimit(c.purse, c.treasury);
        EXPECT_EQ(most, c.withdraw) << c.purse;
        EXPECT_LE(c.purse + most, kMostMoney) << c.purse;
    }
    EXPECT_EQ(DepositLimit(500, 999985), 10u);
    EXPECT_EQ(DepositLimit(500, 999995), 0u);
    EXPECT_EQ(DepositLimit(5, 100), 0u);
}

}  // namespace
