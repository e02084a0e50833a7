// The result window of a field battle's morning and night: the two armies,
// the balance bar moving to the day's balance, and the two formations, the
// day's losses or nothing more. The balance bar and its text are shared
// with the army summary.
#pragma once

#include <cstdint>

#include "battle/battle_closable_window.h"

class TextView;

// What the result window shows beside the balance bar.
enum BattleResultKind : uint32_t {
    RESULT_FORMATIONS = 0,  // a, b: the formations of the player's side and of the other side
    RESULT_DAY = 1,         // a, b: the soldiers the two sides lost
    RESULT_NIGHT = 2,
};

// "0" at balance 100, "＋n" above it, "—n" below it.
void BattleBalanceText(uint32_t balance, char* out, size_t size);
// The frame at (x, y) and 200 columns below it, the first `balance` of them
// in the gauge's first colour.
void BattleDrawBalanceBar(TextView& view, int x, int y, uint32_t balance);

class BattleResultWindow : public BattleClosableWindow {
public:
    void Open(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b);
    // Moves the shown balance one step a frame to the target, repainting each step.
    void AnimateBalance(uint32_t target);
    void Run();
    void Close();

    void DrawBody() override;

    uint32_t ShownBalance() const { return balance_; }

private:
    uint32_t kind_ = RESULT_NIGHT;
    uint32_t balance_ = 100;
    uint32_t a_ = 0, b_ = 0;
};

// The rules' result step through the presenter: the window over the
// balance, moved to the day balance; the balance then takes the day balance.
void BattleShowResult(uint32_t kind, uint32_t a, uint32_t b);
