// The list-window frame: its scroll bar, hover bands, picks and cancels,
// through the real input of the headless window where the loop matters.
#include "shell/scroll_bar.h"
#include "tests/info/info_fixture.h"

namespace {

// Drives the list windows through opening, pointing, scrolling, sorting, picking and closing, and
// checks the frame's state and the number the modal loop returns. Direct calls to the handlers
// test hover and scrolling alone, while Script queues mouse input that RunModal then consumes, so
// the script has to be set first. A pick comes back as an index into the whole list, not as a
// visible row, and a cancel as -1. The windows are global objects, so a test that opens one twice
// closes it in between.
class ListFrameTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        for (uint16_t i = 0; i < 40; ++i) ids[i] = i;
    }

    // A mouse move to a window point.
    static void MoveTo(ListWindow& w, int x, int y) {
        EngineEvent move;
        move.type = EVENT_MOUSE_MOVE;
        // The handler takes screen points, so the window's position is added: (20, 50) in a window
        // at (8, 144) is sent as (28, 194).
        move.point = PointAdd(Point{x, y}, w.GetPosition());
        w.OnMouseMove(move);
    }

    uint16_t ids[41];
};

TEST_F(ListFrameTest, AScrollBarComesWithTheFirstEntryPastTheRows) {
    struct Case {
        ListWindow* window;
        uint32_t rows;
    };
    const Case cases[] = {{&theClanPickWindow, 6}, {&theCastleListWindow, 10}, {&theProvincePickWindow, 10}};
    for (const Case& c : cases) {
        // Both sides of the limit are tried: a list that just fills the rows, then one with a
        // single entry more.
        for (uint32_t count : {c.rows, c.rows + 1}) {
            if (c.window == &theClanPickWindow)
                theClanPickWindow.Open(16, 96, count, ids);
            else if (c.window == &theCastleListWindow)
                theCastleListWindow.Open(8, 144, count, ids);
            else
                theProvincePickWindow.Open(16, 144, count, ids);
            ScrollBar* bar = c.window->GetScrollBar();
            if (count == c.rows) {
                EXPECT_EQ(bar, nullptr) << count;
            } else {
                ASSERT_NE(bar, nullptr) << count;
                // The bar's range is the full entry count and its page the visible rows, so seven
                // clans give maximum 7 and page 6.
                EXPECT_EQ(bar->maximum, int32_t(count));
                EXPECT_EQ(bar->page, int32_t(c.rows));
                EXPECT_EQ(bar->position, 0);
            }
            EXPECT_NE(c.window->GetCancelButton(), nullptr);
            // Rows are numbered from 0, so a hover equal to the row count means that no row is
            // lit.
            EXPECT_EQ(c.window->GetHover(), c.rows);
            c.window->ClosePickList();
            EXPECT_EQ(c.window->GetScrollBar(), nullptr);
            EXPECT_EQ(c.window->GetCancelButton(), nullptr);
            EXPECT_FALSE(c.window->IsShown());
        }
    }
}

TEST_F(ListFrameTest, AClickAfterScrollingByThreeGivesTheListIndex) {
    theCastleListWindow.Open(8, 144, 15, ids);
    ScrollBar* bar = theCastleListWindow.GetScrollBar();
    ASSERT_NE(bar, nullptr);
    // The position is set by hand and the event only tells the window to read it. The top becomes
    // 3, not 4, although the code says one line down.
    bar->position = 3;
    EngineEvent scrolled;
    scrolled.type = EVENT_LEFT_BUTTON;
    scrolled.code = SCROLL_LINE_DOWN;
    theCastleListWindow.DeliverEvent(scrolled);
    EXPECT_EQ(theCastleListWindow.GetTop(), 3u);
    // Row 0 of the window: x 8 + 8 on, y 144 + 28 on.
    Script(Click(8 + 40, 144 + 30));
    // Visible row 0 plus a top of 3 gives list index 3.
    EXPECT_EQ(RunModal(window), 3);
    // The hover stays on the visible row while the list scrolls.
    EXPECT_EQ(theCastleListWindow.GetHover(), 0u);
    bar->position = 5;
    theCastleListWindow.DeliverEvent(scrolled);
    EXPECT_EQ(theCastleListWindow.GetHover(), 0u);
    EXPECT_EQ(theCastleListWindow.GetTop(), 5u);
}

