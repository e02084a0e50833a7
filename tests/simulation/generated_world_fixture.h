// Tests on the generated world of a mode (the parameter): every table, the
// game state and the player block are put back after the test; messages go
// to the transcript only.
#pragma once

#include <gtest/gtest.h>

#include "engine/random.h"
#include "simulation/world_reports.h"
#include "tests/simulation/generated_world.h"

namespace generated_world {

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

    static void LoadWorld(uint32_t mode) { ASSERT_TRUE(Load(mode)) << "generated world of mode " << mode; }

    std::vector<std::vector<uint8_t>> saved_;
    std::vector<uint8_t> savedGame_, savedPlayer_;
};

}  // namespace generated_world
