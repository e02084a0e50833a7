// The work of a mission on the generated world: the results written to the
// town with the reports and merit, the rows' points by level and draw, the
// candidates, the two assignment windows drawn and clicked, and the
// executor's ends (a cancel, a siege).
#include <algorithm>

#include "engine/random.h"
#include "info/info_text.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "tests/lord/work_fixture.h"
#include "world/queries.h"

namespace {

// Keeps the order in which the messages were said, so front() is the first town message since the
// transcript was cleared and back() the latest. Messages of other sections are dropped.
std::vector<uint32_t> TownNumbers() {
    std::vector<uint32_t> out;
    for (const MessageTranscriptEntry& e : MessageTranscript())
        if (e.section == TOWN_MESSAGE_SECTION) out.push_back(e.number);
    return out;
}

// Assignee arrays hold signed numbers, so the marker is converted once here; the pick list stores
// the same marker as 16 bits.
const int32_t kNobody = int32_t(WORK_NOBODY);

// Sets up the state that a running period would leave behind, so that ApplyWorkResults can be
// called directly without playing the days.
class WorkResults : public WorkTest {
protected:
    // Aide 0 on row `row` with his result, the period's points and days left.
    void Worked(uint32_t row, uint32_t result, uint32_t points, uint32_t daysLeft) {
        // All rows are emptied first, so an assignee from an earlier call cannot earn merit or add
        // to the sabotage a second time.
        for (int32_t& a : assignees) a = kNobody;
        assignees[row] = int32_t(aides[0]);
        OfficerSetMissionResult(aides[0], result);
        PersonSetOnMission(aides[0], 1);
        // Mission value 1 carries the period's points and is separate from the officer's own
        // result: the points move the town, the result decides his merit.
        PlayerStateSetMissionValue(1, int32_t(points));
        GameStateSetWorkDaysLeft(daysLeft);
    }
    int32_t assignees[WORK_MAX_ROWS] = {};
};

TEST_F(WorkResults, EachCategoryChangesItsValueReportsAndRewardsTheAssignee) {
    // The getter and setter are plain function pointers, so the same steps run for every category
    // in the table.
    struct Case {
        const char* what;
        uint32_t category, points, daysLeft;
        uint32_t (*value)(uint32_t);
        void (*set)(uint32_t, uint32_t);
        uint32_t before, after, message;
        int32_t slot;
    } const cases[] = {
        {"farming stopped at 10 days", WORK_FARMING, 9000, 20, HoldingGetRiceYield, HoldingSetRiceYield, 10, 13, 70,
         3000},
        {"commerce", WORK_TOWN, 6000, 0, HoldingGetCommerce, HoldingSetCommerce, 40, 46, 73, 6},
        {"public order", WORK_PUBLIC_ORDER, 300000, 0, HoldingGetSupport, HoldingSetSupport, 95, 98, 71, 3},
        {"training", WORK_TRAINING, 3000, 0, HoldingGetTraining, HoldingSetTraining, 10, 70, 72, 60},
    };
    const uint32_t weight = MissionKindGetMeritWeight(12);
    // Merit grows with weight - 1. A weight of 1 would make the merit check pass without any
    // reward, and 0 would wrap around in unsigned arithmetic.
    ASSERT_GE(weight, 2u);  // the data set rewards work
    for (const Case& c : cases) {
        // Training has no effect in a town without soldiers, so the garrison is set for all the
        // cases.
        HoldingSetSoldiers(kTown, 2000);
        HoldingSetScale(kTown, 3);
        c.set(kTown, c.before);
        // Makes sure the starting value was really stored; otherwise the difference checked
        // further down would mean nothing.
        ASSERT_EQ(c.value(kTown), c.before) << c.what;
        Worked(0, 120, c.points, c.daysLeft);
        // Days worked are what is missing from 30. The farming case stops with 20 left, so 10 days
        // count: 9000 × 10 / 30 / 1000 = 3.
        const uint32_t days = 30 - c.daysLeft;
        ClearMessageTranscript();
        ApplyWorkResults(c.category, assignees);
        EXPECT_EQ(c.value(kTown), c.after) << c.what;
        // The order matters: the outcome first, then the message that belongs to the category,
        // then 83 and 93.
        EXPECT_EQ(TownNumbers(), (std::vector<uint32_t>{c.message, 84 + c.category, 83, 93})) << c.what;
        EXPECT_EQ(MessageTranscript().front().numberSlots[0], c.slot) << c.what;
        // Officer 0 is the player. He receives the town's gain as his mission result, while the
        // assignee is paid in merit.
        EXPECT_EQ(OfficerGetMissionResult(0), c.after - c.before) << c.what;
        EXPECT_EQ(OfficerGetMerit(aides[0]), 100 + (weight - 1) * 120 * days / 60) << c.what;
        EXPECT_FALSE(PersonIsOnMission(aides[0])) << c.what;
        // Applying the results also closes the period, even where days were still left.
        EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u) << c.what;
        EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE)) << c.what;
        // Merit adds up, so it goes back to the starting 100 that the next case counts from.
        OfficerSetMerit(aides[0], 100);
    }
}

