// The castle-town hub on the generated world: the army left pending at the
// town, the town's intelligence, the work period, the refusals and the
// commands of the loop with what they leave in the world.
#include "town/town_hub.h"

#include "shell/message_window.h"
#include "shell/work_buffers.h"
#include "tests/town/hub_fixture.h"
#include "world/mission_kind.h"
#include "world/player_state.h"

#include <algorithm>
#include <cstring>

namespace {

using dialog_script::QuestionKind;

// A slot other than 0, which is the player's own army.
constexpr uint32_t kEnemyArmy = 7;

// Sets the scene for a siege that is over but not yet settled. Besiege fills in both armies, the
// town's battle flag and the work phase, and only then names army 7 as pending; TownArrival or
// ResolvePendingArmy has to settle it all.
class PendingArmyTest : public HubTest {
protected:
    // Army 7 of another clan besieged the town and ended the day with `engagement`.
    void Besiege(uint32_t engagement) {
        // One step beside the town, so that it does not share the tile on which the player's army
        // is put below.
        ArmyAt(kEnemyArmy, HoldingGetMapX(kTown) + 1, HoldingGetMapY(kTown), 3);
        ArmySetTargetHolding(kEnemyArmy, kTown);
        ArmySetPhase(kEnemyArmy, 2);
        ArmySetEngagement(kEnemyArmy, engagement);
        HoldingSetInBattle(kTown, 1);
        // The player's army chased it from the town.
        ArmySetCommander(0, 0, 0);
        // Any number above 0 would do: a settled army ends with 0 troops, and one left alone still
        // has its 300.
        ArmySetTroops(0, 300);
        ArmySetX(0, HoldingGetMapX(kTown));
        ArmySetY(0, HoldingGetMapY(kTown));
        GameStateSetWorkPhase(WORK_PHASE_HOSTILE_ARMY);
        SetPendingArmy(kEnemyArmy);
    }
};

// Engagement 1 is the won siege. The arrival settles the pending army first and, as that moves the
// game to the map, goes no further. The player stays on the map at the town's position as
// commander without troops, while army 7 is sent home with its phase cleared.
TEST_F(PendingArmyTest, AWonSiegePutsThePlayerOnTheMapBeforeAnyTownEvent) {
    Besiege(1);
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_TOWN));
    TownArrival();
    EXPECT_EQ(PendingArmySlot, PENDING_ARMY_NONE);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetCurrentTown(), uint32_t(HOLDING_NONE));
    EXPECT_FALSE(theTownView.IsShown());  // the arrival stopped before the view
    EXPECT_EQ(ArmyGetX(0), HoldingGetMapX(kTown));
    EXPECT_EQ(ArmyGetY(0), HoldingGetMapY(kTown));
    EXPECT_EQ(ArmyGetTroops(0), 0u);
    // Person 0 still commands army 0, which keeps the player on the map; in the other outcomes
    // below this place is emptied to OFFICER_NONE.
    EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
    EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_WAIT));
    EXPECT_EQ(ArmyGetHomeHolding(0), OfficerGetResidence(0));
    EXPECT_EQ(ArmyGetOrderKind(kEnemyArmy), uint32_t(ARMY_ORDER_RETURN_HOME));
    EXPECT_EQ(ArmyGetPhase(kEnemyArmy), 0u);
    EXPECT_EQ(ArmyGetDayAction(kEnemyArmy), 2u);
    EXPECT_FALSE(HoldingIsInBattle(kTown));
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
}

