// The sound-file decoders (WAVE and Ogg Vorbis) and the effect library on
// an arbitrary file: a decoded sound lies within its limits, and a sound
// the library takes plays and stops on the headless output.
#include "platform/sound_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/dsound.h"
#include "platform/headless.h"

namespace {

constexpr size_t kMaxFrames = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PcmSound pcm;
    if (platform::DecodeSoundFile(data, size, &pcm, kMaxFrames)) {
        fuzz::Check(pcm.channels == 1 || pcm.channels == 2, "a sound of neither one nor two channels");
        fuzz::Check(pcm.rate > 0 && pcm.rate <= 192000, "a rate out of range");
        fuzz::Check(!pcm.samples.empty() && pcm.samples.size() % size_t(pcm.channels) == 0, "half a frame");
        fuzz::Check(pcm.samples.size() / size_t(pcm.channels) <= kMaxFrames, "more frames than asked for");
    } else {
        fuzz::Check(pcm.samples.empty(), "a refused file left samples");
    }
    int32_t context = DSoundInitialize(nullptr, 0);
    int32_t handle = DSoundOpenMem(context, data, uint32_t(size));
    platform::PcmSound wave;
    fuzz::Check((handle != 0) == platform::DecodeWave(data, size, &wave), "the library and the decoder disagree");
    if (handle != 0) {
        DSoundSetFrequency(handle, 22050);
        DSoundPlay(handle, 0);
        platform::headless::AdvanceClock(10);
        DSoundIsPlaying(handle);
        DSoundStop(handle, 5);
        fuzz::Check(DSoundIsPlaying(handle) == 0, "a stopped sound plays on");
        DSoundClose(handle);
    }
    return 0;
}
