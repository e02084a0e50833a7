/*
 * Checks a vertical scroll bar in two ways: the first tests call its value, pixel and layout
 * arithmetic directly, the later ones play a mouse script against a bar inside a small popup
 * window. There the bar moves its position first and then tells its owner, which stores the code,
 * the position and the clock tick for the test to compare. The script has to be set before the
 * modal loop starts.
 */
#include "shell/scroll_bar.h"
#include "shell/modal_loop.h"
#include "shell/popup_window.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

// A window at (100, 50) holding one vertical bar at (0, 0); it records the
// bar's codes with the position each time, and ends its loop on Enter.
class BarOwner : public PopupWindow {
public:
    void Open(platform::WindowHandle host, int length, int minimum, int maximum, int page, int position,
              int width = 16) {
        Create(host, 7, 100, 50, width, length, 0);
        bar = new ScrollBar;
        bar->InitVertical();
        bar->minimum = minimum;
        bar->maximum = maximum;
        bar->page = page;
        bar->position = position;
        AddChild(bar);
        bar->SetRect(Rect{{0, 0}, {16, length}});
        Show();
    }
    ~BarOwner() override {
        Hide();
        // Null until Open. The bar is detached before it is deleted, so the window never holds a
        // dead child.
        if (bar != nullptr) {
            RemoveChild(bar);
            delete bar;
        }
    }
    int OnKey(EngineEvent& event) override { return event.code == platform::VK_RETURN; }
    void OnEvent(EngineEvent& event) override {
        if (event.type == EVENT_KEY) ModalResult = 0;
        // The bar reports by left-button events carrying a scroll code. SCROLL_PRESS_ENDED is
        // outside the accepted range, so a release adds no entry.
        if (event.type != EVENT_LEFT_BUTTON || event.code < SCROLL_LINE_UP || event.code >= SCROLL_PRESS_ENDED) return;
        codes.push_back(int(event.code));
        positions.push_back(bar->position);
        ticks.push_back(platform::GetTickCount());
    }
    ScrollBar* bar = nullptr;
    std::vector<int> codes;
    std::vector<int> positions;
    std::vector<uint32_t> ticks;
};

class ScrollBarTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
    }
    // The closing Enter (13) is needed: mouse input alone never sets ModalResult in BarOwner.
    void Run(const std::string& script) {
        Script(script + "wait 20\nkey 13\n");
        RunModal(window);
    }
};

TEST_F(ScrollBarTest, ValuesAndPixels) {
    ScrollBar bar;
    bar.InitVertical();
    bar.minimum = 0;
    bar.maximum = 100;
    bar.page = 5;
    // Values are held to 0 … maximum and the division rounds down: 2 of 100 on 3 pixels is 6 / 100
    // = 0.
    struct Pixels {
        int value, length, pixels;
    } pixels[] = {{0, 100, 0},   {-3, 100, 0}, {100, 100, 100}, {150, 100, 100},
                  {50, 100, 50}, {1, 3, 0},    {2, 3, 0},       {50, 0, 0}};
    for (const Pixels& p : pixels) EXPECT_EQ(bar.PixelsOf(p.value, p.length), p.pixels) << p.value << "/" << p.length;
    // The minimum thumb takes 11 of the 100 pixels: offsets map over 89.
    struct Value {
        // 44 gives 44 × 100 / 89 = 49, while 89 would give 100 and is held to maximum − page = 95.
        // A length of 10 is shorter than the thumb, which leaves nothing to map.
        int offset, length, value;
    } values[] = {{0, 100, 0}, {44, 100, 49}, {89, 100, 95}, {200, 100, 95}, {-5, 100, 0}, {10, 10, 0}, {3, -20, 0}};
    for (const Value& v : values) EXPECT_EQ(bar.ValueAt(v.offset, v.length), v.value) << v.offset << "/" << v.length;
    // An empty range gives 0 and must not become a divisor.
    bar.maximum = 0;
    EXPECT_EQ(bar.PixelsOf(5, 100), 0);
}

TEST_F(ScrollBarTest, LayoutGivesTheThumbAtLeastSixteenPixels) {
    // The two arrows leave a track of length − 32. The thumb is page × track / maximum, at least
    // 16: 5 × 100 / 10 = 50. Position 95 would put it at 16 + 95 = 111, so it is held back to 116
    // − 16 = 100. At length 47 only 15 pixels remain, too few for a thumb.
    struct Case {
        int length, maximum, page, position;
        int thumbY, thumbH;  // in the bar
        bool track;
    } cases[] = {
        {132, 100, 5, 0, 16, 16, true},    // 100 entries, a page of 5, a 100-pixel track
        {132, 100, 5, 95, 100, 16, true},  // at the end the thumb stays inside the track
        {132, 10, 5, 0, 16, 50, true},    {132, 10, 5, 5, 66, 50, true},
        {47, 2, 1, 0, 16, 0, false},  // a one-row menu's bar: no room for a track
        {24, 2, 1, 0, 16, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length * 1000 + c.position);
        ScrollBar bar;
        bar.InitVertical();
        bar.maximum = c.maximum;
        bar.page = c.page;
        bar.position = c.position;
        bar.Layout(0, 0, c.length);
        EXPECT_EQ(bar.Thumb().bounds.origin.y, c.thumbY);
        EXPECT_EQ(bar.Thumb().bounds.size.y, c.thumbH);
        EXPECT_EQ(!bar.Track().bounds.IsEmpty(), c.track);
        EXPECT_EQ(bar.ForwardArrow().bounds.origin.y, c.length - 16);
        if (!c.track) {
            EXPECT_EQ(bar.ValueAt(5, bar.Track().bounds.size.y), 0);
        }
    }
}

