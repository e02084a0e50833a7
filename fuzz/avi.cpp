// The AVI reader: opens the input as a movie file and plays it to its end
// on the headless backend's virtual clock (at most a minute of it).
#include "fuzz/fuzz_support.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace {

constexpr uint32_t kPlayLimitMs = 60 * 1000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::headless::Reset();
    if (!fuzz::WriteFile("INPUT.AVI", data, size)) return 0;
    platform::RegisterWindowClass("FuzzVideo", fuzz::PlainWindowProc);
    platform::WindowHandle window = platform::CreateTopWindow("FuzzVideo", "video", 0, 0, 640, 480);
    platform::Video video = nullptr;
    if (platform::OpenVideo("INPUT.AVI", window, &video) == 0) {
        int width = 0, height = 0;
        platform::GetVideoSize(video, &width, &height);
        platform::PlaceVideo(video, 0, 0, width, height);
        const uint32_t end = platform::GetTickCount() + kPlayLimitMs;
        if (platform::PlayVideo(video, window) == 0) {
            platform::Message m;
            while (platform::GetTickCount() < end && platform::GetMessage(&m)) {
                if (m.window == window && m.message == platform::MM_MCINOTIFY) break;
                platform::DispatchMessage(m);
            }
        }
        platform::CloseVideo(video);
    }
    platform::DestroyWindow(window);
    return 0;
}
