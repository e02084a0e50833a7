/*
 * Scales by whole-number division, then halves the leftover space for the offsets.
 */
#include "platform/sdl/picture_fit.h"

#include <algorithm>

namespace platform::detail {

Viewport FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight, bool fullScreen) {
    Viewport v;
    if (pictureWidth <= 0 || pictureHeight <= 0) return v;
    // A 640x480 picture on 1920x1080: min(3, 2) gives 2.
    if (fullScreen)
        v.scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
    else
        v.scale = std::max(1, areaWidth / pictureWidth);
    // Negative when the picture overflows at scale 1: 800 in 640 gives -80.
    v.x = (areaWidth - pictureWidth * v.scale) / 2;
    v.y = (areaHeight - pictureHeight * v.scale) / 2;
    return v;
}

}  // namespace platform::detail
