// The world of the year-long run, shared by its test and its benchmark:
// twelve clans on a 40 × 20 land of four provinces, each with a seat, two
// manors and a province lord with a castle of his own; and one day of the
// world (the army step, the clan of the day and the lords, the day end).
#pragma once

#include <cstdint>

namespace world_year {

// Resets every table, the game state and the player block, then builds the world.
void BuildTwelveClans();
// Day index 0-359 of the year: sets the date, runs the day.
void RunDay(uint32_t day);

}  // namespace world_year
