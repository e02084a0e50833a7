/*
 * Steps one shared seed for every draw, so an added or dropped draw shifts the numbers after it.
 */
#include "engine/random.h"

namespace {
uint32_t seed = kRandomStartSeed;
}

uint16_t RandomNext() {
    // The product wraps modulo 2^32.
    seed = seed * kRandomMultiplier + kRandomIncrement;
    return static_cast<uint16_t>(seed >> 16);
}

uint16_t Random(uint32_t n) {
    if (n < 2) return 0;
    return static_cast<uint16_t>(RandomNext() % n);
}

bool RandomChance(uint32_t p) { return Random(100) < p; }

uint32_t RandomGetSeed() { return seed; }

void RandomSetSeedForTesting(uint32_t value) { seed = value; }
