// The movie calls: which file and script each number plays, with which
// flags, and the sound service and the Close item down only meanwhile.
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/movie_calls.h"
#include "tests/shell/sound_fixture.h"

namespace {

struct MovieCall {
    std::string movie;
    std::string script;  // empty: none
    int skippable;
    int lock;
    uint32_t soundFlags;  // during the movie
    bool closeEnabled;
};

std::vector<MovieCall>& Calls() {
    static std::vector<MovieCall> calls;
    return calls;
}

int RecordMovie(platform::WindowHandle, void*, const char* movie, const char* script, int skippable, int lock) {
    Calls().push_back({movie, script ? script : "", skippable, lock, GetSoundFlags(), IsCloseItemEnabled()});
    return 1;
}

class MovieCallsTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Calls().clear();
        SetPlayMovieFunction(RecordMovie);
        int w = 0, h = 0;
        platform::RegisterWindowClass("MovieTestMain", platform::DefWindowProc);
        platform::AdjustWindowSize(640, 480, true, true, &w, &h);
        window_ = platform::CreateTopWindow("MovieTestMain", "OrvaneⅢ", 0, 0, w, h);
        StartSound();
        PrepareMoviePaths();
    }
    void TearDown() override {
        SetPlayMovieFunction(nullptr);
        SoundTest::TearDown();
    }
    platform::WindowHandle window_ = nullptr;
};

TEST_F(MovieCallsTest, EachNumberPlaysItsFileAndScript) {
    struct Case {
        int n;
        const char* movie;
        const char* script;
        int lock;
    };
    const Case cases[] = {
        {3, "./MOVIE03.AVI", "./MOVIE03.QTS", 1},
        {1, "./MOVIE01.AVI", "./MOVIE01.QTS", 1},
        {8, "./MOVIE08.AVI", "./MOVIE08.QTS", 1},
        {10, "./MOVIE10.AVI", "", 0},
        {9, "./MOVIE09.AVI", "", 0},
        {0, "./MOVIE00.AVI", "", 0},
        {13, "./MOVIE13.AVI", "", 0},
        {14, "./PRESS.AVI", "", 0},
    };
    for (const Case& c : cases) {
        Calls().clear();
        EXPECT_EQ(ShowEventMovie(c.n, 0), 1);
        ASSERT_EQ(Calls().size(), 1u) << c.n;
        EXPECT_EQ(Calls()[0].movie, c.movie);
        EXPECT_EQ(Calls()[0].script, c.script);
        EXPECT_EQ(Calls()[0].skippable, 0);
        EXPECT_EQ(Calls()[0].lock, c.lock) << c.n;
    }
    Calls().clear();
    for (int n : {-1, 15, 99}) EXPECT_EQ(ShowEventMovie(n, 0), 1);
    EXPECT_TRUE(Calls().empty());
    // The table keeps its stored form, the drive character first.
    EXPECT_STREQ(MovieTable[14], ".\\PRESS.AVI");
    EXPECT_STREQ(MovieScriptTable[0], ".\\MOVIE01.QTS");
}

TEST_F(MovieCallsTest, SoundIsDownOnlyWhileAMoviePlays) {
    PlayCdTrack(18, 1);
    ASSERT_EQ(ShowMovie(0, 1), 1);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].movie, "./MOVIE00.AVI");
    EXPECT_EQ(Calls()[0].skippable, 1);
    EXPECT_EQ(Calls()[0].lock, 0);
    EXPECT_EQ(Calls()[0].soundFlags, 0u);
    EXPECT_FALSE(Calls()[0].closeEnabled);
    EXPECT_EQ(GetSoundFlags(), SOUND_CD_STARTED | SOUND_DEVICE_STARTED);
    EXPECT_TRUE(IsCloseItemEnabled());
    EXPECT_EQ(GameStateGetMusic(), 255u);  // the music that played is not restarted here
    EXPECT_EQ(GetCurrentMusic(), 0xFFFF);
}

TEST_F(MovieCallsTest, AMinimisedWindowPlaysNoMovie) {
    platform::ShowWindow(window_, platform::SW_MINIMIZE);
    EXPECT_EQ(ShowMovie(0, 1), 0);
    EXPECT_EQ(ShowEventMovie(10, 0), 1);
    EXPECT_TRUE(Calls().empty());
    ShowEventMovie(2, 0);  // the scripted path has no such test
    EXPECT_EQ(Calls().size(), 1u);
}

// A close while the item is greyed (a movie) keeps the window open and is
// asked again once the item is back, once.
TEST_F(MovieCallsTest, AGreyedCloseItemKeepsTheWindowOpenAndTheCloseForLater) {
    auto closesQueued = [this] {
        int closes = 0;
        platform::Message m;
        while (platform::PeekMessage(&m)) closes += m.message == platform::WM_CLOSE && m.window == window_;
        return closes;
    };
    closesQueued();
    EnableCloseItem(false);
    EXPECT_EQ(WindowProc(window_, platform::WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(platform::IsWindow(window_));
    EXPECT_EQ(closesQueued(), 0);
    EnableCloseItem(true);
    EXPECT_EQ(closesQueued(), 1);
    EnableCloseItem(false);
    EnableCloseItem(true);
    EXPECT_EQ(closesQueued(), 0);
}

}  // namespace
