// The siege's arithmetic at the keep: the garrison's weight and defence, a
// unit's assault, the guns' bombardment and volleys, a cannon's accident
// and the besiegers' surprise assault. The garrison is every active unit on
// the keep cell; the castle's scale is the besieged holding's. The castle
// defence only falls, never below 0. Random draws are taken in a fixed
// order so that a seeded siege repeats.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

// The garrison: the active units on the keep cell, in unit order.
struct KeepGarrison {
    uint32_t units[BATTLE_UNIT_COUNT];
    uint32_t count = 0;
};
KeepGarrison KeepListGarrison();

// The garrison's soldiers, capped by the castle's scale (2,000 a fort to
// 10,000 a great castle).
uint32_t KeepGarrisonSoldiers();
// The garrison's power; 10 for an empty keep.
uint32_t KeepDefencePower();
uint32_t UnitAssaultPower(uint32_t unit);
// A unit's assault on the keep: losses both ways, morale, fatigue, merit
// and a chance on the castle defence.
void ResolveKeepAssault(uint32_t unit);
uint32_t UnitGunPower(uint32_t unit);
// 1 when the cannon burst (its crew shaken); nothing else changes.
uint32_t CannonMishap(uint32_t unit);
void ResolveCannonFire(uint32_t unit);
void ResolveMusketFireOnKeep(uint32_t unit);
// The n units of list strike the keep together; 1 when they took it by
// surprise. 0 at once for n = 0.
uint32_t ResolveSurpriseAssault(uint32_t n, const uint32_t* list);
