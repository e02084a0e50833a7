/*
 * Small calculations for the shell, of which just the play clock keeps state, in PlayClockStart.
 */
#include "shell/shell_helpers.h"

#include "platform/platform.h"
#include "world/game_state.h"
#include "world/person.h"
#include "world/record.h"

uint32_t PlayClockStart = 0;

void StartPlayClock() { PlayClockStart = platform::GetTickCount(); }

void PlayTimeClock() {
    // Adding 59000 before dividing rounds up: 1000 ms gives 60000 / 60000 = 1 minute, 999 ms gives
    // 0.
    uint32_t minutes = (platform::GetTickCount() - PlayClockStart + 59000u) / 60000u;
    GameStateAddPlayMinutes(minutes);
    StartPlayClock();
}

uint32_t IntPower(uint32_t a, uint32_t b) {
    uint32_t result = 1;
    while (b-- > 0) result *= a;
    return result;
}

uint32_t YearFromIndex(uint32_t index) { return index + 1560; }

uint32_t ComputePanelBytes(uint32_t rows, uint32_t columns) { return (columns + 4) * (rows * 20 + 28) * 8; }

const char* GetRankName(uint32_t rank) { return NameAt(RankNames, rank); }
