// Name pools of the generated world: Japanese-style family and given names,
// provinces, places, court titles and goods, all GBK texts that fit their
// record fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tools/datakit/dice.h"

namespace datakit {

// The 64 province names, in province id order (8 per region, regions in order).
std::span<const char* const> ProvinceNames();

// Family names (140), given names of men (the two-character names of the
// warrior houses and the common names) and of women.
std::span<const char* const> FamilyNames();
uint32_t MaleGivenNameCount();
const char* MaleGivenName(uint32_t n);
std::span<const char* const> FemaleGivenNames();

// Hands out names so that no full name is met twice in one world: each clan
// has a family of its own, other people draw from the rest.
class NameBook {
public:
    static constexpr uint32_t kClanFamilies = 50;

    explicit NameBook(uint32_t seed);
    // The family of clan c's house (distinct for every clan).
    const char* ClanFamily(uint32_t clan) const;
    // A family of none of the clans' houses.
    const char* OtherFamily();
    // A given name that makes family + given a name not yet taken; empty only
    // when the pools run out.
    std::string Given(const std::string& family, bool woman);
    // Takes a fixed name; false when it was taken already.
    bool Reserve(const std::string& family, const std::string& given);

private:
    Dice dice_;
    std::vector<uint32_t> families_;
    std::set<std::string> taken_;
};

// The n-th distinct place name of the generated country (two characters).
const char* PlaceName(uint32_t n);
// How many distinct place names PlaceName gives.
uint32_t PlaceNameCount();

// The n-th court title of the generated table (at most 10 bytes).
const char* CourtTitleName(uint32_t n);

}  // namespace datakit
