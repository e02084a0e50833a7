// The generated world of each mode runs its whole 38 years: every day the
// full day pass, and after each day the world invariant checker. The armies
// march and the clans act; the time limit ends the game on its last day.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/random.h"
#include "simulation/day_pass.h"
#include "simulation/world_reports.h"
#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/invariants.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/town_layout.h"

namespace {

struct Table {
    const char* file;
    std::span<uint8_t> (*bytes)();
};

const Table kTables[] = {
    {"CODATA.DAT", ProvinceTableBytes}, {"TODATA.DAT", TownLayoutTableBytes}, {"JODATA.DAT", MissionKindTableBytes},
    {"MAP.DAT", MapGridBytes},          {"QLODATA.DAT", ClanTableBytes},      {"QCADATA.DAT", HoldingTableBytes},
    {"QPEDATA.DAT", PersonTableBytes},  {"QBUDATA.DAT", OfficerTableBytes},   {"QRADATA.DAT", CourtTitleTableBytes},
    {"QITDATA.DAT", ItemTableBytes},
};

class SoakTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        saved_.clear();
        for (const Table& t : kTables) saved_.emplace_back(t.bytes().begin(), t.bytes().end());
        savedGame_.assign(GameStateBytes().begin(), GameStateBytes().end());
        savedPlayer_.assign(PlayerStateBytes().begin(), PlayerStateBytes().end());
        SetReportServices({nullptr, nullptr});
        RandomSetSeedForTesting(kRandomStartSeed);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kTables); ++i)
            std::memcpy(kTables[i].bytes().data(), saved_[i].data(), saved_[i].size());
        std::memcpy(GameStateBytes().data(), savedGame_.data(), savedGame_.size());
        std::memcpy(PlayerStateBytes().data(), savedPlayer_.data(), savedPlayer_.size());
        SetReportServices(ShellReportServices());
    }

    // The generated world of the mode at the start of a game, the player in a town.
    static void LoadWorld(uint32_t mode) {
        for (const Table& t : kTables) {
            std::string name = t.file;
            if (name[0] == 'Q') name[0] = mode == 0 ? 'Q' : 'F';
            const std::vector<uint8_t> bytes = datakit::BuildDataFile(name);
            ASSERT_EQ(bytes.size(), t.bytes().size()) << name;
            std::memcpy(t.bytes().data(), bytes.data(), bytes.size());
        }
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        GameStateSetMode(mode);
        GameStateSetPlace(SCENE_TOWN);
        GameStateSetScene(SCENE_TOWN);
        GameStateSetCurrentTown(255);
        GameStateSetHost(255);
        GameStateSetDutyCountdown(255);
        GameStateSetWorkDaysLeft(255);
        PlayerStateSetHealth(200);
        ArmyGridClear();
        for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmyDisband(a);
    }

    std::vector<std::vector<uint8_t>> saved_;
    std::vector<uint8_t> savedGame_, savedPlayer_;
};

uint32_t ActiveArmies() {
    uint32_t n = 0;
    for (uint32_t a = 1; a < ARMY_COUNT; ++a) n += ArmyIsActive(a) ? 1 : 0;
    return n;
}

TEST_P(SoakTest, ThirtyEightYearsKeepTheWorldWholeAndEndAtTheTimeLimit) {
    LoadWorld(GetParam());
    uint32_t days = 0, armyDays = 0, firstOwners = 0, changedOwners = 0;
    std::vector<uint32_t> owners(HOLDING_COUNT);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) owners[h] = HoldingGetOwnerClan(h);
    firstOwners = HOLDING_COUNT;
    while (GameStateGetScene() == SCENE_TOWN && days < 38 * 360 + 1) {
        RunDayPass();
        ++days;
        armyDays += ActiveArmies() != 0;
        const std::vector<std::string> broken = CheckWorldInvariants();
        ASSERT_TRUE(broken.empty()) << "day " << days << ": " << broken.front();
    }
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) changedOwners += owners[h] != HoldingGetOwnerClan(h);
    EXPECT_EQ(days, 38u * 360u);
    EXPECT_EQ(GameStateGetYearIndex(), 38u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_GT(armyDays, 0u) << "no army marched in 38 years";
    RecordProperty("army_days", int(armyDays));
    RecordProperty("holdings_changed_hands", int(changedOwners));
    (void)firstOwners;
}

INSTANTIATE_TEST_SUITE_P(BothModes, SoakTest, ::testing::Values(0u, 1u));

}  // namespace