TEST_F(WorkResults, CastleBuildingDividesByScaleAndCapsTheDefence) {
    HoldingSetScale(kTown, 3);
    HoldingSetDefence(kTown, 100);
    Worked(0, 10, 60000, 0);
    ApplyWorkResults(WORK_CASTLE_BUILDING, assignees);
    EXPECT_EQ(HoldingGetDefence(kTown), 160u);
    EXPECT_EQ(TownNumbers().front(), 74u);
    // The first call ended the period and took the aide off his mission, so the whole state is set
    // up again. This time 60 more would pass the cap, and only 40 are added.
    Worked(0, 10, 60000, 0);
    ApplyWorkResults(WORK_CASTLE_BUILDING, assignees);
    EXPECT_EQ(HoldingGetDefence(kTown), 200u);  // (3 + 1) × 50
}

TEST_F(WorkResults, TrainingATownWithoutSoldiersAddsNothing) {
    HoldingSetSoldiers(kTown, 0);
    HoldingSetTraining(kTown, 10);
    Worked(0, 10, 3000, 0);
    ApplyWorkResults(WORK_TRAINING, assignees);
    EXPECT_EQ(HoldingGetTraining(kTown), 10u);
    EXPECT_EQ(TownNumbers().front(), 70u);
    // The report says 1 although the training did not move: slot and result have a floor of 1, the
    // town value does not.
    EXPECT_EQ(MessageTranscript().front().numberSlots[0], 1);
    EXPECT_EQ(OfficerGetMissionResult(0), 1u);
}

TEST_F(WorkResults, SabotageBurnsByTheFullPointsAndDividesTheResultsAfter) {
    HoldingSetScale(kTown, 0);
    HoldingSetArmyRice(kTown, 5000);
    // Row 1 is the one that burns rice. The period's points are 0, since sabotage works from the
    // results of the single assignees.
    Worked(1, 1200, 0, 0);
    ApplyWorkResults(WORK_SABOTAGE, assignees);
    EXPECT_EQ(HoldingGetArmyRice(kTown), 4100u);
    EXPECT_EQ(TownNumbers().front(), 70u);
    EXPECT_EQ(MessageTranscript().front().numberSlots[0], 900);
    // The division by 15 has to come after the burning. Dividing first would leave 80 × 1500 /
    // 2000 = 60 rice burnt instead of 900.
    EXPECT_EQ(OfficerGetMissionResult(aides[0]), 80u);  // 1200 / 15
    // Mission value 1 started at 0 and now holds the damage done.
    EXPECT_EQ(PlayerStateGetMissionValue(1), 900);
    EXPECT_EQ(OfficerGetMissionResult(0), 900u);

    // Only the watch: nothing burns, the result is 1.
    ClearMessageTranscript();
    Worked(0, 600, 0, 0);
    ApplyWorkResults(WORK_SABOTAGE, assignees);
    EXPECT_EQ(HoldingGetArmyRice(kTown), 4100u);
    EXPECT_EQ(TownNumbers().front(), 70u);
    EXPECT_EQ(OfficerGetMissionResult(0), 1u);
    // The damage stays a true 0 here, unlike the result, which is raised to 1.
    EXPECT_EQ(PlayerStateGetMissionValue(1), 0);
}