TEST_F(ScrollBarTest, ArrowsStepAndTellTheOwner) {
    BarOwner owner;
    // The last position is 10 − 4 = 6, where the bar starts: the step down is told but stays at 6,
    // the step up gives 5.
    owner.Open(window, 132, 0, 10, 4, 6);
    // Forward arrow at (100, 50 + 116), back arrow at (100, 50).
    Run("wait 20\n" + Click(108, 174) + "wait 20\n" + Click(108, 58));
    EXPECT_EQ(owner.codes, (std::vector<int>{SCROLL_LINE_DOWN, SCROLL_LINE_UP}));
    EXPECT_EQ(owner.positions, (std::vector<int>{6, 5}));
}

TEST_F(ScrollBarTest, TheWheelOverTheOwnerStepsAsTheArrowsDo) {
    struct Case {
        const char* what;
        int position;
        std::string script;
        std::vector<int> codes, positions;
    } cases[] = {
        {"a notch down over the list", 3, "move 200 100\nwait 20\nwheel -1\n", {SCROLL_LINE_DOWN}, {4}},
        {"two notches up at once", 3, "move 200 100\nwait 20\nwheel 2\n", {SCROLL_LINE_UP, SCROLL_LINE_UP}, {2, 1}},
        {"down at the end is told, the position kept", 6, "move 108 60\nwait 20\nwheel -1\n", {SCROLL_LINE_DOWN}, {6}},
        {"outside the owner nothing", 3, "move 400 100\nwait 20\nwheel -1\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarOwner owner;
        // At 200 wide the window reaches x = 300, so (200, 100) is over the owner but off its
        // 16-pixel bar.
        owner.Open(window, 132, 0, 10, 4, c.position, 200);
        Run(c.script);
        EXPECT_EQ(owner.codes, c.codes);
        EXPECT_EQ(owner.positions, c.positions);
        EXPECT_EQ(owner.bar->position, c.positions.empty() ? c.position : c.positions.back());
    }
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAfter500ThenEvery50Ms) {
    BarOwner owner;
    owner.Open(window, 132, 0, 100, 5, 0);
    // Steps fall about 0, 500, 550 and 600 ms after the press; the release at 620 comes before a
    // fifth at 650.
    Run("wait 20\npress 108 174\nwait 620\nrelease\n");
    ASSERT_EQ(owner.codes.size(), 4u);
    EXPECT_EQ(owner.positions, (std::vector<int>{1, 2, 3, 4}));
    // Each poll of the virtual clock costs a millisecond or so.
    EXPECT_NEAR(double(owner.ticks[1] - owner.ticks[0]), 500, 5);
    EXPECT_NEAR(double(owner.ticks[2] - owner.ticks[1]), 50, 5);
    EXPECT_NEAR(double(owner.ticks[3] - owner.ticks[2]), 50, 5);
}

TEST_F(ScrollBarTest, APageClickAfterTheThumbPagesUntilTheThumbReachesIt) {
    BarOwner owner;
    owner.Open(window, 132, 0, 100, 10, 0);
    // The track runs from 16 to 116 in the bar; pressed at 80 (the thumb covers 16 … 26).
    Run("wait 20\npress 108 130\nwait 1000\nrelease\n");
    // At the arrows' repeat rate the six pages take about 700 ms of the 1000, so the paging ends
    // before the release.
    ASSERT_FALSE(owner.codes.empty());
    for (int code : owner.codes) EXPECT_EQ(code, SCROLL_PAGE_DOWN);
    EXPECT_EQ(owner.positions.front(), 10);
    // It stops once the thumb's end reaches the pointer: position 60 puts it at 76 … 86.
    EXPECT_EQ(owner.positions.back(), 60);
}

TEST_F(ScrollBarTest, DraggingTheThumbToTheBottomGivesTheLastPosition) {
    BarOwner owner;
    owner.Open(window, 132, 0, 100, 5, 0);
    // The press is 20 pixels into the bar, on the thumb at 16 … 32. The last move goes far below
    // the bar's end at y 182, and the position must still stop at 100 − 5 = 95.
    Run("wait 20\npress 108 70\nwait 30\nmove 108 120\nwait 30\nmove 108 300\nwait 30\nrelease\n");
    ASSERT_FALSE(owner.codes.empty());
    EXPECT_EQ(owner.codes.back(), SCROLL_THUMB_VERTICAL);
    EXPECT_EQ(owner.positions.back(), 95);
    EXPECT_EQ(owner.bar->Thumb().bounds.origin.y, 100);
}

}  // namespace
