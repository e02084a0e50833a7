/*
 * Turns a picture into an RGB PNG through libpng's simplified write API. An indexed frame is
 * expanded through its colour table into 0x00RRGGBB values, which are then split into byte
 * triples. Both entry points refuse an empty side or too few pixels before any file is opened.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstring>

#include "platform/headless.h"

namespace platform {
namespace detail {

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return false;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // Red goes first: 0x00123456 becomes the bytes 0x12, 0x34, 0x56.
        rgb[i * 3] = uint8_t(pixels[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(pixels[i]);
    }
    png_image image;
    // libpng expects its opaque pointer to be null on entry.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace detail

bool headless::WritePng(const std::string& path, const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < size_t(frame.width) * size_t(frame.height))
        return false;
    // Surplus pixels are converted too; WriteRgbPng ignores them.
    std::vector<uint32_t> pixels(frame.pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const ColorEntry& e = frame.table[frame.pixels[i]];
        pixels[i] = (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
    }
    return detail::WriteRgbPng(path, frame.width, frame.height, pixels);
}

}  // namespace platform
