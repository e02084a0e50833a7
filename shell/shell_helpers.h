// Small helpers kept with the shell: the play clock, powers, years, panel
// sizes and rank names.
#pragma once

#include <cstdint>

// Play time counts from this tick count.
extern uint32_t PlayClockStart;
void StartPlayClock();
// Adds the minutes played since the clock started (a started second counts
// as a minute) to the game state and restarts the clock.
void PlayTimeClock();

uint32_t IntPower(uint32_t a, uint32_t b);
uint32_t YearFromIndex(uint32_t index);
// Bytes of an 8-bit panel (columns + 4) × 8 wide and rows × 20 + 28 high.
uint32_t ComputePanelBytes(uint32_t rows, uint32_t columns);
// The rank's name for ranks 0-29; an empty text for any other rank.
const char* GetRankName(uint32_t rank);
