/*
 * Shows a list of rows in a window, lets mouse, keys or scroll bar move through it, and hands the
 * picked row to the modal loop. Open measures the labels, sizes the window and creates a scroll
 * bar only when some rows stay hidden. cursor_ counts from the first visible line, whereas
 * highlighted_ and the result count from the start of the list; top_ is the difference. The scroll
 * bar keeps the position, and OnEvent copies it into top_ and redraws.
 */
#include "shell/selection_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/surface.h"
#include "shell/dialog_script.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "shell/skin_painters.h"

namespace {

constexpr uint16_t kMenuId = 3842;
constexpr int kRowHeight = 24;
constexpr int kMargin = 8;
constexpr const char* kCancelText = "取消";

}  // namespace

SelectionMenu::~SelectionMenu() { Close(); }

// The table's pointers are copied, not the characters, so the strings must live until the menu
// closes. rowCount_ and cancelRow_ are set before any label is measured, since LabelOf relies on
// both.
void SelectionMenu::Open(int x, int y, int count, const char* const* texts, MenuLabelFn label, MenuColourFn colour,
                         int cancelRow, platform::WindowHandle host, int minimumWidth, int visibleRows) {
    if (IsShown()) return;
    Create(host, kMenuId, 0, 0, 1, 1, 0);
    count = std::max(count, 0);
    cancelRow_ = cancelRow != 0 ? 1 : 0;
    rowCount_ = count + cancelRow_;
    highlighted_ = -1;
    visible_ = std::max(std::min(rowCount_, visibleRows), 0);
    top_ = 0;
    cursor_ = 0;
    if (visible_ < rowCount_) {
        scrollBar_ = new ScrollBar;
        scrollBar_->InitVertical();
        AddChild(scrollBar_);
    }
    hasTexts_ = texts != nullptr;
    texts_.assign(size_t(rowCount_), nullptr);
    if (hasTexts_) std::copy(texts, texts + count, texts_.begin());
    label_ = label;
    colour_ = colour;
    size_t longest = 0;
    for (int row = 0; row < rowCount_; ++row) longest = std::max(longest, std::strlen(LabelOf(row)));
    // Eight pixels per byte of the longest label plus two spare, and at least minimumWidth rounded
    // down to a multiple of 8: a 10-byte label with minimumWidth 125 gives max(12, 15) * 8 = 120.
    rowWidth_ = std::max(int(longest) + 2, minimumWidth / 8) * 8;
    const int width = rowWidth_ + (scrollBar_ != nullptr ? 32 : 16);
    const int height = visible_ * kRowHeight + 16;
    x = ClampPosition(x, width, HostSize(host).x);
    y = ClampPosition(y, height, HostSize(host).y);
    if (scrollBar_ != nullptr) {
        scrollBar_->minimum = 0;
        // The maximum is the row count, not the last top row: with 10 rows and 6 visible the
        // position stops at 10 − 6 = 4.
        scrollBar_->maximum = rowCount_;
        scrollBar_->page = visible_;
        scrollBar_->position = top_;
        scrollBar_->SetRect(Rect{{width - 24, kMargin}, {16, visible_ * kRowHeight}});
        scrollBar_->BackArrow().SetPictures(31, 32);
        scrollBar_->ForwardArrow().SetPictures(33, 34);
    }
    Move(x, y, width, height);
}

// Runs twice under RunSelectionMenu, once directly and once from the destructor, so scrollBar_ is
// nulled after the delete. The bar leaves the child list before it is freed.
void SelectionMenu::Close() {
    Hide();
    texts_.clear();
    if (scrollBar_ != nullptr) {
        RemoveChild(scrollBar_);
        delete scrollBar_;
        scrollBar_ = nullptr;
    }
}

const char* SelectionMenu::LabelOf(int row) const {
    if (row < 0 || row >= rowCount_) return "";
    if (IsCancelRow(row)) return kCancelText;
    const char* text = hasTexts_ ? texts_[size_t(row)] : (label_ != nullptr ? label_(row) : nullptr);
    return text != nullptr ? text : "";
}

int SelectionMenu::RowAt(Point point) const {
    if (!PointInRect(point, Rect{{0, 0}, bounds.size})) return -1;
    Point p = PointSub(point, Point{kMargin, kMargin});
    if (!PointInRect(p, Rect{{0, 0}, {rowWidth_, visible_ * kRowHeight}})) return -1;
    // With top_ at 5, a point at y = 60 gives (60 − 8) / 24 = 2, so list row 7.
    return p.y / kRowHeight + top_;
}

// Takes a list row, which must be among the visible ones. The colour callback is asked about the
// cancel row too, with the index after the last entry, while LabelOf never passes that row to the
// label callback.
void SelectionMenu::DrawRow(int row) {
    const int colour = colour_ != nullptr ? colour_(row) : 10;
    DrawTextBar(*this, kMargin, (row - top_) * kRowHeight + kMargin, rowWidth_, LabelOf(row), IsCancelRow(row) ? 1 : 0,
                row == highlighted_ ? 1 : 0, colour);
}

void SelectionMenu::DrawCursor() {
    if (cursor_ < visible_ && cursor_ < rowCount_)
        DrawRect(kMargin, cursor_ * kRowHeight + kMargin, rowWidth_, kRowHeight, BOX_OUTLINE, RASTER_COPY, 17);
}

void SelectionMenu::DrawBody() {
    BeginUpdate();
    DrawPanel(*this, 0, 0, Width(), Height());
    for (int row = top_; row < top_ + visible_ && row < rowCount_; ++row) DrawRow(row);
    DrawCursor();
    EndUpdate();
}

