// The sections each place kind reads, and so where a place's messages go.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace datakit {

// The sections of the place kinds (scene numbers below 24) whose section
// follows the scenario and the chapter: the historical game's town from
// chapter 4 on, and the free game's residence, town, home, council and map.
inline constexpr uint16_t kFreeResidenceSection = 43;
inline constexpr uint16_t kLaterTownSection = 36;
inline constexpr uint16_t kFreeTownSection = 44;
inline constexpr uint16_t kFreeHomeSection = 45;
inline constexpr uint16_t kFreeCouncilSection = 46;
inline constexpr uint16_t kFreeMapSection = 47;

// The sections place kind `kind` reads in scenario mode `mode` (0 the
// historical game, 1 the free one) over all its chapters.
std::span<const uint16_t> PlaceSections(uint32_t kind, uint32_t mode);

// The sections place kind `kind` reads in either scenario, in rising order.
std::vector<uint16_t> AllPlaceSections(uint32_t kind);

// The sections scenario `mode` reads at any place an event can run in (the
// council, the facilities, the castle, the town, the map and the battle), in
// rising order: where a story's lines go.
std::vector<uint16_t> StorySections(uint32_t mode);

// The place kind of a name ("castle", "town"...) or number below 24; false
// when it is neither.
bool PlaceKindByName(std::string_view name, uint32_t* kind);

}  // namespace datakit
