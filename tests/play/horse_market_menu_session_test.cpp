// The horse dealer's menu, headless on the generated data set: it closes as
// every menu does, by its "取消" row, the right button and Esc, and so does
// the country's horse market table its survey shows, after which the menu
// is there again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/play/drawn_place.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr int kNoMissionSlot = 4;  // the historical report saves: no mission, in the lord's castle town
// The menu's place, with its rows.
constexpr int kMenuX = 16, kMenuY = 128, kMenuW = 120, kMenuH = 120;

bool MenuShown(const Rgb& shot) { return TextDrawnIn(shot, "调查马市", kMenuX, kMenuY - 8, kMenuW, kMenuH); }
bool TableShown(const Rgb& shot) { return TextDrawnIn(shot, "国顺", 88, 32, 120, 40); }

class HorseMarketMenuSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSaves(session_, "reports"));
        PlayResult run = session_.Run(LoadSlot(kNoMissionSlot) + "capture town.png\n" + kClose);
        ASSERT_EQ(run.exitCode, 0) << run.transcript;
        const std::optional<DrawnPlace> market = FindDrawn(Shot(session_, "town"), "马市", 0, 0, 88, 264);
        ASSERT_TRUE(market) << "no horse market button drawn";
        // In, the dealer (his face) clicked past his greeting until he asks: his menu.
        toMenu_ = LoadSlot(kNoMissionSlot) + ClickOn(*market, 1500) +
                  ClickUntil(43, 32, "您要做什么？", kMessageWindow) +
                  AwaitText("取消", {kMenuX, kMenuY, kMenuW, kMenuH}) + "wait 1000\ncapture menu.png\n";
        run = session_.Run(toMenu_ + kClose);
        ASSERT_EQ(run.exitCode, 0) << run.transcript;
        ASSERT_TRUE(MenuShown(Shot(session_, "menu"))) << "the dealer's menu is not shown";
        const std::optional<DrawnPlace> cancel =
            FindDrawn(Shot(session_, "menu"), "取消", kMenuX, kMenuY, kMenuW, kMenuH);
        ASSERT_TRUE(cancel) << "no cancel row drawn";
        cancelRow_ = *cancel;
    }

    // The menu opened, then `steps`, each followed by a capture STEPn.
    void Play(const std::vector<std::string>& steps) {
        std::string script = toMenu_;
        for (size_t i = 0; i < steps.size(); ++i) script += steps[i] + "capture step" + std::to_string(i) + ".png\n";
        const PlayResult run = session_.Run(script + kClose);
        ASSERT_EQ(run.exitCode, 0) << run.transcript;
    }
    Rgb Step(int i) const { return Shot(session_, "step" + std::to_string(i)); }

    PlaySession session_;
    std::string toMenu_;
    DrawnPlace cancelRow_;
};

TEST_F(HorseMarketMenuSession, TheMenuClosesByItsCancelRowTheRightButtonAndEsc) {
    const std::pair<const char*, std::string> ways[] = {
        {"the cancel row", ClickOn(cancelRow_, 1000)},
        {"the right button", Click(320, 300, true, 1000)},
        {"Esc", Key("0x1B", 1000)},
    };
    for (const auto& [way, step] : ways) {
        SCOPED_TRACE(way);
        Play({step});
        EXPECT_FALSE(MenuShown(Step(0)));
        EXPECT_FALSE(InMessageBox(Step(0), "您要做什么？"));
    }
}

TEST_F(HorseMarketMenuSession, TheSurveysTableClosesByEscAndTheMenuAfterIt) {
    // "调查马市", the first row; the price said, its page ended: the table.
    Play({Key("0x0D", 1500) + Key("0x0D", 1500), Key("0x1B", 1000), Key("0x1B", 1000)});
    EXPECT_TRUE(TableShown(Step(0)));
    EXPECT_FALSE(TableShown(Step(1)));
    EXPECT_TRUE(MenuShown(Step(1)));
    EXPECT_FALSE(MenuShown(Step(2)));
    // And the table by the right button, the menu after it by its cancel row.
    Play({Key("0x0D", 1500) + Key("0x0D", 1500), Click(320, 300, true, 1000), ClickOn(cancelRow_, 1000)});
    EXPECT_TRUE(TableShown(Step(0)));
    EXPECT_TRUE(MenuShown(Step(1)));
    EXPECT_FALSE(MenuShown(Step(2)));
}

}  // namespace
