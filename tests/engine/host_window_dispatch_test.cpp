// Event dispatch: mouse first, then one key, then a tick at most every 50 ms.
#include <gtest/gtest.h>

#include "tests/engine/host_window_fixture.h"

namespace engine_io_test {
namespace {

using Lines = std::vector<std::string>;

// Adds press and release helpers to the headless window. A button stays down between dispatches,
// so a test that clicks more than once has to call ReleaseAll in between.
class HostWindowDispatchTest : public HostWindowTest {
protected:
    // Presses (and keeps held) the left or right button at a point and
    // dispatches once.
    int PressAndDispatch(uint32_t downMessage, int x, int y, EngineEvent* event) {
        // The message is only queued here; DispatchMouse takes it from the queue itself, so no
        // DrainQueue is needed first.
        Post(downMessage, x, y);
        return host->DispatchMouse(event);
    }
    void ReleaseAll() {
        Post(platform::WM_LBUTTONUP, 0, 0);
        Post(platform::WM_RBUTTONUP, 0, 0);
        // The releases have to be processed before ClearMouse. A press is remembered even after
        // its release, so clearing is what keeps it from being delivered to the next case.
        DrainQueue();
        host->ClearMouse();
    }
};

TEST_F(HostWindowDispatchTest, ClicksGoToThePanelUnderTheCursorUnlessAModalPanelStopsThem) {
    struct Case {
        const char* what;
        uint16_t topFlags;
        uint32_t down;
        int x, y;
        int delivered;
        int taker;  // 0 none, 1 the top panel M, 2 the panel N below it
        int32_t type;
        Point point;
    };
    // Keeps M above N while the click is handled, so the stack order in each case is the one set
    // up below.
    const uint16_t kNoRaise = PANEL_NO_RAISE_ON_CLICK;
    // M covers 200 to 300 and N starts at 10, 10. A click at 50, 50 misses M and reaches N as 40,
    // 40, the distance from N's corner; when M is modal, the same click is delivered to nobody.
    const Case cases[] = {
        {"outside every panel", kNoRaise, platform::WM_LBUTTONDOWN, 500, 400, 0, 0, 0, {}},
        {"outside a modal top", kNoRaise | PANEL_MODAL, platform::WM_LBUTTONDOWN, 50, 50, 0, 0, 0, {}},
        {"through a plain top to the panel below",
         kNoRaise,
         platform::WM_LBUTTONDOWN,
         50,
         50,
         1,
         2,
         EVENT_LEFT_BUTTON,
         {40, 40}},
        {"inside a modal top",
         kNoRaise | PANEL_MODAL,
         platform::WM_LBUTTONDOWN,
         250,
         260,
         1,
         1,
         EVENT_LEFT_BUTTON,
         {50, 60}},
        {"right button inside a modal top",
         kNoRaise | PANEL_MODAL,
         platform::WM_RBUTTONDOWN,
         201,
         201,
         1,
         1,
         EVENT_RIGHT_BUTTON,
         {1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestPanel n{"N", &log, 1};
        TestPanel m{"M", &log, 2};
        OpenPanels({
            {&n, 2, kNoRaise, 10, 10, 100, 100},
            {&m, 1, k.topFlags, 200, 200, 100, 100},
        });
        // Opening the panels can already have recorded events such as paints. They are dropped so
        // that the empty checks below speak of the click alone.
        n.events.clear();
        m.events.clear();
        EngineEvent event;
        EXPECT_EQ(PressAndDispatch(k.down, k.x, k.y, &event), k.delivered);
        if (k.taker == 0) {
            EXPECT_EQ(event.code, EVENT_CODE_NONE);
            EXPECT_TRUE(m.events.empty());
            EXPECT_TRUE(n.events.empty());
        } else {
            TestPanel& taker = k.taker == 1 ? m : n;
            TestPanel& other = k.taker == 1 ? n : m;
            EngineEvent got = taker.Last(k.type);
            // Last returns an event of type 0 when nothing matches, so this check is what proves
            // the click arrived.
            EXPECT_EQ(got.type, k.type);
            EXPECT_EQ(got.code, taker.GetId());
            EXPECT_EQ(got.point.x, k.point.x);
            EXPECT_EQ(got.point.y, k.point.y);
            // The caller's event names the panel that took the click, and keeps EVENT_CODE_NONE
            // when none did.
            EXPECT_EQ(event.code, taker.GetId());
            EXPECT_TRUE(other.events.empty());
        }
        EXPECT_EQ(host->Mouse().moved, 0);
        ReleaseAll();
        // Leaves the stack empty for the next case, which opens new panels under the same ids.
        m.Close();
        n.Close();
    }
}

TEST_F(HostWindowDispatchTest, AHeldButtonDeliversAPressAtEveryDispatch) {
    TestPanel a{"A", &log, 1};
    OpenPanels({{&a, 1, PANEL_FLAGS_SYSTEM, 0, 0, 100, 100}});
    EngineEvent event;
    EXPECT_EQ(PressAndDispatch(platform::WM_LBUTTONDOWN, 20, 20, &event), 1);
    // No new message has arrived; the button is still down, and that alone produces another press.
    EXPECT_EQ(host->DispatchEvent(&event), 1);
    EXPECT_EQ(event.type, EVENT_LEFT_BUTTON);
    Post(platform::WM_LBUTTONUP, 20, 20);
    DrainQueue();
    EXPECT_EQ(host->DispatchMouse(&event), 0);
}

// A press and its release both taken before the dispatch (a hover read the
// cursor between them): the next dispatch delivers the press once.
TEST_F(HostWindowDispatchTest, AQuickClickTakenBeforeTheDispatchIsDeliveredOnce) {
    TestPanel a{"A", &log, 1};
    OpenPanels({{&a, 1, PANEL_FLAGS_SYSTEM, 0, 0, 640, 480}});
    Post(platform::WM_LBUTTONDOWN, 20, 20);
    Post(platform::WM_LBUTTONUP, 20, 20);
    DrainQueue();
    int x = 0, y = 0;
    platform::GetCursorClientPos(window, &x, &y);
    DrainQueue();
    // The button already reads as up, so the delivery below has to come from the remembered press,
    // not from the current state.
    ASSERT_EQ(host->Mouse().left, 0);
    EngineEvent event;
    EXPECT_EQ(host->DispatchMouse(&event), 1);
    EXPECT_EQ(a.Last(EVENT_LEFT_BUTTON).type, EVENT_LEFT_BUTTON);
    EXPECT_EQ(host->DispatchMouse(&event), 0);
}

TEST_F(HostWindowDispatchTest, AMoveReachesThePanelUnderTheCursorOnce) {
    TestPanel a{"A", &log, 1};
    OpenPanels({{&a, 1, PANEL_FLAGS_SYSTEM, 100, 100, 100, 100}});
    Post(platform::WM_MOUSEMOVE, 150, 120);
    EngineEvent event;
    EXPECT_EQ(host->DispatchMouse(&event), 1);
    EXPECT_EQ(event.type, EVENT_MOUSE_MOVE);
    EXPECT_EQ(event.point.x, 50);
    EXPECT_EQ(event.point.y, 20);
    EXPECT_EQ(host->DispatchMouse(&event), 0);  // the moved flag was cleared
}

// B is opened last and starts on top. The click on A lifts it above B; the click on B is still
// delivered, but leaves A on top.
TEST_F(HostWindowDispatchTest, AClickRaisesAPanelThatAllowsIt) {
    TestPanel a{"A", &log, 1};
    TestPanel b{"B", &log, 2};
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, PANEL_NO_RAISE_ON_CLICK, 200, 0, 100, 100},
    });
    EngineEvent event;
    EXPECT_EQ(PressAndDispatch(platform::WM_LBUTTONDOWN, 10, 10, &event), 1);
    EXPECT_EQ(host->GetTopPanel(), &a);
    ReleaseAll();
    EXPECT_EQ(PressAndDispatch(platform::WM_LBUTTONDOWN, 210, 10, &event), 1);
    EXPECT_EQ(host->GetTopPanel(), &a);  // B asks not to be raised
    ReleaseAll();
}

TEST_F(HostWindowDispatchTest, AKeyGoesToTheTopPanel) {
    TestPanel a{"A", &log, 1};
    TestPanel b{"B", &log, 2};
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, 0, 200, 0, 100, 100},
    });
    // The value is wider than a byte, and the panel has to receive all of it.
    host->PushKey(0x141);
    EngineEvent event;
    EXPECT_EQ(host->DispatchEvent(&event), 1);
    EXPECT_EQ(event.type, EVENT_KEY);
    EXPECT_EQ(b.Last(EVENT_KEY).code, 0x141u);
    EXPECT_EQ(a.Last(EVENT_KEY).type, EVENT_NONE);
}

