/*
 * Runs the selection menu in a headless game window and checks which row it returns for scripted
 * keys, clicks and wheel turns, with -1 for a cancel. The script has to be set before the menu
 * runs, since the call returns only once the menu has ended. Tests that need sizes, labels or
 * pixels open a menu object themselves, read it and close it again.
 */
#include "shell/selection_menu.h"
#include "shell/dialog_script.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

const char* const kTexts[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Puts a wait before each key so that the loop can handle them one at a time: Down then Enter
// becomes wait 20, key 40, wait 20, key 13.
std::string Keys(std::initializer_list<int> keys) {
    std::string s;
    for (int k : keys) s += "wait 20\nkey " + std::to_string(k) + "\n";
    return s;
}

constexpr int kDown = platform::VK_DOWN, kUp = platform::VK_UP, kEnter = platform::VK_RETURN,
              kEsc = platform::VK_ESCAPE, kPageDown = platform::VK_NEXT;

class SelectionMenuTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
    }
    // Menu at (100, 100): row r's bar starts at (108, 108 + 24 r).
    static Point RowPoint(int r) { return Point{120, 118 + 24 * r}; }
    int Run(int count, int cancel, int visible, const std::string& script) {
        Script(script);
        return RunSelectionMenu(100, 100, count, kTexts, nullptr, nullptr, cancel, window, 0, visible);
    }
};

TEST_F(SelectionMenuTest, KeysChooseRowsAndTheCancelRow) {
    struct Case {
        const char* what;
        // With cancel set, one more row follows the count choices: after 4 of them it is row 4,
        // reached by four Downs, and it returns -1 and not 4.
        int count, cancel, visible;
        std::string script;
        // Two Page Downs give 3 + 4 = 7: the first goes to the last row shown, the second a page
        // of four further.
        int result;
    } cases[] = {
        {"enter on the first row", 4, 1, 8, Keys({kEnter}), 0},
        {"third row", 4, 1, 8, Keys({kDown, kDown, kEnter}), 2},
        {"the fifth row is the cancel row", 4, 1, 8, Keys({kDown, kDown, kDown, kDown, kEnter}), -1},
        {"esc cancels", 4, 1, 8, Keys({kEsc}), -1},
        {"right click cancels", 4, 1, 8, "wait 20\n" + Click(300, 300, true), -1},
        {"without a cancel row esc and right click do nothing", 4, 0, 8,
         Keys({kEsc}) + "wait 20\n" + Click(300, 300, true) + Keys({kDown, kEnter}), 1},
        {"up at the top stays", 4, 0, 8, Keys({kUp, kEnter}), 0},
        {"down past the last visible row scrolls", 10, 0, 4, Keys({kDown, kDown, kDown, kDown, kDown, kEnter}), 5},
        {"page down then page down again pages", 10, 0, 4, Keys({kPageDown, kPageDown, kEnter}), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.count, c.cancel, c.visible, c.script), c.result);
        // However the menu ended, it must be off the host window.
        EXPECT_EQ(host->GetTopPanel(), nullptr);
        Drain();
    }
}

// The row under the pointer at the release is chosen. The press only moves the cursor row, which
// is why Enter after a release outside still gives row 1.
TEST_F(SelectionMenuTest, APressIsChosenWhereItIsReleased) {
    auto press = [](Point p) { return "press " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; };
    auto move = [](Point p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; };
    // Row 2 pressed, released over row 3.
    EXPECT_EQ(Run(4, 1, 8, "wait 20\n" + press(RowPoint(2)) + "wait 30\n" + move(RowPoint(3)) + "wait 30\nrelease\n"),
              3);
    // Released outside every row: nothing is chosen; Enter then takes the cursor's row.
    EXPECT_EQ(Run(4, 1, 8,
                  "wait 20\n" + press(RowPoint(1)) + "wait 30\nmove 500 400\nwait 30\nrelease\nwait 30\nmove 600 20\n" +
                      Keys({kEnter})),
              1);
    // A click on the cancel row.
    EXPECT_EQ(Run(4, 1, 8, "wait 20\n" + Click(RowPoint(4).x, RowPoint(4).y)), -1);
}

TEST_F(SelectionMenuTest, TheScrollBarsArrowsScrollTheRows) {
    // Ten rows, four shown: the bar's down arrow is at (row width + 8, 8 + 4 × 24 − 16) in the menu.
    SelectionMenu menu;
    // Opened only to learn the width; the run below has the same arguments and so the same
    // geometry.
    menu.Open(100, 100, 10, kTexts, nullptr, nullptr, 0, window, 0, 4);
    ASSERT_NE(menu.GetScrollBar(), nullptr);
    const int width = menu.bounds.size.x;
    EXPECT_EQ(width, menu.GetRowWidth() + 32);
    // The 16-pixel bar and an 8-pixel border take the last 24 pixels of the width; the other 8s
    // aim at the arrow's middle. A width of 64 gives (148, 196).
    const Point down{100 + width - 24 + 8, 100 + 8 + 96 - 8};
    menu.Close();
    Script("wait 20\n" + Click(down.x, down.y) + "wait 20\n" + Click(down.x, down.y) + Keys({kEnter}));
    EXPECT_EQ(RunSelectionMenu(100, 100, 10, kTexts, nullptr, nullptr, 0, window, 0, 4), 2);
}

