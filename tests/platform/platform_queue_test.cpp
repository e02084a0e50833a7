// The message queue, timers, accelerators, key and cursor state, on the headless backend.
#include <string>

#include "tests/platform/platform_fixture.h"

namespace platform_test {
namespace {
using namespace platform;

using QueueTest = PlatformTest;

// Exercises the message pump and the state around it: posted and sent messages, painting, timers,
// accelerators, keys, cursor, window state and the caret. A test makes a window, feeds it by
// direct calls or a script, and lets Drain pump until nothing is left; Drain gives back what
// arrived, and Only narrows that to one kind of message. The clock is simulated and moves through
// waits, sleeps, empty peeks and AdvanceClock, so timers and scripted steps fall on exact
// milliseconds.
TEST_F(QueueTest, PostedMessagesComeInOrderThenOneMergedPaint) {
    WindowHandle main = MakeMain();
    // Marks the window for painting without queueing anything. The second call below merges with
    // it, so one WM_PAINT comes, and only after both posted messages.
    InvalidateWindow(main);
    PostMessage(main, WM_USER, 1, 0);
    InvalidateWindow(main);
    PostMessage(main, WM_USER, 2, 0);
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_USER);
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_EQ(seen[1].wParam, 2u);
    EXPECT_EQ(seen[2].message, WM_PAINT);
}

TEST_F(QueueTest, AFilteredPeekTakesOnlyItsRangeAndKeepsTheRestInOrder) {
    WindowHandle main = MakeMain();
    PostMessage(main, WM_USER, 1, 0);
    PostMessage(main, WM_CHAR, 0xB0, 1);
    PostMessage(main, WM_USER, 2, 0);
    PostMessage(main, WM_CHAR, 0xA1, 1);
    Message m;
    // The lower and upper bound are both WM_CHAR. The peek passes over the WM_USER in front and
    // removes the first character only; 0xA1 stays behind.
    ASSERT_TRUE(PeekMessageIn(&m, main, WM_CHAR, WM_CHAR));
    EXPECT_EQ(m.wParam, 0xB0u);
    // 0xA1 is still queued for the main window, so a null window is no wildcard in this filter.
    EXPECT_FALSE(PeekMessageIn(&m, nullptr, WM_CHAR, WM_CHAR));  // another window's
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_EQ(seen[1].wParam, 2u);
    EXPECT_EQ(seen[2].wParam, 0xA1u);
    EXPECT_FALSE(PeekMessageIn(&m, main, WM_CHAR, WM_CHAR));
}

TEST_F(QueueTest, SendMessageRunsAtOncePostMessageWaitsForThePump) {
    WindowHandle main = MakeMain();
    PostMessage(main, WM_USER, 1, 0);
    EXPECT_TRUE(Log().empty());
    // Calls the procedure directly and so overtakes message 1, which is still in the queue.
    SendMessage(main, WM_USER, 2, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].wParam, 2u);
    // Drain reports only what it delivered itself; the sent message logged before is not in the
    // list.
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, 1u);
}

TEST_F(QueueTest, DestroyedWindowLosesItsMessagesAndTimers) {
    WindowHandle main = MakeMain();
    WindowHandle child = CreateChildWindow(main, "TestChild", 10, 10, 100, 100);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetTopChildWindow(main), child);
    PostMessage(child, WM_USER, 1, 0);
    // The timer would be due well within the 100 ms advanced below, so silence there shows that it
    // went with its window.
    SetTimer(child, 7, 10);
    DestroyWindow(child);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetTopChildWindow(main), nullptr);
    headless::AdvanceClock(100);
    std::vector<Seen> seen = Drain();
    EXPECT_TRUE(seen.empty());
    // A message to a dead window is dropped, its dispatch gives 0.
    PostMessage(child, WM_USER, 2, 0);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(DispatchMessage(Message{child, WM_USER, 0, 0, 0}), 0);
}

// Since each empty peek costs a millisecond, a loop that polls until a certain time also comes to
// an end on the simulated clock.
TEST_F(QueueTest, EmptyPeekMovesTheClockOneMillisecond) {
    MakeMain();
    uint32_t start = GetTickCount();
    Message m;
    EXPECT_FALSE(PeekMessage(&m));
    EXPECT_FALSE(PeekMessage(&m));
    EXPECT_EQ(GetTickCount(), start + 2);
    // Computing without waiting leaves it where it is.
    EXPECT_EQ(GetTickCount(), start + 2);
}

