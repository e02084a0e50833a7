// The inn of a castle town: the landlady lets rooms for a number of nights,
// a traveller brings news of other places, and a townsperson chats about
// the town, its prices and its people (one of them knows story hints).
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

constexpr uint32_t INN_LANDLADY = 254;
constexpr uint32_t INN_TRAVELLER = 269;
constexpr uint32_t INN_TOWNSPERSON = 257;
constexpr uint32_t INN_HINT_TOWNSPERSON = 258;
// Two units a night, at most 100 nights at a time.
constexpr uint32_t INN_NIGHT_PRICE = 2;
constexpr uint32_t INN_MAX_NIGHTS = 100;

// The most nights the purse pays for.
uint32_t InnMaxNights(uint32_t purse);
// Per cent chance that the townsperson walks away at an eloquence level.
uint32_t TownspersonLeaveChance(uint32_t eloquence);

// The people of the visit: landlady, traveller and the townsperson drawn
// for the visit.
void InnPeople();
uint32_t InnTownsperson();
bool InnTownspersonPresent();

// The line on waking by the work phase (2 and 4 by health, 6 the war),
// which then is reset; other phases say nothing.
void SayInnWakeUp();
// On entry after a stay the wake-up line is said, greetings on or off, in
// place of the greeting; entering with a stay broken off (phase 6) says it
// too and resets the phase.
FacilityStep InnArrival(uint32_t enteredFlags);
FacilityStep InnGreeting();

void TravellerNews();
void TownspersonTalk();

// The landlady's rooms: the nights asked, paid and slept through.
void LetInnRoom();
FacilityStep InnMenu(uint32_t cell);

extern const FacilityDefinition kInn;

void SceneInn();
