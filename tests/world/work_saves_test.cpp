// The generated games saved on arrival for a work mission: sound saves in
// the mission's town with the budget and the player's own retainers, the
// farming save with every technique unlocked, conscription with its budget,
// and an enemy army in phase 3 beside the town.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/work_saves.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/save_file.h"

namespace {

TEST(WorkSaves, EachArrivesInItsTownWithTheMissionAndFreeRetainers) {
    constexpr uint32_t kKinds[datakit::kWorkSaveCount] = {12, 13, 14, 15, 17, 18, 19, 27, 26, 12};
    for (uint32_t n = 0; n < datakit::kWorkSaveCount; ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> image = datakit::WorkSaveImage(n);
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
        InstallSaveImage(image);
        const uint32_t town = datakit::WorkSaveTown(n);
        const uint32_t clan = OfficerGetClan(0);
        EXPECT_EQ(GameStateGetScene(), 21u);
        EXPECT_EQ(GameStateGetCurrentTown(), town);
        EXPECT_EQ(OfficerGetMissionKind(0), kKinds[n]);
        EXPECT_EQ(OfficerGetMissionTarget(0), town);
        EXPECT_EQ(OfficerGetMissionResult(0), 0u);
        EXPECT_EQ(PlayerStateGetMissionValue(0), n == datakit::kWorkSaveConscription ? 1500 : 5000);
        EXPECT_EQ(HoldingGetOwnerClan(town) == clan, n != 6);  // sabotage is done in an enemy castle
        const std::vector<uint32_t> retainers = datakit::WorkSaveRetainers();
        ASSERT_EQ(retainers.size(), datakit::kWorkSaveRetainers);
        for (uint32_t o : retainers) {
            EXPECT_EQ(OfficerGetClan(o), clan);
            EXPECT_EQ(OfficerGetSuperior(o), 0u);
            EXPECT_FALSE(PersonIsOnMission(o));
            EXPECT_EQ(PersonGetRank(o), uint32_t(RANK_FOOT_CAPTAIN));
        }
        EXPECT_EQ(OfficerGetSkill(retainers[0], SKILL_NINJUTSU), 3u);
        EXPECT_EQ(OfficerGetSkill(retainers.back(), SKILL_DEVELOPMENT), 0u);
        for (uint32_t v = 100; v <= 113; ++v) EXPECT_EQ(GameStateGetStoryValue(v), n == 0 ? 1u : 0u) << v;
        const uint32_t a = datakit::kWorkSaveEnemyArmySlot;
        if (n == datakit::kWorkSaveEnemyArmy) {
            EXPECT_EQ(ArmyFindInPhase3(), a);
            EXPECT_EQ(ArmyGetTargetHolding(a), town);
            EXPECT_LE(std::abs(int(ArmyGetX(a)) - int(HoldingGetMapX(town))), 1);
            EXPECT_LE(std::abs(int(ArmyGetY(a)) - int(HoldingGetMapY(town))), 1);
            EXPECT_NE(ArmyGetClan(a), clan);
            EXPECT_EQ(ClanGetRelation(ArmyGetClan(a), clan), 0u);
        } else {
            EXPECT_FALSE(ArmyIsActive(a));
        }
    }
}

}  // namespace
