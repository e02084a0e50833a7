// The movie player over an arbitrary subtitle script: the input is the
// script's text, coded as the player reads it, and a short movie plays with
// it on the headless backend, so that what the parser takes in is laid out
// and drawn.
#include "fuzz/fuzz_support.h"
#include "movie/script_coder.h"
#include "movie/vidlune.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tools/datakit/movie_fixtures.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    AviSpec spec;  // half a second, no sound
    spec.frames = 5;
    spec.sampleRate = 0;
    fuzz::Check(WriteTestAvi("movie.avi", spec), "cannot write the movie");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile("script.txt", data, size) || ScriptCoder::Encode("script.txt", "script.QTS") != 1) return 0;
    platform::headless::Reset();
    platform::RegisterWindowClass("FuzzMovieParent", fuzz::PlainWindowProc);
    int width = 0, height = 0;
    platform::AdjustWindowSize(640, 480, true, false, &width, &height);
    platform::WindowHandle parent = platform::CreateTopWindow("FuzzMovieParent", "movie", 0, 0, width, height);
    SetSkipErrorAboutOpenDriver(platform::VIDEO_ERROR_DEVICE_OPEN);
    PlayMovie(parent, nullptr, "movie.avi", "script.QTS", 1, 0);
    platform::DestroyWindow(parent);
    std::remove("MovTemp0");
    return 0;
}
