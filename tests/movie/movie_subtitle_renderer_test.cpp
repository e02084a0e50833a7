#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movie/subtitle_renderer.h"
#include "platform/glyph.h"

namespace {

// The renderer on a 400 × 200 window with the text point at (200, 100). The
// font is underlined: the underline row of a message (its top + 19) shows
// exactly where each segment went and in which colour.
class RendererTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400, kHeight = 200, kX = 200, kY = 100;
    static constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;

    void SetUp() override {
        settings.subtitlesOn = 1;
        settings.textX = kX;
        settings.textY = kY;
        settings.areaWidth = kWidth;
        settings.areaHeight = kHeight;
        settings.font.underline = 1;
        renderer.CreateFont(settings);
        renderer.Setup(kWidth, kHeight, settings, {0, 0, kWidth, kHeight}, {kX, kY, kX, kY});
        SubtitleRenderer::SetPreviousPoint({0, 0});
    }

    static SubtitleMessage Msg(const std::string& text, int start = 0, int display = 50, int x = 0, int y = 0) {
        SubtitleMessage m;
        m.text = text;
        m.values.startTime = start;
        m.values.displayTime = display;
        m.values.x = x;
        m.values.y = y;
        return m;
    }

    void Draw(const std::vector<SubtitleMessage>& messages, int now, int ax = 0, int ay = 0) {
        renderer.Draw(settings, now, kWidth, kHeight, ax, ay, messages);
    }

    struct Run {
        int left, right;
        uint32_t color;
        bool operator==(const Run&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& o, const Run& r) {
        return o << "{" << r.left << ", " << r.right << ", " << std::hex << r.color << std::dec << "}";
    }
    // The runs of one colour on a row that differ from the background.
    std::vector<Run> Runs(int row) const {
        std::vector<Run> runs;
        if (row < 0 || row >= kHeight) return runs;
        for (int x = 0; x < kWidth; ++x) {
            uint32_t c = renderer.Pixel(x, row);
            if (c == kBlack) continue;
            if (!runs.empty() && runs.back().right == x && runs.back().color == c)
                ++runs.back().right;
            else
                runs.push_back({x, x + 1, c});
        }
        return runs;
    }
    // The underline row of text whose top is y.
    static int Underline(int y) { return y + 19; }

