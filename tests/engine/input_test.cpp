/*
 * Checks how keyboard and mouse input is queued, read and waited for, from the bare key ring and
 * wheel counter up to the polling and waiting calls that take a window. The fixture-based tests
 * feed input in three ways: pushed straight into the host's rings, posted as window messages, or
 * scripted with times. Posted and scripted input has no effect until something pumps it, so a test
 * either drains the queue before it checks or lets the call under test do the pumping. The waits
 * are judged by reading the tick count before and after, against bounds that leave a few
 * milliseconds for pumping.
 */
#include <gtest/gtest.h>

#include "engine/input.h"
#include "tests/engine/host_window_fixture.h"

namespace engine_io_test {
namespace {

using platform::GetTickCount;

// The ring holds 16 codes. A push into a full ring loses the new code and keeps the oldest: 1 to
// 16 come out and 17 is gone.
TEST(InputRing, SeventeenthCodeIsDroppedAndOrderKept) {
    InputRing ring;
    for (uint16_t code = 1; code <= 17; ++code) ring.Push(code);
    for (uint16_t code = 1; code <= 16; ++code) {
        uint16_t got = 0;
        ASSERT_TRUE(ring.Pop(&got));
        EXPECT_EQ(got, code);
    }
    // Starts at 99 so that the check below proves a failed Pop writes 0 instead of leaving the
    // caller's variable alone.
    uint16_t got = 99;
    EXPECT_FALSE(ring.Pop(&got));
    EXPECT_EQ(got, 0);
    // The indexes wrap: a second round comes out in order too.
    for (uint16_t code = 20; code < 30; ++code) ring.Push(code);
    for (uint16_t code = 20; code < 30; ++code) {
        ASSERT_TRUE(ring.Pop(&got));
        EXPECT_EQ(got, code);
    }
}

// A notch is 120 units of travel, and the sign gives the direction. Travel is summed before it is
// divided, so 60 and 60 make one notch, while 100 stays below one and yields nothing.
TEST(MouseWheel, TravelIsTakenAWholeNotchAtATime) {
    struct Case {
        const char* what;
        std::vector<int> travels;
        std::vector<int> notches;  // taken until none is left
    } cases[] = {
        {"one notch down", {-120}, {-1}},        {"two notches up in one turn", {240}, {1, 1}},
        {"half notches add up", {60, 60}, {1}},  {"less than a notch stays", {100}, {}},
        {"up and down cancel", {120, -120}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseState mouse;
        for (int travel : c.travels) mouse.wheel += travel;
        std::vector<int> taken;
        // TakeWheelNotch hands out one notch a call and 0 once less than a whole notch is left,
        // which ends the loop. Travel of 240 gives 1, 1, then 0.
        for (int notch; (notch = mouse.TakeWheelNotch()) != 0;) taken.push_back(notch);
        EXPECT_EQ(taken, c.notches);
    }
    // Clear must also drop wheel travel not yet taken, here three whole notches.
    MouseState mouse;
    mouse.wheel = 360;
    mouse.Clear();
    EXPECT_EQ(mouse.TakeWheelNotch(), 0);
}

using InputTest = HostWindowTest;

TEST_F(InputTest, TakeKeyPumpsOneMessageAndGivesZeroWhenEmpty) {
    Post(platform::WM_USER);
    Post(platform::WM_USER);
    uint32_t before = GetTickCount();
    // Two messages wait, but one call dispatches just one of them. With no key in the ring it
    // returns 0 at once, without letting the clock advance.
    EXPECT_EQ(host->TakeKey(), 0);
    EXPECT_EQ(DispatchedMessages(), 1);
    EXPECT_EQ(GetTickCount(), before);  // no wait

    host->PushKey(0x141);
    host->PushKey(0x41);
    // The pump happens even when a code is already waiting, so the dispatched count rises to 2.
    // The second code, 0x41, is left for KeyHit below.
    EXPECT_EQ(host->TakeKey(), 0x141);
    EXPECT_EQ(DispatchedMessages(), 2);
    // KeyHit pumps twice and consumes the code it finds.
    EXPECT_EQ(host->KeyHit(), 1);
    EXPECT_EQ(host->KeyHit(), 0);
}

TEST_F(InputTest, ScriptedKeysReachTheRingInOrder) {
    Script("key 0x41\nkey 0x0D\nkey 0x70 ctrl alt\n");
    std::vector<uint16_t> codes;
    // A call may pump a message and still return 0, so the loop asks again until three codes have
    // come. The limit of 100 turns a lost key into a failure instead of an endless loop.
    for (int i = 0; i < 100 && codes.size() < 3; ++i)
        if (uint16_t code = host->TakeKey()) codes.push_back(code);
    // Modifiers travel in the high byte of the code: ctrl and alt together add 0x600 to 0x70.
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x41, 0x0D, 0x670}));
}

