#include "platform/sdl/picture_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::detail::FitPicture;

struct FitCase {
    int areaWidth, areaHeight;
    bool fullScreen;
    int scale, x, y;
};

// Full screen on any desktop: the largest whole scale that fits, centred.
TEST(PictureFit, FullScreenTakesTheLargestWholeScaleCentred) {
    const FitCase cases[] = {
        {1920, 1080, true, 2, 320, 60},   // 2x: 1280x960 with black bands
        {1366, 768, true, 1, 363, 144},   // no whole 2x fits 768 rows
        {1024, 768, true, 1, 192, 144},   //
        {640, 480, true, 1, 0, 0},        // the game's own mode
        {2560, 1440, true, 3, 320, 0},    //
        {3840, 2160, true, 4, 640, 120},  //
        {1280, 960, false, 2, 0, 0},      // a window on a high-density output
        {640, 480, false, 1, 0, 0},       //
    };
    for (const FitCase& c : cases) {
        const auto v = FitPicture(640, 480, c.areaWidth, c.areaHeight, c.fullScreen);
        EXPECT_EQ(v.scale, c.scale) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(v.x, c.x) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(v.y, c.y) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(PictureFit, AnEmptyPictureOrATinyAreaNeverScalesBelowOne) {
    EXPECT_EQ(FitPicture(0, 0, 1920, 1080, true).scale, 1);
    const auto v = FitPicture(640, 480, 320, 240, true);
    EXPECT_EQ(v.scale, 1);
    EXPECT_EQ(v.x, -160);  // the picture's middle stays in the middle
    EXPECT_EQ(v.y, -120);
}

}  // namespace
