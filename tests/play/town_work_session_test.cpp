// The foot soldier's first work in the real program, headless, from the
// story's first slot: the host hands out the town's work, the player takes
// it on in the town, and the ninja's first reminder comes over the work's
// scene in its frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/drawn_text.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;

// The work's scene on the town view, inside its frame.
constexpr int kSceneX = 246, kSceneY = 166, kSceneSide = 148;
// About one building's pixels: more than a figure's sliver at the scene's edge.
constexpr int kWorkPixels = 200;

// From the host's house out to the town: the pages ended by the clicks on the leave mark.
const std::string kOutOfAHouse = BackToTown(88, 20);
const std::string kToTheHost = TownButton("武家宅邸") + ClickOn("高木景定宅", {100, 140, 400, 200}, 2000);
// Yes to the offer, the first row given to the player himself, "决　定" by its first character, yes to the budget.
constexpr Where kWorkList{20, 90, 100, 160}, kWorkers{20, 330, 120, 40}, kWorkButtons{460, 250, 80, 30};
const std::string kWorkStarts = YesTo("现在就开始工作吗？") + ClickOn("扩建城池", kWorkList, 1500) +
                                ClickOn("苇之助", kWorkers, 1500) + ClickOn("决", kWorkButtons, 1500) +
                                YesTo("这样就可以开始工作了吗？", 300);

// The scene's pixels in neither colour of the bare street (the ground below
// the road and the road).
int WorkPixels(const Rgb& shot) {
    const uint32_t ground = ColourAt(shot, kSceneX + 70, kSceneY + kSceneSide - 4);
    const uint32_t road = ColourAt(shot, kSceneX + 70, kSceneY + 110);
    int n = 0;
    for (int y = kSceneY; y < kSceneY + kSceneSide; ++y)
        for (int x = kSceneX; x < kSceneX + kSceneSide; ++x) {
            const uint32_t c = ColourAt(shot, x, y);
            n += c != ground && c != road;
        }
    return n;
}

TEST(TownWorkSession, TheNinjasFirstReminderComesOverTheWorkInItsFrame) {
    PlaySession session;
    ASSERT_TRUE(saved_game::WriteSaves(session, "story"));
    const std::string script = kToGameMenu + LoadRow("第１章步兵苇之助") +
                               PagesUntil("原来如此，以后同为一家，请多关照。") + kOutOfAHouse +
                               AwaitText("第一章", kMessageWindow) + PastPage("把本阵从银川城移到花原城") + kToTheHost +
                               PagesUntil("接到了差事「振兴商业」。") + kOutOfAHouse + kWorkStarts +
                               AwaitText("任务的期限还剩一个月。", kMessageWindow) + "capture reminder.png\n";
    const PlayResult run = session.Run(script + saved_game::kClose);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const Rgb shot = saved_game::Shot(session, "reminder");
    ASSERT_GT(shot.width, 0);
    EXPECT_TRUE(TextDrawnIn(shot, "忍者", 156, 372, 330, 24));
    EXPECT_GE(WorkPixels(shot), kWorkPixels);
}

}  // namespace
