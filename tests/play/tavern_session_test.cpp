// The tavern of the historical story's first town, headless: the hostess
// pours a cup, he drinks it under his own face, and her next question is
// asked with his face gone, as her first was.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr int kFacePanelX = 176, kFacePanelY = 120, kFacePanelW = 288, kFacePanelH = 248;

// True when the two captures show the same pixels in the large face's panel.
bool SameFacePanel(const Rgb& a, const Rgb& b) {
    for (int y = kFacePanelY; y < kFacePanelY + kFacePanelH; ++y)
        for (int x = kFacePanelX; x < kFacePanelX + kFacePanelW; ++x)
            if (ColourAt(a, x, y) != ColourAt(b, x, y)) return false;
    return true;
}

TEST(TavernSession, TheHostessAsksAgainWithoutTheDrinkersFace) {
    PlaySession session;
    const std::string toTown = HistoricalFirstTown(session);
    ASSERT_FALSE(toTown.empty()) << "no saves written";
    // Her greeting ended by the clicks on her face that open her menu; "喝酒";
    // her price asked (captured), yes; his cup (captured); her second question
    // (captured), no; out by the leave mark.
    const std::string script = toTown + TownButton("酒馆") + ClickUntil(43, 32, "喝酒", kAnywhere, 10, 1500) +
                               ClickOn("喝酒", kAnywhere, 1500) + PagesUntil("要来一杯吗？") + "capture first.png\n" +
                               Key("0x0D", 1500) + PagesUntil("嗯，好酒！") + "capture cup.png\n" +
                               PagesUntil("再来一杯吗？") + "capture again.png\n" + Key("0x1B", 1500) +
                               BackToTown(200, 20) + kQuitToGameMenu + kEndProgram;
    const PlayResult run = session.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
    const Rgb first = Shot(session, "first"), cup = Shot(session, "cup"), again = Shot(session, "again");
    EXPECT_TRUE(InMessageBox(again, "再来一杯吗？"));
    EXPECT_FALSE(SameFacePanel(first, cup));  // his face over the tavern while he drinks
    EXPECT_TRUE(SameFacePanel(first, again));
}

}  // namespace
