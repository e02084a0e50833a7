// The mouse wheel over a list with a scroll bar, headless on the generated
// data set: the officers' list of the town work's window (six rows, five
// shown) scrolls a row a notch down and back up, as its arrows do, and a
// notch past either end moves nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/play/drawn_place.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr int kFarmingSlot = 0;  // the work saves: farming in its town
constexpr int kRowHeight = 20;
constexpr int kShownRows = 5;
// The officers' list opens below the work window, its rows under the heading.
constexpr Where kOfficerList{16, 296, 480, 184};

std::string Wheel(int notches) { return "wheel " + std::to_string(notches) + "\nwait 600\n"; }

TEST(ListWheelSession, TheOfficersListScrollsARowANotch) {
    PlaySession session;
    ASSERT_TRUE(WriteSaves(session, "work"));
    // The work taken, "耕作"'s row clicked: the list of his officers, the
    // pointer on its heading; a notch down, another past the end, two up
    // (the second past the top).
    const std::string script = LoadSlot(kFarmingSlot) + YesTo("现在就开始工作吗？") + ClickOn("耕作", kAnywhere, 1500) +
                               "aim 10000" + WaitText("属下武将", kOfficerList) + "wait 600\ncapture top.png\n" +
                               Wheel(-1) + "capture down1.png\n" + Wheel(-1) + "capture down2.png\n" + Wheel(2) +
                               "capture back.png\n";
    const PlayResult run = session.Run(script + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const Rgb top = Shot(session, "top"), down1 = Shot(session, "down1"), down2 = Shot(session, "down2"),
              back = Shot(session, "back");
    // The player heads his own list.
    const std::optional<DrawnPlace> first =
        FindDrawn(top, "织田信长", kOfficerList.x, kOfficerList.y, kOfficerList.width, kOfficerList.height);
    ASSERT_TRUE(first) << "the officers' list is not drawn";
    const int left = first->x - 4, width = 440;
    auto row = [&](const Rgb& shot, int r) { return shot.Area(left, first->y + r * kRowHeight, width, 16); };
    // A notch down: each row shows what the row below it showed, the last
    // the list's sixth row ("无", no officer); the player's row is gone.
    for (int r = 0; r + 1 < kShownRows; ++r) EXPECT_EQ(row(down1, r), row(top, r + 1)) << r;
    for (int r = 0; r < kShownRows; ++r) EXPECT_NE(row(down1, kShownRows - 1), row(top, r)) << r;
    EXPECT_TRUE(TextDrawnIn(down1, "无", left, first->y + (kShownRows - 1) * kRowHeight - 2, width, 6));
    EXPECT_FALSE(TextDrawnIn(down1, "织田信长", left, first->y - 4, width, kShownRows * kRowHeight));
    // Past the end nothing moves; two notches up give the list as it opened.
    for (int r = 0; r < kShownRows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row(down2, r), row(down1, r));
        EXPECT_EQ(row(back, r), row(top, r));
    }
}

}  // namespace
