#include "town/castle_picker.h"

#include "engine/input.h"
#include "info/castle_detail.h"
#include "info/info_text.h"
#include "info/pick_lists.h"
#include "shell/modal_loop.h"
#include "world/holding.h"

CastlePickerWindow theCastlePickerWindow;

namespace {

constexpr ListLayout kCastlePicker{248, 260, 10, kListRowsTop, 216, {{224, 28}, {16, 192}}, {152, 228}};
constexpr Point kConfirmAt{72, 228};
constexpr Point kPickerAt{8, 144};
constexpr Point kDetailAt{272, 84};

}  // namespace

void CastlePickerWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kCastlePicker);
    AddButton(0, uint16_t(kPickerConfirm), kConfirmAt.x, kConfirmAt.y, "确定");
    Show();
}

void CastlePickerWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 32, 8, "姓名");
    PrintText(*this, 104, 8, "所属大名");
    PrintText(*this, 192, 8, "国");
    for (int i = 0, n = VisibleRows(); i < n; ++i) DrawCastleRow(*this, BeginRow(i), IdAt(i), 108);
}

void CastlePickerWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_LEFT_BUTTON && event.code == kPickerConfirm) {
        ModalResult = kPickerConfirm;
        return;
    }
    ListWindow::OnEvent(event);
}

int32_t CastlePicker(uint32_t count, const uint16_t* ids) {
    // The window keeps the pointer for its rows only; nothing writes through it.
    uint16_t* rows = const_cast<uint16_t*>(ids);
    theCastlePickerWindow.Open(kPickerAt.x, kPickerAt.y, count, rows);
    const bool preview = count > 0 && HoldingIdValid(ids[0]);
    if (preview) theCastleDetailWindow.Open(kDetailAt.x, kDetailAt.y, ids[0]);
    uint32_t selected = 0;
    int result = -1;
    for (;;) {
        theCastlePickerWindow.Raise();
        result = RunModal(platform::GetMainWindow());
        if (result < 0 || result == kPickerConfirm) break;
        if (uint32_t(result) >= count || uint32_t(result) == selected) continue;
        selected = uint32_t(result);
        if (preview) theCastleDetailWindow.ShowHolding(ids[selected]);
    }
    if (preview) ClosePlainWindow(theCastleDetailWindow);
    theCastlePickerWindow.Close();
    InputWaitIdle(platform::GetMainWindow());
    return result < 0 ? -1 : int32_t(ids[selected]);
}
