#include "battle/battle_formulas.h"

// The sides eat no rice and tire of nothing yet.
void BattleDailyRice() {}
void BattleDailyMorale() {}
void BattleDailyFatigue() {}
