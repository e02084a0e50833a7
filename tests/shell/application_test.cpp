/*
 * Drives the global application object through window creation, input, closing and exit. The
 * fixture registers a window class whose procedure hands its messages to theApplication, then
 * creates a window and passes it to Init, which also makes it a host. Tests reach the application
 * by scripted keys that are pumped, or by calling HandleMessage and RouteInput directly, then read
 * the result back from the host window. The close and exit callbacks count their runs in globals,
 * so a test zeroes its counter before use.
 */
#include "engine/host_window.h"
#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"

namespace {

intptr_t ForwardingProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return theApplication.HandleMessage(window, message, wParam, lParam);
}

int closeCalls = 0;
// SendMessage is synchronous, so the nested close is handled before this returns. If it reached
// the callback again, the count would pass 1 and the calls would recurse.
void CountingClose() {
    ++closeCalls;
    // A close arriving while the callback runs does nothing.
    platform::SendMessage(theApplication.GetMainWindow(), platform::WM_CLOSE, 0, 0);
}

int exitCalls = 0;
// Throwing ProcessExit leaves Exit without ending the test process. The code carried out is that
// of the outer call, 1, not the 2 of the nested one.
void ExitTwice(int code) {
    ++exitCalls;
    theApplication.Exit(2);  // the second call returns at once
    throw ProcessExit{code};
}

}  // namespace

class ApplicationTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::RegisterWindowClass("AppTest", ForwardingProc);
        window_ = platform::CreateTopWindow("AppTest", "test", 0, 0, 640, 480);
        ASSERT_NE(window_, nullptr);
        // Only its non-null address matters; being static, it outlives SetUp.
        static char instance;
        ASSERT_EQ(theApplication.Init(&instance, window_, 640, 480, nullptr, nullptr), 1);
        host_ = theApplication.GetHostWindow(window_);
        ASSERT_NE(host_, nullptr);
    }

    // Pops until the ring is empty, so codes from one case can't be counted in the next.
    std::vector<uint16_t> DrainKeys() {
        std::vector<uint16_t> codes;
        uint16_t code = 0;
        while (host_->PopKey(&code)) codes.push_back(code);
        return codes;
    }

    platform::WindowHandle window_ = nullptr;
    HostWindow* host_ = nullptr;
};

TEST_F(ApplicationTest, InitNeedsAnInstanceAndAWindow) {
    // Undoes the Init done in SetUp, so the count of 0 below shows that a refused Init registers
    // no host.
    ResetApplicationForTests();
    static char instance;
    EXPECT_EQ(theApplication.Init(nullptr, window_, 640, 480, nullptr, nullptr), 0);
    EXPECT_EQ(theApplication.Init(&instance, nullptr, 640, 480, nullptr, nullptr), 0);
    EXPECT_EQ(theApplication.GetHostWindowCount(), 0);
    EXPECT_EQ(theApplication.Init(&instance, window_, 640, 480, nullptr, nullptr), 1);
    EXPECT_EQ(theApplication.GetHostWindowCount(), 1);
}

TEST_F(ApplicationTest, KeysReachTheRingWithTheirModifiers) {
    struct Case {
        const char* script;
        std::vector<uint16_t> codes;
    };
    // The low byte is the key and the bits above it are the modifiers: shift adds 0x100, ctrl and
    // alt together 0x600, so 0x70 with all three gives 0x770.
    const Case cases[] = {
        {"key 0x41 shift", {0x141}}, {"key 0x70 ctrl alt", {0x670}}, {"key 0x10", {}},  // shift alone
        {"key 0x11\nkey 0x12", {}},  {"key 0x0D", {0x0D}},           {"key 0x70 shift ctrl alt", {0x770}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::headless::LoadScript(c.script));
        // The script needs clock time to play: 10 frames are about 166 ms, then the pump delivers
        // its messages before the ring is read.
        theApplication.BusyWait(10);
        PumpAll();
        EXPECT_EQ(DrainKeys(), c.codes) << c.script;
    }
}

TEST_F(ApplicationTest, ModifierKeysAloneAreNeverRecorded) {
    for (int key : {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU})
        theApplication.HandleMessage(window_, platform::WM_KEYDOWN, uintptr_t(key), 0);
    // A system key is recorded like a plain one. The modifier messages just before it leave no
    // bits behind, so the code is 0x41 alone.
    theApplication.HandleMessage(window_, platform::WM_SYSKEYDOWN, 0x41, 0);
    EXPECT_EQ(DrainKeys(), (std::vector<uint16_t>{0x41}));
}

