// The text writer's state machine, wrapping, the printers and the view's
// offset and clip; glyphs are recorded instead of drawn where only their
// place matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/line_break.h"
#include "engine/surface.h"
#include "engine/text_view.h"
#include "engine/widget.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// Built before main, like the game's static windows.
TextView staticView;

intptr_t TestWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Replaces the drawing step only: parsing, cursor and wrapping stay those of TextView, and a glyph
// becomes its code in hex with its position, as in 0041@4,0. Nothing reaches the surface.
class RecordingView : public TextView {
public:
    void DrawGlyph(int x, int y, int code) override {
        char text[32];
        std::snprintf(text, sizeof text, "%04X@%d,%d", code, x, y);
        if (!glyphs.empty()) glyphs += ' ';
        glyphs += text;
    }
    std::string glyphs;
};

// Every test starts with a view attached to a 320 × 200 surface. Attaching has to come after
// Create, since the view finds its surface through the window.
class TextWriter : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        platform::RegisterWindowClass("TextWriterTest", TestWindowProc);
        window = platform::CreateTopWindow("TextWriterTest", "test", 0, 0, 640, 480);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(surface.Create(window, 320, 200, 1), 1);
        view.AttachToWindow(window, nullptr);
        view.SetTextBox(4, 0, 200, 100);  // margins 4 and 204
    }
    void TearDown() override {
        surface.Destroy();
        platform::DestroyWindow(window);
    }

    platform::WindowHandle window = nullptr;
    Surface surface;
    RecordingView view;
};

TEST_F(TextWriter, AttachTakesTheHostSurfaceAndSize) {
    EXPECT_EQ(view.GetSurface(), &surface);
    EXPECT_EQ(view.GetRect().size.x, 320);
    EXPECT_EQ(view.GetRect().size.y, 200);
    EXPECT_EQ(view.GetLineHeight(), 20);
    EXPECT_EQ(view.GetDrawMode(), RASTER_TRANSPARENT);
    // These are the last positions at which a 16 × 16 character still fits in the box.
    EXPECT_EQ(view.GetBoxRight(), 204 - 16);
    EXPECT_EQ(view.GetBoxBottom(), 100 - 16);
    EXPECT_NE(TextView::ThickeningMode(), 0);
    EXPECT_EQ(staticView.GetSurface(), nullptr);
    staticView.AttachToWindow(window, nullptr);
    EXPECT_EQ(staticView.GetSurface(), &surface);
}

TEST_F(TextWriter, PutCharStateMachine) {
    struct Case {
        int startX;
        const char* text;
        const char* glyphs;
        int endX, endY;
        int foreground;  // -1: unchanged (0)
    };
    // A line break goes to the left margin 4 and down by the line height 20, and a plain letter n
    // does the same. Tabs stop at multiples of 64, so both 64 and 100 lead to 128. Letters unknown
    // after ESC are skipped until a known one comes, as X and Y are before C2. M, S and N take one
    // argument, which is why the n after S breaks no line. H puts 07 in front of the next byte,
    // giving 0741 and a step of 16.
    const Case cases[] = {
        {4, "AB", "0041@4,0 0042@12,0", 20, 0, -1},
        {4, "AnB", "0041@4,0 0042@4,20", 12, 20, -1},
        {4, "A\nB", "0041@4,0 0042@4,20", 12, 20, -1},
        {4, "AB\rC", "0041@4,0 0042@12,0 0043@4,0", 12, 0, -1},
        {0, "\tA", "0041@64,0", 72, 0, -1},
        {64, "\tA", "0041@128,0", 136, 0, -1},
        {100, "\tA", "0041@128,0", 136, 0, -1},
        {4,
         "\x1b"
         "C9",
         "", 4, 0, 21},
        {4,
         "\x1b"
         "CZ",
         "", 4, 0, 10},
        {4,
         "\x1b"
         "C8",
         "", 4, 0, 0},
        {4,
         "\x1b"
         "Cf",
         "", 4, 0, 17},
        {4, "\x1bXYC2A", "0041@4,0", 12, 0, 12},
        {4, "\x1bMzA", "0041@4,0", 12, 0, -1},
        {4, "\x1bSn\x1bN1", "", 4, 0, -1},
        {4, "\x1bHA", "0741@4,0", 20, 0, -1},
        {4,
         "\xB0\x6E"
         "A",
         "B06E@4,0 0041@20,0", 28, 0, -1},
        {4, "决", "BEF6@4,0", 20, 0, -1},
        {4, "\xFF", "00FF@4,0", 12, 0, -1},
    };
    // The pair B0 6E contains the byte of the letter n; as the second half of a character it must
    // not break the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view.glyphs.clear();
        // Foreground and escape state outlive a call, so both are put back before each case.
        view.SetStyle(RASTER_TRANSPARENT, 0, 0);
        view.SetEscapeState(ESCAPE_PLAIN);
        view.MoveTo(c.startX, 0);
        view.PrintN(c.text, 1000);
        EXPECT_EQ(view.glyphs, c.glyphs);
        EXPECT_EQ(view.GetCursor().x, c.endX);
        EXPECT_EQ(view.GetCursor().y, c.endY);
        EXPECT_EQ(view.GetForeground(), c.foreground < 0 ? 0 : c.foreground);
        EXPECT_EQ(view.GetEscapeState(), ESCAPE_PLAIN);
    }
}

