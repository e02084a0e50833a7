/*
 * Runs the save and load dialogs over one slot window that both commands share. RunSaveGame and
 * RunLoadGame open it, take a row number from RunModal, ask a question and pass the slot to
 * SaveGameToSlot or LoadGameFromSlot. A negative number ends either loop, and a successful load
 * ends the load loop too. The rows are drawn from summaries cached in slots_, so a slot written
 * while the window is open has to be read again before it is repainted.
 */
#include "shell/save_game.h"

#include <cstring>

#include "engine/format.h"
#include "engine/palette.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/shell_helpers.h"
#include "shell/skin_painters.h"
#include "shell/yes_no_box.h"
#include "world/army_grid.h"
#include "world/game_state.h"
#include "world/world_hooks.h"

SaveSlotWindow theSaveSlotWindow;

namespace {

constexpr int kSlotWindowX = 60;
constexpr int kSlotWindowY = 104;
// Row n covers y 28 + 20n to 43 + 20n, and the four pixels below it belong to no row. DrawBody and
// RowAt both use these values, which keeps the drawn rows and the hit areas together.
constexpr int kFirstRowY = 28;
constexpr int kRowPitch = 20;
constexpr int kRowBand = 16;
constexpr uint32_t kMenuSection = 24;
constexpr uint32_t kNarration = 0xFFFF;
constexpr uint32_t kMessageOverwrite = 505;
constexpr uint32_t kMessageSaved = 506;
constexpr uint32_t kMessageSaveHere = 507;
constexpr uint32_t kMessageLoad = 509;
constexpr int kHeadColour = 100;
constexpr int kTextColour = 10;
constexpr int kGround = 17;

void Print(TextView& view, int x, int y, const char* text) { view.PrintAt(x, y, text, int(std::strlen(text))); }

}  // namespace

void SaveSlotWindow::Open(int x, int y) {
    // The window object is reused, so the row hovered at the last closing has to be forgotten.
    hovered_ = kNoRow;
    Create(platform::GetMainWindow(), 0, x, y, kWidth, kHeight, 1);
    cancel_ = ConstructLabelButton(kCancelButtonId, 448, 232, 64, 24, "取\xA1\x40消");
    AddChild(cancel_);
    // The headers are read before Show, so the rows are painted from the files as they are now.
    for (uint32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) ReadSlotHeader(slot);
    Show();
}

void SaveSlotWindow::Close() {
    Hide();
    // Open makes a new button each time, so this one is taken out of the child list before it is
    // deleted. Clearing the pointer lets a second Close skip the deletion.
    if (cancel_ != nullptr) {
        RemoveChild(cancel_);
        delete cancel_;
        cancel_ = nullptr;
    }
}

void SaveSlotWindow::ReadSlotHeader(uint32_t slot) {
    // A slot out of range is ignored. The leading :: selects the free function; without it the
    // method would call itself.
    if (slot < SAVE_SLOT_COUNT) slots_[slot] = ::ReadSlotHeader(slot);
}

// The slot must be below SAVE_SLOT_COUNT, as it indexes slots_ directly. An unused slot shows
// dashes whatever its other fields hold, and a damaged one shows only the notice, so neither has
// its stored numbers formatted.
SaveSlotWindow::RowTexts SaveSlotWindow::RowTextsOf(uint32_t slot) const {
    RowTexts t{};
    const SaveSlotSummary& s = slots_[slot];
    if (!s.used) {
        std::strcpy(t.story, "———————————");
        std::strcpy(t.date, "———————");
        std::strcpy(t.name, "——————");
        std::strcpy(t.time, "—————");
    } else if (s.damaged) {
        std::strcpy(t.story, "档案已损坏");
        std::strcpy(t.date, "———————");
        std::strcpy(t.name, "——————");
        std::strcpy(t.time, "—————");
    } else {
        FormatText(t.story, "第%y章%s", s.chapter + 1, SubChapterTitle(s.mode, s.chapter, s.subChapter));
        // Chapter, month and day are kept from 0 and shown from 1: month 0 and day 14 print as
        // month 1 and day 15.
        FormatText(t.date, "%4u年%2u月%2u日", YearFromIndex(s.yearIndex), s.month + 1, s.day + 1);
        FormatText(t.name, "%s", s.name);
        // 135 minutes become 2 hours and 15 minutes.
        FormatText(t.time, "%3u小时%02u分", s.playMinutes / 60, s.playMinutes % 60);
    }
    return t;
}

void SaveSlotWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kWidth, kHeight);
    DrawInsetFrame(*this, 8, 26, 504, 200);
    SetStyle(4, kHeadColour, kGround);
    Print(*this, 80, 8, "进行");
    Print(*this, 224, 8, "年月日");
    Print(*this, 328, 8, "主角名");
    Print(*this, 432, 8, "经过时间");
    SetStyle(4, kTextColour, kGround);
    for (uint32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
        const int y = kFirstRowY + kRowPitch * int(slot);
        // The bar is drawn before the row's texts, which it would cover otherwise. kNoRow equals
        // no slot number, so then no bar appears.
        if (int(slot) == hovered_) DrawHighlightBar(*this, 8, y - 2, 504);
        const RowTexts t = RowTextsOf(slot);
        Print(*this, 8, y, t.story);
        Print(*this, 192, y, t.date);
        Print(*this, 312, y, t.name);
        Print(*this, 424, y, t.time);
    }
}

