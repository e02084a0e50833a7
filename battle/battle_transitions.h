// The battle's whole-screen changes: the full-screen save of the graphics
// block, the day and night palettes, the opening that shrinks the previous
// screen into the country and draws the battle map's outline, and the call
// out of a unit whose general is about to speak.
#pragma once

#include <cstdint>

// 1 saves the screen into the full-screen save, 0 draws the save back. 0
// without doing anything while the block is empty (outside a battle), else
// the result of closing the update bracket.
int BattleCopyScreenSave(uint32_t direction);
void BattleSetNightPalette(uint32_t night);
// The palette of the day or the night, whichever was last set, shown again
// at once from the block (after a map stage brought its own colours).
void BattleShowStagePalette();
void BattleOpening();
void BattleZoomSpeakerToMessage(uint32_t unit);
