// The castle towns of the generated world: the 21 town layouts (which
// facilities a town has and where their buildings stand on the town
// picture), shared by the layout table and the town pictures 771-791.
#pragma once

#include <cstdint>

#include "tools/datakit/table_image.h"
#include "tools/datakit/world_gen.h"

namespace datakit {

inline constexpr uint32_t kTownLayoutPlans = 21;
inline constexpr uint32_t kTownLayoutSlots = 10;
inline constexpr uint8_t kNoFacility = 18;
// Layouts with a feature the town view's callers rely on.
inline constexpr uint32_t kSevenFacilityLayout = 17;  // seven buttons, "出城" at y 168
inline constexpr uint32_t kOverlapLayout = 7;         // slots 1 and 2 overlap

// One slot: a facility kind (18 none) and its building in 8-pixel units.
struct TownSlot {
    uint8_t facility = kNoFacility;
    uint8_t x = 0, y = 0, w = 0, h = 0;
};
struct TownLayoutPlan {
    TownSlot slots[kTownLayoutSlots];
};

TownLayoutPlan PlanOfTownLayout(uint32_t w);
void FillTownLayouts(TableImage& t);

}  // namespace datakit
