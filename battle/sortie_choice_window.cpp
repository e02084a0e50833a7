/*
 * Keeps the list of officers who ride out and runs the dialogue that edits it, driven either by a
 * pick callback or by a window. Both ways share the same steps: a picked row goes to
 * SortieAnswerRow, which asks and then toggles the list, and the confirm goes to SortieConfirm. In
 * the window OnLeftButton turns a click into an event code, OnEvent acts on it, and a repaint
 * compacts the list before drawing it. The list lives in the shared side muster, so the result
 * remains there after the window closes.
 */
#include "battle/sortie_choice_window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "battle/battle_graphics.h"
#include "battle/battle_prepare.h"
#include "battle/battle_presenter.h"
#include "battle/battle_text.h"
#include "engine/application.h"
#include "engine/format.h"
#include "engine/heap_buffer.h"
#include "engine/host_window.h"
#include "engine/palette.h"
#include "info/list_window.h"
#include "shell/game_buttons.h"
#include "shell/message_boxes.h"
#include "shell/modal_loop.h"
#include "shell/palette_bank.h"
#include "shell/screen_effects.h"
#include "shell/screen_window.h"
#include "shell/scroll_bar.h"
#include "shell/skin_painters.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Written into every empty sortie slot; ToggleSortie searches for this value to find room.
constexpr uint32_t kNoOfficer = BATTLE_NO_ID;
constexpr uint32_t kPlayer = 0;
constexpr uint16_t kWindowId = 256;

// Battle messages.
constexpr uint32_t kMsgPrompt = 50, kMsgConfirm = 51, kMsgCommanderStays = 52, kMsgTakeAlong = 53, kMsgLeaveBehind = 54,
                   kMsgSortieFull = 55;

// kRowsRight is inclusive: 8 + 224 - 1 = 231, the last pixel of a row kListWidth wide.
constexpr int kRowsLeft = 8, kRowsRight = 231, kRowsTop = 32, kRowPitch = 20;
constexpr int kListWidth = 224;
constexpr int kHeaderColour = 100, kNameColour = 10, kPlayerColour = 11, kGeneralsColour = 43;
constexpr int kSideWidth = 208, kSideHeight = 136;

constexpr uint32_t kBackdropPicture = 3;
constexpr int kBackdropEffect = 3;

BattlePresenter& P() { return BattleGetPresenter(); }
uint32_t* Sortie() { return theSideMuster.sortie; }
bool IsOfficer(uint32_t o) { return OfficerIdValid(o) != 0; }

}  // namespace

uint32_t SortieIsChosen(uint32_t officer) {
    const uint32_t* s = Sortie();
    // Searches all the slots, so the answer holds whether or not the list has been compacted.
    return std::find(s, s + BATTLE_SIDE_UNITS, officer) != s + BATTLE_SIDE_UNITS ? 1 : 0;
}

uint32_t CompactSortieList() {
    uint32_t* s = Sortie();
    uint32_t n = 0;
    // Works in place: n never runs ahead of i, so no id is overwritten before it is read. {0, 255,
    // 7, 255, 9} becomes {0, 7, 9, 255, 255} and the result is 3.
    for (uint32_t i = 0; i < BATTLE_SIDE_UNITS; ++i)
        if (IsOfficer(s[i])) s[n++] = s[i];
    std::fill(s + n, s + BATTLE_SIDE_UNITS, kNoOfficer);
    return n;
}

void ToggleSortie(uint32_t officer) {
    uint32_t* s = Sortie();
    uint32_t* end = s + BATTLE_SIDE_UNITS;
    const bool chosen = SortieIsChosen(officer) != 0;
    // One search serves both cases: the officer's own slot when he is to be cleared, the first
    // empty slot when he is to be added. With a full list and a new officer it yields end, and
    // nothing changes.
    uint32_t* slot = std::find(s, end, chosen ? officer : kNoOfficer);
    if (slot != end) *slot = chosen ? kNoOfficer : officer;
    CompactSortieList();
}

void StartSortieList() {
    uint32_t* s = Sortie();
    std::fill(s, s + BATTLE_SIDE_UNITS, kNoOfficer);
    // The player stays in slot 0 because SortieAnswerRow never toggles him and compaction keeps
    // the order.
    s[0] = kPlayer;
}

void SortieAnswerRow(uint32_t officer) {
    // Must come before the panel is shown, since the only HideCommanderPanel is at the end.
    if (!IsOfficer(officer)) return;
    P().ShowCommanderPanel(officer);
    // The order of the tests matters: the player is refused outright, and a chosen officer is
    // handled before the full check, so that a list of five can still lose one.
    if (officer == kPlayer) {
        P().NarrationSay(kMsgCommanderStays);
    } else if (SortieIsChosen(officer)) {
        P().SetTextSlot(0, PersonGetFullName(officer));
        P().NarrationSay(kMsgLeaveBehind);
        if (P().AskYesNo(1) == 1) ToggleSortie(officer);
    } else if (CompactSortieList() == BATTLE_SIDE_UNITS) {
        // The five counted include the player, so this is reached with four generals picked.
        P().NarrationSay(kMsgSortieFull);
    } else {
        P().SetTextSlot(0, PersonGetFullName(officer));
        P().NarrationSay(kMsgTakeAlong);
        if (P().AskYesNo(1) == 1) ToggleSortie(officer);
    }
    P().HideCommanderPanel();
}