TEST_F(WorkTest, RowPointsFollowTheEffectiveLevelsAndTheDrawsAndTheBudgetStopsAtNothing) {
    OfficerSetSkill(aides[0], SKILL_DEVELOPMENT, 1);
    OfficerSetSkill(aides[0], SKILL_FORTIFICATION, 1);
    // The levels stay stored but count as 0 while he is ill, so his row earns only the base and
    // the draw.
    PersonSetIll(aides[0], 1);  // counts as 0 and 0
    OfficerSetSkill(aides[1], SKILL_DEVELOPMENT, 2);
    OfficerSetSkill(aides[1], SKILL_FORTIFICATION, 1);
    int32_t rows[WORK_MAX_ROWS] = {kNobody,           kNobody, kNobody, int32_t(aides[0]),
                                   int32_t(aides[1]), kNobody, kNobody, kNobody};
    PlayerStateSetMissionValue(0, 2500);
    // The same seed is set twice: once to learn the draws, once for the call under test. The
    // expected points then follow from the very numbers that StartWorkRows gets.
    RandomSetSeedForTesting(12345);
    // The draws must be taken in row order and with each row's own spread. An empty row must not
    // draw, or row 4 would get a different number.
    const uint32_t d3 = Random(101), d4 = Random(201);
    RandomSetSeedForTesting(12345);
    const uint32_t sum = StartWorkRows(WORK_FARMING, rows);
    const uint32_t p3 = (0 + 0 + 1) * (900 + d3), p4 = (1 + 2 + 1) * (1800 + d4);
    EXPECT_EQ(sum, p3 + p4);
    // What is stored on the officer is the points divided by the row's divisor, 100 for row 3 and
    // 200 for row 4, while the returned sum keeps the full points.
    EXPECT_EQ(OfficerGetMissionResult(aides[0]), p3 / 100);
    EXPECT_EQ(OfficerGetMissionResult(aides[1]), p4 / 200);
    EXPECT_TRUE(PersonIsOnMission(aides[0]));
    EXPECT_TRUE(PersonIsOnMission(aides[1]));
    EXPECT_FALSE(PersonIsOnMission(aides[2]));
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);  // 2,500 less 1,000 and 2,000

    // Sabotage keeps the full points as the result.
    int32_t watch[WORK_MAX_ROWS] = {int32_t(aides[2]), kNobody, kNobody, kNobody, kNobody, kNobody, kNobody, kNobody};
    RandomSetSeedForTesting(7);
    const uint32_t d0 = Random(51);
    RandomSetSeedForTesting(7);
    // Nothing is divided at this stage because ApplyWorkResults needs the full points for the
    // damage and divides them afterwards.
    EXPECT_EQ(StartWorkRows(WORK_SABOTAGE, watch), 220 + d0);
    EXPECT_EQ(OfficerGetMissionResult(aides[2]), 220 + d0);
}

