/*
 * Opens a popup with a single close button and runs it modally; the button and an accepted right
 * click both end the loop by setting the shared modal state's cancel flag.
 */
#include "battle/battle_closable_window.h"

#include "engine/host_window.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"

namespace {

constexpr uint16_t kWindowId = 256;
constexpr uint16_t kCloseId = 512;

}  // namespace

BattleClosableWindow::~BattleClosableWindow() { Hide(); }

void BattleClosableWindow::OpenWithButton(int x, int y, int width, int height, int draggable, int bx, int by,
                                          const char* label) {
    Create(platform::GetMainWindow(), kWindowId, x, y, width, height, draggable);
    closeButton_ = new TextBarButton(kCloseId, bx, by, 64, 24, label, 1);
    AddChild(closeButton_);
    Show();
    DrawBody();
}

void BattleClosableWindow::PaintButton() {
    if (closeButton_) closeButton_->Paint();
}

void BattleClosableWindow::Hide() {
    // Runs from RunAndHide and again from the destructor, so it must bear being called twice.
    PopupWindow::Hide();
    DeleteChild(*this, closeButton_);
}

void BattleClosableWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_LEFT_BUTTON && event.code == kCloseId) theModalState.cancel = 1;
}

int BattleClosableWindow::OnRightButton(EngineEvent& event) {
    // A right click the base does not accept returns 0 and leaves the window open.
    if (!WidgetWindow::OnRightButton(event)) return 0;
    theModalState.cancel = 1;
    return 1;
}

void BattleClosableWindow::RunAndHide() {
    RunModal(platform::GetMainWindow());
    Hide();
}
