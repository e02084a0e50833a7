// PNG files of 24-bit pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// Pixels 0x00RRGGBB, top row first; false when the file cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace platform::detail
