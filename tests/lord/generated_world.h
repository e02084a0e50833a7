// Puts a generated world of a mode into the world tables: map, provinces,
// mission kinds and the scenario tables. The armies are left alone.
#pragma once

#include <cstring>
#include <span>

#include "tools/datakit/world_gen.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"

inline void InstallGeneratedWorld(uint32_t mode) {
    static const datakit::StaticWorld world = datakit::GenerateStaticWorld();
    const datakit::ScenarioWorld scenario = datakit::GenerateScenario(mode);
    auto put = [](const std::vector<uint8_t>& bytes, std::span<uint8_t> table) {
        std::memcpy(table.data(), bytes.data(), bytes.size() < table.size() ? bytes.size() : table.size());
    };
    put(world.map, MapGridBytes());
    put(world.provinces.bytes(), ProvinceTableBytes());
    put(world.mission_kinds.bytes(), MissionKindTableBytes());
    put(scenario.clans.bytes(), ClanTableBytes());
    put(scenario.holdings.bytes(), HoldingTableBytes());
    put(scenario.persons.bytes(), PersonTableBytes());
    put(scenario.officers.bytes(), OfficerTableBytes());
    put(scenario.items.bytes(), ItemTableBytes());
    GameStateSetMode(mode);
}
