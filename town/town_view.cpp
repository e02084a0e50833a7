/*
 * Shows a town window and turns clicks on it into the hub's commands. TownViewOpen plays the
 * transitions around Show, which builds the buttons from the holding's layout; TownViewRunCommand
 * then waits in RunModal. The event and mouse handlers answer by writing a slot or button number
 * into ModalResult, and TownCommandOfResult translates it. hovered_ links the pointer, the label
 * popup and clicks on the picture, so it has to be cleared together with the label.
 */
#include "town/town_view.h"

#include "info/info_services.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/modal_loop.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_effects.h"
#include "shell/shell_helpers.h"
#include "shell/text_popup.h"
#include "town/status_bar.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"

TownView theTownView;

namespace {

// The high byte of an event code names the button group, the low byte the button in it: 258 is
// facility slot 2, and 789 is 768 + 21, the result 21.
constexpr uint16_t kFacilityButtonBase = 256;
constexpr uint16_t kLeaveButton = 512;
constexpr uint16_t kSystemButtonBase = 768;
constexpr uint16_t kButtonGroupMask = 0xFF00;
constexpr int kLabelColumns = 11;
constexpr int kTransitionTown = 1;
constexpr int kTransitionFacility = 0;
constexpr int kTransitionMap = 2;

// The system buttons' ids: 788-791.
constexpr uint16_t kFirstSystemButton = 788;
// The system buttons' block: x 304-351, y 0-47.
constexpr Rect kSystemBlock{{304, 0}, {48, 48}};

// Right and bottom edges are outside, so buttons that touch never both claim a point.
bool Within(const Rect& r, int32_t x, int32_t y) {
    return x >= r.origin.x && y >= r.origin.y && x < r.origin.x + r.size.x && y < r.origin.y + r.size.y;
}

bool ViewIsOpen() { return theTownView.IsShown(); }

}  // namespace

// Slots are tried in ascending order, so the lower one wins where rectangles overlap.
uint32_t TownLayoutSlotAt(uint32_t layout, int32_t x, int32_t y) {
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i) {
        if (!FacilityKindValid(TownLayoutGetFacility(layout, i))) continue;
        const Rect r{{int32_t(TownLayoutGetButtonLeft(layout, i)), int32_t(TownLayoutGetButtonTop(layout, i))},
                     {int32_t(TownLayoutGetButtonWidth(layout, i)), int32_t(TownLayoutGetButtonHeight(layout, i))}};
        if (Within(r, x, y)) return i;
    }
    return TOWN_VIEW_NO_SLOT;
}

// A slot is only a position, so the holding's layout has to say which facility stands there.
// Results outside the tested ranges, such as -1 or 11, count as a right click.
uint32_t TownCommandOfResult(int32_t result, uint32_t holding) {
    if (result >= 0 && result < int32_t(TOWN_LAYOUT_SLOTS))
        return TownLayoutGetFacility(HoldingGetTownLayout(holding), uint32_t(result));
    if (result == TOWN_VIEW_LEAVE_BUTTON) return TOWN_COMMAND_LEAVE;
    if (result >= TOWN_VIEW_SYSTEM_BUTTON && result <= TOWN_VIEW_CASTLE_INFO_BUTTON) return uint32_t(result);
    return TOWN_COMMAND_RIGHT_CLICK;
}

// Buttons stack without gaps: facilities in slots 0, 2 and 5 stand at y 0, 24 and 48, the leave
// button at 72, and the column is 96 high.
void TownView::Show(uint32_t holding) {
    holding_ = holding;
    layout_ = HoldingGetTownLayout(holding);
    hovered_ = TOWN_VIEW_NO_SLOT;
    vignette_.Stop();
    // One buffer serves each label in turn: ShowLabel hands it to the popup, and Close frees it.
    if (!labelSave_.Alloc(ComputePanelBytes(1, kLabelColumns))) ReportOutOfMemory();
    Create(platform::GetMainWindow(), 0, 0, 0, 640, 480, 0);
    int n = 0;
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i) {
        const uint32_t kind = TownLayoutGetFacility(layout_, i);
        if (!FacilityKindValid(kind)) continue;
        // The id carries the slot i, not the row n, since OnEvent passes its low byte on as the
        // slot.
        facilityButtons_[i] =
            ConstructLabelButton(uint16_t(kFacilityButtonBase + i), 0, TOWN_VIEW_BUTTON_HEIGHT * n,
                                 TOWN_VIEW_BUTTON_WIDTH, TOWN_VIEW_BUTTON_HEIGHT, FacilityNameText(kind));
        AddChild(facilityButtons_[i]);
        ++n;
    }
    leaveButton_ = ConstructLabelButton(kLeaveButton, 0, TOWN_VIEW_BUTTON_HEIGHT * n, TOWN_VIEW_BUTTON_WIDTH,
                                        TOWN_VIEW_BUTTON_HEIGHT, "出城");
    AddChild(leaveButton_);
    column_ = Rect{{0, 0}, {TOWN_VIEW_BUTTON_WIDTH, TOWN_VIEW_BUTTON_HEIGHT * (n + 1)}};
    AddSystemButtons(*this, kFirstSystemButton, systemButtons_);
    PopupWindow::Show();
}

// The popup has to let go of labelSave_ before the buffer is freed, so Forget comes first.
void TownView::Close() {
    if (theTextPopup.IsShown()) theTextPopup.Forget();
    hovered_ = TOWN_VIEW_NO_SLOT;
    vignette_.Stop();
    PopupWindow::Hide();
    labelSave_.Free();
    for (GameButton*& b : facilityButtons_) DeleteChild(*this, b);
    DeleteChild(*this, leaveButton_);
    for (PictureButton*& b : systemButtons_) DeleteChild(*this, b);
}

