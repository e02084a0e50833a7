// The status bar of the town screens and the map: date, health bar, place,
// money and the mission box.
#include <gtest/gtest.h>

#include "shell/screen_window.h"
#include "simulation/map_screen.h"
#include "tests/town/town_fixture.h"
#include "town/status_bar.h"
#include "world/army.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

// The cases fit a bar that grows in steps of two pixels, health * 52 / 200 doubled: 199 gives 51
// and so 102, not 103, and 1 gives 0.
TEST(HealthBar, LengthOfHealth) {
    const uint32_t cases[][2] = {{200, 104}, {100, 52}, {199, 102}, {1, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(HealthBarLength(c[0]), c[1]) << c[0];
}

class StatusBarTest : public TownTest {
protected:
    // The text log starts afresh with each drawing, so TextAt cannot find text left by an earlier
    // one.
    void Draw() {
        StartTextLog();
        DrawStatusBar(theScreenWindow, town);
    }
    // The colours of row y of the health bar, x 0-111 past its start.
    std::vector<uint8_t> HealthRow(int y) const { return Area(352 + 176, y, 112, 1); }
};

// The bar drawn at health 0 serves as the background. Painting 104 pixels over a copy of it and
// comparing all 112 also shows that the 8 pixels past the full bar stay untouched.
TEST_F(StatusBarTest, HealthBarRowsByHealthAndIllness) {
    PlayerStateSetHealth(0);
    Draw();
    const std::vector<uint8_t> empty = HealthRow(6);
    PlayerStateSetHealth(200);
    Draw();
    std::vector<uint8_t> full = empty;
    std::fill(full.begin(), full.begin() + 104, uint8_t(43));
    EXPECT_EQ(HealthRow(6), full);
    PlayerStateSetHealth(100);
    PersonSetIll(0, 1);
    Draw();
    const std::vector<uint8_t> ill = HealthRow(7);
    EXPECT_EQ(std::count(ill.begin(), ill.begin() + 52, uint8_t(29)), 52);
    // Health 100 fills pixels 0 to 51, so pixel 52 is the first one past the bar.
    EXPECT_NE(ill[52], 29);
}

// Month and day are stored from 0 and shown from 1, so 10 and 4 appear as 11 and 5; year index 2
// appears as 1562. Money is shown a hundredfold with the last three digits set apart: 12345
// becomes 1234 and 500.
TEST_F(StatusBarTest, DateTownAndMoney) {
    GameStateSetYearIndex(2);
    GameStateSetMonth(10);
    GameStateSetDay(4);
    PlayerStateSetMoney(12345);
    Draw();
    EXPECT_EQ(TextAt(360, 6),
              "1562\xA1\x40"
              "11\xA1\x40 5\xA1\x40");
    char label[16];
    // The label is padded on the left to ten bytes, as the bar right-aligns it.
    std::snprintf(label, sizeof label, "%10s", HoldingGetLabel(town, 1));
    EXPECT_EQ(TextAt(392, 26), label);
    EXPECT_EQ(TextAt(528, 26),
              "  1234\xA1\x40"
              "500");
    EXPECT_EQ(TextAt(552, 56), "");  // no mission
}

// On the map the place comes from the square of army 0, not from the town passed to Draw. Place
// and money both move 16 pixels left, from 392 to 376 and from 528 to 512. Money 7 shows the
// padding: 0 thousands, then 700.
TEST_F(StatusBarTest, TheMapShowsTheProvinceUnderTheArmyFurtherLeft) {
    GameStateSetScene(SCENE_MAP);
    ArmySetX(0, HoldingGetMapX(town));
    ArmySetY(0, HoldingGetMapY(town));
    PlayerStateSetMoney(7);
    Draw();
    const uint32_t province = MapGridGetProvince(HoldingGetMapX(town), HoldingGetMapY(town));
    EXPECT_EQ(TextAt(376, 26), std::string(ProvinceGetName(province)) + "国");
    EXPECT_EQ(TextAt(512, 26),
              "     0\xA1\x40"
              "700");
}

TEST_F(StatusBarTest, TheMapDrawsTheBarThroughItsHook) {
    // An ASSERT, because calling through a null hook would crash the test run.
    ASSERT_NE(MapStatusBarPainter, nullptr);
    GameStateSetScene(SCENE_MAP);
    PlayerStateSetMoney(12345);
    StartTextLog();
    MapStatusBarPainter(theScreenWindow);
    EXPECT_EQ(TextAt(512, 26),
              "  1234\xA1\x40"
              "500");
}

// The stored count includes the current day, so the box shows one less: 5 stored gives 4 days
// left. 0 means overdue, 1 the final day, and 13680 no limit, with 13679 the last value shown as a
// number.
TEST_F(StatusBarTest, MissionBoxWithTheDaysLeft) {
    OfficerSetMissionKind(0, 4);
    const struct {
        uint32_t days;
        int x;
        const char* text;
    } cases[] = {{0, 560, "过期"},
                 {1, 552, "期限截止日"},
                 {5, 552, "剩余   4天"},
                 {13679, 552, "剩余13678天"},
                 {13680, 568, "无期限"}};
    for (const auto& c : cases) {
        OfficerSetMissionDaysLeft(0, c.days);
        Draw();
        EXPECT_EQ(TextAt(552, 56), MissionKindGetName(4));
        EXPECT_EQ(TextAt(c.x, 80), c.text) << c.days;
    }
    // The box covers x 544 to 639 and y 48 to 103, both ends included. The two misses lie one
    // pixel outside its left and lower edges.
    EXPECT_TRUE(InMissionBox(544, 48));
    EXPECT_TRUE(InMissionBox(639, 103));
    EXPECT_FALSE(InMissionBox(543, 60));
    EXPECT_FALSE(InMissionBox(600, 104));
}

}  // namespace
