// The council's windows: the balloons' lines and places, the mission list's
// rows under the pointer, and the assignee list's rows in kind order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lord/council_windows.h"
#include "tests/shell/message_fixture.h"
#include "world/council_state.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

using CouncilWindows = MessageTest;

// Checks the council windows' text, positions and rows through the values they report, not through
// drawn pictures. The balloon tests call the splitting and showing functions and read the two
// lines or the global SpeechBalloons entry. The window tests open a shared global window, question
// it and close it again, so that nothing stays open for the next test. The helper here makes a
// std::string of a line, so that comparisons are made on its text.
std::string Line(const char (&lines)[2][kBalloonLineBytes], int i) { return lines[i]; }

TEST(CouncilBalloon, TextSplitsIntoTwoLinesOfWholeCharacters) {
    char lines[2][kBalloonLineBytes];
    SplitBalloonText("\xB0\xA1\xB0\xA2", lines);
    EXPECT_EQ(Line(lines, 0), "\xB0\xA1\xB0\xA2");
    EXPECT_EQ(Line(lines, 1), "") << "no line end: the first line only";
    // The plain letter n is the line end, and it is kept on neither line.
    SplitBalloonText("\xB0\xA1n\xB0\xA2", lines);
    EXPECT_EQ(Line(lines, 0), "\xB0\xA1");
    EXPECT_EQ(Line(lines, 1), "\xB0\xA2");
    // 50 characters: 43 on the first line, the rest on the second.
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "\xB0\xA1";
    // 43 characters of two bytes fill 86 bytes; the 7 left over take 14.
    SplitBalloonText(fifty.c_str(), lines);
    EXPECT_EQ(Line(lines, 0).size(), 86u);
    EXPECT_EQ(Line(lines, 1).size(), 14u);
    // A colour code counts as one character and stays whole.
    std::string coloured =
        "\x1B"
        "C1";
    for (int i = 0; i < 42; ++i) coloured += "a";
    coloured += "b";
    // The code and 42 letters make 43 characters, so b is the 44th and moves down. In bytes the
    // first line is only 3 + 42 = 45 long, which shows that the limit counts characters.
    SplitBalloonText(coloured.c_str(), lines);
    EXPECT_EQ(Line(lines, 0).size(), 3u + 42u);
    EXPECT_EQ(Line(lines, 1), "b");
    // A lead byte or a colour code cut by the end stops the text there.
    SplitBalloonText("\xB0\xA1\xB0", lines);
    EXPECT_EQ(Line(lines, 0), "\xB0\xA1");
    // The literal is broken after \x1B because a hex escape swallows all hex digits that follow
    // it, and C is one.
    SplitBalloonText(
        "ab\x1B"
        "C",
        lines);
    EXPECT_EQ(Line(lines, 0), "ab");
}

TEST(CouncilBalloon, PlacesBySlotSideAndWidth) {
    struct Case {
        uint32_t slot, width;
        int32_t x, y;
    };
    // Slots pair up in rows 64 apart: slot 9 is in row 4, at 48 + 4 × 64 = 304. Even slots start
    // at x 56. Odd slots keep their right edge at 552, so width 14 starts at 552 - 14 × 8 = 440.
    for (const Case& t : {Case{3, 12, 456, 112}, Case{3, 14, 440, 112}, Case{2, 12, 56, 112}, Case{0, 14, 56, 48},
                          Case{9, 12, 456, 304}}) {
        ShowBalloon(t.slot, "a", t.width, 10);
        EXPECT_EQ(SpeechBalloons[t.slot].x, t.x) << t.slot << " " << t.width;
        EXPECT_EQ(SpeechBalloons[t.slot].y, t.y);
        EXPECT_EQ(SpeechBalloons[t.slot].width, int32_t(t.width));
        EXPECT_EQ(SpeechBalloons[t.slot].lines, 2);
    }
}

TEST_F(CouncilWindows, TheMissionListAnswersOnlyOverItsRows) {
    const uint8_t kinds[11] = {12, 13, 14, 255, 255, 255, 255, 255, 255, 255, 255};
    const uint32_t marks[11] = {0, 1, 0};
    theCouncilMissionListWindow.Open(112, 32, kinds, marks);
    EXPECT_EQ(theCouncilMissionListWindow.RowCount(), 3u);
    EXPECT_EQ(theCouncilMissionListWindow.Hover(), kMissionListRows);
    struct Case {
        int x, y;
        uint32_t row;
    };
    // Rows are 20 high from y 36, so 55 is the last line of row 0 and 95 the last of row 2. The
    // answer 11 means no row. Row 1 answers although it is marked.
    for (const Case& t : {Case{32, 36, 0}, Case{383, 55, 0}, Case{100, 56, 1}, Case{100, 95, 2}, Case{100, 96, 11},
                          Case{31, 40, 11}, Case{384, 40, 11}, Case{100, 35, 11}})
        EXPECT_EQ(theCouncilMissionListWindow.RowAt(Point{t.x, t.y}), t.row) << t.x << "," << t.y;
    theCouncilMissionListWindow.Close();
    EXPECT_FALSE(theCouncilMissionListWindow.IsShown());
}

TEST_F(CouncilWindows, TheAssigneeListShowsElevenInKindOrder) {
    Council = {};
    for (uint32_t i = 0; i < 13; ++i) {
        const uint32_t o = 100 + i;
        Council.attendees[i] = uint8_t(o);
        OfficerSetMissionKind(o, 30 - i);  // later attendees hold earlier kinds
    }
    Council.attendeeCount = 13;
    theCouncilAssigneeListWindow.Open(176, 32);
    // The kinds run from 30 down to 18. Sorting comes before the cut to eleven, so 18 to 28 are
    // shown and 29 and 30 drop out; cutting first would put 20 in row 0.
    ASSERT_EQ(theCouncilAssigneeListWindow.RowCount(), 11u);
    EXPECT_EQ(theCouncilAssigneeListWindow.RowKind(0), 18u);
    EXPECT_EQ(theCouncilAssigneeListWindow.RowOfficer(0), 112u);
    EXPECT_EQ(theCouncilAssigneeListWindow.RowKind(10), 28u);
    theCouncilAssigneeListWindow.Close();
    // The officer table is shared, so the missions are taken back for later tests.
    for (uint32_t i = 0; i < 13; ++i) OfficerSetMissionKind(100 + i, 255);
}

TEST_F(CouncilWindows, SupportPanelsStartAtTheirOwnersRankSquared) {
    PersonSetRank(60, 5);
    thePlayerSupportPanel.Open(216, 60);
    EXPECT_EQ(thePlayerSupportPanel.Total(), 25u);
    thePlayerSupportPanel.Add(9);
    EXPECT_EQ(thePlayerSupportPanel.Total(), 34u);
    thePlayerSupportPanel.Close();
    theOpinionPanel.Open();
    EXPECT_EQ(theOpinionPanel.Total(), 0u);
    theOpinionPanel.Add(16);
    EXPECT_EQ(theOpinionPanel.Total(), 16u);
    theOpinionPanel.Close();
}

}  // namespace
