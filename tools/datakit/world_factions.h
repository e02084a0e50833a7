// The factions of the player's clan follow the fixed persons the faction
// chart shows: those persons serve the clan and head factions, and every
// other retainer follows one of them, so the chart shows what the person
// lists show. Persons the stories name keep their roles.
#pragma once

#include <cstdint>
#include <span>

#include "tools/datakit/world_gen.h"

namespace datakit {

// The chart's leaders by variant: 2 * mode + 1 when the player is daimyo.
inline constexpr uint32_t kChartLeaders[4][6] = {
    {0, 23, 8, 3, 4, 5},
    {1, 255, 255, 33, 255, 255},
    {14, 23, 8, 3, 4, 5},
    {255, 255, 255, 255, 255, 255},
};

// A person's rank in the scenario world.
uint32_t PersonRank(const ScenarioWorld& w, uint32_t p);

// Persons the stories of a mode give roles of their own.
std::span<const uint32_t> StoryPersons(uint32_t mode);

// A leader of the chart of either variant of the mode.
bool IsChartLeader(uint32_t mode, uint32_t o);

// The chart's leaders of both variants of a mode whom no story names take
// the places of retainers of the player's clan, its highest first; when it
// has too few, of plain retainers of the largest other clans, one a clan,
// who join it under a lord of the clan. Then the clan's retainers follow
// the leaders of the chart, the opening's host excepted (his visits' words
// rest on his having no leader), and the free character his lord.
void AddChartFactions(ScenarioWorld& w, uint32_t mode);

// Every officer of the clan ranked 1 to 7 but the leaders and `alone`
// follows one of the clan's leaders in turn; they follow nobody.
void FollowChartLeaders(ScenarioWorld& w, uint32_t clan, std::span<const uint32_t> leaders, uint32_t alone);

}  // namespace datakit
