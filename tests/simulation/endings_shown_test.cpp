// The endings as the player sees them: the closing words in the message
// window over the black ending window, then the closing picture, and the game
// menu after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "simulation/day_pass.h"
#include "simulation/endings.h"
#include "simulation/world_reports.h"
#include "tests/shell/message_fixture.h"
#include "world/player_state.h"

namespace {

class EndingsShownTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        SetReportServices(ShellReportServices());
        ReportClearTranscript();
        dialog_script::Start();
        GameStateSetPlace(SCENE_TOWN);
        GameStateSetScene(SCENE_TOWN);
        PlayerStateSetFamilyName("山田");
        PlayerStateSetGivenName("太郎");
    }
    static std::vector<uint32_t> Said() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) out.push_back(e.number);
        return out;
    }
};

TEST_F(EndingsShownTest, TheTimeLimitSpeaksTheClosingWordsAndLeavesForTheGameMenu) {
    GameStateSetMode(1);
    GameStateSetYearIndex(37);
    GameStateSetMonth(11);
    GameStateSetDay(29);
    SceneDayEnd();
    EXPECT_EQ(Said(), (std::vector<uint32_t>{19, 76, 81}));
    for (const MessageTranscriptEntry& e : MessageTranscript()) {
        EXPECT_EQ(e.section, 26u);
        EXPECT_FALSE(e.text.empty()) << e.number;
    }
    EXPECT_EQ(MessageTranscript().back().speaker, uint32_t(SPEAKER_NARRATION));
    EXPECT_FALSE(theEndingWindow.IsShown());
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    // The closing picture gives way to a black screen.
    const std::vector<uint8_t> screen = Screen();
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t p) { return p == 10; }));
}

TEST_F(EndingsShownTest, TheFallOfAClanHeadTellsHisAge) {
    PersonSetRank(0, RANK_DAIMYO);
    PersonRecord(0)[0] = 40;  // born 1530
    GameStateSetYearIndex(20);
    FallEnding();
    ASSERT_EQ(Said(), (std::vector<uint32_t>{44, 45}));
    EXPECT_EQ(MessageTranscript()[1].numberSlots[0], 50);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
}

}  // namespace
