// What the rest of the game calls in the battles.
#pragma once

#include <cstdint>

// Handler of the battle scene (23). Takes its two sides from the army
// records as the map, a town stay or a work period leave them (army 0's
// phase, day action, chase bit and target choose the battle), runs it day by
// day with a world day at the end of each (at most 10 days in the field, 90
// in a siege), writes the armies' outcome marks (state bits 7-8: 1 won,
// 3 lost, 2 undecided), and returns once the scene is no longer 23. The
// place is 23 while it runs; a battle that ends with the scene still 23
// switches to the place it found on entry, and the place is restored.
void SceneBattle();

// 1 while the current battle is a siege, else 0.
int BattleSceneIsSiege();

// Redraws the whole battle screen from its saved full-screen area.
void BattleRestoreScreen();
