// The colour table: start colours, the program's entries, fades.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/application.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// The window procedure is a plain function and cannot reach the fixture, so the surface it samples
// is kept here. While this is null, messages are handled but nothing is recorded.
Surface* fadingSurface = nullptr;
std::vector<int> seenRed;  // entry 100's red at each pumped WM_USER

// Samples the colour table at the moment a message is dispatched. Since a fade pumps one message a
// step, the posted WM_USER messages record the red value step by step.
intptr_t RecordingProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == platform::WM_USER && fadingSurface != nullptr)
        seenRed.push_back(fadingSurface->GetColorTable()[100].red);
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// A blue-red-green table whose entry i is (i, i ^ 0xFF, i / 2) + shift.
std::vector<uint8_t> Table(int shift) {
    // Three bytes an entry, in the order blue, red, green. With shift 3, entry 100 is 103, 158,
    // 53. The casts wrap past 255, so blue of entry 255 becomes 2.
    std::vector<uint8_t> t(kColorTableBytes);
    for (int i = 0; i < 256; ++i) {
        t[i * 3] = uint8_t(i + shift);
        t[i * 3 + 1] = uint8_t((i ^ 0xFF) + shift);
        t[i * 3 + 2] = uint8_t(i / 2 + shift);
    }
    return t;
}

// Expects the three bytes in the table's order of blue, red, green, which differs from the order
// of the fields in the start colour cases.
bool EntryIs(const Surface& s, int index, const uint8_t* brg) {
    const ColorQuad& q = s.GetColorTable()[index];
    return q.blue == brg[0] && q.red == brg[1] && q.green == brg[2];
}

// Gives each test a fresh headless platform, a window whose messages are recorded and a 32 by 16
// surface tied to that window.
class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        platform::RegisterWindowClass("PaletteTest", RecordingProc);
        window = platform::CreateTopWindow("PaletteTest", "test", 0, 0, 100, 100);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(surface.Create(window, 32, 16, 1), 1);
        fadingSurface = &surface;
        seenRed.clear();
        // Empties the queue of anything left by creating the window. A fade pumps one message a
        // step, so a leftover would take the place of a posted WM_USER and shift the recorded
        // values.
        platform::Message m;
        while (platform::PeekMessage(&m)) platform::DispatchMessage(m);
    }
    void TearDown() override {
        // Cleared first, so that messages sent while the surface and window go away do not sample
        // a destroyed surface.
        fadingSurface = nullptr;
        surface.Destroy();
        platform::DestroyWindow(window);
    }

    platform::WindowHandle window = nullptr;
    Surface surface;
};

TEST_F(Palette, StartColourTable) {
    struct Case {
        int index;
        uint8_t blue, green, red;
    };
    // From 40 on the samples follow runs of eight: the first and last entries are grey at their
    // own index, and those between use the run's last index as brightness. So 41 is blue 47 in the
    // run 40 to 47, and 201 is blue 207 in the run 200 to 207.
    const Case cases[] = {
        {40, 40, 40, 40},
        {41, 47, 0, 0},
        {42, 0, 0, 47},
        {44, 0, 47, 0},
        {47, 47, 47, 47},
        {201, 207, 0, 0},
        {16, 0, 0, 0},
        {17, 160, 0, 0},
        {18, 0, 0, 160},
        {19, 160, 0, 160},
        {20, 0, 160, 0},
        {24, 128, 128, 128},
        {26, 0, 0, 255},
        {31, 255, 255, 255},
        // The display's static colours.
        {0, 0, 0, 0},
        {7, 192, 192, 192},
        {249, 0, 0, 255},
        {255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const ColorQuad& q = surface.GetColorTable()[c.index];
        EXPECT_EQ(q.blue, c.blue);
        EXPECT_EQ(q.green, c.green);
        EXPECT_EQ(q.red, c.red);
        // The table used for presenting is kept separately and must hold the same colours from the
        // start.
        const platform::ColorEntry& e = surface.GetPresentTable()[c.index];
        EXPECT_EQ(e.red, c.red);
        EXPECT_EQ(e.blue, c.blue);
    }
    // The program's entries run from 10 to 245 and carry the reserved flag. Indexes 9 and 246
    // check the static colours on either side.
    EXPECT_EQ(surface.GetPaletteEntries()[10].flags, PC_RESERVED);
    EXPECT_EQ(surface.GetPaletteEntries()[9].flags, 0);
    EXPECT_EQ(surface.GetPaletteEntries()[246].flags, 0);
}

TEST_F(Palette, SetColorsChangesOnlyTheProgramEntries) {
    struct Case {
        int first, count;
        int changedFrom, changedTo;  // palette indexes, inclusive; from > to: nothing
    };
    // A request is cut down to 10 to 245. First 5 with count 10 covers 5 to 14 and changes 10 to
    // 14; first 240 with count 16 stops at 245. A start beyond the table or a count of 0 changes
    // nothing.
    const Case cases[] = {
        {0, 256, 10, 245}, {240, 16, 240, 245}, {5, 10, 10, 14}, {100, 3, 100, 102}, {0, 10, 1, 0},
        {0, 5, 1, 0},      {246, 10, 1, 0},     {300, 5, 1, 0},  {20, 0, 1, 0},
    };
    const std::vector<uint8_t> table = Table(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.count);
        Surface s;
        ASSERT_EQ(s.Create(nullptr, 8, 8, 1), 1);
        std::array<ColorQuad, 256> before;
        // A copy from before the call, needed to prove that entries outside the expected range
        // kept their colours.
        std::copy_n(s.GetColorTable(), 256, before.begin());
        s.SetColors(c.first, c.count, table.data());
        for (int i = 0; i < 256; ++i) {
            const bool changed = i >= c.changedFrom && i <= c.changedTo;
            const ColorQuad& q = s.GetColorTable()[i];
            if (changed) {
                // The source is read relative to the first index asked for, even when the start is
                // cut off. With first 5, palette entry 10 comes from byte (10 - 5) * 3 = 15.
                ASSERT_TRUE(EntryIs(s, i, &table[size_t(i - c.first) * 3])) << i;
                EXPECT_EQ(s.GetPresentTable()[i].green, q.green);
            } else {
                ASSERT_TRUE(q.blue == before[i].blue && q.red == before[i].red && q.green == before[i].green) << i;
            }
        }
    }
    Surface s;
    ASSERT_EQ(s.Create(nullptr, 8, 8, 1), 1);
    s.SetColors(10, 236, nullptr);  // a null table changes nothing
    EXPECT_EQ(s.GetColorTable()[96].blue, 96);
}

