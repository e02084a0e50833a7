// Glyph capture from the bitmap fonts.
#include <gtest/gtest.h>

#include "platform/glyph.h"

namespace {
using platform::CaptureGlyph;
using platform::Glyph;

int SetPixels(const Glyph& g) {
    int n = 0;
    for (uint16_t row : g.rows) n += __builtin_popcount(row);
    return n;
}

bool OutsideWidthClear(const Glyph& g) {
    for (uint16_t row : g.rows)
        if (row & uint16_t(0xFFFF >> g.width)) return false;
    return true;
}

class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::FontsAvailable()) GTEST_SKIP() << "fonts xfonts-wqy and xfonts-unifont not installed";
    }
};

TEST_F(GlyphTest, CharactersHaveInkOfTheirWidth) {
    const char* wide = "武";  // GBK, two bytes
    Glyph w = CaptureGlyph(uint8_t(wide[0]), uint8_t(wide[1]));
    EXPECT_EQ(w.width, 16);
    EXPECT_GT(SetPixels(w), 20);
    Glyph a = CaptureGlyph('A', 0);
    EXPECT_EQ(a.width, 8);
    EXPECT_GT(SetPixels(a), 10);
    EXPECT_TRUE(OutsideWidthClear(a));
}

TEST_F(GlyphTest, BaselineIsSharedByBothFonts) {
    // The bottom of 'A' (on the baseline) and the lowest row of a two-byte character
    // without descent sit near the same row; 'g' reaches below the baseline.
    auto lowest = [](const Glyph& g) {
        int last = -1;
        for (int r = 0; r < 16; ++r)
            if (g.rows[r]) last = r;
        return last;
    };
    const char* one = "一";
    int baseA = lowest(CaptureGlyph('A', 0));
    EXPECT_GE(baseA, 11);
    EXPECT_LE(baseA, 14);
    EXPECT_GT(lowest(CaptureGlyph('g', 0)), baseA);
    EXPECT_LE(lowest(CaptureGlyph(uint8_t(one[0]), uint8_t(one[1]))), 15);
}

struct Blank {
    uint8_t first, second;
    int width;
};

class BlankGlyphs : public GlyphTest, public ::testing::WithParamInterface<Blank> {};

TEST_P(BlankGlyphs, AreBlankOfTheirWidth) {
    Glyph g = CaptureGlyph(GetParam().first, GetParam().second);
    EXPECT_EQ(SetPixels(g), 0);
    EXPECT_EQ(g.width, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankGlyphs,
                         ::testing::Values(Blank{0x00, 0, 8}, Blank{0x0D, 0, 8}, Blank{0x1B, 0, 8}, Blank{0x20, 0, 8},
                                           Blank{0xA1, 0x40, 16},   // the blank full-width cell
                                           Blank{0xB0, 0, 16},      // a lead byte alone
                                           Blank{0xB0, 0x20, 16},   // no GBK character
                                           Blank{0xA1, 0xA1, 16},   // the ideographic space
                                           Blank{0x80, 0, 8}));

}  // namespace
