// The player's commands on the map through the message window: the march
// question with its days, and the return home that offers to dissolve the
// army when home is out of reach.
#include <gtest/gtest.h>

#include <cstring>

#include "info/castle_detail.h"
#include "shell/dialog_script.h"
#include "shell/main_window.h"
#include "shell/message_transcript.h"
#include "simulation/map_machine.h"
#include "simulation/map_screen.h"
#include "tests/shell/message_fixture.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Runs the player's map commands with scripted answers and checks the messages asked, the army's
// order and the window states. Answers are queued before the command, since the questions are
// asked and answered inside the call. Army 0 is the player's: it waits at (5, 5) on a map with no
// ways out, so a test that needs a road lays one first. The message transcript, dialog script, map
// state and detail window are global, so looping tests reset them or count from a remembered size.
class MapCommandsTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        // Message numbers repeat between sections, so the numbers checked below mean something
        // only together with the section they come from.
        theMessageWindow.LoadSection(22);
        dialog_script::Start();
        GameStateSetScene(SCENE_MAP);
        std::memset(MapGridBytes().data(), 0, MapGridBytes().size());  // province 0, no ways out
        // Orders are cleared for all armies first, then army 0 alone gets one, so no other army
        // takes part unless a test adds it.
        for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmySetOrderKind(a, ARMY_ORDER_NONE);
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        ArmySetTroops(0, 300);
        // 255 marks an empty commander slot. The player takes slot 0 and officer 3 slot 1, so a
        // dissolved army has someone to send away.
        for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) ArmySetCommander(0, i, 255);
        ArmySetCommander(0, 0, 0);
        ArmySetCommander(0, 1, 3);
        // Being in an army is a mark on the person, separate from the commander slot, and
        // dissolving must clear both.
        PersonSetInArmy(3, 1);
        ArmySetX(0, 5);
        ArmySetY(0, 5);
        // Home: holding 8, far away and out of reach.
        uint8_t* r = HoldingRecord(8);
        // Bytes 18 and 19 of a holding's record are its x and y, which puts home at (40, 30).
        r[18] = 40;
        r[19] = 30;
        ArmySetHomeHolding(0, 8);
        OfficerSetResidence(0, 8);
        // Comes after army 0 has its cell and order, so that the grid is built from the final
        // position.
        ArmyGridRebuild();
        theMapState = MapState{};
    }
    // Undoes the setup in reverse order: the script stops before the base fixture is torn down.
    void TearDown() override {
        dialog_script::Stop();
        MessageTest::TearDown();
    }
    // A way east from the army's cell to x = last, with holding 9 at its end.
    static void WayEastTo(uint32_t last) {
        // Each cell opens both east and west, so neighbouring cells agree on the way between them.
        for (uint32_t x = 5; x <= last; ++x) MapGridSetCell(x, 5, MAP_CELL_EXIT_EAST | MAP_CELL_EXIT_WEST);
        uint8_t* r = HoldingRecord(9);
        r[18] = uint8_t(last);
        r[19] = 5;
    }
};

// Dissolving empties the troops and sends officer 3 away, but army 0 goes on as the player's own
// party: he keeps slot 0 and the order stays at waiting.
TEST_F(MapCommandsTest, HomeOutOfReachDissolvesTheArmyAfterTwoYes) {
    dialog_script::AnswerYes();
    dialog_script::AnswerYes();
    MapHoldingAction(8);
    std::vector<uint32_t> asked;
    for (const MessageTranscriptEntry& e : MessageTranscript()) asked.push_back(e.number);
    EXPECT_EQ(asked, (std::vector<uint32_t>{68, 69}));
    EXPECT_EQ(ArmyGetTroops(0), 0u);
    EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
    EXPECT_EQ(ArmyGetCommander(0, 1), 255u);
    EXPECT_EQ(PersonIsInArmy(3), 0u);
    EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_WAIT));
}

// A yes to the first question changes nothing by itself; the no to the second still leaves the 300
// men and officer 3 in place.
TEST_F(MapCommandsTest, ANoToEitherQuestionKeepsTheArmy) {
    dialog_script::AnswerYes();
    dialog_script::AnswerNo();
    MapHoldingAction(8);
    EXPECT_EQ(ArmyGetTroops(0), 300u);
    EXPECT_EQ(ArmyGetCommander(0, 1), 3u);
}

