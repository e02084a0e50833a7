/*
 * Plays scripted keys, clicks and drags into the number dialog and checks the number it returns,
 * the place it leaves in LastNumberEntryPosition and the colours it draws. Two tests load a script
 * first and then call AskNumber, which returns only when the script has accepted or cancelled. The
 * last opens the dialog directly and sends it commands, so that the value can be looked at between
 * two steps.
 */
#include <algorithm>

#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

// Builds one script step per key, with a wait before it and the code in decimal: {'1', kEnter}
// becomes "wait 20, key 49, wait 20, key 13" on four lines.
std::string Keys(const std::vector<int>& keys) {
    std::string s;
    for (int k : keys) s += "wait 20\nkey " + std::to_string(k) + "\n";
    return s;
}

constexpr int kEnter = platform::VK_RETURN, kEsc = platform::VK_ESCAPE, kBack = platform::VK_BACK,
              kUp = platform::VK_UP, kDown = platform::VK_DOWN, kPad0 = platform::VK_NUMPAD0;

class NumberEntryTest : public ToolkitTest {
protected:
    // The last position is global and outlives a dialog, so it is reset here; otherwise a test
    // would begin with the place an earlier one left.
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
        LastNumberEntryPosition.Set(-1, -1);
    }
    int Count(const std::vector<uint8_t>& area, uint8_t colour) {
        return int(std::count(area.begin(), area.end(), colour));
    }
};