TEST_F(HostWindowDispatchTest, AKeyRefusedByTheTopGoesBelowUnlessTheTopIsModal) {
    // Both list elements have to be uint16_t, or the type of the braced list cannot be deduced.
    for (uint16_t topFlags : {uint16_t(0), PANEL_MODAL}) {
        SCOPED_TRACE(topFlags);
        TestPanel a{"A", &log, 1};
        TestPanel b{"B", &log, 2};
        OpenPanels({
            {&a, 1, 0, 0, 0, 100, 100},
            {&b, 2, topFlags, 200, 0, 100, 100},
        });
        // OnKey then returns 0 without calling the base class, so the refused key does not show up
        // among B's events.
        b.refuseKeys = true;
        host->PushKey(0x41);
        EngineEvent event;
        EXPECT_EQ(host->DispatchKey(&event), topFlags == 0 ? 1 : 0);
        EXPECT_EQ(a.Last(EVENT_KEY).type, topFlags == 0 ? EVENT_KEY : EVENT_NONE);
        EXPECT_EQ(b.Last(EVENT_KEY).type, EVENT_NONE);
        // In the modal case no panel took the key, yet it is gone: a refused key is not kept for a
        // later dispatch.
        EXPECT_EQ(host->TakeKey(), 0);  // consumed either way
        b.Close();
        a.Close();
    }
}

