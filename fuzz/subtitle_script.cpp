// The subtitle script parser on an arbitrary (decoded) script file.
#include "movie/subtitle_script.h"
#include "fuzz/fuzz_support.h"
#include "movie/movie_settings.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::headless::Reset();  // forgets the error boxes of the last input
    if (!fuzz::WriteFile("SCRIPT.BAK", data, size)) return 0;
    MovieSettings settings;
    SubtitleScript script;
    fuzz::Check(script.Read("SCRIPT.BAK", &settings, nullptr) == 1, "the parse reported a failure");
    for (const SubtitleMessage& message : script.Messages()) (void)message.text.size();
    return 0;
}
