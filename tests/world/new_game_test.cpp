// The reset of the run-time state, loading a scenario's world and the start
// of each scenario, on the generated data set.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/new_game.h"
#include "world/officer.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/world_hooks.h"

namespace {

// Each test gets a fresh set of world files in its own directory, which LoadScenarioWorld reads
// and the bad-file test damages.
class NewGameTest : public datakit_test::DatakitTest {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(dir().string(), &error)) << error;
    }
    void TearDown() override {
        // The hooks are global, so a lambda set by one test would otherwise still be called during
        // later ones.
        theWorldHooks = WorldHooks{};
        DatakitTest::TearDown();
    }
};

// Fills the fields a reset must clear, and those it must keep.
void DirtyTheState() {
    // The values here differ from those expected after a reset, so a field the reset skips shows
    // up in the checks.
    GameStateSetPlayMinutes(1234);
    GameStateSetPresentSlot(3, 40);
    GameStateSetPlaceClosed(5, 1);
    GameStateSetStoryFlag(150, 1);
    GameStateSetStoryValue(12, 3);
    GameStateSetEventState(7, 9);
    GameStateSetChapter(4);
    GameStateSetSubChapter(2);
    GameStateSetWeather(2);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    GameStateSetGreetingOff(1);
    GameStateSetEventAmbient(1);
    GameStateSetNoExpeditionOrders(1);
    GameStateSetDutyReminded(1);     // bit 14 stays
    GameStateSetMissionReminded(1);  // bit 15 stays
    GameStateSetForcedEvent(5);
    GameStateSetDutyCountdown(20);
    GameStateSetWorkDaysLeft(9);
    GameStateSetEventDays(3);
    GameStateSetHost(40);
    GameStateSetYearIndex(7);
    GameStateSetMonth(3);
    GameStateSetMode(1);
    GameStateSetScene(SCENE_TOWN);
    PlayerStateSetMoney(5000);
    PlayerStateSetTreasury(77);
    PlayerStateSetSkillProgress(11, 50);
    PlayerStateSetCounter(2, 4);
    PlayerStateSetResidenceGrade(3);
    PlayerStateSetLordTrust(60);
    PlayerStateSetHealth(20);
    PlayerStateSetLessonFee(30);
    PlayerStateSetGivenName("武藏");
    // An order makes the army active, which lets the test see that the reset deactivates it.
    ArmySetOrderKind(3, ARMY_ORDER_MARCH);
    ArmySetX(3, 10);
    ArmySetY(3, 10);
}

