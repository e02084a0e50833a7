// The battle scene: the set-up of one battle from the army records, and the
// phase machine that runs it: its start, one battle day per step (each ending
// with a world day) and its end. The scene handler itself, SceneBattle, is
// declared with the battle's services.
#pragma once

#include <cstdint>

// Reads army 0's record to choose the battle and fills the records; sets
// nothing when no battle is pending.
void BattleSetUp();
// Rebuilds every battle record: mode 0 between two armies, mode 1 of an army
// against a holding.
void BattleFillSides(uint32_t mode, uint32_t attacker, uint32_t defender);
void BattleFillFieldSides(uint32_t attacker, uint32_t defender);
void BattleFillSiegeSides(uint32_t attacker, uint32_t holding);

// One step of the phase machine: the start (which runs the first day too),
// a battle day, the end once decided.
void BattleRunPhase();
void BattleStart();
void BattleMorning();
void BattleDaytime();
void BattleNight();
void BattleEndOfDay();
void BattleFinish();
// The graphics block for the battle; without memory the program ends.
void BattleAllocGraphics();

// Fills the calls the shell makes into the battle: the screen's repaint and
// the siege flag.
void InstallBattleHooks();
