/*
 * Draws the full-screen picture of a place with the faces of those present, and turns clicks on it
 * into modal results. DrawBody lays out the cells and, outside council mode, records the cell of
 * the leave mark in leaveCell_; CellAt and the pointer handling depend on that value, so painting
 * comes before input. FollowPointer keeps one name label up for the cell in hovered_, drawn over
 * pixels kept in saveUnder_, which Open allocates and Close frees. OnEvent reports a button, a
 * person's cell or the leave cell through ModalResult.
 */
#include "town/scene_frame.h"

#include "engine/application.h"
#include "info/info_services.h"
#include "shell/face_archive.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/screen_effects.h"
#include "shell/shell_helpers.h"
#include "shell/text_popup.h"
#include "town/status_bar.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"

SceneFrame theSceneFrame;

namespace {

constexpr int kLeaveMarkPicture = 127;
constexpr uint32_t kNoCell = 255;
constexpr uint32_t kNoPerson = 0xFFFF;
constexpr uint32_t kPresentSlots = 9;
constexpr uint32_t kMissionKinds = 40;
// The name label holds one line of a full name, which is at most 14 bytes.
constexpr uint32_t kLabelColumns = 14;

bool CouncilMode() { return Council.debateLayout != 0; }

}  // namespace

int SceneFrame::Open() {
    if (IsShown()) return 1;
    RunScreenOutEffect(0);
    hovered_ = kNoCell;
    // The buffer is sized for a label of one row and 14 columns; a longer label needs a larger
    // kLabelColumns.
    if (saveUnder_.Alloc(ComputePanelBytes(1, kLabelColumns)) == 0) ReportOutOfMemory();
    Create(platform::GetMainWindow(), 0, 0, 0, 640, 480, 0);
    AddSystemButtons(*this, FRAME_SYSTEM_BUTTON, buttons_);
    PopupWindow::Show();
    Paint();
    theTextPopup.Forget();
    RunScreenInEffect(0);
    return 1;
}

void SceneFrame::Close() {
    if (!IsShown()) return;
    // A label still up saves into the buffer freed below.
    if (theTextPopup.IsShown() && hovered_ != kNoCell && hovered_ != leaveCell_) theTextPopup.Forget();
    hovered_ = kNoCell;
    PopupWindow::Hide();
    saveUnder_.Free();
    for (PictureButton*& b : buttons_) DeleteChild(*this, b);
}

void SceneFrame::DrawBody() {
    BeginUpdate();
    PlaceBackground(PLACE_PICTURE_BASE + GameStateGetPlace());
    DrawStatusBar(*this, GameStateGetLastTown());
    if (CouncilMode()) {
        const uint32_t count = Council.speakerCount < COUNCIL_SPEAKERS ? Council.speakerCount : COUNCIL_SPEAKERS;
        for (uint32_t i = 0; i < count; ++i) {
            const CellPoint at = FrameCellPosition(i, true);
            theFaceArchive.DrawSmall(Council.speakers[i], int(at.x), int(at.y), *this);
        }
    } else {
        uint32_t drawn = 0;
        for (uint32_t slot = 0; slot < kPresentSlots; ++slot) {
            const uint32_t person = GameStateGetPresentSlot(slot);
            if (person == kNoPerson) continue;
            // Empty slots leave no gap. Persons in slots 0, 2 and 5 get cells 0, 1 and 2, and the
            // leave mark follows in cell 3. A cell number is therefore not a slot number.
            const CellPoint at = FrameCellPosition(drawn++, false);
            theFaceArchive.DrawSmall(person, int(at.x), int(at.y), *this);
        }
        leaveCell_ = uint8_t(drawn);
        const CellPoint at = FrameCellPosition(drawn, false);
        thePictureStore.Draw(kLeaveMarkPicture, int(at.x), int(at.y), 0, *this);
    }
    EndUpdate();
}

CellPoint SceneFrame::CellPosition(uint32_t n) { return FrameCellPosition(n, CouncilMode()); }

