#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "movie/vidlune.h"
#include "platform/glyph.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/fixtures/test_card.h"
#include "tools/datakit/movie_files.h"

namespace {

using namespace platform;

// What the parent window saw during the playback.
struct ParentLog {
    std::vector<int> playingAtCommand;
    int closes = 0;
};
ParentLog parentLog;

intptr_t ParentProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_COMMAND) {
        parentLog.playingAtCommand.push_back(IsPlayMovie());
        if (wParam == 2) CloseMovie(window, 1);
        if (wParam == 3) DestroyWindow(GetTopChildWindow(window));
        return 0;
    }
    if (message == WM_CLOSE) {
        ++parentLog.closes;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class PlayMovieTest : public MovieTempDir {
protected:
    void SetUp() override {
        MovieTempDir::SetUp();
        // A playback expands its script into "MovTemp0" of the current folder.
        if (home_.empty()) home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // Captures go to this test's folder too.
        captures_.emplace(dir_);
        AviSpec spec;  // 1 second: 10 frames and a tone
        ASSERT_TRUE(WriteTestAvi(Path("movie.avi"), spec));
        Fresh();
    }
    // A new platform with a parent window whose client area is the given size.
    void Fresh(int clientWidth = 640, int clientHeight = 480) {
        headless::Reset();
        parentLog = {};
        RegisterWindowClass("MovieTestParent", ParentProc);
        parent = MakeParent(clientWidth, clientHeight);
        SetSkipErrorAboutOpenDriver(VIDEO_ERROR_DEVICE_OPEN);
    }
    void TearDown() override {
        captures_.reset();
        std::filesystem::current_path(home_);
        MovieTempDir::TearDown();
    }

    static WindowHandle MakeParent(int clientWidth, int clientHeight) {
        int w = 0, h = 0;
        AdjustWindowSize(clientWidth, clientHeight, true, false, &w, &h);
        return CreateTopWindow("MovieTestParent", "movie test", 0, 0, w, h);
    }
    void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::LoadScript(text, &error)) << error;
    }
    int Play(const char* movie, const char* script, int skippable, int lock = 0) {
        return PlayMovie(parent, nullptr, movie, script, skippable, lock);
    }
    static std::vector<std::string> Boxes(std::string* caption = nullptr) {
        std::vector<std::string> texts;
        for (const auto& box : headless::MessageBoxes()) {
            texts.push_back(box.text);
            if (caption) *caption = box.caption;
        }
        return texts;
    }

    WindowHandle parent = nullptr;
    std::filesystem::path home_;
    std::optional<CapturesInto> captures_;
};