    MovieSettings settings;
    SubtitleRenderer renderer;
};

TEST_F(RendererTest, TimingWindowHoldsBothEnds) {
    const std::vector<SubtitleMessage> list = {Msg("ab", 10, 50)};
    for (int now : {9, 10, 35, 60, 61}) {
        Draw(list, now);
        EXPECT_EQ(!Runs(Underline(kY)).empty(), now >= 10 && now <= 60) << now;
    }
    settings.subtitlesOn = 0;
    Draw(list, 20);
    EXPECT_TRUE(Runs(Underline(kY)).empty());
}

TEST_F(RendererTest, Placement) {
    struct Case {
        const char* name;
        SubtitleMessage message;
        int left, top;
    };
    SubtitleMessage centred = Msg("abc"), adjusted = Msg("abc", 0, 50, 10, 5), odd = Msg("abc");
    centred.values.centred = 1;
    adjusted.values.adjustX = 3;
    adjusted.values.adjustY = 4;
    const Case cases[] = {
        {"x right, y up", Msg("abc", 0, 50, 10, 5), kX + 10, kY - 5},
        {"centred", centred, kX - 12, kY},
        {"adjusted", adjusted, kX + 13, kY - 1},
        {"negative", Msg("abc", 0, 50, -50, -20), kX - 50, kY + 20},
    };
    for (const Case& c : cases) {
        Draw({c.message}, 0);
        EXPECT_EQ(Runs(Underline(c.top)), (std::vector<Run>{{c.left, c.left + 24, kWhite}})) << c.name;
    }
    // A centred message of odd width starts half its width, truncated, left.
    settings.font.width = 101;
    renderer.CreateFont(settings);
    odd.text = "a";
    odd.values.centred = 1;
    Draw({odd}, 0);
    EXPECT_EQ(Runs(Underline(kY)).front().left, kX - 50);
}

TEST_F(RendererTest, PreviousPointChainsMessages) {
    SubtitleMessage second = Msg("de");
    second.values.usePreviousPoint = 1;
    second.values.x = 99;  // ignored: the previous point wins
    Draw({Msg("abc", 0, 50, 10, 5), second}, 0);
    EXPECT_EQ(Runs(Underline(kY - 5)), (std::vector<Run>{{kX + 10, kX + 10 + 40, kWhite}}));
    EXPECT_EQ(SubtitleRenderer::PreviousPoint().x, kX + 10 + 40);
    EXPECT_EQ(SubtitleRenderer::PreviousPoint().y, kY - 5);

    // Kept across paints: a lone message with the flag starts there.
    Draw({second}, 0);
    EXPECT_EQ(Runs(Underline(kY - 5)), (std::vector<Run>{{kX + 50, kX + 66, kWhite}}));
}

TEST_F(RendererTest, ScrollingInAndOut) {
    const int w = 24, x = kX, y = kY, ax = 20, ay = 10, F = 20, W = kWidth, H = kHeight;
    struct Case {
        const char* name;
        void (*set)(SubtitleTemplate&);
        int now;
        int left, top;
    };
    const Case cases[] = {
        {"x in from left at start", [](SubtitleTemplate& t) { t.scrollXIn = 1; }, 0, ax - w, y},
        {"x in from left halfway", [](SubtitleTemplate& t) { t.scrollXIn = 1; }, 5, x - 5 * (w - ax + x) / 10, y},
        {"x in from left done", [](SubtitleTemplate& t) { t.scrollXIn = 1; }, 10, x, y},
        {"x in from right", [](SubtitleTemplate& t) { t.scrollXIn = 1, t.leftToRightIn = 0; }, 3,
         x + 7 * (W + ax - x) / 10, y},
        {"x out to right", [](SubtitleTemplate& t) { t.scrollXOut = 1; }, 46, x + 6 * (W + ax - x) / 10, y},
        {"x out to left", [](SubtitleTemplate& t) { t.scrollXOut = 1, t.leftToRightOut = 0; }, 45,
         x - 5 * (w - ax + x) / 10, y},
        {"x out not yet", [](SubtitleTemplate& t) { t.scrollXOut = 1; }, 40, x, y},
        {"y in from top", [](SubtitleTemplate& t) { t.scrollYIn = 1; }, 4, x, y - 6 * (F - ay + y) / 10},
        {"y in from bottom", [](SubtitleTemplate& t) { t.scrollYIn = 1, t.topToBottomIn = 0; }, 8, x,
         y + 2 * (H + ay - y) / 10},
        {"y out to bottom", [](SubtitleTemplate& t) { t.scrollYOut = 1; }, 43, x, y + 3 * (H + ay - y) / 10},
        {"y out to top", [](SubtitleTemplate& t) { t.scrollYOut = 1, t.topToBottomOut = 0; }, 49, x,
         y - 9 * (F - ay + y) / 10},
    };
    for (const Case& c : cases) {
        SubtitleMessage m = Msg("abc");
        c.set(m.values);
        Draw({m}, c.now, ax, ay);
        std::vector<Run> runs = Runs(Underline(c.top));
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_EQ(runs[0].right - w, c.left) << c.name;  // the right end is on the window
    }
}

TEST_F(RendererTest, MarkupColoursAndLines) {
    struct Case {
        const char* text;
        std::vector<Run> runs;
        bool measuredAsDrawn = true;
    };
    const uint32_t red = 0xFF0000, green = 0x00C000, dblue = 0x000080, brown = 0xC08040;
    const Case cases[] = {
        {"ab\\&LRcd", {{kX, kX + 16, kWhite}, {kX + 16, kX + 32, red}}},
        {"a\\&-Gb\\&DBc", {{kX, kX + 8, kWhite}, {kX + 8, kX + 16, green}, {kX + 16, kX + 24, dblue}}},
        {"\\&BRa\\&DEb", {{kX, kX + 16, brown}}},     // DE: the current colour again
        {"\\&Lxa", {{kX, kX + 8, kWhite}}},           // an unknown letter keeps the colour
        {"a\\&Wzb", {{kX, kX + 24, kWhite}}, false},  // no code: only the character after "&" is skipped
        {"a\\\\b", {{kX, kX + 32, kWhite}}},          // both backslashes are drawn
        {"\\\"a\\q", {{kX, kX + 32, kWhite}}},        // quote, a, backslash, q
        // Markup cut off by the end of the text stops there.
        {"ab\\&", {{kX, kX + 16, kWhite}}},
        {"ab\\&L", {{kX, kX + 16, kWhite}}},
        {"ab\\&4", {{kX, kX + 16, kWhite}}},
        {"ab\\", {{kX, kX + 16, kWhite}}, false},  // the measure counts the lone backslash
    };
    for (const Case& c : cases) {
        Draw({Msg(c.text)}, 0);
        EXPECT_EQ(Runs(Underline(kY)), c.runs) << c.text;
        if (!c.measuredAsDrawn) continue;
        EXPECT_EQ(renderer.MeasureFirstLine(c.text), c.runs.back().right - kX) << c.text;
    }
    // Measuring takes two characters after "&" away even when they are no code.
    EXPECT_EQ(renderer.MeasureFirstLine("a\\&Wzb"), 16);

    // A line break returns to the line start one font height down.
    Draw({Msg("abc\\nd", 0, 50, 10, 0)}, 0);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX + 10, kX + 34, kWhite}}));
    EXPECT_EQ(Runs(Underline(kY + 20)), (std::vector<Run>{{kX + 10, kX + 18, kWhite}}));
    EXPECT_EQ(renderer.MeasureFirstLine("abc\\nd"), 24);
}

