// The pixels of a short GBK text as the text view draws it from the fonts
// (thickened by one pixel), against a stored picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/surface.h"
#include "engine/text_view.h"
#include "platform/glyph.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

intptr_t TestWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

#include "text_view_render_expected.inc"

// Draws on a 64 × 16 surface and compares its first 48 columns, the width of two 16-pixel and two
// 8-pixel characters. It needs fonts on the machine and is skipped without them.
TEST(TextRender, ShortGbkTextMatchesTheStoredPicture) {
    if (!platform::FontsAvailable()) GTEST_SKIP() << "no fonts";
    platform::headless::Reset();
    platform::RegisterWindowClass("TextRenderTest", TestWindowProc);
    platform::WindowHandle window = platform::CreateTopWindow("TextRenderTest", "test", 0, 0, 640, 480);
    ASSERT_NE(window, nullptr);
    Surface surface;
    ASSERT_EQ(surface.Create(window, 64, 16, 1), 1);
    TextView view;
    view.AttachToWindow(window, nullptr);
    view.SetStyle(RASTER_TRANSPARENT, 1, 0);
    view.PrintAt(0, 0, "决定A7", 100);

    std::string picture;
    for (int y = 0; y < 16; ++y) {
        // The text is drawn transparent in colour 1 on cleared pixels, so a 1 can only come from a
        // glyph.
        for (int x = 0; x < 48; ++x) picture += surface.GetPixel(x, y) == 1 ? '#' : '.';
        picture += '\n';
    }
    // The mode is printed on failure because the bits added to a glyph depend on it.
    EXPECT_EQ(picture, kExpectedPicture) << "thickening mode " << TextView::ThickeningMode();
    surface.Destroy();
    platform::DestroyWindow(window);
}

}  // namespace