TEST_F(NewGameTest, ResetClearsTheRunTimeStateAndKeepsTheRest) {
    DirtyTheState();
    // Switched off beforehand because argument 0 must leave the settings alone, while argument 1
    // turns them on.
    GameStateSetRefreshOn(0);
    GameStateSetMusicOn(0);
    ResetWorldState(0);

    EXPECT_EQ(GameStateGetPlayMinutes(), 0u);
    // Cleared does not always mean zero: an empty slot reads 0xFFFF, and the forced event, duty
    // countdown, event days and host read 255.
    EXPECT_EQ(GameStateGetPresentSlot(3), 0xFFFFu);
    EXPECT_EQ(GameStateIsPlaceClosed(5), 0u);
    EXPECT_EQ(GameStateGetStoryFlag(150), 0u);
    EXPECT_EQ(GameStateGetStoryValue(12), 0u);
    EXPECT_EQ(GameStateGetEventState(7), 0u);
    EXPECT_EQ(GameStateGetChapter(), 0u);
    EXPECT_EQ(GameStateGetSubChapter(), 0u);
    EXPECT_EQ(GameStateGetWeather(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
    EXPECT_EQ(GameStateIsGreetingOff(), 0u);
    EXPECT_EQ(GameStateIsEventAmbient(), 0u);
    EXPECT_EQ(GameStateIsNoExpeditionOrders(), 0u);
    EXPECT_EQ(GameStateIsDutyReminded(), 1u);
    EXPECT_EQ(GameStateIsMissionReminded(), 1u);
    EXPECT_EQ(GameStateGetForcedEvent(), 255u);
    EXPECT_EQ(GameStateGetDutyCountdown(), 255u);
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
    EXPECT_EQ(GameStateGetEventDays(), 255u);
    EXPECT_EQ(GameStateGetHost(), 255u);
    // The player's fields return to starting values that are not all zero: money 1000, trust and
    // displeasure 10, health 200.
    EXPECT_EQ(PlayerStateGetMoneyInMon(), 1000u);
    EXPECT_EQ(PlayerStateGetTreasury(), 0u);
    EXPECT_EQ(PlayerStateGetSkillProgress(11), 0u);
    EXPECT_EQ(PlayerStateGetResidenceGrade(), 0u);
    EXPECT_EQ(PlayerStateGetLordTrust(), 10u);
    EXPECT_EQ(PlayerStateGetLordDispleasure(), 10u);
    EXPECT_EQ(PlayerStateHasAide(), 0u);
    EXPECT_EQ(PlayerStateGetHealth(), 200u);
    EXPECT_EQ(PlayerStateGetLessonFee(), 0u);
    EXPECT_EQ(ArmyIsActive(3), 0u);
    // Untouched: the date, mode, scene, names and the settings bits.
    EXPECT_EQ(GameStateGetYearIndex(), 7u);
    EXPECT_EQ(GameStateGetMonth(), 3u);
    EXPECT_EQ(GameStateGetMode(), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_STREQ(PlayerStateGetGivenName(), "武藏");
    EXPECT_EQ(GameStateIsRefreshOn(), 0u);
    EXPECT_EQ(GameStateIsMusicOn(), 0u);
}

TEST_F(NewGameTest, ResetWithOptionsSwitchesOnAllFiveSettings) {
    GameStateSetRefreshOn(0);
    GameStateSetMusicOn(0);
    GameStateSetSoundOn(0);
    GameStateSetBattleAnimNormal(0);
    GameStateSetNinjaReportDetailed(0);
    ResetWorldState(1);
    EXPECT_EQ(GameStateIsRefreshOn(), 1u);
    EXPECT_EQ(GameStateIsMusicOn(), 1u);
    EXPECT_EQ(GameStateIsSoundOn(), 1u);
    EXPECT_EQ(GameStateIsBattleAnimNormal(), 1u);
    EXPECT_EQ(GameStateIsNinjaReportDetailed(), 1u);
}

TEST_F(NewGameTest, ResetRunsTheHooksOfTheLayersAbove) {
    // Static, so the lambdas can change it without a capture.
    static int calls;
    // The initial value of a static is set only once, so it is cleared here in case the test runs
    // again in the same process.
    calls = 0;
    theWorldHooks.mapClearSavedMode = [] { calls += 1; };
    theWorldHooks.mapTileCacheReset = [] { calls += 10; };
    theWorldHooks.resolvePendingArmy = [] { calls += 100; };
    ResetWorldState(0);
    // Each hook adds its own power of ten, so 111 means each ran once; a second call of the first
    // would give 112. The order of the calls is not checked.
    EXPECT_EQ(calls, 111);
}

// Follows the order of a new game: load the world, apply a character type, then set the date and
// place. Scenario 0 gives mode 0, and the later steps behave differently in the two modes.
TEST_F(NewGameTest, HistoricalStart) {
    ASSERT_TRUE(LoadScenarioWorld(0).ok());
    EXPECT_EQ(GameStateGetMode(), 0u);
    EXPECT_STREQ(PlayerStateGetFullName(), "苇之助");
    EXPECT_STREQ(PlayerStateGetSecondGivenName(), "小梅");
    ASSERT_EQ(CharacterTypeCount(), 3u);
    // A level set by hand, to show that applying a type in mode 0 wipes the skills; the free start
    // below keeps the same level.
    OfficerSetSkill(0, 4, 2);
    ASSERT_EQ(ApplyCharacterType(2), 1u);
    EXPECT_EQ(OfficerGetDomestic(0), 5u);
    EXPECT_EQ(OfficerGetCharm(0), 5u);
    EXPECT_EQ(OfficerGetSkill(0, 4), 0u);
    SetStartDateAndPlace();
    EXPECT_EQ(GameStateGetYearIndex(), 0u);
    EXPECT_EQ(GameStateGetMonth(), 7u);
    EXPECT_EQ(GameStateGetDay(), 0u);
    EXPECT_EQ(GameStateGetHost(), 16u);
    EXPECT_EQ(GameStateGetCurrentTown(), 101u);
    EXPECT_EQ(GameStateGetLastTown(), 101u);
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_SAMURAI_RESIDENCE));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_SAMURAI_RESIDENCE));
    const uint32_t province = OfficerGetResidenceProvince(0);
    EXPECT_EQ(ProvinceGetRicePriceIntel(province), 3u);
    EXPECT_EQ(ProvinceGetHorsePriceIntel(province), 3u);
    for (uint32_t flag : {107u, 108u, 109u}) EXPECT_EQ(GameStateGetStoryFlag(flag), 1u) << flag;
    // This start is inside a residence, so no party is placed on the map; the free start uses army
    // 0 for that.
    EXPECT_EQ(ArmyIsActive(0), 0u);
}

