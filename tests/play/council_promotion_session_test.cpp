// The historical council's promotions from the council save, headless on the
// generated data set: the lord asks for a samurai general, the player's list
// of the candidates opens with the question on its page ended; 取消, clicked
// where it is drawn, closes it and he recommends nobody; the council goes on
// to the next rank's question and list, whose 取消 closes it too, and then
// to the debate.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/drawn_place.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr Where kPersonList{144, 32, 352, 272};  // where the council opens its list of the candidates
constexpr Where kCancel{400, 260, 100, 44};      // its 取消 at the bottom right

// The list's heading drawn, captured; 取消 clicked where drawn; the player's answer drawn, captured.
std::string CancelTheList(const std::string& shot) {
    return AwaitText("支持武将", kPersonList) + "wait 500\ncapture " + shot + ".png\n" + ClickOn("取", kCancel, 1500) +
           AwaitText("在下没有要推举的人。", kMessageWindow, 5000) + "capture " + shot + "_closed.png\n";
}

TEST(CouncilPromotionSession, CancelClosesEachRanksListAndTheCouncilGoesOn) {
    PlaySession session;
    ASSERT_TRUE(WriteSaves(session, "council")) << "no saves written";
    const std::string script = LoadSlot(0) + PagesUntil("有没有值得升为侍大将的人才？", 20, 1500) + Key("0x0D", 800) +
                               CancelTheList("samurai") + PagesUntil("有没有值得升为步兵大将的人才？", 20, 1500) +
                               Key("0x0D", 800) + CancelTheList("general") +
                               PagesUntil("你以为眼下应以何事为先？", 20, 1500) + "capture debate.png\n" + kClose;
    const PlayResult run = session.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    // Each list open over its rank's candidate (the seat at that rank's mark),
    // then gone from the picture under the player's answer.
    struct Level {
        const char* shot;
        const char* candidatesRank;
    };
    for (const Level& level : {Level{"samurai", "步兵大将"}, Level{"general", "步兵队长"}}) {
        const Rgb open = Shot(session, level.shot);
        EXPECT_TRUE(FindDrawn(open, level.candidatesRank, 144, 60, 300, 30)) << level.shot << ": no candidate row";
        const Rgb closed = Shot(session, std::string(level.shot) + "_closed");
        EXPECT_FALSE(FindDrawn(closed, "支持武将", 144, 32, 352, 60)) << level.shot << ": the list is still drawn";
        EXPECT_FALSE(FindDrawn(closed, "取", 400, 260, 100, 44)) << level.shot << ": its 取消 is still drawn";
    }
    EXPECT_TRUE(InMessageBox(Shot(session, "debate"), "你以为眼下应以何事为先？"));
}

}  // namespace