TEST_F(WorkTest, CandidatesAreThePlayerAndHisFreeRetainersOfRankOneToFive) {
    // The filter depends on the open window: it looks at the assignees there and at theWorkRow,
    // the row being filled. Both must be set before it is called.
    theWorkAssignWindow.Open(16, 64, WORK_FARMING);
    theWorkRow = 2;
    const uint32_t o = aides[0];
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*change)(uint32_t o);
        uint32_t expected;
    } const cases[] = {
        {"free", [](uint32_t) {}, 1},
        {"ill", [](uint32_t o) { PersonSetIll(o, 1); }, 0},
        {"under another", [](uint32_t o) { OfficerSetSuperior(o, 5); }, 0},
        {"in an army", [](uint32_t o) { PersonSetInArmy(o, 1); }, 0},
        {"on a mission", [](uint32_t o) { PersonSetOnMission(o, 1); }, 0},
        {"held by the story", [](uint32_t o) { PersonSetEventHeld(o, 1); }, 0},
        {"a castle lord", [](uint32_t o) { PersonSetRank(o, RANK_CASTLE_LORD); }, 0},
        {"masterless", [](uint32_t o) { PersonSetRank(o, RANK_RONIN); }, 0},
        {"an elder", [](uint32_t o) { PersonSetRank(o, RANK_ELDER); }, 1},
        {"on this row", [](uint32_t o) { theWorkAssignWindow.SetAssignee(2, int32_t(o)); }, 1},
        {"on another row", [](uint32_t o) { theWorkAssignWindow.SetAssignee(4, int32_t(o)); }, 0},
    };
    for (const Case& c : cases) {
        // Undoes the previous case's change to the officer. The window's assignees are not part of
        // him and are cleared separately below.
        Retainer(o);
        theWorkAssignWindow.SetAssignee(2, kNobody);
        theWorkAssignWindow.SetAssignee(4, kNobody);
        // An officer on the row being filled stays a candidate, so he can be chosen again; on
        // another row he is taken, since nobody may work two rows.
        c.change(o);
        EXPECT_EQ(WorkCandidateFilter(o), c.expected) << c.what;
    }
    // The player may be ill or on a mission himself.
    PersonSetIll(0, 1);
    PersonSetOnMission(0, 1);
    EXPECT_EQ(WorkCandidateFilter(0), 1u);
    // The query lists the player first, then his retainers.
    Retainer(o);
    theWorkAssignWindow.SetAssignee(4, kNobody);
    uint16_t list[OFFICER_COUNT + 1];
    const uint32_t n = QueryOfficersOfClan(0, clan, WorkCandidateFilter, list);
    // Four entries are the player and the three aides. The player is still ill and on a mission at
    // this point, which does not keep him off the list.
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(list[0], 0u);
    EXPECT_EQ(std::vector<uint32_t>(list + 1, list + 4), std::vector<uint32_t>(aides, aides + 3));
}

// Checks the windows by their printed text: the log keeps every string with its position and
// colour, and the tests look them up by window point.
class WorkWindows : public WorkTest {
protected:
    void SetUp() override {
        WorkTest::SetUp();
        StartTextLog();
    }
    static std::string At(int x, int y) { return TextAt(x, y); }
    static int ColourAt(int x, int y) {
        const PrintedText* t = LoggedTextAt(x, y);
        // -1 stands for no text at that point, so a missing string cannot pass for one in a real
        // colour.
        return t != nullptr ? t->colour : -1;
    }
    static void Repaint(WidgetWindow& w) {
        // A fresh log is started before painting, so text of an earlier frame cannot answer for a
        // row that is no longer drawn.
        StartTextLog();
        w.BeginUpdate();
        w.Paint();
        w.EndUpdate();
    }
    // A pointer event at a window point of a window at `origin`.
    static EngineEvent Mouse(int32_t type, Point origin, int x, int y) {
        EngineEvent e;
        e.type = type;
        // Events carry screen points, so the window's origin is added to the window point.
        e.point = Point{origin.x + x, origin.y + y};
        return e;
    }
    // Moves to and clicks a window point; the modal result after.
    static int32_t ClickAt(WidgetWindow& w, Point origin, int x, int y) {
        // Cleared first, so that -1 afterwards means this click ended nothing and not that an old
        // answer was left over.
        ModalResult = -1;
        EngineEvent move = Mouse(EVENT_MOUSE_MOVE, origin, x, y);
        w.OnMouseMove(move);
        EngineEvent click = Mouse(EVENT_LEFT_BUTTON, origin, x, y);
        w.OnLeftButton(click);
        return ModalResult;
    }
};

