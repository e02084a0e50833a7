/*
 * Lets the player put officers on the rows of one work category within a budget. RunWorkAssignment
 * drives it: it opens the shared theWorkAssignWindow, runs the modal loop, and for a clicked row
 * stores the row in theWorkRow, queries the candidates through WorkCandidateFilter and runs an
 * OfficerSkillPickWindow over them. The filter gets no row argument, so it reads theWorkRow and
 * the window's present assignees; both must be current before the query. After a pick the budget
 * is recomputed and the list painted again, until the player decides or cancels.
 */
#include "lord/work_assign_window.h"

#include <new>

#include "engine/format.h"
#include "engine/input.h"
#include "info/info_text.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/skin_painters.h"
#include "shell/yes_no_box.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

WorkAssignWindow theWorkAssignWindow;
uint32_t theWorkRow = 0;

namespace {

constexpr uint32_t kPlayer = 0;
constexpr int kDrawMode = 4;
constexpr int kTextColour = 10;
constexpr int kWarningColour = 12;
constexpr int kBackColour = 17;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;
constexpr const char* kDecideLabel = "决\xA1\x40定";
constexpr const char* kCancelLabel = "取\xA1\x40消";

// The technique list.
constexpr int kAssignWidth = 608;
// Rows start every 20 pixels but are 16 high, so the 4 pixels between two rows belong to neither;
// RowAt and DrawBody must use the same figures.
constexpr int kRowPitch = 20;
constexpr int kRowHeight = 16;
constexpr int kRowsTop = 28;
constexpr int kRowsLeft = 8;
constexpr int kRowsRight = 600;
// The rows' first column and their descriptions, inside the frame's edges
// (the descriptions start a little left of their head).
constexpr int kFirstColumn = kRowsLeft + 4;
constexpr int kDescriptionColumn = 304;
constexpr Point kAssignAt{16, 64};
constexpr Point kPickAt{16, 304};

// The candidate list: five rows, the bar from six entries on; the frame
// wide enough for the last skill's digit.
constexpr ListLayout kPickList{496, 160, 5, kRowsTop, 468, {{472, 28}, {16, 96}}, {424, 128}};

enum AssignMessage : uint32_t {
    MSG_NO_CANDIDATE = 75,
    MSG_CHOOSE = 78,
    MSG_NO_BUDGET = 79,
    MSG_NOT_QUALIFIED = 80,
    MSG_NOBODY_ASSIGNED = 81,
    MSG_BUDGET_LEFT = 82,
};

void Style(TextView& view, int colour) { view.SetStyle(kDrawMode, colour, kBackColour); }

template <typename... Args>
void PrintGame(TextView& view, int x, int y, const char* format, const Args&... args) {
    char line[128];
    FormatText(line, format, args...);
    PrintText(view, x, y, line);
}

// The sign is tested first, so that a negative value is not turned into a large unsigned id.
bool Valid(int32_t officer) { return officer >= 0 && OfficerIdValid(uint32_t(officer)); }

uint32_t Rank(uint32_t o) { return PersonGetRank(o); }

}  // namespace

// The technique list.

WorkAssignWindow::~WorkAssignWindow() { DeleteButtons(); }

void WorkAssignWindow::Open(int x, int y, uint32_t category) {
    if (category >= WORK_CATEGORIES) return;
    Close();
    category_ = category;
    highlighted_ = 255;
    // Set before RecomputeBudget and the layout, which both depend on the row count.
    rows_ = WorkRowCounts[category];
    for (int32_t& a : assignee_) a = int32_t(WORK_NOBODY);
    RecomputeBudget();
    // With 6 rows the buttons stand at y 152 and end at 176, in a window 184 high.
    const int buttonsY = kRowPitch * int(rows_) + 32;
    Create(platform::GetMainWindow(), 0, x, y, kAssignWidth, kRowPitch * int(rows_) + 64, 1);
    decide_ =
        new (std::nothrow) TextBarButton(kWorkDecideButtonId, 456, buttonsY, kButtonWidth, kButtonHeight, kDecideLabel);
    cancel_ = new (std::nothrow) TextBarButton(uint16_t(kCancelButtonId), 534, buttonsY, kButtonWidth, kButtonHeight,
                                               kCancelLabel, kAccentedStyle);
    AddChild(decide_);
    AddChild(cancel_);
    Show();
}

