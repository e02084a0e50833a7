#include "tools/datakit/sounds_battle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace datakit {
namespace {

constexpr double kTau = 6.283185307179586;

struct Kit {
    std::vector<double> s;
    int rate;
    uint32_t seed;

    Kit(double seconds, int r, uint32_t n) : s(size_t(seconds * r), 0.0), rate(r), seed(n * 2654435761u + 1) {}

    double Noise() {
        seed = seed * 1103515245u + 12345u;
        return double(int32_t(seed >> 8 & 0xFFFF) - 0x8000) / 32768.0;
    }
    size_t At(double t) const { return size_t(std::max(0.0, t) * rate); }

    // A tone from f0 to f1 with a quick attack and an exponential decay.
    void Tone(double start, double seconds, double f0, double f1, double level, double decay) {
        double phase = 0;
        const size_t first = At(start), n = At(seconds);
        for (size_t i = 0; i < n && first + i < s.size(); ++i) {
            const double t = double(i) / rate;
            phase += kTau * (f0 + (f1 - f0) * t / seconds) / rate;
            const double edge = std::min({1.0, t * 500, (seconds - t) * 200});
            s[first + i] += std::sin(phase) * level * edge * std::exp(-decay * t);
        }
    }
    // Noise through a one-pole low-pass (smoothing 0-1; 1 leaves it white),
    // optionally high-passed, with an attack and a decay.
    void Burst(double start, double seconds, double level, double decay, double smoothing, bool high = false,
               double attack = 0.002) {
        double low = 0, prev = 0;
        const size_t first = At(start), n = At(seconds);
        for (size_t i = 0; i < n && first + i < s.size(); ++i) {
            const double t = double(i) / rate;
            const double x = Noise();
            low += (x - low) * smoothing;
            double v = high ? low - prev : low;
            prev = low;
            const double edge = std::min({1.0, t / attack, (seconds - t) * 100});
            s[first + i] += v * level * edge * std::exp(-decay * t) / std::max(0.2, std::sqrt(smoothing));
        }
    }
    // A struck metal: inharmonic partials ringing down.
    void Clang(double start, double base, double level, double decay) {
        const double partials[4] = {1.0, 1.48, 2.27, 3.11};
        for (int k = 0; k < 4; ++k)
            Tone(start, 0.35, base * partials[k], base * partials[k], level / (k + 1), decay + k * 6);
        Burst(start, 0.02, level * 0.8, 150, 0.9);
    }
    // A drum: a low sweep and a thud of noise.
    void Drum(double start, double f, double level) {
        Tone(start, 0.35, f * 1.6, f, level, 9);
        Burst(start, 0.06, level * 0.5, 60, 0.15);
    }
    // Voices: band-limited noise swelling and falling, wobbling at `rate`.
    void Crowd(double start, double seconds, double level, double wobble) {
        const size_t first = At(start), n = At(seconds);
        double low = 0, lower = 0;
        for (size_t i = 0; i < n && first + i < s.size(); ++i) {
            const double t = double(i) / rate;
            low += (Noise() - low) * 0.25;
            lower += (low - lower) * 0.05;
            const double swell = std::sin(3.14159 * t / seconds);
            s[first + i] += (low - lower) * level * swell * (0.7 + 0.3 * std::sin(kTau * wobble * t)) * 2.5;
        }
    }
};

}  // namespace

