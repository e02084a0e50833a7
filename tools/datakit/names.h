// Name pools of the generated world: Japanese-style family and given names,
// provinces, places and court titles, made from the word lists of the
// content (world_names.h), all GBK texts that fit their record fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/datakit/dice.h"

namespace datakit {

// The 64 province names, in province id order (8 per region, regions in order).
const std::vector<std::string>& ProvinceNames();

// Family names, given names of men (the two-part names of the warrior houses
// and the common names) and of women.
const std::vector<std::string>& FamilyNames();
uint32_t MaleGivenNameCount();
const char* MaleGivenName(uint32_t n);
const std::vector<std::string>& FemaleGivenNames();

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

// The distinct names of the pairs of a first and a second part, in the order
// the places take them.
std::vector<std::string> ComposePlaceNames(const std::vector<std::string>& first,
                                           const std::vector<std::string>& second);

// The n-th distinct place name of the generated country (two characters).
const char* PlaceName(uint32_t n);

// The n-th court title of the generated table (at most 10 bytes): the court's
// titles, then the provinces' governors.
const char* CourtTitleName(uint32_t n);

}  // namespace datakit