TEST_F(PendingArmyTest, AFailedOrUndecidedSiegeDisbandsThePlayersArmyInTheTown) {
    for (uint32_t engagement : {2u, 3u}) {
        // Settling clears the pending slot, the troops and the battle flag, so each pass has to
        // build the siege anew.
        Besiege(engagement);
        ResolvePendingArmy();
        EXPECT_EQ(PendingArmySlot, PENDING_ARMY_NONE);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN)) << engagement;
        EXPECT_EQ(GameStateGetCurrentTown(), kTown);
        EXPECT_EQ(ArmyGetTroops(0), 0u);
        EXPECT_EQ(ArmyGetCommander(0, 0), uint32_t(OFFICER_NONE));
        EXPECT_NE(ArmyGetX(0), HoldingGetMapX(kTown));  // off the map
        EXPECT_FALSE(HoldingIsInBattle(kTown));
        EXPECT_EQ(ArmyGetPhase(kEnemyArmy), 0u);
        // The phase the siege left is reset, so that work is offered again.
        EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
        // The order home is checked for engagement 2 alone; for 3 the test makes no claim about
        // the enemy's order.
        if (engagement == 2) {
            EXPECT_EQ(ArmyGetOrderKind(kEnemyArmy), uint32_t(ARMY_ORDER_RETURN_HOME));
        }
    }
}

TEST_F(PendingArmyTest, AnArmyWithoutAHoldingToSettleIsForgotten) {
    Besiege(1);
    // Written straight into the record, past ArmySetTargetHolding, to give the army a target that
    // is no holding. The resolver must then drop the pending slot, return 0 and leave scene and
    // troops as they were.
    ArmyRecord(kEnemyArmy)[ARMY_OFF_TARGET] = 250;
    EXPECT_EQ(ResolvePendingArmy(), 0u);
    EXPECT_EQ(PendingArmySlot, PENDING_ARMY_NONE);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(ArmyGetTroops(0), 300u);  // nothing was settled
    SetPendingArmy(40);                 // not an army at all
    EXPECT_EQ(PendingArmySlot, PENDING_ARMY_NONE);
    EXPECT_EQ(ResolvePendingArmy(), 0u);
}

// The levels start at 0 except the garrison's, which is already 2. Arrival raises the zeros to 1
// and must not pull the 2 down.
TEST_F(HubTest, ArrivalMarksTheTownVisitedAndKnown) {
    HoldingSetVisited(kTown, 0);
    HoldingSetIntelTimer(kTown, 0);
    HoldingSetIntelTown(kTown, 0);
    HoldingSetIntelGarrison(kTown, 2);
    HoldingSetIntelStores(kTown, 0);
    OfficerSetMissionKind(0, 4);  // scouting this town
    OfficerSetMissionTarget(0, kTown);
    TownArrival();
    EXPECT_TRUE(theTownView.IsShown());
    EXPECT_EQ(theTownView.Holding(), kTown);
    EXPECT_TRUE(HoldingIsVisited(kTown));
    EXPECT_EQ(HoldingGetIntelTimer(kTown), 3u);
    EXPECT_EQ(HoldingGetIntelTown(kTown), 1u);
    EXPECT_EQ(HoldingGetIntelGarrison(kTown), 2u);  // only the unknown levels rise
    EXPECT_EQ(HoldingGetIntelStores(kTown), 1u);
    EXPECT_EQ(TownMessages(), std::vector<uint32_t>{68});
    // Known already: no word of it.
    ClearMessageTranscript();
    // The town's level is no longer 0, so a second call finds nothing new to report.
    MarkTownKnown();
    EXPECT_TRUE(TownMessages().empty());
}

// A scouting mission of kind 4 names a holding and one of kind 20 names a clan, so the latter is
// compared with the town's owner. Kind 12 has the right target but is not scouting, and earns no
// line.
TEST_F(HubTest, TheScoutingLineFollowsTheMission) {
    struct Case {
        uint32_t kind, target;
        bool said;
    };
    const uint32_t owner = HoldingGetOwnerClan(kTown);
    const Case cases[] = {
        {4, kTown, true}, {4, kTown + 1, false}, {20, owner, true}, {20, owner + 1, false}, {12, kTown, false}};
    for (const Case& c : cases) {
        // Each pass makes the town known, and a known town is met in silence; without this reset
        // the later cases would say nothing whatever their mission.
        HoldingSetIntelTown(kTown, 0);
        OfficerSetMissionKind(0, c.kind);
        OfficerSetMissionTarget(0, c.target);
        ClearMessageTranscript();
        MarkTownKnown();
        EXPECT_EQ(TownMessages().size(), c.said ? 1u : 0u) << c.kind << " " << c.target;
    }
}

