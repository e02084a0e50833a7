/*
 * Shows officers and their merits in a small window: ShowMeritList opens it on the stack, DrawBody
 * reads the caller's two parallel arrays afresh at each drawing, and RunAndHide holds the caller
 * until the window is done.
 */
#include "battle/merit_list_window.h"

#include "battle/battle_text.h"
#include "engine/format.h"
#include "shell/skin_painters.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr int kHeading = 100, kRow = 10;

}  // namespace

void MeritListWindow::Open(uint32_t count, const uint32_t* officers, const uint32_t* merits) {
    // If either array is null the count becomes 0, so DrawBody paints the headings alone and never
    // reads through it.
    count_ = officers != nullptr && merits != nullptr ? count : 0;
    officers_ = officers;
    merits_ = merits;
    OpenWithButton(236, 160, 168, 144, 0, 96, 112, kBattleCancelLabel);
}

void MeritListWindow::DrawBody() {
    BeginUpdate();
    DrawPanel(*this, 0, 0, Width(), Height());
    BattlePrintText(*this, 8, 8, kHeading, "武将名");
    BattlePrintText(*this, 112, 8, kHeading, "功勋值");
    char merit[16];
    for (uint32_t i = 0; i < count_; ++i) {
        if (!OfficerIdValid(officers_[i])) continue;
        // y follows i, not the number of rows drawn, so a skipped officer leaves a gap.
        const int y = 28 + 20 * int(i);
        BattlePrintText(*this, 8, y, kRow, PersonGetFullName(officers_[i]));
        FormatText(merit, sizeof merit, "%3u", merits_[i]);
        BattlePrintText(*this, 136, y, kRow, merit);
    }
    PaintButton();
    EndUpdate();
}

void ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) {
    MeritListWindow window;
    window.Open(count, officers, merits);
    window.RunAndHide();
}
