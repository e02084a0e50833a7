// A year of the generated world of each mode on the map, compared with the
// reference: the save blocks (every world table, the game state and the
// player block) are hashed before and after 360 map days, table by table. A
// change of a draw's order, a formula or a step shows as the first table that
// differs.
//
// The coverage story is loaded, its first stage open as the town left it;
// the player's army stands before a holding of another clan and lays siege to
// it, so the year starts with a hand-over to the battle scene. The battle's
// own part is not run: its result (undecided) is written as the battle scene
// would, and the map takes up the year from the saved state, the player
// waiting day by day while the other armies march. After the year the date
// is moved to the last day of year index 37: the next day ends the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "simulation/day_pass.h"
#include "simulation/event_file.h"
#include "simulation/events.h"
#include "simulation/map_machine.h"
#include "tests/simulation/coverage_stories.h"
#include "tests/simulation/generated_world_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/army_grid.h"
#include "world/clan.h"

namespace {

constexpr uint32_t kYearDays = 360;
constexpr uint32_t kStageValue = 10;  // story value of the first stage: 1 open, 2 turned
constexpr uint32_t kUndecided = 2;

struct SaveBlock {
    const char* name;
    std::span<uint8_t> (*bytes)();
};

const SaveBlock kBlocks[] = {
    {"game state", GameStateBytes},         {"player", PlayerStateBytes},  {"clans", ClanTableBytes},
    {"holdings", HoldingTableBytes},        {"persons", PersonTableBytes}, {"officers", OfficerTableBytes},
    {"court titles", CourtTitleTableBytes}, {"items", ItemTableBytes},     {"armies", ArmyTableBytes},
    {"provinces", ProvinceTableBytes},
};
constexpr size_t kBlockCount = std::size(kBlocks);

uint64_t Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

std::vector<uint64_t> Hashes() {
    std::vector<uint64_t> out;
    for (const SaveBlock& b : kBlocks) out.push_back(Fnv1a(b.bytes()));
    return out;
}

class GoldenRunTest : public generated_world::GeneratedWorldTest {
protected:
    void SetUp() override {
        GeneratedWorldTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("golden_run_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        savedPass_ = GetMapDayPass();
        days_ = 0;
        atTheEnding_.clear();
        SetMapDayPass({savedPass_.armiesDailyStep,
                       [] {
                           ++days_;
                           SceneDayEnd();
                           if (GameStateGetScene() == SCENE_GAME_MENU && atTheEnding_.empty()) atTheEnding_ = Hashes();
                       },
                       savedPass_.dayBegin, savedPass_.worldStep, nullptr});
    }
    void TearDown() override {
        SetMapDayPass(savedPass_);
        theMapState = MapState{};
        MapClearSavedMode();
        ForgetEventChunk();
        EventSuppressFlag = 0;
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
        GeneratedWorldTest::TearDown();
    }

    // The coverage story of the mode, its first stage open.
    static void LoadStory(uint32_t mode) {
        std::string error;
        ASSERT_TRUE(datakit::WriteFileBytes(".", EventFileName(), event_test::BuildCoverageEventFile(mode), &error))
            << error;
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        LoadEventChunk();
        GameStateSetForcedEvent(255);
        GameStateSetStoryValue(kStageValue, 1);
    }

    // The player's army of 3000 men, led by him for the clan of holding 0,
    // on a free land cell beside the first holding of another clan; that
    // holding, or HOLDING_COUNT when there is none.
    static uint32_t ArmyBeforeAHolding() {
        const uint32_t clan = HoldingGetOwnerClan(0);
        for (uint32_t h = 1; h < HOLDING_COUNT; ++h) {
            const uint32_t owner = HoldingGetOwnerClan(h);
            if (!ClanIdValid(owner) || owner == clan) continue;
            const uint32_t hx = HoldingGetMapX(h), hy = HoldingGetMapY(h);
            for (uint32_t d = 0; d < 4; ++d) {
                uint32_t x = hx, y = hy;
                MapStepDirection(&x, &y, d);
                if (!MapGridCellValid(x, y) || MapGridGetProvince(x, y) >= PROVINCE_NONE) continue;
                bool taken = false;
                for (uint32_t o = 0; o < HOLDING_COUNT; ++o) taken |= HoldingGetMapX(o) == x && HoldingGetMapY(o) == y;
                if (taken) continue;
                OfficerSetClan(0, clan);
                PersonSetInArmy(0, 1);
                ArmySetClan(0, clan);
                ArmySetCommander(0, 0, 0);
                ArmySetTroops(0, 3000);
                ArmySetRice(0, 100000);
                ArmySetMorale(0, 80);
                ArmySetHomeHolding(0, 0);
                ArmySetOrderKind(0, ARMY_ORDER_WAIT);
                ArmySetX(0, x);
                ArmySetY(0, y);
                ArmyGridRebuild();
                return h;
            }
        }
        return HOLDING_COUNT;
    }

    // Map ticks until `days` map days have passed or the map is left for
    // another scene than the battle. Each hand-over to the battle scene is
    // counted and answered with an undecided result; whenever the player's
    // army stands idle he waits for the rest of the days.
    void RunMapDays(uint32_t days) {
        MapState& s = theMapState;
        const uint32_t end = days_ + days;
        for (uint32_t tick = 0; days_ < end && tick < 200 * days; ++tick) {
            if (s.mode == MAP_IDLE) {
                s.mode = s.returnMode = MAP_WAIT_DAYS;
                s.waitDays = end - days_;
            }
            MapMachineTick();
            if (s.mode != MAP_LEAVE) continue;
            if (GameStateGetScene() != SCENE_BATTLE) return;
            handOvers_.push_back({SavedMapMode, GameStateGetWorkDaysLeft(), ArmyGetPhase(0)});
            ArmySetEngagement(0, kUndecided);
            GameStateSetScene(SCENE_MAP);
            MapRestoreSavedMode();
        }
    }

    struct HandOver {
        uint32_t savedMode, workDays, phase;
        bool operator==(const HandOver&) const = default;
    };
    std::vector<HandOver> handOvers_;
    static inline uint32_t days_ = 0;
    static inline std::vector<uint64_t> atTheEnding_;  // the save blocks as the day end ended the game

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
    MapDayPass savedPass_{};
};

struct Reference {
    uint64_t before[kBlockCount];
    uint64_t after[kBlockCount];
};

// Hashes of the reference run, mode 0 and mode 1.
const Reference kReference[2] = {
#include "tests/simulation/golden_run_reference.inc"
};

void ExpectBlocks(const uint64_t (&expected)[kBlockCount], const char* when, bool print) {
    for (size_t i = 0; i < kBlockCount; ++i) {
        const uint64_t actual = Fnv1a(kBlocks[i].bytes());
        if (print) std::printf("0x%016llXull,\n", static_cast<unsigned long long>(actual));
        EXPECT_EQ(actual, expected[i]) << kBlocks[i].name << " " << when;
    }
}

TEST_P(GoldenRunTest, AYearOnTheMapMatchesTheReferenceTableByTable) {
    const uint32_t mode = GetParam();
    LoadWorld(mode);
    LoadStory(mode);
    GameStateSetPlace(SCENE_MAP);
    GameStateSetScene(SCENE_MAP);
    const uint32_t target = ArmyBeforeAHolding();
    ASSERT_LT(target, HOLDING_COUNT);
    const bool print = std::getenv("ORVANE3_GOLDEN_PRINT") != nullptr;
    ExpectBlocks(kReference[mode].before, "at the start", print);

    // The player lays siege: the marker blinks, then the battle scene takes over.
    theMapState = MapState{};
    MapClearSavedMode();
    theMapState.mode = MAP_SIEGE_START;
    theMapState.current = 0;
    theMapState.other = target;
    MapStartMarker(0, MapDirectionToHolding(0, target));
    RunMapDays(kYearDays);
    EXPECT_EQ(days_, kYearDays);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetYearIndex(), 1u);
    ASSERT_FALSE(handOvers_.empty());
    EXPECT_EQ(handOvers_.front(), (HandOver{MAP_SIEGE_DONE, 90, 2}));
    EXPECT_EQ(HoldingIsInBattle(target), 0u) << "the undecided siege is lifted";
    // The first stage turned at the first day begin and started chapter 1.
    EXPECT_EQ(GameStateGetStoryValue(kStageValue), 2u);
    EXPECT_EQ(GameStateGetChapter(), 1u);
    ExpectBlocks(kReference[mode].after, "after a year", print);

    // The time limit: the map is left for the game menu and nothing moves after.
    GameStateSetYearIndex(37);
    GameStateSetMonth(11);
    GameStateSetDay(29);
    RunMapDays(2);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(GameStateGetYearIndex(), 38u);
    EXPECT_EQ(theMapState.mode, uint32_t(MAP_LEAVE));
    const uint32_t day = days_;
    for (int i = 0; i < 50; ++i) MapMachineTick();
    EXPECT_EQ(days_, day);
    EXPECT_EQ(Hashes(), atTheEnding_) << "something ran after the ending";
}

INSTANTIATE_TEST_SUITE_P(BothModes, GoldenRunTest, ::testing::Values(0u, 1u));

}  // namespace
