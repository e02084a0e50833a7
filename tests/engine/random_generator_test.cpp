/*
 * Checks the random generator draw by draw against a second copy of its recurrence kept here. The
 * generator has one process-wide seed, so the fixture puts it back to the start value before each
 * of its tests, while the start test reads the seed saved at load time. The tests go from raw
 * draws to draws reduced by a modulus and then to percentage chances, comparing the numbers
 * returned and the seed left behind.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Taken before any test runs: the seed the process starts with.
const uint32_t seed_at_start = RandomGetSeed();

// The generator's definition, written out independently.
struct ReferenceLcg {
    uint64_t seed;
    uint16_t Next() {
        // The product is formed in 64 bits and stays below 2^63, because seed never reaches 2^32,
        // so the modulo sees the exact value.
        seed = (seed * 0x6C078965ull + 12345ull) % (1ull << 32);
        return static_cast<uint16_t>(seed >> 16);
    }
};

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { RandomSetSeedForTesting(0x0063D76Au); }
};

TEST(RandomStart, ProcessStartsAtTheFixedSeed) { EXPECT_EQ(seed_at_start, 0x0063D76Au); }

TEST_F(RandomTest, SequenceFollowsTheDefinitionFromTheStartSeed) {
    EXPECT_EQ(RandomNext(), 12689);
    EXPECT_EQ(RandomNext(), 39042);
    EXPECT_EQ(RandomNext(), 13992);

    RandomSetSeedForTesting(0x0063D76Au);
    ReferenceLcg ref{0x0063D76Au};
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(RandomNext(), ref.Next()) << "call " << i;
        ASSERT_EQ(RandomGetSeed(), ref.seed) << "call " << i;
    }
}

TEST_F(RandomTest, RandomIsTheNextNumberModuloN) {
    EXPECT_EQ(Random(100), 89);
    EXPECT_EQ(Random(100), 42);
    EXPECT_EQ(Random(100), 92);

    ReferenceLcg ref{RandomGetSeed()};
    const uint32_t ns[] = {2, 3, 7, 100, 65535, 65536, 70000, 0xFFFFFFFFu};
    for (uint32_t n : ns) {
        // From n = 65536 upwards the modulo changes nothing, since a draw is at most 65535.
        uint16_t expected = static_cast<uint16_t>(ref.Next() % n);
        EXPECT_EQ(Random(n), expected) << "n=" << n;
    }
}

TEST_F(RandomTest, ZeroAndOneDoNotStep) {
    // Both can only give 0, and n = 0 has to return before the modulo divides by it.
    for (uint32_t n : {0u, 1u}) {
        uint32_t before = RandomGetSeed();
        EXPECT_EQ(Random(n), 0) << "n=" << n;
        EXPECT_EQ(RandomGetSeed(), before) << "n=" << n;
    }
    uint32_t before = RandomGetSeed();
    Random(2);
    EXPECT_NE(RandomGetSeed(), before);
}

TEST_F(RandomTest, ChanceStepsOnceAndComparesWithRandom100) {
    const uint32_t ps[] = {0, 1, 42, 43, 89, 90, 100, 250};
    for (uint32_t p : ps) {
        RandomSetSeedForTesting(0x0063D76Au);
        ReferenceLcg ref{0x0063D76Au};
        // With 89 drawn, p = 89 must give false and p = 90 true: the comparison is strictly less.
        bool expected = (ref.Next() % 100) < p;  // the first draw is 89
        EXPECT_EQ(RandomChance(p), expected) << "p=" << p;
        EXPECT_EQ(RandomGetSeed(), ref.seed) << "p=" << p;
    }
    // Never and always, over many draws.
    for (int i = 0; i < 500; ++i) {
        ASSERT_FALSE(RandomChance(0));
        ASSERT_TRUE(RandomChance(100));
    }
}

TEST_F(RandomTest, GetSeedDoesNotStep) {
    uint32_t a = RandomGetSeed();
    EXPECT_EQ(RandomGetSeed(), a);
    EXPECT_EQ(a, 0x0063D76Au);
}

}  // namespace
