// Drawing on a surface without a window: raster modes, clipping, lines,
// boxes, blits, 1-bit images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/surface.h"

namespace {

// Each test gets its own 64 × 32 surface with no window, cleared to colour 0, so pixels outside
// the expected area must still read 0. Draw mode, colours, clip and origin stay on the surface
// between calls, so cases that share a test have to set them again.
class SurfaceDraw : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(surface.Create(nullptr, 64, 32, 1), 1); }

    // The row y from x0 to x1 inclusive.
    std::vector<uint8_t> RowOf(int y, int x0, int x1) const {
        std::vector<uint8_t> row;
        for (int x = x0; x <= x1; ++x) row.push_back(surface.GetPixel(x, y));
        return row;
    }
    // Leaves the draw mode at RASTER_COPY, so a caller testing another mode must set it after this
    // call.
    void FillRow(int y, int x0, const std::vector<uint8_t>& bytes) {
        surface.SetDrawMode(RASTER_COPY);
        surface.Blit(x0, y, int(bytes.size()), 1, bytes.data());
    }
    // Every pixel as a string, one char per pixel: '.' for 0, else 'a' + colour - 1.
    std::string Picture(int x0, int y0, int x1, int y1) const {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const uint8_t p = surface.GetPixel(x, y);
                s += p == 0 ? '.' : char('a' + p - 1);
            }
            s += '\n';
        }
        return s;
    }

    Surface surface;
};

TEST_F(SurfaceDraw, CreationState) {
    EXPECT_EQ(surface.GetDrawMode(), RASTER_COPY);
    EXPECT_EQ(surface.GetDrawColour(), 31);
    EXPECT_EQ(surface.GetSecondColour(), 16);
    EXPECT_EQ(surface.GetTextMode(), RASTER_COPY);
    EXPECT_EQ(surface.GetTextForeground(), 31);
    EXPECT_EQ(surface.GetTextBackground(), 16);
    const Corners clip = surface.GetClip();
    EXPECT_EQ(clip.x0, 0);
    EXPECT_EQ(clip.y0, 0);
    EXPECT_EQ(clip.x1, 63);
    EXPECT_EQ(clip.y1, 31);

    Surface bad;
    EXPECT_EQ(bad.Create(nullptr, 0, 480, 1), 0);
    EXPECT_FALSE(bad.IsCreated());
    const uint8_t pixel = 7;
    bad.Blit(0, 0, 1, 1, &pixel);  // draws nothing, does not crash
    bad.Box(0, 0, 10, 10, 3, BOX_FILL);
}

