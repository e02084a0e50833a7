// Shared by the datakit tests: a scratch folder made current for the test,
// and a snapshot of every world table that the data files fill, put back at
// the end so that other tests see the tables as they were.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "world/army.h"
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

namespace datakit_test {

// The world tables by the file that fills them.
struct WorldTable {
    const char* file;
    std::span<uint8_t> (*bytes)();
};

inline const WorldTable kStaticTables[] = {
    {"CODATA.DAT", ProvinceTableBytes},
    {"TODATA.DAT", TownLayoutTableBytes},
    {"JODATA.DAT", MissionKindTableBytes},
    {"MAP.DAT", MapGridBytes},
};

// Mode 0 names; mode 1 replaces the first letter with F.
inline const WorldTable kScenarioTables[] = {
    {"QLODATA.DAT", ClanTableBytes},    {"QCADATA.DAT", HoldingTableBytes},    {"QPEDATA.DAT", PersonTableBytes},
    {"QBUDATA.DAT", OfficerTableBytes}, {"QRADATA.DAT", CourtTitleTableBytes}, {"QITDATA.DAT", ItemTableBytes},
};

inline std::string ScenarioName(const char* name, uint32_t mode) {
    std::string s = name;
    s[0] = mode == 0 ? 'Q' : 'F';
    return s;
}

inline std::vector<std::span<uint8_t>> AllTables() {
    std::vector<std::span<uint8_t>> out;
    for (const WorldTable& t : kStaticTables) out.push_back(t.bytes());
    for (const WorldTable& t : kScenarioTables) out.push_back(t.bytes());
    out.push_back(ArmyTableBytes());
    out.push_back(GameStateBytes());
    out.push_back(PlayerStateBytes());
    return out;
}

class DatakitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::span<uint8_t> t : AllTables()) saved_.emplace_back(t.begin(), t.end());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("datakit_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
        std::vector<std::span<uint8_t>> tables = AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::memcpy(tables[i].data(), saved_[i].data(), tables[i].size());
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
    std::vector<std::vector<uint8_t>> saved_;
};

}  // namespace datakit_test