bool SortieConfirm() {
    P().NarrationSay(kMsgConfirm);
    if (P().AskYesNo(1) == 1) return true;
    // The question was the last thing said, so a "no" has to put the prompt back.
    P().NarrationSay(kMsgPrompt);
    return false;
}

void ChooseSortieByPicks(uint32_t count, const uint32_t* list, const std::function<int()>& pick) {
    StartSortieList();
    P().NarrationOpen();
    P().NarrationSay(kMsgPrompt);
    for (;;) {
        const int row = pick();
        // With a count of 0 no row is in range, so each pick leads to the confirm question.
        if (row < 0 || uint32_t(row) >= count) {
            if (SortieConfirm()) break;
            // SortieConfirm has already repeated the prompt, so the one at the end of the loop is
            // skipped.
            continue;
        }
        SortieAnswerRow(list[row]);
        P().NarrationSay(kMsgPrompt);
    }
    P().NarrationClose();
}

// ---------------------------------------------------------------------------
// The window.

SortieChoiceWindow::~SortieChoiceWindow() { Close(); }

void SortieChoiceWindow::Open(uint32_t count, const uint32_t* list) {
    P().NarrationOpen();
    P().NarrationSay(kMsgPrompt);
    if (IsShown()) return;
    StartSortieList();
    count_ = count;
    // Only the pointer is kept: the caller's array must live until the last repaint and click.
    list_ = list;
    top_ = 0;
    highlighted_ = 0;
    const platform::WindowHandle host = platform::GetMainWindow();
    sidePanel_.OpenForRecord(216, 16, kSideWidth, kSideHeight, 0, 0, host);
    // More than five candidates need 24 extra pixels for the scroll bar at x 240.
    width_ = count > kRows ? 264 : 240;
    height_ = 172;
    Create(host, kWindowId, (640 - width_) / 2, 168, width_, height_, 1);
    if (count > kRows) scrollBar_ = AttachListScrollBar(*this, Rect{{240, 32}, {16, 100}}, count, int(kRows));
    // Centred under the rows: at width 240 the button starts at x 88, and its top at 172 - 34 =
    // 138 clears the list's bottom at 132.
    okButton_ = new (std::nothrow) TextBarButton(kOkId, (width_ - 64) / 2, height_ - 34, 64, 24, "确定");
    AddChild(okButton_);
    Show();
    Repaint();
}

void SortieChoiceWindow::Hide() {
    PopupWindow::Hide();
    // The side panel is opened on the host window, not as a child of this one, so it has to be
    // hidden separately.
    sidePanel_.Hide();
}

void SortieChoiceWindow::Close() {
    // The destructor calls this as well; the test skips the teardown when the window is not shown.
    if (!IsShown()) return;
    Hide();
    DeleteChild(*this, okButton_);
    DeleteChild(*this, scrollBar_);
    P().NarrationClose();
}

uint32_t SortieChoiceWindow::ShownRows() const { return std::min(kRows, count_); }

void SortieChoiceWindow::DrawSidePanel() {
    PlainPanel& v = sidePanel_;
    if (!v.IsShown()) return;
    v.BeginUpdate();
    DrawPanel(v, 0, 0, kSideWidth, kSideHeight);
    const uint32_t* s = Sortie();
    BattlePrintText(v, 16, 16, kHeaderColour, "主帅");
    if (IsOfficer(s[0])) BattlePrintText(v, 96, 16, kNameColour, PersonGetFullName(s[0]));
    BattlePrintText(v, 16, 46, kGeneralsColour, "出战武将");
    // Slot 0 is the commander above, so slot i takes line i - 1: slot 4 lands at y 46 + 60 = 106.
    for (uint32_t i = 1; i < BATTLE_SIDE_UNITS; ++i)
        if (IsOfficer(s[i])) BattlePrintText(v, 96, 46 + 20 * int(i - 1), kNameColour, PersonGetFullName(s[i]));
    v.EndUpdate();
}

void SortieChoiceWindow::DrawBody() {
    BeginUpdate();
    // Compacted before the side panel is drawn, because that panel places names by slot and would
    // show a gap.
    CompactSortieList();
    DrawSidePanel();
    DrawPanel(*this, 0, 0, width_, height_);
    DrawInsetFrame(*this, kRowsLeft, kRowsTop, kListWidth, kRowPitch * int(kRows));
    // highlighted_ is 0 even for an empty list; this test keeps the bar from being drawn then.
    if (highlighted_ < ShownRows())
        DrawHighlightBar(*this, kRowsLeft, kRowsTop + kRowPitch * int(highlighted_), kListWidth);
    BattlePrintText(*this, 8, 10, kHeaderColour, "    武将名    出战   身份");
    char line[64];
    for (uint32_t r = 0; r < ShownRows(); ++r) {
        // Rows count from the top of the view: with top_ 2, row 1 shows list_[3].
        const uint32_t officer = list_[top_ + r];
        const int colour = officer == kPlayer ? kPlayerColour : kNameColour;
        if (IsOfficer(officer))
            FormatText(line, sizeof line, "%-12s\xA1\x40%s\xA1\x40%s", PersonGetFullName(officer),
                       SortieIsChosen(officer) ? "○" : "╳", PersonGetRankName(officer));
        else
            FormatText(line, sizeof line, "%s", "——————\xA1\x40　\xA1\x40————");
        BattlePrintText(*this, 8, 34 + kRowPitch * int(r), colour, line);
    }
    EndUpdate();
}