TEST_F(NumberEntryTest, KeysAndButtonsMakeTheNumber) {
    // The centred dialog is at (200, 160): digit d's key at (208 + 24 (d % 5), 232 + 24 (d / 5)).
    auto digit = [](int d) { return Click(212 + 24 * (d % 5), 236 + 24 * (d / 5)); };
    // A digit click lands 4 pixels inside its key: digit(7) is column 2 of row 1, so it clicks at
    // (260, 260). In the row "out of range, then the maximum" Enter on 5 must not close the
    // dialog, since 5 is below 10; Up then sets 50 and the second Enter returns it.
    struct Case {
        const char* what;
        int minimum, maximum, start;
        std::string script;
        int result;
    } cases[] = {
        {"1 2 3", 0, 1000, 0, Keys({'1', '2', '3', kEnter}), 123},
        {"backspace", 0, 1000, 0, Keys({'1', '2', '3', kBack, kEnter}), 12},
        {"clear with C, space and delete", 0, 1000, 7, Keys({'C', '5', ' ', '4', platform::VK_DELETE, '9', kEnter}), 9},
        {"a ninth digit is ignored", 0, 99999999, 0, Keys({'1', '2', '3', '4', '5', '6', '7', '8', '9', kEnter}),
         12345678},
        {"out of range, then the maximum", 10, 50, 0, Keys({'5', kEnter, kUp, kEnter}), 50},
        {"the minimum", 10, 50, 0, Keys({kDown, kEnter}), 10},
        {"esc", 0, 50, 3, Keys({kEsc}), -1},
        {"keypad digits", 0, 100, 0, Keys({kPad0 + 4, kPad0 + 2, kEnter}), 42},
        {"the start value", 0, 100, 77, Keys({kEnter}), 77},
        {"digit buttons and accept", 0, 100, 0,
         "wait 20\n" + digit(4) + "wait 20\n" + digit(7) + "wait 20\n" + Click(300, 300), 47},
        {"the cancel button", 0, 100, 0, "wait 20\n" + Click(380, 300), -1},
        {"quick clicks", 0, 100, 0,
         "wait 20\n" + QuickClick(212 + 24 * 3, 236) + "wait 20\n" + QuickClick(212, 260) + "wait 20\n" +
             QuickClick(300, 300),
         35},
        {"maximum and clear buttons", 0, 100, 5,
         "wait 20\n" + Click(380, 180) + "wait 20\n" + Click(380, 244) + "wait 20\n" + Click(380, 180) + Keys({kEnter}),
         100},
        // A maximum past eight digits is held at 99,999,999 (a value of nine
        // digits would not show and 0xFFFFFFFF would read as −1).
        {"a huge maximum", 0, -1 & 0x7FFFFFFF, 0, Keys({kUp, kEnter}), 99999999},
        {"a start past eight digits", 0, 0x7FFFFFFF, 123456789, Keys({kEnter}), 99999999},
        {"a negative maximum counts as 0", 0, -5, 0, Keys({kUp, kEnter}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        EXPECT_EQ(AskNumber(-1, -1, "数量", "个", c.minimum, c.maximum, c.start, window), c.result);
        EXPECT_EQ(host->GetTopPanel(), nullptr);
        Drain();
    }
}

TEST_F(NumberEntryTest, PositionModes) {
    // The dialog is 240 × 160, so the centre is (200, 160) and the furthest place on the 640 × 480
    // screen is (400, 320). At the pointer it is centred on it: (300, 200) gives (180, 120), and
    // (50, 30) would give (-70, -50), held at (0, 0). The rows must stay in this order, because
    // each -2 row opens where the row before it ended. The drag moves by (300, 200) from (0, 0).
    struct Case {
        const char* what;
        std::string script;
        int x, y;
        Point place;
    } cases[] = {
        {"centred", "", -1, -1, {200, 160}},
        {"explicit", "", 10, 20, {10, 20}},
        {"explicit, clamped", "", 600, 400, {400, 320}},
        {"at the pointer", "move 300 200\n", -3, -3, {180, 120}},
        {"at the pointer near the corner", "move 50 30\n", -3, -3, {0, 0}},
        {"where the last was left", "", -2, -2, {0, 0}},
        {"dragged to (300, 200)",
         "wait 20\npress 150 100\nwait 30\nmove 450 300\nwait 30\nrelease\n",
         -2,
         -2,
         {300, 200}},
        {"opens where it was dragged", "", -2, -2, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script + Keys({kEsc}));
        // Esc ends each row, so the result is -1 throughout and only the position left behind
        // differs.
        EXPECT_EQ(AskNumber(c.x, c.y, nullptr, nullptr, 0, 10, 0, window), -1);
        EXPECT_EQ(LastNumberEntryPosition.x, c.place.x);
        EXPECT_EQ(LastNumberEntryPosition.y, c.place.y);
        Drain();
    }
}

// Eight places of 16 pixels run from x = 8 to 136, with the unit in the cell after them. Colour 12
// marks a value out of range, colour 17 a value in range and the unit.
TEST_F(NumberEntryTest, TheValueShowsInFullWidthDigitsAndItsRangeColour) {
    NumberEntryDialog dialog;
    dialog.Open(0, 0, "T", "个", 10, 50, 0, window);
    // A start value of 0 shows one "０", in the last place.
    EXPECT_EQ(Count(Area(8, 48, 112, 16), 12), 0);
    EXPECT_GT(Count(Area(120, 48, 16, 16), 12), 5);  // 0 is below the minimum
    EXPECT_GT(Count(Area(136, 48, 16, 16), 17), 5);  // the unit
    // 5 is still below the minimum of 10, so the last place keeps colour 12.
    dialog.RunCommand(NUMBER_DIGIT_0 + 5);
    EXPECT_GT(Count(Area(120, 48, 16, 16), 12), 5);
    dialog.RunCommand(NUMBER_MAXIMUM);
    EXPECT_EQ(dialog.GetValue(), 50u);
    EXPECT_EQ(Count(Area(8, 48, 144, 16), 12), 0);
    // 50 fills the last two places, x = 104 to 136.
    EXPECT_GT(Count(Area(104, 48, 32, 16), 17), 10);
    EXPECT_EQ(dialog.RunCommand(77), 0);
    dialog.Close();
}

}  // namespace
