// A year of the generated world of each mode, compared with the reference:
// the save blocks (every world table, the game state and the player block)
// are hashed before and after 360 day passes, table by table. A change of a
// draw's order, a formula or a step shows as the first table that differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "simulation/day_pass.h"
#include "tests/simulation/generated_world_fixture.h"

namespace {

using GoldenRunTest = generated_world::GeneratedWorldTest;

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

TEST_P(GoldenRunTest, AYearOfTheGeneratedWorldMatchesTheReferenceTableByTable) {
    const uint32_t mode = GetParam();
    LoadWorld(mode);
    const bool print = std::getenv("ORVANE3_GOLDEN_PRINT") != nullptr;
    ExpectBlocks(kReference[mode].before, "at the start", print);
    for (uint32_t day = 0; day < 360; ++day) ASSERT_EQ(RunDayPass(), 1u) << "day " << day;
    EXPECT_EQ(GameStateGetYearIndex(), 1u);
    ExpectBlocks(kReference[mode].after, "after a year", print);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GoldenRunTest, ::testing::Values(0u, 1u));

}  // namespace
