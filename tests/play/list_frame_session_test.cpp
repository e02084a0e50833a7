// The residence visit list of each scenario's first year in play, headless
// on the generated data set: opened by the town's button of the samurai
// residences, every row's text, to the 身份 column, stays inside the inset
// frame around the rows; the frame's edge columns are drawn whole down the
// rows, no glyph over them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "info/list_window.h"
#include "tests/list_frame.h"
#include "tests/play/drawn_place.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr Point kListAt{100, 88};  // where the town opens its visit list
constexpr uint32_t kRyuzaki = 96;  // the free story's first lord's castle town

// A new free game marched into the lord's town, his invitation taken: a foot
// soldier of the 霞谷 clan in its town.
std::string FreeFirstTown(PlaySession&) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    return StartFreeGame() + Click(PixelX(country.holding_x[kRyuzaki]), PixelY(country.holding_y[kRyuzaki])) +
           YesTo("要回城吗？") + PagesUntil("要进入", 30, 1500) + Key("0x0D", 3000) + PastPage("见一见家父？") +
           Key("0x0D", 1500) + PastPage("成了霞谷家的一名步兵。");
}

struct ListCase {
    const char* name;
    std::string (*toTown)(PlaySession&);
    const char* row;  // a row's text drawn in the list when it is open
};
const ListCase kLists[] = {
    {"HistoricalVisitList", HistoricalFirstTown, "高木景定宅"},
    {"FreeVisitList", FreeFirstTown, "自宅"},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListFrameSession : public testing::TestWithParam<ListCase> {};

TEST_P(ListFrameSession, EveryRowStaysInsideTheListsFrame) {
    PlaySession session;
    const std::string toTown = GetParam().toTown(session);
    ASSERT_FALSE(toTown.empty()) << "no saves written";
    const PlayResult run =
        session.Run(toTown + TownButton("武家宅邸") + AwaitText("身份") + "wait 800\n" + "capture list.png\n" + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
    const Rgb shot = Shot(session, "list");
    ASSERT_TRUE(FindDrawn(shot, GetParam().row, kListAt.x, kListAt.y, 300, 300)) << "the list is not drawn";

    const auto pixel = [&shot](int x, int y) { return ColourAt(shot, x, y); };
    // The interior under the first row; the rows from the first down to the
    // frame's bottom, where the interior's colour ends under its middle.
    const int rowsTop = kListAt.y + kSortedRowsTop, gap = rowsTop + kListRowHeight + 1;
    const Inside in = FrameInterior(pixel, kListAt.x + 200, gap);
    ASSERT_GT(in.right - in.left, 300);
    int rows = 0;
    for (int y = gap; y < 480 && pixel(kListAt.x + 200, y) == pixel(kListAt.x + 200, gap); y += kListRowPitch) ++rows;
    ASSERT_GT(rows, 0);
    // Two columns of the frame on either side: as drawn under the first row
    // on every line of every row.
    for (const int x : {in.left - 2, in.left - 1, in.right, in.right + 1}) {
        int y = rowsTop;
        while (y < rowsTop + rows * kListRowPitch && pixel(x, y) == pixel(x, gap)) ++y;
        EXPECT_EQ(y, rowsTop + rows * kListRowPitch) << "a text over the frame at (" << x << ", " << y << ")";
    }
    // The ranks of the 身份 column found drawn in the rows, each whole inside the frame.
    int ranks = 0;
    for (const char* name : {"步兵", "步兵队长", "步兵大将", "侍大将", "家老", "城主", "大名", "死亡"}) {
        const std::optional<DrawnPlace> rank =
            FindDrawn(shot, name, in.left, rowsTop, 640 - in.left, rows * kListRowPitch);
        if (!rank) continue;
        ++ranks;
        EXPECT_GE(rank->x, in.left) << name;
        EXPECT_LE(rank->x + rank->width, in.right) << name;
    }
    EXPECT_GT(ranks, 0) << "no rank drawn";
}

INSTANTIATE_TEST_SUITE_P(EachScenario, ListFrameSession, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
