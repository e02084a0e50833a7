// A new game's world: the reset of the run-time state, loading a scenario,
// the character types of the free character and the start of each scenario.
#pragma once

#include <cstdint>

#include "world/data_files.h"

// Resets the run-time state of a new game or of the game menu. With
// withOptions nonzero the five settings bits are switched on as well. The
// date, mode, place, towns, scene, music, names and order values stay.
void ResetWorldState(uint32_t withOptions);

// Reads the world of a scenario: the static and the scenario files, all or
// nothing. Only when every file was read does the game state take the mode
// and the scenario's names (mode 0: "苇之助" and "小梅"; mode 1: "雁部昌武"),
// the event file's header and a reset follow. On failure every table, the
// mode and the names are as they were, and the result names the file.
WorldFileResult LoadScenarioWorld(uint32_t mode);

// Character types of the free character.
constexpr uint32_t CHARACTER_TYPE_COUNT = 3;
extern const char* const CharacterTypeNames[CHARACTER_TYPE_COUNT];
// Rows the type menu offers in the current mode (the third only in mode 0).
uint32_t CharacterTypeCount();
// Sets officer 0's domestic and diplomacy, military and charm by the type;
// in mode 0 also all twelve skill levels to 0. A row out of range changes
// nothing and returns 0.
uint32_t ApplyCharacterType(uint32_t row);

// The date a new game of a mode starts on.
struct GameDate {
    uint32_t yearIndex, month, day;
};
GameDate ScenarioStartDate(uint32_t mode);

// The start date and place of the current mode.
void SetStartDateAndPlace();

// Person who hosts the historical start, and the town it starts in.
constexpr uint32_t START_HOST_MODE0 = 16;
constexpr uint32_t START_TOWN_MODE0 = 101;
constexpr uint32_t START_ARMY_X_MODE1 = 66;
constexpr uint32_t START_ARMY_Y_MODE1 = 40;
