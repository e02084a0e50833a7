// The day parts of a siege: the morning (desertion, the flood), the first
// day's policies, the daytime pass and the night. Empty yet: a siege's day
// passes with nothing done on the grid.
#pragma once

void SiegeMorning();
void SiegeFirstDayPolicies();
void SiegeDaytime();
void SiegeNight();
