// The lord's pick lists on the generated world, driven by scripted clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "info/info_text.h"
#include "info/lord_lists.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "tests/lord/generated_world.h"
#include "tests/shell/toolkit_fixture.h"
#include "tools/datakit/world_gen.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

// The origin the lists are opened at. Row, Button and ScrollDown add their window-relative offsets
// to it, so a list opened elsewhere would not be hit by those clicks.
constexpr int kX = 40;
constexpr int kY = 20;

std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 20\n"; }

// Each test opens one of the global list windows, plays a script through Run, compares the loop's
// result and closes the window again. The windows are shared objects, so one left open would carry
// over into the next check.
class LordListTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InstallGeneratedWorld(0);
        GameStateSetPlace(0);
        // Entry i holds the value i, so with this array a returned position and a returned entry
        // look the same. Tests that must tell them apart pass an array of their own.
        for (uint16_t i = 0; i < 64; ++i) ids[i] = i;
    }

    // Runs the open window's loop over the script, which ends with a right
    // click so that a script that chose nothing still ends the loop.
    int Run(const std::string& script) {
        // Waits stand on both sides of the steps. The closing click at (630, 470) comes last, so a
        // choice made by the script has already set the result.
        Script("wait 20\n" + script + "wait 20\n" + Click(630, 470, true));
        int result = RunModal(platform::GetMainWindow());
        Drain();
        return result;
    }
    // A click on visible row k of a list at (kX, kY) with rows from y0, band from x.
    static std::string Row(int k, int y0, int x = 20) {
        // Rows are 20 pixels apart and the click goes 4 pixels below a row's top. Row(3, 28)
        // therefore clicks at window y 28 + 60 + 4 = 92, which is screen (60, 112).
        return Move(kX + x, kY + y0 + 20 * k + 4) + Click(kX + x, kY + y0 + 20 * k + 4) + "wait 100\n";
    }
    // A click on the button at window x of the six-row lists' button row.
    static std::string Button(int x) { return Move(kX + x, kY + 180) + Click(kX + x, kY + 180) + "wait 20\n"; }
    // Line-forward clicks on a bar whose rectangle ends at (right x, bottom y).
    static std::string ScrollDown(int n, int barX, int barBottom) {
        std::string s;
        // Each click lands 8 right of barX and 8 above barBottom and moves the list by one line.
        // For (5, 104, 228) that is five clicks at screen (152, 240).
        for (int i = 0; i < n; ++i) s += Click(kX + barX + 8, kY + barBottom - 8) + "wait 20\n";
        return s;
    }

    uint16_t ids[64];
};

// The bar must appear at the first count that no longer fits: 11 for the market and lord lists
// with ten rows, 7 for the officer lists with six.
TEST_F(LordListTest, BarsOnlyForListsLongerThanTheRows) {
    struct Case {
        uint32_t count;
        bool bar;
    } tenRows[] = {{0, false}, {10, false}, {11, true}}, sixRows[] = {{6, false}, {7, true}};
    for (const Case& c : tenRows) {
        theMarketListWindow.Open(kX, kY, c.count, ids, 0);
        EXPECT_EQ(theMarketListWindow.GetScrollBar() != nullptr, c.bar) << c.count;
        theMarketListWindow.Close();
        theLordListWindow.Open(kX, kY, c.count, ids);
        EXPECT_EQ(theLordListWindow.GetScrollBar() != nullptr, c.bar) << c.count;
        theLordListWindow.Close();
    }
    // One mark byte per entry. The largest count passed with it is 7, so eight bytes are enough; a
    // longer case would need a larger array.
    uint8_t marks[8] = {};
    for (const Case& c : sixRows) {
        theOfficerListWindow.Open(kX, kY, c.count, ids);
        EXPECT_EQ(theOfficerListWindow.GetScrollBar() != nullptr, c.bar) << c.count;
        theOfficerListWindow.ClosePickList();
        theOfficerPickWindow.Open(kX, kY, c.count, marks, ids);
        EXPECT_EQ(theOfficerPickWindow.GetScrollBar() != nullptr, c.bar) << c.count;
        theOfficerPickWindow.Close();
        // Closing must also drop the bar, or the next case with a short list would find the old
        // one.
        EXPECT_EQ(theOfficerPickWindow.GetScrollBar(), nullptr);
    }
    // Every window opened in the loops has been closed, so no panel may be left on the host.
    EXPECT_EQ(host->GetTopPanel(), nullptr);
}

