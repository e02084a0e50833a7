// What a scene change inside the day pass stops, on a small world with a
// story whose one event switches the scene at a chosen trigger; and the army
// steps that end or restart a day's work.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "simulation/army_clash.h"
#include "simulation/army_orders.h"
#include "simulation/day_pass.h"
#include "simulation/event_file.h"
#include "simulation/events.h"
#include "tests/simulation/armies_fixture.h"
#include "tests/simulation/event_fixture.h"

namespace {

constexpr uint32_t kDisbanding = 3;  // an army ordered to disband at the day end

class DayPassSceneTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("day_pass_scene_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        FreshDay();
    }
    void TearDown() override {
        ForgetEventChunk();
        EventSuppressFlag = 0;
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
        ArmiesTest::TearDown();
    }

    // The small world on day 5 of month 4, the player in a town, no story
    // loaded, an army ordered to disband.
    void FreshDay() {
        ForgetEventChunk();
        ArmiesTest::SetUp();
        GameStateSetMode(0);
        GameStateSetChapter(0);
        GameStateClearEventStates();
        GameStateSetForcedEvent(255);
        GameStateSetPlace(SCENE_TOWN);
        GameStateSetScene(SCENE_TOWN);
        GameStateSetHost(255);
        GameStateSetDutyCountdown(255);
        GameStateSetWorkDaysLeft(255);
        GameStateSetYearIndex(3);
        GameStateSetMonth(4);
        GameStateSetDay(5);
        PlayerStateSetHealth(100);
        MakeClan(1, 10);
        MakeOfficer(10, 1);
        MakeArmy(kDisbanding, 1, 20, 10, 500);
        ArmySetOrderKind(kDisbanding, ARMY_ORDER_DISBAND);
        ArmySetDayAction(kDisbanding, 2);  // it has acted today: only the day end disbands it
        // An army on the march, whose step raises the army-step trigger.
        Castle(2, 30, 10, 2, 3000);
        MakeArmy(4, 1, 10, 10, 500);
        ArmySetRice(4, 100000);
        ArmySetOrderKind(4, ARMY_ORDER_ATTACK_HOLDING);
        ArmySetTargetHolding(4, 2);
    }

    // A story whose one event, at `place` and `trigger`, sets the scene to the inn.
    static void SceneChangeAt(uint32_t place, uint32_t trigger) {
        event_test::UseStory("chunk 0\nevent\nheader all " + std::to_string(place) + "\nstep 0\nclause 0 all " +
                             std::to_string(trigger) + "\nblock 0\nCmdSetScene " + std::to_string(SCENE_INN) +
                             "\nend 0\n");
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

TEST_F(DayPassSceneTest, ASceneChangeStopsTheDayWhereItHappens) {
    struct Case {
        const char* what;
        uint32_t place, trigger;  // the event; trigger 0: none
        uint32_t year;
        uint32_t scene;     // after the pass
        bool dateAdvanced;  // and the order-10 army disbanded
        bool dayBegan;      // health and weather
        bool worldStepped;  // any draw after the day begin
    } cases[] = {
        {"no scene change", 0, 0, 3, SCENE_TOWN, true, true, true},
        {"an army's step", SCENE_TOWN, TRIGGER_ARMY_STEP, 3, SCENE_INN, false, false, false},
        {"the day end", EVENT_PLACE_DAY_END, TRIGGER_DAY_ENDS, 3, SCENE_INN, false, false, false},
        {"the day end in year 38", EVENT_PLACE_DAY_END, TRIGGER_DAY_ENDS, 38, SCENE_GAME_MENU, false, false, false},
        {"the day begin", EVENT_PLACE_DAY_BEGIN, TRIGGER_DAY_BEGINS, 3, SCENE_INN, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDay();
        if (c.trigger != 0) SceneChangeAt(c.place, c.trigger);
        GameStateSetYearIndex(c.year);
        GameStateSetWeather(0);
        // Weather 0 in month 4 stays 0 below a draw of 40: a seed whose first
        // draw changes it shows the day begin by the weather as well.
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (Random(100) >= 40) {
                RandomSetSeedForTesting(seed);
                break;
            }
        }
        const uint32_t seed = RandomGetSeed();
        EXPECT_EQ(RunDayPass(), c.scene == SCENE_TOWN ? 1u : 0u);
        EXPECT_EQ(GameStateGetScene(), c.scene);
        EXPECT_EQ(GameStateGetDay(), c.dateAdvanced ? 6u : 5u);
        EXPECT_EQ(ArmyHasTroops(kDisbanding) == 0, c.dateAdvanced);
        EXPECT_EQ(PlayerStateGetHealth(), c.dayBegan ? 99u : 100u);
        EXPECT_EQ(GameStateGetWeather() != 0, c.dayBegan);
        if (!c.dayBegan) {
            EXPECT_EQ(RandomGetSeed() != seed, c.worldStepped);
        }
    }
}

TEST_F(DayPassSceneTest, AnArmyWaitingInPhase3IsFreeToMarchTheNextDay) {
    // The enemy waited before the player's town and has run out of rice: it
    // turns for home and is no longer waiting.
    Castle(5, 2, 10, 1, 3000);
    MakeArmy(7, 1, 29, 10, 5000);
    ArmySetHomeHolding(7, 5);
    ArmySetOrderKind(7, ARMY_ORDER_ATTACK_HOLDING);
    ArmySetTargetHolding(7, 2);
    ArmySetPhase(7, 3);
    ArmyDailyStep(7);
    EXPECT_EQ(ArmyGetOrderKind(7), uint32_t(ARMY_ORDER_RETURN_HOME));
    EXPECT_EQ(ArmyGetPhase(7), 0u);
    EXPECT_EQ(ArmyGetDayAction(7), 2u);
}

TEST_F(DayPassSceneTest, TheFallOfThePlayersLastHoldingEndsTheGameAndNothingMore) {
    MakeOfficer(0, 2, RANK_CASTLE_LORD);
    Castle(2, 10, 10, 2, 3000);
    HoldingSetDeputy(2, 0);
    HoldingSetLord(2, 30);
    HoldingSetInBattle(2, 1);
    MakeArmy(7, 1, 9, 10, 5000);
    ArmySetOrderKind(7, ARMY_ORDER_ATTACK_HOLDING);
    ArmySetPhase(7, 2);
    ArmySetMorale(7, 40);
    HoldingFalls(7, 2);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    // Nothing of the taking ran after the ending.
    EXPECT_EQ(HoldingGetLord(2), 30u);
    EXPECT_EQ(HoldingIsInBattle(2), 1u);
    EXPECT_EQ(ArmyGetOrderKind(7), uint32_t(ARMY_ORDER_ATTACK_HOLDING));
    EXPECT_EQ(ArmyGetMorale(7), 40u);
}

}  // namespace