TEST_F(InputTest, AStaysStopAsksOnAKeyOrAHeldButtonNotOnAClickAlreadyReleased) {
    struct Case {
        const char* what;
        std::vector<uint32_t> messages;  // posted at (20, 20)
        int asked;
    } cases[] = {
        {"nothing", {}, 0},
        {"a held button", {platform::WM_LBUTTONDOWN}, 1},
        {"a click, its release queued behind", {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}, 0},
        {"a click already read", {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, platform::WM_MOUSEMOVE}, 0},
        {"a key", {platform::WM_KEYDOWN}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A held button from the case before would count as an answer here, so the mouse state,
        // the rings and the message queue are all emptied first.
        host->ClearMouse();
        host->FlushInput();
        DrainQueue();
        for (uint32_t m : c.messages) Post(m, 20, 20, m == platform::WM_KEYDOWN ? 0x41 : 0);
        // The three-message case is the click already read: its messages are taken before the
        // question is asked. In the other cases InputKeyOrLeftHeld has to find the messages in the
        // queue itself.
        if (c.messages.size() == 3) DrainQueue();
        EXPECT_EQ(InputKeyOrLeftHeld(window), c.asked);
        // The click is spent: nothing is left for the next reader.
        DrainQueue();
        // The condition covers the whole comparison: 1 is expected just for the button still held.
        // Both finished clicks must give 0, or the next screen would react to them.
        EXPECT_EQ(host->Mouse().TakeLeft(), c.asked && c.messages[0] == platform::WM_LBUTTONDOWN ? 1 : 0);
    }
}

// Key codes and characters are kept in separate rings, and a flush has to empty both.
TEST_F(InputTest, FlushInputEmptiesBothRings) {
    host->PushKey(0x41);
    host->PushChar('a');
    host->FlushInput();
    uint16_t code;
    uint8_t byte;
    EXPECT_FALSE(host->PopKey(&code));
    EXPECT_FALSE(host->PopChar(&byte));
}

TEST_F(InputTest, CursorOutsideTheClientAreaReadsAsNoPositionAndNoButton) {
    struct Case {
        int x, y;
        bool inside;
    };
    // The client area is 640 by 480, so 639 and 479 are the last positions inside, while 640, 480
    // and -1 fall just outside.
    const Case cases[] = {
        {10, 10, true}, {639, 479, true}, {640, 10, false}, {10, 480, false}, {-1, 10, false}, {700, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Post(platform::WM_LBUTTONDOWN, 5, 5);
        Post(platform::WM_MOUSEMOVE, c.x, c.y);
        DrainQueue();
        // The host's own flag stays 1 wherever the cursor goes. It is GetPos and InputLeftDown
        // that answer differently once the cursor is outside.
        ASSERT_EQ(host->Mouse().left, 1);
        Point p = host->Mouse().GetPos(window, 640, 480);
        if (c.inside) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
            EXPECT_EQ(InputLeftDown(window), 1);
        } else {
            EXPECT_EQ(p.x, -1);
            EXPECT_EQ(p.y, -1);
            EXPECT_EQ(InputLeftDown(window), 0);  // the button is still held
            EXPECT_EQ(host->Mouse().moved, 0);
        }
        // Lets the button go so that the next position starts with a fresh press.
        Post(platform::WM_LBUTTONUP, 5, 5);
        DrainQueue();
    }
}

TEST_F(InputTest, CursorThatLeftTheWindowReadsAsNoPosition) {
    Script("press 100 100\nleave\n");
    DrainQueue();
    // The script never releases the button, yet it reads as up once the cursor has left the
    // window.
    EXPECT_EQ(InputButtonDown(window), 0);
    Point p = host->Mouse().GetPos(window, 640, 480);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, -1);
}