// Runs with the game's own executors. Accepting the offer starts the farming work, whose
// assignment dialog is then cancelled, so the period closes with no days left.
TEST_F(HubTest, AWorkPeriodIsOfferedForATownMissionHere) {
    ASSERT_EQ(WorkCategoryOfMission(12), 0u);
    ASSERT_EQ(WorkCategoryOfMission(27), 7u);
    ASSERT_EQ(WorkCategoryOfMission(16), WORK_CATEGORY_NONE);
    OfficerSetMissionKind(0, 12);
    OfficerSetMissionTarget(0, kTown);
    OfficerSetMissionResult(0, 0);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();  // the assignment of the farming work
    EXPECT_EQ(OfferWorkPeriod(), 1u);
    ASSERT_EQ(TownMessages(), (std::vector<uint32_t>{0, 78}));
    EXPECT_EQ(MessageTranscript().front().textSlots[0], MissionKindGetName(12));
    // The executor ran: its assignment was cancelled.
    const auto& questions = dialog_script::Questions();
    // The first question is the offer and the second the executor's dialog, which proves that the
    // work was really started.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].kind, QuestionKind::Modal);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);

    // Declined, already done, elsewhere or not town work: nothing runs.
    struct Case {
        uint32_t kind, target, result;
        bool asked;
    };
    // In order: offered and declined, already carried out, aimed at another holding, and a mission
    // without a work category. Only the first puts a question.
    const Case cases[] = {
        {13, kTown, 0, true}, {12, kTown, 2, false}, {12, kTown + 1, 0, false}, {16, kTown, 0, false}};
    for (const Case& c : cases) {
        OfficerSetMissionKind(0, c.kind);
        OfficerSetMissionTarget(0, c.target);
        OfficerSetMissionResult(0, c.result);
        // A marker: starting a period overwrites the days left, so a 5 that survives shows that
        // none was started.
        GameStateSetWorkDaysLeft(5);
        ClearMessageTranscript();
        // Queued only where a question is due; an unused answer would stay in the queue and be
        // taken by a later case.
        if (c.asked) dialog_script::AnswerNo();
        // A result of 1 means that the town goes on, not that work was done: it is returned for a
        // declined offer and for no offer alike.
        EXPECT_EQ(OfferWorkPeriod(), 1u);
        EXPECT_EQ(TownMessages().size(), c.asked ? 1u : 0u) << c.kind;
        EXPECT_EQ(GameStateGetWorkDaysLeft(), 5u);
    }
}

// A work period's executor of the test's own: it notes what it found and
// ends the period the way the case says.
struct ExecutorRun {
    // Calls, category, days and phase are filled in by the executor, while the two end values are
    // set by the test beforehand. Category starts at 255, outside the table's 0 to 7, so a run
    // that never happened cannot pass for one of category 0.
    int calls = 0;
    uint32_t category = 255, daysLeft = 0, phase = 0;
    uint32_t endPhase = WORK_PHASE_ENDED, endScene = SCENE_TOWN;
};
// Global because an executor takes no argument and returns nothing; test and executor can meet
// only here.
ExecutorRun gRun;
// One instance for each category, so that the recorded number tells which entry of the table was
// called.
template <uint32_t Category>
void RecordingExecutor() {
    ++gRun.calls;
    gRun.category = Category;
    // Days and phase are noted before the lines below overwrite the phase, since the test wants
    // the state the hub handed over.
    gRun.daysLeft = GameStateGetWorkDaysLeft();
    gRun.phase = GameStateGetWorkPhase();
    GameStateSetWorkPhase(gRun.endPhase);
    GameStateSetScene(gRun.endScene);
}
// The position in the table is the category, so each entry must carry its own index; a swapped
// pair would make the category check fail.
const WorkExecutor kRecordingExecutors[8] = {RecordingExecutor<0>, RecordingExecutor<1>, RecordingExecutor<2>,
                                             RecordingExecutor<3>, RecordingExecutor<4>, RecordingExecutor<5>,
                                             RecordingExecutor<6>, RecordingExecutor<7>};

