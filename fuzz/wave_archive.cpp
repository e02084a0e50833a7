// The sound-effect archive WAVE.DAT on an arbitrary file: the directory
// keeps only entries within the file, and every effect plays or is refused.
#include <sys/stat.h>

#include "fuzz/fuzz_support.h"
#include "shell/sound.h"
#include "world/game_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    mkdir("ORVANE3", 0755);  // the disc, so that effects play
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile("WAVE.DAT", data, size)) return 0;
    GameStateSetSoundOn(1);
    SoundInit();
    ReadWaveDirectory();
    for (int n = 0; n < kWaveEntryCount; ++n) {
        fuzz::Check(WaveEntrySize(n) <= size, "an entry larger than the file");
        PlayEffect(n, n % 2);
    }
    StopAllEffects();
    SoundShutdown();
    return 0;
}