TEST_F(HostWindowDispatchTest, MouseComesBeforeTheKeyAndTheKeyBeforeTheTick) {
    TestPanel a{"A", &log, 1};
    OpenPanels({{&a, 1, PANEL_FLAGS_SYSTEM, 0, 0, 100, 100}});
    host->PushKey(0x41);
    // Posted after the key but expected before it, which shows that the order depends on the kind
    // of input, not on arrival.
    Post(platform::WM_LBUTTONDOWN, 10, 10);
    EngineEvent event;
    EXPECT_EQ(host->DispatchEvent(&event), 1);
    EXPECT_EQ(event.type, EVENT_LEFT_BUTTON);
    // Without this release the held button would produce a press again and the key would keep
    // waiting.
    Post(platform::WM_LBUTTONUP, 10, 10);
    DrainQueue();
    EXPECT_EQ(host->DispatchEvent(&event), 1);
    EXPECT_EQ(event.type, EVENT_KEY);
    EXPECT_EQ(host->DispatchEvent(&event), 1);
    EXPECT_EQ(event.type, EVENT_TICK);
}

TEST_F(HostWindowDispatchTest, TicksComeEveryFiftyMillisecondsEvenWithoutPanels) {
    std::vector<uint32_t> tickTimes;
    // Nothing here moves the clock by hand. Each pump that finds no message advances it by 1 ms,
    // and that is what ends the loop.
    while (platform::GetTickCount() < 500) {
        EngineEvent event;
        if (host->DispatchEvent(&event)) {
            EXPECT_EQ(event.type, EVENT_TICK);
            EXPECT_EQ(event.code, 0u);
            tickTimes.push_back(event.tick);
        }
    }
    // Nine ticks span eight gaps of at most 56 ms, 448 ms in all, which fits into the 500 ms run.
    ASSERT_GE(tickTimes.size(), 9u);
    for (size_t i = 1; i < tickTimes.size(); ++i) {
        uint32_t gap = tickTimes[i] - tickTimes[i - 1];
        EXPECT_GE(gap, 50u);
        EXPECT_LE(gap, 56u);
    }
}

TEST_F(HostWindowDispatchTest, TicksReachEveryPanelTopFirstWithTheCursorRelativeToEach) {
    TestPanel a{"A", &log, 1};
    TestPanel b{"B", &log, 2};
    OpenPanels({
        {&b, 2, 0, 0, 0, 300, 300},
        {&a, 1, PANEL_FLAGS_SYSTEM, 100, 100, 100, 100},
    });
    Post(platform::WM_MOUSEMOVE, 150, 160);
    DrainQueue();
    // Drops the pending move but not the cursor position, which the tick still uses: 150, 160 is
    // 50, 60 inside A and unchanged inside B, whose corner is at 0, 0.
    host->ClearMouse();
    log.Clear();
    EngineEvent event;
    EXPECT_EQ(host->DispatchTick(&event), 1);
    EXPECT_EQ(log.lines, (Lines{"A tick", "B tick"}));
    EXPECT_TRUE(PointEquals(a.ticks.back().point, {50, 60}));
    EXPECT_TRUE(PointEquals(b.ticks.back().point, {150, 160}));
    EXPECT_EQ(host->DispatchTick(&event), 0);  // not 50 ms later yet
}

