// The windows that assign officers to a work category's techniques: the
// technique list with assignee, cost, requirement, description and the
// remaining budget, and for a clicked technique the candidates (the player
// and his direct subordinates) with their twelve skill levels.
#pragma once

#include <cstdint>

#include "info/list_window.h"
#include "lord/work_rules.h"
#include "shell/popup_window.h"

class GameButton;

inline constexpr uint16_t kWorkDecideButtonId = 256;

// The technique list of one category. The modal loop gives a clicked row,
// 256 for "决␣定" (after its checks) or -1.
class WorkAssignWindow : public PopupWindow {
public:
    ~WorkAssignWindow() override;
    // Nothing for a category above 7. No row highlighted, nobody assigned,
    // 608 × (20 × rows + 64) at (x, y) with its two buttons, shown.
    void Open(int x, int y, uint32_t category);
    void Close();
    // Remaining := mission value [0] less, saturating, the cost of every row
    // that has an assignee.
    void RecomputeBudget();

    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    uint32_t Category() const { return category_; }
    uint32_t Rows() const { return rows_; }
    uint32_t Highlighted() const { return highlighted_; }
    uint32_t Remaining() const { return remaining_; }
    int32_t Assignee(uint32_t row) const { return row < WORK_MAX_ROWS ? assignee_[row] : int32_t(WORK_NOBODY); }
    void SetAssignee(uint32_t row, int32_t officer);
    // The row under a window point, Rows() for none.
    uint32_t RowAt(Point p) const;

private:
    bool HasAssignee(uint32_t row) const;
    bool Affordable(uint32_t row) const;
    void DeleteButtons();

    uint32_t category_ = 0;
    uint32_t rows_ = 0;
    uint32_t highlighted_ = 255;
    uint32_t remaining_ = 0;
    int32_t assignee_[WORK_MAX_ROWS] = {};
    GameButton* decide_ = nullptr;
    GameButton* cancel_ = nullptr;
};

extern WorkAssignWindow theWorkAssignWindow;

// The candidates for one technique, five rows with a scroll bar from six
// entries on; the last entry is 255, nobody. The modal loop gives the list
// index of a qualified pick, or -1.
class OfficerSkillPickWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* list, uint32_t category, uint32_t row);
    void Close() override { ClosePickList(); }
    void DrawBody() override;
    int OnLeftButton(EngineEvent& event) override;

private:
    uint32_t category_ = 0;
    uint32_t row_ = 0;
};

// The technique row being assigned, read by the candidate filter.
extern uint32_t theWorkRow;

// Whether officer o meets the tested requirement of a category's row by
// his stored levels; nobody (255) always does.
bool WorkOfficerQualifies(uint32_t category, uint32_t row, uint32_t officer);
// The query callback of the candidates: the player and his direct
// subordinates who are free (the player may be on a mission), of rank 1-5,
// not ill (but the player), and assigned to no other row than theWorkRow.
uint32_t WorkCandidateFilter(uint32_t officer);

// The assignment of category c: 1 with out[0 … rows − 1] the assignees
// (255 nobody), 0 when cancelled (work phase 0, days left 0).
uint32_t RunWorkAssignment(uint32_t category, int32_t out[WORK_MAX_ROWS]);
