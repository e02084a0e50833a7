// Games saved before the weak fort whose garrison starts in its yard, off
// the keep (map set kYardStartSet): the player's army of 3,000 beside it with
// the order to take it, on the map, and the same siege as it begins; and the
// siege of a floodable castle whose garrison keeps to its keep, the player
// himself fit to direct the flood works.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class KeepSave : uint32_t {
    kMap = 0,    // on the map beside the fort, ordered to take it
    kSiege = 1,  // the siege of the fort begun
    kFlood = 2,  // the siege of the floodable castle begun, his war funds enough for the works
};
inline constexpr uint32_t kKeepSaveCount = 3;
// The fort (a temple of scale 1 whose castle map is kYardStartSet) and its garrison.
inline constexpr uint32_t kKeepSaveFort = 95;
inline constexpr uint32_t kKeepSaveGarrison = 350;
inline constexpr uint32_t kKeepSaveGarrisonRice = 3000;
// The floodable castle (map set 8), its garrison few enough to keep to the
// keep and fed for the whole siege, and the war funds of the besiegers.
inline constexpr uint32_t kKeepSaveFloodCastle = 62;
inline constexpr uint32_t kKeepSaveFloodGarrison = 500;
inline constexpr uint32_t kKeepSaveFloodRice = 20000;
inline constexpr uint32_t kKeepSaveFloodFunds = 8000;

std::vector<uint8_t> KeepSaveImage(KeepSave which, uint32_t seed = kDefaultSeed);
// The images of the set, slot 0 first.
std::vector<std::vector<uint8_t>> KeepSet(uint32_t seed);

}  // namespace datakit
