/*
 * Answers which sections of MESSAGE.DAT a place kind reads. PlaceSections looks in kKinds for
 * kinds that depend on the scenario and falls back to the section of the kind's own number;
 * AllPlaceSections and StorySections merge its answers over both scenarios or over the place
 * kinds. PlaceKindByName turns a written name or number into the kind these functions take.
 */
#include "tools/datakit/message_places.h"

#include <iterator>
#include <set>
#include <string>

#include "tools/datakit/message_file.h"
#include "world/game_state.h"

namespace datakit {
namespace {

// A kind's sections in each scenario.
struct KindSections {
    uint32_t kind;
    uint16_t historical[7];
    // Must equal the sections listed in the row: the rest of the array is zero, so a count too
    // high would add section 0.
    uint16_t historicalCount;
    uint16_t free[6];
    uint16_t freeCount;
};

// The kinds whose section follows the scenario and the chapter; any other
// kind reads the section of its own number in both.
constexpr KindSections kKinds[] = {
    {SCENE_COUNCIL, {SCENE_COUNCIL}, 1, {kFreeCouncilSection}, 1},
    {SCENE_SAMURAI_RESIDENCE, {SCENE_SAMURAI_RESIDENCE, 33, 34, 35}, 4, {kFreeResidenceSection}, 1},
    {SCENE_OWN_RESIDENCE, {SCENE_OWN_RESIDENCE}, 1, {kFreeHomeSection}, 1},
    {SCENE_CASTLE, {SCENE_CASTLE, 27, 28, 29, 30, 31, 32}, 7, {37, 38, 39, 40, 41, 42}, 6},
    {SCENE_TOWN, {SCENE_TOWN, kLaterTownSection}, 2, {kFreeTownSection}, 1},
    {SCENE_MAP, {SCENE_MAP}, 1, {kFreeMapSection}, 1},
};

// Entry n holds n, which gives PlaceSections lasting storage for a span of one section.
constexpr uint16_t kOwnSections[kMessageSectionCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
};

// The names a message file gives a place kind, in kind order.
constexpr const char* kPlaceNames[SCENE_BATTLE + 1] = {
    "council",
    "rice_shop",
    "horse_market",
    "tavern",
    "inn",
    "commoner_house",
    "samurai_residence",
    "merchant",
    "physician",
    "tea_house",
    "temple",
    "martial_hall",
    "smithy",
    "hideout",
    "mission_church",
    "trading_house",
    "noble_residence",
    "palace",
    "gambling",
    "own_residence",
    "castle",
    "town",
    "map",
    "battle",
};

}  // namespace

// The spans point into constant tables and stay valid. Any mode but 0 counts as the free game: the
// town gives its own section and 36 in mode 0, and 44 alone in mode 1. A kind of 48 or more
// without a row gives an empty span.
std::span<const uint16_t> PlaceSections(uint32_t kind, uint32_t mode) {
    for (const KindSections& k : kKinds)
        if (k.kind == kind)
            return mode == 0 ? std::span<const uint16_t>(k.historical, k.historicalCount)
                             : std::span<const uint16_t>(k.free, k.freeCount);
    if (kind >= kMessageSectionCount) return {};
    return std::span<const uint16_t>(kOwnSections + kind, 1);
}

// The set sorts the sections and drops those both scenarios share: the town gives 21, 36 and 44,
// the tavern just 3.
std::vector<uint16_t> AllPlaceSections(uint32_t kind) {
    std::set<uint16_t> sections;
    for (uint32_t mode : {0u, 1u})
        for (uint16_t s : PlaceSections(kind, mode)) sections.insert(s);
    return {sections.begin(), sections.end()};
}

std::vector<uint16_t> StorySections(uint32_t mode) {
    std::set<uint16_t> sections;
    for (uint32_t kind = 0; kind <= SCENE_BATTLE; ++kind)
        for (uint16_t s : PlaceSections(kind, mode)) sections.insert(s);
    return {sections.begin(), sections.end()};
}

// Numbers are compared as text, so "3" matches but "03" does not. *kind is left alone when nothing
// matches.
bool PlaceKindByName(std::string_view name, uint32_t* kind) {
    for (uint32_t k = 0; k < std::size(kPlaceNames); ++k)
        if (name == kPlaceNames[k] || name == std::to_string(k)) {
            *kind = k;
            return true;
        }
    return false;
}

}  // namespace datakit
