// The map army machine: mode transitions, the hand-over of a battle to the
// battle scene and the map's resumption after it, the order of a map day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/map_machine.h"
#include "tests/simulation/armies_fixture.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/holding.h"

namespace {

std::vector<std::string> gDayLog;

class MapMachineTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        GameStateSetScene(SCENE_MAP);
        for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
            ArmySetOrderKind(a, ARMY_ORDER_NONE);
            ArmySetX(a, ARMY_OFF_THE_MAP);
            ArmySetY(a, ARMY_OFF_THE_MAP);
            for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) ArmySetCommander(a, i, 255);
        }
        saved_ = GetMapDayPass();
        gDayLog.clear();
        SetMapDayPass({[] { gDayLog.push_back("armies"); }, [] { gDayLog.push_back("end"); },
                       [] {
                           gDayLog.push_back("begin");
                           for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmySetDayAction(a, 0);
                       },
                       [] { gDayLog.push_back("world"); }, nullptr});
        theMapState = MapState{};
        MapClearSavedMode();
        // The player's army (clan 1) at (10, 10), a hostile army of clan 2 east of it.
        ClanWithSeat(1, 0, 10, 2, 2);
        ClanWithSeat(2, 5, 11, 30, 15);
        MakeArmy(0, 1, 10, 10, 1000, 0);
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        ArmySetHomeHolding(0, 10);
        MakeArmy(1, 2, 11, 10, 800, 5);
        ArmySetOrderKind(1, ARMY_ORDER_WAIT);
        ArmySetHomeHolding(1, 11);
        ArmySetStanceToPlayer(1, STANCE_HOSTILE);
        ArmyGridRebuild();
    }
    void TearDown() override {
        SetMapDayPass(saved_);
        ArmiesTest::TearDown();
    }
    static void TickUntilBlinkEnds() {
        for (int i = 0; i < 10 && theMapState.blinkKind != kMapBlinkNone; ++i) MapMachineTick();
        MapMachineTick();
    }
    MapDayPass saved_{};
};

TEST_F(MapMachineTest, FieldBattleIsHandedOverWithItsState) {
    MapState& s = theMapState;
    s.mode = MAP_CLASH_START;
    s.current = 0;
    s.other = 1;
    s.candidates[0] = 1;
    s.candidateCount = 1;
    s.waitDays = 3;
    s.returnMode = MAP_PLAYER_MARCH;
    MapStartMarker(0, MapDirectionToArmy(0, 1));
    EXPECT_EQ(MapDirectionToArmy(0, 1), uint32_t(DIR_EAST));
    TickUntilBlinkEnds();
    EXPECT_EQ(s.mode, uint32_t(MAP_LEAVE));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(SavedMapMode, uint32_t(MAP_CLASH_DONE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 10u);
    EXPECT_EQ(ArmyGetPhase(0), 1u);
    EXPECT_EQ(ArmyGetPhase(1), 1u);
    EXPECT_EQ(ArmyGetTargetHolding(0), 1u);
    EXPECT_EQ(ArmyGetTargetHolding(1), 0u);
    EXPECT_EQ(ArmyIsChasingArmy(0), 0u);
    EXPECT_EQ(ArmyIsChasingArmy(1), 1u);  // bit 9 on the attacked army
    EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_WAIT));
    EXPECT_EQ(theMapSavedState.current, 0u);
    EXPECT_EQ(theMapSavedState.candidates[0], 1u);
    EXPECT_EQ(theMapSavedState.waitDays, 3u);
    EXPECT_EQ(theMapSavedState.returnMode, uint32_t(MAP_PLAYER_MARCH));
}

