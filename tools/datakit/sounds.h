// The sound effects (WAVE.DAT) and the music tracks of the disc (a folder
// ORVANE3/ of TRACKnn.WAV files), generated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

inline constexpr int kWaveEntries = 48;
inline constexpr int kEffectRate = 22050;
inline constexpr int kMusicTracks = 21;  // music 0-20 on tracks 2-22
inline constexpr int kMusicRate = 11025;

// A RIFF/WAVE file of 16-bit PCM.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int rate, int channels);

// A WAVE.DAT image: the big-endian directory of offsets and sizes of the
// entries, then the entries one after another.
std::vector<uint8_t> WaveArchive(const std::vector<std::vector<uint8_t>>& entries);

// Entry n of WAVE.DAT, mono at 22,050 Hz: 0-7 ambient loops (each ends where
// it begins, so that it loops without a click), 8-47 effects.
std::vector<int16_t> EffectSamples(int n);
std::vector<uint8_t> BuildWaveDat();

// Music n (0-20): a short looping tune, mono at 11,025 Hz, as a WAVE file.
std::vector<uint8_t> MusicTrack(int n);

// Writes dir/ORVANE3/TRACK02.WAV … TRACK22.WAV (the disc's track 1 is its
// data track and has no file).
bool WriteMusicTracks(const std::string& dir, std::string* error);
// Writes dir/WAVE.DAT and the music tracks.
bool WriteSounds(const std::string& dir, std::string* error);

}  // namespace datakit
