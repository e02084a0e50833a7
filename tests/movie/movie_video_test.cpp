#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/movie_fixtures.h"

namespace {

using namespace platform;

intptr_t PlainProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

using VideoTest = MovieTempDir;

// Pumps until the end notice reaches `window`; its wParam, or 0 after `limit` ms.
uintptr_t PumpUntilNotice(WindowHandle window, uint32_t limit) {
    Message m;
    while (GetTickCount() < limit && GetMessage(&m)) {
        if (m.window == window && m.message == MM_MCINOTIFY) return m.wParam;
        DispatchMessage(m);
    }
    return 0;
}

TEST_F(VideoTest, PlaysEveryFrameOnTimeAndNotifiesWhenPictureAndSoundAreDone) {
    headless::Reset();
    RegisterWindowClass("VideoTestWindow", PlainProc);
    WindowHandle window = CreateTopWindow("VideoTestWindow", "video", 0, 0, 400, 300);
    struct Case {
        int frames, fps, rate;
        uint32_t endMs;
        int extraSound = 0;
    };
    // The last: the sound goes on for half a second after the last picture.
    for (const Case& c :
         {Case{10, 10, 8000, 1000}, Case{5, 5, 0, 1000}, Case{3, 20, 11025, 150}, Case{5, 10, 8000, 1000, 5}}) {
        AviSpec spec;
        spec.width = 48;
        spec.height = 36;
        spec.frames = c.frames;
        spec.framesPerSecond = c.fps;
        spec.sampleRate = c.rate;
        spec.extraSoundFrames = c.extraSound;
        ASSERT_TRUE(WriteTestAvi(Path("v.avi"), spec));
        Video video = nullptr;
        ASSERT_EQ(OpenVideo(Path("v.avi").c_str(), window, &video), 0u);
        int w = 0, h = 0;
        GetVideoSize(video, &w, &h);
        EXPECT_EQ(w, 48);
        EXPECT_EQ(h, 36);
        EXPECT_EQ(VideoHasAudio(video), c.rate > 0);
        PlaceVideo(video, 10, 20, w, h);
        const uint32_t start = GetTickCount();
        ASSERT_EQ(PlayVideo(video, window), 0u);
        EXPECT_EQ(PumpUntilNotice(window, start + 5000), MCI_NOTIFY_SUCCESSFUL);
        const uint32_t took = GetTickCount() - start;
        EXPECT_GE(took, c.endMs);
        EXPECT_LT(took, c.endMs + 100);
        EXPECT_EQ(VideoFramesShown(video), c.frames);
        CloseVideo(video);
    }
}

TEST_F(VideoTest, ErrorsAndTheDriver) {
    headless::Reset();
    RegisterWindowClass("VideoTestWindow", PlainProc);
    WindowHandle window = CreateTopWindow("VideoTestWindow", "video", 0, 0, 400, 300);
    Video video = nullptr;
    EXPECT_EQ(OpenVideo(Path("none.avi").c_str(), window, &video), VIDEO_ERROR_FILE_NOT_FOUND);
    WriteText(Path("text.avi"), "RIFF....AVI nothing here");
    EXPECT_EQ(OpenVideo(Path("text.avi").c_str(), window, &video), VIDEO_ERROR_INVALID_FILE);
    EXPECT_EQ(video, nullptr);

    uint32_t id = 0;
    ASSERT_EQ(OpenVideoDriver(&id), 0u);
    EXPECT_EQ(GetVideoDriverId(), id);
    EXPECT_EQ(OpenVideoDriver(nullptr), VIDEO_ERROR_DEVICE_OPEN);
    EXPECT_EQ(CloseVideoDriver(id + 7), VIDEO_ERROR_INVALID_DEVICE_ID);
    EXPECT_EQ(CloseVideoDriver(id), 0u);
    EXPECT_EQ(GetVideoDriverId(), 0u);

    char text[129];
    EXPECT_TRUE(VideoErrorText(VIDEO_ERROR_DEVICE_OPEN, text, sizeof text));
    EXPECT_STRNE(text, "");
    EXPECT_FALSE(VideoErrorText(12345, text, sizeof text));
    EXPECT_STREQ(text, "");
}

}  // namespace
