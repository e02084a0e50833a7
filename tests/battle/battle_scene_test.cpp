// The battle scene on the generated world: which battle army 0's record
// names, how the records are filled, the phase machine's days and world
// days, the time-out marks, and every way the scene is left.
#include <algorithm>
#include <string>

#include "battle/battle_end_checks.h"
#include "battle/battle_scene.h"
#include "battle/battle_services.h"
#include "battle/battle_settlement.h"
#include "shell/place_redraw.h"
#include "simulation/map_machine.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "tests/simulation/event_fixture.h"
#include "town/lessons.h"
#include "town/town_hub.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

namespace bh = battle_harness;

uint32_t DayNumber() { return (GameStateGetYearIndex() * 12 + GameStateGetMonth()) * 30 + GameStateGetDay(); }

class BattleSceneTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InstallBattleHooks();
        LoadWorld(0);
        theMapState = MapState{};
        MapClearSavedMode();
        const std::vector<uint32_t> clans = bh::ArmedClans();
        ASSERT_GE(clans.size(), 3u);
        clanA_ = clans[0], clanB_ = clans[1], clanC_ = clans[2];
    }
    void TearDown() override {
        ForgetEventChunk();
        theMapState = MapState{};
        MapClearSavedMode();
        BattleTest::TearDown();
    }

    // Army 0 led by the player with his clan, on a free land cell.
    static void PlayerArmy(uint32_t troops) {
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        ArmySetClan(0, OfficerGetClan(0));
        ArmySetHomeHolding(0, OfficerGetResidence(0));
        ArmySetCommander(0, 0, 0);
        PersonSetInArmy(0, 1);
        ArmySetTroops(0, troops);
        ArmySetMorale(0, 60);
        ArmySetTraining(0, 50);
        ArmySetRice(0, 5000);
        bh::MoveToFieldKind(0, 0);
    }
    // Army a of clan c against the seat of clan `enemy`.
    static void AiArmy(uint32_t a, uint32_t c, uint32_t enemy) {
        ASSERT_TRUE(bh::Raise(a, c, bh::SeatOf(enemy))) << "army " << a << " of clan " << c;
    }

    // The scene as the map hands a battle over.
    static void EnterFromTheMap() {
        GameStateSetPlace(SCENE_MAP);
        GameStateSetScene(SCENE_BATTLE);
    }

    uint32_t clanA_ = 0, clanB_ = 0, clanC_ = 0;
};

// Army 0's record chooses the battle; the table's every row.
TEST_F(BattleSceneTest, ArmyZerosRecordChoosesTheBattle) {
    AiArmy(1, clanA_, clanB_);
    AiArmy(2, clanB_, clanA_);
    AiArmy(3, clanC_, clanA_);
    const uint32_t h = bh::SeatOf(clanB_);
    struct Case {
        const char* what;
        void (*state)(uint32_t h);
        uint32_t mode, attacker, defender;
    } cases[] = {
        {"army 0 without troops, its target besieging its town",
         [](uint32_t h) {
             ArmySetTroops(0, 0);
             ArmySetTargetHolding(0, 3);
             bh::Besiege(3, h);
         },
         BATTLE_MODE_SIEGE, 3, h},
        {"army 0 attacks in its turn",
         [](uint32_t) {
             bh::Clash(0, 2);
             ArmySetDayAction(0, 1);
         },
         BATTLE_MODE_FIELD, 0, 2},
        {"army 0 is attacked while armies 1 and 2 fight their own clash",
         [](uint32_t) {
             bh::Clash(1, 2);
             bh::Clash(3, 0);
             ArmySetDayAction(0, 2);
         },
         BATTLE_MODE_FIELD, 3, 0},
        {"army 0 attacked by nobody", [](uint32_t) { ArmySetPhase(0, 1); }, BATTLE_MODE_FIELD, 255, 0},
        {"army 0 besieges", [](uint32_t h) { bh::Besiege(0, h); }, BATTLE_MODE_SIEGE, 0, h},
        {"army 0 defends the town its target besieges",
         [](uint32_t h) {
             ArmySetPhase(0, 2);
             ArmySetChasingArmy(0, 1);
             ArmySetTargetHolding(0, 3);
             bh::Besiege(3, h);
         },
         BATTLE_MODE_SIEGE, 3, h},
    };
    for (const Case& c : cases) {
        PlayerArmy(1000);
        for (uint32_t a = 0; a < 4; ++a) {
            ArmySetPhase(a, 0);
            ArmySetChasingArmy(a, 0);
            ArmySetDayAction(a, 0);
        }
        BattleClearRecords();
        c.state(h);
        BattleSetUp();
        EXPECT_TRUE(BattlePhaseIs(BATTLE_PHASE_START)) << c.what;
        EXPECT_EQ(BattleIsSiege(), c.mode) << c.what;
        EXPECT_EQ(BattleGetSideArmy(0), int32_t(c.attacker)) << c.what;
        EXPECT_EQ(BattleGetSideArmy(1), int32_t(c.defender)) << c.what;
    }
    BattleClearRecords();
    PlayerArmy(1000);
    ArmySetPhase(0, 3);
    BattleSetUp();
    EXPECT_TRUE(BattlePhaseIs(BATTLE_PHASE_NONE)) << "phase 3: nothing is pending";
}