TEST_F(PlayMovieTest, PlaysToTheEnd) {
    Script("at 500\ncommand 1\n");
    EXPECT_EQ(IsPlayMovie(), 0);
    EXPECT_EQ(Play(Path("movie.avi").c_str(), nullptr, 1), 1);
    EXPECT_GE(GetTickCount(), 1000u);
    EXPECT_LT(GetTickCount(), 1400u);
    EXPECT_EQ(parentLog.playingAtCommand, std::vector<int>{1});
    EXPECT_EQ(IsPlayMovie(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(GetTopChildWindow(parent), nullptr);  // the movie window is gone
}

TEST_F(PlayMovieTest, SkippingAndClosing) {
    struct Case {
        const char* name;
        const char* script;
        int skippable;
        int result;
        bool early;
    };
    const Case cases[] = {
        {"click skips", "at 300\nclick 10 10\n", 1, 0, true},
        {"right click skips", "at 300\nclick 10 10 right\n", 1, 0, true},
        {"a key to the parent skips", "at 300\nkey 32\n", 1, 0, true},
        {"not skippable: the click does nothing", "at 300\nclick 10 10\n", 0, 1, false},
        {"CloseMovie ends even an unskippable movie", "at 400\ncommand 2\n", 0, 0, true},
        {"the movie window's destruction ends it", "at 400\ncommand 3\n", 0, 0, true},
    };
    for (const Case& c : cases) {
        Fresh();
        Script(c.script);
        EXPECT_EQ(Play(Path("movie.avi").c_str(), nullptr, c.skippable), c.result) << c.name;
        EXPECT_EQ(GetTickCount() < 1000u, c.early) << c.name;
        EXPECT_EQ(IsPlayMovie(), 0);
    }
}

// A lock holds the parent's close back until the movie has ended; the close is not lost.
TEST_F(PlayMovieTest, LockHoldsBackTheParentsCloseUntilTheEnd) {
    for (int lock : {0, 1}) {
        Fresh();
        Script("at 200\nclose\n");
        EXPECT_EQ(Play(Path("movie.avi").c_str(), nullptr, 0, lock), 1);
        EXPECT_EQ(parentLog.closes, lock ? 0 : 1) << lock;
        Message m;
        while (PeekMessage(&m)) DispatchMessage(m);
        EXPECT_EQ(parentLog.closes, 1) << lock;
    }
}

TEST_F(PlayMovieTest, BadMoviesGiveOneErrorBoxEachPlayback) {
    WriteText(Path("junk.avi"), std::string(3000, 'x'));
    std::vector<uint8_t> whole = ReadBytes(Path("movie.avi"));
    std::vector<uint8_t> head(whole.begin(), whole.begin() + 40);
    WriteBytes(Path("short.avi"), head);
    for (const char* name : {"missing.avi", "junk.avi", "short.avi"}) {
        Fresh();
        Script("at 3000\nkey 32\n");
        std::string caption;
        EXPECT_EQ(Play(Path(name).c_str(), nullptr, 0), 0) << name;
        EXPECT_LT(GetTickCount(), 100u) << name;
        EXPECT_EQ(Boxes(&caption), std::vector<std::string>{"Failed to try to open an AVI's file."}) << name;
        EXPECT_EQ(caption, "ERROR");
    }
    // A missing script and a missing movie in one playback: the first error only.
    Fresh();
    EXPECT_EQ(Play(Path("missing.avi").c_str(), Path("missing.QTS").c_str(), 1), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Failed to open the subtitles' file."});
    // The next playback shows its own first error again.
    EXPECT_EQ(Play(Path("missing.avi").c_str(), nullptr, 1), 0);
    EXPECT_EQ(Boxes().size(), 2u);

    // No parent window: no movie window either. The playback ends at once,
    // also when it is not skippable (the key would be ignored).
    for (int skippable : {1, 0}) {
        Fresh();
        Script("at 3000\nkey 32\n");
        EXPECT_EQ(PlayMovie(nullptr, nullptr, Path("movie.avi").c_str(), nullptr, skippable, 0), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Failed to create a window."});
        EXPECT_LT(GetTickCount(), 100u) << skippable;
    }
}

TEST_F(PlayMovieTest, MoviesCutShortPlayWhatTheyHave) {
    std::vector<uint8_t> whole = ReadBytes(Path("movie.avi"));
    WriteBytes(Path("cut.avi"), std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)));
    Script("at 5000\nclick 1 1\n");  // ends it should it not end by itself
    int result = Play(Path("cut.avi").c_str(), nullptr, 1);
    EXPECT_TRUE(result == 1 || Boxes().size() == 1u);
    EXPECT_EQ(IsPlayMovie(), 0);
}

TEST_F(PlayMovieTest, CorruptMoviesAreNoCrash) {
    // Runs of bytes overwritten across the headers, the pictures, the sound
    // and the index: each playback ends, with at most one box.
    const std::vector<uint8_t> whole = ReadBytes(Path("movie.avi"));
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (size_t at : {size_t(20), size_t(64), size_t(120), size_t(180), size_t(230), whole.size() / 3, whole.size() / 2,
                      whole.size() - 200, whole.size() - 40}) {
        for (const char* fill : {"zeros", "ones", "noise"}) {
            std::vector<uint8_t> bad = whole;
            for (size_t i = at; i < std::min(bad.size(), at + 24); ++i)
                bad[i] = fill[0] == 'z' ? 0x00 : fill[0] == 'o' ? 0xFF : uint8_t(next());
            WriteBytes(Path("bad.avi"), bad);
            Fresh();
            Script("at 3000\nclick 1 1\n");  // ends it should it not end by itself
            const int result = Play(Path("bad.avi").c_str(), nullptr, 1);
            EXPECT_TRUE(result == 0 || result == 1) << at << " " << fill;
            EXPECT_LE(Boxes().size(), 1u) << at << " " << fill;
            EXPECT_EQ(IsPlayMovie(), 0);
        }
    }
}

TEST_F(PlayMovieTest, SubtitledMovie) {
    ASSERT_TRUE(WriteSubtitleScript(Path("movie.QTS"),
                                    "#DisplayingRect(-320, 120, 640, 120)\r\nTime 2:\r\n"
                                    "Message(*, -150, \"\xD7\xD6\xC4\xBB\")\r\n"));
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("movie.QTS").c_str(), 1, 1), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Exists("MovTemp0"));

    // A script with errors: one box, the movie still plays.
    ASSERT_TRUE(WriteSubtitleScript(Path("bad.QTS"), "Bogus Time 3: Message(1, 2, nope)\r\n"));
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("bad.QTS").c_str(), 1), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"LINE 1: The identifier \"Bogus\" not found."});

    // A damaged script: no subtitles, no box.
    WriteText(Path("damaged.QTS"), "not compressed");
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("damaged.QTS").c_str(), 1), 1);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_FALSE(Exists("MovTemp0"));

    // A leftover temporary file: a box, and the file stays.
    WriteText("MovTemp0", "left over");
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("movie.QTS").c_str(), 1), 1);
    EXPECT_EQ(Boxes().back(), "Temporary file \"MovTemp0\" has already existed.");
    EXPECT_EQ(ReadBytes("MovTemp0").size(), 9u);
}

