// What reaches the window: update brackets, the dirty rectangle, Present.
#include <gtest/gtest.h>

#include "engine/frame_capture.h"
#include "engine/surface.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

intptr_t TestWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Each test gets a window with a 160 × 80 surface on it, and reads through Shown what the last
// presented frame holds. GetPixel would not do for that: it reads the surface, which changes
// before anything is shown.
class SurfacePresent : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        platform::RegisterWindowClass("SurfacePresentTest", TestWindowProc);
        window = platform::CreateTopWindow("SurfacePresentTest", "test", 0, 0, 200, 100);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(surface.Create(window, 160, 80, 1), 1);
    }
    // The surface is destroyed first, while its window still exists.
    void TearDown() override {
        surface.Destroy();
        platform::DestroyWindow(window);
    }
    static uint8_t Shown(int x, int y) {
        const platform::headless::Frame& f = platform::headless::LastFrame();
        // 0xFF is no colour these tests draw, so a missing or smaller frame fails the comparison
        // instead of being read out of bounds.
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0xFF;
        return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
    }
    void Dot(int x, int y, int colour) {
        surface.SetDrawState(RASTER_COPY, colour, 0);
        surface.Box(x, y, x, y, colour, BOX_FILL);
    }

    platform::WindowHandle window = nullptr;
    Surface surface;
};

TEST_F(SurfacePresent, CreationSizesTheClientAreaAndShowsTheClearedSurface) {
    int w = 0, h = 0;
    platform::GetClientSize(window, &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 80);
    int x = 0, y = 0, outerW = 0, outerH = 0;
    platform::GetWindowPlacement(window, &x, &y, &outerW, &outerH);
    const platform::DisplayMode screen = platform::GetCurrentDisplayMode();
    // The centring counts the outer size, frame included, not the 160 × 80 client area.
    EXPECT_EQ(x, (screen.width - outerW) / 2);
    EXPECT_EQ(y, (screen.height - outerH) / 2);
    EXPECT_EQ(Surface::ForWindow(window), &surface);
    EXPECT_EQ(platform::headless::LastFrame().width, 160);
    EXPECT_EQ(Shown(10, 10), 0);
}

TEST_F(SurfacePresent, FittingKeepsTheWindowOnTheScreen) {
    const platform::DisplayMode screen = platform::GetCurrentDisplayMode();
    // The window starts 50 pixels from the right and 20 from the bottom of the screen, so at 160 ×
    // 80 it would stick out. Placement 0 moves it back until its outer edges touch the screen's.
    platform::SetWindowPlacement(window, screen.width - 50, screen.height - 20, 10, 10);
    surface.FitWindow(160, 80, 0);
    int x = 0, y = 0, outerW = 0, outerH = 0;
    platform::GetWindowPlacement(window, &x, &y, &outerW, &outerH);
    EXPECT_EQ(x + outerW, screen.width);
    EXPECT_EQ(y + outerH, screen.height);
    int w = 0, h = 0;
    platform::GetClientSize(window, &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(surface.GetWantedWidth(), 160);

    // Placement 2 leaves the window where it is.
    platform::SetWindowPlacement(window, 5, 6, 10, 10);
    surface.FitWindow(160, 80, 2);
    platform::GetWindowPlacement(window, &x, &y, &outerW, &outerH);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(SurfacePresent, DrawingWithoutABracketIsShownAtOnce) {
    Dot(10, 10, 7);
    EXPECT_EQ(Shown(10, 10), 7);
    surface.MarkDirty(0, 0, 0, 5);  // an empty area presents nothing
}

TEST_F(SurfacePresent, NestedBracketsShowTheUnionWhenTheOutermostCloses) {
    // The result tells whether a bracket is still open, not how deep they are nested: both
    // openings give 1, the inner close gives 1 and the outer one 0.
    EXPECT_EQ(surface.Update(0), 1);
    EXPECT_EQ(surface.Update(0), 1);
    Dot(10, 10, 7);
    Dot(50, 40, 8);
    // Both ends count: columns 10 to 50 are 41 and rows 10 to 40 are 31.
    const Rect dirty = surface.GetDirty();
    EXPECT_EQ(dirty.origin.x, 10);
    EXPECT_EQ(dirty.origin.y, 10);
    EXPECT_EQ(dirty.size.x, 41);
    EXPECT_EQ(dirty.size.y, 31);
    EXPECT_EQ(surface.Update(1), 1);
    EXPECT_EQ(Shown(10, 10), 0);
    EXPECT_EQ(Shown(50, 40), 0);
    EXPECT_EQ(surface.Update(1), 0);
    EXPECT_EQ(Shown(10, 10), 7);
    EXPECT_EQ(Shown(50, 40), 8);
    EXPECT_EQ(surface.GetDirty().size.x, 0);
    EXPECT_EQ(surface.Update(1), 0);  // closing with none open does nothing
    EXPECT_EQ(surface.GetNesting(), 0);
    EXPECT_EQ(surface.Update(7), 1);  // any argument but 1 opens
}

TEST_F(SurfacePresent, ModeSixDrawsNothingButMarksTheAreaDirty) {
    const uint8_t pixels[4] = {5, 5, 5, 5};
    surface.Update(0);
    surface.SetDrawMode(6);
    surface.Blit(20, 20, 2, 2, pixels);
    // The area is marked whatever the mode does with the pixels, so dirty means asked for, not
    // changed.
    EXPECT_EQ(surface.GetDirty().size.x, 2);
    EXPECT_EQ(surface.GetPixel(20, 20), 0);
    surface.Update(1);
}

TEST_F(SurfacePresent, PresentIsClippedToTheSurface) {
    surface.Update(0);
    Dot(0, 0, 3);
    Dot(159, 79, 4);
    // Present shows its area at once, even inside the open bracket.
    surface.Present(-50, -50, 10000, 10000);
    EXPECT_EQ(Shown(0, 0), 3);
    EXPECT_EQ(Shown(159, 79), 4);
    // 150 + 0x7FFFFFF0 is beyond the largest int, so the far edge must not come from a plain int
    // addition. The next call starts right of the surface's 160 columns and has nothing to show.
    surface.Present(150, 70, 0x7FFFFFF0, 0x7FFFFFF0);
    surface.Present(200, 0, 10, 10);
    surface.Update(1);
}

TEST_F(SurfacePresent, StoppedPresentationShowsNothingUntilResumed) {
    surface.SetPresentationStopped(true);
    Dot(5, 5, 9);
    // Drawing still changes the surface; only the window lags behind until PresentAll sends the
    // whole of it.
    EXPECT_EQ(Shown(5, 5), 0);
    surface.SetPresentationStopped(false);
    surface.PresentAll();
    EXPECT_EQ(Shown(5, 5), 9);
}

TEST_F(SurfacePresent, FrameCaptureTakesTheVisiblePixelsAndColours) {
    Dot(3, 2, 250);
    const platform::headless::Frame frame = CaptureSurfaceFrame(surface);
    ASSERT_EQ(frame.width, 160);
    ASSERT_EQ(frame.height, 80);
    EXPECT_EQ(frame.pixels[2 * 160 + 3], 250);
    EXPECT_EQ(frame.table[250].green, 255);  // a static colour of the display
    EXPECT_EQ(frame.table[250].red, 0);
    // Neither argument is usable here: the surface was never created and the directory does not
    // exist.
    EXPECT_FALSE(WriteSurfacePng(Surface(), "/nonexistent/x.png"));
    const std::string path = ::testing::TempDir() + "surface_frame.png";
    EXPECT_TRUE(WriteSurfacePng(surface, path));
}

}  // namespace
