#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "movie/error_box.h"
#include "movie/script_coder.h"
#include "movie/subtitle_script.h"
#include "movie/vidlune.h"
#include "platform/glyph.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/movie_files.h"
#include "tools/datakit/movies.h"

namespace {

using MovieDataSetTest = MovieTempDir;

TEST_F(MovieDataSetTest, EveryMovieOpensAndEveryScriptParsesCleanly) {
    ASSERT_TRUE(WriteMovieDataSet(dir_.string()));
    platform::headless::Reset();
    ResetFirstErrorBox();
    platform::RegisterWindowClass("DataSetWindow", platform::DefWindowProc);
    platform::WindowHandle window = platform::CreateTopWindow("DataSetWindow", "data", 0, 0, 660, 520);
    for (int n = 0; n <= 14; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, n == 14 ? "PRESS.AVI" : "MOVIE%02d.AVI", n);
        platform::Video video = nullptr;
        ASSERT_EQ(platform::OpenVideo(Path(name).c_str(), window, &video), 0u) << name;
        int w = 0, h = 0;
        platform::GetVideoSize(video, &w, &h);
        EXPECT_EQ(w, 160) << name;
        EXPECT_EQ(h, 120) << name;
        EXPECT_TRUE(platform::VideoHasAudio(video)) << name;
        platform::PlaceVideo(video, 0, 0, w, h);
        ASSERT_EQ(platform::PlayVideo(video, window), 0u);
        platform::Message m{};
        while (platform::GetTickCount() < 60000 && platform::GetMessage(&m) && m.message != platform::MM_MCINOTIFY)
            platform::DispatchMessage(m);
        EXPECT_EQ(m.message, platform::MM_MCINOTIFY) << name;
        EXPECT_EQ(platform::VideoFramesShown(video), 20) << name;
        platform::CloseVideo(video);
    }
    for (int n = 1; n <= 8; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "MOVIE%02d.QTS", n);
        ASSERT_EQ(ScriptCoder::Decode(Path(name).c_str(), Path("plain.txt").c_str()), 1) << name;
        SubtitleScript script;
        MovieSettings settings;
        script.Read(Path("plain.txt").c_str(), &settings, nullptr);
        EXPECT_EQ(script.Messages().size(), 2u) << name;
    }
    EXPECT_TRUE(platform::headless::MessageBoxes().empty());
}

TEST_F(MovieDataSetTest, AGeneratedMoviePlaysWithItsSubtitles) {
    ASSERT_TRUE(WriteMovieDataSet(dir_.string()));
    InFolder here(dir_);  // the playback's temporary file goes here
    CapturesInto captures(dir_);
    platform::headless::Reset();
    platform::RegisterWindowClass("DataSetWindow", platform::DefWindowProc);
    int w = 0, h = 0;
    platform::AdjustWindowSize(640, 480, true, false, &w, &h);
    platform::WindowHandle parent = platform::CreateTopWindow("DataSetWindow", "data", 0, 0, w, h);
    SetSkipErrorAboutOpenDriver(platform::VIDEO_ERROR_DEVICE_OPEN);
    ASSERT_TRUE(platform::headless::LoadScript("at 550\ncapture look.png\n"));

    EXPECT_EQ(PlayMovie(parent, nullptr, "MOVIE01.AVI", "MOVIE01.QTS", 1, 0), 1);
    EXPECT_GE(platform::GetTickCount(), 2000u);
    EXPECT_TRUE(platform::headless::MessageBoxes().empty());
    EXPECT_FALSE(Exists("MovTemp0"));

    std::vector<uint32_t> picture = ReadCapture(Path("look.png"), &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // Frame 5 of the movie (Video 1, 15-bit colour) in the middle of the window.
    AviSpec spec;
    spec.width = 160;
    spec.height = 120;
    spec.seed = 1;
    const std::vector<uint32_t> frame = TestPatternFrame(spec, 5);
    int worst = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint32_t got = picture[size_t(180 + y) * 640 + size_t(240 + x)], want = frame[size_t(y * 160 + x)];
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)));
        }
    EXPECT_LE(worst, 8);
    // The first subtitle, centred under the video with its top at y 390.
    if (platform::FontsAvailable()) {
        int white = 0, left = 640, right = 0;
        for (int y = 390; y < 410; ++y)
            for (int x = 0; x < 640; ++x)
                if (picture[size_t(y) * 640 + size_t(x)] == 0xFFFFFF)
                    ++white, left = std::min(left, x), right = std::max(right, x);
        EXPECT_GT(white, 40);
        EXPECT_NEAR((left + right) / 2, 320, 8);
    }
}

}  // namespace