TEST_F(InputTest, RelativePositionSubtractsTheOrigin) {
    Post(platform::WM_MOUSEMOVE, 300, 200);
    DrainQueue();
    host->SetMouseOrigin({100, 50});
    // The origin is subtracted from the client position: 300 - 100 = 200 and 200 - 50 = 150.
    Point p = host->Mouse().GetRelativePos(window, 640, 480);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 150);
}

TEST_F(InputTest, PollWithBothButtonsHeldReturnsAtOnce) {
    Script("press 50 50\npress 50 50 right\nat 1000\nrelease\nrelease right\n");
    // Brings in the two presses. The releases are not due until 1000, so both buttons are still
    // held when the poll starts.
    for (int i = 0; i < 4; ++i) theApplication.PumpMessage();
    ASSERT_EQ(host->Mouse().left, 1);
    ASSERT_EQ(host->Mouse().right, 1);
    EXPECT_EQ(InputPoll(window), 1);
    // A clock still below 1000 proves that the poll did not wait for the releases, although it
    // cleared both flags.
    EXPECT_LT(GetTickCount(), 1000u);
    EXPECT_EQ(host->Mouse().left, 0);
    EXPECT_EQ(host->Mouse().right, 0);
}

// With a single button held the poll behaves differently from the two-button case: it returns only
// after the release, so the clock must have reached 200.
TEST_F(InputTest, PollWaitsForTheReleaseOfOneButton) {
    Script("press 50 50\nat 200\nrelease\n");
    theApplication.PumpMessage();
    EXPECT_EQ(InputPoll(window), 1);
    EXPECT_GE(GetTickCount(), 200u);
}

TEST_F(InputTest, PollTakesAKeyAndDiscardsTheRest) {
    EXPECT_EQ(InputPoll(window), 0);
    host->PushKey(0x41);
    host->PushKey(0x42);
    host->PushChar('a');
    // One call reports the key and empties both rings, so neither 0x42 nor the character is left
    // to answer a later poll.
    EXPECT_EQ(InputPoll(window), 1);
    uint16_t code;
    uint8_t byte;
    EXPECT_FALSE(host->PopKey(&code));
    EXPECT_FALSE(host->PopChar(&byte));
}

TEST_F(InputTest, WaitIdleConsumesKeysAndWaitClickWaitsForTheRelease) {
    for (uint16_t code = 0x41; code < 0x45; ++code) host->PushKey(code);
    EXPECT_EQ(InputWaitIdle(window), 0);
    uint16_t code;
    EXPECT_FALSE(host->PopKey(&code));

    // Nothing is pressed when the wait begins. It has to last through the press at 50 and on to
    // the release at 80.
    Script("at 50\npress 10 10\nat 80\nrelease\n");
    InputWaitClick(window);
    EXPECT_GE(GetTickCount(), 80u);
    EXPECT_EQ(InputButtonDown(window), 0);
}

// A click queued behind a move, as a mouse sends it: the wait for no
// input takes the whole click, and nothing of it is left for the screen
// that polls next.
TEST_F(InputTest, WaitIdleTakesAClickQueuedBehindAMove) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        Post(platform::WM_MOUSEMOVE, 10, 10);
        Post(right ? platform::WM_RBUTTONDOWN : platform::WM_LBUTTONDOWN, 10, 10);
        Post(right ? platform::WM_RBUTTONUP : platform::WM_LBUTTONUP, 10, 10);
        EXPECT_EQ(InputWaitIdle(window), 0);
        // Pumps whatever the wait may have left queued, so that a late press or release would show
        // up in the checks below.
        DrainQueue();
        EXPECT_EQ(InputButtonDown(window), 0);
        EXPECT_EQ(host->Mouse().TakeLeft() + host->Mouse().TakeRight(), 0);
    }
}

TEST_F(InputTest, WaitFramesPumpsFirstAndLastsSixteenMillisecondsAFrame) {
    Post(platform::WM_USER);
    Post(platform::WM_USER);
    uint32_t start = GetTickCount();
    // Zero frames still pump one message but take no time.
    WaitFrames(0);
    EXPECT_EQ(DispatchedMessages(), 1);
    EXPECT_EQ(GetTickCount(), start);

    start = GetTickCount();
    WaitFrames(3);
    uint32_t elapsed = GetTickCount() - start;
    // Three frames of 16 ms are 48 ms. The upper bound allows 4 ms more.
    EXPECT_GE(elapsed, 48u);
    EXPECT_LE(elapsed, 52u);
}

