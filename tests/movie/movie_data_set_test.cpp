#include <cstdio>
#include <string>

#include "movie/error_box.h"
#include "movie/script_coder.h"
#include "movie/subtitle_script.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/movie_fixtures.h"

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
        EXPECT_TRUE(platform::VideoHasAudio(video)) << name;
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

}  // namespace
