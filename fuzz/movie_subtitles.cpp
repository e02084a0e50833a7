// The movie's subtitle path over an arbitrary subtitle script, without the
// movie: the input is the script's text, coded and decoded as the player
// reads it, parsed, and its messages laid out and drawn into the subtitle
// layer of a 640 x 480 window at the moments each one scrolls in, stands and
// fades out. No video is opened and nothing is presented, so an input costs
// what the reader and the layer cost.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "movie/movie_settings.h"
#include "movie/script_coder.h"
#include "movie/subtitle_renderer.h"
#include "movie/subtitle_script.h"
#include "platform/headless.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr size_t kDrawnMessages = 16;  // the first ones; each costs a few draws of the layer

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::headless::Reset();  // forgets the error boxes of the last input
    if (!fuzz::WriteFile("script.txt", data, size) || ScriptCoder::Encode("script.txt", "script.QTS") != 1) return 0;
    if (ScriptCoder::Decode("script.QTS", "script.BAK") != 1) return 0;
    MovieSettings settings;
    SubtitleScript script;
    fuzz::Check(script.Read("script.BAK", &settings, nullptr) == 1, "the parse reported a failure");
    SubtitleRenderer renderer;
    renderer.CreateFont(settings);
    renderer.Setup(kWidth, kHeight, settings, PixelRect{0, 0, kWidth, kHeight}, PixelRect{});
    const std::vector<SubtitleMessage>& messages = script.Messages();
    for (size_t i = 0; i < std::min(messages.size(), kDrawnMessages); ++i) {
        const SubtitleTemplate& v = messages[i].values;
        const int64_t start = v.startTime, end = start + v.displayTime;
        for (int64_t now : {start, start + v.fadeInTime / 2, (start + end) / 2, end - v.fadeOutTime / 2, end})
            renderer.Draw(settings, int(std::clamp<int64_t>(now, INT32_MIN, INT32_MAX)), kWidth, kHeight, 0, 0,
                          messages);
    }
    renderer.Release();
    std::remove("script.BAK");
    return 0;
}