TEST_F(RendererTest, DelaysFlashesAndFades) {
    // A delay at the start hides the message while start + delay >= now.
    for (int now : {15, 16}) {
        Draw({Msg("\\&5ab", 10)}, now);
        EXPECT_EQ(Runs(Underline(kY)).size(), now == 16 ? 1u : 0u) << now;
    }
    // In the middle it cuts the text; "0" counts ten.
    Draw({Msg("ab\\&0cd", 0)}, 10);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 16, kWhite}}));
    Draw({Msg("ab\\&0cd", 0)}, 11);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 32, kWhite}}));

    // A flash: flash colour at the even tenths of the flash time, then no effect.
    SubtitleMessage flash = Msg("\\&*ab");
    flash.values.flashColor = 0x0000FF;  // red
    for (int now = 0; now <= 13; ++now) {
        Draw({flash}, now);
        uint32_t expected = now <= 10 && now % 2 == 0 ? 0xFF0000 : kWhite;
        EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 16, expected}})) << now;
    }
    // After a flash, DE restores the current colour.
    flash.text = "\\&*a\\&DEb";
    Draw({flash}, 0);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 8, 0xFF0000}, {kX + 8, kX + 16, kWhite}}));

    // Fades scale each channel of the current colour.
    Draw({Msg("\\&<ab", 0)}, 5);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 16, 0x7F7F7F}}));
    Draw({Msg("\\&<ab", 0)}, 11);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 16, kWhite}}));
    Draw({Msg("\\&>ab", 0, 50)}, 47);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 16, 0x4C4C4C}}));
    Draw({Msg("\\&>ab", 0, 50)}, 40);
    EXPECT_EQ(Runs(Underline(kY)), (std::vector<Run>{{kX, kX + 16, kWhite}}));
}

