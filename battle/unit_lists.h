// Lists of unit numbers the battle's choices narrow down and draw from.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"
#include "engine/random.h"

// The units of list that keep holds for, in order, into out; their count.
template <typename Keep>
uint32_t SelectUnits(uint32_t count, const uint32_t* list, uint32_t* out, Keep keep) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (keep(list[i])) out[n++] = list[i];
    return n;
}

// A unit of the list drawn at random; BATTLE_NO_ID for an empty list.
inline uint32_t PickUnitOf(uint32_t count, const uint32_t* list) {
    return count == 0 ? BATTLE_NO_ID : list[Random(count)];
}
