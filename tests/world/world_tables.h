// World tables for tests, with no test framework: the reset of every table
// and land for test maps, used by the fixtures and by the benchmarks that
// build the same worlds.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/town_layout.h"

// Every table cleared to its reset state: no clan heads, free armies off the
// map, ownerless towns off the map, masterless officers, no item owners, no
// title holders, an empty army grid.
inline void ResetWorldTables() {
    for (std::span<uint8_t> t : {ClanTableBytes(), ArmyTableBytes(), ProvinceTableBytes(), MapGridBytes(),
                                 ItemTableBytes(), CourtTitleTableBytes(), MissionKindTableBytes(),
                                 TownLayoutTableBytes(), PersonTableBytes(), OfficerTableBytes(), HoldingTableBytes()})
        std::memset(t.data(), 0, t.size());
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) ClanClearHead(c);
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        uint8_t* r = ArmyRecord(a);
        r[ARMY_OFF_ORDER] = r[ARMY_OFF_HOME] = r[ARMY_OFF_CLAN] = 255;
        std::memset(r + ARMY_OFF_COMMANDERS, 255, ARMY_COMMANDER_SLOTS);
        r[ARMY_OFF_X] = r[ARMY_OFF_Y] = 255;
    }
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint8_t* r = HoldingRecord(h);
        r[4] = r[5] = r[6] = 255;  // owner, lord, deputy
        r[18] = r[19] = 255;       // off the map
        std::memset(r + 20, HOLDING_NO_NEIGHBOUR, HOLDING_NEIGHBOURS);
        HoldingSetKind(h, HOLDING_TOWN);
    }
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        OfficerSetClan(o, CLAN_NONE);
        OfficerSetSuperior(o, OFFICER_NONE);
        OfficerSetFactionLeader(o, OFFICER_NONE);
    }
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) ItemSetOwner(i, PERSON_NONE);
    for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n) CourtTitleRecord(n)[0] = 255;
    ArmyGridClear();
}

// Every cell of the rectangle becomes land of the province with exits to
// each neighbour inside the grid.
inline void LandRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t province) {
    for (uint32_t y = y0; y <= y1; ++y)
        for (uint32_t x = x0; x <= x1; ++x) {
            uint32_t cell = province;
            if (y > 0) cell |= MAP_CELL_EXIT_NORTH;
            if (y < MAP_HEIGHT - 1) cell |= MAP_CELL_EXIT_SOUTH;
            if (x > 0) cell |= MAP_CELL_EXIT_WEST;
            if (x < MAP_WIDTH - 1) cell |= MAP_CELL_EXIT_EAST;
            MapGridSetCell(x, y, cell);
        }
}