TEST_F(BattleSceneTest, TheRecordsAreFilledFromTheArmiesAndTheHolding) {
    AiArmy(1, clanA_, clanB_);
    AiArmy(2, clanB_, clanA_);
    ASSERT_TRUE(bh::MoveToFieldKind(1, 1));
    ASSERT_TRUE(bh::MoveToFieldKind(2, 0));
    BattleFillFieldSides(1, 2);
    EXPECT_EQ(BattleGetDayLimit(), 10u);
    EXPECT_EQ(BattleGetBalance(), 100u);
    EXPECT_EQ(BattleSideGetClan(0), clanA_);
    EXPECT_EQ(BattleSideGetHead(1), ClanGetHead(clanB_));
    EXPECT_EQ(BattleSideGetRice(0), ArmyRice(1));
    EXPECT_EQ(BattleSideGetFunds(1), ArmyFunds(2));
    EXPECT_EQ(BattleSideGetTraining(1), ArmyGetTraining(2));
    EXPECT_EQ(BattleSideGetPolicy(1), 15u);
    EXPECT_EQ(BattleSideGetTerrain(0), 1u);
    EXPECT_EQ(BattleSideGetTerrain(1), 0u);
    EXPECT_EQ(BattleMapGetSet(), 2u);
    EXPECT_EQ(BattleMapGetWidth(), 5);
    EXPECT_EQ(BattleMapGetHeight(), 11);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(BattleUnitGetGeneral(i), ArmyGetCommander(1, i));
        EXPECT_EQ(BattleUnitGetGeneral(5 + i), ArmyGetCommander(2, i));
        EXPECT_EQ(BattleUnitGetStatus(i), uint32_t(UNIT_NOT_DEPLOYED));
    }
    EXPECT_EQ(BattleCellTerrain(BattleCellAt(0, 0)), datakit::BattleMapRecord(2)[0]);

    // A siege by the player's army: the garrison's side, no generals yet, the castle revealed.
    const uint32_t h = bh::SeatOf(clanB_);
    HoldingSetIntelTimer(h, 0);
    HoldingSetIntelGarrison(h, 0);
    PlayerArmy(1000);
    BattleFillSiegeSides(0, h);
    EXPECT_EQ(BattleGetDayLimit(), 90u);
    EXPECT_EQ(BattleGetCastleDefence(), HoldingGetDefence(h));
    EXPECT_EQ(BattleSideGetClan(1), HoldingGetOwnerClan(h));
    EXPECT_EQ(BattleSideGetRice(1), HoldingGetArmyRiceValue(h));
    EXPECT_EQ(BattleSideGetCannons(1), HoldingGetCannons(h));
    EXPECT_EQ(BattleSideGetTerrain(0), 2u);
    EXPECT_EQ(BattleUnitGetGeneral(0), 0u);
    EXPECT_EQ(BattleUnitGetGeneral(5), 255u);
    EXPECT_EQ(BattleMapGetSet(), BattleChooseSiegeMapSet(h));
    EXPECT_TRUE(BattleCellValid(BattleKeepCell()));
    EXPECT_EQ(HoldingGetIntelTimer(h), 3u);
    EXPECT_EQ(HoldingGetIntelGarrison(h), 2u);
}

