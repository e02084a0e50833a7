// The label of the map cell under the pointer, headless on the generated data
// set: it names the town the pointer rests on, and once a window opened over
// the map has closed with the pointer elsewhere, the map shows no label left
// from before it.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"

namespace {

using namespace free_game;

TEST(MapHoverSession, AWindowClosedOverTheMapLeavesNoLabelOfTheCellThePointerLeft) {
    const uint32_t town = TownInView();
    ASSERT_LT(town, datakit::kCountryHoldings);
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int x = PixelX(country.holding_x[town]), y = PixelY(country.holding_y[town]);
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    // The pointer left for another column, and for another row of the same column.
    for (const int dx : {30, 4}) {
        SCOPED_TRACE(dx == 30 ? "another column" : "the same column");
        PlaySession session;
        // The pointer on the town; the right button's menu there, the pointer
        // moved over the menu, Esc.
        const std::string script = StartFreeGame() + "move " + at + "\nwait 800\ncapture hover.png\n" + "press " + at +
                                   " right\nwait 50\nrelease right\nwait 800\n" + "move " + std::to_string(x + dx) +
                                   " " + std::to_string(y + 40) + "\nwait 500\n" + Key("0x1B", 1000) +
                                   "capture after.png\n";
        const PlayResult run = session.Run(script + kQuitToGameMenu + kEndProgram);
        EXPECT_EQ(run.exitCode, 0) << run.transcript;

        const Rgb hover = ReadPng(session.Dir() / "hover.png");
        const Rgb after = ReadPng(session.Dir() / "after.png");
        ASSERT_EQ(hover.width, 640) << run.transcript;
        ASSERT_EQ(after.width, 640);
        EXPECT_TRUE(TextDrawnIn(hover, "所需天数", 0, 0, 624, 448)) << "the town is labelled with its days";
        EXPECT_FALSE(TextDrawnIn(after, "所需天数", 0, 0, 624, 448));
    }
}

}  // namespace
