/*
 * Copies a surface's pixels and colour table into a frame that owns its data, and saves such a
 * frame as a PNG.
 */
#include "engine/frame_capture.h"

#include <cstring>

#include "engine/surface.h"

platform::headless::Frame CaptureSurfaceFrame(const Surface& surface) {
    platform::headless::Frame frame;
    if (!surface.IsCreated()) return frame;
    frame.width = surface.GetWidth();
    frame.height = surface.GetHeight();
    const size_t bytes = size_t(frame.width) * size_t(frame.height);
    frame.pixels.resize(bytes);
    // The copy takes one byte per pixel and rows that follow each other without padding.
    std::memcpy(frame.pixels.data(), surface.GetPixels(), bytes);
    std::memcpy(frame.table, surface.GetPresentTable(), sizeof frame.table);
    return frame;
}

bool WriteSurfacePng(const Surface& surface, const std::string& path) {
    if (!surface.IsCreated()) return false;
    return platform::headless::WritePng(path, CaptureSurfaceFrame(surface));
}
