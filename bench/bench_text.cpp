// The random generator, the integer and string helpers and the formatter,
// as the simulation and the text views call them in their loops.
#include <benchmark/benchmark.h>

#include "engine/format.h"
#include "engine/helpers.h"
#include "engine/random.h"

namespace {

void BM_RandomChance(benchmark::State& state) {
    uint32_t hits = 0;
    for (auto _ : state) hits += RandomChance(37);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RandomChance);

void BM_IntSqrt(benchmark::State& state) {
    uint32_t n = 0x12345678u, sum = 0;
    for (auto _ : state) {
        sum += IntSqrt(n);
        n = n * 1664525u + 1013904223u;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_IntSqrt);

void BM_StrCopyGbkName(benchmark::State& state) {
    char name[15];
    for (auto _ : state) {
        StrCopy(name, "长谷川又四郎");
        StrAppend(name, "家");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_StrCopyGbkName);

void BM_FormatStatusLine(benchmark::State& state) {
    char line[128];
    for (auto _ : state) {
        size_t n = FormatText(line, "%s %=8s %yy%2w月%2w日 %d贯%d00文", "青山城", "长谷川", 7, 11, 29, 1234, 5);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_FormatStatusLine);

}  // namespace
