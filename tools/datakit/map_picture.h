// A picture of the generated map grid: a colour per region (provinces in two
// shades), sea, ridges and causeways, the closed exits between land cells and
// the holdings by kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct Country;

inline constexpr int kMapPictureScale = 8;  // pixels per cell side

// 0x00RRGGBB pixels, top row first, of 128 x 64 cells at kMapPictureScale.
std::vector<uint32_t> MapPicture(const Country& country);

// Writes the picture of the seed's country as a PNG file; false with a reason.
bool WriteMapPicture(const std::string& path, uint32_t seed, std::string* error);

}  // namespace datakit
