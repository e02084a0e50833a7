// The panel stack: opening, closing, raising, stay-on-top runs and the
// repaint of what a closing panel uncovers.
#include <gtest/gtest.h>

#include "tests/engine/host_window_fixture.h"

namespace engine_io_test {
namespace {

using Lines = std::vector<std::string>;

class HostWindowStackTest : public HostWindowTest {
protected:
    TestPanel a{"A", &log, 1};
    TestPanel b{"B", &log, 2};
    TestPanel c{"C", &log, 3};
};

TEST_F(HostWindowStackTest, OpeningActivatesTheNewTopAndPaintsIt) {
    MakePanel(a, 1, 0, 0, 0, 100, 100);
    MakePanel(b, 2, 0, 50, 50, 100, 100);
    EXPECT_EQ(a.Open(), 1);
    EXPECT_EQ(b.Open(), 1);
    EXPECT_EQ(log.lines, (Lines{"A 6", "A paint", "A 7", "B 6", "B paint"}));
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF002, 0xF001}));
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(Pixel(10, 10), 1);
    EXPECT_EQ(Pixel(60, 60), 2);
}

TEST_F(HostWindowStackTest, NormalPanelOpensRightBelowTheStayOnTopRun) {
    MakePanel(a, 1, 0, 0, 0, 100, 100);
    MakePanel(b, 2, PANEL_STAY_ON_TOP, 0, 0, 50, 50);
    MakePanel(c, 3, 0, 20, 20, 100, 100);
    TestPanel d{"D", &log, 4};
    MakePanel(d, 4, PANEL_STAY_ON_TOP, 200, 0, 50, 50);
    a.Open();
    b.Open();
    d.Open();
    log.Clear();
    c.Open();
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF004, 0xF002, 0xF003, 0xF001}));
    EXPECT_TRUE(d.IsActive());
    EXPECT_FALSE(c.IsActive());
    // No activation events; A lies wholly under C and is not repainted.
    EXPECT_EQ(log.lines, (Lines{"C paint", "B paint"}));
    EXPECT_EQ(Pixel(30, 30), 2);  // B stays over C
    EXPECT_EQ(Pixel(110, 110), 3);

    // Raising a normal panel also stops below the run.
    log.Clear();
    a.BringToFront();
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF004, 0xF002, 0xF001, 0xF003}));
    EXPECT_TRUE(d.IsActive());
    EXPECT_FALSE(a.IsActive());
}

TEST_F(HostWindowStackTest, RaisingSwapsActivationAndRepaintsOnlyACoveredPanel) {
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, 0, 50, 50, 100, 100},
        {&c, 3, 0, 300, 300, 50, 50},
    });
    log.Clear();
    a.Open();  // open already: raised
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF001, 0xF003, 0xF002}));
    EXPECT_EQ(log.lines, (Lines{"C 7", "A 6", "A paint"}));
    EXPECT_EQ(Pixel(60, 60), 1);

    log.Clear();
    c.BringToFront();  // nothing lies over C
    EXPECT_EQ(log.lines, (Lines{"A 7", "C 6"}));
    c.BringToFront();  // already the top
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(HostWindowStackTest, ClosingTheTopDeactivatesItAndRepaintsBottomUp) {
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, 0, 50, 50, 100, 100},
        {&c, 3, 0, 0, 80, 200, 100},
    });
    log.Clear();
    c.Close();
    EXPECT_FALSE(c.IsOpen());
    EXPECT_EQ(log.lines, (Lines{"C 7", "A paint", "B paint", "B 6"}));
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(Pixel(10, 90), 1);
    EXPECT_EQ(Pixel(90, 90), 2);    // B over A where they overlap
    EXPECT_EQ(Pixel(170, 170), 0);  // bare: cleared to 0
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF002, 0xF001}));
    EXPECT_EQ(b.GetAbove(), nullptr);
    EXPECT_EQ(c.GetBelow(), nullptr);
}