TEST_F(NewGameTest, FreeStart) {
    // The clan check further down fails if this value survives the load and the start.
    ArmySetClan(0, 49);  // left by the last game's party
    ASSERT_TRUE(LoadScenarioWorld(1).ok());
    EXPECT_EQ(GameStateGetMode(), 1u);
    EXPECT_STREQ(PlayerStateGetFullName(), "雁部昌武");
    ASSERT_EQ(CharacterTypeCount(), 2u);
    // Only types 0 and 1 exist here, so index 2 is refused with 0 and the next call can still
    // apply a type.
    EXPECT_EQ(ApplyCharacterType(2), 0u);  // the third type is the historical mode's
    OfficerSetSkill(0, 4, 2);
    ASSERT_EQ(ApplyCharacterType(1), 1u);
    EXPECT_EQ(OfficerGetDomestic(0), 8u);
    EXPECT_EQ(OfficerGetDiplomacy(0), 8u);
    EXPECT_EQ(OfficerGetMilitary(0), 9u);
    EXPECT_EQ(OfficerGetCharm(0), 9u);
    EXPECT_EQ(OfficerGetSkill(0, 4), 2u);  // skills stay in mode 1
    SetStartDateAndPlace();
    EXPECT_EQ(GameStateGetYearIndex(), 16u);
    EXPECT_EQ(GameStateGetMonth(), 11u);
    EXPECT_EQ(GameStateGetDay(), 19u);
    // The game opens on the map, not in a town, so the current town is 255 and both scene and
    // place are the map.
    EXPECT_EQ(GameStateGetCurrentTown(), 255u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_MAP));
    EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_WAIT));
    EXPECT_EQ(ArmyGetX(0), 66u);
    EXPECT_EQ(ArmyGetY(0), 40u);
    EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
    EXPECT_TRUE(PersonIsInArmy(0));  // the party's commander is marked as such
    // The masterless player's party goes as the clan of the castle it calls home.
    EXPECT_EQ(OfficerGetClan(0), 255u);
    EXPECT_EQ(ArmyGetClan(0), HoldingGetOwnerClan(OfficerGetResidence(0)));
    // The party has no troops and still counts as an army with a wait order.
    EXPECT_EQ(ArmyGetTroops(0), 0u);
    EXPECT_EQ(ArmyGetHomeHolding(0), OfficerGetResidence(0));
    EXPECT_EQ(GameStateGetStoryFlag(107), 1u);
    // The historical start sets flags 107 to 109, whereas this one sets 107 but not 108.
    EXPECT_EQ(GameStateGetStoryFlag(108), 0u);
}

TEST_F(NewGameTest, TheEventHeaderIsReadAfterTheTables) {
    static uint32_t modeSeen;
    // No scenario here uses 99, so the final check also fails if the hook is never called.
    modeSeen = 99;
    theWorldHooks.loadEventFileHeader = [] {
        // The mode is read inside the hook, since reading it after the load would not show which
        // came first.
        modeSeen = GameStateGetMode();
        return 1u;
    };
    ASSERT_TRUE(LoadScenarioWorld(1).ok());
    EXPECT_EQ(modeSeen, 1u);
}

// A missing or wrong-sized file abandons the load: every table, the mode and
// the names stay as they were.
TEST_F(NewGameTest, ABadDataFileChangesNothing) {
    struct Case {
        const char* file;
        int size;  // -1: removed
    };
    // Covers a missing file, a short one, an oversized one and an empty one.
    const Case cases[] = {{"FCADATA.DAT", -1}, {"FITDATA.DAT", 100}, {"MAP.DAT", 16385}, {"JODATA.DAT", 0}};
    for (const Case& c : cases) {
        std::string error;
        // Written again for each case, so the damage of the previous one is gone and only one file
        // is bad.
        ASSERT_TRUE(datakit::WriteWorldFiles(dir().string(), &error)) << error;
        // A good load of scenario 0 comes first, so a partial load of scenario 1 would show as
        // changed tables or as mode 1.
        ASSERT_TRUE(LoadScenarioWorld(0).ok());
        PlayerStateSetGivenName("老名");
        std::vector<std::vector<uint8_t>> before;
        // The bytes are copied because the spans point at the live tables, which would compare
        // equal to themselves after any change.
        for (std::span<uint8_t> t : datakit_test::AllTables()) before.emplace_back(t.begin(), t.end());
        if (c.size < 0) {
            // The bare file name is resolved against the working directory, which therefore has to
            // be the directory the files were written to.
            std::filesystem::remove(c.file);
        } else {
            std::filesystem::resize_file(c.file, uintmax_t(c.size));
        }
        WorldFileResult result = LoadScenarioWorld(1);
        EXPECT_FALSE(result.ok()) << c.file;
        // The result must name the damaged file; a null name ends the test here.
        ASSERT_NE(result.file, nullptr);
        EXPECT_STREQ(result.file, c.file);
        std::vector<std::span<uint8_t>> after = datakit_test::AllTables();
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(std::memcmp(after[i].data(), before[i].data(), after[i].size()), 0) << c.file << " table " << i;
        EXPECT_EQ(GameStateGetMode(), 0u);
        EXPECT_STREQ(PlayerStateGetGivenName(), "老名");
    }
}

}  // namespace
