// The facility frame and the skeleton every facility runs: the face cells
// and the leave mark, the name label, clicks and scripted answers, and a
// bare facility from its entry to the town.
#include <gtest/gtest.h>

#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/text_popup.h"
#include "tests/town/town_fixture.h"
#include "tools/datakit/face_file.h"
#include "town/facility_scene.h"
#include "world/clan.h"
#include "world/player_state.h"

namespace {

class FrameTest : public TownTest {
protected:
    // True when the small face of `person` lies in the 56 × 56 cell at (x, y)
    // (its transparent colour 0 excepted).
    bool FaceAt(uint32_t person, int x, int y) const {
        const std::vector<uint8_t> face = datakit::FacePixels(person, 56, 56);
        const std::vector<uint8_t> shown = Area(x, y, 56, 56);
        for (size_t i = 0; i < face.size(); ++i)
            if (face[i] != 0 && face[i] != shown[i]) return false;
        return true;
    }
    bool LeaveMarkAt(int x, int y) const {
        const uint8_t* mark = thePictureStore.GetResidentPixels(127);
        if (mark == nullptr) return false;
        const std::vector<uint8_t> shown = Area(x, y, 56, 56);
        return std::equal(shown.begin(), shown.end(), mark);
    }
    int ModalOnFrame() { return RunModal(window); }
};

TEST_F(FrameTest, TheKeeperAloneLeavesTheMarkInCellOne) {
    GameStateSetPlace(1);
    Present({251});
    theSceneFrame.Open();
    EXPECT_EQ(theSceneFrame.LeaveCell(), 1u);
    EXPECT_TRUE(FaceAt(251, 16, 4));
    EXPECT_TRUE(LeaveMarkAt(72, 4));
    EXPECT_EQ(theSceneFrame.CellAt(72, 4), 1u);
    EXPECT_EQ(theSceneFrame.CellAt(128, 4), uint32_t(FRAME_CELL_NONE));
    // A real click on the mark is the leave cell, not cell 1.
    Script("wait 50\nclick 90 20\n");
    EXPECT_EQ(ModalOnFrame(), FRAME_LEAVE_CELL);
}

TEST_F(FrameTest, NinePersonsFillTwoRowsAndGapsAreClosed) {
    GameStateSetPlace(3);
    Present({250, 251, 252, 253, 254, 255, 256, 257, 258});
    theSceneFrame.Open();
    EXPECT_EQ(theSceneFrame.LeaveCell(), 9u);
    EXPECT_TRUE(FaceAt(258, 184, 60));
    EXPECT_TRUE(LeaveMarkAt(240, 60));
    EXPECT_EQ(theSceneFrame.CellAt(250, 70), 9u);
    theSceneFrame.Close();

    Present({253, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 268});
    theSceneFrame.Open();
    EXPECT_EQ(theSceneFrame.LeaveCell(), 2u);
    EXPECT_TRUE(FaceAt(253, 16, 4));
    EXPECT_TRUE(FaceAt(268, 72, 4));
    EXPECT_TRUE(LeaveMarkAt(128, 4));
}

TEST_F(FrameTest, ReleaseDecidesTheCellAndOffEveryCellNothingIsChosen) {
    GameStateSetPlace(3);
    Present({253, 268, 270});
    theSceneFrame.Open();
    // Pressed on the keeper, released on the third face.
    Script("wait 50\npress 20 10\nwait 20\nmove 140 30\nwait 20\nrelease\n");
    EXPECT_EQ(ModalOnFrame(), 2);
    // Released off every cell: the loop goes on until the right click.
    Script("wait 50\npress 20 10\nwait 20\nmove 400 300\nwait 20\nrelease\nwait 50\nclick 400 300 right\n");
    EXPECT_EQ(ModalOnFrame(), -1);
    // The system buttons.
    Script("wait 50\nclick 310 5\n");
    EXPECT_EQ(ModalOnFrame(), FRAME_SYSTEM_BUTTON);
    Script("wait 50\nclick 340 30\n");
    EXPECT_EQ(ModalOnFrame(), FRAME_CASTLE_INFO_BUTTON);
    // The same through the dialog script.
    dialog_script::Start();
    dialog_script::AnswerControl(FRAME_PEOPLE_INFO_BUTTON);
    EXPECT_EQ(ModalOnFrame(), FRAME_PEOPLE_INFO_BUTTON);
    dialog_script::AnswerRow(1);
    EXPECT_EQ(ModalOnFrame(), 1);
    dialog_script::AnswerCancel();
    EXPECT_EQ(ModalOnFrame(), -1);
}

TEST_F(FrameTest, AFourteenByteNameHasItsLabelAndTheScreenComesBack) {
    const uint32_t person = 40;
    std::memcpy(&PersonRecord(person)[2], "长宗我部", 8);
    std::memcpy(&PersonRecord(person)[11], "弥三郎", 6);
    ASSERT_EQ(std::strlen(PersonGetFullName(person)), 14u);
    GameStateSetPlace(6);
    Present({person, 251});
    theSceneFrame.Open();
    const std::vector<uint8_t> before = Screen();
    theSceneFrame.ShowNameLabel(0);
    ASSERT_TRUE(theTextPopup.IsShown());
    EXPECT_EQ(theTextPopup.Width() * theTextPopup.Height(), 6912);
    EXPECT_EQ(theTextPopup.Left(), 16 + 24 - 16);
    EXPECT_NE(Screen(), before);
    // Onto the leave cell: the label goes, none comes.
    theSceneFrame.ShowNameLabel(2);
    EXPECT_FALSE(theTextPopup.IsShown());
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(theSceneFrame.HoveredCell(), 2u);
    theSceneFrame.HideNameLabel();
    EXPECT_EQ(theSceneFrame.HoveredCell(), 255u);
    // The pointer over a face shows its label.
    Script("wait 20\nmove 80 20\nwait 50\nclick 400 300 right\n");
    ModalOnFrame();
    EXPECT_TRUE(theTextPopup.IsShown());
    EXPECT_EQ(theSceneFrame.HoveredCell(), 1u);
    theSceneFrame.Close();
    EXPECT_FALSE(theTextPopup.IsShown());
}

// A click on the bar's mission box opens the mission progress, only while
// the player has a mission.
TEST_F(FrameTest, TheMissionBoxOpensTheProgressOfAMission) {
    GameStateSetPlace(1);
    Present({251});
    theSceneFrame.Open();
    dialog_script::Start();
    auto clickAt = [](int x, int y) {
        EngineEvent click;
        click.type = EVENT_LEFT_BUTTON;
        click.point = {x, y};
        theSceneFrame.OnLeftButton(click);
    };
    clickAt(560, 60);
    EXPECT_TRUE(dialog_script::Questions().empty());
    OfficerSetMissionKind(0, 4);
    clickAt(543, 60);  // beside the box
    EXPECT_TRUE(dialog_script::Questions().empty());
    dialog_script::AnswerCancel();  // the mission's progress
    clickAt(560, 60);
    ASSERT_EQ(dialog_script::Questions().size(), 1u);
    EXPECT_EQ(dialog_script::Questions()[0].kind, dialog_script::QuestionKind::Modal);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

TEST_F(FrameTest, CouncilModeDrawsTheCastAtTheScreenEdges) {
    GameStateSetPlace(0);
    Present({0});
    Council.debateLayout = 1;
    Council.speakerCount = 3;
    Council.speakers[0] = 250;
    Council.speakers[1] = 251;
    Council.speakers[2] = 252;
    theSceneFrame.Open();
    EXPECT_TRUE(FaceAt(250, 0, 64));
    EXPECT_TRUE(FaceAt(251, 584, 64));
    EXPECT_TRUE(FaceAt(252, 0, 128));
}

// A facility without services of its own (the hideout's keeper and line):
// the keeper in cell 0, his line, the system buttons and the right click,
// and the leave cell back to the town.
const FacilityDefinition kBareHideout{13, nullptr, &NoGreeting, nullptr};

TEST_F(FrameTest, ABareFacilityRunsTheSkeleton) {
    GameStateSetScene(13);
    dialog_script::Start();
    dialog_script::AnswerRow(0);  // the keeper
    dialog_script::AnswerControl(FRAME_SYSTEM_BUTTON);
    dialog_script::AnswerCancel();  // the system menu
    dialog_script::AnswerCancel();  // a right click
    dialog_script::AnswerCancel();  // the general menu
    dialog_script::AnswerRow(4);    // a cell nobody stands in
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    RunFacilityScene(kBareHideout);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(GameStateGetPlace(), 13u);
    EXPECT_EQ(GameStateFindPresentPerson(0), 244u);
    EXPECT_EQ(GameStateFindPresentPerson(1), 0xFFFFu);
    EXPECT_EQ(Said(), (std::vector<std::pair<uint32_t, uint32_t>>{{13, 157}}));
    EXPECT_EQ(MessageTranscript().back().style, 1);  // dialogue
    EXPECT_FALSE(theSceneFrame.IsOpen());
}

// What a facility's own steps saw and asked for.
std::vector<uint32_t> menuCells;
FacilityStep menuStep = FACILITY_STAY;
int greetings = 0;
FacilityStep CountGreeting() {
    ++greetings;
    return FACILITY_STAY;
}
FacilityStep RecordMenu(uint32_t cell) {
    menuCells.push_back(cell);
    return menuStep;
}

TEST_F(FrameTest, TheKeeperMenuServesItsCellsAndMayEndTheVisit) {
    // The leave events mark that they ran.
    UseStory("chunk 0\nevent\nheader all 3\nstep 0\nclause left all 4\nblock left\nCmdSetStoryValue 7 1\nend 0\n");
    const FacilityDefinition tavern{3, nullptr, &CountGreeting, &RecordMenu, 2};
    menuCells.clear();
    greetings = 0;
    menuStep = FACILITY_STAY;
    GameStateSetScene(3);
    dialog_script::Start();
    dialog_script::AnswerRow(1);  // served
    dialog_script::AnswerRow(2);  // not served: nothing
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    RunFacilityScene(tavern);
    EXPECT_EQ(menuCells, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(greetings, 1);
    EXPECT_EQ(GameStateGetStoryValue(7), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    // The tavern's people: the hostess, the soldier, one of the drunks.
    EXPECT_EQ(GameStateFindPresentPerson(0), 253u);
    EXPECT_EQ(GameStateFindPresentPerson(1), 268u);
    EXPECT_TRUE(GameStateFindPresentPerson(2) == 270u || GameStateFindPresentPerson(2) == 271u);

    // A menu that ends the visit at once: no leave events.
    GameStateSetStoryValue(7, 0);
    menuStep = FACILITY_END;
    GameStateSetScene(3);
    dialog_script::AnswerRow(0);
    RunFacilityScene(tavern);
    EXPECT_EQ(GameStateGetStoryValue(7), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    // After the leave events.
    menuStep = FACILITY_END_AFTER_LEAVING;
    GameStateSetScene(3);
    dialog_script::AnswerRow(0);
    RunFacilityScene(tavern);
    EXPECT_EQ(GameStateGetStoryValue(7), 1u);

    // Greetings and the keeper menu off: no greeting, the keeper's line.
    menuCells.clear();
    greetings = 0;
    GameStateSetGreetingOff(1);
    GameStateSetKeeperMenuOff(1);
    GameStateSetScene(3);
    ClearMessageTranscript();
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    RunFacilityScene(tavern);
    EXPECT_TRUE(menuCells.empty());
    EXPECT_EQ(greetings, 0);
    EXPECT_EQ(Said(), (std::vector<std::pair<uint32_t, uint32_t>>{{3, 109}}));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

// Without a greeting of its own a facility greets by politeness; the bar
// is redrawn for the current town after a payment.
TEST_F(FrameTest, ThePoliteGreetingAndTheBarAfterAPayment) {
    HoldingSetOwnerClan(town, CLAN_NONE);
    PersonSetRank(0, RANK_DAIMYO);
    GameStateSetScene(8);
    PlayerStateSetMoney(12345);
    dialog_script::Start();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    RunFacilityScene(FacilityDefinition{8, nullptr, nullptr, nullptr});
    EXPECT_EQ(Said(), (std::vector<std::pair<uint32_t, uint32_t>>{{8, 3}}));
    EXPECT_EQ(GameStateFindPresentPerson(0), 260u);

    GameStateSetPlace(8);
    Present({260});
    theSceneFrame.Open();
    PlayerStateSetMoney(25);
    StartTextLog();
    RedrawFacilityStatusBar();
    EXPECT_EQ(TextAt(528, 26),
              "     2\xA1\x40"
              "500");
}

TEST_F(FrameTest, AnEventOfTheChosenCommandThatMovesTheGameEndsTheVisit) {
    UseStory("chunk 0\nevent\nheader all 13\nstep 0\nclause go all 3\nblock go\nCmdSetScene 22\nend 0\n");
    GameStateSetScene(13);
    dialog_script::Start();
    dialog_script::AnswerRow(0);
    RunFacilityScene(kBareHideout);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_TRUE(Said().empty());  // the keeper's line was not said
}

TEST_F(FrameTest, AMenuThatEndedTheSceneKeepsTheSceneItChose) {
    GameStateSetScene(19);
    PersonSetRank(0, 3);
    dialog_script::Start();
    dialog_script::AnswerControl(FRAME_SYSTEM_BUTTON);
    dialog_script::AnswerRow(3);  // "结束"
    dialog_script::AnswerYes();
    RunFacilityScene(FacilityDefinition{19, nullptr, &NoGreeting, nullptr});
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(SceneStayFlag(), 1u);
    EXPECT_EQ(GameStateFindPresentPerson(0), 230u);  // the family retainer
}

}  // namespace
