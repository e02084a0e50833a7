// The frame clock of the battle's animations: a deadline on the tick count
// that a frame waits for, pumping messages. The fast animation setting
// removes every wait; a held left button cuts it short.
#pragma once

#include <cstdint>

void BattleAnimSetDeadline(uint32_t ms);
void BattleAnimWaitDeadline();
// n frame waits of one tick each, ended by a held left button; none when fast.
void BattleAnimPause(uint32_t n);