TEST_F(WorkWindows, TheTechniqueListShowsRowsByUnlockBudgetAndAssignee) {
    PlayerStateSetMissionValue(0, 1200);
    GameStateSetStoryValue(100, 1);
    WorkAssignWindow& w = theWorkAssignWindow;
    w.Open(16, 64, WORK_FARMING);
    ASSERT_TRUE(w.IsShown());
    // Eight rows of 20 pixels and 64 for the heading and foot. Row n is printed at y = 28 + 20 ×
    // n, which gives the heights used below.
    EXPECT_EQ(w.bounds.size.y, 20 * 8 + 64);
    Repaint(w);
    EXPECT_EQ(At(80, 8), "担任武将姓名");
    EXPECT_EQ(At(312, 8), "内容");
    EXPECT_EQ(At(12, 28), "耕作");
    // Colour 10 marks a row that can be taken and 12 one that cannot, whether for its cost or
    // because it is locked.
    EXPECT_EQ(ColourAt(12, 28), 10);
    EXPECT_EQ(At(304, 28), "开荒");
    EXPECT_EQ(At(80, 28), "——————");
    EXPECT_EQ(At(184, 28), " 500贯");
    EXPECT_EQ(At(240, 88), "开1筑1");
    EXPECT_EQ(At(12, 108), "治水");  // 2,000 kan: more than the budget
    EXPECT_EQ(ColourAt(12, 108), 12);
    EXPECT_EQ(At(12, 128), "使用牛马");  // story value 100
    EXPECT_EQ(At(12, 148), "？？？？");
    EXPECT_EQ(ColourAt(12, 148), 12);
    EXPECT_EQ(At(240, 168), "开2算2");
    EXPECT_EQ(At(8, 200), "剩余预算1200贯");

    w.SetAssignee(3, int32_t(aides[0]));
    w.RecomputeBudget();
    Repaint(w);
    EXPECT_EQ(At(80, 88), PersonGetFullName(aides[0]));
    // Row 3 costs 1,000, more than the 200 left, but an assigned row is already paid for and stays
    // lit.
    EXPECT_EQ(ColourAt(12, 88), 10);  // assigned
    EXPECT_EQ(ColourAt(12, 28), 12);  // 500 kan left of 200
    EXPECT_EQ(At(8, 200), "剩余预算200贯");
    w.SetAssignee(4, int32_t(aides[1]));
    w.RecomputeBudget();
    EXPECT_EQ(w.Remaining(), 0u);  // not below nothing
    w.SetAssignee(3, kNobody);     // the nobody entry refunds the row
    w.SetAssignee(4, kNobody);
    // The budget is worked out anew from the assignees. Refunding 1,000 and 2,000 onto the 0 left
    // above would give 3,000 instead of 1,200.
    w.RecomputeBudget();
    EXPECT_EQ(w.Remaining(), 1200u);
}

TEST_F(WorkWindows, TheTechniqueListTakesAffordableRowsAndChecksDecide) {
    PlayerStateSetMissionValue(0, 1200);
    WorkAssignWindow& w = theWorkAssignWindow;
    w.Open(16, 64, WORK_FARMING);
    const Point at{16, 64};
    theMessageWindow.OpenNarration();
    // The point lies 4 pixels into row 4. The row is highlighted although it cannot be paid for,
    // and the refusal is message 79.
    EXPECT_EQ(ClickAt(w, at, 20, 28 + 20 * 4 + 4), -1);  // 2,000 kan
    EXPECT_EQ(w.Highlighted(), 4u);
    EXPECT_EQ(TownNumbers(), std::vector<uint32_t>{79});
    EXPECT_EQ(ClickAt(w, at, 20, 28 + 20 * 6 + 4), -1);  // locked: nothing
    EXPECT_EQ(TownNumbers().size(), 1u);
    EXPECT_EQ(ClickAt(w, at, 600, 28 + 20 * 2 + 4), -1);  // past the rows' right edge
    // 255 means that no row is highlighted.
    EXPECT_EQ(w.Highlighted(), 255u);
    // 15 pixels down is still inside the 20 pixel row. The modal result is the row's index.
    EXPECT_EQ(ClickAt(w, at, 20, 28 + 20 * 3 + 15), 3);

    EngineEvent decide;
    decide.type = EVENT_LEFT_BUTTON;
    decide.code = kWorkDecideButtonId;
    // OnEvent is called directly here, without ClickAt, so the result has to be cleared by hand.
    ModalResult = -1;
    w.OnEvent(decide);
    EXPECT_EQ(ModalResult, -1);
    EXPECT_EQ(TownNumbers().back(), 81u);  // nobody assigned
    w.SetAssignee(3, int32_t(aides[0]));
    w.RecomputeBudget();
    // 200 of the budget are left, so deciding asks first. A no keeps the window open and says
    // message 82.
    dialog_script::AnswerNo();
    w.OnEvent(decide);
    EXPECT_EQ(ModalResult, -1);
    EXPECT_EQ(TownNumbers().back(), 82u);
    dialog_script::AnswerYes();
    w.OnEvent(decide);
    EXPECT_EQ(ModalResult, int32_t(kWorkDecideButtonId));
    w.SetAssignee(0, 0);
    w.RecomputeBudget();  // 1,200 less 1,000 and 500: nothing left, no question
    ModalResult = -1;
    // Counted before the click, so an unwanted question would show up as a larger number.
    const size_t asked = dialog_script::Questions().size();
    w.OnEvent(decide);
    EXPECT_EQ(ModalResult, int32_t(kWorkDecideButtonId));
    EXPECT_EQ(dialog_script::Questions().size(), asked);
    theMessageWindow.Close();
}

