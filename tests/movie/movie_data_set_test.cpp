// The data set's movies as the library plays them: every movie to its end,
// its frames decoded, its cards and its subtitles drawn at their times.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "movie/error_box.h"
#include "movie/subtitle_script.h"
#include "movie/vidlune.h"
#include "platform/glyph.h"
#include "platform/headless.h"
#include "platform/headless/drawn_text.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/movie/drawn_words.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/movie_scenes.h"
#include "tools/datakit/movies.h"
#include "tools/datakit/palette_file.h"

namespace {

using datakit::MovieContent;
using datakit::MovieShot;
using datakit::ShotKind;

// The movie's picture in the middle of the 640 x 480 window.
constexpr int kVideoLeft = (640 - datakit::kMovieWidth) / 2, kVideoTop = (480 - datakit::kMovieHeight) / 2;

std::string Name(const MovieContent& m, const char* extension) { return m.name + extension; }

// Each test starts with the whole data set freshly written to its own temporary folder. A failed
// assertion in SetUp keeps the test body from running, so the tests can rely on movies_ and the
// written files.
class MovieDataSetTest : public MovieTempDir {
protected:
    void SetUp() override {
        MovieTempDir::SetUp();
        std::string error;
        ASSERT_TRUE(datakit::ReadMovieContents(&movies_, &error)) << error;
        ASSERT_TRUE(datakit::WriteMovieDataSet(dir_.string(), &error)) << error;
        platform::headless::Reset();
        ResetFirstErrorBox();
        platform::RegisterWindowClass("DataSetWindow", platform::DefWindowProc);
        int w = 0, h = 0;
        // Turns the client size into the outer window size, so that the drawing area itself is 640
        // x 480 inside the frame.
        platform::AdjustWindowSize(640, 480, true, false, &w, &h);
        window_ = platform::CreateTopWindow("DataSetWindow", "data", 0, 0, w, h);
    }