TEST_F(ListFrameTest, ARightClickOffTheRowsAndTheCancelButtonGiveMinusOne) {
    theCastleListWindow.Open(8, 144, 15, ids);
    // The point lies below the last row, whose band ends at y 223 in the window, and left of the
    // cancel button. The third argument makes it a right click.
    Script(Click(8 + 100, 144 + 240, true));
    EXPECT_EQ(RunModal(window), -1);
    // The cancel button at (152, 228).
    Script(Click(8 + 180, 144 + 240));
    EXPECT_EQ(RunModal(window), -1);
    // An empty row gives nothing: the loop goes on to the right click.
    theCastleListWindow.ClosePickList();
    theCastleListWindow.Open(8, 144, 2, ids);
    // With two entries row 5 is blank. If the left click on it ended the loop, the result would
    // not be the -1 of the right click that follows.
    Script(Click(8 + 40, 144 + 28 + 20 * 5 + 2) + Click(8 + 40, 144 + 30, true));
    EXPECT_EQ(RunModal(window), -1);
}

TEST_F(ListFrameTest, TheGapBetweenBandsAndTheEdgesHoldNoRow) {
    theCastleListWindow.Open(8, 144, 15, ids);
    struct Case {
        int x, y;
        uint32_t row;
    };
    // Row r covers y from 28 + 20r for 16 pixels, then comes a gap of 4, and x runs from 8 to 215.
    // So y 43 is still row 0, 44 to 47 is no row, 48 starts row 1 and 224 is past row 9.
    const Case cases[] = {
        {8, 28, 0},  {215, 43, 0},  {20, 44, 10}, {20, 47, 10},  {20, 48, 1},
        {7, 30, 10}, {216, 30, 10}, {20, 208, 9}, {20, 224, 10},
    };
    for (const Case& c : cases) {
        MoveTo(theCastleListWindow, c.x, c.y);
        EXPECT_EQ(theCastleListWindow.GetHover(), c.row) << c.x << ", " << c.y;
    }
    // The highlight is drawn under the hovered row only.
    MoveTo(theCastleListWindow, 20, 50);
    // The sampled pixel lies inside row 1's band. Moving to y 45, in the gap above it, must take
    // the highlight away again.
    const uint8_t lit = Pixel(8 + 100, 144 + 48 + 4);
    MoveTo(theCastleListWindow, 20, 45);
    EXPECT_NE(Pixel(8 + 100, 144 + 48 + 4), lit);
}

TEST_F(ListFrameTest, AClickOnTheClanPickCountsSixRows) {
    theClanPickWindow.Open(16, 96, 8, ids);
    MoveTo(theClanPickWindow, 20, 28 + 20 * 5);
    EXPECT_EQ(theClanPickWindow.GetHover(), 5u);
    // This window has six rows, so the place where a seventh would be gives 6, the value for no
    // row, even though the list has eight entries.
    MoveTo(theClanPickWindow, 20, 28 + 20 * 6);
    EXPECT_EQ(theClanPickWindow.GetHover(), 6u);
    Script(Click(16 + 40, 96 + 28 + 20 * 5 + 2));
    EXPECT_EQ(RunModal(window), 5);
}

// The share column of the clan pick ends left of the row frame's right edge
// piece (the frame spans 8 to 160, its edge the last 8 pixels), also at 100.
TEST_F(ListFrameTest, TheClanPickSharesStayInsideTheRowFrame) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) Castle(h, 0, 255);  // clan 0 holds every holding
    theClanPickWindow.Open(16, 96, 1, ids);
    Repaint(theClanPickWindow);
    // Records that a 100 was really printed. Without it the bounds check below could pass on a row
    // that shows no share at all.
    bool share = false;
    for (const PrintedText& t : TextLog()) {
        if (t.y != 28) continue;
        share = share || t.text == "100";
        // Each byte of text counts as 8 pixels and the limit is x 152, so "100", 24 pixels wide,
        // may start at 128 at the latest.
        EXPECT_LE(t.x + 8 * int(t.text.size()), 8 + 152 - 8) << t.text;
    }
    EXPECT_TRUE(share);
}

TEST_F(ListFrameTest, ThreeClicksOnTheArrowThenTheFirstRowGiveThree) {
    theCastleListWindow.Open(8, 144, 15, ids);
    // The bar's forward arrow is its last 16 pixels: (224, 204) in the window.
    const std::string arrow = Click(8 + 232, 144 + 212);
    // All four clicks go through one loop: an arrow click moves the top by one and does not end
    // it, so row 0 is entry 3 by the time it is clicked.
    Script(arrow + arrow + arrow + Click(8 + 40, 144 + 30));
    EXPECT_EQ(RunModal(window), 3);
    EXPECT_EQ(theCastleListWindow.GetTop(), 3u);
}