// Puts the recording executors in place of the game's for one test. The override outlives the
// fixture object unless it is taken back, so TearDown passes nullptr before the base class cleans
// up, and SetUp clears whatever the last run recorded.
class WorkPeriodTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        gRun = ExecutorRun{};
        SetWorkExecutorsForTesting(kRecordingExecutors);
    }
    void TearDown() override {
        SetWorkExecutorsForTesting(nullptr);
        HubTest::TearDown();
    }
};

// Whatever phase the executor ends with, the hub puts it back to none. The result depends on the
// scene: 1 while the game is still in the town, 0 once the executor has moved it elsewhere, be it
// to a battle or to the game menu.
TEST_F(WorkPeriodTest, TheExecutorStartsOnAnOpenPeriodAndEveryEndingIsReset) {
    struct Case {
        uint32_t kind, endPhase, endScene, result;
    } const cases[] = {
        {12, WORK_PHASE_ENDED, SCENE_TOWN, 1},      {27, WORK_PHASE_STOPPED, SCENE_TOWN, 1},
        {18, WORK_PHASE_NO_MONEY, SCENE_TOWN, 1},   {13, WORK_PHASE_HOSTILE_ARMY, SCENE_BATTLE, 0},
        {19, WORK_PHASE_ENDED, SCENE_GAME_MENU, 0},  // the executor moved the game: the hub ends
    };
    for (const Case& c : cases) {
        // An earlier case may have left the game in another scene, and the period has to start
        // from the town.
        GameStateSetScene(SCENE_TOWN);
        OfficerSetMissionKind(0, c.kind);
        OfficerSetMissionTarget(0, kTown);
        OfficerSetMissionResult(0, 0);
        gRun.endPhase = c.endPhase;
        gRun.endScene = c.endScene;
        gRun.calls = 0;
        dialog_script::AnswerYes();
        EXPECT_EQ(OfferWorkPeriod(), c.result) << c.kind;
        EXPECT_EQ(gRun.calls, 1);
        EXPECT_EQ(gRun.category, WorkCategoryOfMission(c.kind));
        // The period is opened with 255 days and the running phase before the executor is called.
        EXPECT_EQ(gRun.daysLeft, 255u);
        EXPECT_EQ(gRun.phase, uint32_t(WORK_PHASE_RUNNING));
        EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE)) << c.kind;
    }
}

TEST_F(WorkPeriodTest, ASiegeThatBreaksTheWorkOffLeavesTheTownViewForTheBattle) {
    OfficerSetMissionKind(0, 15);
    OfficerSetMissionTarget(0, kTown);
    gRun.endPhase = WORK_PHASE_HOSTILE_ARMY;
    gRun.endScene = SCENE_BATTLE;
    // No leave answer is queued here: the scene has moved to the battle, so SceneTown must return
    // without waiting for a command.
    dialog_script::AnswerYes();
    SceneTown();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_TRUE(theTownView.IsShown());
    // Work offered again on the next arrival: the phase was reset.
    GameStateSetScene(SCENE_TOWN);
    gRun.endPhase = WORK_PHASE_ENDED;
    gRun.endScene = SCENE_TOWN;
    dialog_script::AnswerYes();
    // This time the work ends in the town, so the command loop does run and needs an answer to end
    // it.
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    SceneTown();
    // The count was not cleared between the two arrivals, so 2 means one run for each.
    EXPECT_EQ(gRun.calls, 2);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
}