TEST_F(TextWriter, ColourEscapesGoToTheSharedSurface) {
    view.SetStyle(RASTER_COPY, 3, 4);
    EXPECT_EQ(surface.GetTextForeground(), 3);
    EXPECT_EQ(surface.GetTextBackground(), 4);
    // The literals are split because a hex escape swallows all hex digits after it: the C and the
    // 2 would become part of the number instead of following ESC.
    view.PrintN(
        "\x1b"
        "C2\x1b"
        "B9",
        100);
    EXPECT_EQ(surface.GetTextForeground(), 12);
    EXPECT_EQ(surface.GetTextBackground(), 21);
    EXPECT_EQ(surface.GetTextMode(), RASTER_COPY);
}

TEST_F(TextWriter, EscapesAndCharactersSplitAcrossCalls) {
    // Half a character, an ESC, an ESC C and an ESC H each end a call here, and the state kept in
    // the view has to carry them into the next one.
    view.MoveTo(4, 0);
    view.PrintN("\xB0", 100);
    EXPECT_EQ(view.glyphs, "");
    view.PrintN(
        "\xA1"
        "B\x1b",
        100);
    view.PrintN("C", 100);
    view.PrintN("5\x1bH", 100);
    view.PrintN("Z", 100);
    EXPECT_EQ(view.glyphs, "B0A1@4,0 0042@20,0 075A@28,0");
    EXPECT_EQ(view.GetForeground(), 15);
}