void SaveSlotWindow::OnEvent(EngineEvent& event) { CloseOnCancelButton(event); }

// The x range 8 to 511 is the width of the inset frame. At y 43 the answer is row 0, at 45 kNoRow
// because of the gap, and at 48 row 1.
int SaveSlotWindow::RowAt(Point p) {
    if (p.x < 8 || p.x > 511) return kNoRow;
    for (int row = 0; row < kNoRow; ++row) {
        const int top = kFirstRowY + kRowPitch * row;
        if (p.y >= top && p.y < top + kRowBand) return row;
    }
    return kNoRow;
}

int SaveSlotWindow::OnLeftButton(EngineEvent& event) {
    // The base class handles the event first; a press it reports as the cancel button must not
    // also choose a row or move the window.
    const int taken = PopupWindow::OnLeftButton(event);
    if (!taken || event.code == kCancelButtonId) return taken;
    // The choice is the row last set by OnMouseMove, not one worked out from the click. Row 0 is a
    // valid result, since the command loops take only negative values as cancel.
    if (hovered_ != kNoRow)
        ModalResult = hovered_;
    else
        Drag();  // the body outside the rows moves the window
    return taken;
}

int SaveSlotWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

int SaveSlotWindow::OnMouseMove(EngineEvent& event) {
    const int taken = PopupWindow::OnMouseMove(event);
    if (!taken) return 0;
    const int row = RowAt(event.point);
    // Repainting only when the row changes spares a full redraw for each small movement of the
    // mouse.
    if (row != hovered_) {
        hovered_ = row;
        BeginUpdate();
        Paint();
        EndUpdate();
    }
    return taken;
}

uint32_t SaveGameToSlot(uint32_t slot) {
    // The time played goes into the file; a save that writes nothing adds
    // none, and the clock goes on from where it was.
    const uint32_t minutes = GameStateGetPlayMinutes();
    const uint32_t clockStart = PlayClockStart;
    PlayTimeClock();
    if (WriteSaveFile(slot) != SaveStatus::kOk) {
        // Both values go back together: with only the minutes restored the time since clockStart
        // would be lost, and with only the clock restored it would be counted twice.
        GameStateSetPlayMinutes(minutes);
        PlayClockStart = clockStart;
        ShowFileErrorNotice(SaveFileName(slot));
        return 0;
    }
    ShowMessage(kNarration, kMessageSaved);
    return 1;
}

uint32_t LoadGameFromSlot(uint32_t slot) {
    const char* failed = nullptr;
    if (ReadSaveFile(slot, &failed) != SaveStatus::kOk) {
        ShowFileErrorNotice(failed);
        return 0;
    }
    // From here on the slot has been read, so the failure path above touches none of this state.
    // Each hook is optional and is skipped when null.
    if (theWorldHooks.loadEventFileHeader != nullptr) theWorldHooks.loadEventFileHeader();
    ArmyGridRebuild();
    if (theWorldHooks.mapClearSavedMode != nullptr) theWorldHooks.mapClearSavedMode();
    if (theWorldHooks.clearPendingArmy != nullptr) theWorldHooks.clearPendingArmy();
    // The clock starts again so that time spent before the load is not added to the loaded game.
    StartPlayClock();
    if (theWorldHooks.suppressEvents != nullptr) theWorldHooks.suppressEvents();
    return 1;
}

uint32_t RunSaveGame() {
    SaveSlotWindow& window = theSaveSlotWindow;
    window.Open(kSlotWindowX, kSlotWindowY);
    for (;;) {
        const int slot = RunModal(platform::GetMainWindow());
        // Only a negative result leaves the loop. A refused question, a failed write and a
        // finished save all return to the open window.
        if (slot < 0) break;
        const uint32_t question = SaveFileIsValid(uint32_t(slot)) ? kMessageOverwrite : kMessageSaveHere;
        if (!AskMessage(kNarration, question)) continue;
        if (SaveGameToSlot(uint32_t(slot))) {
            // The cached summary still describes the old file, so it is read again before the
            // repaint.
            window.ReadSlotHeader(uint32_t(slot));
            window.BeginUpdate();
            window.Paint();
            window.EndUpdate();
        }
    }
    window.Close();
    return 0;
}

uint32_t RunLoadGame() {
    SaveSlotWindow& window = theSaveSlotWindow;
    window.Open(kSlotWindowX, kSlotWindowY);
    for (;;) {
        const int slot = RunModal(platform::GetMainWindow());
        if (slot < 0) {
            window.Close();
            return 0;
        }
        // A slot without a valid file is passed over with no question, and the window waits for
        // another choice.
        if (!SaveFileIsValid(uint32_t(slot))) continue;
        if (!AskMessage(kNarration, kMessageLoad)) continue;
        if (LoadGameFromSlot(uint32_t(slot))) {
            // The fade comes before Close, so the window goes away on a dark screen and the caller
            // continues from black.
            PaletteFadeOut(platform::GetMainWindow());
            window.Close();
            return 1;
        }
    }
}

uint32_t RunLoadGameFromMenu() {
    theMessageWindow.LoadSection(kMenuSection);
    const uint32_t loaded = RunLoadGame();
    // The place's section returns whether or not a game was loaded; after a load this runs on the
    // loaded state.
    theMessageWindow.LoadPlaceSection();
    return loaded;
}
