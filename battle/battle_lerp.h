// Linear interpolation of the battle's animations and transitions.
#pragma once

#include <cstdint>

// a + (b - a) × i / n in signed integers; a when n is 0.
constexpr int32_t BattleLerp(int32_t a, int32_t b, int32_t i, int32_t n) { return n == 0 ? a : a + (b - a) * i / n; }