// The first step starts the battle and runs its first day; a field battle
// then runs a world day for every battle day until a fight decides it, and
// the armies take the marks of its winner and loser.
TEST_F(BattleSceneTest, AFieldBattleRunsAWorldDayForEachBattleDayUntilDecided) {
    PlayerArmy(1000);
    AiArmy(1, clanA_, clanB_);
    bh::Clash(0, 1);
    ArmySetDayAction(0, 1);
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    const uint32_t start = DayNumber();
    BattleSetUp();
    BattleRunPhase();
    EXPECT_TRUE(BattlePhaseIs(BATTLE_PHASE_DAY));
    EXPECT_EQ(BattleGetDay(), 1u);
    EXPECT_EQ(DayNumber(), start + 1);
    EXPECT_EQ(presenter_.Count("events 18"), 1u);
    EXPECT_EQ(presenter_.Count("events 19"), 1u);
    EXPECT_EQ(presenter_.Count("window open"), 1u);

    presenter_.ClearTranscript();
    BattleClearRecords();
    for (uint32_t a : {0u, 1u}) ArmySetEngagement(a, 0);
    ArmySetDayAction(0, 1);
    EnterFromTheMap();
    const uint32_t before = DayNumber();
    SceneBattle();
    const uint32_t days = BattleGetDay();
    EXPECT_TRUE(BattleIsDecided());
    EXPECT_LT(days, 10u);
    EXPECT_EQ(DayNumber(), before + days);
    const uint32_t loser = BattleLoserSide();
    ASSERT_LT(loser, 2u) << "result " << BattleGetResult();
    EXPECT_EQ(ArmyGetEngagement(uint32_t(BattleGetSideArmy(loser))), 3u);
    EXPECT_EQ(ArmyGetEngagement(uint32_t(BattleGetSideArmy(1 - loser))), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_MAP));
    const std::vector<std::string>& t = presenter_.Transcript();
    EXPECT_EQ(t.front(), "music 16");
    // A night for every day that reached its night.
    EXPECT_GE(presenter_.Count("palette night"), days);
    EXPECT_LE(presenter_.Count("palette night"), days + 1);
    EXPECT_EQ(presenter_.Count("palette day"), days);
    EXPECT_EQ(presenter_.Count("events 18"), 1u);
    EXPECT_EQ(presenter_.Count("window close"), 1u);
    EXPECT_EQ(presenter_.Count("graphics free"), 1u);
    EXPECT_EQ(t.back(), "effects stop");
}

// Besiegers who only wait wear out: they desert, or the 89 world days run out.
TEST_F(BattleSceneTest, AWaitingBesiegerIsBeatenWithinEightyNineWorldDays) {
    PlayerArmy(1000);
    const uint32_t h = bh::SeatOf(clanB_);
    bh::Besiege(0, h);
    EnterFromTheMap();
    const uint32_t before = DayNumber();
    SceneBattle();
    const uint32_t days = DayNumber() - before;
    const uint32_t result = BattleGetResult();
    EXPECT_TRUE(result == BATTLE_SIEGE_TIMEOUT || result == BATTLE_ATTACKER_CHIEF_LOST) << result;
    if (result == BATTLE_SIEGE_TIMEOUT) {
        EXPECT_EQ(days, 89u);
    }
    EXPECT_LE(days, 89u);
    EXPECT_EQ(ArmyGetEngagement(0), 3u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(presenter_.Transcript().front(), "music 17");
    // A night for every day that reached its night.
    EXPECT_GE(presenter_.Count("palette night"), days);
    EXPECT_LE(presenter_.Count("palette night"), days + 1);
}

// Story events that leave the battle end it with result 1 and keep their scene.
TEST_F(BattleSceneTest, TriggerEighteenSwitchingTheSceneEndsTheBattleBeforeItsFirstDay) {
    event_test::UseStory("chunk 0\nevent\nheader all 23\nstep 0\nclause 0 all 18\nblock 0\nCmdSetScene 25\nend 0\n");
    PlayerArmy(1000);
    AiArmy(1, clanA_, clanB_);
    bh::Clash(0, 1);
    ArmySetDayAction(0, 1);
    EnterFromTheMap();
    const uint32_t before = DayNumber();
    SceneBattle();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_ABORTED));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_MAP));
    EXPECT_EQ(DayNumber(), before) << "no world day";
    EXPECT_EQ(presenter_.Count("events 19"), 0u);
    EXPECT_EQ(presenter_.Count("palette night"), 0u) << "no battle day";
    EXPECT_EQ(presenter_.Count("window close"), 1u);
    EXPECT_EQ(ArmyGetEngagement(0), 0u);
}

