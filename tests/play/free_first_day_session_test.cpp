// The free story's first day in the real program, headless on the generated
// data set: 松弥's invitation asked with its words still on screen, the box
// beside them; taken up, the new foot soldier's rest menu in his barracks
// shows its three rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/widget_geometry.h"
#include "tests/play/drawn_picture.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr uint32_t kRyuzaki = 96;          // the lord's castle town, a cell south of the start
constexpr Where kMenu{16, 128, 160, 120};  // a keeper's menu, at (16, 128)

// The cell clicked on the map, yes to the march, the days' pages to the
// question whether to enter, yes.
std::string MarchTo(int x, int y) {
    return Click(x, y) + YesTo("要回城吗？") + PagesUntil("要进入", 30, 1500) + Key("0x0D", 3000);
}

TEST(FreeFirstDaySession, TheInvitationIsAskedOverItsWordsAndTheBarracksMenuShowsItsRows) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    PlaySession session;
    const std::string toTown = MarchTo(PixelX(country.holding_x[kRyuzaki]), PixelY(country.holding_y[kRyuzaki]));
    // Its page ended, the words stay under the box.
    const std::string ask = PastPage("见一见家父？") + "wait 1000\ncapture ask.png\n";
    const std::string serve = Key("0x0D", 1500) + PastPage("成了霞谷家的一名步兵。") + "capture town.png\n";
    // His home among the samurai residences: the barracks' page, then the menu.
    const std::string home = TownButton("武家宅邸") + ClickOn("自宅", kAnywhere, 1500) + PastPage("要休息吗？") +
                             AwaitText("取消", kMenu) + "wait 800\ncapture menu.png\n" + ClickOn("取消", kMenu, 1500) +
                             "capture cancelled.png\n";
    const PlayResult run = session.Run(StartFreeGame() + toTown + ask + serve + home + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    // The question stays in the message window while its box waits.
    const Rgb asked = Shot(session, "ask");
    const std::optional<DrawnPlace> first = FindDrawn(asked, "好身手！", 156, 392, 40, 12);
    const std::optional<DrawnPlace> last = FindDrawn(asked, "见一见家父？", 156, 392, 330, 48);
    ASSERT_TRUE(first) << "the invitation's first line is gone";
    ASSERT_TRUE(last) << "the invitation's question is gone";
    const std::optional<DrawnPlace> box = FindYesNoBox(asked);
    ASSERT_TRUE(box) << "no yes/no box";
    // By the pointer (the cell he marched to), clear of the lines.
    EXPECT_EQ(box->x, PixelX(country.holding_x[kRyuzaki]) - 24);
    EXPECT_EQ(box->y, PixelY(country.holding_y[kRyuzaki]) - 32);
    const Rect lines{{160, first->y}, {320, last->y + 16 - first->y}};
    EXPECT_TRUE(RectIntersect(Rect{{box->x, box->y}, {80, 56}}, lines).IsEmpty());

    // A foot soldier now: his barracks' menu shows its two rows and the
    // cancel row, with no scroll bar; its cancel row ends it.
    const Rgb menu = Shot(session, "menu");
    for (const char* row : {"只一个晚上", "指定天数", "取消"})
        EXPECT_TRUE(TextDrawnIn(menu, row, kMenu.x, kMenu.y, kMenu.width, kMenu.height)) << row;
    EXPECT_FALSE(FindPicture(menu, datakit::ResidentPictures()[31], kMenu.x, kMenu.y, kMenu.width, kMenu.height))
        << "a scroll bar's arrow";
    EXPECT_TRUE(InMessageBox(Shot(session, "cancelled"), "还是不睡了。"));
}

}  // namespace
