/*
 * Shows which special-work techniques are learnt, one row per field, with unlearnt ones masked.
 * The base class owns the cancel button and turns that button or a right click into the end of the
 * modal loop, so a derived window supplies just its size, button place and painting. DrawBody
 * reads the story values afresh on each paint.
 */
#include "info/special_work.h"

#include <new>

#include "info/info_services.h"
#include "info/info_text.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/game_state.h"

// First and count cut the 14 techniques into runs that follow on without gaps: 0 to 2, 3 to 4, and
// so on up to 13 alone. A technique inserted in the middle shifts each later first.
const SpecialWorkField SpecialWorkFields[kSpecialWorkFieldCount] = {
    {"开发新田", 0, 3}, {"发展商业", 3, 2},  {"开发矿山", 5, 2},  {"修筑", 7, 2},
    {"笼络民心", 9, 2}, {"测量土地", 11, 2}, {"破坏工作", 13, 1},
};

// The position is also the offset of the story value, so reordering names would attach them to
// other techniques' progress.
const char* const SpecialWorkTechniques[kSpecialWorkTechniqueCount] = {
    "引用牛马", "改进农具", "改良品种", "特产品",   "自由市集", "吹灰法",   "南蛮绞",
    "分段施工", "石匠筑墙", "德政令",   "收缴武器", "测量土地", "标准量具", "爆破石墙",
};

SpecialWorkWindow theSpecialWorkWindow;

namespace {

constexpr uint32_t kFirstTechniqueValue = 100;

}  // namespace

bool IsTechniqueLearnt(uint32_t n) { return GameStateGetStoryValue(kFirstTechniqueValue + n) != 0; }

CancelOnlyWindow::~CancelOnlyWindow() { Close(); }

void CancelOnlyWindow::OpenWithCancel(int x, int y, int width, int height, Point button) {
    // Removes the button of an earlier opening before cancel_ is overwritten.
    Close();
    Create(platform::GetMainWindow(), 0, x, y, width, height, 1);
    cancel_ =
        new (std::nothrow) TextBarButton(uint16_t(kCancelButtonId), button.x, button.y, 64, 24, "取\xA1\x40消", 1);
    AddChild(cancel_);
    Show();
}

void CancelOnlyWindow::Close() {
    Hide();
    DeleteChild(*this, cancel_);
}

void CancelOnlyWindow::OnEvent(EngineEvent& event) { CloseOnCancelButton(event); }

int CancelOnlyWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

void SpecialWorkWindow::Open(int x, int y) { OpenWithCancel(x, y, 296, 176, {224, 144}); }

void SpecialWorkWindow::DrawBody() {
    thePictureStore.Draw(230, 0, 0, 0, *this);
    for (int f = 0; f < kSpecialWorkFieldCount; ++f) {
        const SpecialWorkField& field = SpecialWorkFields[f];
        // Rows run from y 8 to y 128, above the button at 144. The techniques stand at x 80, 152
        // and 224, which is room for the three of the largest field.
        const int y = 8 + 20 * f;
        SetStyle(4, 100, 17);
        PrintText(*this, 8, y, field.name);
        for (uint32_t j = 0; j < field.count; ++j) {
            const uint32_t n = field.first + j;
            const bool learnt = IsTechniqueLearnt(n);
            SetStyle(4, learnt ? 10 : 12, 17);
            PrintText(*this, 80 + 72 * int(j), y, learnt ? SpecialWorkTechniques[n] : "？？？？");
        }
    }
    SetStyle(4, 10, 17);
}

void ShowSpecialWork() {
    SetHelpSubContext(5041);
    theSpecialWorkWindow.Open(172, 152);
    RunModal(platform::GetMainWindow());
    theSpecialWorkWindow.Close();
}
