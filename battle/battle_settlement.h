// What a decided battle does to the world: the fatal defeat, the units'
// aftermath, soldiers, stores and equipment written back into the armies and
// the besieged castle, the armies' outcome marks (state bits 7-8: 1 won,
// 2 undecided, 3 lost), the announcement, the player's skill growth, the
// merit awards of the winning side, and the story triggers 15 (field) and
// 17 (siege).
#pragma once

#include <cstdint>

// The whole settlement, first step of the battle's end. A battle quit
// (result 1) writes nothing back: from the system menu it goes to the game
// menu; left by a story or the day pass, it gives back the equipment the
// preparation took and the castle's generals leave their army.
void BattleSettle();
// The losing and the winning side of the result; 2 when none.
uint32_t BattleLoserSide();
uint32_t BattleWinnerSide();
// The unit of the player's side that earned the first honour; 255 when none.
uint32_t BattleBestUnit();
