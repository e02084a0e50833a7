// The generator's own random numbers, so that the data never depends on the
// game's draws: a linear congruential sequence and a hash for noise.
#pragma once

#include <cstdint>

namespace datakit {

struct Dice {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return n == 0 ? 0 : (state >> 8) % n;
    }
    uint32_t Range(uint32_t lo, uint32_t hi) { return lo + Next(hi - lo + 1); }
    bool Chance(uint32_t percent) { return Next(100) < percent; }
};

// A well-mixed 32-bit hash of three numbers.
constexpr uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

}  // namespace datakit
