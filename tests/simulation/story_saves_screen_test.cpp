// The story run with the screen off, as the story saves are built, in a
// process whose game window is open: nothing is said or asked, a yes/no is
// yes, a choice keeps the story value as it was set, and with the screen on
// again the same event asks as before.
#include <string>

#include "simulation/event_presentation.h"
#include "simulation/events.h"
#include "tests/shell/message_fixture.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_world_fixture.h"

namespace {

class ScreenOffTest : public StoryWorldTest {
protected:
    void SetUp() override {
        StoryWorldTest::SetUp();
        if (HasFatalFailure()) return;
        GameStateSetScene(SCENE_TOWN);
        theMessageWindow.LoadSection(SCENE_TOWN);
        event_test::UseStory(
            "chunk 0\nevent\nheader all 21\nstep 0\nclause ask all 2\n"
            "block ask\nCmdOpenNarration\nCmdSay w:933\nCmdCloseMessage\nCmdAskChoice 30 w:933\nCmdAskYesNo 31\n"
            "end 0\n");
        dialog_script::Start();  // a question the script has no answer for fails the test
    }
    void TearDown() override {
        SetEventScreenOff(false);
        StoryWorldTest::TearDown();
    }
};

TEST_F(ScreenOffTest, NothingIsSaidOrAskedAndTheChoiceKeepsItsValue) {
    GameStateSetStoryValue(30, 3);
    GameStateSetStoryValue(31, 1);
    SetEventScreenOff(true);
    RunEvents(TRIGGER_SCENE_ENTERED);
    EXPECT_TRUE(dialog_script::Questions().empty());
    EXPECT_TRUE(MessageTranscript().empty());
    EXPECT_EQ(GameStateGetStoryValue(30), 3u) << "the choice as the caller set it";
    EXPECT_EQ(GameStateGetStoryValue(31), 0u) << "yes";

    SetEventScreenOff(false);
    dialog_script::AnswerRow(1);
    dialog_script::AnswerNo();
    RunEvents(TRIGGER_SCENE_ENTERED);
    EXPECT_EQ(dialog_script::Questions().size(), 2u);
    EXPECT_FALSE(MessageTranscript().empty());
    EXPECT_EQ(GameStateGetStoryValue(30), 1u);
    EXPECT_EQ(GameStateGetStoryValue(31), 1u);
}

}  // namespace