// Calls the checks directly, without the command loop. Each refusal says one line and each
// permission none, so the list at the end pairs with the refused calls in order: closed shop 8,
// busy person 67, closed own house 10, army at the town 69, closed map 16.
TEST_F(HubTest, RefusalsAreTheTownsOwnLines) {
    GameStateSetPlaceClosed(SCENE_RICE_SHOP, 1);
    EXPECT_EQ(IsPlaceOpen(SCENE_RICE_SHOP), 0u);
    EXPECT_EQ(IsPlaceOpen(SCENE_INN), 1u);
    const uint32_t busy = HoldingGetLord(kTown);
    PersonSetOnMission(busy, 1);
    EXPECT_EQ(MayVisitPerson(busy), 0u);
    PersonSetOnMission(busy, 0);
    EXPECT_EQ(MayVisitPerson(busy), 1u);
    GameStateSetPlaceClosed(SCENE_OWN_RESIDENCE, 1);
    EXPECT_EQ(MayVisitPerson(0), 0u);
    EXPECT_EQ(MayLeaveTown(), 1u);
    // On the town's own tile, unlike in Besiege, and this is what bars the way out.
    ArmyAt(kEnemyArmy, HoldingGetMapX(kTown), HoldingGetMapY(kTown), 3);
    EXPECT_EQ(MayLeaveTown(), 0u);
    EXPECT_EQ(MessageTranscript().back().textSlots[0], HoldingGetName(kTown));
    // The army is still there, yet the line said is 16 and not 69 again: the closed map is looked
    // at before the army.
    GameStateSetPlaceClosed(SCENE_MAP, 1);
    EXPECT_EQ(MayLeaveTown(), 0u);
    EXPECT_EQ(TownMessages(), (std::vector<uint32_t>{8, 67, 10, 69, 16}));
}

// The hub run whole on the generated world: each command's scene and the
// world it leaves.
class TownCommandTest : public HubTest {
protected:
    // SceneTown with the given answers; the last one leaves the town.
    void RunTown() {
        // Queued behind the answers the test has already given, so those must come before the call
        // to RunTown.
        dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
        SceneTown();
    }
};

TEST_F(TownCommandTest, LeavingPutsThePlayerOnFootOnTheMap) {
    RunTown();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetCurrentTown(), uint32_t(HOLDING_NONE));
    EXPECT_EQ(ArmyGetX(0), HoldingGetMapX(kTown));
    EXPECT_EQ(ArmyGetY(0), HoldingGetMapY(kTown));
    EXPECT_EQ(ArmyGetTroops(0), 0u);
    EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_WAIT));
    EXPECT_FALSE(theTownView.IsShown());
}

// Phase, days and lesson skill are left as if a stay had been cut short. Arrival must clear all
// three and still go on to the commands.
TEST_F(TownCommandTest, AStayBrokenOffBeforeItsReportEndsOnArrival) {
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    GameStateSetWorkDaysLeft(20);
    PlayerStateSetLessonSkill(3);
    RunTown();
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));  // the command loop ran
}

// The refusal keeps the loop running, so the second answer is taken in the same call; entering the
// inn ends it, which is why no leave answer is needed. The current town is kept, unlike on leaving
// for the map.
TEST_F(TownCommandTest, AClosedPlaceIsRefusedAndAnOpenOneEntered) {
    const int rice = SlotOf(FACILITY_RICE_SHOP), inn = SlotOf(FACILITY_INN);
    ASSERT_GE(rice, 0);
    ASSERT_GE(inn, 0);
    GameStateSetPlaceClosed(SCENE_RICE_SHOP, 1);
    dialog_script::AnswerRow(rice);
    dialog_script::AnswerRow(inn);
    SceneTown();
    EXPECT_EQ(TownMessages(), std::vector<uint32_t>{8});
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_INN));
    EXPECT_EQ(GameStateGetCurrentTown(), kTown);
}