TEST_F(WorkWindows, ThePickListDrawsOnlyItsEntriesAndRefusesTheUnqualified) {
    // The nobody entry closes the list, and choosing it empties the row.
    uint16_t two[2] = {uint16_t(aides[0]), uint16_t(WORK_NOBODY)};
    // Row 3 also asks fortification, which he lacks, so he is listed in colour 12 and cannot be
    // chosen yet.
    OfficerSetSkill(aides[0], SKILL_DEVELOPMENT, 1);
    OfficerSetSkill(aides[0], SKILL_TACTICS, 2);
    OfficerSkillPickWindow pick;
    pick.Open(16, 304, 2, two, WORK_FARMING, 3);  // needs 开1 筑1
    Repaint(pick);
    EXPECT_EQ(At(16, 8), "属下武将");
    EXPECT_EQ(At(12, 28), PersonGetFullName(aides[0]));
    EXPECT_EQ(ColourAt(12, 28), 12);
    EXPECT_EQ(At(112, 28), PersonGetRankName(aides[0]));
    // Skill columns are 24 pixels apart from x = 184: column 2 shows his development of 1, column
    // 11 his tactics of 2.
    EXPECT_EQ(At(184 + 24 * 2, 28), "１");
    EXPECT_EQ(At(184 + 24 * 11, 28), "２");
    EXPECT_EQ(At(12, 48), "无");
    EXPECT_EQ(At(112, 48), "————");
    int rows = 0;
    // Counts the names in the first column. The heading at y = 8 is left out, and an unused row
    // must print nothing.
    for (const PrintedText& t : TextLog())
        if (t.x == 12 && t.y >= 28) ++rows;
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(pick.GetScrollBar(), nullptr);
    EXPECT_STREQ(pick.GetCancelButton()->GetText(), "取\xA1\x40消");

    theMessageWindow.OpenNarration();
    const Point at{16, 304};
    EXPECT_EQ(ClickAt(pick, at, 20, 32), -1);
    EXPECT_EQ(TownNumbers(), std::vector<uint32_t>{80});
    // The modal result is the index in the list and not the officer's number.
    EXPECT_EQ(ClickAt(pick, at, 20, 52), 1);   // nobody always qualifies
    EXPECT_EQ(ClickAt(pick, at, 20, 72), -1);  // no third entry
    OfficerSetSkill(aides[0], SKILL_FORTIFICATION, 1);
    // The list was not opened again after the skill changed, so the levels are checked at the
    // moment of the click.
    EXPECT_EQ(ClickAt(pick, at, 20, 32), 0);
    pick.Close();
    theMessageWindow.Close();

    // Only the count matters here, so the player's number is repeated as filler. Seven entries
    // exceed the page of 5, which brings up the scroll bar that two entries did not need.
    uint16_t seven[7] = {0, uint16_t(aides[0]), uint16_t(aides[1]), uint16_t(aides[2]), 0, 0, uint16_t(WORK_NOBODY)};
    pick.Open(16, 304, 7, seven, WORK_FARMING, 0);
    ASSERT_NE(pick.GetScrollBar(), nullptr);
    EXPECT_EQ(pick.GetScrollBar()->page, 5);
    EXPECT_EQ(pick.GetScrollBar()->maximum, 7);
    pick.Close();
}