// The chosen entry is the first visible one plus the row clicked: five lines of scrolling and row
// 3 give 5 + 3 = 8.
TEST_F(LordListTest, TheFourthRowAfterScrollingFiveGivesPositionEight) {
    theMarketListWindow.Open(kX, kY, 30, ids, 0);
    EXPECT_EQ(Run(ScrollDown(5, 104, 228) + Row(3, 28)), 8);
    // The scroll position outlives the loop and is read before Close.
    EXPECT_EQ(theMarketListWindow.GetTop(), 5u);
    theMarketListWindow.Close();

    uint16_t persons[30];
    // Numbers starting at 100 show that the lord list returns the person in the row, 100 + 8 =
    // 108, and not the position 8.
    for (uint16_t i = 0; i < 30; ++i) persons[i] = static_cast<uint16_t>(100 + i);
    theLordListWindow.Open(kX, kY, 30, persons);
    EXPECT_EQ(Run(ScrollDown(5, 240, 224) + Row(3, 28)), 108);
    theLordListWindow.Close();

    theOfficerListWindow.Open(kX, kY, 30, ids);
    // The officer list's rows start at y 36 instead of 28, and the click goes in at x 30.
    EXPECT_EQ(Run(ScrollDown(5, 544, 160) + Row(3, 36, 30)), 8);
    theOfficerListWindow.ClosePickList();
}

TEST_F(LordListTest, EmptyListsEndOnlyByACancel) {
    theMarketListWindow.Open(kX, kY, 0, ids, 1);
    // Neither click finds a row, so the result is the -1 of the right click that Run adds.
    EXPECT_EQ(Run(Row(0, 28) + Row(1, 28)), -1);
    theMarketListWindow.Close();
    uint8_t marks[1] = {};
    theCommanderPickWindow.Open(kX, kY, 0, marks, ids);
    // Here the button at x 440 ends the loop with 0 although nothing could be marked; a confirmed
    // empty choice is not a cancel.
    EXPECT_EQ(Run(Row(0, 36) + Button(440)), 0);
    theCommanderPickWindow.Close();
}

TEST_F(LordListTest, PickMarksFlipAndCancelClearsThem) {
    uint8_t marks[8] = {};
    // Rows 0 and 2 marked (2 three times) and "确定"; then the same and "取消".
    theOfficerPickWindow.Open(kX, kY, 8, marks, ids);
    // Each click flips its row's mark. Row 2 is clicked three times, 0 to 1 to 0 to 1, so it ends
    // marked like row 0, which is clicked once.
    EXPECT_EQ(Run(Row(0, 36) + Row(2, 36) + Row(2, 36) + Row(2, 36) + Button(440)), 0);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + 8), (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 0, 0}));
    theOfficerPickWindow.Close();
    // The same clicks follow again. Without clean marks they would flip the first run's marks off,
    // and the zeros expected after the cancel would prove less.
    std::memset(marks, 0, sizeof marks);
    theOfficerPickWindow.Open(kX, kY, 8, marks, ids);
    EXPECT_EQ(Run(Row(0, 36) + Row(2, 36) + Row(2, 36) + Row(2, 36) + Button(520)), -1);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + 8), std::vector<uint8_t>(8, 0));
    theOfficerPickWindow.Close();

    theOfficerPickWindow.Open(kX, kY, 8, marks, ids);
    // Row 1 is already marked when the button at x 360 is pressed, and it is still marked
    // afterwards. The button sets all marks and does not flip them.
    EXPECT_EQ(Run(Row(1, 36) + Button(360) + Button(440)), 0);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + 8), std::vector<uint8_t>(8, 1));
    theOfficerPickWindow.Close();

    theCommanderPickWindow.Open(kX, kY, 8, marks, ids);
    // The marks are still all 1 from the run before, and the window starts from them. One click on
    // row 1 takes that mark away and row 0 keeps its own.
    EXPECT_EQ(Run(Row(1, 36) + Button(440)), 0);
    EXPECT_EQ(marks[1], 0u);
    EXPECT_EQ(marks[0], 1u);
    theCommanderPickWindow.Close();
}

