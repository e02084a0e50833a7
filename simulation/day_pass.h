// The day pass: the armies' day, the day end (the date moves on), the day
// begin (weather, drifts, health, reminders, the monthly pass) and the world
// step (the clan of the day and every person's day). Each step can raise a
// story event that switches the scene; the pass stops once the scene is no
// longer the one it began in.
#pragma once

#include <cstdint>

// One whole day for a loop that has no work of its own between the day end
// and the day begin. Returns 1 while the scene is still the caller's.
uint32_t RunDayPass();

// The three steps (also the handlers of the day scenes), in pass order.
void SceneDayEnd();
void SceneDayBegin();
void SceneWorldStep();

// The date advance and the day counters (the day end's own work).
void DayEndAdvance();

// The reminders of the player's mission and duty.
void DayReminders();
// Season of a month: 0 spring and autumn, 1 early summer, 2 high summer, 3 winter.
uint32_t WeatherSeason(uint32_t month);
// Cumulative percent thresholds by season, current weather and next weather.
extern const uint8_t WeatherTable[4][4][4];
void WeatherStep();
void HoldingsArmiesDailyDrift();
void DailyRicePriceRoll();
void ReportArmiesOnPlayerHoldings();
void PlayerHealthStep();