// The council needs a countdown within its window, which 3 meets and 0 and 9 do not, and no
// mission whose days have run out. With mission 12, 4 days left lead to the council and 0 to the
// castle. The host is the lord either way.
TEST_F(TownCommandTest, TheCastleLeadsToTheCouncilOnlyWhenTheSuperiorIsHereAndTheReportNotDue) {
    const int castle = SlotOf(FACILITY_CASTLE);
    ASSERT_GE(castle, 0);
    const uint32_t superior = OfficerGetSuperior(0);
    ASSERT_EQ(OfficerGetResidence(superior), kTown);
    PersonSetRank(0, RANK_FOOT_GENERAL);  // a foot soldier is turned away at the gate
    const uint32_t lord = HoldingGetLord(kTown);
    PersonSetOnMission(lord, 0);  // a busy lord receives nobody
    PersonSetInArmy(lord, 0);
    PersonSetEventHeld(lord, 0);
    struct Case {
        uint32_t countdown, mission, daysLeft, scene;
    };
    const Case cases[] = {{3, 255, 0, SCENE_COUNCIL},
                          {3, 12, 4, SCENE_COUNCIL},
                          {3, 12, 0, SCENE_CASTLE},
                          {0, 255, 0, SCENE_CASTLE},
                          {9, 255, 0, SCENE_CASTLE}};
    for (const Case& c : cases) {
        GameStateSetScene(SCENE_TOWN);
        GameStateSetDutyCountdown(c.countdown);
        OfficerSetMissionKind(0, c.mission);
        // Aimed at another holding on purpose: mission 12 in this town would bring up the work
        // offer, which would take the answer meant for the castle.
        OfficerSetMissionTarget(0, kTown + 1);
        OfficerSetMissionDaysLeft(0, c.daysLeft);
        dialog_script::AnswerRow(castle);
        SceneTown();
        EXPECT_EQ(GameStateGetScene(), c.scene) << c.countdown << " " << c.daysLeft;
        EXPECT_EQ(GameStateGetHost(), HoldingGetLord(kTown));
    }
}

TEST_F(TownCommandTest, TheFamilyHomeStandsForThePlayersOwnHouse) {
    const int houses = SlotOf(FACILITY_COMMONER_HOUSE);
    ASSERT_GE(houses, 0);
    dialog_script::AnswerRow(houses);
    dialog_script::AnswerRow(0);
    SceneTown();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_COMMONER_HOUSE));
    EXPECT_EQ(GameStateGetHost(), FAMILY_HOME_PERSON);
    // Question 0 is the choice in the town view and 1 the menu of houses. This is a reference into
    // the recorded questions, so read what is needed from it before the next SceneTown adds more.
    const dialog_script::Question& menu = dialog_script::Questions()[1];
    ASSERT_EQ(menu.kind, QuestionKind::Menu);
    ASSERT_GE(menu.texts.size(), 3u);
    EXPECT_EQ(menu.texts.front(), "老家");
    EXPECT_EQ(menu.texts[menu.texts.size() - 2], "农家");
    EXPECT_EQ(menu.x, 160);
    EXPECT_EQ(menu.y, 48);

    // A busy family is not at home: the menu comes again.
    GameStateSetScene(SCENE_TOWN);
    PersonSetEventHeld(FAMILY_HOME_PERSON, 1);
    ClearMessageTranscript();
    dialog_script::AnswerRow(houses);
    dialog_script::AnswerRow(0);
    // The farmer's house is the last row but one, so its index is the number of rows less 2,
    // whatever houses come before it.
    dialog_script::AnswerRow(int(menu.texts.size()) - 2);  // the farmer's house
    SceneTown();
    EXPECT_EQ(TownMessages(), std::vector<uint32_t>{67});
    EXPECT_EQ(GameStateGetHost(), FARMER_HOUSE);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_COMMONER_HOUSE));
}

