// A free game on the strategic map, headless on the generated data set: the
// player clicks a town in view, says yes to the march, the days pass on the
// map until he stands on it, then he marches back to where he started. The
// saves taken on the way tell where his army stood.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/play/free_game_script.h"

namespace {

using namespace free_game;

TEST(MapTravelSession, ThePlayerMarchesToATownAndBack) {
    const uint32_t town = TownInView();
    ASSERT_LT(town, datakit::kCountryHoldings);
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int tx = country.holding_x[town], ty = country.holding_y[town];
    PlaySession session;
    // To the town: the question, yes, the march; on the town's cell the party is asked
    // whether it goes in: no, it stays on the map.
    const std::string toTown =
        Click(PixelX(tx), PixelY(ty)) + YesTo("要出发吗？") + AwaitText("要进入", kMessageWindow) + Key("0x1B", 1500);
    // And back to the empty cell where the game began (the view has not moved: both cells
    // lie inside its margins).
    const std::string back = Click(PixelX(kStartX), PixelY(kStartY)) + YesTo("要出发吗？") + "wait 20000\n";
    PlayResult run = session.Run(StartFreeGame() + SaveTo(0) + toTown + SaveTo(1) + back + SaveTo(2) + kQuitToGameMenu +
                                 kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> before = ReadSave(session, 0);
    ASSERT_EQ(before.size(), kSaveSize);
    EXPECT_EQ(before[kGameState + 11], 22);  // the map
    EXPECT_EQ(before[kArmies + 15], kStartX);
    EXPECT_EQ(before[kArmies + 16], kStartY);

    const std::vector<uint8_t> atTown = ReadSave(session, 1);
    ASSERT_EQ(atTown.size(), kSaveSize) << run.transcript;
    EXPECT_EQ(atTown[kGameState + 11], 22);  // still the map: the party did not go in
    EXPECT_EQ(atTown[kArmies + 15], tx);
    EXPECT_EQ(atTown[kArmies + 16], ty);
    EXPECT_EQ(atTown[kArmies + 0], 6);  // arrived: its order is to wait

    const std::vector<uint8_t> home = ReadSave(session, 2);
    ASSERT_EQ(home.size(), kSaveSize) << run.transcript;
    EXPECT_EQ(home[kGameState + 11], 22);
    EXPECT_EQ(home[kArmies + 15], kStartX);
    EXPECT_EQ(home[kArmies + 16], kStartY);
    EXPECT_EQ(home[kArmies + 0], 6);
}

}  // namespace
