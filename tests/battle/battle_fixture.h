// The battle's tests: the generated world of a mode in the tables (put back
// after the test), a private current folder holding the generated WATR.DAT,
// cleared battle records and a headless presenter that records the
// battle's transcript.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/headless_presenter.h"
#include "engine/random.h"
#include "simulation/world_reports.h"
#include "tests/simulation/generated_world.h"
#include "tools/datakit/battle_maps.h"

// The row of a menu that reads label, as a scripted player finds it; -1 when
// the menu does not offer it.
inline int MenuRowOf(uint32_t count, const char* const* labels, std::string_view label) {
    for (uint32_t i = 0; i < count; ++i)
        if (label == labels[i]) return int(i);
    return -1;
}

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const generated_world::Table& t : generated_world::kTables)
            saved_.emplace_back(t.bytes().begin(), t.bytes().end());
        savedGame_.assign(GameStateBytes().begin(), GameStateBytes().end());
        savedPlayer_.assign(PlayerStateBytes().begin(), PlayerStateBytes().end());
        SetReportServices({nullptr, nullptr});
        RandomSetSeedForTesting(kRandomStartSeed);
        char pattern[] = "/tmp/orvane3-battle-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        WriteFile("WATR.DAT", datakit::BuildBattleMapFile());
        BattleClearRecords();
        BattleSetPresenter(&presenter_);
    }

    void TearDown() override {
        BattleSetPresenter(nullptr);
        BattleClearRecords();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        for (size_t i = 0; i < std::size(generated_world::kTables); ++i)
            std::memcpy(generated_world::kTables[i].bytes().data(), saved_[i].data(), saved_[i].size());
        std::memcpy(GameStateBytes().data(), savedGame_.data(), savedGame_.size());
        std::memcpy(PlayerStateBytes().data(), savedPlayer_.data(), savedPlayer_.size());
        SetReportServices(ShellReportServices());
    }

    static void LoadWorld(uint32_t mode) { ASSERT_TRUE(generated_world::Load(mode)) << "generated world " << mode; }

    static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A map of the mode's size on which every cell is terrain 0, height 0.
    static void OpenMap(uint32_t mode) {
        BattleSetMode(mode);
        BattleMapSetWidth(mode == BATTLE_MODE_FIELD ? 5 : 7);
        BattleMapSetHeight(mode == BATTLE_MODE_FIELD ? 11 : 7);
    }

    HeadlessPresenter presenter_;
    std::vector<std::vector<uint8_t>> saved_;
    std::vector<uint8_t> savedGame_, savedPlayer_;
    std::filesystem::path dir_, old_;
};
