/*
 * Pins the exact results of the integer helpers where 32-bit arithmetic wraps, a divisor is zero
 * or a limit is met. Functions of three unsigned arguments share one table through a function
 * pointer, and the rest are called directly. Callers may rely on the wrapped values, so they are
 * expected results here, not errors.
 */
#include "engine/helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Ternary {
    const char* name;
    uint32_t (*fn)(uint32_t, uint32_t, uint32_t);
    uint32_t a, b, c, expected;
};

TEST(IntegerHelpers, ThreeArgumentEdges) {
    // 70000 * 70000 is 4900000000, which wraps to 605032704 before the division. In the last row
    // floor plus amount, 2 + 0xFFFFFFFF, wraps to 1; 5 is above that, so 5 - 0xFFFFFFFF is taken
    // and wraps to 6.
    const Ternary cases[] = {
        {"MulDiv wraps the product", MulDiv, 70000, 70000, 1, 605032704u},
        {"MulDiv by zero", MulDiv, 5, 6, 0, 0xFFFFFFFFu},
        {"MulDiv plain", MulDiv, 7, 9, 4, 15},
        {"AddCapped wraps before the cap", AddCapped, 0xFFFFFFFFu, 2, 10, 1},
        {"AddCapped at the cap", AddCapped, 4, 6, 10, 10},
        {"AddCapped over the cap", AddCapped, 5, 6, 10, 10},
        {"SubFloored not above", SubFloored, 10, 3, 7, 7},
        {"SubFloored above", SubFloored, 11, 3, 7, 8},
        {"SubFloored wrapped sum", SubFloored, 5, 0xFFFFFFFFu, 2, 6},
    };
    for (const Ternary& c : cases) EXPECT_EQ(c.fn(c.a, c.b, c.c), c.expected) << c.name;
}

TEST(IntegerHelpers, PercentSubSaturatedWeightedMean) {
    EXPECT_EQ(Percent(250, 40), 100u);
    // 5000000000 wraps to 705032704, and a hundredth of that is 7050327.
    EXPECT_EQ(Percent(50000000, 100), 7050327u);  // the product wraps first
    EXPECT_EQ(SubSaturated(5, 3), 2u);
    EXPECT_EQ(SubSaturated(3, 3), 0u);
    EXPECT_EQ(SubSaturated(3, 5), 0u);
    EXPECT_EQ(WeightedMean(10, 1, 40, 2), 30u);
    EXPECT_EQ(WeightedMean(10, 0, 40, 0), 0u);
    EXPECT_EQ(WeightedMean(10, 1, 40, 0xFFFFFFFFu), 0u);  // weights wrap to 0
}

TEST(IntegerHelpers, IntSqrtIsTheFloorEverywhere) {
    EXPECT_EQ(IntSqrt(0), 0u);
    EXPECT_EQ(IntSqrt(15), 3u);
    EXPECT_EQ(IntSqrt(16), 4u);
    EXPECT_EQ(IntSqrt(0xFFFFFFFFu), 65535u);
    for (uint32_t n = 0; n < (1u << 18); ++n) {
        uint32_t r = IntSqrt(n);
        ASSERT_TRUE(uint64_t{r} * r <= n && uint64_t{r + 1} * (r + 1) > n) << "n=" << n;
    }
    // Tests both ends of the range whose root is r, and the number just below it. For r = 65535
    // the upper end is 0xFFFFFFFF, so the cast to 32 bits loses nothing.
    for (uint64_t r = 2; r <= 65535; ++r) {
        for (uint64_t n : {r * r - 1, r * r, r * r + 2 * r}) {
            ASSERT_EQ(IntSqrt(static_cast<uint32_t>(n)), n == r * r - 1 ? r - 1 : r) << "n=" << n;
        }
    }
}

TEST(IntegerHelpers, MinMaxAbs) {
    EXPECT_EQ(MinInt(-3, 2), -3);
    EXPECT_EQ(MaxInt(-3, 2), 2);
    EXPECT_EQ(MinUint(0xFFFFFFFFu, 2), 2u);  // unsigned: no sign games
    EXPECT_EQ(MaxUint(0xFFFFFFFFu, 2), 0xFFFFFFFFu);
    EXPECT_EQ(AbsInt(-7), 7);
    EXPECT_EQ(AbsInt(7), 7);
    EXPECT_EQ(AbsInt(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
}

TEST(IntegerHelpers, SetBitField16ShiftsWithoutMasking) {
    struct Case {
        uint16_t word, value, mask, expected;
    };
    // The value is shifted to the mask's lowest set bit: 3 under 0x0F00 becomes 0x0300, and 0x1234
    // with that field cleared is 0x1034, giving 0x1334.
    const Case cases[] = {
        {0x0000, 1, 0x0002, 0x0002},   {0xFFFF, 0, 0x0002, 0xFFFD},
        {0x1234, 0x3, 0x0F00, 0x1334}, {0x0000, 0x5, 0x0030, 0x0050},  // the value spills past the mask
        {0xABCD, 7, 0x0000, 0xABCD},
    };
    for (const Case& c : cases) {
        uint16_t w = c.word;
        SetBitField16(&w, c.value, c.mask);
        EXPECT_EQ(w, c.expected) << std::hex << c.word << " " << c.value << " " << c.mask;
    }
    uint16_t a = 1, b = 2;
    Swap16(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

}  // namespace
