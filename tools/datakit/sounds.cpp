#include "tools/datakit/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/datakit/data_set.h"
#include "tools/datakit/sounds_battle.h"

namespace datakit {
namespace {

constexpr double kTau = 6.283185307179586;

void Le16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Le32(std::vector<uint8_t>& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}
void Be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// A small linear congruential noise source of its own, so that the sounds
// never depend on the game's generator.
struct Noise {
    uint32_t state;
    double Next() {
        state = state * 1103515245u + 12345u;
        return double(int32_t(state >> 8 & 0xFFFF) - 0x8000) / 32768.0;
    }
};

// A buffer of `length` samples as doubles, turned into 16-bit at the end.
using Signal = std::vector<double>;

std::vector<int16_t> ToPcm(const Signal& s, double level) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = int16_t(std::lround(std::clamp(s[i], -1.0, 1.0) * level));
    return out;
}

// Noise low-passed around the loop, so that its end joins its start.
Signal LoopNoise(size_t length, double smoothing, uint32_t seed) {
    Noise noise{seed};
    Signal raw(length);
    for (double& v : raw) v = noise.Next();
    Signal out(length);
    double y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < length; ++i) out[i] = y += (raw[i] - y) * smoothing;
    double peak = 1e-9;
    for (double v : out) peak = std::max(peak, std::fabs(v));
    for (double& v : out) v /= peak;
    return out;
}

// Adds a tone that starts at `start` seconds and decays, with frequency moving from f0 to f1.
void AddTone(Signal& s, int rate, double start, double seconds, double f0, double f1, double level, double decay) {
    size_t first = size_t(start * rate);
    size_t count = size_t(seconds * rate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        double t = double(i) / rate;
        double f = f0 + (f1 - f0) * t / seconds;
        phase += kTau * f / rate;
        double attack = std::min(1.0, t * 400);  // 2.5 ms
        double release = std::min(1.0, (seconds - t) * 200);
        s[first + i] += std::sin(phase) * level * attack * release * std::exp(-decay * t);
    }
}

// The ambient loops: two seconds each (four for the temple bell).
Signal AmbientLoop(int n) {
    const int rate = kEffectRate;
    size_t length = size_t(n == 7 ? 4 : 2) * rate;
    Signal s(length, 0.0);
    auto slowSwell = [&](double cycles, double depth) {  // whole cycles over the loop
        for (size_t i = 0; i < length; ++i)
            s[i] *= 1 - depth + depth * (0.5 + 0.5 * std::sin(kTau * cycles * double(i) / double(length)));
    };
    switch (n) {
    case 0:  // voices of a crowded room
        s = LoopNoise(length, 0.08, 11);
        slowSwell(3, 0.5);
        break;
    case 1:  // a quiet wind
        s = LoopNoise(length, 0.02, 23);
        slowSwell(1, 0.6);
        break;
    case 2:  // spring birds
        for (int k = 0; k < 5; ++k) AddTone(s, rate, 0.1 + 0.37 * k, 0.09, 2600 + 300 * (k % 3), 3400, 0.6, 8);
        break;
    case 3: {  // summer cicadas: a buzz beating 40 times a second
        for (size_t i = 0; i < length; ++i) {
            double t = double(i) / rate;
            s[i] = 0.5 * std::sin(kTau * 4000 * t) * (0.5 + 0.5 * std::sin(kTau * 40 * t));
        }
        break;
    }
    case 4:  // autumn crickets
        for (int k = 0; k < 8; ++k) AddTone(s, rate, 0.05 + 0.24 * k, 0.07, 4500, 4500, 0.5, 5);
        break;
    case 5:  // horses at the market
        for (int k = 0; k < 8; ++k) AddTone(s, rate, 0.03 + 0.25 * k, 0.08, 120, 60, 0.9, 30);
        break;
    case 6:  // the smith's hammer
        for (int k = 0; k < 2; ++k) {
            AddTone(s, rate, 0.02 + k, 0.6, 1850, 1850, 0.5, 9);
            AddTone(s, rate, 0.02 + k, 0.6, 2730, 2730, 0.3, 12);
        }
        break;
    default:  // the temple bell
        AddTone(s, rate, 0.01, 3.9, 220, 220, 0.6, 1.2);
        AddTone(s, rate, 0.01, 3.9, 553, 553, 0.25, 1.8);
        break;
    }
    return s;
}

// Semitones of the major arpeggio the learning effects climb.
constexpr int kArpeggio[] = {0, 4, 7, 12};

