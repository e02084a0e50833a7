// Reads the PNG pictures a session captured, as RGB bytes.
#pragma once

#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

// Rows lie top to bottom without padding, 3 bytes a pixel.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    // The RGB bytes of a rectangle.
    std::vector<uint8_t> Area(int x, int y, int w, int h) const {
        std::vector<uint8_t> out;
        // The rectangle must lie inside the picture. At width 640, pixel (2, 1) starts at byte
        // (640 + 2) * 3 = 1926.
        for (int j = y; j < y + h; ++j)
            out.insert(out.end(), bytes.begin() + (j * width + x) * 3, bytes.begin() + (j * width + x + w) * 3);
        return out;
    }
};

inline Rgb ReadPng(const std::filesystem::path& path) {
    Rgb rgb;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    // Set before PNG_IMAGE_SIZE, which computes from the format.
    image.format = PNG_FORMAT_RGB;
    rgb.bytes.resize(PNG_IMAGE_SIZE(image));
    // The size is filled in only after a full decode, so width 0 tells a caller that reading
    // failed.
    if (png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr)) {
        rgb.width = int(image.width);
        rgb.height = int(image.height);
    }
    png_image_free(&image);
    return rgb;
}
