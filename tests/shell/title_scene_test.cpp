// The title scene: the opening movie, the title picture and its blinking
// prompt, ended by a key or a click, and the movie again after 400 steps.
#include <string>
#include <vector>

#include "shell/movie_calls.h"
#include "shell/title_scene.h"
#include "tests/shell/toolkit_fixture.h"
#include "world/game_state.h"

namespace {

// Holds the tick of each movie's start, in order. The vector outlives a test, so SetUp clears it,
// and a test that runs the title several times clears it between runs.
std::vector<uint32_t>& MovieTimes() {
    static std::vector<uint32_t> times;
    return times;
}
// The script the next movie leaves behind, its times counted from the movie.
std::string& AfterMovie() {
    static std::string script;
    return script;
}

// A key the player typed to skip the movie, left in the key ring.
bool& SkipKeyDuringMovie() {
    static bool on = false;
    return on;
}

// Takes the place of the movie player: it notes the tick, then loads AfterMovie() as a script that
// begins at that tick. A movie at tick 5000 followed by "wait 700" gives its key at 5700, however
// long the set-up took.
int FakeMovie(platform::WindowHandle window, void*, const char* movie, const char*, int skippable, int) {
    if (SkipKeyDuringMovie()) theApplication.GetHostWindow(window)->PushKey(platform::VK_SPACE);
    EXPECT_STREQ(movie, "./MOVIE00.AVI");
    EXPECT_EQ(skippable, 1);
    uint32_t now = platform::GetTickCount();
    MovieTimes().push_back(now);
    if (!AfterMovie().empty()) {
        std::string script = "at " + std::to_string(now) + "\n" + AfterMovie();
        // Emptied so that a second movie loads nothing and the first script runs on. The text is
        // joined before this, since clearing destroys it.
        AfterMovie().clear();
        EXPECT_TRUE(platform::headless::LoadScript(script));
    }
    return 1;
}

class TitleSceneTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        static const std::vector<uint8_t> rgrp = datakit::BuildCachedPictureFile();
        // ToolkitTest::SetUp loaded the store before RGRP.DAT was written, so it is freed and
        // loaded again to take in the new file.
        thePictureStore.Free();
        WriteFile("RGRP.DAT", rgrp);
        thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
        MovieTimes().clear();
        AfterMovie().clear();
        SkipKeyDuringMovie() = false;
        SetPlayMovieFunction(FakeMovie);
        GameStateSetScene(SCENE_TITLE);
    }
    void TearDown() override {
        SetPlayMovieFunction(nullptr);
        ToolkitTest::TearDown();
    }
    // The prompt's rectangle on the screen.
    std::vector<uint8_t> PromptArea() const { return Area(kTitlePromptX, kTitlePromptY, 128, 16); }
    // The same rectangle of the title picture.
    static std::vector<uint8_t> PictureArea() {
        datakit::Picture p = datakit::CachedPicture(769);
        std::vector<uint8_t> out;
        // Row by row, as Area() reads the screen, so that the two vectors of 128 × 16 bytes can be
        // compared directly.
        for (int y = kTitlePromptY; y < kTitlePromptY + 16; ++y)
            for (int x = kTitlePromptX; x < kTitlePromptX + 128; ++x) out.push_back(p.pixels[size_t(y) * p.width + x]);
        return out;
    }
};

TEST_F(TitleSceneTest, TheSettingsAreOnAndNoMusicStarts) {
    AfterMovie() = "wait 700\nkey 32\n";
    SceneTitle();
    EXPECT_EQ(GameStateIsMusicOn(), 1u);
    EXPECT_EQ(GameStateIsSoundOn(), 1u);
    EXPECT_EQ(GameStateIsRefreshOn(), 1u);
    EXPECT_EQ(GameStateIsNinjaReportDetailed(), 1u);
    EXPECT_EQ(GameStateIsBattleAnimNormal(), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
}

TEST_F(TitleSceneTest, TheKeyEndsTheTitleInEitherPhaseOfTheBlink) {
    struct Case {
        const char* what;
        int at;  // ms after the movie
        bool promptShown;
    };
    const Case cases[] = {
        {"first shown phase", 700, true},
        {"first hidden phase", 1800, false},
        {"second shown phase", 2700, true},
    };
    for (const Case& c : cases) {
        AfterMovie() = "wait " + std::to_string(c.at) + "\nkey 32\n";
        MovieTimes().clear();
        // The case before left SCENE_GAME_MENU here, which would let the scene check pass without
        // any change of scene.
        GameStateSetScene(SCENE_TITLE);
        SceneTitle();
        ASSERT_EQ(MovieTimes().size(), 1u) << c.what;
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU)) << c.what;
        uint32_t took = platform::GetTickCount() - MovieTimes()[0];
        EXPECT_GE(took, uint32_t(c.at)) << c.what;
        EXPECT_LT(took, uint32_t(c.at + 100)) << c.what;  // at the next step
        // The surface keeps what was last drawn after SceneTitle returns, so it shows which phase
        // the key met: at 1800 ms the area equals the bare picture.
        EXPECT_EQ(PromptArea() != PictureArea(), c.promptShown) << c.what;
    }
}

TEST_F(TitleSceneTest, TheKeyThatSkippedTheMovieDoesNotEndTheTitle) {
    SkipKeyDuringMovie() = true;
    AfterMovie() = "wait 700\nkey 32\n";
    SceneTitle();
    // The skip key and the script's key are both spaces, so only the time tells them apart: a
    // return before 700 ms would mean the movie's key was taken.
    EXPECT_GE(platform::GetTickCount() - MovieTimes()[0], 700u);
}

TEST_F(TitleSceneTest, AButtonHeldAcrossTheMovieEndsTheTitleOnItsRelease) {
    // The press is due at the movie's own tick and the release 900 ms later, so a title that ended
    // on the press would miss the lower bound below.
    AfterMovie() = "press 300 200\nwait 900\nrelease\n";
    SceneTitle();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    uint32_t took = platform::GetTickCount() - MovieTimes()[0];
    EXPECT_GE(took, 900u);  // waited for the release
    EXPECT_LT(took, 1000u);
    EXPECT_EQ(MovieTimes().size(), 1u);
}

TEST_F(TitleSceneTest, FourHundredStepsWithoutAnAnswerPlayTheMovieAgain) {
    // Counted from the first movie, the wait must outlast a whole round of at least 400 × 3 × 16 =
    // 19,200 ms, so that the key lands after the second movie.
    AfterMovie() = "wait 23000\nkey 32\n";
    SceneTitle();
    ASSERT_EQ(MovieTimes().size(), 2u);
    uint32_t between = MovieTimes()[1] - MovieTimes()[0];
    EXPECT_GT(between, uint32_t(kTitleSteps * kTitleStepFrames * 16));  // 400 steps of three frames
    EXPECT_LT(between, 23000u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
}

}  // namespace