// Event 7 reaches a panel before the stack changes: when it hears it, it is still the top.
TEST_F(HostWindowStackTest, DeactivationComesBeforeTheStackIsRelinked) {
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, 0, 50, 50, 100, 100},
    });
    std::vector<std::vector<uint16_t>> stacksSeen;
    auto note = [&](EngineEvent& e) {
        if (e.type == EVENT_DEACTIVATED) stacksSeen.push_back(StackIds());
    };
    a.onEvent = note;
    b.onEvent = note;
    const std::vector<uint16_t> bOnTop{0xF002, 0xF001}, aOnTop{0xF001, 0xF002};
    a.BringToFront();  // raise: B hears 7 while on top
    c.Create(3, window, 0, 0, 0, 10, 10);
    c.Open();   // push: A hears 7 while on top
    c.Close();  // remove: C hears 7 on top (C logs nothing)
    b.Close();  // remove from below the top: no event
    EXPECT_EQ(stacksSeen, (std::vector<std::vector<uint16_t>>{bOnTop, aOnTop}));
}

TEST_F(HostWindowStackTest, ClosingAPanelWithNoUncoverRepaintLeavesItsPixels) {
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, PANEL_NO_UNCOVER_REPAINT, 50, 50, 100, 100},
    });
    log.Clear();
    b.Close();
    EXPECT_EQ(log.lines, (Lines{"B 7", "A 6"}));
    EXPECT_EQ(Pixel(120, 120), 2);
    EXPECT_EQ(Pixel(60, 60), 2);
}

TEST_F(HostWindowStackTest, ClosingAPanelBelowTheTopKeepsTheActivation) {
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, 0, 50, 50, 100, 100},
        {&c, 3, 0, 300, 300, 50, 50},
    });
    log.Clear();
    b.Close();
    EXPECT_EQ(log.lines, (Lines{"A paint"}));
    EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF003, 0xF001}));
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(Pixel(120, 120), 0);
    EXPECT_EQ(Pixel(60, 60), 1);
}

TEST_F(HostWindowStackTest, OpenNeedsAnIdAndCloseOfAClosedPanelDoesNothing) {
    EXPECT_EQ(a.Open(), 0);  // never created: id 0
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(host->GetTopPanel(), nullptr);
    MakePanel(a, 0, 0, 0, 0, 10, 10);
    EXPECT_EQ(a.GetId(), 0xF000);
    a.Close();
    EXPECT_TRUE(log.lines.empty());
}

