// The battle's arithmetic. For now only the daily drain of rice, morale and
// fatigue that every morning from the second on runs, still empty.
#pragma once

void BattleDailyRice();
void BattleDailyMorale();
void BattleDailyFatigue();
