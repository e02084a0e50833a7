// Where the game's picture lies in a window or on the desktop.
#pragma once

namespace platform::detail {

// The picture's place and whole-number scale in an output area.
struct Viewport {
    int x = 0;
    int y = 0;
    int scale = 1;
};

// In full screen the picture takes the largest whole scale that fits and is
// centred; in a window it fills the width at the output's pixels per point
// (2 on a high-density display). An empty picture gives the identity.
Viewport FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight, bool fullScreen);

}  // namespace platform::detail
