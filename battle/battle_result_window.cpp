/*
 * Draws the window that reports a morning's, day's or night's outcome and the balance bar it is
 * built around. BattleShowResult drives it through the presenter: open at the old balance, step to
 * the day's balance, wait in a modal loop, hide, then store the new balance. Open fixes the kind,
 * the shown balance and two values whose meaning depends on the kind, and DrawBody repaints the
 * whole window from those fields, so a step of the animation is a changed balance_ and a redraw.
 */
#include "battle/battle_result_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "battle/battle_graphics.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_text.h"
#include "battle/field_morning.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/surface.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"

namespace {

constexpr int kX = 188, kY = 104, kWidth = 264;
constexpr int kText = 17, kPlayerColour = 115, kOtherColour = 48;
// Even balance sits in the middle of the bar: at 100, half of the 200 columns take the first
// colour.
constexpr uint32_t kEvenBalance = 100, kBalanceColumns = 200;

struct KindLayout {
    int height, picture, effectY;
};
constexpr KindLayout kLayouts[3] = {{224, 223, 176}, {216, 221, 156}, {168, 222, 120}};

const KindLayout& LayoutOf(uint32_t kind) { return kLayouts[kind < 3 ? kind : RESULT_NIGHT]; }

// A formation's icon and name, or "无" for none.
void DrawFormation(TextView& view, int x, uint32_t formation) {
    // Formation ids start at 1 while icon pieces start at 0, so formation 1 takes piece 0; the
    // none id must be caught before the subtraction.
    if (formation == FORMATION_NONE || formation >= FORMATION_COUNT) {
        BattlePrintText(view, x + 16, 144, kText, "无");
        return;
    }
    if (const uint8_t* icon = BattlePanelPiece(0, formation - 1)) view.Blit(x, 136, 32, 32, RASTER_TRANSPARENT, icon);
    BattlePrintText(view, x + 36, 144, kText, FormationNames[formation]);
}

}  // namespace

void BattleBalanceText(uint32_t balance, char* out, size_t size) {
    // The values are unsigned, so the larger is chosen before subtracting: 130 gives "＋30" and 85
    // gives "—15".
    if (balance > kEvenBalance)
        FormatText(out, size, "＋%u", balance - kEvenBalance);
    else if (balance < kEvenBalance)
        FormatText(out, size, "—%u", kEvenBalance - balance);
    else
        FormatText(out, size, "%u", 0u);
}

void BattleDrawBalanceBar(TextView& view, int x, int y, uint32_t balance) {
    if (const uint8_t* frame = BattlePanelPiece(5, 0)) view.Blit(x, y, 248, 64, RASTER_TRANSPARENT, frame);
    const uint8_t* first = BattlePanelPiece(4, 0);
    const uint8_t* rest = BattlePanelPiece(4, 1);
    if (first == nullptr || rest == nullptr) return;
    for (uint32_t i = 0; i < kBalanceColumns; ++i)
        view.Blit(x + 24 + int(i), y + 16, 1, 32, RASTER_COPY, i < balance ? first : rest);
}

void BattleResultWindow::Open(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) {
    kind_ = kind < 3 ? kind : RESULT_NIGHT;
    // Capping at the column count keeps the shown balance in the range AnimateBalance steps
    // through.
    balance_ = std::min(balance, kBalanceColumns);
    a_ = a;
    b_ = b;
    const int h = LayoutOf(kind_).height;
    OpenWithButton(kX, kY, kWidth, h, 1, 192, h - 32, kBattleCancelLabel);
}

void BattleResultWindow::AnimateBalance(uint32_t target) {
    // Without this cap a target above 200 would push the shown balance past the end of the bar.
    if (target > kBalanceColumns) target = kBalanceColumns;
    // One step a frame: going from 100 to 130 takes 30 redraws, and an equal target draws nothing.
    while (balance_ != target) {
        if (balance_ < target)
            ++balance_;
        else
            --balance_;
        if (IsOpen()) DrawBody();
        WaitFrames(1);
    }
}

void BattleResultWindow::Run() { RunModal(platform::GetMainWindow()); }

void BattleResultWindow::Close() { Hide(); }

void BattleResultWindow::DrawBody() {
    const KindLayout& layout = LayoutOf(kind_);
    BeginUpdate();
    thePictureStore.Draw(layout.picture, 0, 0, RASTER_COPY, *this);
    const uint32_t own = BattlePlayerSide(), other = BattleOtherSide(own);
    char line[64];
    BattlePrintText(*this, 8, 8, kPlayerColour, BattleArmyName(own));
    FormatText(line, sizeof line, "%10s", BattleArmyName(other));
    BattlePrintText(*this, 176, 8, kOtherColour, line);
    BattleDrawBalanceBar(*this, 8, 40, balance_);
    if (kind_ == RESULT_DAY) {
        BattlePrintText(*this, 8, 112, kText, "损失士兵数");
        BattlePrintText(*this, 176, 112, kText, "损失士兵数");
        for (const auto& [x, lost] : {std::pair{20, a_}, std::pair{188, b_}}) {
            // The text is centred in a 56-pixel field at 8 pixels a byte: a 5-byte line is 40 wide
            // and starts 8 pixels in.
            FormatText(line, sizeof line, "%u人", lost);
            BattlePrintText(*this, x + (56 - 8 * int(std::strlen(line))) / 2, 132, kText, line);
        }
    } else if (kind_ == RESULT_FORMATIONS) {
        BattlePrintText(*this, 8, 112, kText, "选择的阵形");
        BattlePrintText(*this, 160, 112, kText, "选择的阵形");
        DrawFormation(*this, 24, a_);
        DrawFormation(*this, 176, b_);
    }
    BattlePrintText(*this, 72, layout.effectY, kText, "战斗效果∶");
    BattleBalanceText(balance_, line, sizeof line);
    BattlePrintText(*this, 152, layout.effectY, kText, line);
    PaintButton();
    EndUpdate();
}

void BattleShowResult(uint32_t kind, uint32_t a, uint32_t b) {
    BattlePresenter& p = BattleGetPresenter();
    p.ResultOpen(kind, BattleGetBalance(), a, b);
    p.ResultAnimateBalance(BattleGetDayBalance());
    p.ResultRun();
    p.ResultClose();
    BattleSetBalance(BattleGetDayBalance());
}
