// Pictures of a surface: its visible 8-bit pixels with the colour table they
// are shown through, for tests and for a person looking at a frame.
#pragma once

#include <string>

#include "platform/headless.h"

class Surface;

// The visible area of the surface (empty for a surface without pixels).
platform::headless::Frame CaptureSurfaceFrame(const Surface& surface);

// Writes the visible area as a PNG file; false when there is nothing to
// write or the file cannot be written.
bool WriteSurfacePng(const Surface& surface, const std::string& path);
