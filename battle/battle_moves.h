// The group movement of a field morning and the sprite visibility of the
// night marches and the blinking: units enter the move list with the cells
// they leave and take, and the whole list plays at once through the
// presenter.
#pragma once

#include <cstdint>

#include "battle/battle_presenter.h"

constexpr uint32_t BATTLE_MOVE_LIST_SIZE = 10;

// Every entry to no unit and no cells, the count to 0.
void BattleMoveListClear();
// Appends a move while fewer than ten are listed; ignores it otherwise.
void BattleMoveListAdd(uint32_t unit, BattleCell from, BattleCell to);
uint32_t BattleMoveListCount();
// Entry i; an empty entry past the count.
BattleMove BattleMoveListAt(uint32_t i);
// Plays the listed moves together in frames steps; nothing when the list is
// empty.
void BattleAnimGroupMove(uint32_t frames);

// Shows or hides a unit's sprite and its banner.
void BattleShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner);