TEST_F(QueueTest, WaitMessageUntilJumpsToTheDeadlineOrTheNextStep) {
    MakeMain();
    // The `at` step gives the time on the clock at which the key becomes due.
    ASSERT_TRUE(headless::LoadScript("at 500\nkey 0x41\n"));
    // False means that the deadline came first; the clock stops at 200, short of the step.
    EXPECT_FALSE(WaitMessageUntil(200));
    EXPECT_EQ(GetTickCount(), 200u);
    // True as soon as the key arrives: the clock goes to 500 and not on to the deadline of 10000.
    EXPECT_TRUE(WaitMessageUntil(10000));
    EXPECT_EQ(GetTickCount(), 500u);
    EXPECT_EQ(headless::PendingSteps(), 0u);
    // Sleep moves the clock without taking anything from the queue.
    Sleep(50);
    EXPECT_EQ(GetTickCount(), 550u);
    EXPECT_FALSE(Only(Drain(), WM_KEYDOWN).empty());
}

TEST_F(QueueTest, TimersFireEveryPeriodAndStopWhenKilled) {
    WindowHandle main = MakeMain();
    uint32_t start = GetTickCount();
    SetTimer(main, 5, 100);
    std::vector<uint32_t> times;
    Message m;
    // With only a timer pending, GetMessage moves the clock on to its next due time. The messages
    // are not dispatched, as their time stamps are all that is needed.
    while (times.size() < 3 && GetMessage(&m)) {
        if (m.message == WM_TIMER) {
            EXPECT_EQ(m.wParam, 5u);
            times.push_back(m.time - start);
        }
    }
    EXPECT_EQ(times, (std::vector<uint32_t>{100, 200, 300}));
    KillTimer(main, 5);
    // Ten periods pass here, none of which may produce a message after the kill.
    headless::AdvanceClock(1000);
    EXPECT_TRUE(Only(Drain(), WM_TIMER).empty());
}

struct Accelerator {
    const char* script;
    uintptr_t command;
};

class AcceleratorTest : public PlatformTest, public ::testing::WithParamInterface<Accelerator> {};

TEST_P(AcceleratorTest, MenuKeysBecomeCommandsOnlyWhileTheMenuIsAttached) {
    WindowHandle main = MakeMain();
    AttachMenu(main, 103);
    ASSERT_TRUE(headless::LoadScript(GetParam().script));
    std::vector<Seen> seen = Drain();
    // The script's key press, with its modifier if there is one, must come down to a single
    // command.
    std::vector<Seen> commands = Only(seen, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, GetParam().command);
    // The accelerator key itself does not reach the program.
    for (const Seen& s : seen) {
        bool key =
            s.message == WM_KEYDOWN || s.message == WM_SYSKEYDOWN || s.message == WM_KEYUP || s.message == WM_SYSKEYUP;
        // Modifiers still arrive as ordinary key messages, because they go down before the
        // accelerator key is known.
        if (key) {
            EXPECT_TRUE(s.wParam == VK_SHIFT || s.wParam == VK_CONTROL || s.wParam == VK_MENU) << s.wParam;
        }
        EXPECT_NE(s.message, WM_CHAR);
    }
    DetachMenu(main);
    ASSERT_TRUE(headless::LoadScript(GetParam().script));
    seen = Drain();
    EXPECT_TRUE(Only(seen, WM_COMMAND).empty());
    // Without the menu every press must have its release. Plain and system messages are added
    // together because, with Alt involved, a press and its release need not be of the same kind.
    EXPECT_EQ(Only(seen, WM_KEYDOWN).size() + Only(seen, WM_SYSKEYDOWN).size(),
              Only(seen, WM_KEYUP).size() + Only(seen, WM_SYSKEYUP).size());
}

// One key can stand for several commands: 0x70 gives 40002 alone, 40003 with shift and 40006 with
// control.
INSTANTIATE_TEST_SUITE_P(Commands, AcceleratorTest,
                         ::testing::Values(Accelerator{"key 0x58 alt", 40001}, Accelerator{"key 0x48 alt", 40005},
                                           Accelerator{"key 0x70", 40002}, Accelerator{"key 0x70 shift", 40003},
                                           Accelerator{"key 0x70 ctrl", 40006}));

TEST_F(QueueTest, PlainXWithMenuIsAKeyAndACharacter) {
    WindowHandle main = MakeMain();
    AttachMenu(main, 103);
    ASSERT_TRUE(headless::LoadScript("key 0x58"));
    std::vector<Seen> seen = Drain();
    // The same key is an accelerator only together with Alt.
    EXPECT_TRUE(Only(seen, WM_COMMAND).empty());
    ASSERT_EQ(Only(seen, WM_CHAR).size(), 1u);
    EXPECT_EQ(Only(seen, WM_CHAR)[0].wParam, uintptr_t('x'));
}

