// The battle's two choosers: the small list menu through which every battle
// command, policy, order and question is chosen, and the unit roster, a
// table of units with chosen columns from which one unit is picked.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class TextBarButton;

class BattleMenuWindow : public PopupWindow {
public:
    // Places and shows the menu (x or y −1 centres it on that axis).
    void OpenMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  platform::WindowHandle host);
    void Hide() override;
    void DrawBody() override;
    void OnEvent(EngineEvent&) override {}
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    // The row under a point in window coordinates; count when none.
    uint32_t RowAt(Point point) const;
    uint32_t GetHighlighted() const { return highlighted_; }

private:
    void Redraw();
    int RowX() const { return framed_ ? 8 : 0; }
    int RowY() const { return framed_ ? 8 : 0; }
    int RowWidth() const { return Width() - (framed_ ? 16 : 0); }

    uint32_t count_ = 0;
    const char* const* labels_ = nullptr;
    uint32_t framed_ = 0;
    uint32_t lastIsCancel_ = 0;
    uint32_t highlighted_ = 0;
    uint32_t pressed_ = 0;
};

// The chosen row 0..count − 1, or −1 when the loop was cancelled from
// elsewhere.
int BattlePopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                    platform::WindowHandle host);
// The menu's size for its labels.
int BattleMenuWidth(uint32_t count, const char* const* labels, uint32_t framed);
int BattleMenuHeight(uint32_t count, uint32_t framed);

// The roster's column bits, left to right after the name column.
enum RosterColumn : uint32_t {
    ROSTER_TYPE = 1u << 0,
    ROSTER_SOLDIERS = 1u << 1,
    ROSTER_TRAINING = 1u << 2,
    ROSTER_MORALE = 1u << 3,
    ROSTER_FATIGUE = 1u << 4,
    ROSTER_SKILL_FIRST = 5,  // bits 5-16: the twelve skills in their order
    ROSTER_SKILL_LAST = 16,
    ROSTER_NAMES_ONLY = 1u << 28,
};

class UnitRosterWindow : public PopupWindow {
public:
    ~UnitRosterWindow() override;
    void OpenRoster(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable);
    void Hide() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    int32_t GetHighlighted() const { return highlighted_; }

private:
    int32_t RowAt(Point point) const;
    void Redraw();
    void Pick();

    uint32_t count_ = 0;
    const uint32_t* units_ = nullptr;
    uint32_t columns_ = 0;
    uint32_t cancellable_ = 0;
    int32_t highlighted_ = 0;
    TextBarButton* cancelButton_ = nullptr;
};

// The roster's width for a column set.
int BattleRosterWidth(uint32_t columns);
// The chosen unit, or −1 when cancelled; a roster of no unit opens nothing.
int PickBattleUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable);
