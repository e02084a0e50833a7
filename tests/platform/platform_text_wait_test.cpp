// The script's waits for a drawn text: a seek pressing its key page by page,
// an await holding back the steps after it, an aim putting the cursor on a
// label, and the end of a run whose text never comes.
#include <string>
#include <vector>

#include "platform/headless/drawn_text.h"
#include "tests/platform/platform_fixture.h"

namespace platform_test {
namespace {
using namespace platform;

struct ExitCalled {
    int code;
};
void ThrowingHook(int code) { throw ExitCalled{code}; }

class TextWaitTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        if (!FontsAvailable()) GTEST_SKIP() << "no fonts";
        main_ = MakeMain();
        SetExitHook(ThrowingHook);
    }
    void TearDown() override {
        SetExitHook(nullptr);
        PlatformTest::TearDown();
    }

    // Presents a blank picture with the GBK text drawn bold at (x, y).
    void Show(const std::string& gbk, int x = 100, int y = 200) {
        std::vector<uint8_t> pixels(640 * 480, 0);
        const headless::InkMask mask = headless::InkOf(headless::GlyphsOf(gbk));
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < mask.width; ++col)
                if (mask.At(col, row)) pixels[size_t(y + row) * 640 + size_t(x + col)] = 1;
        ColorEntry table[256] = {};
        table[1] = {255, 255, 255};
        PresentIndexed(main_, pixels.data(), 640, 640, 480, 0, 0, 640, 480, table);
    }

    // Takes the messages until key `last` comes (true) or the run ends
    // (false, with its code); `onMessage` sees each.
    template <class OnMessage>
    bool RunUntilKey(int last, int* code, const OnMessage& onMessage) {
        try {
            Message m;
            while (GetMessage(&m)) {
                DispatchMessage(m);
                onMessage(m);
                if (m.message == WM_KEYDOWN && int(m.wParam) == last) return true;
            }
        } catch (const ExitCalled& e) {
            *code = e.code;
        }
        return false;
    }

    static std::string Script(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

    WindowHandle main_ = nullptr;
};

TEST_F(TextWaitTest, SeekPressesItsKeyUntilThePageWithTheTextAndTheStepsAfterItWait) {
    const char* pages[] = {"第一页", "第二页", "第三页", "第四页"};
    int page = 0;
    Show(pages[0]);
    ASSERT_TRUE(headless::LoadScript(Script(u8"seek 13 200 9 \"第三页\"\nwait 10\nkey 65\n")));
    std::vector<uint32_t> returns;
    uint32_t after = 0;
    int code = 0;
    ASSERT_TRUE(RunUntilKey(65, &code, [&](const Message& m) {
        if (m.message != WM_KEYDOWN) return;
        if (m.wParam == 13) {
            returns.push_back(m.time);
            if (page < 3) Show(pages[++page]);
        }
        if (m.wParam == 65) after = m.time;
    })) << code;
    // Two pages turned, the third left standing; the key after it comes its 10 ms later.
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_EQ(returns[1] - returns[0], 200u);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(after, returns[1] + 10);
}

TEST_F(TextWaitTest, SeekPressesNothingWhenTheTextStandsAlready) {
    Show("第三页");
    ASSERT_TRUE(headless::LoadScript(Script(u8"seek 13 200 9 \"第三页\"\nkey 65\n")));
    int returns = 0, code = 0;
    ASSERT_TRUE(
        RunUntilKey(65, &code, [&](const Message& m) { returns += m.message == WM_KEYDOWN && m.wParam == 13; }));
    EXPECT_EQ(returns, 0);
}

TEST_F(TextWaitTest, AwaitHoldsTheStepsBackUntilTheTextIsPresented) {
    Show("等待");
    const uint32_t start = GetTickCount();
    ASSERT_TRUE(headless::LoadScript(Script(u8"wait 500\nkey 66\nawait 5000 \"到了\"\nwait 20\nkey 65\n")));
    uint32_t shown = 0, after = 0;
    int code = 0;
    ASSERT_TRUE(RunUntilKey(65, &code, [&](const Message& m) {
        if (m.message != WM_KEYDOWN) return;
        if (m.wParam == 66) {  // the program works 700 ms before it draws the text
            Sleep(700);
            Show("到了");
            shown = GetTickCount();
        }
        if (m.wParam == 65) after = m.time;
    })) << code;
    EXPECT_EQ(shown, start + 1200);
    EXPECT_EQ(after, start + 1220);
}

TEST_F(TextWaitTest, AimPutsTheCursorOnTheTextInItsAreaAndAClickThereFollows) {
    Show("决定", 300, 40);
    ASSERT_TRUE(headless::LoadScript(Script(u8"aim 1000 in 200 0 200 100 \"决定\"\nwait 50\nclick\nkey 65\n")));
    int code = 0;
    ASSERT_TRUE(RunUntilKey(65, &code, [](const Message&) {}));
    const std::vector<Seen> moves = Only(Log(), WM_MOUSEMOVE), downs = Only(Log(), WM_LBUTTONDOWN);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(downs.size(), 1u);
    // Two glyphs of 16 and the column before them: the middle is 16 in, 8 down.
    EXPECT_EQ(moves[0].lParam, intptr_t(316 | 48 << 16));
    EXPECT_EQ(downs[0].lParam, moves[0].lParam);
    EXPECT_EQ(downs[0].time, moves[0].time + 50);
}

TEST_F(TextWaitTest, SeekByClickClicksItsPlaceUntilTheTextComes) {
    const char* pages[] = {"第一页", "第二页", "城下町"};
    int page = 0;
    Show(pages[0]);
    ASSERT_TRUE(headless::LoadScript(Script(u8"seek click 88 20 300 5 \"城下町\"\nkey 65\n")));
    int code = 0;
    ASSERT_TRUE(RunUntilKey(65, &code, [&](const Message& m) {
        if (m.message != WM_LBUTTONDOWN) return;
        int x = 0, y = 0;
        GetCursorClientPos(main_, &x, &y);  // as a program reads the press
        if (page < 2) Show(pages[++page]);
    })) << code;
    const std::vector<Seen> downs = Only(Log(), WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1].lParam, intptr_t(88 | 20 << 16));
    EXPECT_EQ(downs[1].time, downs[0].time + 300);
}

struct RunOut {
    const char8_t* script;
    uint32_t endsAt;  // virtual time
};

class TextWaitRunsOut : public TextWaitTest, public ::testing::WithParamInterface<RunOut> {};

TEST_P(TextWaitRunsOut, EndsTheRunWithCodeFour) {
    Show("第一页");
    const uint32_t start = GetTickCount();
    ASSERT_TRUE(headless::LoadScript(Script(GetParam().script)));
    int code = 0;
    EXPECT_FALSE(RunUntilKey(65, &code, [](const Message&) {}));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(GetTickCount(), start + GetParam().endsAt);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextWaitRunsOut,
                         ::testing::Values(RunOut{u8"seek 13 100 3 \"不来\"\nkey 65\n",
                                                  300},  // three keys, each followed by its 100 ms
                                           RunOut{u8"wait 40\nawait 500 \"不来\"\nkey 65\n", 540},
                                           // drawn, but outside the area looked at
                                           RunOut{u8"aim 500 in 0 0 50 50 \"第一页\"\nkey 65\n", 500}));

}  // namespace
}  // namespace platform_test
