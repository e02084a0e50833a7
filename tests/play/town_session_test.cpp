// A free game, headless on the generated data set: the party marches to a
// town in view and goes in; in the castle town the town is known and
// visited, the first place is entered and left by its leave mark, a right
// click's menu saves the game, "出城" puts the party back on the map at the
// town's cell. The saves taken in the town and on the map
// tell what the world became.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/free_game_script.h"
#include "tools/datakit/layouts.h"
#include "world/save_file.h"

namespace {

using namespace free_game;

constexpr size_t kHoldingSize = 57;

TEST(TownSession, ThePartyEntersATownAndLeavesItForTheMap) {
    const uint32_t town = TownInView();
    ASSERT_LT(town, datakit::kCountryHoldings);
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int tx = country.holding_x[town], ty = country.holding_y[town];
    const datakit::StaticWorld world = datakit::GenerateStaticWorld();
    const datakit::ScenarioWorld free = datakit::GenerateScenario(1);
    const uint32_t layout = free.holdings.Get(town, datakit::holding::kTownLayout);

    PlaySession session;
    // To the town and in: the march question, the days on the map, "要进入…吗？" yes,
    // the story's pages there.
    const std::string toTown = Click(PixelX(tx), PixelY(ty)) + YesTo("要出发吗？") +
                               AwaitText("要进入", kMessageWindow) + Key("0x0D", 3000) + PastTheStoryPages();
    // In the town: the first place's button (a market town's rice shop), and out of it by the leave mark
    // beside the keeper; saved from the general menu, then "出城" and the story's
    // pages on the map.
    // The keeper's greeting pages are ended by the clicks on the leave mark.
    const std::string firstPlace = TownButton("米店", 3000) + BackToTown(100, 32);
    const std::string leave = TownButton("出城", 3000) + PastTheStoryPages();
    PlayResult run = session.Run(StartFreeGame() + toTown + firstPlace + SaveTo(0, 620, 460) + leave +
                                 SaveTo(1, PixelX(tx) + 40, PixelY(ty) + 40) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> inTown = ReadSave(session, 0);
    ASSERT_EQ(inTown.size(), SAVE_FILE_SIZE) << run.transcript;
    const uint8_t* game = &inTown[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[11], 21);   // the scene: the castle town
    EXPECT_EQ(game[7], 21);    // the place
    EXPECT_EQ(game[6], town);  // the current town
    // The first place was visited: its keeper stood in the first face cell.
    const uint32_t first = world.town_layouts.GetByte(layout, datakit::town_layout::kFacilities, 0);
    EXPECT_EQ(first, 1u);                        // a market town's rice shop
    EXPECT_EQ(game[123] | game[124] << 8, 251);  // the rice dealer
    const uint8_t* holding = &inTown[SAVE_OFF_HOLDINGS + kHoldingSize * town];
    EXPECT_EQ(holding[17] & 0x03, 3);                           // the intelligence is fresh
    EXPECT_EQ(holding[17] & 0x0C, 0x04);                        // the town is known
    EXPECT_TRUE(((holding[47] | holding[48] << 8) >> 13) & 1);  // visited

    const std::vector<uint8_t> onMap = ReadSave(session, 1);
    ASSERT_EQ(onMap.size(), SAVE_FILE_SIZE) << run.transcript;
    EXPECT_EQ(onMap[SAVE_OFF_GAME_STATE + 11], 22);  // the map
    // (The town it left is not asked: the map's own story sends the player home.)
    const uint8_t* army = &onMap[SAVE_OFF_ARMIES];
    EXPECT_EQ(army[15], tx);  // the party stands on the town's cell
    EXPECT_EQ(army[16], ty);
    EXPECT_EQ(army[0], 6);  // waiting
}

}  // namespace
