// The generated country met as a new game meets it: the world files written
// by datakit, read by the new-game loader of each scenario, then a year of
// the armies, the clan of the day and the lords on it. The claims of the
// generator hold on the loaded tables, and the clans go to war.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/random.h"
#include "simulation/world_reports.h"
#include "tests/simulation/world_year.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/army_grid.h"
#include "world/invariants.h"
#include "world/new_game.h"

namespace {

class GeneratedWorldTest : public datakit_test::DatakitTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        SetReportServices({nullptr, nullptr});
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
        ASSERT_TRUE(LoadScenarioWorld(GetParam()).ok());
        SetStartDateAndPlace();
        ArmyGridRebuild();
    }
    void TearDown() override {
        SetReportServices(ShellReportServices());
        DatakitTest::TearDown();
    }
    uint32_t StartYear() const { return GetParam() == 0 ? 0 : 16; }
};

// Cells reached from (x, y) by marching over open exits.
std::vector<uint8_t> Marches(uint32_t x, uint32_t y) {
    static const int kDx[4] = {0, 0, -1, 1}, kDy[4] = {-1, 1, 0, 0};
    std::vector<uint8_t> seen(MAP_CELLS, 0);
    std::vector<uint32_t> wave{MapCellIndex(x, y)};
    seen[wave[0]] = 1;
    for (size_t i = 0; i < wave.size(); ++i) {
        uint32_t cx = wave[i] % MAP_WIDTH, cy = wave[i] / MAP_WIDTH;
        for (uint32_t d = 0; d < 4; ++d) {
            uint32_t nx = cx + static_cast<uint32_t>(kDx[d]), ny = cy + static_cast<uint32_t>(kDy[d]);
            if (!MapGridCellValid(nx, ny) || !MapGridCanExit(cx, cy, d)) continue;
            uint32_t n = MapCellIndex(nx, ny);
            if (!seen[n]) {
                seen[n] = 1;
                wave.push_back(n);
            }
        }
    }
    return seen;
}

TEST_P(GeneratedWorldTest, TheLoadedScenarioKeepsTheGeneratorsClaims) {
    EXPECT_EQ(GameStateGetMode(), GetParam());
    EXPECT_EQ(GameStateGetYearIndex(), StartYear());
    // Names of their own: only the player (and in the first scenario his wife) go by the player block's names.
    std::map<std::string, uint32_t> seen;
    for (uint32_t p = GetParam() == 0 ? 2 : 1; p < PERSON_COUNT; ++p) {
        auto [it, fresh] = seen.emplace(PersonGetFullName(p), p);
        EXPECT_TRUE(fresh) << "persons " << it->second << " and " << p << " share a name";
    }
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        EXPECT_GT(OfficerGetDeathYear(o), StartYear() + 1) << "officer " << o << " is due to die";
    // Every holding is a march from every other.
    std::vector<uint8_t> reach = Marches(HoldingGetMapX(0), HoldingGetMapY(0));
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        EXPECT_TRUE(reach[MapCellIndex(HoldingGetMapX(h), HoldingGetMapY(h))]) << "holding " << h;
    for (const std::string& line : CheckWorldInvariants()) ADD_FAILURE() << line;
}

TEST_P(GeneratedWorldTest, ClansGoToWarWithinAYear) {
    // The days pass outside the map scene, which moves its armies itself.
    GameStateSetScene(SCENE_WORLD_STEP);
    const world_year::YearTally year = world_year::RunYear();
    EXPECT_EQ(year.broken, "");
    EXPECT_GT(year.armyDays, 0u);
    EXPECT_GT(year.siegeDays, 0u);
    EXPECT_GT(year.taken, 0u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GeneratedWorldTest, ::testing::Values(0u, 1u),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