TEST_F(LordListTest, ProvincesOfTwelveHoldingsInThreeProvinces) {
    // Four holdings each of three provinces, handed in from the highest province down.
    std::vector<uint32_t> provinces;
    // The test p-- > 0 compares before it decrements, so p runs from PROVINCE_COUNT - 1 down to 0
    // without wrapping. It leaves the highest matching province in provinces[0].
    for (uint32_t p = PROVINCE_COUNT; p-- > 0 && provinces.size() < 3;)
        if (ListHoldingsInProvince(0, p, nullptr) >= 4) provinces.push_back(p);
    ASSERT_EQ(provinces.size(), 3u);
    std::vector<uint16_t> holdings;
    // Takes the four lowest holding numbers of each province, so each row's count is known to be
    // 4.
    for (uint32_t p : provinces)
        for (uint32_t h = 0, n = 0; h < HOLDING_COUNT && n < 4; ++h)
            if (HoldingGetProvince(h) == p) {
                holdings.push_back(static_cast<uint16_t>(h));
                ++n;
            }
    ASSERT_EQ(holdings.size(), 12u);
    EXPECT_EQ(theProvinceListWindow.GroupByProvince(12, holdings.data()), 3u);
    theProvinceListWindow.Open(kX, kY, 12, holdings.data());
    EXPECT_EQ(theProvinceListWindow.GetCount(), 3u);
    // The holdings went in from the highest province down, but the rows must come out in ascending
    // order, so the expected order is the reverse.
    const uint32_t order[3] = {provinces[2], provinces[1], provinces[0]};
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(theProvinceListWindow.RowProvince(r), order[r]);
        EXPECT_EQ(theProvinceListWindow.RowCount(r), 4u);
    }
    // This list has a bar with only three rows filled, unlike the lists that get one only when the
    // rows overflow.
    ASSERT_NE(theProvinceListWindow.GetScrollBar(), nullptr);
    EXPECT_EQ(theProvinceListWindow.GetScrollBar()->maximum, 3);
    // The result is the province number in the row, not the row's index.
    EXPECT_EQ(Run(Row(1, 28)), int(order[1]));
    theProvinceListWindow.Close();
}

TEST_F(LordListTest, TheGapBetweenRowsRemovesTheHighlight) {
    theMarketListWindow.Open(kX, kY, 5, ids, 0);
    // Rows 0 and 1 have their bands at 28-43 and 48-63; 44-47 is no row.
    EXPECT_EQ(Run(Move(kX + 20, kY + 30) + Move(kX + 20, kY + 45) + Click(kX + 20, kY + 45)), -1);
    // Row 1 begins at 28 + 20 = 48, so y 48 is its first line and 45 is still in the gap. The
    // window stays open and its loop runs again after a cancel.
    EXPECT_EQ(Run(Move(kX + 20, kY + 45) + Move(kX + 20, kY + 48) + Click(kX + 20, kY + 48)), 1);
    EXPECT_EQ(Run(Move(kX + 100, kY + 30) + Click(kX + 100, kY + 30)), -1);  // right of the band
    theMarketListWindow.Close();
}

