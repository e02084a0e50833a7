// The map screen's own rules: the days shown for a cell, the hover text
// (drawn without touching the random generator) and the pop-up's save area.
#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "simulation/map_machine.h"
#include "simulation/map_peddler.h"
#include "simulation/map_screen.h"
#include "tests/simulation/armies_fixture.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

class MapScreenRulesTest : public ArmiesTest {};

TEST_F(MapScreenRulesTest, AnUnenteredCellShowsTheDaysToTheCellBeforeIt) {
    uint16_t* days = TravelDaysGrid();
    std::fill(days, days + MAP_CELLS, uint16_t(0xFFFF));
    days[MapCellIndex(5, 4)] = 7;  // north of (5, 5)
    days[MapCellIndex(6, 5)] = 3;  // east
    days[MapCellIndex(5, 5)] = 0xFFFF;
    EXPECT_EQ(MapTravelDaysToCell(5, 5), 3u);
    ClearExit(5, 5, MAP_CELL_EXIT_EAST);  // only the exits of the cell itself count
    EXPECT_EQ(MapTravelDaysToCell(5, 5), 7u);
    days[MapCellIndex(5, 5)] = 12;
    EXPECT_EQ(MapTravelDaysToCell(5, 5), 12u);
    EXPECT_EQ(MapTravelDaysToCell(30, 30), 0xFFFFu);  // nothing around reached
}

TEST_F(MapScreenRulesTest, HoverTakesTheLowestHoldingWithoutADraw) {
    PlaceHolding(7, 3, 3, HOLDING_CASTLE, CLAN_NONE);
    PlaceHolding(4, 3, 3, HOLDING_TEMPLE, CLAN_NONE);
    const uint32_t seed = RandomGetSeed();
    EXPECT_EQ(MapHoverHolding(3, 3), 4u);
    EXPECT_EQ(MapHoverHolding(9, 9), uint32_t(HOLDING_NONE));
    char text[256];
    MapHoverText(3, 3, 4, 255, 0, text, sizeof text);
    EXPECT_EQ(RandomGetSeed(), seed);
    const std::string shown(text);
    EXPECT_EQ(shown.rfind(std::string(ProvinceGetName(0)) + "国", 0), 0u);
    EXPECT_NE(shown.find("空地"), std::string::npos);  // no owner
}

TEST_F(MapScreenRulesTest, InBattleIsShownInColourTwo) {
    const std::string inBattle = "\033C2战斗中\033C0";
    PlaceHolding(4, 3, 3, HOLDING_CASTLE, CLAN_NONE);
    MakeArmy(1, CLAN_NONE, 3, 3, 300, 0);
    char text[256];
    MapHoverText(3, 3, 4, 1, 0, text, sizeof text);
    EXPECT_EQ(std::string(text).find("战斗中"), std::string::npos);
    HoldingSetInBattle(4, 1);
    ArmySetPhase(1, 1);
    MapHoverText(3, 3, 4, 1, 0, text, sizeof text);
    const std::string shown(text);
    const size_t first = shown.find(inBattle);
    ASSERT_NE(first, std::string::npos);  // after the holding
    const size_t second = shown.find(inBattle, first + inBattle.size());
    ASSERT_NE(second, std::string::npos);  // after the army
    EXPECT_EQ(shown.find("战斗中", second + inBattle.size()), std::string::npos);
}

TEST_F(MapScreenRulesTest, DaysLineAndUnreachableCells) {
    MakeArmy(0, CLAN_NONE, 2, 2, 0, 0);  // the player's party
    uint16_t* days = TravelDaysGrid();
    std::fill(days, days + MAP_CELLS, uint16_t(0xFFFF));
    days[MapCellIndex(4, 2)] = 5;
    char text[256];
    MapHoverText(4, 2, 255, 255, 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("所需天数 5天 "), std::string::npos);
    days[MapCellIndex(4, 2)] = 25;
    MapHoverText(4, 2, 255, 255, 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("所需天数 25天"), std::string::npos);
    EXPECT_EQ(std::string(text).find("所需天数 25天 "), std::string::npos);
    MapHoverText(9, 9, 255, 255, 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("不可能到达"), std::string::npos);
}

// The peddler: no draw at all for an army with troops or a player short of
// 1,000; one draw of 100 otherwise, and nothing more when it is not 0.
TEST_F(MapScreenRulesTest, PeddlerComesOnlyToARichPartyByChance) {
    MakeArmy(0, CLAN_NONE, 2, 2, 500, 0);
    PlayerStateSetMoney(5000);
    uint32_t seed = RandomGetSeed();
    MapPeddlerEncounter();
    EXPECT_EQ(RandomGetSeed(), seed);  // an army
    ArmySetTroops(0, 0);
    PlayerStateSetMoney(999);
    MapPeddlerEncounter();
    EXPECT_EQ(RandomGetSeed(), seed);  // too poor
    PlayerStateSetMoney(1000);
    // A seed whose first Random(100) is not 0: exactly that one draw.
    while (PeekDraws({100})[0] == 0) Random(7);
    seed = RandomGetSeed();
    Random(100);
    const uint32_t afterOne = RandomGetSeed();
    RandomSetSeedForTesting(seed);
    MapPeddlerEncounter();
    EXPECT_EQ(RandomGetSeed(), afterOne);
    EXPECT_EQ(PlayerStateGetMoney(), 1000u);
}

TEST_F(MapScreenRulesTest, PeddlerWareIsAnUnownedUnappraisedItemOfTheFirstClasses) {
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        ItemSetOwner(i, 0);
        ItemSetCount(i, 0);
    }
    EXPECT_EQ(PeddlerPickItem(), ITEM_NONE);
    uint32_t ware = 0;
    while (ware < ITEM_COUNT && ItemGetClass(ware) > 3) ++ware;
    ASSERT_LT(ware, ITEM_COUNT);
    ItemSetOwner(ware, 255);
    ItemSetAppraised(ware, 0);
    EXPECT_EQ(PeddlerPickItem(), ware);
    ItemSetCount(ware, 1);  // somebody holds it already
    EXPECT_EQ(PeddlerPickItem(), ITEM_NONE);
    ItemSetCount(ware, 0);
    ItemSetAppraised(ware, 1);
    EXPECT_EQ(PeddlerPickItem(), ITEM_NONE);
}

TEST(MapScreenPopup, SaveAreaHoldsFourLinesOfFortyTwoBytes) {
    // (8w + 32) x 16 (lines + 2) for w = 42 and four lines; the old 32,832 could not.
    EXPECT_EQ(kMapPopupSaveBytes, 35328u);
    EXPECT_GT(kMapPopupSaveBytes, 32832u);
}

}  // namespace