uint32_t SceneFrame::CellAt(int32_t x, int32_t y) const { return FrameCellAt(x, y, leaveCell_, CouncilMode()); }

void SceneFrame::ShowNameLabel(uint32_t n) {
    // The old label has to go first, while hovered_ still names its cell, because HideNameLabel
    // decides by that value whether there is a label to take down.
    HideNameLabel();
    // Recorded before the early returns, so the leave cell counts as hovered without a label and
    // FollowPointer does not call here again on each move.
    hovered_ = uint8_t(n);
    if (n == leaveCell_) return;
    const uint32_t person = GameStateFindPresentPerson(n);
    if (person == kNoPerson) return;
    const CellPoint at = CellPosition(n);
    BeginUpdate();
    theTextPopup.Show(int(at.x) + 24, int(at.y) + 52, 1, PersonGetFullName(person), this, saveUnder_.Data(),
                      uint32_t(saveUnder_.Size()));
    EndUpdate();
}

void SceneFrame::HideNameLabel() {
    // The shared popup is hidden only if this frame put it up; over the leave cell no label was
    // shown, so a popup there is left alone.
    if (hovered_ != kNoCell && hovered_ != leaveCell_ && theTextPopup.IsShown()) {
        BeginUpdate();
        theTextPopup.Hide();
        EndUpdate();
    }
    hovered_ = kNoCell;
}

// The label follows the pointer: a cell's name over a face, nothing
// elsewhere.
void SceneFrame::FollowPointer(Point p) {
    const uint32_t cell = CellAt(p.x, p.y);
    if (cell != FRAME_CELL_NONE) {
        // Acts only on a change of cell, which keeps the label from flickering while the pointer
        // moves within one face.
        if (cell != hovered_) ShowNameLabel(cell);
    } else if (hovered_ != kNoCell) {
        HideNameLabel();
    }
}

int SceneFrame::OnMouseMove(EngineEvent& event) {
    const int taken = PopupWindow::OnMouseMove(event);
    if (taken) FollowPointer(event.point);
    return taken;
}

int SceneFrame::OnLeftButton(EngineEvent& event) {
    const int taken = PopupWindow::OnLeftButton(event);
    // The press must be on the frame's own body, not on a child button, and the player must have a
    // mission, that is a kind below 40.
    if (taken && event.code == GetId() && OfficerGetMissionKind(0) < kMissionKinds &&
        InMissionBox(event.point.x, event.point.y)) {
        ShowMissionProgress();
        SetHelpSubContext(0xFFFF);
    }
    return taken;
}

int SceneFrame::OnRightButton(EngineEvent& event) {
    const int taken = PopupWindow::OnRightButton(event);
    if (taken) theModalState.cancel = 1;
    return taken;
}

void SceneFrame::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code >= FRAME_SYSTEM_BUTTON && event.code <= FRAME_CASTLE_INFO_BUTTON) {
        // The button followed the press to its release itself.
        ModalResult = int32_t(event.code);
        return;
    }
    if (event.code != GetId()) return;
    HostWindow* host = GetHost();
    if (host == nullptr) return;
    // A press on the body: the cell under the pointer at the release counts.
    uint32_t cell = FRAME_CELL_NONE;
    // Runs at least once and until the button is up, with the label following the drag. Pressing
    // on one face and releasing on another picks the second; releasing outside all cells leaves
    // ModalResult untouched.
    do {
        const Point p = host->GetRelativeCursor();
        FollowPointer(p);
        cell = CellAt(p.x, p.y);
    } while (host->Mouse().left);
    // The leave cell moves with the number of persons, so it is reported as the fixed
    // FRAME_LEAVE_CELL and callers need not know its position.
    if (cell != FRAME_CELL_NONE) ModalResult = cell == leaveCell_ ? FRAME_LEAVE_CELL : int32_t(cell);
}

void PaintSceneFrame() {
    // Callers may ask for a repaint at any time; with no frame open this does nothing.
    if (theSceneFrame.IsOpen()) theSceneFrame.Paint();
}
