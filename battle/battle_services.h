// What the rest of the game calls in the battles.
#pragma once

#include <cstdint>

// Handler of the battle scene (23). Takes its two sides from the army
// records as the map leaves them: a field battle between the current army
// and the army its byte 7 names (both in phase 1, state bit 9 on the attacked
// army, which defends), or a siege by an army in phase 2 whose byte 7 is the
// holding. Lasts at most the game state's work days (10 field, 90 siege) with
// a day pass for each battle day, writes each army's engagement (state bits
// 7-8: 1 winner, 3 loser, 2 undecided) and the losses, captures and merit,
// and returns once the scene is no longer 23. When it ends with the scene
// still 23 it switches to the scene of the place kind it found on entry.
void SceneBattle();

// 1 while the current battle is a siege, else 0.
int BattleSceneIsSiege();

// Redraws the whole battle screen from its saved full-screen area.
void BattleRestoreScreen();