std::vector<double> BattleSound(int n, int rate) {
    switch (n) {
    case 19: {  // a melee: blades meeting over the shouting
        Kit k(0.7, rate, 19);
        k.Crowd(0, 0.7, 0.5, 7);
        for (double t : {0.02, 0.14, 0.3, 0.41}) k.Clang(t, 1700 + t * 900, 0.45, 14);
        return k.s;
    }
    case 20: {  // a decisive charge: hooves and drums, blades, a roar
        Kit k(1.1, rate, 20);
        for (int i = 0; i < 10; ++i) k.Burst(0.05 * i + 0.01 * (i % 3), 0.07, 0.5, 45, 0.08);
        k.Crowd(0.1, 1.0, 0.8, 5);
        for (double t : {0.25, 0.36, 0.5, 0.62, 0.8}) k.Clang(t, 1500 + t * 700, 0.4, 12);
        return k.s;
    }
    case 21: {  // muskets: a few sharp cracks
        Kit k(0.6, rate, 21);
        for (double t : {0.0, 0.07, 0.16}) {
            k.Burst(t, 0.25, 0.95, 30, 0.7, false, 0.0005);
            k.Tone(t, 0.2, 120, 60, 0.4, 20);
        }
        return k.s;
    }
    case 22: {  // a devastating volley: a rolling line of shots
        Kit k(1.0, rate, 22);
        for (int i = 0; i < 10; ++i) {
            const double t = 0.045 * i + 0.012 * ((i * 7) % 3);
            k.Burst(t, 0.3, 0.8, 25, 0.6, false, 0.0005);
            k.Tone(t, 0.25, 110, 55, 0.3, 15);
        }
        k.Burst(0.0, 1.0, 0.25, 3, 0.03);  // the smoke's rumble
        return k.s;
    }
    case 23: {  // an assault: the ram on the gate, the men behind it
        Kit k(0.9, rate, 23);
        k.Crowd(0, 0.9, 0.6, 6);
        for (double t : {0.05, 0.45}) {
            k.Tone(t, 0.35, 90, 45, 0.9, 10);
            k.Burst(t, 0.12, 0.6, 30, 0.1);
        }
        return k.s;
    }
    case 24: {  // shots striking home: ticks and dull hits
        Kit k(0.5, rate, 24);
        for (int i = 0; i < 6; ++i) {
            const double t = 0.06 * i + 0.02 * (i % 2);
            k.Burst(t, 0.03, 0.7, 120, 0.9, true);
            k.Tone(t + 0.005, 0.08, 220, 140, 0.35, 40);
        }
        return k.s;
    }
    case 26: {  // soft footsteps in the dark
        Kit k(0.7, rate, 26);
        for (int i = 0; i < 4; ++i) k.Burst(0.16 * i, 0.09, 0.6, 40, 0.04);
        return k.s;
    }
    case 27: {  // a clash at night: a few blades, a cry
        Kit k(0.6, rate, 27);
        k.Crowd(0, 0.5, 0.4, 9);
        for (double t : {0.03, 0.2}) k.Clang(t, 1900, 0.4, 16);
        return k.s;
    }
    case 28: {  // rumours: a whispered murmur
        Kit k(1.4, rate, 28);
        k.Crowd(0, 1.4, 0.35, 5);
        k.Burst(0, 1.4, 0.12, 0.5, 0.9, true, 0.2);
        return k.s;
    }
    case 29: {  // falling rocks: a rumble and the stones striking
        Kit k(1.3, rate, 29);
        k.Burst(0, 1.3, 0.7, 1.8, 0.02, false, 0.05);
        for (int i = 0; i < 8; ++i) k.Burst(0.1 + 0.13 * i, 0.08, 0.5, 50, 0.2);
        return k.s;
    }
    case 32: {  // works: hammers on timber
        Kit k(0.9, rate, 32);
        for (int i = 0; i < 4; ++i) {
            k.Tone(0.2 * i, 0.12, 520 + 40 * (i % 2), 480, 0.6, 35);
            k.Burst(0.2 * i, 0.03, 0.5, 100, 0.5);
        }
        return k.s;
    }
    case 33: {  // encouragement: drums and a rising cheer
        Kit k(1.0, rate, 33);
        for (double t : {0.0, 0.18, 0.36, 0.45}) k.Drum(t, 70, 0.8);
        k.Crowd(0.3, 0.7, 0.7, 4);
        return k.s;
    }
    case 34: {  // a taunt: jeering voices
        Kit k(0.9, rate, 34);
        for (int i = 0; i < 4; ++i) k.Tone(0.2 * i, 0.18, 300 + 80 * (i % 2), 420 - 60 * (i % 2), 0.45, 4);
        k.Crowd(0, 0.9, 0.35, 10);
        return k.s;
    }
    case 35: {  // a banquet: a flute over a hand drum
        Kit k(1.2, rate, 35);
        const double notes[6] = {587, 659, 784, 880, 784, 659};
        for (int i = 0; i < 6; ++i) k.Tone(0.18 * i, 0.2, notes[i], notes[i], 0.35, 3);
        for (int i = 0; i < 4; ++i) k.Drum(0.27 * i, 160, 0.4);
        return k.s;
    }
    case 37: {  // fire: crackling over the roar
        Kit k(1.2, rate, 37);
        k.Burst(0, 1.2, 0.4, 0.4, 0.05, false, 0.1);
        for (int i = 0; i < 14; ++i) k.Burst(0.08 * i + 0.03 * (i % 3), 0.015, 0.8, 200, 0.9, true);
        return k.s;
    }
    case 38: {  // the fire put out: a long hiss
        Kit k(1.1, rate, 38);
        k.Burst(0, 1.1, 0.7, 2.5, 0.9, true, 0.05);
        return k.s;
    }
    case 39: {  // infiltrators: a quick whoosh
        Kit k(0.45, rate, 39);
        const size_t n = k.s.size();
        double low = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / n;
            low += (k.Noise() - low) * (0.05 + 0.5 * t);
            k.s[i] = low * std::sin(3.14159 * t) * 1.2;
        }
        return k.s;
    }
    case 40: {  // the infiltrators caught: the alarm gong
        Kit k(1.4, rate, 40);
        for (double t : {0.0, 0.45}) k.Clang(t, 190, 0.8, 2.5);
        return k.s;
    }
    case 41: {  // a trap: the snap, the creak, the fall
        Kit k(0.8, rate, 41);
        k.Burst(0, 0.02, 1.0, 100, 1.0, true, 0.0003);
        k.Tone(0.05, 0.25, 260, 180, 0.4, 4);
        k.Tone(0.35, 0.3, 80, 40, 0.9, 10);
        k.Burst(0.35, 0.15, 0.5, 25, 0.1);
        return k.s;
    }
    case 42: {  // a camp asleep: snoring
        Kit k(1.6, rate, 42);
        double low = 0;
        for (size_t i = 0; i < k.s.size(); ++i) {
            const double t = double(i) / rate;
            low += (k.Noise() - low) * 0.03;
            const double breath = std::max(0.0, std::sin(kTau * t / 1.6));
            k.s[i] = (low * 3 + 0.3 * std::sin(kTau * 55 * t)) * breath * breath * 0.6;
        }
        return k.s;
    }
    case 44: {  // a cannon fired: the boom
        Kit k(1.4, rate, 44);
        k.Burst(0, 0.08, 1.0, 20, 0.8, false, 0.0005);
        k.Tone(0, 1.2, 90, 28, 1.0, 3);
        k.Burst(0, 1.4, 0.5, 2.5, 0.02);
        return k.s;
    }
    case 45: {  // the shot striking the castle: a blast and falling debris
        Kit k(1.3, rate, 45);
        k.Burst(0, 0.6, 1.0, 5, 0.2, false, 0.001);
        k.Tone(0, 0.5, 70, 35, 0.8, 5);
        for (int i = 0; i < 9; ++i) k.Burst(0.3 + 0.09 * i, 0.04, 0.4, 80, 0.6);
        return k.s;
    }
    default: {  // 25, 30, 31, 36, 43: the war drums
        Kit k(0.8, rate, uint32_t(n));
        const double f = 55 + 5 * (n % 4);
        for (int i = 0; i < 3; ++i) k.Drum(0.22 * i, f, 0.9 - 0.2 * i);
        return k.s;
    }
    }
}

}  // namespace datakit
