#include "battle/siege_day.h"

void SiegeMorning() {}
void SiegeFirstDayPolicies() {}
void SiegeDaytime() {}
void SiegeNight() {}