// Layout 2 takes palette 34 and picture 773. The status bar and vignette lie over the picture, so
// they are drawn after it.
void TownView::DrawBody() {
    thePaletteBank.Apply(TOWN_VIEW_PALETTE_BASE + layout_);
    thePictureStore.Draw(int(TOWN_VIEW_PICTURE_BASE + layout_), 0, 0, 0, *this);
    DrawStatusBar(*this, holding_);
    vignette_.Draw(*this);
}

void TownView::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    const uint32_t group = event.code & kButtonGroupMask;
    if (group == kFacilityButtonBase || group == kSystemButtonBase) {
        ModalResult = int32_t(event.code & 0xFF);
        HideLabel();
    } else if (group == kLeaveButton) {
        // The low byte of 512 is 0, which would read as slot 0, so this button needs its own
        // result.
        ModalResult = TOWN_VIEW_LEAVE_BUTTON;
        HideLabel();
    }
}

int TownView::OnLeftButton(EngineEvent& event) {
    const int handled = PopupWindow::OnLeftButton(event);
    // A code that is neither empty nor the window's own id belongs to a child button, whose
    // handling stands. Only clicks on the bare picture go on from here.
    if (event.code != EVENT_CODE_NONE && event.code != GetId()) return handled;
    const Point p = event.point;
    if (OfficerHasMission(0) && InMissionBox(p.x, p.y)) {
        ShowMissionProgress();
        SetHelpSubContext(0xFFFF);
        return 1;
    }
    // The slot comes from the last mouse move, not from the click point, and is copied before
    // HideLabel resets it.
    if (hovered_ != TOWN_VIEW_NO_SLOT) {
        ModalResult = hovered_;
        HideLabel();
    }
    return 1;
}

int TownView::OnRightButton(EngineEvent&) {
    theModalState.cancel = 1;
    HideLabel();
    return 1;
}

int TownView::OnMouseMove(EngineEvent& event) {
    PopupWindow::OnMouseMove(event);
    const Point p = event.point;
    // The button column and the system block cover the facilities beneath them, so the pointer
    // there also clears hovered_.
    const bool overControls = Within(column_, p.x, p.y) || Within(kSystemBlock, p.x, p.y);
    const uint32_t slot = overControls ? TOWN_VIEW_NO_SLOT : TownLayoutSlotAt(layout_, p.x, p.y);
    if (slot == TOWN_VIEW_NO_SLOT)
        HideLabel();
    else if (slot != hovered_)
        ShowLabel(slot);
    return 1;
}

// The old label goes first, as both use the same popup and buffer. The new one is placed by the
// middle of the slot's rectangle: left 100 and width 60 give x 130.
void TownView::ShowLabel(uint32_t slot) {
    HideLabel();
    if (slot >= TOWN_LAYOUT_SLOTS) return;
    hovered_ = uint8_t(slot);
    const uint32_t kind = TownLayoutGetFacility(layout_, slot);
    const char* text = kind == FACILITY_CASTLE ? HoldingGetLabel(holding_, 1) : FacilityNameText(kind);
    const int x = int(TownLayoutGetButtonLeft(layout_, slot) + TownLayoutGetButtonWidth(layout_, slot) / 2);
    const int y = int(TownLayoutGetButtonTop(layout_, slot) + TownLayoutGetButtonHeight(layout_, slot) / 2);
    theTextPopup.Show(x, y, 1, text, this, labelSave_.Data(), labelSave_.Size());
}

// A popup that is up while no slot is hovered is left alone.
void TownView::HideLabel() {
    if (hovered_ != TOWN_VIEW_NO_SLOT && theTextPopup.IsShown()) theTextPopup.Hide();
    hovered_ = TOWN_VIEW_NO_SLOT;
}

void TownViewOpen(uint32_t holding) {
    if (ViewIsOpen() && theTownView.Holding() == holding) return;
    if (ViewIsOpen()) TownViewClose(0);
    RunScreenOutEffect(kTransitionTown);
    theTownView.Show(holding);
    RunScreenInEffect(kTransitionTown);
}

// Closes directly, without the closing transition; an open view of the same holding would make
// TownViewOpen return at once.
void TownViewReopen(uint32_t holding) {
    if (ViewIsOpen()) theTownView.Close();
    TownViewOpen(holding);
}

// The effect runs while the window still exists, and the scene set by then decides whether it is
// the map's or a facility's.
uint32_t TownViewClose(uint32_t x) {
    if (!ViewIsOpen()) return x;
    RunScreenOutEffect(GameStateGetScene() == SCENE_MAP ? kTransitionMap : kTransitionFacility);
    theTownView.Close();
    return x;
}

void TownViewRedraw() {
    if (!ViewIsOpen()) return;
    theTownView.BeginUpdate();
    theTownView.Paint();
    theTownView.EndUpdate();
}

uint32_t TownViewRunCommand() {
    // The view shows the last town; its buttons are that town's layout.
    return TownCommandOfResult(RunModal(platform::GetMainWindow()), theTownView.Holding());
}

void TownViewSetWorkAnimation(uint32_t kind) {
    if (kind >= WORK_VIGNETTE_COUNT || !ViewIsOpen()) {
        theTownView.Vignette().Stop();
        return;
    }
    theTownView.Vignette().Start(kind, theTownView);
}

// The vignette advances even when the view is closed; only the drawing needs the window.
uint32_t TownViewStepWorkAnimation() {
    WorkVignette& vignette = theTownView.Vignette();
    const uint32_t step = vignette.Advance();
    if (vignette.IsOn() && ViewIsOpen()) {
        theTownView.BeginUpdate();
        vignette.Draw(theTownView);
        theTownView.EndUpdate();
    }
    return step;
}
