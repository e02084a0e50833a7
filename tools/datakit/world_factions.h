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

// Persons the stories of a mode (or the siege rules) give roles of their own.
std::span<const uint32_t> StoryPersons(uint32_t mode);

bool IsChartLeader(uint32_t mode, uint32_t o);

// The chart's leaders of both variants of a mode whom no story names join
// the player's clan (the free story's house in mode 1), taking the places of
// its highest retainers; then the clan's factions follow the chart.
void AddChartFactions(ScenarioWorld& w, uint32_t mode);

// Every officer of the clan ranked 1 to 7 follows one of the leaders of the
// clan in turn, unless he is one; a leader follows nobody. The opening's
// host keeps a faction of his own: his visits' words rest on it.
void FollowChartLeaders(ScenarioWorld& w, uint32_t clan, std::span<const uint32_t> leaders);

}  // namespace datakit