TEST_F(WorkTest, ACancelledAssignmentEndsThePeriodUnworked) {
    TownViewOpen(kTown);
    // The whole picture is kept, so anything a window leaves behind on the screen shows up in the
    // comparison.
    const std::vector<uint8_t> town = Screen();
    const uint32_t yield = HoldingGetRiceYield(kTown);
    dialog_script::AnswerCancel();
    WorkFarming();
    EXPECT_EQ(Screen(), town);  // the window and the narration over it are gone
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
    EXPECT_EQ(HoldingGetRiceYield(kTown), yield);
    // Rows are paid for when the work starts, so a cancelled assignment costs nothing.
    EXPECT_EQ(PlayerStateGetMissionValue(0), int32_t(kBudget));
    EXPECT_FALSE(theWorkAssignWindow.IsShown());
    EXPECT_EQ(TownNumbers(), std::vector<uint32_t>{78});
}

TEST_F(WorkTest, ARowWithoutCandidatesSaysSo) {
    for (uint32_t a : aides) PersonSetOnMission(a, 1);
    // A castle lord fails the rank test, so with the aides away not even the player is a
    // candidate.
    PersonSetRank(0, RANK_CASTLE_LORD);
    dialog_script::AnswerRow(0);
    // No pick list opens for the empty row, so this answer goes to the technique list again and
    // ends it.
    dialog_script::AnswerCancel();
    WorkFarming();
    EXPECT_EQ(TownNumbers(), (std::vector<uint32_t>{78, 75}));
}

TEST_F(WorkTest, ASiegeFreesTheAssigneesAndKeepsThePlayersResult) {
    const uint32_t army = EnemyAtTheGate();
    TownViewOpen(kTown);
    const uint32_t yield = HoldingGetRiceYield(kTown), date = Date();
    OfficerSetMissionResult(0, 0);
    // Each assignment uses two answers, a row in the technique list and then an entry in the pick
    // list.
    dialog_script::AnswerRow(0);  // row 0 to the player
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);  // row 1 to the first retainer
    // Entry 0 is now the first retainer, because the player already holds row 0 and has dropped
    // out of the list.
    dialog_script::AnswerRow(0);
    dialog_script::AnswerControl(kWorkDecideButtonId);
    dialog_script::AnswerYes();  // with budget left
    WorkFarming();
    // No answer left over means that exactly the scripted windows were opened, in this order.
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_HOSTILE_ARMY));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 90u);
    EXPECT_EQ(PendingArmySlot, army);
    EXPECT_TRUE(HoldingIsInBattle(kTown));
    EXPECT_EQ(ArmyGetTargetHolding(0), army);
    // The siege comes before any day is worked: the date and the rice yield are as they were.
    EXPECT_EQ(Date(), date);
    EXPECT_EQ(HoldingGetRiceYield(kTown), yield);
    EXPECT_FALSE(PersonIsOnMission(aides[0]));
    EXPECT_EQ(OfficerGetMissionResult(aides[0]), 0u);
    EXPECT_EQ(OfficerGetMissionResult(0), 0u);
    EXPECT_FALSE(PersonIsOnMission(0));
    // The price of the two rows stays spent, although the work never took place.
    EXPECT_EQ(PlayerStateGetMissionValue(0), int32_t(kBudget) - 1000);
    const auto said = Said();
    // Only the presence of these messages is checked, not their order.
    for (uint32_t m : {30u, 31u, 32u, 33u})
        EXPECT_NE(std::find(said.begin(), said.end(), std::make_pair(26u, m)), said.end()) << m;
    EXPECT_EQ(MessageTranscript().back().textSlots[1], ClanGetName(ArmyGetClan(army)));
}

}  // namespace