TEST_F(TextWriter, PrintNCountsATabAsUpToEight) {
    struct Case {
        const char* text;
        int n;
        const char* glyphs;
    };
    // A tab costs the columns up to the next multiple of 8. In A, tab, B the A costs 1 and the tab
    // 7, so n = 8 is used up before B and n = 9 lets it through.
    const Case cases[] = {
        {"\tAB", 5, ""},
        {"\tAB", 8, ""},
        {"\tAB", 9, "0041@64,0"},
        {"A\tB", 8, "0041@4,0"},
        {"A\tB", 9, "0041@4,0 0042@64,0"},
        {"ABC", 0, ""},
        {"ABC", 2, "0041@4,0 0042@12,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " n=" << c.n);
        view.glyphs.clear();
        view.PrintAt(4, 0, c.text, c.n);
        EXPECT_EQ(view.glyphs, c.glyphs);
    }
    view.PrintN(nullptr, 10);
}

TEST_F(TextWriter, WrappedWriterBreaksBeforeTheRightMargin) {
    // Two-byte characters need 16 pixels, one-byte ones 8.
    view.MoveTo(204 - 12, 0);
    // At x = 192 an 8-pixel character ends at 200 and stays; a 16-pixel one would end at 208, past
    // 204, and goes to the left margin one line down. The ESC H glyph counts as 16 pixels.
    view.PutCharWrapped('A');
    view.MoveTo(204 - 12, 0);
    view.PutCharWrapped(0xB0);
    view.PutCharWrapped(0xA1);
    view.MoveTo(204 - 12, 40);
    view.PutCharWrapped(0x1B);
    view.PutCharWrapped('H');
    view.PutCharWrapped('x');
    EXPECT_EQ(view.glyphs, "0041@192,0 B0A1@4,20 0778@4,60");

    view.glyphs.clear();
    view.SetTextBox(4, 0, 40, 100);
    view.MoveTo(4, 0);
    // The right margin is 44 and E ends exactly there, which still fits. A full line followed by n
    // goes down once, not twice, so F lands where the wrap alone puts it below.
    view.PrintWrapped("ABCDEnF");
    EXPECT_EQ(view.glyphs, "0041@4,0 0042@12,0 0043@20,0 0044@28,0 0045@36,0 0046@4,20");
    view.glyphs.clear();
    view.MoveTo(4, 0);
    view.PrintWrapped("ABCDEF");
    EXPECT_EQ(view.glyphs, "0041@4,0 0042@12,0 0043@20,0 0044@28,0 0045@36,0 0046@4,20");

    // TAB, LF and CR are glyphs here.
    view.glyphs.clear();
    view.MoveTo(4, 0);
    view.PrintWrapped("\t\n\r");
    EXPECT_EQ(view.glyphs, "0009@4,0 000A@12,0 000D@20,0");
}

// 。 and the other closing marks never begin a line: the character before
// them moves down with them, also when they come in the next piece.
TEST_F(TextWriter, ClosingPunctuationNeverBeginsAWrappedLine) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;  // printed after, its closing marks told to the first
        const char* glyphs;
    };
    // The box holds 64 pixels, four wide characters. A 。 after the fourth would stand alone on the
    // new line, so 四 moves down as well, whether one or two marks follow. In the last case seven
    // letters take 56 pixels and the 16 of the mark no longer fit, so G goes with it.
    const Case cases[] = {
        {"a full line", "一二三四", "", "D2BB@4,0 B6FE@20,0 C8FD@36,0 CBC4@52,0"},
        {"a plain wrap", "一二三四五", "", "D2BB@4,0 B6FE@20,0 C8FD@36,0 CBC4@52,0 CEE5@4,20"},
        {"a full stop at the edge", "一二三四。", "", "D2BB@4,0 B6FE@20,0 C8FD@36,0 CBC4@4,20 A1A3@20,20"},
        {"two marks", "一二三四。）", "", "D2BB@4,0 B6FE@20,0 C8FD@36,0 CBC4@4,20 A1A3@20,20 A3A9@36,20"},
        {"a mark that fits", "一二三。", "", "D2BB@4,0 B6FE@20,0 C8FD@36,0 A1A3@52,0"},
        {"a name, then the mark", "一二三四", "。", "D2BB@4,0 B6FE@20,0 C8FD@36,0 CBC4@4,20 A1A3@20,20"},
        {"narrow letters", "ABCDEFG", "。",
         "0041@4,0 0042@12,0 0043@20,0 0044@28,0 0045@36,0 0046@44,0 0047@4,20 A1A3@12,20"},
    };
    view.SetTextBox(4, 0, 64, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.glyphs.clear();
        view.MoveTo(4, 0);
        // The first piece is drawn before the second is seen, so it is told of the closing marks
        // that open the second and can break the line early.
        view.PrintWrapped(c.first, ClosingRun(reinterpret_cast<const uint8_t*>(c.second), std::strlen(c.second)));
        view.PrintWrapped(c.second);
        EXPECT_EQ(view.glyphs, c.glyphs);
    }
}

TEST_F(TextWriter, PrintWrappedResetsTheStateAndStopsAtOneHundredBytes) {
    // Leaves an ESC pending. Without the reset, the C below would be read as the start of a colour
    // escape and no glyph would appear.
    view.PrintN("\x1b", 10);
    EXPECT_EQ(view.GetEscapeState(), ESCAPE_AFTER_ESC);
    view.SetTextBox(0, 0, 100000, 100);
    view.MoveTo(0, 0);
    view.PrintWrapped("C");
    EXPECT_EQ(view.glyphs, "0043@0,0");

    view.glyphs.clear();
    const std::string text(150, 'q');
    view.PrintWrapped(text.c_str());
    size_t count = 0;
    for (size_t at = view.glyphs.find("0071@"); at != std::string::npos; at = view.glyphs.find("0071@", at + 1))
        ++count;
    EXPECT_EQ(count, 100u);
    view.PrintWrapped(nullptr);
}