TEST_F(SurfaceDraw, BlitCombinesEveryByteByMode) {
    const std::vector<uint8_t> dst = {0x0F, 0xF0, 0x33, 0x00, 0xAA};
    const std::vector<uint8_t> src = {0x55, 0x00, 0x0F, 0x77, 0xFF};
    struct Case {
        int mode;
        std::vector<uint8_t> expected;
    };
    // For the first byte, 0x0F under 0x55 gives 0x5A by XOR, 0x05 by AND and 0x5F by OR.
    // RASTER_TRANSPARENT skips source bytes of 0, so 0xF0 survives in the second place. In a blit
    // RASTER_COPY_SECOND acts as a plain copy, and the modes 6 and -1 leave the destination alone.
    const Case cases[] = {
        {RASTER_COPY, {0x55, 0x00, 0x0F, 0x77, 0xFF}},
        {RASTER_XOR, {0x5A, 0xF0, 0x3C, 0x77, 0x55}},
        {RASTER_AND, {0x05, 0x00, 0x03, 0x00, 0xAA}},
        {RASTER_OR, {0x5F, 0xF0, 0x3F, 0x77, 0xFF}},
        {RASTER_TRANSPARENT, {0x55, 0xF0, 0x0F, 0x77, 0xFF}},
        {RASTER_COPY_SECOND, {0x55, 0x00, 0x0F, 0x77, 0xFF}},
        {6, {0x0F, 0xF0, 0x33, 0x00, 0xAA}},
        {-1, {0x0F, 0xF0, 0x33, 0x00, 0xAA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FillRow(3, 7, dst);
        surface.SetDrawMode(c.mode);
        surface.Blit(7, 3, 5, 1, src.data());
        EXPECT_EQ(RowOf(3, 7, 11), c.expected);
        EXPECT_EQ(surface.GetPixel(6, 3), 0);
        EXPECT_EQ(surface.GetPixel(12, 3), 0);
    }
}

TEST_F(SurfaceDraw, XorBlitTwiceRestoresAtEveryWidth) {
    std::vector<uint8_t> before(64 * 4);
    for (size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> picture(64 * 4);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 13 + 5);
    // Widths 1 to 37 give every remainder modulo 4, 8, 16 and 32, so a blit that works in groups
    // of bytes has its leftovers tested too. Each width is also the row length of the source, and
    // (a ^ b) ^ b = a must bring all 256 bytes back.
    for (int width = 1; width <= 37; ++width) {
        SCOPED_TRACE(width);
        surface.SetDrawMode(RASTER_COPY);
        surface.Blit(0, 0, 64, 4, before.data());
        surface.SetDrawMode(RASTER_XOR);
        surface.Blit(3, 0, width, 4, picture.data());
        surface.Blit(3, 0, width, 4, picture.data());
        std::vector<uint8_t> after(64 * 4);
        surface.CopyOut(0, 0, 64, 4, after.data());
        EXPECT_EQ(after, before);
    }
}

TEST_F(SurfaceDraw, BlitIsClippedAndTakesTheMatchingSourceColumns) {
    // A 8 × 2 picture whose bytes name their column (1..8) and row.
    std::vector<uint8_t> picture;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) picture.push_back(uint8_t(1 + c + r * 16));
    surface.SetClip(10, 0, 19, 9);
    surface.SetDrawMode(RASTER_COPY);
    // Columns 0 to 7 land on x = 6 to 13. The clip starts at 10, so four columns are skipped and x
    // = 10 takes column 4, byte 5. The skip is needed in each row, hence 21 in the second.
    surface.Blit(6, 4, 8, 2, picture.data());
    EXPECT_EQ(RowOf(4, 9, 14), (std::vector<uint8_t>{0, 5, 6, 7, 8, 0}));
    EXPECT_EQ(RowOf(5, 9, 14), (std::vector<uint8_t>{0, 21, 22, 23, 24, 0}));

    // Hanging over the surface's corners draws only what lies on it.
    surface.SetClip(0, 0, 1000, 1000);
    // Only columns 6 and 7 of row 1 lie on the surface, with the bytes 1 + 6 + 16 = 23 and 24. The
    // clip of 1000 must not widen drawing beyond the surface itself.
    surface.Blit(-6, -1, 8, 2, picture.data());
    EXPECT_EQ(RowOf(0, 0, 2), (std::vector<uint8_t>{23, 24, 0}));
    surface.Blit(60, 31, 8, 2, picture.data());
    EXPECT_EQ(RowOf(31, 59, 63), (std::vector<uint8_t>{0, 1, 2, 3, 4}));
}

TEST_F(SurfaceDraw, OriginMovesDrawingAndClip) {
    // The origin has to be set before the clip: SetClip takes its corners relative to the current
    // origin, while GetClip answers in surface coordinates, so y1 is 3 + 6 = 9.
    surface.SetOrigin(5, 6);
    surface.SetClip(0, 0, 3, 3);  // (5, 6)-(8, 9) on the surface
    const Corners clip = surface.GetClip();
    EXPECT_EQ(clip.x0, 5);
    EXPECT_EQ(clip.y1, 9);
    surface.SetDrawMode(RASTER_COPY);
    surface.Box(-10, -10, 100, 100, 2, BOX_FILL);
    EXPECT_EQ(Picture(4, 5, 9, 10),
              "......\n"
              ".bbbb.\n"
              ".bbbb.\n"
              ".bbbb.\n"
              ".bbbb.\n"
              "......\n");
}

TEST_F(SurfaceDraw, CrossedClipLetsNothingThrough) {
    // The first two end one pixel before they begin, the third lies right of the 64 columns and
    // the last lies above and left of the surface. Clamping the last one to (0, 0)-(0, 0) would
    // leave one pixel open.
    const int clips[][4] = {{10, 0, 9, 31}, {0, 5, 63, 4}, {70, 0, 80, 31}, {-20, -20, -1, -1}};
    for (const auto& c : clips) {
        surface.SetClip(c[0], c[1], c[2], c[3]);
        surface.SetDrawMode(RASTER_COPY);
        surface.Box(0, 0, 63, 31, 9, BOX_FILL);
        surface.Line(0, 0, 63, 31, 9, 0xFFFF);
        const uint8_t bits[2] = {0xFF, 0xFF};
        surface.DrawBits(8, 8, 16, 1, bits);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(surface.GetPixel(x, y), 0) << x << "," << y;
    }
}

TEST_F(SurfaceDraw, DashedLinesFollowTheirPatternFromEachStart) {
    // Mode 4: the gaps keep what was there; each line starts again with the pattern.
    surface.SetDrawState(RASTER_COPY, 3, 0);
    surface.Box(0, 0, 63, 31, 3, BOX_FILL);
    surface.SetDrawState(RASTER_TRANSPARENT, 5, 9);
    // The pattern is read from its top bit: 0xF0F0 gives four pixels drawn, four gaps and four
    // drawn. With colour 3 underneath and 5 on top that reads eeeecccceeee.
    surface.Line(2, 1, 13, 1, 5, 0xF0F0);
    surface.Line(13, 2, 2, 2, 5, 0xF0F0);  // drawn from its left end
    EXPECT_EQ(Picture(2, 1, 13, 2), "eeeecccceeee\neeeecccceeee\n");

    // Mode 0: the gaps take the second colour; mode 5 exchanges the two.
    surface.SetDrawState(RASTER_COPY, 5, 9);
    surface.Line(2, 3, 13, 3, 5, 0xF0F0);
    surface.SetDrawState(RASTER_COPY_SECOND, 5, 9);
    surface.Line(2, 4, 13, 4, 5, 0xF0F0);
    EXPECT_EQ(Picture(2, 3, 13, 4), "eeeeiiiieeee\niiiieeeeiiii\n");

    // A vertical line cut by the clip starts the pattern at the cut top.
    surface.SetDrawState(RASTER_COPY, 5, 9);
    surface.SetClip(0, 10, 63, 31);
    // Rows 8 and 9 are outside the clip and keep 3. Had the pattern counted from row 8, row 12
    // would already be a gap; counted from row 10, the gaps begin at row 14.
    surface.Line(40, 8, 40, 17, 5, 0xF0F0);
    EXPECT_EQ(Picture(40, 8, 40, 17), "c\nc\ne\ne\ne\ne\ni\ni\ni\ni\n");
}

TEST_F(SurfaceDraw, SlantedLinesStepLikeTheirLongerAxis) {
    struct Case {
        int x0, y0, x1, y1;
        const char* picture;  // (0, 0)-(4, 3)
    };
    // From (0, 0) to (4, 2) the exact heights are 0, 0.5, 1, 1.5 and 2, and halves go to the
    // smaller row, giving 0, 0, 1, 1, 2. The steep line takes one pixel per row instead, at x = 0,
    // 0, 1, 1. Both are listed from either end with the same picture, so the direction must not
    // change the pixels.
    const Case cases[] = {
        {0, 0, 4, 2, "bb...\n..bb.\n....b\n.....\n"}, {4, 2, 0, 0, "bb...\n..bb.\n....b\n.....\n"},
        {0, 0, 1, 3, "b....\nb....\n.b...\n.b...\n"}, {1, 3, 0, 0, "b....\nb....\n.b...\n.b...\n"},
        {0, 0, 3, 3, "b....\n.b...\n..b..\n...b.\n"}, {3, 0, 0, 3, "...b.\n..b..\n.b...\nb....\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1);
        surface.SetDrawState(RASTER_COPY, 0, 0);
        surface.Box(0, 0, 63, 31, 0, BOX_FILL);
        surface.SetDrawState(RASTER_COPY, 2, 0);
        surface.Line(c.x0, c.y0, c.x1, c.y1, 2, 0xFFFF);
        EXPECT_EQ(Picture(0, 0, 4, 3), c.picture);
    }
    // A slanted line only partly inside the clip draws its inside pixels.
    surface.SetClip(2, 0, 63, 31);
    // Clipping must not shift the line: it still runs through (x, x + 10), and the pixels from x =
    // 2 on are those of the uncut line.
    surface.Line(0, 10, 9, 10 + 9, 7, 0xFFFF);
    EXPECT_EQ(surface.GetPixel(1, 11), 0);
    EXPECT_EQ(surface.GetPixel(2, 12), 7);
    EXPECT_EQ(surface.GetPixel(9, 19), 7);
}

TEST_F(SurfaceDraw, SolidBoxesByMode) {
    struct Case {
        int mode;
        int colour;
        uint8_t expected;  // on a background of 0x0C
    };
    // On 0x0C, XOR with 0x0A gives 0x06, AND gives 0x08, and OR with 0x21 gives 0x2D. Unlike a
    // blit, a transparent box does write colour 0. RASTER_COPY_SECOND ignores the colour passed in
    // and takes the second colour of the draw state, 0x77.
    const Case cases[] = {
        {RASTER_COPY, 0x21, 0x21},  {RASTER_XOR, 0x0A, 0x06},         {RASTER_AND, 0x0A, 0x08}, {RASTER_OR, 0x21, 0x2D},
        {RASTER_TRANSPARENT, 0, 0}, {RASTER_COPY_SECOND, 0x21, 0x77}, {6, 0x21, 0x0C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        surface.SetDrawState(RASTER_COPY, 0x0C, 0);
        surface.Box(0, 0, 63, 31, 0x0C, BOX_FILL);
        // The state's own colour is 0 here, so the expected values show that Box draws with the
        // colour it is passed.
        surface.SetDrawState(c.mode, 0, 0x77);
        surface.Box(12, 9, 3, 2, c.colour, BOX_FILL);  // corners in any order
        EXPECT_EQ(surface.GetPixel(3, 2), c.expected);
        EXPECT_EQ(surface.GetPixel(12, 9), c.expected);
        EXPECT_EQ(surface.GetPixel(13, 9), 0x0C);
        EXPECT_EQ(surface.GetPixel(3, 10), 0x0C);
    }
}

TEST_F(SurfaceDraw, OutlineDrawsOnlyTheEdgesInsideTheClip) {
    surface.SetDrawState(RASTER_COPY, 1, 0);
    surface.SetClip(0, 0, 5, 31);
    // The right edge at x = 8 falls outside the clip, and no edge may appear at x = 5 in its
    // place, as would happen if the corners were clipped before the edges are drawn.
    surface.Box(1, 1, 8, 4, 1, BOX_OUTLINE);
    EXPECT_EQ(Picture(0, 0, 6, 5),
              ".......\n"
              ".aaaaa.\n"
              ".a.....\n"
              ".a.....\n"
              ".aaaaa.\n"
              ".......\n");
    surface.SetClip(0, 0, 63, 31);
    surface.Box(10, 1, 13, 3, 1, BOX_OUTLINE);
    EXPECT_EQ(Picture(10, 1, 13, 3), "aaaa\na..a\naaaa\n");
    surface.Box(20, 1, 23, 3, 1, 3);  // unknown kind
    EXPECT_EQ(Picture(20, 1, 23, 3), "....\n....\n....\n");
}

TEST_F(SurfaceDraw, PatternFillIsAnchoredAtTheSurfaceCorner) {
    const uint8_t pattern[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    surface.SetFillPattern(2, pattern);
    surface.SetDrawState(RASTER_COPY, 0, 0);
    // The pattern byte is chosen by x % 8 and y % 2, not by the place in the box: (6, 3) takes row
    // 1, column 6, which is 15, and at x = 8 the pattern row starts again with 9.
    surface.Box(6, 3, 10, 4, 0, BOX_PATTERN);
    EXPECT_EQ(RowOf(3, 6, 10), (std::vector<uint8_t>{15, 16, 9, 10, 11}));
    EXPECT_EQ(RowOf(4, 6, 10), (std::vector<uint8_t>{7, 8, 1, 2, 3}));
}

TEST_F(SurfaceDraw, FillPatternRowsAreClampedToOneToSixteen) {
    // Exactly 16 rows of storage: copying more would read past it.
    std::vector<uint8_t> bytes(16 * 8);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i + 1);
    surface.SetFillPattern(99, bytes.data());
    EXPECT_EQ(Surface::FillPatternRows(), 16);
    surface.SetDrawState(RASTER_COPY, 0, 0);
    surface.Box(0, 0, 7, 17, 0, BOX_PATTERN);
    EXPECT_EQ(surface.GetPixel(0, 15), 121);
    EXPECT_EQ(surface.GetPixel(0, 16), 1);

    for (int rows : {0, -3}) {
        surface.SetFillPattern(rows, bytes.data());
        EXPECT_EQ(Surface::FillPatternRows(), 1);
        surface.Box(0, 0, 7, 3, 0, BOX_PATTERN);  // no division by zero rows
        EXPECT_EQ(RowOf(3, 0, 2), (std::vector<uint8_t>{1, 2, 3}));
    }
    // The row count is shared by all surfaces, as its static getter shows, and would otherwise
    // stay at 1 after this test.
    surface.SetFillPattern(2, bytes.data());
}

TEST_F(SurfaceDraw, CopyOutAndSwapRegion) {
    std::vector<uint8_t> picture(6 * 3);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(40 + i);
    surface.SetDrawMode(RASTER_COPY);
    surface.Blit(10, 10, 6, 3, picture.data());

    // Off-surface parts of the buffer stay as they were.
    std::vector<uint8_t> out(4 * 2, 0xEE);
    surface.CopyOut(-2, 10, 4, 2, out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{0xEE, 0xEE, 0, 0, 0xEE, 0xEE, 0, 0}));

    // Swapping twice leaves surface and buffer as they were.
    std::vector<uint8_t> buffer(6 * 3, 3);
    // Each pixel is exchanged with its buffer byte, so the buffer ends up with the old picture and
    // the surface with the 3s.
    surface.SwapRegion(10, 10, 6, 3, buffer.data());
    EXPECT_EQ(buffer, picture);
    EXPECT_EQ(surface.GetPixel(12, 11), 3);
    surface.SwapRegion(10, 10, 6, 3, buffer.data());
    EXPECT_EQ(buffer, std::vector<uint8_t>(6 * 3, 3));
    std::vector<uint8_t> back(6 * 3);
    surface.CopyOut(10, 10, 6, 3, back.data());
    EXPECT_EQ(back, picture);
}

TEST_F(SurfaceDraw, OneBitImagesByTextMode) {
    const uint8_t bits[2] = {0xA0, 0x60};  // 4 × 2: "#.#." / ".##."
    struct Case {
        int mode;
        int foreground;
        int background;
        bool cut;             // the clip cuts the image's last column
        const char* picture;  // 4 × 2 on a background of colour 3 ('c')
    };
    // On colour 3, XOR turns foreground 1 into 2 ('b') and background 2 into 1 ('a'); OR turns 4
    // into 7 ('g') and 8 into 11 ('k'). RASTER_COPY_SECOND swaps foreground and background. In the
    // cut cases the clip ends at x = 4, so the fourth column, x = 5, stays 'c'.
    const Case cases[] = {
        {RASTER_COPY, 1, 2, false, "abab\nbaab\n"},
        {RASTER_COPY, 1, 2, true, "abac\nbaac\n"},
        {RASTER_COPY_SECOND, 1, 2, false, "baba\nabba\n"},
        {RASTER_TRANSPARENT, 1, 2, false, "acac\ncaac\n"},
        {RASTER_TRANSPARENT, 1, 2, true, "acac\ncaac\n"},
        // Inside the clip a transparent image still writes foreground 0...
        {RASTER_TRANSPARENT, 0, 2, false, ".c.c\nc..c\n"},
        // ...but cut by the clip it leaves every pixel.
        {RASTER_TRANSPARENT, 0, 2, true, "cccc\ncccc\n"},
        {RASTER_XOR, 1, 2, false, "baba\nabba\n"},
        {RASTER_OR, 4, 8, false, "gkgk\nkggk\n"},
        {6, 1, 2, false, "cccc\ncccc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.cut ? " cut" : ""));
        // The clip is opened first so that the background box also covers the column a cut case
        // left closed.
        surface.SetClip(0, 0, 63, 31);
        surface.SetDrawState(RASTER_COPY, 3, 0);
        surface.Box(0, 0, 63, 31, 3, BOX_FILL);
        surface.SetClip(0, 0, c.cut ? 4 : 63, 31);
        // DrawBits follows the text state; the draw state stays at RASTER_COPY and does not affect
        // it.
        surface.SetTextState(c.mode, c.foreground, c.background);
        surface.DrawBits(2, 1, 4, 2, bits);
        EXPECT_EQ(Picture(2, 1, 5, 2), c.picture);
    }
}

TEST_F(SurfaceDraw, WideOneBitImagesKeepTheirBitOrder) {
    // 12 × 2: a whole byte and a half one per row.
    const uint8_t bits[4] = {0xC5, 0xA0, 0x3A, 0x50};
    struct Case {
        int mode;
        int clipRight;
        const char* picture;  // 12 × 2 on a background of colour 3 ('c')
    };
    // The top bit is leftmost: 0xC5 is 11000101, or aabbbaba, and of 0xA0 only the upper four bits
    // are used, giving abab. The image starts at x = 1, so a clip ending at 8 cuts it exactly
    // after its first byte.
    const Case cases[] = {
        {RASTER_COPY, 63,
         "aabbbaba abab\n"
         "bbaaabab baba\n"},
        {RASTER_TRANSPARENT, 63,
         "aacccaca acac\n"
         "ccaaacac caca\n"},
        {RASTER_COPY_SECOND, 63,
         "bbaaabab baba\n"
         "aabbbaba abab\n"},
        {RASTER_COPY, 8,
         "aabbbaba cccc\n"
         "bbaaabab cccc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " clip " << c.clipRight);
        surface.SetClip(0, 0, 63, 31);
        surface.SetDrawState(RASTER_COPY, 3, 0);
        surface.Box(0, 0, 63, 31, 3, BOX_FILL);
        surface.SetClip(0, 0, c.clipRight, 31);
        surface.SetTextState(c.mode, 1, 2);
        surface.DrawBits(1, 1, 12, 2, bits);
        std::string expected = c.picture;
        // The space in the pictures only marks the byte boundary and has to go before comparing.
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        EXPECT_EQ(Picture(1, 1, 12, 2), expected);
    }
}

}  // namespace
