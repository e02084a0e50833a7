// Widgets, widget windows and the push button's press tracking.
#include <gtest/gtest.h>

#include "tests/engine/host_window_fixture.h"

namespace engine_io_test {
namespace {

using Lines = std::vector<std::string>;

// A rect covers the points from its origin to origin plus size minus one, so x 10 with width 5
// ends at 14 and 15 is already outside. With a width or height of 0 not even the origin counts as
// inside.
TEST(WidgetGeometry, PointInRectCountsBothEdgesAndNeverAnEmptyRect) {
    struct Case {
        Point p;
        Rect r;
        bool inside;
    };
    const Rect r{{10, 20}, {5, 4}};  // (10,20)-(14,23)
    const Case cases[] = {
        {{10, 20}, r, true},
        {{14, 23}, r, true},
        {{15, 20}, r, false},
        {{10, 24}, r, false},
        {{9, 21}, r, false},
        {{0, 0}, Rect{{0, 0}, {0, 10}}, false},
        {{0, 0}, Rect{{0, 0}, {10, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(PointInRect(c.p, c.r), c.inside);
        // The two helpers have to be exact opposites, for the empty rects as well, where every
        // tested point is outside.
        EXPECT_EQ(PointOutsideRect(c.p, c.r), !c.inside);
    }
}

TEST(WidgetGeometry, RectIntersectGivesTheOverlapOrAllZero) {
    struct Case {
        Rect a, b, want;
    };
    // In the first row one rect ends at x 9 and the other starts at 10, so they only touch and the
    // result is all zero. Starting at 9 instead leaves one shared column, hence a size of 1 by 5.
    const Case cases[] = {
        {{{0, 0}, {10, 10}}, {{10, 0}, {5, 5}}, {}},
        {{{0, 0}, {10, 10}}, {{9, 0}, {5, 5}}, {{9, 0}, {1, 5}}},
        {{{0, 0}, {10, 10}}, {{2, 3}, {4, 4}}, {{2, 3}, {4, 4}}},
        {{{5, 5}, {10, 10}}, {{0, 0}, {6, 6}}, {{5, 5}, {1, 1}}},
        {{{0, 0}, {10, 10}}, {{0, 0}, {0, 5}}, {}},
        {{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        Rect got = RectIntersect(c.a, c.b);
        EXPECT_TRUE(PointEquals(got.origin, c.want.origin) && PointEquals(got.size, c.want.size))
            << got.origin.x << "," << got.origin.y << " " << got.size.x << "x" << got.size.y;
    }
}

TEST(WidgetGeometry, CornersAndPointHelpers) {
    // Corners are inclusive, so x1 is x + width - 1, as in 3 + 10 - 1 = 12 below. An empty size is
    // the exception: x1 stays on the origin at 3 and does not fall to 2.
    Corners c = Rect{{3, 4}, {0, 0}}.ToCorners();
    EXPECT_EQ(c.x1, 3);
    EXPECT_EQ(c.y1, 4);
    c = Rect{{3, 4}, {10, 2}}.ToCorners();
    EXPECT_EQ(c.x1, 12);
    EXPECT_EQ(c.y1, 5);
    // A box contains itself because shared edges count. The second pair overlaps, but neither box
    // holds the other.
    EXPECT_TRUE(CornersContain({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_FALSE(CornersContain({0, 0, 10, 10}, {5, 5, 11, 10}));
    Corners none = CornersIntersect({0, 0, 10, 10}, {11, 0, 20, 10});
    EXPECT_TRUE(none.IsZero());
    // The division drops the fraction towards zero: -7 / 2 gives -3, where rounding down would
    // give -4.
    EXPECT_TRUE(PointEquals(PointDiv({-7, 7}, 2), {-3, 3}));
    EXPECT_TRUE(PointEquals(PointAddScalar({1, 2}, 5), {6, 7}));
    EXPECT_TRUE(PointEquals(RectOffset(Rect{{1, 1}, {2, 2}}, {10, 20}).origin, {11, 21}));
}

// The top four bits of an id tell panels from other widgets. A button loses them, 0x1234 becoming
// 0x0234, so it cannot pass for a panel; Create sets them all, turning 5 into 0xF005.
TEST(Widget, IdsAreMaskedForButtonsAndMarkedForPanels) {
    PushButton button(0x1234, 0, 0, 10, 10);
    EXPECT_EQ(button.GetId(), 0x0234);
    EXPECT_FALSE(button.IsPanelId());
    WidgetWindow panel;
    EXPECT_EQ(panel.GetId(), 0);
    panel.Create(0x0005, nullptr, 0, 0, 0, 10, 10);
    EXPECT_EQ(panel.GetId(), 0xF005);
    EXPECT_TRUE(panel.IsPanelId());
}

// The removals run middle, last, first, so they cover relinking two neighbours, moving the tail
// back and emptying the list, which must reset both ends to null.
TEST(Widget, ChildListKeepsItsEndsThroughRemovals) {
    WidgetWindow panel;
    Widget first(1, 0, 0, 1, 1), middle(2, 0, 0, 1, 1), last(3, 0, 0, 1, 1), stranger(4, 0, 0, 1, 1);
    panel.AddChild(nullptr);
    EXPECT_EQ(panel.GetFirstChild(), nullptr);
    panel.AddChild(&first);
    panel.AddChild(&middle);
    panel.AddChild(&last);
    EXPECT_EQ(middle.GetOwner(), &panel);
    panel.RemoveChild(&stranger);  // not a child: nothing
    panel.RemoveChild(&middle);
    EXPECT_EQ(first.GetNextSibling(), &last);
    EXPECT_EQ(last.GetPrevSibling(), &first);
    // A removed child loses its owner and its links, so nothing in it still points into the list
    // it left.
    EXPECT_EQ(middle.GetOwner(), nullptr);
    EXPECT_EQ(middle.GetNextSibling(), nullptr);
    panel.RemoveChild(&last);
    EXPECT_EQ(panel.GetLastChild(), &first);
    panel.RemoveChild(&first);
    EXPECT_EQ(panel.GetFirstChild(), nullptr);
    EXPECT_EQ(panel.GetLastChild(), nullptr);
}

// A button that logs its faces.
class TestButton : public PushButton {
public:
    // The list is borrowed, so it must outlive the button. In the fixture faces is declared ahead
    // of button, which means it is built first and destroyed last.
    TestButton(uint16_t id, int x, int y, int w, int h, Lines* faces) : PushButton(id, x, y, w, h), faces_(faces) {}
    void DrawFace(int pressed) override { faces_->push_back("face " + std::to_string(pressed)); }

private:
    Lines* faces_;
};

// A panel at (100, 100) with a button at (10, 10, 50, 20) in its coordinates,
// that is (110, 110)-(159, 129) in the window.
class WidgetWindowTest : public HostWindowTest {
protected:
    void SetUp() override {
        HostWindowTest::SetUp();
        MakePanel(panel, 7, PANEL_FLAGS_SYSTEM, 100, 100, 200, 200);
        panel.AddChild(&button);
        panel.Open();
        // Clearing comes last so that faces logged while the panel was being opened do not count
        // in a test's expected list.
        faces.clear();
    }
    void TearDown() override {
        panel.Close();
        // Members are destroyed in reverse order, the button before the panel, so it is unlinked
        // here while both still exist.
        panel.RemoveChild(&button);
        HostWindowTest::TearDown();
    }

    // Dispatches until a left press reached the panel; that event.
    EngineEvent RunUntilPress() {
        // The limit turns a press that never arrives into a failure instead of a hang. Last also
        // finds older events, so a caller that has already seen a press must clear panel.events
        // first.
        for (int i = 0; i < 500; ++i) {
            EngineEvent event;
            host->DispatchEvent(&event);
            EngineEvent press = panel.Last(EVENT_LEFT_BUTTON);
            if (press.type == EVENT_LEFT_BUTTON) return press;
        }
        ADD_FAILURE() << "no press reached the panel";
        return EngineEvent{};
    }

    Lines faces;
    TestPanel panel{"P", &log, 5};
    TestButton button{0x0101, 10, 10, 50, 20, &faces};
};

TEST_F(WidgetWindowTest, ButtonGivesItsIdOnlyForAReleaseInsideIt) {
    struct Case {
        const char* what;
        const char* script;
        uint32_t code;
        Lines faces;
        Point point;  // of the event the panel receives
    };
    // The point is where the release happened, less the panel's origin: (120, 115) becomes (20,
    // 15) and (250, 250) becomes (150, 150). After "leave" the pointer counts as (-1, -1) in the
    // window, hence (-101, -101). The code is the button's id only if that point lies in the
    // button; otherwise it is the panel's own, 0xF007.
    const Case cases[] = {
        {"press and release inside", "press 120 115\nwait 10\nrelease\n", 0x0101, {"face 1", "face 0"}, {20, 15}},
        {"drag out and release outside",
         "press 120 115\nwait 10\nmove 250 250\nwait 10\nrelease\n",
         0xF007,
         {"face 1", "face 0"},
         {150, 150}},
        {"drag out and back in",
         "press 120 115\nwait 10\nmove 250 250\nwait 10\nmove 130 120\nwait 10\nrelease\n",
         0x0101,
         {"face 1", "face 0", "face 1", "face 0"},
         {30, 20}},
        {"release outside the window",
         "press 120 115\nwait 10\nleave\nwait 10\nrelease\n",
         0xF007,
         {"face 1", "face 0"},
         {-101, -101}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        panel.events.clear();
        faces.clear();
        Script(k.script);
        EngineEvent press = RunUntilPress();
        EXPECT_EQ(press.code, k.code);
        EXPECT_EQ(faces, k.faces);
        EXPECT_TRUE(PointEquals(press.point, k.point)) << press.point.x << "," << press.point.y;
        EXPECT_FALSE(button.IsPressed());
        // Whatever the script left queued has to be gone before the next case, or it would mix
        // with that case's events.
        DrainQueue();
    }
}

// A quick click: the button found released at its first poll takes the
// press when the release is inside it, shown pressed and released.
TEST_F(WidgetWindowTest, AButtonFoundReleasedAtItsFirstPollTakesAQuickClickInsideIt) {
    // No wait stands between press and release here, unlike in the cases above, so the button is
    // never seen held, yet both faces must still be logged.
    for (const char* script : {"click 120 115\n", "move 120 115\npress 120 115\nrelease\n"}) {
        SCOPED_TRACE(script);
        panel.events.clear();
        faces.clear();
        Script(script);
        EngineEvent press = RunUntilPress();
        EXPECT_EQ(press.code, 0x0101u);
        EXPECT_EQ(faces, (Lines{"face 1", "face 0"}));
        EXPECT_FALSE(button.IsPressed());
        DrainQueue();
    }
    // Outside it, the panel takes the press.
    panel.events.clear();
    // The point (250, 250) lies in the panel, which reaches (299, 299), but not in the button,
    // which ends at (159, 129).
    Script("click 250 250\n");
    EXPECT_EQ(RunUntilPress().code, 0xF007u);
}

TEST_F(WidgetWindowTest, AfterAReleaseOutsideTheOtherChildrenAreOfferedTheReleasePoint) {
    // In the window the spot covers (240, 240)-(259, 259), so it holds the release point but not
    // the press at (120, 115).
    Widget spot(0x0202, 140, 140, 20, 20);  // added before the button: offered after it
    panel.RemoveChild(&button);
    panel.AddChild(&spot);
    panel.AddChild(&button);
    Script("press 120 115\nwait 10\nmove 250 250\nwait 10\nrelease\n");
    EngineEvent press = RunUntilPress();
    EXPECT_EQ(press.code, 0x0202u);
    // The spot is a local and is destroyed before the fixture's TearDown runs, so the panel must
    // let go of it here.
    panel.RemoveChild(&spot);
}

TEST_F(WidgetWindowTest, AChildPanelGetsTheClickInItsOwnCoordinatesAndTheOwnerAfterIt) {
    TestPanel inner{"Q", &log, 6};
    inner.Create(9, window, PANEL_FLAGS_SYSTEM, 100, 20, 50, 50);  // (200,120) in the window
    panel.AddChild(&inner);
    log.Clear();
    Post(platform::WM_LBUTTONDOWN, 210, 135);
    EngineEvent event;
    EXPECT_EQ(host->DispatchMouse(&event), 1);
    EngineEvent innerPress = inner.Last(EVENT_LEFT_BUTTON);
    EXPECT_EQ(innerPress.code, 0xF009u);
    EXPECT_TRUE(PointEquals(innerPress.point, {10, 15}));
    EngineEvent outerPress = panel.Last(EVENT_LEFT_BUTTON);
    // The owner sees the child's code, 0xF009, but the point in its own coordinates: 210 - 100 and
    // 135 - 100 give (110, 35), against (10, 15) in the child at (200, 120).
    EXPECT_EQ(outerPress.code, 0xF009u);
    EXPECT_TRUE(PointEquals(outerPress.point, {110, 35}));
    EXPECT_EQ(log.lines, (Lines{"Q 1", "P 1"}));
    Post(platform::WM_LBUTTONUP, 210, 135);
    DrainQueue();
    panel.RemoveChild(&inner);
}

TEST_F(WidgetWindowTest, PaintDrawsTheBodyThenTheChildrenThenReportsAndDropsTheClip) {
    log.Clear();
    // This clip ends at (9, 9) and reaches neither the panel nor the button. The button's face is
    // drawn all the same, so Paint does not skip children that the clip shuts out.
    panel.SetClip(Rect{{0, 0}, {10, 10}});
    panel.Paint();
    EXPECT_EQ(log.lines, (Lines{"P paint"}));
    EXPECT_EQ(faces, (Lines{"face 0"}));
    EXPECT_EQ(panel.Last(EVENT_PAINTED).type, EVENT_PAINTED);
    EXPECT_FALSE(panel.GetClip().has_value());
}

TEST_F(WidgetWindowTest, MakeCurrentSetsTheMouseOriginAndTheClippedSurfaceClip) {
    // The clip is in window coordinates and is cut to the panel's (100, 100)-(299, 299). Its x
    // range 150-249 survives whole, while y 0-119 shrinks to 100-119.
    panel.SetClip(Rect{{150, 0}, {100, 120}});
    panel.MakeCurrent();
    EXPECT_TRUE(PointEquals(host->Mouse().origin, {100, 100}));
    Corners clip = host->GetSurface().GetClip();
    EXPECT_EQ(clip.x0, 150);
    EXPECT_EQ(clip.y0, 100);
    EXPECT_EQ(clip.x1, 249);
    EXPECT_EQ(clip.y1, 119);
    panel.ClearClip();
    panel.SetClip(Rect{{0, 0}, {10, 10}});  // no overlap: nothing gets through
    panel.MakeCurrent();
    clip = host->GetSurface().GetClip();
    // An empty clip must have a start past its end. All-zero corners would not do, because corners
    // are inclusive and pixel (0, 0) would stay open.
    EXPECT_TRUE(clip.x0 > clip.x1 || clip.y0 > clip.y1);
    panel.ClearClip();
}

TEST_F(WidgetWindowTest, KeysAreTakenByThePanelAndOfferedToItsChildren) {
    host->PushKey(0x0D);
    EngineEvent event;
    EXPECT_EQ(host->DispatchKey(&event), 1);
    EXPECT_EQ(panel.Last(EVENT_KEY).code, 0x0Du);

    // A child panel takes the key and gets it first; a key has no point to
    // move, so the owner's event keeps the one it had.
    TestPanel inner{"Q", &log, 6};
    inner.Create(9, window, PANEL_FLAGS_SYSTEM, 100, 20, 50, 50);
    panel.AddChild(&inner);
    log.Clear();
    host->PushKey(0x1B);
    event.point = {3, 4};
    // The result is still 1 although two panels receive the key: it does not grow with the number
    // of receivers.
    EXPECT_EQ(host->DispatchKey(&event), 1);
    EXPECT_EQ(log.lines, (Lines{"Q 4", "P 4"}));
    EXPECT_EQ(inner.Last(EVENT_KEY).code, 0x1Bu);
    EXPECT_TRUE(PointEquals(panel.Last(EVENT_KEY).point, {3, 4}));
    panel.RemoveChild(&inner);
}

}  // namespace
}  // namespace engine_io_test