TEST_F(MapCommandsTest, AMarchQuestionTellsTheDaysAndAYesStartsTheMarch) {
    for (uint32_t x = 5; x <= 9; ++x) {
        uint32_t cell = MAP_CELL_EXIT_EAST | MAP_CELL_EXIT_WEST;
        MapGridSetCell(x, 5, cell);
    }
    ArmySetTroops(0, 0);  // a party
    // Called once the troops and the road are set, and before the march command asks its question.
    MapTravelDays();
    dialog_script::AnswerYes();
    MapMarchToCell(9, 5);
    ASSERT_FALSE(MessageTranscript().empty());
    const MessageTranscriptEntry& asked = MessageTranscript().back();
    EXPECT_EQ(asked.number, 59u);
    EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_MARCH));
    EXPECT_EQ(ArmyGetTargetX(0), 9u);
    EXPECT_EQ(theMapState.mode, uint32_t(MAP_PLAYER_MARCH));
    // The command starts the march without walking it to the end, so cells must still be left when
    // it returns.
    EXPECT_GT(theMapState.cellsLeft, 0u);
}

// The question before a march tells the days the destination list shows
// (eight cells at two cells a day), for a party and for an army alike.
TEST_F(MapCommandsTest, TheMarchQuestionsTellTheDaysOfTheList) {
    WayEastTo(13);
    struct Case {
        const char* what;
        uint32_t troops, home;
        bool toCell;
    } cases[] = {
        {"a party to a cell", 0, 8, true},     {"an army to a cell", 300, 8, true},
        {"a party to a holding", 0, 8, false}, {"an army to a holding", 300, 8, false},
        {"an army home", 300, 9, false},
    };
    // Home is holding 8 except in the last case, where going to holding 9 becomes a return home
    // and asks through that question instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArmySetTroops(0, c.troops);
        ArmySetHomeHolding(0, c.home);
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        // Worked out again for each case, because the troops have just changed.
        MapTravelDays();
        ClearMessageTranscript();
        // A no leaves the army at (5, 5), so the next case measures the same distance.
        dialog_script::AnswerNo();
        if (c.toCell)
            MapMarchToCell(13, 5);
        else
            MapGoToHolding(9);
        ASSERT_FALSE(MessageTranscript().empty());
        // From x = 5 to x = 13 is 8 cells, and 8 / 2 = 4 days, carried in the message's first
        // number slot.
        EXPECT_EQ(MessageTranscript().back().numberSlots[0], 4);
        EXPECT_EQ(uint32_t(MessageTranscript().back().numberSlots[0]), MapTravelDaysToCell(13, 5));
    }
}

// What the castle detail window was when a question found no answer queued.
struct DetailSeen {
    // Tells a question that was asked with the window hidden from no question at all.
    bool asked = false;
    bool shown = false;
    uint32_t holding = 0;
    Point at;
};
// Global because the handler is a plain function and has no other place to leave what it saw.
DetailSeen detailSeen;

// Runs while the question is still open, the one moment when the window's state during it can be
// read.
void NoteDetailAtQuestion(const std::string&) {
    detailSeen = {true, theCastleDetailWindow.IsShown(), theCastleDetailWindow.GetHolding(),
                  theCastleDetailWindow.GetPosition()};
}

