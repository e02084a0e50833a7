// What the player sees of the story: the messages in the message window's
// transcript and the questions of the toolkit's dialogs.
#include <cstring>
#include <string>

#include "shell/movie_calls.h"
#include "simulation/event_file.h"
#include "simulation/event_presentation.h"
#include "simulation/events.h"
#include "tests/shell/message_fixture.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_world_fixture.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "world/data_files.h"

namespace {

std::vector<std::string> moviesPlayed;
int RecordMovie(platform::WindowHandle, void*, const char* movie, const char* script, int skippable, int) {
    moviesPlayed.push_back(std::string(movie) + "|" + (script ? script : "") + "|skip " + std::to_string(skippable));
    return 1;
}

class EventShownTest : public StoryWorldTest {
protected:
    void SetUp() override {
        StoryWorldTest::SetUp();
        if (HasFatalFailure()) return;
        GameStateSetScene(SCENE_TOWN);
        theMessageWindow.LoadSection(SCENE_TOWN);
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        moviesPlayed.clear();
        SetPlayMovieFunction(RecordMovie);
    }
    void TearDown() override {
        SetPlayMovieFunction(nullptr);
        StoryWorldTest::TearDown();
    }
};

TEST_F(EventShownTest, TheStoryOpensWithItsChapterTitleInTheTown) {
    dialog_script::Start();  // page waits pass at once
    const uint32_t result = RunEvents(TRIGGER_TOWN_DRAWN);
    EXPECT_NE(result & EVENT_RESULT_MESSAGE, 0u);
    ASSERT_FALSE(MessageTranscript().empty());
    const MessageTranscriptEntry& said = MessageTranscript().front();
    EXPECT_EQ(said.section, uint32_t{SCENE_TOWN});
    EXPECT_EQ(said.number, 900u);
    EXPECT_EQ(said.style, 2);                                                         // narration
    EXPECT_NE(said.text.find("第一章　步兵苇之助"), std::string::npos) << said.text;  // the save list's chapter
    // The story opened with its first movie, with its subtitles.
    ASSERT_EQ(moviesPlayed.size(), 1u);
    EXPECT_NE(moviesPlayed[0].find("MOVIE01.AVI|"), std::string::npos) << moviesPlayed[0];
    EXPECT_NE(moviesPlayed[0].find("MOVIE01.QTS"), std::string::npos) << moviesPlayed[0];
    EXPECT_NE(moviesPlayed[0].find("|skip 0"), std::string::npos) << moviesPlayed[0];  // story movies play whole
}

TEST_F(EventShownTest, AnEndingPlaysItsMovieThenTheLastOneAndGoesToTheGameMenu) {
    event_test::UseStory(
        "chunk 0\nevent\nheader all 21\nstep 0\nclause end all 2\n"
        "block end\nCmdMovie 11\nend 0\n");
    // The closing picture: a key ends its first wait, another closes it.
    Script("wait 300\nkey 13\nwait 300\nkey 13\n");
    const uint32_t result = RunEvents(TRIGGER_SCENE_ENTERED);
    EXPECT_EQ(result & EVENT_RESULT_SCENE, uint32_t{EVENT_RESULT_SCENE});
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_GAME_MENU});
    ASSERT_EQ(moviesPlayed.size(), 2u);
    EXPECT_NE(moviesPlayed[0].find("MOVIE11.AVI"), std::string::npos) << moviesPlayed[0];
    EXPECT_NE(moviesPlayed[1].find("MOVIE13.AVI"), std::string::npos) << moviesPlayed[1];
    for (const std::string& played : moviesPlayed) EXPECT_NE(played.find("|skip 0"), std::string::npos) << played;
}

TEST_F(EventShownTest, AChoiceOffersTheMessagesRowsAndStoresTheAnswer) {
    event_test::UseStory(
        "chunk 0\nevent\nheader all 21\nstep 0\nclause ask all 2\n"
        "block ask\nCmdAskChoice 30 w:933\nCmdAskYesNo 31\nend 0\n");
    dialog_script::Start();
    dialog_script::AnswerRow(2);
    dialog_script::AnswerNo();
    RunEvents(TRIGGER_SCENE_ENTERED);
    ASSERT_EQ(dialog_script::Questions().size(), 2u);
    const dialog_script::Question& menu = dialog_script::Questions()[0];
    EXPECT_EQ(menu.kind, dialog_script::QuestionKind::Menu);
    EXPECT_EQ(menu.texts, (std::vector<std::string>{"统一天下", "隐居山林", "出家为僧", "远渡重洋"}));
    EXPECT_FALSE(menu.cancelRow);
    EXPECT_EQ(dialog_script::Questions()[1].kind, dialog_script::QuestionKind::YesNo);
    EXPECT_EQ(GameStateGetStoryValue(30), 2u);
    EXPECT_EQ(GameStateGetStoryValue(31), 1u);  // no
}

// With the screen off, as the story saves are built, nothing is said or
// asked with the game window open: a yes/no is yes and a choice keeps the
// story value as it was set; with the screen on again the same event asks.
TEST_F(EventShownTest, WithTheScreenOffNothingIsSaidOrAskedAndTheChoiceKeepsItsValue) {
    event_test::UseStory(
        "chunk 0\nevent\nheader all 21\nstep 0\nclause ask all 2\n"
        "block ask\nCmdOpenNarration\nCmdSay w:933\nCmdCloseMessage\nCmdAskChoice 30 w:933\nCmdAskYesNo 31\n"
        "end 0\n");
    dialog_script::Start();  // a question without an answer fails the test
    GameStateSetStoryValue(30, 3);
    GameStateSetStoryValue(31, 1);
    SetEventScreenOff(true);
    RunEvents(TRIGGER_SCENE_ENTERED);
    SetEventScreenOff(false);
    EXPECT_TRUE(dialog_script::Questions().empty());
    EXPECT_TRUE(MessageTranscript().empty());
    EXPECT_EQ(GameStateGetStoryValue(30), 3u) << "the choice as the caller set it";
    EXPECT_EQ(GameStateGetStoryValue(31), 0u) << "yes";

    dialog_script::AnswerRow(1);
    dialog_script::AnswerNo();
    RunEvents(TRIGGER_SCENE_ENTERED);
    EXPECT_EQ(dialog_script::Questions().size(), 2u);
    EXPECT_FALSE(MessageTranscript().empty());
    EXPECT_EQ(GameStateGetStoryValue(30), 1u);
    EXPECT_EQ(GameStateGetStoryValue(31), 1u);
}

}  // namespace