TEST_F(Palette, FadeOutTakesEightEqualStepsPumpingOneMessageEach) {
    std::vector<uint8_t> start(kColorTableBytes, 0);
    for (int i = 0; i < 256; ++i) start[i * 3 + 1] = 200;  // red 200
    surface.SetColors(0, 256, start.data());
    // Ten messages for eight steps: the two still queued at the end prove that each step pumped
    // exactly one.
    for (int i = 0; i < 10; ++i) platform::PostMessage(window, platform::WM_USER, 0, 0);

    surface.FadeOut();
    // Each step takes off an eighth of the start value, 200 / 8 = 25. The message is pumped after
    // the step's colours are set, so the first value seen is 175 and the last is 0.
    EXPECT_EQ(seenRed, (std::vector<int>{175, 150, 125, 100, 75, 50, 25, 0}));
    for (int i = 10; i <= 245; ++i) ASSERT_EQ(surface.GetColorTable()[i].red, 0) << i;
    // The static colours take no part in the fade, so white at 255 stays.
    EXPECT_EQ(surface.GetColorTable()[255].red, 255);
    platform::Message m;
    int left = 0;
    while (platform::PeekMessage(&m)) left += m.message == platform::WM_USER;
    EXPECT_EQ(left, 2);
}

// Steps keep their count and their pumps, but a step that changes no colour presents nothing.
TEST_F(Palette, FadeStepsOfUnchangedColoursPresentNothing) {
    std::vector<uint8_t> start(kColorTableBytes, 0);
    for (int i = 0; i < 256; ++i) start[i * 3 + 1] = 2;  // red 2 fading to 0: 1, 1, 1, 1, 0, 0, 0, 0
    surface.SetColors(0, 256, start.data());
    for (int i = 0; i < 10; ++i) platform::PostMessage(window, platform::WM_USER, 0, 0);
    const size_t before = platform::headless::PresentCount();
    surface.FadeOut();
    EXPECT_EQ(seenRed, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
    // Red changes twice in the eight steps, from 2 to 1 at the first and from 1 to 0 at the fifth,
    // so two presents are due.
    EXPECT_EQ(platform::headless::PresentCount() - before, 2u);
    surface.FadeOut();  // black to black
    EXPECT_EQ(platform::headless::PresentCount() - before, 2u);
    // The result is one more than the number of steps, 9 for 8, even when no entry in the range
    // may change.
    EXPECT_EQ(surface.FadeTo(0, 10, start.data(), 8), 9);  // the static colours only: nothing to present
    EXPECT_EQ(platform::headless::PresentCount() - before, 2u);
}

TEST_F(Palette, FadeInReachesTheSourceAndNeedsOne) {
    const std::vector<uint8_t> source = Table(3);
    surface.BlackPalette();
    EXPECT_EQ(surface.GetColorTable()[100].red, 0);
    // Neither a fade in nor a direct show has colours to go to until a source is set, so the table
    // stays black.
    surface.FadeIn();  // no source yet: nothing
    surface.ShowPalette();
    EXPECT_EQ(surface.GetColorTable()[100].red, 0);

    PaletteSetSource(source.data(), window);
    // The same pointer comes back, not the address of a copy.
    EXPECT_EQ(PaletteGetSource(window), source.data());
    // Skipping 30 bytes makes the data start at entry 10, to match the first index. The 236
    // entries then reach exactly to 245, and 4 steps return 5.
    EXPECT_EQ(surface.FadeTo(10, 236, source.data() + 30, 4), 5);
    EXPECT_TRUE(EntryIs(surface, 100, &source[300]));
    PaletteFadeOut(window);
    EXPECT_EQ(surface.GetColorTable()[100].blue, 0);
    PaletteFadeIn(window);
    for (int i = 10; i <= 245; ++i) ASSERT_TRUE(EntryIs(surface, i, &source[size_t(i) * 3])) << i;
    // After black, PaletteShow brings the source back directly, without a fade.
    PaletteBlack(window);
    PaletteShow(window);
    EXPECT_TRUE(EntryIs(surface, 200, &source[600]));
}

TEST_F(Palette, ByWindowCallsWithoutASurfaceDoNothing) {
    platform::WindowHandle other = platform::CreateTopWindow("PaletteTest", "other", 0, 0, 50, 50);
    // This window has no surface, so there is nowhere to keep a source: setting one is ignored,
    // reading it gives null, and the fades return without effect. A null window also gives null.
    const std::vector<uint8_t> source = Table(0);
    PaletteSetSource(source.data(), other);
    EXPECT_EQ(PaletteGetSource(other), nullptr);
    PaletteFadeIn(other);
    PaletteFadeOut(other);
    PaletteShow(other);
    PaletteBlack(other);
    EXPECT_EQ(PaletteGetSource(nullptr), nullptr);
    platform::DestroyWindow(other);
}

TEST_F(Palette, PaletteUpdatesRecopyTheSurfaceOnATrueColourDisplay) {
    // Opens a bracket that holds back presenting until Update(1) at the end.
    surface.Update(0);
    surface.SetDrawState(RASTER_COPY, 120, 0);
    surface.Box(1, 1, 1, 1, 120, BOX_FILL);  // not shown yet: a bracket is open
    const platform::headless::Frame& shown = platform::headless::LastFrame();
    // Index width + 1 is the pixel at (1, 1), where the box was drawn. It reads 0 because the
    // bracket has kept the drawing off the display.
    EXPECT_EQ(shown.pixels[1 * shown.width + 1], 0);
    const std::vector<uint8_t> table = Table(0);
    surface.SetColors(10, 236, table.data() + 30);
    // On a true colour display new palette colours show only when the pixels are copied again, so
    // SetColors presents the surface even inside the open bracket. The same frame reference now
    // sees the box.
    EXPECT_EQ(shown.pixels[1 * shown.width + 1], 120);
    EXPECT_EQ(shown.table[120].blue, 120);
    surface.Update(1);
}

TEST_F(Palette, RealizeCountsChangedEntriesOnce) {
    // No entry has changed since the surface was created, so there is nothing to count. Rebuilding
    // the palette from the same colours does not count as a change either.
    EXPECT_EQ(surface.RealizePalette(), 0);
    surface.RebuildPalette();
    EXPECT_EQ(surface.RealizePalette(), 0);
    EXPECT_EQ(surface.GetColorTable()[96].blue, 96);  // kept across the rebuild
}

TEST(MovieQuery, AsksTheHookWhenSet) {
    EXPECT_EQ(IsMoviePlaying(), 0);
    SetMoviePlayingQuery([] { return 1; });
    EXPECT_EQ(IsMoviePlaying(), 1);
    // The hook is global and outlives the test. Taking it out restores the answer 0 for whatever
    // runs next.
    SetMoviePlayingQuery(nullptr);
    EXPECT_EQ(IsMoviePlaying(), 0);
}

TEST(PaletteMessages, APlayingMovieKeepsThePalette) {
    platform::headless::Reset();
    platform::RegisterWindowClass("PaletteMessageTest", RecordingProc);
    platform::WindowHandle window = platform::CreateTopWindow("PaletteMessageTest", "test", 0, 0, 100, 100);
    // Init gets the address of this variable as its instance, a non-null pointer that lasts beyond
    // the call.
    static char instance;
    ASSERT_EQ(theApplication.Init(&instance, window, 64, 32, nullptr, nullptr), 1);
    Surface* surface = Surface::ForWindow(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(theApplication.HandleMessage(window, platform::WM_QUERYNEWPALETTE, 0, 0), 0);
    // While the hook reports a movie, both palette messages are answered with 1. Without one, the
    // same query above returned 0.
    SetMoviePlayingQuery([] { return 1; });
    EXPECT_EQ(theApplication.HandleMessage(window, platform::WM_QUERYNEWPALETTE, 0, 0), 1);
    EXPECT_EQ(theApplication.HandleMessage(window, platform::WM_PALETTECHANGED, 0, 0), 1);
    SetMoviePlayingQuery(nullptr);

    const std::vector<uint8_t> source = Table(0);
    PaletteSetSource(source.data(), window);
    PaletteShow(window);
    EXPECT_TRUE(EntryIs(*surface, 77, &source[77 * 3]));
    // Resetting the application also removes the surface it made for the window, so the lookup
    // gives null while the window itself still exists.
    ResetApplicationForTests();
    EXPECT_EQ(Surface::ForWindow(window), nullptr);
    platform::DestroyWindow(window);
}

}  // namespace