// The page cursor's wait: the whole span without input, cut short by a key
// or a quick click, and the input left for the caller's own check.
TEST_F(InputTest, WaitFramesForInputEndsAtInputAndLeavesItToTheCaller) {
    uint32_t start = GetTickCount();
    // Without input the full count of 6 comes back, after 6 * 16 = 96 ms.
    EXPECT_EQ(WaitFramesForInput(6, window), 6);
    EXPECT_GE(GetTickCount() - start, 96u);
    EXPECT_LE(GetTickCount() - start, 100u);

    for (const char* input : {"key 0x41\n", "press 10 10\nrelease\n"}) {
        SCOPED_TRACE(input);
        start = GetTickCount();
        Script(std::string("wait 40\n") + input);
        EXPECT_LT(WaitFramesForInput(30, window), 30);
        // The input arrives 40 ms in, and the wait must notice it within one more frame, far short
        // of the 480 ms that 30 frames would take.
        EXPECT_LT(GetTickCount() - start, 40u + 16u);
        // A key is still in the ring; a quick click's press is seen before its release.
        EXPECT_EQ(InputKeyHit(window) + InputButtonDown(window), 1);
    }
}

// A quick click whose press and release both came while the program did
// not poll the button (a hover read the cursor between them): the next poll
// of either kind reads the button held once, then released.
TEST_F(InputTest, AQuickClickBetweenTwoPollsReadsHeldOnce) {
    struct Case {
        const char* what;
        bool right;
        int (*poll)(platform::WindowHandle);
    } cases[] = {
        {"left, the left flag", false, InputLeftDown},
        {"left, either button", false, InputButtonDown},
        {"right, either button", true, InputButtonDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Post(c.right ? platform::WM_RBUTTONDOWN : platform::WM_LBUTTONDOWN, 10, 10);
        Post(c.right ? platform::WM_RBUTTONUP : platform::WM_LBUTTONUP, 10, 10);
        DrainQueue();
        int x = 0, y = 0;
        platform::GetCursorClientPos(window, &x, &y);  // the hover's read lets the release through
        DrainQueue();
        // Both flags are already down here, so the 1 read by the next poll can come only from a
        // remembered press. That read uses it up, and the second poll gives 0.
        ASSERT_EQ(host->Mouse().left + host->Mouse().right, 0) << "both messages taken";
        EXPECT_EQ(c.poll(window), 1);
        EXPECT_EQ(c.poll(window), 0);
    }
    // Cleared with the mouse, it is not read.
    Post(platform::WM_LBUTTONDOWN, 10, 10);
    Post(platform::WM_LBUTTONUP, 10, 10);
    DrainQueue();
    int x = 0, y = 0;
    platform::GetCursorClientPos(window, &x, &y);
    DrainQueue();
    // ClearMouse must forget the remembered press as well as the current button flags.
    host->ClearMouse();
    EXPECT_EQ(InputButtonDown(window), 0);
}

TEST_F(InputTest, WaitFramesOrInputRunsSixFramesPerUnitWithoutInput) {
    uint32_t start = GetTickCount();
    EXPECT_EQ(WaitFramesOrInput(5, window), 0);
    uint32_t elapsed = GetTickCount() - start;
    // 30 frames of 16 ms, plus the polls' own pumps.
    EXPECT_GE(elapsed, 480u);
    // Allows 8 ms of pumping for each of the 30 frames, so the wait must end before 720 ms.
    EXPECT_LT(elapsed, 480u + 30u * 8u);
}

TEST_F(InputTest, WaitFramesOrInputEndsShortlyAfterAClickIsReleased) {
    Script("at 100\npress 10 10\nat 150\nrelease\nkey 0x41\n");
    // Fifty units would last 50 * 6 * 16 = 4800 ms. The click ends the wait early, but not before
    // its release at 150.
    EXPECT_EQ(WaitFramesOrInput(50, window), 1);
    uint32_t now = GetTickCount();
    EXPECT_GE(now, 150u);
    EXPECT_LT(now, 150u + 30u);
    // The key that followed the release was discarded with the click.
    DrainQueue();
    uint16_t code;
    EXPECT_FALSE(host->PopKey(&code));
}

}  // namespace
}  // namespace engine_io_test