TEST_F(TextWriter, PrintfSendsEveryByteToTheWriter) {
    view.MoveTo(4, 0);
    view.Printf("%d件%y", 12, 3);
    EXPECT_EQ(view.glyphs, "0031@4,0 0032@12,0 BCFE@20,0 A3B3@36,0");
    EXPECT_EQ(TextView::Current(), &view);
    view.glyphs.clear();
    view.PrintfAt(10, 30, "%s", "x");
    EXPECT_EQ(view.glyphs, "0078@10,30");
    EXPECT_EQ(surface.GetNesting(), 0);
}

TEST_F(TextWriter, BlankGlyphsPaintTheBackgroundInCopyMode) {
    TextView plain;
    plain.AttachToWindow(window, nullptr);
    plain.SetStyle(RASTER_COPY, 5, 6);
    plain.MoveTo(2, 3);
    // The blanks, a control byte, a pair that is no character, a lone lead byte.
    plain.PrintN(" \xA1\x40\x01\x81\x20\x1bH\xB0", 20);
    // ESC H takes B0 as its argument, so the byte is not held back as a lead byte. The cursor
    // steps by 16 for it but only 8 pixels are painted, 48 + 8 = 56 in all.
    EXPECT_EQ(plain.GetCursor().x, 2 + 8 + 16 + 8 + 16 + 16);
    for (int y = 3; y < 3 + 16; ++y)
        for (int x = 2; x < 2 + 56; ++x) ASSERT_EQ(surface.GetPixel(x, y), 6) << x << "," << y;
    // The ESC H glyph is 8 pixels wide in its 16-pixel step.
    EXPECT_EQ(surface.GetPixel(58, 3), 0);
    EXPECT_EQ(surface.GetPixel(2, 19), 0);
}

TEST_F(TextWriter, GlyphsTakeTheViewsModeButTheColoursLastSetOnTheSurface) {
    TextView first, second;
    first.AttachToWindow(window, nullptr);
    second.AttachToWindow(window, nullptr);
    first.SetStyle(RASTER_COPY, 5, 6);
    second.SetStyle(RASTER_TRANSPARENT, 7, 8);
    // second set its colours last, so first paints the background 8 while keeping its own mode,
    // RASTER_COPY. The colours belong to the shared surface, the mode to the view.
    first.PrintAt(0, 0, " ", 1);  // a blank glyph: only the background shows
    EXPECT_EQ(surface.GetPixel(3, 5), 8);
    EXPECT_EQ(surface.GetTextMode(), RASTER_COPY);
    second.PrintAt(20, 0,
                   "\x1b"
                   "B3 ",
                   10);                     // ESC B sends its mode with the colour
    EXPECT_EQ(surface.GetPixel(23, 5), 0);  // drawn transparent: the blank shows nothing
    EXPECT_EQ(surface.GetTextMode(), RASTER_TRANSPARENT);
    first.PrintAt(40, 0, " ", 1);
    EXPECT_EQ(surface.GetPixel(43, 5), 13);
}

TEST_F(TextWriter, RectanglesOfNoSizeDrawNothing) {
    const int sizes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 5}, {5, -3}};
    for (const auto& size : sizes) {
        for (int kind : {BOX_FILL, BOX_OUTLINE, BOX_PATTERN}) {
            SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " kind " << kind);
            // With inclusive corners a width of 0 would end at x = 9, and Box accepts corners in
            // any order, so columns 9 and 10 would be painted. Sizes below 1 have to be stopped
            // before that.
            view.DrawRect(10, 10, size[0], size[1], kind, RASTER_COPY, 7);
            for (int y = 5; y < 16; ++y)
                for (int x = 5; x < 16; ++x) ASSERT_EQ(surface.GetPixel(x, y), 0) << x << "," << y;
        }
    }
    view.DrawRect(10, 10, 1, 1, BOX_FILL, RASTER_COPY, 7);
    EXPECT_EQ(surface.GetPixel(10, 10), 7);
    EXPECT_EQ(surface.GetPixel(9, 10), 0);
}