void WorkAssignWindow::Close() {
    Hide();
    DeleteButtons();
}

void WorkAssignWindow::DeleteButtons() {
    DeleteChild(*this, decide_);
    DeleteChild(*this, cancel_);
}

// Starts from the full mission value each time instead of adjusting the old remainder, so
// replacing or clearing an assignee needs no refund. A budget of 1000 with assigned rows costing
// 300 and 500 leaves 200; a cost above what is left gives 0, since the subtraction is unsigned.
void WorkAssignWindow::RecomputeBudget() {
    const int32_t budget = PlayerStateGetMissionValue(0);
    uint32_t left = budget > 0 ? uint32_t(budget) : 0;
    for (uint32_t r = 0; r < rows_; ++r) {
        if (!HasAssignee(r)) continue;
        const uint32_t cost = WorkTechniqueCost(category_, r);
        left = left > cost ? left - cost : 0;
    }
    remaining_ = left;
}

// An id that is no officer is stored as WORK_NOBODY. The remaining budget is not touched, so the
// caller has to run RecomputeBudget afterwards.
void WorkAssignWindow::SetAssignee(uint32_t row, int32_t officer) {
    if (row < WORK_MAX_ROWS) assignee_[row] = Valid(officer) ? officer : int32_t(WORK_NOBODY);
}

bool WorkAssignWindow::HasAssignee(uint32_t row) const { return row < rows_ && Valid(assignee_[row]); }

// A row with an assignee has its cost already taken from the remainder, so it stays open for a
// change or for clearing even when little is left.
bool WorkAssignWindow::Affordable(uint32_t row) const {
    return remaining_ >= WorkTechniqueCost(category_, row) || HasAssignee(row);
}

// x must lie in 8 to 599. Row 0 covers y 28 to 43 and row 1 begins at 48, so y 45 hits no row and
// gives rows_, an index one past the last.
uint32_t WorkAssignWindow::RowAt(Point p) const {
    if (p.x <= kRowsLeft - 1 || p.x >= kRowsRight) return rows_;
    for (uint32_t r = 0; r < rows_; ++r) {
        const int top = kRowsTop + kRowPitch * int(r);
        if (p.y >= top && p.y < top + kRowHeight) return r;
    }
    return rows_;
}

void WorkAssignWindow::DrawBody() {
    DrawPanel(*this, 0, 0, Width(), Height());
    DrawInsetFrame(*this, kRowsLeft, kRowsTop - 2, kRowsRight - kRowsLeft, kRowPitch * int(rows_));
    Style(*this, kTextColour);
    PrintText(*this, 80, 8, "担任武将姓名");
    PrintText(*this, 184, 8, "费用");
    PrintText(*this, 240, 8, "必要技能");
    PrintText(*this, 312, 8, "内容");
    for (uint32_t r = 0; r < rows_; ++r) {
        const int y = kRowsTop + kRowPitch * int(r);
        // Drawn before the row's texts, which would otherwise be painted over.
        if (r == highlighted_) DrawHighlightBar(*this, kRowsLeft, y - 2, kRowsRight - kRowsLeft);
        if (WorkRowUnlocked(category_, r)) {
            Style(*this, Affordable(r) ? kTextColour : kWarningColour);
            PrintText(*this, kFirstColumn, y, WorkTechniqueNames[category_][r]);
            PrintText(*this, kDescriptionColumn, y, WorkTechniqueDescriptions[category_][r]);
        } else {
            // A locked row hides its name and description only; its assignee, cost and skill
            // columns are still printed below, in the style chosen here.
            Style(*this, kWarningColour);
            PrintText(*this, kFirstColumn, y, "？？？？");
            PrintText(*this, kDescriptionColumn, y, "？？？？？？？？？？？？？？？？？？");
        }
        PrintText(*this, 80, y, HasAssignee(r) ? PersonGetFullName(uint32_t(assignee_[r])) : "——————");
        PrintGame(*this, 184, y, "%4u贯", WorkTechniqueCost(category_, r));
        PrintText(*this, 240, y, WorkTechniqueSkills[category_][r]);
    }
    Style(*this, kTextColour);
    PrintGame(*this, 8, kRowPitch * int(rows_) + 40, "剩余预算%u贯", remaining_);
}

int WorkAssignWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const uint32_t row = RowAt(event.point);
    // 255 stands for no row. It is not below rows_, so OnLeftButton ignores a click while it is
    // set.
    const uint32_t shown = row < rows_ ? row : 255;
    if (shown != highlighted_) {
        highlighted_ = shown;
        BeginUpdate();
        Paint();
        EndUpdate();
    }
    return 1;
}

int WorkAssignWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // The click acts on the row found by the last mouse move, not on the point of this event. Rows
    // without a technique unlocked swallow it silently.
    const uint32_t r = highlighted_;
    if (r >= rows_ || !WorkRowUnlocked(category_, r)) return 1;
    if (Affordable(r))
        ModalResult = int32_t(r);
    else
        theMessageWindow.Say(MSG_NO_BUDGET);
    return 1;
}

void WorkAssignWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelButtonId) {
        theModalState.cancel = 1;
        return;
    }
    if (event.code != kWorkDecideButtonId) return;
    bool anyone = false;
    for (uint32_t r = 0; r < rows_; ++r) anyone = anyone || HasAssignee(r);
    if (!anyone) {
        theMessageWindow.Say(MSG_NOBODY_ASSIGNED);
        return;
    }
    // With nothing left there is no budget to warn about, so the decision stands without a
    // question.
    if (remaining_ == 0) {
        ModalResult = kWorkDecideButtonId;
        return;
    }
    theMessageWindow.Say(MSG_BUDGET_LEFT);
    const int yes = AskYesNo(-3, -3, platform::GetMainWindow());
    // The answer is attached to the newest transcript entry, so the question must be said before
    // it is asked.
    if (MessageTranscriptEntry* entry = LatestMessageTranscriptEntry()) entry->answers.push_back(yes);
    if (yes == 1) ModalResult = kWorkDecideButtonId;
}

// The candidate list.

void OfficerSkillPickWindow::Open(int x, int y, uint32_t count, uint16_t* list, uint32_t category, uint32_t row) {
    // DrawBody and OnLeftButton judge the officers by these two values, so they are stored before
    // the window is shown.
    category_ = category;
    row_ = row;
    OpenFrame(x, y, count, list, kPickList);
    if (GameButton* cancel = GetCancelButton()) cancel->SetText(kCancelLabel);
    Show();
}

void OfficerSkillPickWindow::DrawBody() {
    DrawFrame();
    Style(*this, kTextColour);
    PrintText(*this, 16, 8, "属下武将");
    PrintText(*this, 128, 8, "身份");
    PrintText(*this, 184, 8, "算 筑 开 口 礼 茶 武 马 枪 忍 计 战");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t o = IdAt(i);
        // The closing WORK_NOBODY entry lands here, and must not reach the officer and person
        // lookups below.
        if (!OfficerIdValid(o)) {
            Style(*this, kTextColour);
            PrintText(*this, kFirstColumn, y, "无");
            PrintText(*this, 112, y, "————");
            PrintText(*this, 184, y, " -  -  -  -  -  -  -  -  -  -  -  -");
            continue;
        }
        Style(*this, WorkOfficerQualifies(category_, row_, o) ? kTextColour : kWarningColour);
        PrintText(*this, kFirstColumn, y, PersonGetFullName(o));
        PrintText(*this, 112, y, PersonGetRankName(o));
        for (uint32_t s = 0; s < SKILL_COUNT; ++s) PrintGame(*this, 184 + 24 * int(s), y, "%y", OfficerGetSkill(o, s));
    }
}

int OfficerSkillPickWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // A click below the last visible row, or on a visible row past the end of a short list, is
    // consumed without a result.
    if (hover_ >= uint32_t(Rows()) || top_ + hover_ >= count_) return 1;
    // With the list scrolled to entry 3 and the third visible row under the mouse (hover_ 2), the
    // index is 5. The modal result is this index, not the officer's id.
    const uint32_t index = top_ + hover_;
    if (WorkOfficerQualifies(category_, row_, ids_[index])) {
        ModalResult = int32_t(index);
        return 1;
    }
    // Waits until the button is up, so that the same press is not still held when the message
    // appears.
    InputWaitRelease(platform::GetMainWindow());
    theMessageWindow.Say(MSG_NOT_QUALIFIED);
    return 1;
}

