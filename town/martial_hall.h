// The martial-arts hall: the master appraises arms for a fee and teaches
// martial arts. The great master of town 107 remembers the player and alone
// teaches the last level.
#pragma once

#include <cstdint>

constexpr uint32_t GREAT_MASTER_TOWN = 107;
constexpr uint32_t GREAT_MASTER = 245;
constexpr uint32_t HALL_MASTER = 262;
constexpr uint32_t ARMS_APPRAISAL_FEE = 100;

uint32_t HallMasterOf(uint32_t town);

// The player's unappraised arms (weapons, armour, horses) into `ids`; the
// count.
uint32_t ListUnappraisedArms(uint16_t* ids);

// The appraisal's word on an item of a worth grade, from the lines for
// grade 7, grade 6 and any other.
uint32_t AppraisalLine(uint32_t worth, uint32_t top, uint32_t fine, uint32_t plain);

void SceneMartialHall();
