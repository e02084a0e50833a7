/*
 * Lets a system key abort the battle through the presenter, and shows the result window with its
 * bar moving from the battle's balance to the day's.
 */
#include "battle/battle_result_placeholders.h"

#include "battle/battle_presenter.h"
#include "battle/battle_records.h"

void BattlePollSystemKeys() {
    if (BattleGetPresenter().PollSystemKeys()) BattleSetResult(BATTLE_ABORTED);
}

void BattleShowResult(uint32_t kind, uint32_t a, uint32_t b) {
    BattlePresenter& p = BattleGetPresenter();
    p.ResultOpen(kind, BattleGetBalance(), a, b);
    p.ResultAnimateBalance(BattleGetDayBalance());
    p.ResultRun();
    p.ResultClose();
    BattleSetBalance(BattleGetDayBalance());
}