TEST_F(TownCommandTest, TheLongestNameLabelsItsHouseWhole) {
    uint32_t ronin = 255;
    // Takes the first clanless officer who has appeared; 255 stands for none found and is caught
    // by the assertion below.
    for (uint32_t o = 2; o < OFFICER_COUNT && ronin == 255; ++o)  // 1 may be the player's second name
        if (OfficerGetClan(o) == CLAN_NONE && PersonHasAppeared(o)) ronin = o;
    ASSERT_NE(ronin, 255u);
    // The longest name the record holds: 8 bytes of family and 6 of given name.
    std::memcpy(&PersonRecord(ronin)[2], "长宗我部", 8);
    // Both copies leave out the terminator and rely on the zero bytes already in the record. At
    // two bytes a character, 4 * 2 + 3 * 2 = 14, the length asserted next; another text encoding
    // would fail there.
    std::memcpy(&PersonRecord(ronin)[11], "弥三郎", 6);
    ASSERT_EQ(std::string(PersonGetFullName(ronin)).size(), 14u);
    OfficerSetResidence(ronin, kTown);
    PersonSetRank(ronin, RANK_RONIN);
    dialog_script::AnswerCancel();
    EXPECT_EQ(CommonerHouseMenu(), -1);
    const std::vector<std::string>& rows = dialog_script::Questions().back().texts;
    // The whole row is compared, name and suffix, so a label cut short by a small buffer would not
    // be found.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(PersonGetFullName(ronin)) + "家"), rows.end());
}

TEST_F(TownCommandTest, AResidenceVisitGoesToTheHostOrHome) {
    const int residences = SlotOf(FACILITY_SAMURAI_RESIDENCE);
    ASSERT_GE(residences, 0);
    dialog_script::AnswerRow(residences);
    dialog_script::AnswerRow(0);
    SceneTown();
    // The menu leaves the ids of its rows in the shared scratch buffer, and entry 0 is the row
    // chosen. Read it before anything else reuses the buffer.
    const uint32_t first = ScratchIdBuffer()[0];
    ASSERT_TRUE(PersonIdValid(first));
    EXPECT_NE(first, HoldingGetLord(kTown));
    // The generated world decides who is listed first. Id 0 is the player, whose own house is a
    // different scene and has no host to check.
    if (first == 0) {
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_OWN_RESIDENCE));
    } else {
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_SAMURAI_RESIDENCE));
        EXPECT_EQ(GameStateGetHost(), first);
    }
}

TEST_F(TownCommandTest, ThePalaceTurnsAwayAnOrdinaryRetainer) {
    const uint32_t capital = datakit::kCourtSeat;
    GameStateSetCurrentTown(capital);
    GameStateSetLastTown(capital);
    uint32_t palace = TOWN_LAYOUT_SLOTS;
    // Searches the layout of the capital, since the test has moved the player away from kTown;
    // TOWN_LAYOUT_SLOTS means that no palace was found.
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i)
        if (TownLayoutGetFacility(HoldingGetTownLayout(capital), i) == FACILITY_PALACE) palace = i;
    ASSERT_LT(palace, TOWN_LAYOUT_SLOTS);
    ArmyGridRebuild();
    dialog_script::AnswerRow(int(palace));
    RunTown();
    ASSERT_EQ(TownMessages(), std::vector<uint32_t>{99});
    EXPECT_EQ(MessageTranscript().front().speaker, PALACE_GATEKEEPER);
    // On the court's errand he is let in.
    GameStateSetScene(SCENE_TOWN);
    // Leaving through RunTown cleared the current town, so it has to be set again along with the
    // scene.
    GameStateSetCurrentTown(capital);
    OfficerSetMissionKind(0, 24);
    dialog_script::AnswerRow(int(palace));
    SceneTown();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_PALACE));
}

}  // namespace
