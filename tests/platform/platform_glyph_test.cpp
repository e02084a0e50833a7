// Glyph capture from the bitmap fonts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/glyph.h"

namespace {
using platform::CaptureGlyph;
using platform::Glyph;

// Checks glyph capture from the bitmap fonts and the cache that stores narrow glyphs. A captured
// glyph is sixteen 16-bit rows with the leftmost pixel in the top bit, and the helpers reduce it
// to a pixel count, a lowest inked row or a check of the bits beyond its width. The capture tests
// share a fixture that skips them where the fonts are missing. The cache tests need no fonts: one
// sends made-up rows through MakeNarrowGlyphCache and ParseNarrowGlyphCache, the other drives the
// file helpers in a temporary folder.
int SetPixels(const Glyph& g) {
    int n = 0;
    for (uint16_t row : g.rows) n += __builtin_popcount(row);
    return n;
}

// For a width of 8 the mask is 0xFFFF >> 8 = 0x00FF, so a bit in the low byte fails the glyph. For
// a width of 16 the mask is 0 and the check passes whatever the rows hold.
bool OutsideWidthClear(const Glyph& g) {
    for (uint16_t row : g.rows)
        if (row & uint16_t(0xFFFF >> g.width)) return false;
    return true;
}

class GlyphTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can capture at once without
    // asking for the fonts themselves.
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
        // Rows count from the top, so the last inked row is the lowest; -1 stands for a glyph
        // without ink and fails the range check on 'A'.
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

// The width still has to follow from the first byte when there is nothing to draw: 0xB0 gives 16
// whether its second byte is missing or invalid, while 0x80 alone gives 8.
TEST_P(BlankGlyphs, AreBlankOfTheirWidth) {
    Glyph g = CaptureGlyph(GetParam().first, GetParam().second);
    EXPECT_EQ(SetPixels(g), 0);
    EXPECT_EQ(g.width, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankGlyphs,
                         ::testing::Values(Blank{0x00, 0, 8}, Blank{0x0D, 0, 8}, Blank{0x1B, 0, 8}, Blank{0x20, 0, 8},
                                           Blank{0xA1, 0x40, 16},  // the blank full-width cell
                                           Blank{0xB0, 0, 16},     // a lead byte alone
                                           Blank{0xB0, 0x20, 16},  // no GBK character
                                           Blank{0xA1, 0xA1, 16},  // the ideographic space
                                           Blank{0x80, 0, 8}));

}  // namespace

namespace {
using namespace platform::detail;

// The narrow glyphs as the cache keeps them: read back only for the same font and layout.
TEST(NarrowGlyphCache, RoundTripsAndRefusesAnotherFontOrADamagedFile) {
    Glyph glyphs[kNarrowCached];
    // The shift puts the pattern into the high byte, the eight columns of a narrow glyph, and the
    // cast drops the overflow: glyph 9, row 0 is 279 = 0x117, which becomes 0x1700.
    for (size_t g = 0; g < kNarrowCached; ++g)
        for (int row = 0; row < 16; ++row) glyphs[g].rows[row] = uint16_t((g * 31 + size_t(row) * 7) << 8);
    const FontStamp stamp{1361099, 1664262000123456789u};
    const std::string bytes = MakeNarrowGlyphCache(stamp, glyphs);
    ASSERT_EQ(bytes.size(), kNarrowCacheBytes);
    Glyph back[kNarrowCached];
    ASSERT_TRUE(ParseNarrowGlyphCache(bytes, stamp, back));
    for (size_t g = 0; g < kNarrowCached; ++g) {
        EXPECT_EQ(back[g].width, 8);
        for (int row = 0; row < 16; ++row) ASSERT_EQ(back[g].rows[row], glyphs[g].rows[row]) << g;
    }
    std::string wideRow = bytes;
    wideRow[24] = 1;  // a pixel beyond the eighth column
    // Each entry departs from the accepted pair of bytes and stamp in one respect, so a refusal
    // can be traced to it. The replaced magic is eight characters long and leaves the length as it
    // was.
    const struct {
        std::string bytes;
        FontStamp stamp;
        const char* what;
    } refused[] = {
        {bytes.substr(0, bytes.size() - 1), stamp, "truncated"},
        {bytes + "x", stamp, "too long"},
        {"Orvglyf1" + bytes.substr(8), stamp, "another magic"},
        {bytes, {stamp.size + 1, stamp.time}, "another font size"},
        {bytes, {stamp.size, stamp.time - 1}, "another font time"},
        {wideRow, stamp, "a row wider than 8"},
        {"", stamp, "empty"},
    };
    for (const auto& r : refused) EXPECT_FALSE(ParseNarrowGlyphCache(r.bytes, r.stamp, back)) << r.what;
}

TEST(NarrowGlyphCache, FilesAreWrittenWholeIntoNewFoldersAndReadBounded) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/orvane-glyphs-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Neither a nor b exists yet; the write has to make both.
    const std::string path = std::string(folder) + "/a/b/cache.bin";
    ASSERT_TRUE(WriteFileAtomically(path, "0123456789"));
    EXPECT_EQ(ReadSmallFile(path, 100), "0123456789");
    EXPECT_EQ(ReadSmallFile(path, 4), "01234");  // one past the bound: a longer file shows
    EXPECT_EQ(ReadSmallFile(std::string(folder) + "/none", 4), "");
    // The shorter text must replace the ten digits entirely, with no tail of them left.
    EXPECT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadSmallFile(path, 100), "new");
    // cache.bin is a regular file and cannot serve as a folder, so the write has to report
    // failure.
    EXPECT_FALSE(WriteFileAtomically(std::string(folder) + "/a/b/cache.bin/under", "x"));
    // rmdir takes only empty folders, hence the file first and then the folders from the innermost
    // out.
    std::remove(path.c_str());
    rmdir((std::string(folder) + "/a/b").c_str());
    rmdir((std::string(folder) + "/a").c_str());
    rmdir(folder);
}

}  // namespace
