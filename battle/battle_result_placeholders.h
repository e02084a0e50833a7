// Stand-ins for the battle's windows until they are drawn: the system keys
// answer only what the presenter reports (a quit from its system menu), and
// the result window of a morning or a night runs whole through the
// presenter, after which the balance takes the day's value.
#pragma once

#include <cstdint>

// What the result window shows beside the balance bar.
enum BattleResultKind : uint32_t {
    RESULT_FORMATIONS = 0,  // a, b: the formations of the player's side and of the other side
    RESULT_DAY = 1,         // a, b: the soldiers the two sides lost
    RESULT_NIGHT = 2,
};

// Polled at the start of every battle pass: a quit ends the battle with
// result 1. The caller tests BattleIsDecided afterwards.
void BattlePollSystemKeys();

// Opens the result window on the balance, moves its bar to the day balance,
// runs it until closed; the balance then takes the day balance.
void BattleShowResult(uint32_t kind, uint32_t a, uint32_t b);
