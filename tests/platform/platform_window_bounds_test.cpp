/*
 * Pushes window sizes and positions to the ends of the int range and checks what comes back. One
 * test reads sizes back through GetClientSize; the other presents pictures into child windows and
 * reads the main window's last headless frame. Both hang their children on a fresh main window,
 * after registering the child class.
 */
#include <climits>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform;
using platform_test::PlatformTest;

intptr_t ChildProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

using WindowBoundsTest = PlatformTest;

TEST_F(WindowBoundsTest, WindowSizesAreBounded) {
    WindowHandle main = MakeMain();
    ASSERT_TRUE(RegisterWindowClass("BoundsChild", ChildProc));
    int w = 0, h = 0;
    SetWindowPlacement(main, 0, 0, 100000, INT_MAX);
    GetClientSize(main, &w, &h);
    // Above 640 shows that the request took effect; the exact size is left open, unlike the
    // child's 8192 below.
    EXPECT_GT(w, 640);
    EXPECT_LE(w, 8192);
    EXPECT_LE(h, 8192);

    WindowHandle child = CreateChildWindow(main, "BoundsChild", 0, 0, INT_MAX, 300000);
    ASSERT_NE(child, nullptr);
    GetClientSize(child, &w, &h);
    EXPECT_EQ(w, 8192);
    EXPECT_EQ(h, 8192);
    // Each side is limited by itself: -5 becomes 0 while the 20 stays.
    SetWindowPlacement(child, 0, 0, -5, 20);
    GetClientSize(child, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 20);
}

TEST_F(WindowBoundsTest, PlacementsAnywhereInTheIntRangeClip) {
    WindowHandle main = MakeMain();
    ASSERT_TRUE(RegisterWindowClass("BoundsChild", ChildProc));
    std::vector<ColorEntry> table(256);
    const std::vector<uint8_t> ones(100 * 100, 1);
    const std::vector<uint32_t> white(100 * 100, 0xFFFFFF);
    struct Case {
        int x, y;
        int nestedX, nestedY;  // a child of the child there, or none at 0, 0
        bool drawn;            // the main picture's corner (0, 0) is drawn
    };
    const Case cases[] = {
        {INT_MAX - 10, INT_MIN, 0, 0, false},
        {INT_MIN, INT_MAX, 0, 0, false},
        {INT_MAX, 0, INT_MAX, 0, false},  // the sum lies beyond the range
        {INT_MIN, 0, INT_MAX, 0, true},   // INT_MIN + INT_MAX = -1: the 100 × 100 covers the corner
        {-50, -50, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " + " << c.nestedX << ", " << c.nestedY);
        WindowHandle child = CreateChildWindow(main, "BoundsChild", c.x, c.y, 100, 100);
        ASSERT_NE(child, nullptr);
        WindowHandle target = child;
        // Nested offsets add up along the parents. In the fourth case the target lies outside its
        // parent's own 100 × 100 and is still expected to draw.
        if (c.nestedX || c.nestedY) target = CreateChildWindow(child, "BoundsChild", c.nestedX, c.nestedY, 100, 100);
        ASSERT_NE(target, nullptr);
        // Index 0 over the whole picture first, so a 1 left by an earlier case cannot pass for
        // this one's.
        const std::vector<uint8_t> blank(640 * 480, 0);
        PresentIndexed(main, blank.data(), 640, 640, 480, 0, 0, 640, 480, table.data());
        PresentIndexed(target, ones.data(), 100, 100, 100, 0, 0, 100, 100, table.data());
        // A destination whose far edge, INT_MAX - 5 + 100, does not fit an int. The stride 400 is
        // 100 pixels of 4 bytes.
        PresentRgb(target, white.data(), 400, 100, 100, INT_MIN, INT_MAX - 5, 100, 100);
        PresentRgb(target, white.data(), 400, 100, 100, 0, 0, 100, 100);
        const headless::Frame& f = headless::LastFrame();
        ASSERT_EQ(f.width, 640);
        EXPECT_EQ(f.pixels[0] == 1, c.drawn);
        DestroyWindow(child);
    }
    // The case drawn: exactly the child's visible 50 × 50 quarter.
    const headless::Frame& f = headless::LastFrame();
    // Reads the frame of the last entry in cases, so {-50, -50} must stay last.
    EXPECT_EQ(f.pixels[49 * 640 + 49], 1);
    EXPECT_EQ(f.pixels[50 * 640 + 10], 0);
    EXPECT_EQ(f.pixels[10 * 640 + 50], 0);
}

}  // namespace