TEST_F(TextWriter, PanelsAndButtonsDrawInTheirOwnersCoordinatesUnderTheirClip) {
    WidgetWindow panel;
    panel.Create(1, window, 0, 100, 50, 40, 30);
    // Positions are relative to the panel's corner at (100, 50) and drawing is cut to its 40 × 30
    // pixels, which end at (139, 79).
    panel.DrawRect(-10, -10, 1000, 1000, BOX_FILL, RASTER_COPY, 7);
    EXPECT_EQ(surface.GetPixel(99, 50), 0);
    EXPECT_EQ(surface.GetPixel(100, 50), 7);
    EXPECT_EQ(surface.GetPixel(139, 79), 7);
    EXPECT_EQ(surface.GetPixel(140, 79), 0);
    EXPECT_EQ(surface.GetPixel(139, 80), 0);

    PushButton button(2, 5, 6, 10, 8);
    panel.AddChild(&button);
    // A button draws in the coordinates of its panel, not its own: its corner is (5, 6), on the
    // surface (105, 56), and the clip ends it at (114, 63).
    button.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 9);
    EXPECT_EQ(surface.GetPixel(104, 56), 7);
    EXPECT_EQ(surface.GetPixel(105, 56), 9);
    EXPECT_EQ(surface.GetPixel(114, 63), 9);
    EXPECT_EQ(surface.GetPixel(115, 63), 7);
    uint8_t out[4] = {};
    button.CopyOut(5, 6, 2, 2, out);  // no clip, the owner's offset
    EXPECT_EQ(out[0], 9);
    // button is destroyed before panel, which would otherwise be left pointing at it.
    panel.RemoveChild(&button);
}

TEST(GlyphBits, ThickeningAndGreying) {
    struct Narrow {
        int mode;
        uint8_t in, out;
    };
    // Mode 1 adds the row shifted left, 0x10 | 0x20 = 0x30, and mode 2 the row shifted right, 0x10
    // | 0x08 = 0x18. Bits pushed over the edge are lost: 0x81 gives 0x83 or 0xC1.
    const Narrow narrow[] = {{0, 0x10, 0x10}, {1, 0x10, 0x30}, {2, 0x10, 0x18}, {1, 0x81, 0x83}, {2, 0x81, 0xC1}};
    for (const Narrow& c : narrow) {
        uint8_t rows[16] = {};
        rows[5] = c.in;
        ThickenNarrowGlyph(rows, c.mode);
        EXPECT_EQ(rows[5], c.out) << c.mode;
        EXPECT_EQ(rows[4], 0);
    }
    struct Wide {
        int mode;
        uint8_t left, right, outLeft, outRight;
    };
    // Here modes 1 and 2 both spread to the left, unlike the narrow case. In mode 1 the top bit of
    // the right byte carries into the left one, so 0x00 0x80 becomes 0x01 0x80.
    const Wide wide[] = {{1, 0x00, 0x80, 0x01, 0x80},
                         {2, 0x80, 0x01, 0x80, 0x03},
                         {2, 0x08, 0x00, 0x18, 0x00},
                         {0, 0x08, 0x80, 0x08, 0x80}};
    for (const Wide& c : wide) {
        uint8_t rows[32] = {};
        rows[6] = c.left;
        rows[7] = c.right;
        ThickenWideGlyph(rows, c.mode);
        EXPECT_EQ(rows[6], c.outLeft) << c.mode;
        EXPECT_EQ(rows[7], c.outRight) << c.mode;
    }
    uint8_t full[32];
    std::fill(std::begin(full), std::end(full), 0xFF);
    GreyGlyph(full, 2);
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(full[r * 2], r % 2 == 0 ? 0xAA : 0x55) << r;
        EXPECT_EQ(full[r * 2 + 1], r % 2 == 0 ? 0xAA : 0x55) << r;
    }
}

TEST(GlyphBits, ColourDigits) {
    const char digits[] = "0123456789ABCDEFabcdefZ";
    // The digit's value modulo 8 is added to 10, so A, which is 10, gives 12. The digits 8 and 9
    // are exceptions with 0 and 21, and the Z, which is no digit, gives 10.
    const int expected[] = {10, 11, 12, 13, 14, 15, 16, 17, 0, 21, 12, 13, 14, 15, 16, 17, 12, 13, 14, 15, 16, 17, 10};
    for (size_t i = 0; i + 1 < sizeof digits; ++i)
        EXPECT_EQ(TextColorFromDigit(uint8_t(digits[i])), expected[i]) << digits[i];
}

}  // namespace
