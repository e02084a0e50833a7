// The physician of a castle town: he cures the player's illness for a fee
// by rank and lost health, and sells medicines.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

constexpr uint32_t PHYSICIAN = 260;

// The fee in money units for a cure at the player's rank and health; a
// rank past the table takes its last entry.
uint32_t CureFee(uint32_t rank, uint32_t health);

// How many of a medicine at unit price `price` the purse pays for, no more
// than 99 held; a free one is limited by the count alone, a unique one
// (worth 5 and above) is bought once.
uint32_t MedicineCountLimit(uint32_t item, uint32_t purse);

// The cure; true when the player was cured (the message window is closed).
bool OfferCure();
void BuyMedicine();

FacilityStep PhysicianMenu(uint32_t cell);

extern const FacilityDefinition kPhysician;

void ScenePhysician();