TEST_F(PlayMovieTest, VideoAndSubtitlesReachTheWindow) {
    ASSERT_TRUE(WriteSubtitleScript(Path("movie.QTS"),
                                    "#DisplayingRect(-320, 120, 640, 120)\r\nTime 2:\r\n"
                                    "Message(*, -150, \"\xD7\xD6\xC4\xBB\")\r\n"));
    const std::string capture = "vidlune_capture.png";
    Script("at 550\ncapture " + capture + "\n");
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("movie.QTS").c_str(), 1), 1);
    int w = 0, h = 0;
    std::vector<uint32_t> picture = ReadCapture(Path(capture), &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(picture[size_t(y) * 640 + size_t(x)]);
        return n;
    };
    auto white = [](uint32_t p) { return p == 0xFFFFFF; };
    auto lit = [](uint32_t p) { return p != 0; };
    // The 32 × 24 video in the middle shows frame 5 as it was written.
    const std::vector<uint32_t> frame5 = TestPatternFrame(AviSpec{}, 5);
    int same = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            same += picture[size_t(228 + y) * 640 + size_t(304 + x)] == frame5[size_t(y * 32 + x)];
    EXPECT_EQ(same, 32 * 24);
    // The subtitle: two 16-pixel characters centred at x 320, its top at y 390.
    if (platform::FontsAvailable()) {
        EXPECT_GT(count(304, 390, 336, 410, white), 20);
    }
    EXPECT_EQ(count(0, 390, 304, 410, lit) + count(336, 390, 640, 410, lit), 0);
    // Everything else is the black background.
    EXPECT_EQ(count(0, 0, 640, 228, lit), 0);
}

TEST_F(PlayMovieTest, DefaultDisplayRectStartsAtTheTextPoint) {
    // Underlined messages around the text point (320, 240), away from the
    // video: only what lies right of and below the point is shown.
    ASSERT_TRUE(WriteSubtitleScript(Path("movie.QTS"),
                                    "#FontUnderline(TRUE)\r\n"
                                    "Message(40, 30, \"ab\")\r\n"      // above: hidden
                                    "Message(-80, -30, \"cd\")\r\n"    // left: hidden
                                    "Message(40, -30, \"ef\")\r\n"     // right and below: shown
                                    "Message(-8, -60, \"gh\")\r\n"));  // across the point: its right half
    const std::string capture = "vidlune_capture.png";
    Script("at 550\ncapture " + capture + "\n");
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("movie.QTS").c_str(), 1), 1);
    EXPECT_TRUE(Boxes().empty());
    int w = 0, h = 0;
    std::vector<uint32_t> picture = ReadCapture(Path(capture), &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    auto lit = [&](int x0, int x1, int y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += picture[size_t(y) * 640 + size_t(x)] != 0;
        return n;
    };
    EXPECT_EQ(lit(360, 376, 240 - 30 + 19), 0);
    EXPECT_EQ(lit(240, 256, 240 + 30 + 19), 0);
    EXPECT_EQ(lit(360, 376, 240 + 30 + 19), 16);
    EXPECT_EQ(lit(312, 320, 240 + 60 + 19), 0);
    EXPECT_EQ(lit(320, 328, 240 + 60 + 19), 8);
}