void SortieChoiceWindow::Repaint() { RepaintWindow(*this); }

uint32_t SortieChoiceWindow::RowAt(Point p) const {
    // Valid rows are 0 to 4, which leaves kRows free to mean "no row".
    if (p.x < kRowsLeft || p.x > kRowsRight) return kRows;
    for (uint32_t r = 0; r < ShownRows(); ++r) {
        const int top = kRowsTop + kRowPitch * int(r);
        // The lower limit is exclusive, so neighbouring rows never overlap: y 51 is row 0, y 52 is
        // row 1.
        if (p.y >= top && p.y < top + kRowPitch) return r;
    }
    return kRows;
}

void SortieChoiceWindow::Follow(Point p) {
    const uint32_t row = RowAt(p);
    // Leaving the rows keeps the last highlight, and a move within the same row costs no repaint.
    if (row < kRows && row != highlighted_) {
        highlighted_ = row;
        Repaint();
    }
}

int SortieChoiceWindow::OnMouseMove(EngineEvent& event) {
    if (!PopupWindow::OnMouseMove(event)) return 0;
    Follow(event.point);
    return 1;
}

int SortieChoiceWindow::OnLeftButton(EngineEvent& event) {
    if (!PopupWindow::OnLeftButton(event)) return 0;
    if (event.code != GetId()) return 1;  // the button or the bar took it
    HostWindow* host = GetHost();
    Point p = event.point;
    Follow(p);
    // Follows the cursor while the button is held, so the row under the release counts, not the
    // one first pressed.
    while (host != nullptr && host->Mouse().left) {
        p = host->GetRelativeCursor();
        Follow(p);
        // Waits up to 16 ms a turn instead of spinning; pumping keeps messages moving while this
        // handler holds control.
        platform::WaitMessageUntil(platform::GetTickCount() + 16);
        theApplication.PumpMessage();
    }
    // Measured by the rows in use: three candidates end at y 92, and a release below that is no
    // row click. The code then stays the window's own id, which OnEvent ignores.
    const int rowsBottom = kRowsTop + kRowPitch * int(ShownRows());
    if (p.x > kRowsLeft - 1 && p.x < kRowsRight + 1 && p.y > kRowsTop - 1 && p.y < rowsBottom &&
        top_ + highlighted_ < count_)
        event.code = kRowClick;
    return 1;
}

void SortieChoiceWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kOkId) {
        // Setting cancel ends the modal loop; a "no" leaves the window open.
        if (SortieConfirm()) theModalState.cancel = 1;
    } else if (event.code == kRowClick) {
        const uint32_t officer = list_[top_ + highlighted_];
        if (!IsOfficer(officer)) return;
        SortieAnswerRow(officer);
        // Redraws both the row's mark and the side panel, as either may have changed with the
        // answer.
        Repaint();
        P().NarrationSay(kMsgPrompt);
    } else if (IsVerticalScrollCode(event.code) && scrollBar_ != nullptr) {
        const uint32_t top = uint32_t(scrollBar_->position);
        // highlighted_ is a row of the view, not a candidate, so after a scroll the same row
        // stands for another officer.
        if (top != top_) {
            top_ = top;
            Repaint();
        }
    }
}

// ---------------------------------------------------------------------------
// The backdrop.

void ShowSortieBackdrop() {
    // The palette outlives the picture: it stays the screen's until the
    // next screen sets its own.
    static uint8_t palette[wgrp::kPaletteBytes];
    HeapBuffer slot;
    if (!slot.Alloc(wgrp::kSlotBytes) && slot.Data() == nullptr) {
        ReportOutOfMemory();
        return;
    }
    BattleReadPreparationPicture(kBackdropPicture, slot.Data());
    // The slot holds the palette first and the pixels after it. The palette is copied out because
    // the slot is a local buffer, while the palette source stays in use after the return.
    std::memcpy(palette, slot.Data(), sizeof palette);
    // The old screen goes out before the palette changes, and the new picture is in place before
    // the effect that brings it in.
    RunScreenOutEffect(kBackdropEffect);
    thePaletteBank.Forget();
    PaletteSetSource(palette, platform::GetMainWindow());
    theScreenWindow.BeginUpdate();
    theScreenWindow.Blit(0, 0, 640, 480, RASTER_COPY, slot.Data() + wgrp::kPaletteBytes);
    theScreenWindow.EndUpdate();
    RunScreenInEffect(kBackdropEffect);
}
