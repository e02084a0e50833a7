/*
 * Gives the list windows their common frame, rows, scrolling and closing. OpenFrame stores the
 * caller's id array and layout, mouse moves set the hovered row, and a click turns that row plus
 * the scroll offset into the modal result. Derived windows draw by calling DrawFrame, then
 * BeginRow for each of VisibleRows. A hover equal to the layout's row count means no row.
 */
#include "info/list_window.h"

#include <new>

#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "shell/skin_painters.h"

namespace {

constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;

}  // namespace

// The owner receives the bar as a child; a failed allocation gives null, which FollowScrollBar
// allows for.
ScrollBar* AttachListScrollBar(WidgetWindow& owner, Rect place, uint32_t count, int page) {
    ScrollBar* bar = new (std::nothrow) ScrollBar;
    if (bar == nullptr) return nullptr;
    bar->InitVertical();
    owner.AddChild(bar);
    bar->SetRect(place);
    bar->position = 0;
    bar->minimum = 0;
    bar->maximum = int32_t(count);
    bar->page = page;
    bar->BackArrow().SetPictures(31, 32);
    bar->ForwardArrow().SetPictures(33, 34);
    return bar;
}

bool IsVerticalScrollCode(uint32_t code) {
    switch (code) {
    case SCROLL_LINE_UP:
    case SCROLL_LINE_DOWN:
    case SCROLL_THUMB_VERTICAL:
    case SCROLL_PAGE_UP:
    case SCROLL_PAGE_DOWN:
        return true;
    default:
        return false;
    }
}

ListWindow::~ListWindow() { DeleteChildren(); }

void ListWindow::OpenFrame(int x, int y, uint32_t count, uint16_t* ids, const ListLayout& layout) {
    // Clears the children of an earlier opening, extra buttons included, so AddButton has to be
    // called after OpenFrame.
    CloseWithButtons();
    count_ = count;
    ids_ = ids;
    top_ = 0;
    layout_ = layout;
    hover_ = uint32_t(layout.rows);
    Create(platform::GetMainWindow(), 0, x, y, layout.width, layout.height, 1);
    // A list that fits gets no bar, and top_ then stays 0.
    if (count > uint32_t(layout.rows)) bar_ = AttachListScrollBar(*this, layout.bar, count, layout.rows);
    cancel_ = new (std::nothrow) TextBarButton(uint16_t(kCancelButtonId), layout.cancel.x, layout.cancel.y,
                                               kButtonWidth, kButtonHeight, "取消", kAccentedStyle);
    AddChild(cancel_);
}

int ListWindow::RowAt(Point p) const {
    if (p.x < kListLeft || p.x >= layout_.rowsRight) return layout_.rows;
    for (int i = 0; i < layout_.rows; ++i) {
        const int top = layout_.rowsTop + kListRowPitch * i;
        // Any gap between the row height and the pitch belongs to no row.
        if (p.y >= top && p.y < top + kListRowHeight) return i;
    }
    return layout_.rows;
}

int ListWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const uint32_t row = uint32_t(RowAt(event.point));
    if (row != hover_) {
        hover_ = row;
        Repaint();
    }
    return 1;
}

int ListWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // The result is an index into the whole list: with top_ 20 and row 2 hovered it is 22. Blank
    // rows below the last entry set nothing.
    if (hover_ < uint32_t(layout_.rows) && top_ + hover_ < count_) ModalResult = int32_t(top_ + hover_);
    return 1;
}

int ListWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

int ListWindow::FollowScrollBar(uint32_t code) {
    if (!IsVerticalScrollCode(code)) return 0;
    // The bar's position is the source and top_ follows it, with a repaint only when they differ.
    // A scroll code counts as handled even if nothing moved.
    if (bar_ != nullptr && uint32_t(bar_->position) != top_) {
        top_ = uint32_t(bar_->position);
        Repaint();
    }
    return 1;
}

void ListWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelButtonId) {
        theModalState.cancel = 1;
        return;
    }
    FollowScrollBar(event.code);
}

// Leaves the extra buttons in place, unlike CloseWithButtons; they go at the next OpenFrame or in
// the destructor.
void ListWindow::ClosePickList() {
    Hide();
    DeleteChild(*this, bar_);
    DeleteChild(*this, cancel_);
}

void ListWindow::CloseWithButtons() {
    Hide();
    DeleteChildren();
}

void ListWindow::DeleteChildren() {
    DeleteChild(*this, bar_);
    for (GameButton*& b : buttons_) DeleteChild(*this, b);
    DeleteChild(*this, cancel_);
}

void ListWindow::Repaint() { RepaintWindow(*this); }

void ListWindow::Raise() {
    BringToFront();
    SetActive(true);
}

void ListWindow::DrawFrame() {
    // A panel size of 0 in the layout means the panel fills the window.
    const bool smaller = layout_.panel.x > 0;
    DrawPanel(*this, 0, 0, smaller ? layout_.panel.x : layout_.width, smaller ? layout_.panel.y : layout_.height);
    const int frameWidth = layout_.rowsRight - kListLeft;
    // Starts two pixels above the first row, in line with the highlight bar that BeginRow draws at
    // y - 2.
    DrawInsetFrame(*this, kListLeft, layout_.rowsTop - 2, frameWidth, kListRowPitch * layout_.rows);
    SetStyle(4, 10, 17);
}

int ListWindow::VisibleRows() const {
    // Guards the unsigned subtraction, which would wrap if top_ lay past the end. With 23 entries,
    // 10 rows and top_ 20, three rows are drawn.
    const uint32_t left = count_ > top_ ? count_ - top_ : 0;
    return left < uint32_t(layout_.rows) ? int(left) : layout_.rows;
}

int ListWindow::BeginRow(int i) {
    const int y = layout_.rowsTop + kListRowPitch * i;
    // The bar is painted before the caller prints, so the row's text lands on top of it.
    if (uint32_t(i) == hover_) DrawHighlightBar(*this, kListLeft, y - 2, layout_.rowsRight - kListLeft);
    return y;
}

void ListWindow::AddButton(int slot, uint16_t id, int x, int y, const char* label) {
    // An occupied slot keeps its button, so a repeated call adds no second one.
    if (slot < 0 || slot >= kMaxButtons || buttons_[slot] != nullptr) return;
    buttons_[slot] = new (std::nothrow) TextBarButton(id, x, y, kButtonWidth, kButtonHeight, label);
    AddChild(buttons_[slot]);
}

void ListWindow::DeleteButton(int slot) {
    if (slot >= 0 && slot < kMaxButtons) DeleteChild(*this, buttons_[slot]);
}

void RepaintWindow(WidgetWindow& window) {
    window.BeginUpdate();
    window.Paint();
    window.EndUpdate();
}

void ClosePlainWindow(PopupWindow& window) { window.Hide(); }
