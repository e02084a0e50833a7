// Breaking off town work, headless on the generated data set: the click that
// ends the ninja's page, and one more after it, leave the work running; a
// held button asks whether to stop, and both questions' boxes stand by the
// pointer clear of their words, which stay whole on screen.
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

constexpr int kFarmingSlot = 0;  // the work saves: farming in its town
constexpr Where kDate{352, 0, 180, 24};
// Over the message window's first line, where the stop question is printed.
constexpr int kPointerX = 200, kPointerY = 385;

std::string Press(int held) {
    return "move " + std::to_string(kPointerX) + " " + std::to_string(kPointerY) + "\nwait 300\npress " +
           std::to_string(kPointerX) + " " + std::to_string(kPointerY) + "\nwait " + std::to_string(held) +
           "\nrelease\n";
}

// True when the box leaves the lines drawn from (x, y) to the text box's right edge uncovered.
bool BoxClearOf(const DrawnPlace& box, int top, int bottom) {
    return RectIntersect(Rect{{box.x, box.y}, {80, 56}}, Rect{{160, top}, {320, bottom - top}}).IsEmpty();
}

TEST(TownWorkStopSession, PagesSpendTheirClicksAndAHeldButtonAsksOverItsWords) {
    PlaySession session;
    ASSERT_TRUE(WriteSaves(session, "work"));
    // The work taken: "耕作" for 原田直兴 (the list's second row), "决定", yes: the days run.
    const std::string work = LoadSlot(kFarmingSlot) + YesTo("现在就开始工作吗？") + ClickOn("耕作", kAnywhere, 1500) +
                             ClickOn("原田直兴", kAnywhere, 1500) + ClickOn("决", kAnywhere, 1500) + Key("0x0D", 300);
    // The ninja's report: a click ends it; one click more, already released
    // when the days look: the days go on.
    const std::string pages = AwaitText("禀报", kMessageWindow, 120000) + "wait 500\n" + Press(150) + "wait 250\n" +
                              "click " + std::to_string(kPointerX) + " " + std::to_string(kPointerY) +
                              "\nwait 300\ncapture after_click.png\nwait 2500\ncapture later.png\n";
    // The button held: the first question, yes; the second, captured, no.
    const std::string stop = Press(1500) + AwaitText("要中止工作吗？", kMessageWindow, 5000) +
                             "wait 500\ncapture ask.png\nkey 0x0D\n" +
                             AwaitText("真的要中止吗？", kMessageWindow, 5000) +
                             "wait 500\ncapture sure.png\nkey 0x1B\nwait 3000\ncapture resumed.png\n";
    const PlayResult run = session.Run(work + pages + stop + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    // After the page and the extra click: no question, the days pass.
    const Rgb afterClick = Shot(session, "after_click"), later = Shot(session, "later");
    EXPECT_FALSE(InMessageBox(afterClick, "要中止工作吗？"));
    EXPECT_FALSE(InMessageBox(later, "要中止工作吗？"));
    EXPECT_NE(afterClick.Area(kDate.x, kDate.y, kDate.width, kDate.height),
              later.Area(kDate.x, kDate.y, kDate.width, kDate.height));

    // Each question whole, its box by the pointer and clear of its lines.
    const Rgb ask = Shot(session, "ask"), sure = Shot(session, "sure");
    const std::optional<DrawnPlace> asked = FindDrawn(ask, "要中止工作吗？", 156, 372, 40, 12);
    ASSERT_TRUE(asked);
    const std::optional<DrawnPlace> askBox = FindYesNoBox(ask);
    ASSERT_TRUE(askBox);
    EXPECT_TRUE(BoxClearOf(*askBox, asked->y, asked->y + 16));
    const std::optional<DrawnPlace> really = FindDrawn(sure, "真的要中止吗？", 156, 372, 40, 12);
    const std::optional<DrawnPlace> kept = FindDrawn(sure, "到现在为止的成果会保留下来。", 156, 392, 40, 12);
    ASSERT_TRUE(really);
    ASSERT_TRUE(kept) << "the second line is covered";
    const std::optional<DrawnPlace> sureBox = FindYesNoBox(sure);
    ASSERT_TRUE(sureBox);
    EXPECT_TRUE(BoxClearOf(*sureBox, really->y, kept->y + 16));
    for (const DrawnPlace& box : {*askBox, *sureBox}) {
        EXPECT_LE(std::abs(box.x + 24 - kPointerX) + std::abs(box.y + 32 - kPointerY), 80) << box.x << "," << box.y;
    }
    // No to the second: the work goes on.
    EXPECT_NE(sure.Area(kDate.x, kDate.y, kDate.width, kDate.height),
              Shot(session, "resumed").Area(kDate.x, kDate.y, kDate.width, kDate.height));
}

}  // namespace
