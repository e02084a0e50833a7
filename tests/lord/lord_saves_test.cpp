// The generated games saved with the player lord of his castle: sound saves
// the game loads, of ranks 6-8, with retainers of ranks 1-5 at hand, the
// clan's castles in the rear and on the frontier, and a lord out with an
// army.
#include <algorithm>

#include "lord/transport_commands.h"
#include "tests/town/town_fixture.h"
#include "tools/datakit/fixtures/lord_saves.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/fixtures/save_sets.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/save_file.h"

namespace {

class LordSavesTest : public TownTest {};

TEST_F(LordSavesTest, EachRankIsLordOfTheTownsCastleWithHisRetainers) {
    std::string error;
    const datakit::SaveSet* set = datakit::FindSaveSet("lords");
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(datakit::WriteSaveSlots(".", set->images(datakit::kDefaultSeed), &error)) << error;
    for (uint32_t i = 0; i < datakit::kLordSaveCount; ++i) {
        const uint32_t rank = RANK_CASTLE_LORD + i;
        SCOPED_TRACE(rank);
        ASSERT_EQ(ReadSaveFile(i), SaveStatus::kOk);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
        const uint32_t town = GameStateGetCurrentTown();
        const uint32_t clan = OfficerGetClan(0);
        EXPECT_EQ(PersonGetRank(0), rank);
        EXPECT_EQ(HoldingIsPlayerCastle(town), 1u);
        EXPECT_EQ(ClanGetHead(clan) == 0, rank == RANK_DAIMYO);
        uint16_t list[OFFICER_COUNT];
        const uint32_t n = OfficerListPlayerSubordinates(list);
        std::vector<uint32_t> ranks;
        for (uint32_t k = 0; k < n; ++k) ranks.push_back(PersonGetRank(list[k]));
        EXPECT_EQ(ranks, (std::vector<uint32_t>{5, 4, 3, 2, 2, 1}));
        uint32_t own = 0, rear = 0, frontier = 0, inArmy = 0;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            if (HoldingGetOwnerClan(h) != clan) continue;
            own += HoldingGetLord(h) == 0;
            (IsRearHolding(h) ? rear : frontier) += 1;
            inArmy += PersonIsInArmy(HoldingGetLord(h));
        }
        EXPECT_EQ(own, rank == RANK_PROVINCE_LORD ? 2u : 1u);
        EXPECT_GE(rear, 1u);
        EXPECT_GE(frontier, 1u);
        EXPECT_EQ(inArmy, 1u);
        EXPECT_EQ(ArmyIsActive(datakit::kLordSaveArmy), 1u);
    }
}

}  // namespace
