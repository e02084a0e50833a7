// The generated games saved as a battle begins: sound saves in the battle
// scene with a new game's settings; the first three back to the map after it, the player leading his
// clan's army before a castle of another clan, besieging it or meeting its
// army (the battles of the others: tests/battle/battle_saves_play_test.cpp).
#include <gtest/gtest.h>

#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/battle_saves.h"
#include "tools/datakit/fixtures/save_sets.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

using datakit::BattleSave;

TEST(BattleSaves, EachIsASoundSaveInTheBattleScene) {
    for (uint32_t n = 0; n < datakit::kBattleSaveCount; ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> image = datakit::BattleSaveImage(BattleSave(n));
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
        InstallSaveImage(image);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
        // A new game's settings: the battles play with sound and animations.
        EXPECT_EQ(GameStateIsBattleAnimNormal(), 1u);
        EXPECT_EQ(GameStateIsSoundOn(), 1u);
        EXPECT_EQ(GameStateIsMusicOn(), 1u);
    }
}

TEST(BattleSaves, TheFirstThreeStartABattleOfThePlayersArmy) {
    for (BattleSave which : {BattleSave::kSiege, BattleSave::kField, BattleSave::kSiegeFree}) {
        SCOPED_TRACE(uint32_t(which));
        InstallSaveImage(datakit::BattleSaveImage(which));
        EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_MAP));
        EXPECT_EQ(GameStateGetMode(), which == BattleSave::kSiegeFree ? 1u : 0u);
        const uint32_t clan = OfficerGetClan(0);
        EXPECT_EQ(ArmyGetClan(0), clan);
        EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
        EXPECT_EQ(ArmyGetTroops(0), datakit::kBattleSaveTroops);
        EXPECT_TRUE(PersonIsInArmy(0));
        if (which == BattleSave::kField) {
            const uint32_t enemy = datakit::kBattleSaveEnemyArmy;
            EXPECT_EQ(ArmyGetPhase(0), 1u);
            EXPECT_EQ(ArmyGetDayAction(0), 1u);
            EXPECT_EQ(ArmyGetTargetHolding(0), enemy);
            EXPECT_EQ(ArmyGetTroops(enemy), datakit::kBattleSaveEnemyTroops);
            EXPECT_NE(ArmyGetClan(enemy), clan);
            EXPECT_EQ(ArmyGetPhase(enemy), 1u);
            EXPECT_TRUE(PersonIsInArmy(ArmyGetCommander(enemy, 0)));
        } else {
            const uint32_t target = ArmyGetTargetHolding(0);
            EXPECT_EQ(ArmyGetPhase(0), 2u);
            ASSERT_TRUE(HoldingIdValid(target));
            EXPECT_NE(HoldingGetOwnerClan(target), clan);
            EXPECT_NE(HoldingGetKind(target), uint32_t(HOLDING_TOWN));
            // The army stands on land beside the castle.
            const int dx = int(ArmyGetX(0)) - int(HoldingGetMapX(target));
            const int dy = int(ArmyGetY(0)) - int(HoldingGetMapY(target));
            EXPECT_EQ(std::abs(dx) + std::abs(dy), 1);
        }
    }
}

// A player with a running mission in the saves of battles is marked on it,
// so that its days pass in the battle as they do on the map.
TEST(BattleSaves, APlayerWithAMissionIsMarkedOnIt) {
    for (const char* name : {"keep", "siege", "battle", "victory", "town_siege"}) {
        const datakit::SaveSet* set = datakit::FindSaveSet(name);
        ASSERT_NE(set, nullptr) << name;
        const std::vector<std::vector<uint8_t>> images = set->images(datakit::kDefaultSeed);
        for (size_t n = 0; n < images.size(); ++n) {
            InstallSaveImage(images[n]);
            const uint32_t days = OfficerGetMissionDaysLeft(0);
            if (OfficerGetMissionKind(0) >= MISSION_KIND_COUNT || days == 0 || days == 0xFFFF) continue;
            EXPECT_EQ(PersonIsOnMission(0), 1u) << name << " " << n;
        }
    }
}

}  // namespace