// The rules of the lists.

bool WorkOfficerQualifies(uint32_t category, uint32_t row, uint32_t officer) {
    // Nobody has to qualify in each row, otherwise a pick of the last entry could not clear an
    // assignment.
    if (officer == WORK_NOBODY) return true;
    return WorkTechniqueMet(category, row, OfficerSkillLevels(officer));
}

uint32_t WorkCandidateFilter(uint32_t o) {
    if (o != kPlayer && PersonIsIll(o)) return 0;
    const WorkAssignWindow& w = theWorkAssignWindow;
    // An officer already on a row is settled here, before the tests below: he is offered for his
    // own row again and for no other, so nobody can hold two rows.
    for (uint32_t r = 0; r < w.Rows(); ++r)
        if (w.Assignee(r) == int32_t(o)) return r == theWorkRow ? 1 : 0;
    // The player passes the superior and mission tests unasked, but being held by an event, being
    // in an army or having a rank outside the range excludes him too.
    if (o != kPlayer && OfficerGetSuperior(o) != kPlayer) return 0;
    if (PersonIsEventHeld(o) || PersonIsInArmy(o)) return 0;
    if (o != kPlayer && PersonIsOnMission(o)) return 0;
    return Rank(o) >= RANK_FOOT_SOLDIER && Rank(o) <= RANK_ELDER ? 1 : 0;
}

uint32_t RunWorkAssignment(uint32_t category, int32_t out[WORK_MAX_ROWS]) {
    // Filled first, so that a cancelled assignment and the entries past the category's rows both
    // read as nobody.
    for (uint32_t r = 0; r < WORK_MAX_ROWS; ++r) out[r] = int32_t(WORK_NOBODY);
    WorkAssignWindow& w = theWorkAssignWindow;
    w.Open(kAssignAt.x, kAssignAt.y, category);
    theMessageWindow.OpenNarration();
    theMessageWindow.Say(MSG_CHOOSE);
    const platform::WindowHandle window = platform::GetMainWindow();
    for (;;) {
        // The result is a row index, kWorkDecideButtonId or negative. The button's 256 lies far
        // above the row indices, so the two cannot be confused.
        const int result = RunModal(window);
        // The narration opened over the window: it closes first.
        if (result < 0 || !w.IsShown()) {
            theMessageWindow.Close();
            w.Close();
            // Cancelling also ends the period that was being prepared, so no days are left over
            // for the next one.
            GameStateSetWorkPhase(WORK_PHASE_NONE);
            GameStateSetWorkDaysLeft(0);
            return 0;
        }
        if (result == kWorkDecideButtonId) {
            for (uint32_t r = 0; r < w.Rows(); ++r) out[r] = w.Assignee(r);
            theMessageWindow.Close();
            w.Close();
            return 1;
        }
        if (uint32_t(result) >= w.Rows()) continue;
        theWorkRow = uint32_t(result);
        // One element more than the officers is needed for the nobody entry appended below.
        uint16_t list[OFFICER_COUNT + 2];
        uint32_t count = QueryOfficersOfClan(0, OfficerGetClan(kPlayer), WorkCandidateFilter, list);
        // Tested before nobody is appended; afterwards the count would never be 0.
        if (count == 0) {
            theMessageWindow.Say(MSG_NO_CANDIDATE);
            continue;
        }
        list[count++] = uint16_t(WORK_NOBODY);
        OfficerSkillPickWindow pick;
        pick.Open(kPickAt.x, kPickAt.y, count, list, category, theWorkRow);
        const int picked = RunModal(window);
        pick.Close();
        // A cancelled pick is negative and leaves the assignee as he was. The last index holds
        // WORK_NOBODY, which SetAssignee stores to clear the row.
        if (picked >= 0 && uint32_t(picked) < count) w.SetAssignee(theWorkRow, list[picked]);
        w.RecomputeBudget();
        w.BeginUpdate();
        w.Paint();
        w.EndUpdate();
    }
}