// A step of the day pass that switches the scene (an army's march in the
// armies' day, the day end's events) ends the battle there: no later step runs.
TEST_F(BattleSceneTest, ADayPassThatSwitchesTheSceneEndsTheBattle) {
    struct Case {
        const char* what;
        uint32_t place, trigger;
    } cases[] = {{"an army marches", 23, 12}, {"the day ends", 26, 21}};
    for (const Case& c : cases) {
        event_test::UseStory("chunk 0\nevent\nheader all " + std::to_string(c.place) + "\nstep 0\nclause 0 all " +
                             std::to_string(c.trigger) + "\nblock 0\nCmdSetScene 25\nend 0\n");
        presenter_.ClearTranscript();
        for (uint32_t a = 0; a < 4; ++a) ArmyDisband(a);
        PlayerArmy(1000);
        AiArmy(1, clanA_, clanB_);
        AiArmy(3, clanC_, clanB_);
        bh::Clash(0, 1);
        ArmySetDayAction(0, 1);
        EnterFromTheMap();
        const uint32_t before = DayNumber();
        SceneBattle();
        EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_ABORTED)) << c.what;
        EXPECT_EQ(BattleGetDay(), 1u) << c.what;
        EXPECT_EQ(DayNumber(), before) << c.what << ": the date did not move";
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU)) << c.what;
        EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_MAP)) << c.what;
        EXPECT_EQ(presenter_.Count("palette night"), 1u) << c.what;
        EXPECT_EQ(presenter_.Count("palette day"), 0u) << c.what << ": the day begin did not run";
    }
}

// On the last day the time-out ends the battle: a scene switch in the
// armies' day after it keeps the time-out's result (before the last day the
// switch ends it with result 1, as above).
TEST_F(BattleSceneTest, TheLastDaysTimeOutStandsWhenTheDayPassSwitchesTheScene) {
    event_test::UseStory("chunk 0\nevent\nheader all 23\nstep 0\nclause 0 all 12\nblock 0\nCmdSetScene 25\nend 0\n");
    PlayerArmy(1000);
    AiArmy(1, clanA_, clanB_);
    AiArmy(3, clanC_, clanB_);
    bh::Clash(0, 1);
    BattleFillFieldSides(0, 1);
    BattleSetPhase(BATTLE_PHASE_DAY);
    BattleSetDay(BATTLE_FIELD_DAYS - 1);
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    BattleEndOfDay();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_FIELD_TIMEOUT));
}

// The place is the battle's while it runs: the time limit waits for its end,
// and the world's other armies march on every battle day.
TEST_F(BattleSceneTest, TheTimeLimitWaitsAndTheOtherArmiesMarch) {
    GameStateSetYearIndex(37);
    GameStateSetMonth(11);
    GameStateSetDay(29);
    PlayerArmy(1000);
    AiArmy(1, clanA_, clanB_);
    AiArmy(3, clanC_, clanB_);
    bh::Clash(0, 1);
    ArmySetDayAction(0, 1);
    const uint32_t x1 = ArmyGetX(1), y1 = ArmyGetY(1), x3 = ArmyGetX(3), y3 = ArmyGetY(3);
    EnterFromTheMap();
    SceneBattle();
    EXPECT_EQ(GameStateGetYearIndex(), 38u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP)) << "the ending comes on the map";
    EXPECT_EQ(ArmyGetX(1) * 1000 + ArmyGetY(1), x1 * 1000 + y1) << "the battle's armies hold";
    EXPECT_NE(ArmyGetX(3) * 1000 + ArmyGetY(3), x3 * 1000 + y3) << "army 3 marched";
}