TEST_F(SelectionMenuTest, TheWheelScrollsTheRowsARowANotchAndChoosesNothing) {
    // Ten rows, four shown; the pointer over row 1, the cursor row then.
    auto wheel = [](int notches) { return "wait 20\nwheel " + std::to_string(notches) + "\n"; };
    const std::string over =
        "wait 20\nmove " + std::to_string(RowPoint(1).x) + " " + std::to_string(RowPoint(1).y) + "\n";
    // The result is the first row shown plus the pointer's line, 1: three notches give 3 + 1 = 4.
    // The first row stops at 10 − 4 = 6, so twenty notches give 7.
    struct Case {
        const char* what;
        std::string script;
        int result;
    } cases[] = {
        {"two notches down: row 1 shows row 3", over + wheel(-1) + wheel(-1) + Keys({kEnter}), 3},
        {"one turn of three notches", over + wheel(-3) + Keys({kEnter}), 4},
        {"down and back up", over + wheel(-2) + wheel(1) + Keys({kEnter}), 2},
        {"up at the top stays", over + wheel(2) + Keys({kEnter}), 1},
        {"down past the end stops at the last page", over + wheel(-20) + Keys({kEnter}), 7},
        {"away from the menu it scrolls nothing", "wait 20\nmove 500 400\n" + wheel(-2) + over + Keys({kEnter}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(10, 0, 4, c.script), c.result);
        Drain();
    }
}

TEST_F(SelectionMenuTest, GeometryFollowsTheLongestLabel) {
    struct Case {
        int count, cancel, minimumWidth, visible;
        // A row is (longest label in bytes + 2) × 8 wide, or the minimum width rounded down to a
        // multiple of 8 if that is more. The window adds 8 pixels on each side and 16 for a bar:
        // 2-byte labels give 32, and 32 + 16 + 16 = 64.
        int rowWidth, width, height;
        bool bar;
    } cases[] = {
        {4, 1, 0, 8, 48, 64, 5 * 24 + 16, false},     // "取消" is 4 bytes: (4 + 2) × 8
        {4, 0, 100, 8, 96, 112, 4 * 24 + 16, false},  // minimum width 100 → 12 × 8
        {10, 0, 0, 4, 32, 64, 4 * 24 + 16, true},
    };
    for (const Case& c : cases) {
        SelectionMenu menu;
        menu.Open(-1, -1, c.count, kTexts, nullptr, nullptr, c.cancel, window, c.minimumWidth, c.visible);
        EXPECT_EQ(menu.GetRowWidth(), c.rowWidth);
        EXPECT_EQ(menu.bounds.size.x, c.width);
        EXPECT_EQ(menu.bounds.size.y, c.height);
        EXPECT_EQ(menu.GetScrollBar() != nullptr, c.bar);
        // A position of -1 centres the menu on the 640-pixel screen: width 64 gives x 288.
        EXPECT_EQ(menu.GetPosition().x, (640 - c.width) / 2);
        EXPECT_STREQ(menu.LabelOf(c.count), c.cancel ? "取消" : "");
        menu.Close();
    }
}

TEST_F(SelectionMenuTest, AMenuWithNoRowToChooseEndsAtOnce) {
    // No script is set here: without choices, or with no visible rows despite a cancel row, the
    // call must return without waiting for input.
    EXPECT_EQ(RunSelectionMenu(-1, -1, 0, nullptr, nullptr, nullptr, 0, window, 0, 8), -1);
    EXPECT_EQ(RunSelectionMenu(-1, -1, 4, kTexts, nullptr, nullptr, 1, window, 0, 0), -1);
    EXPECT_EQ(host->GetTopPanel(), nullptr);
}

TEST_F(SelectionMenuTest, RowsComeFromTheCallbackAndTheColoursCallback) {
    SelectionMenu menu;
    // With no text table the first callback gives the labels, and a null from it counts as an
    // empty one.
    menu.Open(
        0, 0, 3, nullptr, [](int row) -> const char* { return row == 1 ? "AB" : nullptr; },
        [](int) -> uint16_t { return 7; }, 0, window, 0, 8);
    EXPECT_STREQ(menu.LabelOf(0), "");
    EXPECT_STREQ(menu.LabelOf(1), "AB");
    int sevens = 0;
    // Row 1 starts at y 8 + 24 = 32 and is the only row with a text, so pixels of 7 show that its
    // label was drawn in the callback's colour.
    for (uint8_t p : Area(8, 32, menu.GetRowWidth(), 24)) sevens += p == 7;
    EXPECT_GT(sevens, 10);
    menu.Close();
}

}  // namespace

TEST_F(SelectionMenuTest, AQuickClickChoosesTheRowUnderIt) {
    // Press and release queued together, as a fast mouse gives them; also
    // behind another message, so that the move, the press and the release
    // reach the host's mouse poll together.
    struct Case {
        const char* what;
        int row;
        std::string before;
    } cases[] = {
        {"first row", 0, ""},
        {"third row", 2, ""},
        {"behind a command", 2, "command 9999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point p = RowPoint(c.row);
        // The Esc is a way out: if the menu misses the click, the case fails with -1 and does not
        // run on.
        EXPECT_EQ(Run(4, 1, 8, "wait 20\n" + c.before + QuickClick(p.x, p.y) + "wait 100\n" + Keys({kEsc})), c.row);
        Drain();
    }
}