// Key state as the procedure sees it while handling each key message.
intptr_t KeyStateProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Records three probes in the lParam field, 1 for down and 0 for up, in the order shift, left
    // shift, the key itself. Bit 0x8000 of the key state says that the key is down at this moment.
    if (message == WM_KEYDOWN && wParam == 'A') {
        PlatformTest::Log().push_back({window, message, wParam, (GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0});
        PlatformTest::Log().push_back({window, message, wParam, (GetAsyncKeyState(VK_LSHIFT) & 0x8000) ? 1 : 0, 0});
        PlatformTest::Log().push_back({window, message, wParam, (GetAsyncKeyState('A') & 0x8000) ? 1 : 0, 0});
    }
    if (message == WM_CHAR) PlatformTest::Log().push_back({window, message, wParam, lParam, 0});
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(QueueTest, ModifierIsHighWhileTheKeyItModifiesIsHandled) {
    RegisterWindowClass("KeyState", KeyStateProc);
    WindowHandle main = CreateTopWindow("KeyState", "", 0, 0, 646, 508);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(headless::LoadScript("key 0x41 shift\nkey 0x31 shift\n"));
    Drain();
    // The first step logs three probes and the character 'A'. The second is not the key 'A', so it
    // adds only its character '!', which makes five.
    ASSERT_EQ(Log().size(), 5u);
    EXPECT_EQ(Log()[0].lParam, 1);  // VK_SHIFT down
    EXPECT_EQ(Log()[1].lParam, 1);  // the left-hand form too
    EXPECT_EQ(Log()[2].lParam, 1);  // the key itself
    EXPECT_EQ(Log()[3].wParam, uintptr_t('A'));
    EXPECT_EQ(Log()[4].wParam, uintptr_t('!'));
    // After the whole sequence everything is up again.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
}

TEST_F(QueueTest, ScriptedTextArrivesAsGbkBytes) {
    MakeMain();
    // Scripts are UTF-8 files; the literals of this program are GBK.
    ASSERT_TRUE(headless::LoadScript(reinterpret_cast<const char*>(u8"text 武士a\nchar 0x0D 8\n")));
    std::string bytes;
    // Each message carries one byte, so a two-byte character comes as two messages, lead byte
    // first. The script gives 2 + 2 + 1 bytes of text and two control characters, seven in all.
    for (const Seen& s : Only(Drain(), WM_CHAR)) bytes.push_back(char(s.wParam));
    EXPECT_EQ(bytes, std::string("武士a") + "\r\b");  // literals are GBK
}

TEST_F(QueueTest, CursorFollowsTheMouseAndIsMinusOneAfterLeaving) {
    WindowHandle main = MakeMain();
    WindowHandle child = CreateChildWindow(main, "TestChild", 100, 50, 200, 100);
    int x = 0, y = 0;
    GetCursorClientPos(main, &x, &y);
    EXPECT_EQ(x, -1);  // never entered
    ASSERT_TRUE(headless::LoadScript("press 150 70\nrelease\nmove 10 20\n"));
    std::vector<Seen> seen = Drain();
    std::vector<Seen> down = Only(seen, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].window, child);  // the child under the cursor takes the click, in its own coordinates
    // The child starts at (100, 50), so the press at (150, 70) is (50, 20) inside it.
    EXPECT_EQ(PointLParamX(down[0].lParam), 50);
    EXPECT_EQ(PointLParamY(down[0].lParam), 20);
    GetCursorClientPos(main, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    GetCursorClientPos(child, &x, &y);
    // The mouse is still within the main window, so the child gets a true offset, 10 - 100 = -90
    // and 20 - 50 = -30, and not the -1 that stands for a mouse that has left.
    EXPECT_EQ(x, -90);  // outside the child's client area
    EXPECT_EQ(y, -30);
    EXPECT_TRUE(Only(seen, WM_LBUTTONUP).empty());  // the release waited for the press to be read
    // The cursor queries above have read the press, which lets the held release through.
    EXPECT_EQ(Only(Drain(), WM_LBUTTONUP).size(), 1u);
    ASSERT_TRUE(headless::LoadScript("leave\nrelease\n"));
    seen = Drain();
    EXPECT_TRUE(Only(seen, WM_LBUTTONUP).empty());  // no button message while outside
    GetCursorClientPos(main, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

// A press and its release at the same moment: the release waits until a
// cursor query has seen the press, so that a screen polling the button
// between frames sees it held; other input goes on meanwhile.
TEST_F(QueueTest, AQuickClickIsSeenHeldUntilItsPressIsRead) {
    MakeMain();
    ASSERT_TRUE(headless::LoadScript("click 20 30\nkey 0x41\nclick 40 50 right\n"));
    std::vector<Seen> seen = Drain();
    EXPECT_EQ(Only(seen, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(seen, WM_RBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(Only(seen, WM_LBUTTONUP).empty());
    EXPECT_TRUE(Only(seen, WM_RBUTTONUP).empty());
    // The key was scripted after the first click and still arrives while that click's release is
    // held back.
    EXPECT_EQ(Only(seen, WM_KEYDOWN).size(), 1u);
    EXPECT_FALSE(WaitMessageUntil(GetTickCount() + 5));  // held messages do not count as waiting
    int x = 0, y = 0;
    // One query frees both held releases, the left and the right; the position is that of the last
    // click.
    GetCursorClientPos(GetMainWindow(), &x, &y);
    EXPECT_EQ(x, 40);
    seen = Drain();
    EXPECT_EQ(Only(seen, WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(Only(seen, WM_RBUTTONUP).size(), 1u);
}

TEST_F(QueueTest, RestoreAsksQueryOpenAndARefusalKeepsTheWindowMinimised) {
    WindowHandle main = MakeMain();
    ASSERT_TRUE(headless::LoadScript("minimize\n"));
    std::vector<Seen> seen = Only(Drain(), WM_SIZE);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, SIZE_MINIMIZED);
    EXPECT_TRUE(IsMinimized(main));

    // The answer the window procedure will give to WM_QUERYOPEN; 0 refuses the restore.
    QueryOpenAnswer() = 0;
    ASSERT_TRUE(headless::LoadScript("restore\n"));
    seen = Drain();
    EXPECT_EQ(Only(seen, WM_QUERYOPEN).size(), 1u);
    EXPECT_TRUE(Only(seen, WM_SIZE).empty());
    EXPECT_TRUE(IsMinimized(main));

    QueryOpenAnswer() = 1;
    ASSERT_TRUE(headless::LoadScript("restore\n"));
    seen = Drain();
    ASSERT_EQ(Only(seen, WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(seen, WM_SIZE)[0].wParam, SIZE_RESTORED);
    // A restored window has to be drawn again, so one paint follows the size message.
    EXPECT_EQ(Only(seen, WM_PAINT).size(), 1u);
    EXPECT_FALSE(IsMinimized(main));
}

TEST_F(QueueTest, CloseAndCommandStepsReachTheMainWindow) {
    WindowHandle main = MakeMain();
    ASSERT_TRUE(headless::LoadScript("close\ncommand 40005\n"));
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_CLOSE);
    EXPECT_EQ(seen[1].message, WM_COMMAND);
    EXPECT_EQ(seen[1].wParam, 40005u);
    // WM_CLOSE is only a request to the procedure; the window is still there, and the command
    // after it arrives as usual.
    EXPECT_TRUE(IsWindow(main));
}

}  // namespace
}  // namespace platform_test

namespace platform_test {
namespace {

using CaretTest = PlatformTest;

TEST_F(CaretTest, IsMadeHiddenAndHidesNest) {
    WindowHandle main = MakeMain();
    WindowHandle child = CreateChildWindow(main, "TestChild", 10, 20, 100, 50);
    EXPECT_FALSE(ShowCaret(main));  // none yet
    EXPECT_FALSE(SetCaretPos(1, 1));
    ASSERT_TRUE(CreateCaret(child, 8, 16));
    ASSERT_TRUE(SetCaretPos(24, 4));
    // A copy of the state at this moment. The later checks call Caret() again because this one
    // does not follow the changes.
    headless::CaretState c = headless::Caret();
    EXPECT_EQ(c.window, child);
    EXPECT_EQ(c.x, 24);
    EXPECT_EQ(c.width, 8);
    EXPECT_EQ(c.height, 16);
    EXPECT_FALSE(c.shown);          // made hidden
    EXPECT_FALSE(ShowCaret(main));  // not the owner
    EXPECT_FALSE(headless::Caret().shown);
    ASSERT_TRUE(ShowCaret(child));
    EXPECT_TRUE(headless::Caret().shown);
    // Hides are counted and the caret shows at zero. It is made with a count of 1; the two shows
    // leave 0, as the count does not go below that. The two hides then give 2, the next show 1,
    // still hidden, and the last one 0.
    ShowCaret(child);  // a show too many does not bank
    HideCaret(child);
    EXPECT_FALSE(headless::Caret().shown);
    HideCaret(child);
    ShowCaret(child);
    EXPECT_FALSE(headless::Caret().shown);  // two hides need two shows
    ShowCaret(child);
    EXPECT_TRUE(headless::Caret().shown);
    // A new caret replaces the old one; the caret goes with its window.
    ASSERT_TRUE(CreateCaret(main, 16, 16));
    EXPECT_EQ(headless::Caret().window, main);
    // The count starts over with the new caret, so the shows given to the old one do not carry
    // across.
    EXPECT_FALSE(headless::Caret().shown);
    DestroyWindow(main);
    EXPECT_EQ(headless::Caret().window, nullptr);
    // The caret already went with its window, so there is nothing left to destroy.
    EXPECT_FALSE(DestroyCaret());
}

}  // namespace
}  // namespace platform_test