// A panel that closes a panel (itself or another) from its tick does not
// break the walk: the others are ticked, and a closed one is not walked through.
TEST_F(HostWindowDispatchTest, APanelClosingDuringItsTickKeepsTheWalkGoing) {
    struct Case {
        const char* what;
        int closer;  // 0 A (top), 1 B, 2 C (bottom)
        int victim;
        Lines ticked;
        // Ids from the top down after the walk. A panel created with id 1 reports 0xF001, so the
        // first case leaves B and C.
        std::vector<uint16_t> stack;
    };
    const Case cases[] = {
        {"the top closes itself", 0, 0, {"A tick", "B tick", "C tick"}, {0xF002, 0xF003}},
        {"a middle panel closes itself", 1, 1, {"A tick", "B tick", "C tick"}, {0xF001, 0xF003}},
        {"the top closes the panel below it", 0, 1, {"A tick", "C tick"}, {0xF001, 0xF003}},
        {"the bottom closes itself", 2, 2, {"A tick", "B tick", "C tick"}, {0xF001, 0xF002}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestPanel a{"A", &log, 1};
        TestPanel b{"B", &log, 2};
        TestPanel c{"C", &log, 3};
        TestPanel* panels[] = {&a, &b, &c};
        OpenPanels({
            {&c, 3, 0, 0, 0, 100, 100},
            {&b, 2, 0, 50, 0, 100, 100},
            {&a, 1, 0, 100, 0, 100, 100},
        });
        TestPanel* victim = panels[k.victim];
        // The hook runs while the host is walking the stack, so the panel being visited, or the
        // one to be visited next, can vanish during the step. The pointer is captured by value.
        panels[k.closer]->onTick = [victim](EngineEvent&) { victim->Close(); };
        // More than the 50 ms interval, so a tick is due again although the previous case has just
        // used one.
        platform::headless::AdvanceClock(100);
        EngineEvent event;
        log.Clear();
        EXPECT_EQ(host->DispatchTick(&event), 1);
        Lines ticks;
        // Closing a panel can log other events as well; the comparison is about which panels were
        // ticked, and in what order.
        for (const std::string& line : log.lines)
            if (line.find("tick") != std::string::npos) ticks.push_back(line);
        EXPECT_EQ(ticks, k.ticked);
        EXPECT_EQ(StackIds(), k.stack);
        // Whichever panel closed, the one now on top has to be active, also when the former top
        // closed itself.
        EXPECT_TRUE(host->GetTopPanel()->IsActive());
        // The victim is closed a second time here, so Close has to accept a panel that is already
        // closed.
        for (TestPanel* p : panels) p->Close();
        EXPECT_EQ(host->GetTopPanel(), nullptr);
    }
}

// Both panels cover the clicked point and A is on top. A closes inside its own handler, yet the
// dispatch still counts the click as delivered, and B is left as the active top panel.
TEST_F(HostWindowDispatchTest, APanelClosingOnItsClickEndsTheDispatchCleanly) {
    TestPanel a{"A", &log, 1};
    TestPanel b{"B", &log, 2};
    OpenPanels({
        {&b, 2, PANEL_FLAGS_SYSTEM, 0, 0, 300, 300},
        {&a, 1, PANEL_FLAGS_SYSTEM, 0, 0, 100, 100},
    });
    a.onEvent = [&a](EngineEvent& e) {
        if (e.type == EVENT_LEFT_BUTTON) a.Close();
    };
    EngineEvent event;
    EXPECT_EQ(PressAndDispatch(platform::WM_LBUTTONDOWN, 10, 10, &event), 1);
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF002}));
    EXPECT_TRUE(b.IsActive());
    ReleaseAll();
}

}  // namespace
}  // namespace engine_io_test
