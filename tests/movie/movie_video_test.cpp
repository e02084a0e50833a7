/*
 * Generates small AVI files, plays them in a headless window and checks timing, frame counts,
 * pixels and error codes. A playback needs a registered window class and a window first; then the
 * movie is opened, placed, played, pumped until its end notice arrives and closed. The pump drives
 * everything between start and notice, so a test that skipped it would see no end. The remaining
 * checks cover files cut short, files that are no movie, and the opening and closing of the video
 * driver.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/fixtures/test_card.h"
#include "tools/datakit/movie_files.h"

namespace {

using namespace platform;

// Has no handling of its own: the end notice is picked out of the queue by PumpUntilNotice before
// it would be dispatched here.
intptr_t PlainProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

using VideoTest = MovieTempDir;

// Pumps until the end notice reaches `window`; its wParam, or 0 after `limit` ms.
uintptr_t PumpUntilNotice(WindowHandle window, uint32_t limit) {
    // The limit is compared with the tick count itself, not with the time spent here, so callers
    // add their allowance to the present tick. It is looked at once per message. A false
    // GetMessage also ends the wait with 0.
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
        // A rate of 0 makes a movie without sound. The end time follows from frames over rate: 3
        // frames at 20 a second last 150 ms.
        int frames, fps, rate;
        uint32_t endMs;
        // Counted in frame lengths: 5 pictures at 10 a second last 500 ms, and 5 more lengths of
        // sound move the end to 1000 ms.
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
        // All cases share one window and one reset, so the clock runs on between them and only the
        // difference counts.
        const uint32_t start = GetTickCount();
        ASSERT_EQ(PlayVideo(video, window), 0u);
        EXPECT_EQ(PumpUntilNotice(window, start + 5000), MCI_NOTIFY_SUCCESSFUL);
        const uint32_t took = GetTickCount() - start;
        EXPECT_GE(took, c.endMs);
        EXPECT_LT(took, c.endMs + 100);
        // Sound that outlasts the picture must not add to the count: the last case still shows 5.
        EXPECT_EQ(VideoFramesShown(video), c.frames);
        CloseVideo(video);
    }
}

// Plays `path` in a window to its end notice; false when no notice came.
bool PlayToTheEnd(const std::string& path, WindowHandle window, Video* out) {
    // Once the opening succeeds the caller owns the video and has to close it, even when false
    // comes back from a later step.
    if (OpenVideo(path.c_str(), window, out) != 0) return false;
    int w = 0, h = 0;
    GetVideoSize(*out, &w, &h);
    PlaceVideo(*out, 10, 20, w, h);
    return PlayVideo(*out, window) == 0 && PumpUntilNotice(window, GetTickCount() + 5000) == MCI_NOTIFY_SUCCESSFUL;
}

TEST_F(VideoTest, GeneratedMoviesDecodeToTheirPatterns) {
    // Must live until the pictures are read: the script below gives bare file names, and this
    // sends them to the folder where Path looks.
    CapturesInto captures(dir_);
    struct Case {
        AviCodec codec;
        int tolerance;  // per colour channel: 15-bit colour loses the low 3 bits
    };
    for (const Case& c : {Case{AviCodec::Uncompressed, 0}, Case{AviCodec::MsVideo1, 8}}) {
        SCOPED_TRACE(int(c.codec));
        // Restarting for each codec matters because the script's times and the tick check after
        // playback are absolute, not measured from a start value.
        headless::Reset();
        RegisterWindowClass("VideoTestWindow", PlainProc);
        WindowHandle window = CreateTopWindow("VideoTestWindow", "video", 0, 0, 400, 300);
        AviSpec spec;
        spec.width = 64;
        spec.height = 96;  // digits of 4 x 4 blocks
        spec.seed = 3;
        spec.codec = c.codec;
        ASSERT_TRUE(WriteTestAvi(Path("v.avi"), spec));
        // Loaded before playback so that the captures fall into it. Ten frames over 1000 ms last
        // 100 ms each, so 250 lies in the middle of frame 2 and 750 in the middle of frame 7.
        ASSERT_TRUE(headless::LoadScript("at 250\ncapture f2.png\nat 750\ncapture f7.png\n"));
        Video video = nullptr;
        ASSERT_TRUE(PlayToTheEnd(Path("v.avi"), window, &video));
        int w = 0, h = 0;
        GetVideoSize(video, &w, &h);
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 96);
        EXPECT_TRUE(VideoHasAudio(video));
        EXPECT_EQ(VideoFramesShown(video), 10);
        EXPECT_GE(GetTickCount(), 1000u);
        CloseVideo(video);

        for (int f : {2, 7}) {
            int cw = 0, ch = 0;
            std::string name = "f";
            name += std::to_string(f);
            name += ".png";
            const std::vector<uint32_t> picture = ReadCapture(Path(name), &cw, &ch);
            // An unreadable capture comes back empty; stopping here keeps the loops below from
            // indexing into nothing.
            ASSERT_FALSE(picture.empty());
            const std::vector<uint32_t> expected = TestPatternFrame(spec, f);
            // Keeps the largest difference and checks it once per frame, in place of 18,432
            // separate checks (64 x 96 pixels of three channels).
            int worst = 0;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 64; ++x) {
                    // The video sits at (10, 20) in the window, so its pixel (3, 5) is column 13
                    // of row 25 in the capture, whose rows are cw wide.
                    const uint32_t got = picture[size_t(20 + y) * size_t(cw) + size_t(10 + x)];
                    const uint32_t want = expected[size_t(y * 64 + x)];
                    // Both channels become int before the subtraction, since an unsigned
                    // difference would wrap when the picture is darker than the pattern.
                    for (int shift : {0, 8, 16})
                        worst = std::max(worst, std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)));
                }
            EXPECT_LE(worst, c.tolerance) << "frame " << f;
        }
    }
}

TEST_F(VideoTest, TruncatedMoviesPlayWhatTheyHaveAndEnd) {
    for (AviCodec codec : {AviCodec::Uncompressed, AviCodec::MsVideo1}) {
        AviSpec spec;
        spec.width = 32;
        spec.height = 24;
        spec.codec = codec;
        ASSERT_TRUE(WriteTestAvi(Path("whole.avi"), spec));
        const std::vector<uint8_t> whole = ReadBytes(Path("whole.avi"));
        // From the bare 12-byte RIFF header up to a file that lacks its last byte.
        for (size_t cut : {size_t(12), size_t(200), whole.size() / 3, whole.size() * 2 / 3, whole.size() - 1}) {
            SCOPED_TRACE(std::to_string(int(codec)) + " cut at " + std::to_string(cut));
            headless::Reset();
            RegisterWindowClass("VideoTestWindow", PlainProc);
            WindowHandle window = CreateTopWindow("VideoTestWindow", "video", 0, 0, 400, 300);
            WriteBytes(Path("cut.avi"), std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
            Video video = nullptr;
            const uint32_t opened = OpenVideo(Path("cut.avi").c_str(), window, &video);
            // Either outcome is accepted: a refusal that leaves the handle null, or a playback
            // that still ends with its notice. What must not happen is a wait without an end.
            if (opened != 0) {
                EXPECT_EQ(opened, VIDEO_ERROR_INVALID_FILE);
                EXPECT_EQ(video, nullptr);
                continue;
            }
            ASSERT_EQ(PlayVideo(video, window), 0u);
            EXPECT_EQ(PumpUntilNotice(window, GetTickCount() + 5000), MCI_NOTIFY_SUCCESSFUL);
            EXPECT_LE(VideoFramesShown(video), spec.frames);
            CloseVideo(video);
        }
    }
}

TEST_F(VideoTest, ErrorsAndTheDriver) {
    headless::Reset();
    RegisterWindowClass("VideoTestWindow", PlainProc);
    WindowHandle window = CreateTopWindow("VideoTestWindow", "video", 0, 0, 400, 300);
    Video video = nullptr;
    EXPECT_EQ(OpenVideo(Path("none.avi").c_str(), window, &video), VIDEO_ERROR_FILE_NOT_FOUND);
    // Starts like a real header, with RIFF, four size bytes and "AVI ", so the refusal has to come
    // from what follows it.
    WriteText(Path("text.avi"), "RIFF....AVI nothing here");
    EXPECT_EQ(OpenVideo(Path("text.avi").c_str(), window, &video), VIDEO_ERROR_INVALID_FILE);
    EXPECT_EQ(video, nullptr);

    uint32_t id = 0;
    ASSERT_EQ(OpenVideoDriver(&id), 0u);
    EXPECT_EQ(GetVideoDriverId(), id);
    // The driver is still open from the call above, so a second opening is refused.
    EXPECT_EQ(OpenVideoDriver(nullptr), VIDEO_ERROR_DEVICE_OPEN);
    // A wrong id closes nothing, as the next line can still close the real one. Afterwards the id
    // reads 0.
    EXPECT_EQ(CloseVideoDriver(id + 7), VIDEO_ERROR_INVALID_DEVICE_ID);
    EXPECT_EQ(CloseVideoDriver(id), 0u);
    EXPECT_EQ(GetVideoDriverId(), 0u);

    char text[129];
    EXPECT_TRUE(VideoErrorText(VIDEO_ERROR_DEVICE_OPEN, text, sizeof text));
    EXPECT_STRNE(text, "");
    // The buffer still holds the previous text, so this also shows that an unknown code empties
    // it.
    EXPECT_FALSE(VideoErrorText(12345, text, sizeof text));
    EXPECT_STREQ(text, "");
}

}  // namespace
