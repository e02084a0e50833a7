// The world of the year-long run, shared by its test and its benchmark:
// twelve clans on a 40 × 20 land of four provinces, each with a seat, two
// manors and a province lord with a castle of his own; and one day of the
// world (the army step, the clan of the day and the lords, the day end).
#pragma once

#include <cstdint>
#include <string>

namespace world_year {

// Resets every table, the game state and the player block, then builds the world.
void BuildTwelveClans();
// Day index 0-359 of the year: sets the date, runs the day.
void RunDay(uint32_t day);

// What a year of days did: army-days of the armies other than army 0, those
// spent besieging, holdings that changed owner, and the first broken
// invariant with its day (empty when none broke; the run stops there).
struct YearTally {
    uint32_t armyDays = 0;
    uint32_t siegeDays = 0;
    uint32_t taken = 0;
    std::string broken;
};
YearTally RunYear();

}  // namespace world_year