TEST_F(MapCommandsTest, TheDetailWindowStandsBesideTheMarchAndHomeQuestions) {
    WayEastTo(9);
    struct Case {
        const char* what;
        uint32_t holding;
        uint32_t home;
    } cases[] = {{"march", 9, 8}, {"return home", 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArmySetHomeHolding(0, c.home);
        detailSeen = {};
        // Starts from another holding, so that the 9 seen at the question must have been set by
        // the command.
        theCastleDetailWindow.SetHolding(0);
        dialog_script::SetFailureHandler(NoteDetailAtQuestion);  // no answer queued: the question ends as no
        MapGoToHolding(c.holding);
        // Removed before the checks, because a failing ASSERT_TRUE leaves the test at once and the
        // handler would stay installed.
        dialog_script::SetFailureHandler(nullptr);
        ASSERT_TRUE(detailSeen.asked);
        EXPECT_TRUE(detailSeen.shown);
        EXPECT_EQ(detailSeen.holding, c.holding);
        EXPECT_EQ(detailSeen.at.x, 136);
        EXPECT_EQ(detailSeen.at.y, 0);
        // The window lasts as long as the question and is hidden again once the answer is in.
        EXPECT_FALSE(theCastleDetailWindow.IsShown());
        EXPECT_EQ(ArmyGetOrderKind(0), uint32_t(ARMY_ORDER_WAIT));
    }
}

TEST_F(MapCommandsTest, AClickOnTheOrderPanelShowsTheMissionProgress) {
    struct Case {
        uint32_t mission;
        size_t windows;
    } cases[] = {{0, 1}, {255, 0}};  // with an order, and without one
    for (const Case& c : cases) {
        OfficerSetMissionKind(0, c.mission);
        theMapState.mode = MAP_IDLE;
        // A marker value: opening the progress window must replace it with 0xFFFF.
        SetHelpSubContext(5001);
        // The list of questions spans both cases, so only those added after this point are
        // counted.
        const size_t before = dialog_script::Questions().size();
        // Queued just for the case that opens a window, so that no unused answer is left in the
        // script.
        if (c.windows != 0) dialog_script::AnswerCancel();  // the mission's progress
        EngineEvent click{};
        click.type = EVENT_LEFT_BUTTON;
        click.code = EVENT_CODE_NONE;
        click.point = Point{560, 60};
        theMapScreen.OnLeftButton(click);
        size_t windows = 0;
        for (size_t i = before; i < dialog_script::Questions().size(); ++i)
            windows += dialog_script::Questions()[i].kind == dialog_script::QuestionKind::Modal;
        EXPECT_EQ(windows, c.windows) << c.mission;
        if (c.windows != 0) {
            EXPECT_EQ(GetHelpSubContext(), 0xFFFFu);
        }
    }
}

TEST_F(MapCommandsTest, AnArmyEntersAHoldingOfWhichThePlayerIsLordOrDeputy) {
    OfficerSetClan(0, 1);
    struct Case {
        uint32_t lord, deputy, message;
        bool enters;
    } cases[] = {{0, 255, 5, true}, {5, 0, 5, true}, {5, 255, 7, false}};
    // The player, officer 0, is lord in the first case, deputy in the second and neither in the
    // third. Being of the owner's clan is not enough, and message 7 turns him away.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lord " << c.lord << " deputy " << c.deputy);
        // Entering changes the troops, the scene and the garrison, so each case sets them again.
        ArmySetTroops(0, 300);
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        GameStateSetScene(SCENE_MAP);
        HoldingSetKind(9, HOLDING_CASTLE);
        HoldingSetOwnerClan(9, 1);
        HoldingSetLord(9, c.lord);
        HoldingSetDeputy(9, c.deputy);
        HoldingSetSoldiers(9, 1000);
        const size_t before = MessageTranscript().size();
        dialog_script::AnswerYes();
        theMessageWindow.SetPersonSlot(0, 7);  // left by an earlier message
        // Read before the call, because entering may change the army.
        const uint32_t commander = ArmyGetCommander(0, 0);
        MapEnterHolding(9);
        ASSERT_GT(MessageTranscript().size(), before);
        EXPECT_EQ(MessageTranscript()[before].number, c.message);
        // The commander's arrival: his plate, whoever slot 0 held before.
        bool arrival = false;
        for (size_t i = before; i < MessageTranscript().size(); ++i) {
            const MessageTranscriptEntry& e = MessageTranscript()[i];
            if (e.section != 26 || e.number != 53) continue;
            arrival = true;
            EXPECT_EQ(e.speaker, commander);
        }
        EXPECT_EQ(arrival, c.enters);
        EXPECT_EQ(GameStateGetScene(), uint32_t(c.enters ? SCENE_TOWN : SCENE_MAP));
        // The army's 300 men join the garrison on entry: 1000 + 300 = 1300. A refused army adds
        // none.
        EXPECT_EQ(HoldingGetSoldiers(9), c.enters ? 1300u : 1000u);
        // Restarting the script keeps one case's answers and questions from reaching the next.
        dialog_script::Stop();
        dialog_script::Start();
    }
}

// The questions of a meeting on the road name the other army's clan once:
// its name ends in 家 itself.
TEST_F(MapCommandsTest, AnEncounterNamesTheOtherClanOnce) {
    GameStateSetArmyEncounterOff(0);
    ClanSetHead(2, 20);
    OfficerSetClan(20, 2);
    ArmySetClan(1, 2);
    // Taken after the clan has its head, so the expected text uses the same name as the question.
    const std::string clan = ClanGetName(2);
    // Covers both values of the flag, as each must name the clan correctly.
    for (const uint32_t single : {1u, 0u}) {
        SCOPED_TRACE(single);
        const size_t before = MessageTranscript().size();
        dialog_script::AnswerNo();
        EXPECT_EQ(ConfirmArmyEncounter(1, single), 0u);
        ASSERT_GT(MessageTranscript().size(), before);
        const std::string said = MessageTranscript()[before].text;
        EXPECT_NE(said.find(clan + "的"), std::string::npos) << said;
        // A second 家 added after the name would show up as 家家.
        EXPECT_EQ(said.find("家家"), std::string::npos) << said;
    }
}

TEST_F(MapCommandsTest, NoDetailWindowWhenTheHoldingIsOutOfReach) {
    // Home is moved to holding 9, so holding 8 is an ordinary destination and being out of reach
    // brings message 31 instead of the offer to dissolve the army.
    ArmySetHomeHolding(0, 9);
    theCastleDetailWindow.SetHolding(0);
    MapGoToHolding(8);
    EXPECT_EQ(MessageTranscript().back().number, 31u);
    // Still 0, so the command gave up before it even pointed the window at holding 8.
    EXPECT_EQ(theCastleDetailWindow.GetHolding(), 0u);
    EXPECT_FALSE(theCastleDetailWindow.IsShown());
}

}  // namespace
