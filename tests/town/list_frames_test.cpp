// The lists of the first year in each scenario, over every officer and every
// mission kind of its world, and the town work's technique list of every
// category with its candidates: no text of a row crosses the inset frame
// around the rows, nor the mission list's hover bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/helpers.h"
#include "engine/host_window.h"
#include "info/info_text.h"
#include "info/list_window.h"
#include "info/person_lists.h"
#include "lord/council_windows.h"
#include "lord/work_assign_window.h"
#include "lord/work_rules.h"
#include "tests/list_frame.h"
#include "tests/simulation/story_world_fixture.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Every text logged from rowsTop down to rowsBottom (window coordinates) stays inside.
void ExpectInside(const Inside& in, Point origin, int rowsTop, int leftSlack, int rowsBottom = 480) {
    // Texts are counted so that an empty log, or one without a text in the wanted band, fails the
    // check instead of passing it unseen.
    int texts = 0;
    for (const PrintedText& t : TextLog()) {
        if (t.y < rowsTop || t.y >= rowsBottom) continue;
        ++texts;
        // Logged positions are relative to the window and the frame is in screen coordinates, so
        // the window's origin is added before comparing.
        EXPECT_GE(origin.x + t.x, in.left - leftSlack) << t.text;
        EXPECT_LE(origin.x + t.x + DrawnWidth(t.text), in.right) << t.text << " at " << t.x;
    }
    EXPECT_GT(texts, 0);
}

// Logging covers just this one paint, so the texts checked afterwards belong to the window's
// present content and not to an earlier page.
void Repaint(WidgetWindow& window) {
    StartTextLog();
    window.BeginUpdate();
    window.Paint();
    window.EndUpdate();
    StopTextLog();
}

class ListFrames : public StoryWorldTest, public testing::WithParamInterface<uint32_t> {
protected:
    // The test parameter is the number of the scenario whose world is built.
    ListFrames() : StoryWorldTest(GetParam()) {}
    const std::function<uint32_t(int, int)> pixel_ = [this](int x, int y) { return uint32_t(Pixel(x, y)); };
};

TEST_P(ListFrames, TheVisitListKeepsEveryOfficersRowInsideItsFrame) {
    std::vector<uint16_t> officers;
    // Officer 0 is left out here, while the dead are taken in along with those who have appeared.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (PersonHasAppeared(o) || PersonIsDead(o)) officers.push_back(uint16_t(o));
    // Guards against a world that is nearly empty, in which the pages below would prove little.
    ASSERT_GT(officers.size(), 100u);
    for (size_t at = 0; at < officers.size(); at += 10) {
        uint16_t ids[10];
        // The last page takes what is left: 103 officers would make ten pages of 10 and one of 3.
        const size_t n = std::min<size_t>(10, officers.size() - at);
        std::copy_n(officers.begin() + std::ptrdiff_t(at), n, ids);
        theVisitListWindow.Open(100, 88, uint32_t(n), ids);
        Repaint(theVisitListWindow);
        // The frame is read from the painted screen, starting at a point among the rows, so the
        // window has to be painted first.
        const Inside in = FrameInterior(pixel_, 100 + 200, 88 + kSortedRowsTop + 17);
        ExpectInside(in, {100, 88}, kSortedRowsTop, 0);
        theVisitListWindow.Close();
    }
}

