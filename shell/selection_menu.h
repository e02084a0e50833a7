// The list menu every screen uses: rows of text bars in a panel, a cursor
// that follows the pointer and the arrow keys, a scroll bar when the rows
// do not all fit, and an optional "取消" row that cancels.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/popup_window.h"

class ScrollBar;

using MenuLabelFn = const char* (*)(int row);
using MenuColourFn = uint16_t (*)(int row);

class SelectionMenu : public PopupWindow {
public:
    ~SelectionMenu() override;

    // Nothing when shown. Texts come from the table when given, else from
    // the label callback; the colour callback gives each row's text colour
    // (10 without one).
    void Open(int x, int y, int count, const char* const* texts, MenuLabelFn label, MenuColourFn colour, int cancelRow,
              platform::WindowHandle host, int minimumWidth, int visibleRows);
    void Close();

    const char* LabelOf(int row) const;
    // The row under a point in window coordinates, or -1.
    int RowAt(Point point) const;
    void DrawRow(int row);
    void DrawCursor();
    void DrawBody() override;

    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;

    int GetRowCount() const { return rowCount_; }
    int GetVisibleRows() const { return visible_; }
    int GetTopRow() const { return top_; }
    int GetCursor() const { return cursor_; }
    int GetHighlighted() const { return highlighted_; }
    int GetRowWidth() const { return rowWidth_; }
    ScrollBar* GetScrollBar() const { return scrollBar_; }

private:
    bool IsCancelRow(int row) const { return cancelRow_ != 0 && row == rowCount_ - 1; }
    // Ends the loop with a row, or cancels for the cancel row.
    void Choose(int row);
    void SetCursor(int cursor);
    void Redraw();

    int32_t rowCount_ = 0;  // the cancel row included
    int32_t highlighted_ = -1;
    int32_t visible_ = 0;
    int32_t top_ = 0;
    int32_t cursor_ = 0;
    std::vector<const char*> texts_;
    bool hasTexts_ = false;
    MenuLabelFn label_ = nullptr;
    MenuColourFn colour_ = nullptr;
    int32_t rowWidth_ = 0;
    int32_t cancelRow_ = 0;
    ScrollBar* scrollBar_ = nullptr;
};

// The chosen row (0 … count − 1), or -1 when the player chose "取消",
// pressed Esc or right-clicked (the last two only with the cancel row on).
// A menu with no row to choose returns -1 at once.
int RunSelectionMenu(int x, int y, int count, const char* const* texts, MenuLabelFn label, MenuColourFn colour,
                     int cancelRow, platform::WindowHandle host, int minimumWidth, int visibleRows);
