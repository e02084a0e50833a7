// Decoding of the sound files the stand-ins play: RIFF/WAVE PCM (the sound
// effects and ripped CD tracks) and Ogg Vorbis (compressed CD tracks), into
// signed 16-bit interleaved samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PcmSound {
    int rate = 0;                  // sample frames per second
    int channels = 0;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved, frames × channels
};

// RIFF/WAVE holding PCM of 8 or 16 bits on one or two channels. A data chunk
// that runs past the end is cut to what is there. False (and `out` empty) for
// anything else or for a sound without a single frame.
bool DecodeWave(const uint8_t* data, size_t size, PcmSound* out);

// Ogg Vorbis of one or two channels; false for anything else. At most
// `maxFrames` frames are decoded (the rest is cut).
bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmSound* out, size_t maxFrames);

// WAVE or Ogg Vorbis, told apart by the first bytes.
bool DecodeSoundFile(const uint8_t* data, size_t size, PcmSound* out, size_t maxFrames);

}  // namespace platform