TEST_F(MapMachineTest, SiegeIsHandedOverWithNinetyWorkDays) {
    Castle(12, 10, 11, 2);
    MapState& s = theMapState;
    s.mode = MAP_SIEGE_START;
    s.current = 0;
    s.other = 12;
    MapStartMarker(0, MapDirectionToHolding(0, 12));
    EXPECT_EQ(MapDirectionToHolding(0, 12), uint32_t(DIR_SOUTH));
    TickUntilBlinkEnds();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(SavedMapMode, uint32_t(MAP_SIEGE_DONE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 90u);
    EXPECT_EQ(ArmyGetPhase(0), 2u);
    EXPECT_EQ(ArmyIsChasingArmy(0), 0u);
    EXPECT_EQ(HoldingIsInBattle(12), 1u);
}

// Back from a field battle: each engagement result and what the map makes of it.
TEST_F(MapMachineTest, ClashResultsOnResumption) {
    struct Case {
        uint32_t c, o;  // engagements written by the battle
        uint32_t mode;  // the mode right after the settlement
        uint32_t ending;
    } cases[] = {
        {2, 2, MAP_IDLE, kMapNone},      // undecided: both stay
        {0, 0, MAP_IDLE, kMapNone},      // no loser written: not a draw of engagement 2's kind, still no loser
        {1, 0, MAP_IDLE, kMapNone},      // a winner but no loser: nobody ends
        {3, 1, MAP_PLAYER_ARMY_END, 0},  // the player's army lost
        {1, 3, MAP_ARMY_END, 1},         // the other lost
    };
    for (const Case& c : cases) {
        SetUp();
        ArmySetPhase(0, 1);
        ArmySetPhase(1, 1);
        ArmySetChasingArmy(1, 1);
        ArmySetEngagement(0, c.c);
        ArmySetEngagement(1, c.o);
        theMapState.current = 0;
        theMapState.other = 1;
        SavedMapMode = MAP_CLASH_DONE;
        MapRestoreSavedMode();
        // The restore takes the saved state; put the encounter back as the hand-over saved it.
        theMapState.current = 0;
        theMapState.other = 1;
        EXPECT_EQ(SavedMapMode, kMapNone);
        MapMachineTick();
        const MapState& s = theMapState;
        if (c.ending == kMapNone) {
            EXPECT_EQ(s.endingArmy, kMapNone) << c.c << c.o;
        } else {
            EXPECT_EQ(s.mode, c.mode) << c.c << c.o;
            EXPECT_EQ(s.endingArmy, c.ending) << c.c << c.o;
            EXPECT_EQ(s.blinkKind, ArmyGetStanceToPlayer(c.ending) + 1) << c.c << c.o;
        }
        EXPECT_EQ(ArmyGetPhase(0), 0u);
        EXPECT_EQ(ArmyGetPhase(1), 0u);
        EXPECT_EQ(ArmyIsChasingArmy(1), 0u);
    }
}

TEST_F(MapMachineTest, LostArmyBlinksThenGoesHome) {
    ArmySetEngagement(0, 1);
    ArmySetEngagement(1, 3);
    theMapState.current = 0;
    theMapState.other = 1;
    theMapState.mode = MAP_CLASH_DONE;
    MapMachineTick();
    EXPECT_EQ(theMapState.mode, uint32_t(MAP_ARMY_END));
    OfficerSetCharm(5, 10);  // the whole army comes home
    const uint32_t garrison = HoldingGetSoldiers(11);
    TickUntilBlinkEnds();
    EXPECT_EQ(ArmyGetX(1), ARMY_OFF_THE_MAP);
    EXPECT_EQ(ArmyIsActive(1), 0u);
    EXPECT_EQ(HoldingGetSoldiers(11), garrison + 800);
}

TEST_F(MapMachineTest, SiegeWonTakesTheHoldingAndMarksTheOrder) {
    Castle(12, 10, 11, 2);
    OfficerSetMissionKind(0, 29);
    OfficerSetMissionTarget(0, 12);
    ArmySetEngagement(0, 1);
    ArmySetPhase(0, 2);
    HoldingSetInBattle(12, 1);
    theMapState.current = 0;
    theMapState.other = 12;
    theMapState.mode = MAP_SIEGE_DONE;
    MapMachineTick();
    EXPECT_EQ(HoldingGetOwnerClan(12), 1u);
    EXPECT_EQ(HoldingIsInBattle(12), 0u);
    EXPECT_EQ(OfficerGetMissionResult(0), 2u);
    EXPECT_EQ(HoldingGetIntelTimer(12), 3u);
    EXPECT_EQ(ArmyGetPhase(0), 0u);
}

// A map day: the player's turn, armies 1-31 in order, then the day pass.
TEST_F(MapMachineTest, WaitingDaysPassOneMapDayEach) {
    ArmySetStanceToPlayer(1, STANCE_SAME_CLAN);
    ArmySetClan(1, 1);
    MakeArmy(2, 1, 20, 5, 300, 6);
    ArmySetOrderKind(2, ARMY_ORDER_WAIT);
    MapState& s = theMapState;
    s.mode = MAP_WAIT_DAYS;
    s.returnMode = MAP_WAIT_DAYS;
    s.waitDays = 3;
    for (int i = 0; i < 100 && s.mode != MAP_IDLE; ++i) MapMachineTick();
    EXPECT_EQ(s.mode, uint32_t(MAP_IDLE));
    EXPECT_EQ(s.waitDays, 0u);
    const std::vector<std::string> day = {"armies", "end", "begin", "world"};
    std::vector<std::string> want;
    for (int d = 0; d < 2; ++d) want.insert(want.end(), day.begin(), day.end());
    // The third day ends the wait; the others take their turns before its pass.
    for (int i = 0; i < 100 && gDayLog.size() < 12; ++i) MapMachineTick();
    want.insert(want.end(), day.begin(), day.end());
    EXPECT_EQ(gDayLog, want);
    EXPECT_EQ(s.mode, uint32_t(MAP_IDLE));
}

TEST_F(MapMachineTest, ChangedSceneInTheDayPassLeavesTheMap) {
    SetMapDayPass({nullptr, [] { GameStateSetScene(SCENE_TITLE); }, nullptr, nullptr, nullptr});
    theMapState.mode = MAP_WAIT_DAYS;
    theMapState.waitDays = 1;
    ArmySetOrderKind(1, ARMY_ORDER_NONE);
    for (int i = 0; i < 5; ++i) MapMachineTick();
    EXPECT_EQ(theMapState.mode, uint32_t(MAP_LEAVE));
}

TEST_F(MapMachineTest, AnEncounterOutOfSightSkipsTheBlink) {
    ArmySetClan(1, 2);
    MakeArmy(3, 2, 100, 50, 500, 7);
    MakeArmy(4, 3, 101, 50, 500, 8);
    Land(95, 45, 110, 55, 1);
    ClanWithSeat(3, 8, 13, 105, 52);
    ArmyGridRebuild();
    theMapState.viewX = 0;
    theMapState.viewY = 0;
    EXPECT_EQ(MapCellVisible(100, 50), 0u);
    EXPECT_EQ(MapCellVisible(20, 20), 1u);
    EXPECT_EQ(MapCellVisible(2, 2), 0u);  // under the command buttons
    theMapState.current = 3;
    MapAiClashStart(3, 4);
    EXPECT_EQ(theMapState.mode, uint32_t(MAP_AI_CLASH));
    EXPECT_EQ(theMapState.blinkKind, kMapBlinkNone);
    const uint32_t troops = ArmyGetTroops(3) + ArmyGetTroops(4);
    MapMachineTick();
    // Settled at once on the map: the two met and fought their first exchange.
    EXPECT_EQ(ArmyGetTargetHolding(3), 4u);
    EXPECT_EQ(ArmyGetTargetHolding(4), 3u);
    EXPECT_LT(ArmyGetTroops(3) + ArmyGetTroops(4), troops);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
}

TEST_F(MapMachineTest, CountStepsStopsWhereTheArmyMayStand) {
    // Army 1 stands on the next cell east: speed 2 jumps behind it, speed 1 cannot move.
    ArmySetTargetX(0, 14);
    ArmySetTargetY(0, 10);
    ASSERT_TRUE(MapFindPath(10, 10, 14, 10, 0));
    EXPECT_EQ(MapCountSteps(0, 2), 2u);
    EXPECT_EQ(MapCountSteps(0, 1), 0u);
}

}  // namespace