void SelectionMenu::Redraw() {
    if (!IsShown()) return;
    BeginUpdate();
    DrawBody();
    if (scrollBar_ != nullptr) scrollBar_->Paint();
    EndUpdate();
}

void SelectionMenu::Choose(int row) {
    if (IsCancelRow(row))
        theModalState.cancel = 1;
    else
        ModalResult = row;
}

void SelectionMenu::SetCursor(int cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    Redraw();
}

int SelectionMenu::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (event.code == GetId() && RowAt(event.point) < 0) {
        Drag();  // the menu does not move: the click on its frame is not taken
        return 0;
    }
    return 1;
}

int SelectionMenu::OnRightButton(EngineEvent& event) {
    if (cancelRow_ == 0) return 0;
    theModalState.cancel = 1;
    event.code = GetId();
    return 1;
}

int SelectionMenu::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const Point p = event.point;
    // Worked out without top_, since the cursor is a visible line; off the rows it stays where it
    // was.
    if (p.x >= kMargin && p.x < kMargin + rowWidth_ && p.y >= kMargin && p.y < kMargin + visible_ * kRowHeight)
        SetCursor((p.y - kMargin) / kRowHeight);
    return 1;
}

// Enter and Esc return 1, the moving keys 0. Arrows first move the cursor within the visible
// lines; only at the edge does a made-up left-button event go to the scroll bar, whose report to
// its owner leads to OnEvent shifting top_.
int SelectionMenu::OnKey(EngineEvent& event) {
    switch (event.code) {
    case platform::VK_RETURN:
        if (cursor_ < visible_) Choose(top_ + cursor_);
        return 1;
    case platform::VK_ESCAPE:
        if (cancelRow_ != 0) theModalState.cancel = 1;
        return 1;
    default:
        break;
    }
    EngineEvent step;
    step.type = EVENT_LEFT_BUTTON;
    switch (event.code) {
    case platform::VK_UP:
        if (cursor_ > 0) {
            SetCursor(cursor_ - 1);
        } else if (scrollBar_ != nullptr) {
            step.code = SCROLL_LINE_UP;
            scrollBar_->OnArrow(step, scrollBar_->BackArrow());
        }
        break;
    case platform::VK_DOWN:
        if (cursor_ < visible_ - 1) {
            SetCursor(cursor_ + 1);
        } else if (scrollBar_ != nullptr) {
            step.code = SCROLL_LINE_DOWN;
            scrollBar_->OnArrow(step, scrollBar_->ForwardArrow());
        }
        break;
    case platform::VK_PRIOR:
        // The first press jumps to the top line, the next one scrolls a page back; VK_NEXT mirrors
        // this with line visible_ − 1.
        if (cursor_ != 0)
            SetCursor(0);
        else if (scrollBar_ != nullptr)
            scrollBar_->OnTrack(step, true);
        break;
    case platform::VK_NEXT:
        if (cursor_ != visible_ - 1)
            SetCursor(visible_ - 1);
        else if (scrollBar_ != nullptr)
            scrollBar_->OnTrack(step, false);
        break;
    default:
        break;
    }
    return 0;
}

void SelectionMenu::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    switch (event.code) {
    case SCROLL_LINE_UP:
    case SCROLL_LINE_DOWN:
    case SCROLL_THUMB_VERTICAL:
    case SCROLL_PAGE_UP:
    case SCROLL_PAGE_DOWN:
        // Only top_ changes here, so the cursor keeps its line while the rows move under it.
        if (scrollBar_ != nullptr && scrollBar_->position != top_) {
            top_ = scrollBar_->position;
            Redraw();
        }
        return;
    default:
        break;
    }
    HostWindow* host = GetHost();
    if (host == nullptr) return;
    // The press is followed to its release; the row under the release counts.
    do {
        Point pointer = host->GetRelativeCursor();
        if (pointer.x >= kMargin && pointer.x < kMargin + rowWidth_ && pointer.y >= kMargin &&
            pointer.y < kMargin + visible_ * kRowHeight)
            cursor_ = (pointer.y - kMargin) / kRowHeight;
        const int row = RowAt(pointer);
        // Redraws only when the pointer reaches another row; otherwise the loop waits about 16 ms
        // at most rather than spinning while the button is held.
        if (row != highlighted_) {
            highlighted_ = row;
            Redraw();
        } else if (host->Mouse().left) {
            platform::WaitMessageUntil(platform::GetTickCount() + 16);
        }
    } while (host->Mouse().left);
    const int chosen = highlighted_;
    highlighted_ = -1;
    if (chosen >= 0) {
        Redraw();
        Choose(chosen);
    } else {
        ModalResult = -1;
    }
}

int RunSelectionMenu(int x, int y, int count, const char* const* texts, MenuLabelFn label, MenuColourFn colour,
                     int cancelRow, platform::WindowHandle host, int minimumWidth, int visibleRows) {
    const int rows = std::max(count, 0) + (cancelRow != 0 ? 1 : 0);
    // With no row to end on the menu would never close.
    if (rows == 0 || visibleRows <= 0) return -1;
    SelectionMenu menu;
    menu.Open(x, y, count, texts, label, colour, cancelRow, host, minimumWidth, visibleRows);
    dialog_script::Question q;
    q.kind = dialog_script::QuestionKind::Menu;
    // Labels are read after Open has set them up and before Close empties texts_. With count 3 and
    // a cancel row, rows is 4 and maximum is 3, the cancel row itself.
    for (int row = 0; row < rows; ++row) q.texts.push_back(menu.LabelOf(row));
    q.minimum = 0;
    q.maximum = rows - 1;
    q.cancelRow = cancelRow != 0;
    q.x = x;
    q.y = y;
    dialog_script::Ask(q);
    const int result = RunModalLoop(host);
    menu.Close();
    return result;
}