TEST_F(LordListTest, LordRowsShowNameHomeAndCastles) {
    uint16_t persons[2];
    persons[0] = static_cast<uint16_t>(HoldingGetLord(0));
    persons[1] = static_cast<uint16_t>(HoldingGetLord(1));
    uint32_t castles = 0;
    // Counts every holding he is lord of, whatever its kind, because CastleCount is compared with
    // this number.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) castles += HoldingGetLord(h) == persons[0];
    StartTextLog();
    // The rows are printed while the window opens, so the log has to be running before Open.
    theLordListWindow.Open(kX, kY, 2, persons);
    StopTextLog();
    EXPECT_EQ(theLordListWindow.CastleCount(0), castles);
    bool sawName = false, sawCount = false, sawHead = false;
    char count[8];
    std::snprintf(count, sizeof count, "%3u", castles);
    for (const PrintedText& t : TextLog()) {
        sawHead |= t.x == 136 && t.y == 8 && t.text == "居城" && t.colour == 100;
        // Only the start of the text has to match the name, so padding after it does no harm.
        sawName |= t.x == 8 && t.y == 28 && t.text.rfind(PersonGetFullName(persons[0]), 0) == 0;
        sawCount |= t.x == 208 && t.y == 28 && t.text == count && t.colour == 10;
    }
    EXPECT_TRUE(sawHead);
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(sawCount);
    theLordListWindow.Close();
    // More than 230 persons: the first 230 are listed.
    std::vector<uint16_t> many(300, persons[0]);
    // 300 entries go in and 230 are kept, so the count is cut without an error.
    theLordListWindow.Open(kX, kY, 300, many.data());
    EXPECT_EQ(theLordListWindow.GetCount(), 230u);
    theLordListWindow.Close();
}

TEST_F(LordListTest, TargetProvincesCountThePickersCandidates) {
    uint32_t n = 0;
    // Up to five candidates come from province 3, and holding 0 is added after them as one that
    // must not be counted. The expected count is therefore n - 1, which needs holding 0 to lie in
    // another province.
    for (uint32_t h = 0; h < HOLDING_COUNT && n < 5; ++h)
        if (HoldingGetProvince(h) == 3) Council.candidates[n++] = h;
    Council.candidates[n++] = 0;
    TargetPickerSourceCount = n;
    EXPECT_EQ(HoldingsOfProvince(3, nullptr), n - 1);
    uint16_t provinces[1] = {3};
    StartTextLog();
    theTargetProvinceListWindow.Open(kX, kY, 1, provinces);
    StopTextLog();
    char count[8];
    std::snprintf(count, sizeof count, "%3u", n - 1);
    bool saw = false;
    for (const PrintedText& t : TextLog()) saw |= t.x == 72 && t.y == 28 && t.text == count;
    EXPECT_TRUE(saw);
    EXPECT_STREQ(theTargetProvinceListWindow.GetCancelButton()->GetText(), "取\xA1\x40消");
    // The result is the row's position 0, not the province number 3 that the row shows.
    EXPECT_EQ(Run(Row(0, 28)), 0);
    theTargetProvinceListWindow.ClosePickList();
}

TEST_F(LordListTest, CouncilPersonsAndOfficerRows) {
    uint16_t persons[2] = {0, 0};
    // The search starts at officer 1, so a 0 left in persons[0] means that nobody with a valid
    // leader was found.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (OfficerIdValid(OfficerGetFactionLeader(o))) {
            persons[0] = uint16_t(o);
            break;
        }
    ASSERT_NE(persons[0], 0u);
    // Officer 0 fills the second row and has no leader, which gives the row of dashes at y 56, 20
    // below the first.
    OfficerSetFactionLeader(0, OFFICER_NONE);
    OfficerSetDomestic(persons[0], 4);
    StartTextLog();
    theCouncilPersonListWindow.Open(kX, kY, 2, persons);
    // Both lists are open under one log. Its coordinates are relative to each window, so the
    // leader's name and the digit are both looked for at (208, 36) and only the text tells them
    // apart.
    theOfficerListWindow.Open(kX, kY + 240, 1, persons);
    StopTextLog();
    const std::string leader = PersonGetFullName(OfficerGetFactionLeader(persons[0]));
    bool head = false, supported = false, none = false, digit = false;
    for (const PrintedText& t : TextLog()) {
        head |= t.x == 208 && t.y == 16 && t.text == "\xA1\x40支持武将" && t.colour == 10;
        supported |= t.x == 208 && t.y == 36 && t.text == leader;
        none |= t.x == 208 && t.y == 56 && t.text == "  --------";
        digit |= t.x == 208 && t.y == 36 && t.text == "\xA3\xB5";
    }
    EXPECT_TRUE(head);
    EXPECT_TRUE(supported);
    EXPECT_TRUE(none);
    EXPECT_TRUE(digit);  // domestic 4 shown plus one, full width
    theOfficerListWindow.ClosePickList();
    theCouncilPersonListWindow.ClosePickList();
}

}  // namespace
