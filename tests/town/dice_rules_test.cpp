/*
 * Checks the dice game from the throw to the settling of debts: scoring a hand, paying the
 * banker's and the seats' hands, trading chips, betting, cheating, and taking goods for what is
 * still owed. A hand value links the steps, since ScoreDiceHand yields it and the outcome rules
 * turn it into a multiple of the bet. The random rules share one global generator, so those tests
 * set its seed first. The debt tests work on item records through a world fixture.
 */
#include "town/dice_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/random.h"
#include "tests/world/map_fixture.h"
#include "world/holding.h"
#include "world/item.h"

namespace {

// Runs through the 6 × 6 × 6 = 216 throws with faces numbered 0 to 5. A pair scores the odd die
// plus 2; for one value the pair can have 5 faces and the odd die 3 places, hence 15. 1-2-3 falls
// in 6 orders. The banker's 6 extra hands are 4-5-6, which for a seat is no hand: 114 − 6 = 108.
TEST(ScoreDiceHand, CountsOverAllThrows) {
    for (bool banker : {false, true}) {
        std::map<uint32_t, int> count;
        for (uint32_t a = 0; a < 6; ++a)
            for (uint32_t b = 0; b < 6; ++b)
                for (uint32_t c = 0; c < 6; ++c) ++count[ScoreDiceHand(a, b, c, banker)];
        EXPECT_EQ(count[14], 1);
        for (uint32_t v = 9; v <= 13; ++v) EXPECT_EQ(count[v], 1) << v;
        EXPECT_EQ(count[0], 6);
        for (uint32_t v = 2; v <= 7; ++v) EXPECT_EQ(count[v], 15) << v;
        EXPECT_EQ(count[8], banker ? 6 : 0);
        EXPECT_EQ(count[1], 0);  // only after three failures
        EXPECT_EQ(count[DICE_NO_HAND], banker ? 108 : 114);
    }
}

// The dice are written from 0, so {0, 0, 0} is three ones. {5, 1, 1} is a pair with a six left
// over: 5 + 2 = 7.
TEST(ScoreDiceHand, Cases) {
    struct Case {
        uint32_t d[3];
        bool banker;
        uint32_t value;
    } const cases[] = {
        {{0, 0, 0}, false, 14}, {{5, 5, 5}, false, 13},
        {{1, 1, 1}, true, 9},                                      // triples, never a pair
        {{5, 3, 4}, true, 8},   {{4, 5, 3}, false, DICE_NO_HAND},  // 4-5-6
        {{2, 0, 1}, false, 0},  {{3, 3, 0}, false, 2},
        {{5, 1, 1}, true, 7},  // 1-2-3, pairs
        {{0, 4, 0}, false, 6},  {{0, 2, 4}, true, DICE_NO_HAND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreDiceHand(c.d[0], c.d[1], c.d[2], c.banker), c.value)
            << c.d[0] << c.d[1] << c.d[2] << " banker " << c.banker;
}

// With a bet of 10, the gain is seen from the seat: a banker's 9 costs (9 − 7) × 10 = 20 and three
// ones cost ten times the bet. The bank passes on where the seat wins.
TEST(SettleDiceRound, BankerHandTable) {
    struct Case {
        uint32_t hand;
        int32_t gain;
        bool passes;
    } const cases[] = {
        {0, 20, true},   {1, 10, true},   {2, 10, true},    {7, -10, false},
        {8, -20, false}, {9, -20, false}, {13, -60, false}, {14, -100, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(BankerHandDecides(c.hand));
        const DiceOutcome o = BankerHandOutcome(c.hand, 10);
        EXPECT_EQ(o.seatGain, c.gain) << c.hand;
        EXPECT_EQ(o.bankPasses, c.passes) << c.hand;
    }
    // Hands 3 to 6 settle nothing by themselves; the seats throw against them, as in
    // SeatHandOutcome.
    for (uint32_t h = 3; h <= 6; ++h) EXPECT_FALSE(BankerHandDecides(h));
}

// The same multiples as for the banker, here with a bet of 7: a seat's 13 wins (13 − 7) × 7 = 42.
// A tie pays nothing and keeps the bank.
TEST(SettleDiceRound, SeatAgainstBanker) {
    struct Case {
        uint32_t banker, seat;
        int32_t gain;
        bool passes;
    } const cases[] = {
        {3, 14, 70, true},                                        // three ones: ten times
        {6, 9, 14, true},   {6, 13, 42, true},                    // triples: (v - 7) times
        {6, 0, -14, false},                                       // 1-2-3: twice lost
        {4, 5, 7, true},    {5, 4, -7, false}, {5, 5, 0, false},  // equal: nothing, the bank stays
        {3, 1, -7, false},                                        // three failures lose to every banker hand 3-6
    };
    for (const Case& c : cases) {
        const DiceOutcome o = SeatHandOutcome(c.banker, c.seat, 7);
        EXPECT_EQ(o.seatGain, c.gain) << c.banker << " vs " << c.seat;
        EXPECT_EQ(o.bankPasses, c.passes) << c.banker << " vs " << c.seat;
    }
}

// The price in 贯 buys a batch of 8 chips but is paid back for 10, and remainders are dropped: 1007
// chips are 100 tens, at 10 贯 each 1000 贯 or 10000 units. A debt is rounded up to whole batches,
// so 20 chips owed need 3 batches, 30 贯.
TEST(DiceChips, PriceCashOutAndBuyBack) {
    EXPECT_EQ(DiceChipPrice(SCALE_LARGE), 50u);
    EXPECT_EQ(DiceChipPrice(SCALE_MEDIUM), 10u);
    EXPECT_EQ(DiceChipPrice(SCALE_SMALL), 1u);
    EXPECT_EQ(DiceChipPrice(SCALE_FORT), 1u);
    EXPECT_EQ(DiceCashOutUnits(1007, 10), 10000u);  // the 7 are lost
    EXPECT_EQ(DiceCashOutUnits(9, 50), 0u);
    EXPECT_EQ(DiceCashOutUnits(-3, 10), 0u);
    EXPECT_EQ(DiceChipsForAmount(25, 10), 16u);  // whole batches only
    EXPECT_EQ(DiceBuyBackBatches(-1), 1u);       // -1 + 8 = 7
    EXPECT_EQ(DiceBuyBackBatches(-8), 1u);
    EXPECT_EQ(DiceBuyBackBatches(-9), 2u);
    EXPECT_EQ(DiceBuyBackBatches(0), 0u);
    EXPECT_TRUE(DiceCanBuyBack(-1, 10, 10));
    // Nine chips owed need 2 batches, which cost 20, so 19 is one too little.
    EXPECT_FALSE(DiceCanBuyBack(-9, 19, 10));
    EXPECT_EQ(DiceDebtKan(-20, 10), 30u);
}

// The limit starts at a bet of 500, and from there the banker's chips must exceed the bet, not
// just equal it.
TEST(DiceBets, PlayerAgainstBanker) {
    EXPECT_TRUE(DiceBetAccepted(499, 100));   // small bets above the banker's chips
    EXPECT_FALSE(DiceBetAccepted(500, 500));  // large bets must stay below them
    EXPECT_TRUE(DiceBetAccepted(500, 501));
    EXPECT_FALSE(DiceBetAccepted(800, -5));
}

TEST(DiceBets, OpponentsByChips) {
    // The fixed seed makes the 300 draws the same in each run, so the ends of the ranges are
    // reached reliably.
    RandomSetSeedForTesting(kRandomStartSeed);
    std::set<uint32_t> low, middle, high;
    for (int k = 0; k < 300; ++k) {
        low.insert(DiceOpponentBet(999));
        middle.insert(DiceOpponentBet(1000));
        high.insert(DiceOpponentBet(5000));
    }
    EXPECT_EQ(low, (std::set<uint32_t>{1, 2, 3}));
    // A set is sorted, so its first and last elements are the smallest and largest bet drawn.
    EXPECT_EQ(*middle.begin(), 5u);
    EXPECT_EQ(*middle.rbegin(), 9u);
    EXPECT_EQ(*high.begin(), 10u);
    EXPECT_EQ(*high.rbegin(), 19u);
}

TEST(DiceCheats, Chances) {
    EXPECT_EQ(DiceCheatChance(SCALE_SMALL, 99999), 5u);
    EXPECT_EQ(DiceCheatChance(SCALE_MEDIUM, 0), 15u);
    EXPECT_EQ(DiceCheatChance(SCALE_LARGE, 100000), 50u);

    // The draws of a cheat decision are one RandomChance of the rule's percent.
    struct Case {
        bool seatBanker;
        uint32_t skill, bet;
        bool playerBanker;
        int32_t chips;
        int percent;  // -1: no draw
    } const cases[] = {
        {true, 0, 100, false, 0, -1}, {true, 2, 49, false, 0, 10},   {true, 2, 50, false, 0, 30},
        {false, 4, 0, true, 999, -1}, {false, 4, 0, true, 1000, 20}, {false, 3, 0, false, 5000, -1},
    };
    for (const Case& c : cases) {
        // The rule runs first and the seed it leaves is kept. Then the same seed is set again and
        // one RandomChance drawn by hand; equal results and equal seeds show that the rule drew
        // exactly once with that percent.
        RandomSetSeedForTesting(1234);
        const bool cheats = DiceSeatCheats(c.seatBanker, c.skill, c.bet, c.playerBanker, c.chips);
        const uint32_t after = RandomGetSeed();
        RandomSetSeedForTesting(1234);
        if (c.percent < 0) {
            EXPECT_FALSE(cheats);
            EXPECT_EQ(after, RandomGetSeed());
        } else {
            // This draw must come before the seeds are compared, because it moves the generator to
            // where the rule left it.
            EXPECT_EQ(cheats, RandomChance(uint32_t(c.percent)));
            EXPECT_EQ(after, RandomGetSeed());
        }
    }
}

// A cheating throw gives 7 or better. Value 8 turns up for the banker alone, since 4-5-6 is no
// hand for a seat, so throw and score must be given the same flag.
TEST(DiceCheats, ThrowsAreHands) {
    RandomSetSeedForTesting(kRandomStartSeed);
    std::set<uint32_t> banker, seat;
    for (int k = 0; k < 400; ++k) {
        uint8_t d[3];
        DiceCheatThrow(true, d);
        banker.insert(ScoreDiceHand(d[0], d[1], d[2], true));
        DiceCheatThrow(false, d);
        seat.insert(ScoreDiceHand(d[0], d[1], d[2], false));
    }
    EXPECT_EQ(banker, (std::set<uint32_t>{7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(seat, (std::set<uint32_t>{7, 9, 10, 11, 12, 13, 14}));
}

// The pool is global and stays shuffled afterwards. Multisets ignore the order but keep
// duplicates, so a lost or doubled opponent shows, and an earlier shuffle does no harm.
TEST(DiceOpponents, ShuffleKeepsThePool) {
    RandomSetSeedForTesting(kRandomStartSeed);
    std::multiset<uint32_t> before, after;
    for (uint32_t k = 0; k < DICE_OPPONENT_POOL_SIZE; ++k) before.insert(DiceOpponentAt(k));
    ShuffleDiceOpponents();
    for (uint32_t k = 0; k < DICE_OPPONENT_POOL_SIZE; ++k) after.insert(DiceOpponentAt(k));
    EXPECT_EQ(before, after);
    EXPECT_EQ(before, (std::multiset<uint32_t>{250, 251, 252, 255, 257, 259, 260, 262, 263, 268, 269, 270, 274}));
}

class DiceDebt : public WorldFixture {
protected:
    static void MakeGoods(uint32_t item, uint32_t worth, uint32_t price, uint32_t count, uint32_t owner = 0) {
        uint8_t* r = ItemRecord(item);
        // Just the worth bits are replaced; the item's other bits stay. The price goes in as two
        // bytes, low byte first: 1000 becomes 232 and 3.
        r[ITEM_OFF_BITS] = uint8_t((r[ITEM_OFF_BITS] & ~ITEM_MASK_WORTH) | worth);
        r[ITEM_OFF_PRICE] = uint8_t(price);
        r[ITEM_OFF_PRICE + 1] = uint8_t(price >> 8);
        ItemSetCount(item, count);
        ItemSetOwner(item, owner);
    }
};

// The result is the debt left over, in 贯. Half of 200 units is 100, or 10 贯, so a debt of 30 takes
// three of the five pieces and the rest stay the player's.
TEST_F(DiceDebt, GoodsPayHalfTheirPriceEach) {
    MakeGoods(10, 2, 200, 5);
    const uint16_t goods[] = {10};
    EXPECT_EQ(PayDiceDebtWithGoods(30, goods, 1), 0u);  // 10 贯 a piece
    EXPECT_EQ(ItemGetCount(10), 2u);
    EXPECT_EQ(ItemGetOwner(10), 0u);
}

// Goods are taken in list order: item 11 pays 50 of the 75, then two pieces of item 10 pay 10
// each. Once the last piece is gone, the owner becomes 255.
TEST_F(DiceDebt, GoodsToTheLastPieceThenTheNext) {
    MakeGoods(10, 2, 200, 2);
    MakeGoods(11, 6, 1000, 1);  // a treasure, taken whole
    const uint16_t goods[] = {11, 10};
    EXPECT_EQ(PayDiceDebtWithGoods(75, goods, 2), 5u);  // 50 + 10 + 10 and nothing left to take
    EXPECT_EQ(ItemGetCount(11), 0u);
    EXPECT_EQ(ItemGetOwner(11), 255u);
    EXPECT_EQ(ItemGetCount(10), 0u);
    EXPECT_EQ(ItemGetOwner(10), 255u);
    // Half of 40 units is 2 贯, so 9 − 2 = 7 remain.
    MakeGoods(12, 1, 40, 1);
    const uint16_t more[] = {12};
    EXPECT_EQ(PayDiceDebtWithGoods(9, more, 1), 7u);
}

// A price of 20 just passes, as its half is a full 贯, while half of 19 falls short. Item 7 has a
// count of 0 and is listed because the player owns it.
TEST_F(DiceDebt, ListsHeldGoodsOfWorthDearestFirst) {
    MakeGoods(3, 1, 20, 1);
    MakeGoods(4, 0, 500, 3);  // of no worth
    MakeGoods(5, 2, 19, 4);   // too cheap
    MakeGoods(6, 3, 300, 2);
    MakeGoods(7, 5, 900, 0, 0);   // a treasure the player owns
    MakeGoods(8, 5, 950, 0, 30);  // somebody else's
    uint16_t list[ITEM_COUNT + 1];
    ASSERT_EQ(ListDiceDebtGoods(list), 3u);
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[1], 6);
    EXPECT_EQ(list[2], 3);
}

}  // namespace
