// The armies the stories raise, under every seed: each starts on the cell of
// its home holding and marches on the cell of its target, as the world of that
// seed places them, on land and with a way between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/event_file.h"
#include "tests/simulation/generated_world_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "world/army_grid.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/province.h"

namespace {

constexpr uint32_t kRaiseArmy = 92;

// The block of one CmdRaiseArmy: target and home holding, clan, the target's
// cell and the army's own.
struct RaisedArmy {
    uint32_t target, home, clan;
    uint32_t tx, ty, x, y;
};

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint32_t Little16(const std::vector<uint8_t>& b, size_t at) { return b[at] | uint32_t(b[at + 1]) << 8; }

// Every CmdRaiseArmy in the command blocks of every event of every chunk.
std::vector<RaisedArmy> RaisedArmies(const std::vector<uint8_t>& file) {
    std::vector<RaisedArmy> out;
    for (uint32_t c = 0; c < EVENT_FILE_CHUNKS; ++c) {
        const size_t index = Big32(file, 8 * c), script = Big32(file, 4 + 8 * c);
        const uint32_t events = Little16(file, index);
        for (uint32_t e = 0; e < events; ++e)
            for (uint32_t l = 0; l < EVENT_LABELS; ++l) {
                const size_t entry = index + 2 + 2 * events + e * EVENT_ENTRY_SIZE;
                size_t at = script + Little16(file, entry + 2 * (1 + EVENT_STEPS + l));
                for (uint8_t op; (op = file[at]) > 2; at += datakit::kEventCommands[op].length)
                    if (op == kRaiseArmy) {
                        const uint8_t* a = &file[at + 1];
                        out.push_back({a[2], a[3], a[4], a[5], a[6], a[7], a[8]});
                    }
            }
    }
    return out;
}

class StoryCellsTest : public generated_world::GeneratedWorldTest {};

TEST_P(StoryCellsTest, EachRaisedArmyStandsOnItsHomeAndMarchesOnItsTargetUnderEverySeed) {
    const uint32_t mode = GetParam();
    for (uint32_t seed : {1u, 2u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(generated_world::Load(mode, seed));
        const std::vector<RaisedArmy> armies =
            RaisedArmies(datakit::BuildDataFile(mode == 0 ? "MEVENT.DAT" : "FEVENT.DAT", seed));
        ASSERT_FALSE(armies.empty());
        for (const RaisedArmy& a : armies) {
            SCOPED_TRACE("from holding " + std::to_string(a.home) + " on " + std::to_string(a.target));
            EXPECT_EQ(a.x, HoldingGetMapX(a.home));
            EXPECT_EQ(a.y, HoldingGetMapY(a.home));
            EXPECT_EQ(a.tx, HoldingGetMapX(a.target));
            EXPECT_EQ(a.ty, HoldingGetMapY(a.target));
            EXPECT_LT(MapGridGetProvince(a.x, a.y), PROVINCE_NONE);
            EXPECT_LT(MapGridGetProvince(a.tx, a.ty), PROVINCE_NONE);
            EXPECT_EQ(MapIsReachable(a.x, a.y, a.tx, a.ty, a.clan), 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StoryCellsTest, ::testing::Values(0u, 1u));

}  // namespace