TEST_F(PlayMovieTest, PastTheTimeLimitSubtitleTimeStaysZero) {
    // A small window keeps the six minutes of paints cheap. The message of
    // time 0 comes back once the limit is passed, with one box.
    ASSERT_TRUE(WriteSubtitleScript(Path("s.QTS"),
                                    "#WindowSize(256, 40) #FontUnderline(TRUE)\r\n"
                                    "Time 0: Message(0, 0, \"ab\")\r\n"));
    Fresh(256, 40);
    Script("at 200000\ncapture before.png\nat 365000\ncapture after.png\nat 365050\ncommand 2\n");
    EXPECT_EQ(Play(nullptr, Path("s.QTS").c_str(), 0), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Out of movie count."});
    for (const char* name : {"before.png", "after.png"}) {
        int w = 0, h = 0;
        std::vector<uint32_t> picture = ReadCapture(Path(name), &w, &h);
        ASSERT_EQ(w, 256);
        ASSERT_EQ(h, 40);
        const bool shown = picture[size_t(39) * 256 + 128] == 0xFFFFFF;  // the underline under the text point
        EXPECT_EQ(shown, std::string(name) == "after.png") << name;
    }
}

// The time check fires on the tick whose time reaches 3,600 tenths: a movie
// closed just before it shows no box, one closed just after shows one.
TEST_F(PlayMovieTest, TheTimeLimitIsReachedAtThirtySixHundredTenths) {
    ASSERT_TRUE(WriteSubtitleScript(Path("s.QTS"), "#WindowSize(16, 16)\r\nTime 0: Message(0, 0, \"a\")\r\n"));
    const struct {
        const char* close;
        size_t boxes;
    } cases[] = {{"at 359950\ncommand 2\n", 0}, {"at 360050\ncommand 2\n", 1}};
    for (const auto& c : cases) {
        Fresh(16, 16);
        Script(c.close);
        EXPECT_EQ(Play(nullptr, Path("s.QTS").c_str(), 0), 0);
        EXPECT_EQ(Boxes().size(), c.boxes) << c.close;
    }
}

TEST_F(PlayMovieTest, SubtitlesAloneRunUntilClosed) {
    ASSERT_TRUE(WriteSubtitleScript(Path("s.QTS"), "#WindowSize(200, 0)\r\nMessage(0, 0, \"a\")\r\n"));
    Fresh(600, 500);
    Script("at 2500\ncommand 2\n");
    EXPECT_EQ(Play(nullptr, Path("s.QTS").c_str(), 0), 0);
    EXPECT_GE(GetTickCount(), 2500u);
    // An area width below 256 is 640, a height of 0 is 480: the parent grows to fit.
    int w = 0, h = 0;
    GetClientSize(parent, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(PlayMovieTest, ExtremeScriptValuesAreNoCrash) {
    // Every number at the ends of the 32-bit range: sums wrap, nothing breaks.
    ASSERT_TRUE(WriteSubtitleScript(
        Path("s.QTS"),
        "#Font(\"x\", 2147483647, -2147483648) #AbsoluteTextPoint(2147483647, -2147483648)\r\n"
        "#DisplayingRect(2147483647, 2147483647, -2147483648, 2147483647)\r\n"
        "#DisplayingRect2(-2147483648, -2147483648, 2147483647, -2147483648)\r\n"
        "ScrollX(TRUE, TRUE) ScrollY(TRUE, TRUE) ScrollXTime(0, -2147483648) ScrollYTime(2147483647, 0)\r\n"
        "AdjustCenteringPoint(2147483647, 2147483647) DisplayingTime(2147483647) FlashMessageTime(2147483647)\r\n"
        "#FontEscapement(-2147483648)\r\n"
        "Time 0: Message(*, 2147483647, \"a\\&<b\\&>c\\&*d\\&9e\\nf\")\r\n"
        "Time 2147483647: Message(-2147483648, -2147483648, \"\xD7\xD6\")\r\n"
        "Time 0: Message(+, 0, \"g\") MessageT(2147483647, 99999999999, -99999999999, \"h\")\r\n"));
    Script("at 400\ncommand 2\n");
    EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("s.QTS").c_str(), 0), 0);
    EXPECT_LE(Boxes().size(), 1u);
}

// A window system bounds a window's size and clips a window placed anywhere.
TEST_F(PlayMovieTest, AHugeWindowSizeAndAFarVideoAreNoCrash) {
    for (const char* script : {"#WindowSize(100000, 100000)\r\nMessage(0, 0, \"a\")\r\n",
                               "#AdjustMovieWindowPoint(2147483647, -2147483648)\r\nMessage(0, 0, \"a\")\r\n"}) {
        SCOPED_TRACE(script);
        Fresh();
        ASSERT_TRUE(WriteSubtitleScript(Path("s.QTS"), script));
        Script("at 300\ncommand 2\n");
        EXPECT_EQ(Play(Path("movie.avi").c_str(), Path("s.QTS").c_str(), 0), 0);
        EXPECT_EQ(IsPlayMovie(), 0);
    }
}

TEST_F(PlayMovieTest, DriverErrors) {
    uint32_t id = 0;
    ASSERT_EQ(OpenVideoDriver(&id), 0u);  // as the program does at start-up
    EXPECT_EQ(Play(Path("movie.avi").c_str(), nullptr, 1), 1);
    EXPECT_TRUE(Boxes().empty());  // 265 is skipped

    ASSERT_EQ(OpenVideoDriver(&id), 0u);
    SetSkipErrorAboutOpenDriver(0);
    EXPECT_EQ(Play(Path("movie.avi").c_str(), nullptr, 1), 1);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "Failed to open the AVI's driver.");
    EXPECT_EQ(headless::MessageBoxes()[0].text, "The video device is already open.");
    EXPECT_EQ(CloseMovie(parent, 1), 0);  // no movie window now
}

}  // namespace
