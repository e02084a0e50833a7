// Writers of the picture archives KEEPGRP.DAT and RGRP.DAT: a directory of
// (offset, size, width, height) entries and the pixel blocks after it. The
// stand-in pictures are drawn from code in the sizes the screens draw them:
// bevelled frames and bars, arrow and digit buttons, and numbered
// backgrounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;  // width × height, top row first
};

// A picture of one colour.
Picture SolidPicture(uint32_t width, uint32_t height, uint8_t colour);

// An archive of the pictures, in order.
std::vector<uint8_t> BuildPictureArchive(const std::vector<Picture>& pictures);

// Pixel bytes of KEEPGRP.DAT after its directory (202 entries): the
// resident pictures and, at the end, the bytes none of them takes.
inline constexpr uint32_t kKeepPixelBytes = 1018176;

// The stand-in pictures 0-201 and 202-842.
std::vector<Picture> ResidentPictures();
Picture CachedPicture(int id);

std::vector<uint8_t> BuildKeepPictureFile();
std::vector<uint8_t> BuildCachedPictureFile();

// Writes KEEPGRP.DAT and RGRP.DAT into dir.
bool WritePictureArchives(const std::string& dir, std::string* error);

}  // namespace datakit
