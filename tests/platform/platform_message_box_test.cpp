// The message box the real backend draws: its answers to keys and the mouse,
// and, on SDL's offscreen driver, the pixels a player sees.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core.h"
#include "platform/glyph.h"
#include "platform/message_box_view.h"
#include "platform/platform.h"
#include "tests/platform/platform_fixture.h"

namespace {
using namespace platform;
using detail::MessageBoxView;

constexpr const char* kQuitQuestion = "要退出OrvaneⅢ吗？";
constexpr const char* kCaption = "OrvaneⅢ";

TEST(MessageBoxView, KeysAnswerAsEnterEscapeAndLettersSay) {
    struct Case {
        unsigned flags;
        std::vector<int> keys;
        int answer;
    } cases[] = {
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO, {VK_ESCAPE}, IDNO},
        {MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
        {MB_YESNO, {VK_TAB, VK_TAB, VK_SPACE}, IDYES},
        {MB_YESNO, {'N'}, IDNO},
        {MB_YESNO, {'Y'}, IDYES},
        {MB_OK, {'N', VK_ESCAPE}, IDOK},
        {MB_OK | MB_ICONERROR, {VK_RETURN}, IDOK},
    };
    for (const Case& c : cases) {
        MessageBoxView box(kQuitQuestion, kCaption, c.flags);
        int answer = 0;
        for (int key : c.keys) answer = box.OnKey(key);
        EXPECT_EQ(answer, c.answer) << "flags " << c.flags << ", " << c.keys.size() << " keys";
    }
}

TEST(MessageBoxView, AButtonAnswersWhenPressedAndReleasedOnIt) {
    MessageBoxView box(kQuitQuestion, kCaption, MB_YESNO);
    // The two buttons sit side by side, centred, in the bottom band.
    int y = box.Height() - 20, yesX = box.Width() / 2 - 40, noX = box.Width() / 2 + 40;
    EXPECT_EQ(box.OnPress(noX, y), 0);
    EXPECT_EQ(box.OnRelease(yesX, y), 0);  // released off the pressed button: nothing
    EXPECT_EQ(box.OnPress(noX, y), 0);
    EXPECT_EQ(box.OnRelease(noX, y), IDNO);
    EXPECT_EQ(box.OnPress(yesX, y), 0);
    EXPECT_EQ(box.OnRelease(yesX, y), IDYES);
    EXPECT_EQ(box.OnPress(2, 2), 0);  // the caption is no button
    EXPECT_EQ(box.OnRelease(2, 2), 0);
}

TEST(MessageBoxView, LinesAndCharactersAreLaidOutFromTheText) {
    MessageBoxView box("一\r\nab", kCaption, MB_OK);
    const auto& glyphs = box.TextGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].second, uint8_t("一"[1]));
    EXPECT_EQ(glyphs[1].first, 'a');
    EXPECT_EQ(glyphs[1].y, glyphs[0].y + 20);  // CR LF is one line break
    EXPECT_EQ(glyphs[2].x, glyphs[1].x + 8);
}

// --- On the real backend (run inside SdlSmoke's child process) ---

struct Shown {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    int count = 0;
};
Shown& LastShown() {
    static Shown shown;
    return shown;
}

void KeepShown(const uint32_t* pixels, int width, int height, int pitch) {
    Shown& s = LastShown();
    s.width = width;
    s.height = height;
    s.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(&s.pixels[size_t(row) * width], pixels + ptrdiff_t(row) * pitch, size_t(width) * 4);
    ++s.count;
}

void PushSdlKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

// Every text glyph of the box, where the box lies in the shown picture, is the glyph source's: its set
// pixels in the text colour and the others in the box's face.
void ExpectGlyphsOfGlyphSource(const MessageBoxView& box, int boxX, int boxY) {
    const Shown& s = LastShown();
    ASSERT_GE(s.width, boxX + box.Width());
    uint32_t face = s.pixels[size_t(boxY + box.Height() - 3) * s.width + size_t(boxX + 4)];
    int inked = 0;
    for (const MessageBoxView::Placed& g : box.TextGlyphs()) {
        Glyph glyph = CaptureGlyph(g.first, g.second);
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < glyph.width; ++col) {
                bool set = glyph.rows[row] & (0x8000 >> col);
                uint32_t pixel = s.pixels[size_t(boxY + g.y + row) * s.width + size_t(boxX + g.x + col)] & 0xFFFFFF;
                ASSERT_EQ(pixel, set ? MessageBoxView::kTextColour : face)
                    << "glyph at " << g.x << "," << g.y << " pixel " << col << "," << row;
                inked += set;
            }
    }
    EXPECT_GT(inked, 100);  // the text is really there
}

intptr_t BoxProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

TEST(SdlSmokeChild, QuitQuestionIsDrawnWithTheGlyphSourceOverTheGamePicture) {
    if (!std::getenv("ORVANE3_SDL_SMOKE_CHILD")) GTEST_SKIP() << "runs only inside SdlSmoke";
    ASSERT_TRUE(FontsAvailable());
    DisplayMode desktop;
    ASSERT_TRUE(EnumDisplayMode(0, &desktop));  // the display is open: events can be queued
    detail::SetMessageBoxShownHook(KeepShown);

    // No game window yet: a window of the box's own.
    PushSdlKey(SDLK_ESCAPE);
    EXPECT_EQ(MessageBox(nullptr, kQuitQuestion, kCaption, MB_YESNO | MB_ICONQUESTION), IDNO);
    MessageBoxView box(kQuitQuestion, kCaption, MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(LastShown().width, box.Width());
    ExpectGlyphsOfGlyphSource(box, 0, 0);

    ASSERT_TRUE(RegisterWindowClass("BoxMain", BoxProc));
    WindowHandle main = platform_test::ShowFramedMain("BoxMain");
    ASSERT_NE(main, nullptr);
    std::vector<uint8_t> picture(640 * 480, 1);
    ColorEntry table[256] = {};
    table[1] = {0x20, 0x40, 0x60};
    PresentIndexed(main, picture.data(), 640, 640, 480, 0, 0, 640, 480, table);
    Message m;
    while (PeekMessage(&m)) DispatchMessage(m);

    PushSdlKey(SDLK_RETURN);
    EXPECT_EQ(MessageBox(main, kQuitQuestion, kCaption, MB_YESNO | MB_ICONQUESTION), IDYES);
    ASSERT_EQ(LastShown().width, 640);
    int boxX = (640 - box.Width()) / 2, boxY = (480 - box.Height()) / 2;
    ExpectGlyphsOfGlyphSource(box, boxX, boxY);
    EXPECT_EQ(LastShown().pixels[0] & 0xFFFFFF, 0x204060u);  // the game picture around it

    // The keys that answered the box never reach the game.
    bool sawReturn = false;
    uint32_t start = GetTickCount();
    while (int32_t(GetTickCount() - start) < 20)
        if (PeekMessage(&m)) sawReturn |= m.message == WM_KEYDOWN && m.wParam == uintptr_t(VK_RETURN);
    EXPECT_FALSE(sawReturn);

    // A click on 否: pressed and released on the button.
    SDL_Event e{};
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 320 + 40;
        e.button.y = boxY + box.Height() - 20;
        SDL_PushEvent(&e);
    }
    EXPECT_EQ(MessageBox(main, kQuitQuestion, kCaption, MB_YESNO | MB_ICONQUESTION), IDNO);
    detail::SetMessageBoxShownHook(nullptr);
    DestroyWindow(main);
}

}  // namespace
