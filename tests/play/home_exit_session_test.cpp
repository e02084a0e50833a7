// Out of the barracks into the town, headless on the generated data set: a
// click that comes as a mouse sends it (a move, the press and the release
// queued together) while the town is being drawn, before it takes input,
// is not taken by the town's castle button under the pointer.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr int kMarkX = 20, kMarkY = 16;  // the home's leave mark, over the town's "城" button
// From the Return that ends the barracks' last page to the town's last
// frame drawn in, before its buttons take input.
constexpr int kTownDrawnIn = 546;

TEST(HomeExitSession, AClickOnTheLeaveMarkAsTheTownComesInIsNotTheCastlesButton) {
    PlaySession session;
    const std::string town = HistoricalFirstTown(session);
    ASSERT_FALSE(town.empty());
    // His home, the rest question's page, "取消": the last page, with the leave mark drawn.
    const std::string home = TownButton("武家宅邸") + ClickOn("自宅", kAnywhere, 1500) + PastPage("要休息吗？") +
                             ClickOn("取消", Where{16, 128, 160, 120}, 1500) +
                             AwaitText("还是不睡了。", kMessageWindow);
    const std::string leave = "key 0x0D\nwait " + std::to_string(kTownDrawnIn) + "\nclick " + std::to_string(kMarkX) +
                              " " + std::to_string(kMarkY) + "\nwait 2000\ncapture town.png\nwait 2000\n" +
                              "capture later.png\n";
    const PlayResult run = session.Run(town + home + leave + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    for (const char* name : {"town", "later"}) {
        SCOPED_TRACE(name);
        const Rgb after = Shot(session, name);
        EXPECT_TRUE(TextDrawnIn(after, "城", kTownButtons.x, kTownButtons.y, kTownButtons.width, 24));
        EXPECT_TRUE(
            TextDrawnIn(after, "旅馆", kTownButtons.x, kTownButtons.y, kTownButtons.width, kTownButtons.height));
        EXPECT_FALSE(InMessageBox(after, "城门守卫")) << "the gatekeeper speaks";
        EXPECT_FALSE(InMessageBox(after, "站住！这里不是你这种身份的人")) << "the gatekeeper speaks";
    }
}

}  // namespace
