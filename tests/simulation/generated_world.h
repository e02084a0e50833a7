// The generated world of a mode loaded into the tables at the start of a
// game, for the whole-world tests and benchmarks.
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/town_layout.h"

namespace generated_world {

// The generated world of the mode (of the seed) at the start of a game, the
// player in a town and in a clan's service; false when a generated table does
// not fit its table.
bool Load(uint32_t mode, uint32_t seed = datakit::kDefaultSeed);

struct Table {
    const char* file;
    std::span<uint8_t> (*bytes)();
};

inline const Table kTables[] = {
    {"CODATA.DAT", ProvinceTableBytes}, {"TODATA.DAT", TownLayoutTableBytes}, {"JODATA.DAT", MissionKindTableBytes},
    {"MAP.DAT", MapGridBytes},          {"QLODATA.DAT", ClanTableBytes},      {"QCADATA.DAT", HoldingTableBytes},
    {"QPEDATA.DAT", PersonTableBytes},  {"QBUDATA.DAT", OfficerTableBytes},   {"QRADATA.DAT", CourtTitleTableBytes},
    {"QITDATA.DAT", ItemTableBytes},
};

}  // namespace generated_world
