// The windows a player opens on the strategic map, with the clock running:
// a menu, a number box and a yes/no question stay on screen while the timer
// ticks go by (the map waits under them), and the map animates again once
// they are closed.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/capture_png.h"
#include "tests/play/free_game_script.h"

namespace {

using namespace free_game;

std::string Capture(const std::string& name, int after = 0) {
    return "capture " + name + ".png\n" + (after > 0 ? "wait " + std::to_string(after) + "\n" : "");
}

TEST(MapWindowsSession, WindowsOnTheMapStayShownAndTheMapAnimatesAfterThem) {
    const uint32_t town = TownInView();
    ASSERT_LT(town, datakit::kCountryHoldings);
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    PlaySession session;
    // Each window is captured as it opens and again 3 s (60 ticks) later.
    const std::string menu =
        Click(60, 12, false, 300) + Capture("menu_open", 3000) + Capture("menu_late") + Key("0x1B", 800);
    // "在那里待命": message 72, then the number box.
    const std::string number =
        Click(60, 36, false, 800) + Capture("number_open", 3000) + Capture("number_late") + Key("0x1B", 800);
    // A town: its question with the yes/no box (answered no).
    const std::string question = Click(PixelX(country.holding_x[town]), PixelY(country.holding_y[town]), false, 1500) +
                                 Capture("question_open", 3000) + Capture("question_late") + Key("0x1B", 1500);
    // After them, the party's marker changes frame every 200 ms.
    const std::string after = "move 630 470\nwait 300\n" + Capture("after_0", 150) + Capture("after_1", 150) +
                              Capture("after_2", 150) + Capture("after_3");
    PlayResult run = session.Run(StartFreeGame() + Capture("map", 500) + menu + number + question + after +
                                 kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;

    const Rgb map = ReadPng(session.Dir() / "map.png");
    ASSERT_EQ(map.width, 640) << run.transcript;
    for (const char* window : {"menu", "number", "question"}) {
        SCOPED_TRACE(window);
        const Rgb open = ReadPng(session.Dir() / (std::string(window) + "_open.png"));
        const Rgb late = ReadPng(session.Dir() / (std::string(window) + "_late.png"));
        ASSERT_EQ(open.width, 640);
        ASSERT_EQ(late.width, 640);
        EXPECT_NE(open.bytes, map.bytes);   // the window is there
        EXPECT_EQ(late.bytes, open.bytes);  // and nothing was painted over it
    }
    // The menu sits at (104, 64) over the map.
    const Rgb menuOpen = ReadPng(session.Dir() / "menu_open.png");
    EXPECT_NE(menuOpen.Area(104, 64, 96, 48), map.Area(104, 64, 96, 48));

    // The party's marker (the cell's pixel - 4, 24 x 24) moves through its frames again.
    const int mx = PixelX(kStartX) - 12, my = PixelY(kStartY) - 12;
    int changes = 0;
    std::vector<uint8_t> last;
    for (int i = 0; i < 4; ++i) {
        const Rgb shot = ReadPng(session.Dir() / ("after_" + std::to_string(i) + ".png"));
        ASSERT_EQ(shot.width, 640);
        const std::vector<uint8_t> marker = shot.Area(mx, my, 24, 24);
        if (i > 0 && marker != last) ++changes;
        last = marker;
    }
    EXPECT_GE(changes, 2);
}

}  // namespace