    std::vector<MovieContent> movies_;
    // Used by the test that drives the video directly; the capture test makes a new parent for
    // each movie after its own Reset.
    platform::WindowHandle window_ = nullptr;
};

TEST_F(MovieDataSetTest, EveryMoviePlaysToItsEndAsLongAsItsShots) {
    ASSERT_EQ(movies_.size(), 15u);
    for (const MovieContent& m : movies_) {
        EXPECT_GE(m.Tenths(), datakit::kShortestMovie) << m.name;
        platform::Video video = nullptr;
        ASSERT_EQ(platform::OpenVideo(Path(Name(m, ".AVI")).c_str(), window_, &video), 0u) << m.name;
        int w = 0, h = 0;
        platform::GetVideoSize(video, &w, &h);
        EXPECT_EQ(w, datakit::kMovieWidth) << m.name;
        EXPECT_EQ(h, datakit::kMovieHeight) << m.name;
        EXPECT_TRUE(platform::VideoHasAudio(video)) << m.name;
        platform::PlaceVideo(video, 0, 0, w, h);
        // The clock runs on from one movie to the next here, so each length is measured from its
        // own start.
        const uint32_t start = platform::GetTickCount();
        ASSERT_EQ(platform::PlayVideo(video, window_), 0u);
        platform::Message msg{};
        // The end notice leaves the loop undispatched, so msg still holds it for the check below.
        // A movie that never ends stops the loop after 120,000 ms with some other message in msg,
        // and that check fails.
        while (platform::GetTickCount() - start < 120000 && platform::GetMessage(&msg) &&
               msg.message != platform::MM_MCINOTIFY)
            platform::DispatchMessage(msg);
        EXPECT_EQ(msg.message, platform::MM_MCINOTIFY) << m.name;
        // One frame stands for one tenth of a second: a movie of 100 tenths shows 100 frames and
        // takes about 10,000 ms, give or take 400.
        EXPECT_EQ(platform::VideoFramesShown(video), m.Tenths()) << m.name;
        EXPECT_NEAR(double(platform::GetTickCount() - start), m.Tenths() * 100.0, 400) << m.name;
        platform::CloseVideo(video);
        // The names compare as text, which follows their numbers because these have two digits. A
        // script file must exist for these eight names and for no other.
        EXPECT_EQ(Exists(Path(Name(m, ".QTS"))), m.name >= "MOVIE01" && m.name <= "MOVIE08") << m.name;
    }
    EXPECT_TRUE(platform::headless::MessageBoxes().empty());
}

// Each subtitle is drawn below the picture in the middle of its time, and
// each card's words in the picture in the middle of its shot.
TEST_F(MovieDataSetTest, EachMovieShowsItsCardsAndSubtitlesAtTheirTimes) {
    if (!platform::FontsAvailable()) GTEST_SKIP() << "no fonts to draw the words with";
    InFolder here(dir_);  // the playback's temporary file goes here
    CapturesInto captures(dir_);
    SetSkipErrorAboutOpenDriver(platform::VIDEO_ERROR_DEVICE_OPEN);
    // With bytes in the order blue, red, green, colour 2 has its blue at 6, red at 7 and green at
    // 8; colourOf packs them as 0xRRGGBB to compare with a capture's pixels.
    const std::array<uint8_t, datakit::kPaletteBytes> palette = datakit::PaletteTable(53);  // blue, red, green
    const auto colourOf = [&](uint8_t c) {
        return uint32_t(palette[c * 3 + 1]) << 16 | uint32_t(palette[c * 3 + 2]) << 8 | palette[c * 3];
    };
    int checked = 0;
    for (const MovieContent& m : movies_) {
        // One expectation: these words, at this scale and colour, with their top left corner
        // inside the area at this tenth of the movie.
        struct Look {
            int tenth;
            std::string words;
            int scale;
            uint32_t colour;
            platform::headless::Area area;
        };
        std::vector<Look> looks;
        // The tenth at which the current shot starts. It advances past shots of every kind, so a
        // 30-tenth card after shots of 30 and 40 tenths is looked at in tenth 70 + 15 = 85.
        int at = 0;
        for (const MovieShot& s : m.shots) {
            // A card's first line is its title, at double scale in gold; the lines after it are
            // plain size in cream.
            if (s.kind == ShotKind::kCard)
                for (size_t i = 0; i < s.lines.size(); ++i)
                    looks.push_back({at + s.tenths / 2,
                                     s.lines[i],
                                     i ? 1 : 2,
                                     colourOf(i ? datakit::colour::kCream : datakit::colour::kGold),
                                     {kVideoLeft, kVideoTop, datakit::kMovieWidth, datakit::kMovieHeight}});
            at += s.tenths;
        }
        for (const datakit::MovieSubtitle& s : m.subtitles) {
            // Only a mark at the very start counts; it overrides the subtitle's own colour.
            const bool yellow = s.text.rfind("\\&LY", 0) == 0;
            looks.push_back({(s.start + s.end) / 2,
                             SubtitleWords(s.text),
                             1,
                             yellow ? 0xFFFF80u : ColorToPixel(s.color),
                             {0, 360, 640, 120}});
        }
        // Puts the script's steps in time order. It must come before the numbering below, since
        // the index ties look N to its capture file.
        std::sort(looks.begin(), looks.end(), [](const Look& a, const Look& b) { return a.tenth < b.tenth; });
        std::string steps;
        // Tenths become milliseconds: a subtitle from 40 to 90 is looked at in tenth 65, at 6500.
        for (size_t i = 0; i < looks.size(); ++i)
            steps += "at " + std::to_string(looks[i].tenth * 100) + "\ncapture look" + std::to_string(i) + ".png\n";
        // Restarts the clock, so the script's times count from this movie's start, and drops
        // earlier boxes. The window class and parent have to be made again after it.
        platform::headless::Reset();
        ResetFirstErrorBox();
        platform::RegisterWindowClass("DataSetWindow", platform::DefWindowProc);
        int w = 0, h = 0;
        platform::AdjustWindowSize(640, 480, true, false, &w, &h);
        platform::WindowHandle parent = platform::CreateTopWindow("DataSetWindow", "data", 0, 0, w, h);
        std::string why;
        ASSERT_TRUE(platform::headless::LoadScript(steps, &why)) << why;
        const std::string avi = Name(m, ".AVI"), qts = Name(m, ".QTS");
        // The result 1 means played to the end; a movie without a script gets a null name instead
        // of a missing file, which would raise a box.
        EXPECT_EQ(PlayMovie(parent, nullptr, avi.c_str(), m.script.empty() ? nullptr : qts.c_str(), 0, 0), 1) << m.name;
        EXPECT_TRUE(platform::headless::MessageBoxes().empty()) << m.name;
        // The next movie reuses the names look0.png onwards, so the captures are read before it
        // plays.
        for (size_t i = 0; i < looks.size(); ++i) {
            const std::vector<uint32_t> picture = ReadCapture(Path("look" + std::to_string(i) + ".png"), &w, &h);
            // The lookup below steps 640 pixels a row and relies on this width.
            ASSERT_EQ(w, 640) << m.name;
            const auto colour = [&](int x, int y) { return picture[size_t(y) * 640 + size_t(x)]; };
            uint32_t ink = 0;
            EXPECT_TRUE(WordsDrawn(colour, looks[i].words, looks[i].scale, looks[i].area, &ink))
                << m.name << " at tenth " << looks[i].tenth << ": " << i;
            EXPECT_EQ(ink, looks[i].colour) << m.name << " at tenth " << looks[i].tenth;
            ++checked;
        }
    }
    // Keeps the test from passing with hardly any words looked for.
    EXPECT_GT(checked, 40);
}

// Every shot shows a picture of its own: the middle frames of a movie's
// shots differ, and none is a plain colour.
TEST_F(MovieDataSetTest, NoTwoShotsAlike) {
    for (const MovieContent& m : movies_) {
        const PalettedMovie movie = datakit::ShootMovie(m);
        // Guards the frame index below: the shots' tenths add up to the frame count, so every
        // middle lies inside.
        ASSERT_EQ(int(movie.frames.size()), m.Tenths()) << m.name;
        std::vector<std::vector<uint8_t>> middles;
        int at = 0;
        for (const MovieShot& s : m.shots) {
            const std::vector<uint8_t>& middle = movie.frames[size_t(at + s.tenths / 2)].pixels;
            // Compared with the earlier shots of the same movie only; different movies may share a
            // picture.
            EXPECT_EQ(std::count(middles.begin(), middles.end(), middle), 0) << m.name << " at tenth " << at;
            // More than 200 pixels must differ from the top left one, so a few stray dots on a
            // plain ground do not pass.
            EXPECT_GT(std::count_if(middle.begin(), middle.end(), [&](uint8_t p) { return p != middle[0]; }), 200)
                << m.name << " at tenth " << at;
            middles.push_back(middle);
            at += s.tenths;
        }
    }
}

}  // namespace
