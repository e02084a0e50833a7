// Name pools of the generated world: Japanese-style family and given names,
// provinces, places, court titles and goods, all GBK texts that fit their
// record fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace datakit {

// The 64 province names, in province id order (8 per region, regions in order).
std::span<const char* const> ProvinceNames();

// Family names; the first ones go to the clan heads, so they are all distinct.
std::span<const char* const> FamilyNames();
// Given names of men and of women.
std::span<const char* const> MaleGivenNames();
std::span<const char* const> FemaleGivenNames();

// The n-th distinct place name of the generated country (two characters).
const char* PlaceName(uint32_t n);
// How many distinct place names PlaceName gives.
uint32_t PlaceNameCount();

// The n-th court title of the generated table (at most 10 bytes).
const char* CourtTitleName(uint32_t n);

}  // namespace datakit
