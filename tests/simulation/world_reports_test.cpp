// The reports through the shell: the message window says the common message
// with the slots the report set, and the new seat is chosen in the menu.
#include <gtest/gtest.h>

#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "simulation/world_reports.h"
#include "tests/shell/message_fixture.h"
#include "world/holding.h"

namespace {

class WorldReportsTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        SetReportServices(ShellReportServices());
        ReportClearTranscript();
        dialog_script::Start();
    }
};

TEST_F(WorldReportsTest, AReportIsSaidInTheMessageWindowWithItsSlots) {
    ReportSetText(0, "织田");
    ReportSetText(1, "稻叶山城");
    ReportSetText(2, "斋藤");
    ReportSay(SPEAKER_NINJA, 50);
    ASSERT_EQ(MessageTranscript().size(), 1u);
    const MessageTranscriptEntry& said = MessageTranscript().back();
    EXPECT_EQ(said.section, 26u);
    EXPECT_EQ(said.number, 50u);
    EXPECT_EQ(said.speaker, SPEAKER_NINJA);
    EXPECT_NE(said.text.find("稻叶山城"), std::string::npos) << said.text;
    EXPECT_NE(said.text.find("斋藤"), std::string::npos) << said.text;
    EXPECT_EQ(ReportTranscript().back().message, 50u);
}

TEST_F(WorldReportsTest, TheNewSeatIsTheRowChosenInTheMenu) {
    for (uint32_t h : {4u, 9u, 12u}) HoldingSetName(h, "城");
    const uint16_t holdings[] = {4, 9, 12};
    dialog_script::AnswerRow(2);
    EXPECT_EQ(ReportChooseHolding(holdings, 3), 12u);
}

}  // namespace