TEST_P(ListFrames, TheCouncilsMissionListKeepsEveryKindInsideItsFrameAndItsHoverBar) {
    constexpr Point kAt{112, 32};
    constexpr int kRowsTop = 36;
    const uint32_t marks[kMissionListRows] = {};
    for (uint32_t first = 0; first < MISSION_KIND_COUNT; first += kMissionListRows) {
        // The last page is filled up with COUNCIL_EMPTY where the mission kinds run out, since the
        // window takes a full page of entries.
        uint8_t kinds[kMissionListRows];
        for (uint32_t i = 0; i < kMissionListRows; ++i)
            kinds[i] = first + i < MISSION_KIND_COUNT ? uint8_t(first + i) : uint8_t(COUNCIL_EMPTY);
        theCouncilMissionListWindow.Open(kAt.x, kAt.y, kinds, marks);
        Repaint(theCouncilMissionListWindow);
        const Inside in = FrameInterior(pixel_, kAt.x + 200, kAt.y + kRowsTop + 17);
        ExpectInside(in, kAt, kRowsTop, 0);
        // Each row under the pointer: its texts inside the hover bar's border,
        // the bar's interior read across the line above the texts.
        for (uint32_t row = 0; row < theCouncilMissionListWindow.RowCount(); ++row) {
            // Rows are 20 pixels high, so row 2 starts at 36 + 40 = 76 in the window.
            const int y = kRowsTop + 20 * int(row);
            EngineEvent move;
            move.type = EVENT_MOUSE_MOVE;
            move.point = {kAt.x + 200, kAt.y + y + 8};
            theCouncilMissionListWindow.OnMouseMove(move);
            // If another row were under the pointer, the bar would be measured around the wrong
            // texts, so the test stops here.
            ASSERT_EQ(theCouncilMissionListWindow.Hover(), row);
            Repaint(theCouncilMissionListWindow);
            const Inside bar = FrameInterior(pixel_, kAt.x + 200, kAt.y + y - 1);
            // Only the texts from y up to y + 20 are held against the bar, because the other rows
            // lie outside it.
            ExpectInside(bar, kAt, y, 0, y + 20);
        }
        theCouncilMissionListWindow.Close();
    }
}

// Each category with its rows locked and then open, every row given the
// officer of the longest name; the candidates' list over the scenario's
// officers.
TEST_P(ListFrames, TheWorkTechniquesAndTheirCandidatesStayInsideTheirFrames) {
    constexpr Point kAt{16, 64};
    constexpr int kRowsTop = 28;
    // The longest name is found by drawn width, not by the number of characters. On a tie the
    // lower officer number stays.
    uint32_t longest = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (DrawnWidth(PersonGetFullName(o)) > DrawnWidth(PersonGetFullName(longest))) longest = o;
    for (const bool open : {false, true}) {
        for (uint32_t category = 0; category < WORK_CATEGORIES; ++category) {
            // A technique whose unlock number is 0 has no story value to set and is left out. For
            // the others, 0 locks the row and 1 opens it before the window is opened.
            for (uint32_t r = 0; r < WorkRowCount(category); ++r)
                if (WorkTechniqueUnlock(category, r) != 0)
                    GameStateSetStoryValue(WorkTechniqueUnlock(category, r), open ? 1 : 0);
            theWorkAssignWindow.Open(kAt.x, kAt.y, category);
            for (uint32_t r = 0; r < WorkRowCount(category); ++r) theWorkAssignWindow.SetAssignee(r, int32_t(longest));
            Repaint(theWorkAssignWindow);
            const Inside in = FrameInterior(pixel_, kAt.x + 300, kAt.y + kRowsTop + 17);
            // The band ends below the last row, so texts further down are not held against the
            // frame: 4 rows would be checked from 28 up to 108.
            ExpectInside(in, kAt, kRowsTop, 0, kRowsTop + 20 * int(WorkRowCount(category)));
            theWorkAssignWindow.Close();
        }
    }
    std::vector<uint16_t> officers;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (PersonHasAppeared(o)) officers.push_back(uint16_t(o));
    constexpr Point kPickAt{16, 304};
    for (size_t at = 0; at < officers.size(); at += 5) {
        OfficerSkillPickWindow pick;
        // Each page points straight into the officers' list, with the count cut down on the last
        // page so that the window is not told of entries past its end.
        pick.Open(kPickAt.x, kPickAt.y, uint32_t(std::min<size_t>(5, officers.size() - at)), officers.data() + at,
                  WORK_FARMING, 0);
        Repaint(pick);
        const Inside in = FrameInterior(pixel_, kPickAt.x + 300, kPickAt.y + kRowsTop + 17);
        ExpectInside(in, kPickAt, kRowsTop, 0);
        pick.Close();
    }
}

// The two values are the scenario numbers. The function gives them readable test names, which
// GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(EachScenario, ListFrames, testing::Values(0u, 1u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return info.param == 0 ? std::string("Historical") : std::string("Free");
                         });

}  // namespace
