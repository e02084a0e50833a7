// The way out of a battle: Esc or the right mouse button at the start of a
// battle pass opens the system menu ("结束", "设定", "取消"), from which the
// player quits the battle or opens the settings window.
#pragma once

#include <cstdint>

// The menu until it is cancelled or the battle is quit; 1 when the player
// quit (the battle's result is then 1), else 0. An open narration is closed
// over the menu and opened again after it.
uint32_t BattleSystemMenu();

// Takes keys from the main window's ring until it is empty or an Esc is
// taken (keys before the Esc are dropped, keys after it stay); 1 when an
// Esc was taken or the right button is down.
uint32_t BattleSystemKeysPressed();

// Polled at the start of every battle pass: a quit ends the battle with
// result 1. The caller tests BattleIsDecided afterwards.
void BattlePollSystemKeys();
