// The frame of every scrolling list window: a popup over a caller's array of
// record ids, with rows 20 pixels apart, a hover highlight, a cancel button
// and, for lists longer than the window's rows, a vertical scroll bar. A
// list returns through the modal loop: the picked row's list index, a
// button's id where the window has more buttons, or -1 for any cancel. The
// caller maps the index through its own array and closes the window.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;
class ScrollBar;

inline constexpr int kListRowPitch = 20;
inline constexpr int kListRowHeight = 16;
inline constexpr int kListLeft = 8;
// The row text origins: under column heads at y 8, and under a row of sort
// buttons.
inline constexpr int kListRowsTop = 28;
inline constexpr int kSortedRowsTop = 60;

// Where a class puts its rows, its bar and its cancel button.
struct ListLayout {
    int width;
    int height;
    int rows;       // R, 6 or 10
    int rowsTop;    // y0
    int rowsRight;  // xr: the hover band ends before it
    Rect bar;       // of the scroll bar, present when count > rows
    Point cancel;   // of the "取消" button
    Point panel{};  // the painted panel where it is smaller than the window
};

class ListWindow : public PopupWindow {
public:
    // Extra buttons a class may own beside the cancel button.
    static constexpr int kMaxButtons = 7;

    ~ListWindow() override;

    // Count, ids, top 0, no hover; the window on the main window at (x, y)
    // with its bar and cancel button, not shown yet. A child that cannot be
    // allocated is left out.
    void OpenFrame(int x, int y, uint32_t count, uint16_t* ids, const ListLayout& layout);

    // The row whose hover band holds the point, or R when none does.
    int RowAt(Point p) const;

    int OnMouseMove(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;
    // The scroll notifications: top follows the bar. 1 when the code was one.
    int FollowScrollBar(uint32_t code);

    // Hides the window and deletes its bar and cancel button.
    void ClosePickList();
    // Hides it and deletes every child it owns: the bar, the extra buttons
    // and the cancel button.
    void CloseWithButtons();
    void Close() override { ClosePickList(); }

    // Paint inside an update bracket.
    void Repaint();
    // Raise and activate: the list takes the next modal round.
    void Raise();

    uint32_t GetCount() const { return count_; }
    uint32_t GetTop() const { return top_; }
    uint32_t GetHover() const { return hover_; }
    void SetHover(uint32_t row) { hover_ = row; }
    const uint16_t* GetIds() const { return ids_; }
    int Rows() const { return layout_.rows; }
    ScrollBar* GetScrollBar() const { return bar_; }
    GameButton* GetCancelButton() const { return cancel_; }
    GameButton* GetButton(int i) const { return i >= 0 && i < kMaxButtons ? buttons_[i] : nullptr; }

protected:
    // The frame of the body: panel, inset frame around the rows, and the
    // style for the column heads.
    void DrawFrame();
    // The highlight when the visible row i is hovered; the row's text y.
    int BeginRow(int i);
    // Rows to draw: visible rows that hold an entry.
    int VisibleRows() const;
    uint16_t IdAt(int i) const { return ids_[top_ + uint32_t(i)]; }

    // Builds a plain framed text button and attaches it (nothing when it
    // cannot be allocated).
    void AddButton(int slot, uint16_t id, int x, int y, const char* label);
    void DeleteButton(int slot);

    uint32_t count_ = 0;
    uint32_t top_ = 0;
    uint32_t hover_ = 0;
    uint16_t* ids_ = nullptr;
    ListLayout layout_{};
    GameButton* cancel_ = nullptr;
    ScrollBar* bar_ = nullptr;
    GameButton* buttons_[kMaxButtons] = {};

private:
    void DeleteChildren();
};

// A vertical bar over `count` entries, `page` a page, at 0, with the list
// arrows, attached to the owner; null when it cannot be allocated.
ScrollBar* AttachListScrollBar(WidgetWindow& owner, Rect place, uint32_t count, int page);
// The codes a vertical bar sends when its position moved.
bool IsVerticalScrollCode(uint32_t code);

// Paints the window inside an update bracket.
void RepaintWindow(WidgetWindow& window);

// A window without children: hides it, the saved screen goes back.
void ClosePlainWindow(PopupWindow& window);
// The close of the castle picker and the carried items list.
inline void CastlePickerWindowClose(ListWindow& window) { window.CloseWithButtons(); }