TEST_F(RendererTest, EscapementTurnsEachSegmentAboutItsStart) {
    // Blanks draw nothing but their underline (cell row 19), so the lit
    // pixels are exactly the turned underlines.
    struct Pixel {
        int x, y;
        uint32_t color;
        auto operator<=>(const Pixel&) const = default;
    };
    auto line = [](int x0, int y0, int dx, int dy, int n, uint32_t color) {
        std::vector<Pixel> out;
        for (int i = 0; i < n; ++i) out.push_back({x0 + dx * i, y0 + dy * i, color});
        return out;
    };
    const uint32_t red = 0xFF0000;
    struct Case {
        int escapement;
        const char* text;
        std::vector<Pixel> lit;
    };
    std::vector<Case> cases = {
        {0, "  ", line(kX, kY + 19, 1, 0, 16, kWhite)},
        {900, "  ", line(kX + 19, kY - 16, 0, 1, 16, kWhite)},   // upward
        {1800, "  ", line(kX - 16, kY - 20, 1, 0, 16, kWhite)},  // upside down, leftward
        {2700, "  ", line(kX - 20, kY, 0, 1, 16, kWhite)},       // downward
        {-900, "  ", line(kX - 20, kY, 0, 1, 16, kWhite)},
        {1800, " \\&LR ", line(kX - 8, kY - 20, 1, 0, 8, kWhite)},  // the next segment starts 8 further right
    };
    std::vector<Pixel> second = line(kX, kY - 20, 1, 0, 8, red);
    cases.back().lit.insert(cases.back().lit.end(), second.begin(), second.end());
    for (Case& c : cases) {
        settings.font.escapement = c.escapement;
        renderer.CreateFont(settings);
        Draw({Msg(c.text)}, 0);
        std::vector<Pixel> lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (renderer.Pixel(x, y) != kBlack) lit.push_back({x, y, renderer.Pixel(x, y)});
        std::sort(lit.begin(), lit.end());
        std::sort(c.lit.begin(), c.lit.end());
        EXPECT_EQ(lit.size(), c.lit.size()) << c.escapement << " " << c.text;
        EXPECT_TRUE(lit == c.lit) << c.escapement << " " << c.text;
    }
}

TEST_F(RendererTest, GlyphsAreDrawnInTheTextColour) {
    if (!platform::FontsAvailable()) GTEST_SKIP() << "no glyph fonts";
    settings.font.underline = 0;
    renderer.CreateFont(settings);
    SubtitleMessage m = Msg("\xD7\xD6H");  // a two-byte character and a one-byte one
    m.values.color = 0x00FFFF;             // yellow
    Draw({m}, 0);
    int inkLeft = kWidth, inkRight = -1, other = 0;
    for (int y = kY; y < kY + 20; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t c = renderer.Pixel(x, y);
            if (c == 0xFFFF00)
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            else if (c != kBlack)
                ++other;
        }
    }
    EXPECT_EQ(other, 0);
    EXPECT_GE(inkLeft, kX);
    EXPECT_LT(inkRight, kX + 24);
    EXPECT_GE(inkRight, kX + 16);  // the one-byte character after the 16-pixel one
}

TEST_F(RendererTest, VisibleRectsLeaveOutTheVideo) {
    // The second time the rects are given the wrong way round (negative sizes).
    for (bool reversed : {false, true}) {
        if (reversed)
            renderer.Setup(kWidth, kHeight, settings, {kWidth, kHeight, kX, kY}, {50, 0, 0, 40});
        else
            renderer.Setup(kWidth, kHeight, settings, {kX, kY, kWidth, kHeight}, {0, 0, 50, 40});
        const PixelRect video = {250, 120, 300, 150};
        const std::vector<PixelRect> rects = renderer.VisibleRects(&video);
        long area = 0;
        for (const PixelRect& r : rects) {
            area += long(r.right - r.left) * (r.bottom - r.top);
            const bool inRect1 = r.left >= kX && r.top >= kY;
            const bool inRect2 = r.right <= 50 && r.bottom <= 40;
            EXPECT_TRUE(inRect1 || inRect2);
            EXPECT_TRUE(r.right <= video.left || r.left >= video.right || r.bottom <= video.top ||
                        r.top >= video.bottom);
        }
        EXPECT_EQ(area, 200L * 100 - 50 * 30 + 50 * 40) << reversed;
    }
}

}  // namespace