// The effects: short sounds told apart by their shape and pitch.
Signal Effect(int n) {
    const int rate = kEffectRate;
    if (n == 8) {  // confirm: two rising notes
        Signal s(size_t(rate * 0.22), 0.0);
        AddTone(s, rate, 0.0, 0.09, 880, 880, 0.7, 6);
        AddTone(s, rate, 0.1, 0.12, 1320, 1320, 0.7, 6);
        return s;
    }
    if (n == 9) {  // cancel: one falling note
        Signal s(size_t(rate * 0.2), 0.0);
        AddTone(s, rate, 0.0, 0.2, 660, 330, 0.7, 4);
        return s;
    }
    if (n == 12 || n == 13) {  // a level learnt, a discovery: a rising arpeggio (13 shorter)
        const int notes = n == 12 ? 4 : 3;
        Signal s(size_t(rate * (0.12 * notes + 0.25)), 0.0);
        for (int k = 0; k < notes; ++k) {
            const double f = 523.25 * std::pow(2.0, kArpeggio[k] / 12.0);
            AddTone(s, rate, 0.12 * k, 0.35, f, f, 0.6, 4);
        }
        return s;
    }
    if (n == 14) {  // a lesson left unfinished: two low falling notes
        Signal s(size_t(rate * 0.5), 0.0);
        AddTone(s, rate, 0.0, 0.2, 330, 311, 0.7, 5);
        AddTone(s, rate, 0.22, 0.28, 262, 233, 0.7, 4);
        return s;
    }
    if (n == 15) {  // a hint heard: three bright notes climbing a major third and a fifth
        Signal s(size_t(rate * 0.45), 0.0);
        const double steps[] = {1.0, 1.26, 1.5};
        for (int k = 0; k < 3; ++k) AddTone(s, rate, 0.08 * k, 0.3, 1047.0 * steps[k], 1047.0 * steps[k], 0.4, 7);
        return s;
    }
    if (n == 16) {  // dice: clicks rattling in a cup, then three falling on the mat
        Signal s(size_t(rate * 0.7), 0.0);
        Signal noise = LoopNoise(s.size(), 0.5, 16);
        const double hits[] = {0.0, 0.05, 0.11, 0.16, 0.22, 0.27, 0.45, 0.53, 0.58};
        for (double t : hits) {
            const size_t at = size_t(t * rate);
            for (size_t i = 0; at + i < s.size() && i < size_t(rate * 0.03); ++i)
                s[at + i] += noise[at + i] * 0.9 * std::exp(-160.0 * double(i) / rate);
        }
        return s;
    }
    if (n >= kFirstBattleSound && n <= kLastBattleSound) return BattleSound(n, rate);
    double base = 220.0 * std::pow(2.0, double((n * 5) % 24) / 12.0);
    double seconds = 0.15 + 0.05 * (n % 5);
    Signal s(size_t(rate * seconds), 0.0);
    switch (n % 4) {
    case 0:  // chime
        AddTone(s, rate, 0, seconds, base * 2, base * 2, 0.6, 6);
        AddTone(s, rate, 0, seconds, base * 5, base * 5, 0.2, 10);
        break;
    case 1:  // sweep up
        AddTone(s, rate, 0, seconds, base, base * 3, 0.7, 2);
        break;
    case 2: {  // knock: noise burst
        Signal noise = LoopNoise(s.size(), 0.3, uint32_t(n));
        for (size_t i = 0; i < s.size(); ++i) s[i] = noise[i] * 0.8 * std::exp(-25.0 * double(i) / rate);
        break;
    }
    default:  // drum
        AddTone(s, rate, 0, seconds, base / 2, base / 4, 0.9, 14);
        break;
    }
    return s;
}

// Notes of a pentatonic scale, in semitones above the tune's key.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};

}  // namespace

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Le32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Le32(out, 16);
    Le16(out, 1);  // PCM
    Le16(out, uint32_t(channels));
    Le32(out, uint32_t(rate));
    Le32(out, uint32_t(rate * channels * 2));
    Le16(out, uint32_t(channels * 2));
    Le16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Le32(out, dataBytes);
    for (int16_t v : samples) Le16(out, uint16_t(v));
    return out;
}

std::vector<uint8_t> WaveArchive(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out(kWaveEntries * 8, 0);
    for (size_t n = 0; n < entries.size() && n < size_t(kWaveEntries); ++n) {
        Be32(out.data() + 4 * n, uint32_t(out.size()));
        Be32(out.data() + 4 * (kWaveEntries + n), uint32_t(entries[n].size()));
        out.insert(out.end(), entries[n].begin(), entries[n].end());
    }
    return out;
}

std::vector<int16_t> EffectSamples(int n) { return ToPcm(n < 8 ? AmbientLoop(n) : Effect(n), 12000); }

std::vector<uint8_t> BuildWaveDat() {
    std::vector<std::vector<uint8_t>> entries;
    for (int n = 0; n < kWaveEntries; ++n) entries.push_back(WaveFile(EffectSamples(n), kEffectRate, 1));
    return WaveArchive(entries);
}

std::vector<uint8_t> MusicTrack(int n) {
    // Eight notes of a tune of its own for each music number, played twice.
    const int rate = kMusicRate;
    const double beat = 0.25 + 0.05 * (n % 3);
    const double key = 196.0 * std::pow(2.0, double((n * 7) % 12) / 12.0);
    Signal s(size_t(16 * beat * rate), 0.0);
    uint32_t pattern = 0x9E3779B9u * uint32_t(n + 1);
    for (int step = 0; step < 16; ++step) {
        int note = kScale[(pattern >> (2 * (step % 8))) % 8];
        double f = key * std::pow(2.0, note / 12.0);
        AddTone(s, rate, step * beat, beat, f, f, 0.5, 3);
        AddTone(s, rate, step * beat, beat, f / 2, f / 2, 0.25, 2);  // the octave below
    }
    return WaveFile(ToPcm(s, 11000), rate, 1);
}

bool WriteMusicTracks(const std::string& dir, std::string* error) {
    std::filesystem::path folder = std::filesystem::path(dir) / "ORVANE3";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    for (int n = 0; n < kMusicTracks; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "TRACK%02d.WAV", n + 2);
        if (!WriteFileBytes(folder.string(), name, MusicTrack(n), error)) return false;
    }
    return true;
}

bool WriteSounds(const std::string& dir, std::string* error) {
    return WriteFileBytes(dir, "WAVE.DAT", BuildWaveDat(), error) && WriteMusicTracks(dir, error);
}

}  // namespace datakit