// A window built for one use that goes out of scope while still open must
// not stay on the stack: the next walk would reach freed memory.
TEST_F(HostWindowStackTest, APanelDestroyedWhileOpenLeavesTheStack) {
    struct Case {
        const char* what;
        bool onTop;  // the dying panel is the top, else it lies below A
        Lines log;
    };
    const Case cases[] = {
        {"the top", true, {"A paint", "A 6"}},
        {"below the top", false, {"A paint"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        {
            TestPanel d{"D", &log, 4};
            MakePanel(d, 4, 0, 50, 50, 100, 100);
            MakePanel(a, 1, 0, 0, 0, 100, 100);
            if (k.onTop) {
                a.Open();
                d.Open();
            } else {
                d.Open();
                a.Open();
            }
            log.Clear();
        }
        // D's own handlers are gone with it: only A is told and repainted.
        EXPECT_EQ(log.lines, k.log);
        EXPECT_EQ(StackIds(), (std::vector<uint16_t>{0xF001}));
        EXPECT_TRUE(a.IsActive());
        EXPECT_EQ(a.GetBelow(), nullptr);
        EXPECT_EQ(Pixel(120, 120), 0);
        platform::headless::AdvanceClock(100);
        EngineEvent event;
        EXPECT_EQ(host->DispatchTick(&event), 1);
        EXPECT_EQ(a.ticks.size(), 1u);
        a.Close();
        a.ticks.clear();
    }
}

// Rectangles against a stack of two panels side by side: A (0,0)-(99,99)
// and B (100,0)-(199,99).
TEST_F(HostWindowStackTest, IsRectHiddenCutsCoveredSidesAway) {
    OpenPanels({
        {&a, 1, 0, 0, 0, 100, 100},
        {&b, 2, 0, 100, 0, 100, 100},
    });
    struct Case {
        const char* what;
        WidgetWindow* start;
        Corners c;
        int hidden;
        Corners after;
    };
    const Case cases[] = {
        {"inside A", nullptr, {10, 10, 50, 50}, 1, {10, 10, 50, 50}},
        {"across A and B", nullptr, {50, 10, 150, 50}, 1, {100, 10, 150, 50}},
        {"from A's right edge out below", nullptr, {50, 50, 99, 150}, 0, {50, 100, 99, 150}},
        {"beside both", nullptr, {300, 300, 310, 310}, 0, {300, 300, 310, 310}},
        {"above A only: B cuts the right side", &a, {50, 10, 150, 50}, 0, {50, 10, 99, 50}},
        {"B cuts the bottom side", nullptr, {110, -50, 150, 50}, 0, {110, -50, 150, -1}},
        {"above B: nothing", &b, {110, 10, 120, 20}, 0, {110, 10, 120, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Corners c = k.c;
        EXPECT_EQ(host->IsRectHidden(k.start, &c), k.hidden);
        if (!k.hidden) {
            EXPECT_EQ(c.x0, k.after.x0);
            EXPECT_EQ(c.y0, k.after.y0);
            EXPECT_EQ(c.x1, k.after.x1);
            EXPECT_EQ(c.y1, k.after.y1);
        }
    }
    EXPECT_EQ(host->IsRectCovered(Rect{{150, 50}, {10, 10}}, &a), 1);
    EXPECT_EQ(host->IsRectCovered(Rect{{10, 10}, {10, 10}}, &a), 0);
    EXPECT_EQ(host->IsRectCovered(Rect{{10, 10}, {10, 10}}, nullptr), 1);
}

TEST_F(HostWindowStackTest, IsRectHiddenWithAnEmptyStackIsZero) {
    Corners c{0, 0, 0, 0};
    EXPECT_EQ(host->IsRectHidden(nullptr, &c), 0);
}

TEST_F(HostWindowStackTest, SaveAndRestoreGiveBackClipAndBothOrigins) {
    Surface& surface = host->GetSurface();
    struct Case {
        Point origin;
        Corners clip;
        Point mouse;
    };
    const Case cases[] = {
        {{0, 0}, {10, 20, 30, 40}, {7, 8}},
        {{3, 4}, {0, 0, 639, 479}, {-5, 100}},
        {{0, 0}, {50, 60, 20, 10}, {0, 0}},  // crossed: lets nothing through
    };
    for (const Case& k : cases) {
        surface.SetOrigin(k.origin.x, k.origin.y);
        surface.RestoreClip(k.clip);
        host->SetMouseOrigin(k.mouse);
        SavedDrawState* saved = host->SaveState();
        ASSERT_NE(saved, nullptr);
        surface.SetOrigin(99, 99);
        surface.SetClip(1, 1, 2, 2);
        host->SetMouseOrigin({42, 42});
        EXPECT_EQ(host->RestoreState(saved), 1);
        EXPECT_TRUE(PointEquals(surface.GetOrigin(), k.origin));
        Corners got = surface.GetClip();
        EXPECT_EQ(got.x0, k.clip.x0);
        EXPECT_EQ(got.y0, k.clip.y0);
        EXPECT_EQ(got.x1, k.clip.x1);
        EXPECT_EQ(got.y1, k.clip.y1);
        EXPECT_TRUE(PointEquals(host->Mouse().origin, k.mouse));
    }
    EXPECT_EQ(host->RestoreState(nullptr), 0);
}

TEST_F(HostWindowStackTest, MinimisingStopsPresentingAndRestoringResumes) {
    host->OnSize(platform::SIZE_MINIMIZED);
    EXPECT_TRUE(host->GetSurface().IsPresentationStopped());
    host->OnSize(5);
    EXPECT_TRUE(host->GetSurface().IsPresentationStopped());
    host->OnSize(platform::SIZE_RESTORED);
    EXPECT_FALSE(host->GetSurface().IsPresentationStopped());
    int w = 0, h = 0;
    platform::GetClientSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

}  // namespace
}  // namespace engine_io_test
