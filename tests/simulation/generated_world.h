// The generated world of a mode loaded into the tables at the start of a
// game, the player in a town; every table, the game state and the player
// block are put back after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/random.h"
#include "simulation/world_reports.h"
#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/town_layout.h"

namespace generated_world {

struct Table {
    const char* file;
    std::span<uint8_t> (*bytes)();
};

inline const Table kTables[] = {
    {"CODATA.DAT", ProvinceTableBytes}, {"TODATA.DAT", TownLayoutTableBytes}, {"JODATA.DAT", MissionKindTableBytes},
    {"MAP.DAT", MapGridBytes},          {"QLODATA.DAT", ClanTableBytes},      {"QCADATA.DAT", HoldingTableBytes},
    {"QPEDATA.DAT", PersonTableBytes},  {"QBUDATA.DAT", OfficerTableBytes},   {"QRADATA.DAT", CourtTitleTableBytes},
    {"QITDATA.DAT", ItemTableBytes},
};

class GeneratedWorldTest : public ::testing::TestWithParam<uint32_t> {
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

}  // namespace generated_world
