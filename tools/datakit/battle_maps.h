// The battle map file WATR.DAT: 44 records of 185 bytes, one per map set and
// siege stage. Field sets 0-3 are open ground on a 5 x 11 grid; the siege
// sets are castles on a 7 x 7 grid: a keep in castle ground behind walls
// and moats, with their defender posts, start points, encirclement points
// and siege posts; the sets 8, 14, 23 and 29 also have flood-works points,
// and their five records after them the flooded stages; set 42 lacks one of
// its defender posts.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

inline constexpr uint32_t kBattleMapRecordSize = 185;
inline constexpr uint32_t kBattleMapRecordCount = 44;

// Where a record keeps its parts (written apart from the game's reader).
inline constexpr uint32_t kBattleMapTerrainAt = 0;
inline constexpr uint32_t kBattleMapHeightsAt = 55;
inline constexpr uint32_t kBattleMapPointsAt = 110;  // five tables of five {x, y, facing}

// The siege sets whose five following records are their flooded stages.
inline constexpr uint32_t kFloodSets[] = {8, 14, 23, 29};
// The castle whose keep has no post on its west side (entry 3 of its
// defender posts is the invalid cell).
inline constexpr uint32_t kAbsentDefenderPostSet = 42;
inline constexpr uint32_t kAbsentDefenderPost = 3;
// The castle whose garrison starts in its yard, at (2, 2) by the gate, not on
// the keep (entry 4 of its defender posts).
inline constexpr uint32_t kYardStartSet = 36;
// The castles whose wall corners are moats or rock: their besiegers take
// their posts and encircle them in the middle of the border's sides; every
// other castle has open corners, where the posts lie, off the border. Set 5
// is the castle of the battle saves' defended town.
inline constexpr uint32_t kWalledCornerSets[] = {5, kYardStartSet};

std::vector<uint8_t> BattleMapRecord(uint32_t n);
std::vector<uint8_t> BuildBattleMapFile();

}  // namespace datakit
