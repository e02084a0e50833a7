// The goods the town's shops trade in the generated world: one picture for
// each kind of item, a medicine given away free and a rare one that exists
// once, and rice markets where the price has fallen to almost nothing.
#pragma once

#include "tools/datakit/world_gen.h"

namespace datakit {

// Item picture numbers: five variants of each of the sixteen item kinds.
inline constexpr uint32_t kItemPicturesPerKind = 5;
inline constexpr uint32_t kItemPictureKinds = 16;

// The item picture numbers by kind, the free and the rare medicine.
void AddItemVariety(ScenarioWorld& w);
// Two provinces whose rice sells at 0 and 1 per 100.
void AddRiceMarketVariety(StaticWorld& w);

}  // namespace datakit