// The map's hand-over of a field battle: army 0 attacking in its turn, or
// attacked by an AI army while another AI clash runs.
TEST_F(BattleSceneTest, TheMapsHandOversGiveTheirBattles) {
    struct Case {
        const char* what;
        uint32_t mode, current, other, attacker, defender;
    } cases[] = {
        {"army 0 attacks", MAP_CLASH_START, 0, 1, 0, 1},
        {"army 3 attacks army 0", MAP_AI_CLASH, 3, 0, 3, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t a = 0; a < 4; ++a) ArmyDisband(a);
        PlayerArmy(1000);
        AiArmy(1, clanA_, clanB_);
        AiArmy(2, clanB_, clanA_);
        AiArmy(3, clanC_, clanA_);
        bh::Clash(1, 2);
        ArmySetDayAction(0, c.current == 0 ? 1 : 2);
        ArmySetDayAction(c.current, 1);
        GameStateSetPlace(SCENE_MAP);
        GameStateSetScene(SCENE_MAP);
        theMapState = MapState{};
        MapClearSavedMode();
        theMapState.mode = c.mode;
        theMapState.current = c.current;
        theMapState.other = c.other;
        MapStartMarker(c.current, MapDirectionToArmy(c.current, c.other));
        for (int i = 0; i < 12 && GameStateGetScene() == SCENE_MAP; ++i) MapMachineTick();
        ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE)) << c.what;
        SceneBattle();
        EXPECT_EQ(BattleGetSideArmy(0), int32_t(c.attacker)) << c.what;
        EXPECT_EQ(BattleGetSideArmy(1), int32_t(c.defender)) << c.what;
        // Both undecided when the time ran out, else 1 the winner and 3 the loser.
        const uint32_t loser = BattleLoserSide();
        EXPECT_EQ(ArmyGetEngagement(c.attacker), loser == 2 ? 2u : loser == 0 ? 3u : 1u) << c.what;
        EXPECT_EQ(ArmyGetEngagement(c.defender), loser == 2 ? 2u : loser == 1 ? 3u : 1u) << c.what;
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP)) << c.what;
        EXPECT_EQ(SavedMapMode, uint32_t(MAP_CLASH_DONE)) << c.what << ": the map resumes after the clash";
    }
}

// A siege met in a town stay, and in a work period: the player defends, the
// battle ends in the town hub.
TEST_F(BattleSceneTest, ASiegeMetInTheTownEndsInTheTownHub) {
    const uint32_t town = bh::SeatOf(clanB_);
    for (int period = 0; period < 2; ++period) {
        BattleClearRecords();
        for (uint32_t a = 0; a < 2; ++a) ArmyDisband(a);
        GameStateSetCurrentTown(town);
        GameStateSetPlace(SCENE_INN);
        GameStateSetScene(SCENE_INN);
        AiArmy(1, clanA_, clanB_);
        if (period == 0) {
            StartTownSiege(1);
        } else {
            // The work period's siege check leaves the player's army with
            // troops naming the besieger, both in phase 2.
            PlayerArmy(500);
            HoldingSetInBattle(town, 1);
            ArmySetTargetHolding(0, 1);
            ArmySetPhase(0, 2);
            ArmySetChasingArmy(0, 1);
            ArmySetPhase(1, 2);
            ArmySetChasingArmy(1, 0);
            GameStateSetWorkPhase(WORK_PHASE_HOSTILE_ARMY);
            SetPendingArmy(1);
            GameStateSetScene(SCENE_BATTLE);
        }
        const uint32_t before = DayNumber();
        SceneBattle();
        EXPECT_TRUE(BattleIsSiege()) << period;
        EXPECT_EQ(BattleGetSideArmy(0), 1) << period;
        EXPECT_EQ(BattleGetSideArmy(1), int32_t(town)) << period;
        EXPECT_LE(DayNumber(), before + 89) << period;
        EXPECT_EQ(ArmyGetEngagement(1), 3u) << period;
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN)) << period;
        EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_TOWN)) << period;
        // The hub's arrival reads the mark: the besieger gives the siege up.
        ResolvePendingArmy();
        EXPECT_EQ(HoldingIsInBattle(town), 0u) << period;
        EXPECT_EQ(ArmyGetPhase(1), 0u) << period;
        EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE)) << period;
    }
}

TEST_F(BattleSceneTest, TheShellRedrawsTheBattleThroughThePresenter) {
    const PlaceRedrawHooks saved = GetPlaceRedrawHooks();
    InstallBattleHooks();
    EXPECT_EQ(GetPlaceRedrawHooks().battleScreen, &BattleRestoreScreen);
    GameStateSetScene(SCENE_BATTLE);
    GameStateSetPlace(SCENE_BATTLE);
    RedrawCurrentScreen();
    EXPECT_EQ(presenter_.Count("screen restore"), 1u);
    SetPlaceRedrawHooks(saved);
}

}  // namespace