TEST_F(ListFrameTest, ASortButtonClickedSortsAndTheLoopGoesOn) {
    // The ranks run 0 to 8 and then 0 to 2 again, which leaves the list unsorted and gives three
    // pairs of equal ranks.
    for (uint32_t p = 0; p < 12; ++p) PersonSetRank(p, p % 9);
    thePersonListWindow.Open(32, 80, 12, ids);
    // "身份顺" at (440, 8), then the first row.
    Script(Click(32 + 440 + 20, 80 + 8 + 10) + Click(32 + 40, 80 + 62));
    EXPECT_EQ(RunModal(window), 0);
    EXPECT_EQ(thePersonListWindow.GetActiveKey(), 262u);
    // The window sorts the caller's own array in place. Neighbours may be equal because of the
    // repeated ranks, hence LE and not LT.
    for (int i = 1; i < 12; ++i) EXPECT_LE(CompareRankKey(ids[i - 1]), CompareRankKey(ids[i])) << i;
}

TEST_F(ListFrameTest, ReopeningStartsAtTheTopWithNoHighlight) {
    theCastleListWindow.Open(8, 144, 15, ids);
    theCastleListWindow.GetScrollBar()->position = 4;
    EngineEvent scrolled;
    scrolled.type = EVENT_LEFT_BUTTON;
    scrolled.code = SCROLL_PAGE_DOWN;
    theCastleListWindow.DeliverEvent(scrolled);
    MoveTo(theCastleListWindow, 20, 30);
    // These two checks make sure the window really was scrolled and lit before it closes;
    // otherwise the checks after reopening would prove nothing.
    ASSERT_EQ(theCastleListWindow.GetTop(), 4u);
    ASSERT_EQ(theCastleListWindow.GetHover(), 0u);
    theCastleListWindow.ClosePickList();
    theCastleListWindow.Open(8, 144, 15, ids);
    EXPECT_EQ(theCastleListWindow.GetTop(), 0u);
    EXPECT_EQ(theCastleListWindow.GetHover(), 10u);
    EXPECT_EQ(theCastleListWindow.GetScrollBar()->position, 0);
}

TEST_F(ListFrameTest, ClosingPutsTheScreenBack) {
    // On a patterned background a pixel that is not restored shows up, where on a plain one it
    // could match by chance.
    PaintPattern();
    const std::vector<uint8_t> before = Screen();
    theCastleListWindow.Open(8, 144, 15, ids);
    EXPECT_NE(Screen(), before);
    theCastleListWindow.ClosePickList();
    EXPECT_EQ(Screen(), before);
}

TEST_F(ListFrameTest, TheUseButtonComesAndGoesAndEndsTheLoopWith256) {
    ItemSetCount(0, 3);
    ItemSetAppraised(1, 1);
    theCarriedItemsWindow.Open(8, 144, 2, ids, 0);
    EXPECT_FALSE(theCarriedItemsWindow.HasUseButton());
    theCarriedItemsWindow.SetUseButton(1);
    ASSERT_TRUE(theCarriedItemsWindow.HasUseButton());
    // Asking for the button a second time must leave it in place, not toggle it.
    theCarriedItemsWindow.SetUseButton(1);
    EXPECT_TRUE(theCarriedItemsWindow.HasUseButton());
    // The use button at (40, 232), 64 × 24.
    Script(Click(8 + 60, 144 + 240));
    EXPECT_EQ(RunModal(window), kUseButtonId);
    theCarriedItemsWindow.SetUseButton(0);
    EXPECT_FALSE(theCarriedItemsWindow.HasUseButton());
    // With the button gone, a click on the same spot does nothing and the loop runs on to the row
    // click, which gives 0.
    Script(Click(8 + 60, 144 + 240) + Click(8 + 40, 144 + 30));
    EXPECT_EQ(RunModal(window), 0);
    theCarriedItemsWindow.Close();
    EXPECT_FALSE(theCarriedItemsWindow.HasUseButton());
    EXPECT_EQ(theCarriedItemsWindow.GetCancelButton(), nullptr);
}

}  // namespace
