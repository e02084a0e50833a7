// Clean world state for the tests of the record tables and blocks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

inline void ZeroBytes(std::span<uint8_t> bytes) { std::fill(bytes.begin(), bytes.end(), 0); }

// Zero-fills the blocks and the tables of persons, officers and holdings.
class CleanWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZeroBytes(GameStateBytes());
        ZeroBytes(PlayerStateBytes());
        ZeroBytes(PersonTableBytes());
        ZeroBytes(OfficerTableBytes());
        ZeroBytes(HoldingTableBytes());
    }
    void TearDown() override { SetUp(); }
};
