// The one random generator of the game: a 32-bit linear congruential step
// whose result is the high half of the new seed. The game never reseeds it,
// so the same sequence of calls gives the same numbers in every run.
#pragma once

#include <cstdint>

// The next 16-bit number (0 to 65535).
uint16_t RandomNext();

// 0 to n - 1. For n = 0 and n = 1 it returns 0 without stepping the generator.
uint16_t Random(uint32_t n);

// True with a chance of p percent (p = 0 never, p >= 100 always); always steps once.
bool RandomChance(uint32_t p);

// The current seed, unchanged.
uint32_t RandomGetSeed();

// For tests only: the game itself never calls it.
void RandomSetSeedForTesting(uint32_t seed);

inline constexpr uint32_t kRandomStartSeed = 0x0063D76Au;
inline constexpr uint32_t kRandomMultiplier = 0x6C078965u;
inline constexpr uint32_t kRandomIncrement = 12345u;
