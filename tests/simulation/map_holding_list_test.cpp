// The map's holding list: ten rows without a scroll bar, eleven with one,
// the rows' bands under the mouse, a click on a row and the cancels.
#include <gtest/gtest.h>

#include <vector>

#include "simulation/map_holding_list.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

class MapHoldingListTest : public ToolkitTest {};

std::vector<uint32_t> Ids(uint32_t n) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(i + 20);
    return ids;
}

TEST_F(MapHoldingListTest, ScrollBarOnlyPastTenRows) {
    for (uint32_t n : {10u, 11u}) {
        theMapHoldingList.Open(Ids(n));
        EXPECT_EQ(theMapHoldingList.HasScrollBar(), n > 10) << n;
        theMapHoldingList.ClosePickList();
    }
}

TEST_F(MapHoldingListTest, RowBands) {
    struct Case {
        int x, y, row;
    } cases[] = {{8, 28, 0},     {287, 43, 0}, {100, 44, 10}, {100, 48, 1}, {100, 223, 9},
                 {100, 224, 10}, {7, 30, 10},  {288, 30, 10}, {100, 27, 10}};
    theMapHoldingList.Open(Ids(11));
    for (const Case& c : cases) EXPECT_EQ(theMapHoldingList.RowAt(Point{c.x, c.y}), c.row) << c.x << "," << c.y;
    theMapHoldingList.ClosePickList();
}

TEST_F(MapHoldingListTest, ClickChoosesTheRowAndCancelsGive255) {
    const std::vector<uint32_t> ids = Ids(11);
    // The list stands at (144, 112): row 2's band is y 68-83 inside it (bands 16 high, 20 apart).
    Script("wait 100\nmove 194 182\nwait 50\n" + Click(144 + 50, 112 + 70));  // hovered, then clicked
    EXPECT_EQ(MapHoldingList(uint32_t(ids.size()), ids.data()), 22u);
    Script("wait 100\n" + Click(300, 300, true));
    EXPECT_EQ(MapHoldingList(uint32_t(ids.size()), ids.data()), 255u);
    Script("wait 100\n" + Click(144 + 240, 112 + 240));  // "取消"
    EXPECT_EQ(MapHoldingList(uint32_t(ids.size()), ids.data()), 255u);
    EXPECT_EQ(MapHoldingList(0, ids.data()), 255u);
    // Closed as the shared pick lists close: hidden, bar and cancel button gone.
    EXPECT_FALSE(theMapHoldingList.IsShown());
    EXPECT_EQ(theMapHoldingList.GetScrollBar(), nullptr);
    EXPECT_EQ(theMapHoldingList.GetCancelButton(), nullptr);
}

}  // namespace