TEST_F(ApplicationTest, CloseRunsTheCallbackOnceAndNeverDestroysTheWindow) {
    theApplication.HandleMessage(window_, platform::WM_CLOSE, 0, 0);  // no callback: nothing
    EXPECT_TRUE(platform::IsWindow(window_));

    closeCalls = 0;
    theApplication.SetCloseCallback(CountingClose);
    theApplication.HandleMessage(window_, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(theApplication.GetCloseCallback(), CountingClose);  // stored back
    EXPECT_TRUE(platform::IsWindow(window_));
}

TEST_F(ApplicationTest, MouseMessagesGoToTheirHostAndClearTheOthers) {
    platform::WindowHandle second = platform::CreateTopWindow("AppTest", "second", 0, 0, 100, 100);
    theApplication.AddWindow(second, 100, 100, 0);
    HostWindow* other = theApplication.GetHostWindow(second);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(theApplication.GetHostWindowCount(), 2);

    theApplication.RouteInput(window_, platform::WM_LBUTTONDOWN, 0, 0);
    theApplication.RouteInput(window_, platform::WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(host_->Mouse().left, 1);
    // A move over one host clears both buttons held on the other, so a press can't linger in a
    // window the mouse has left.
    theApplication.RouteInput(second, platform::WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(other->Mouse().moved, 1);
    EXPECT_EQ(host_->Mouse().left, 0);
    EXPECT_EQ(host_->Mouse().right, 0);

    EXPECT_EQ(theApplication.RemoveWindow(second), 1);
    EXPECT_EQ(theApplication.RemoveWindow(second), 0);
    EXPECT_EQ(theApplication.GetHostWindow(second), nullptr);
    EXPECT_EQ(theApplication.GetHostWindowCount(), 1);
    platform::DestroyWindow(second);
}

TEST_F(ApplicationTest, BusyWaitLastsItsFramesOnTheClock) {
    struct Case {
        uint32_t frames;
        uint32_t ms;
    };
    // A frame is a sixtieth of a second, rounded down to whole milliseconds over the total: 1
    // frame is 1000 / 60 = 16, 3 frames are 50. One millisecond more is tolerated.
    for (Case c : {Case{0, 0}, Case{1, 16}, Case{3, 50}, Case{6, 100}}) {
        uint32_t start = platform::GetTickCount();
        theApplication.BusyWait(c.frames);
        uint32_t elapsed = platform::GetTickCount() - start;
        EXPECT_GE(elapsed, c.ms) << c.frames;
        EXPECT_LE(elapsed, c.ms + 1) << c.frames;
    }
}

TEST_F(ApplicationTest, ExitRunsOnceRemovesEveryHostAndDestroysTheMainWindow) {
    exitCalls = 0;
    platform::SetExitHook(ExitTwice);
    try {
        theApplication.Exit(1);
        FAIL() << "Exit returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(exitCalls, 1);
    EXPECT_TRUE(theApplication.IsExiting());
    EXPECT_EQ(theApplication.GetHostWindowCount(), 0);
    EXPECT_EQ(theApplication.GetHostWindow(window_), nullptr);
    EXPECT_FALSE(platform::IsWindow(window_));
    // Outside the try block: if this ran the hook again, ProcessExit would escape and fail the
    // test.
    theApplication.Exit(1);  // after the first: returns at once
}

TEST_F(ApplicationTest, ForwardingWithoutAHostDoesNothing) {
    // Created with the fixture's class but never added as a host, so each forwarded call must cope
    // with a failed lookup.
    platform::WindowHandle bare = platform::CreateTopWindow("AppTest", "bare", 0, 0, 10, 10);
    EXPECT_EQ(theApplication.SaveState(bare), nullptr);
    EXPECT_EQ(theApplication.RestoreState(bare, nullptr), 0);
    theApplication.BeginUpdate(bare);
    theApplication.EndUpdate(bare);
    EXPECT_EQ(theApplication.HandleMessage(bare, platform::WM_PAINT, 0, 0), 0);
    ShowHostWindow(bare);
    EXPECT_FALSE(platform::IsWindowVisible(bare));
    ShowHostWindow(window_);
    EXPECT_TRUE(platform::IsWindowVisible(window_));
    platform::DestroyWindow(bare);
}
