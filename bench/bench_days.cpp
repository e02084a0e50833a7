// The day pass on the generated world of the historical mode: one world day
// (the median over a simulated year) and the whole 38-year run, each beside
// the bound of touching every world table once per day (a copy of the save
// blocks into an aligned buffer).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/random.h"
#include "simulation/day_pass.h"
#include "simulation/world_reports.h"
#include "tests/simulation/generated_world.h"

namespace {

// Both benchmarks start RunDayPass from the same seeded world and set its time against a plain
// copy of the tables in kBlocks. BM_WorldDay collects one sample per day and takes the median,
// while BM_ThirtyEightYears times whole runs and averages them. BaselineNs is called after the
// timed loop, so it copies the tables as the last run left them. It also sets gCopy.size, which
// BM_WorldDay reads only afterwards.
double NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

std::span<uint8_t> (*const kBlocks[])() = {GameStateBytes,   PlayerStateBytes,  ClanTableBytes, HoldingTableBytes,
                                           PersonTableBytes, OfficerTableBytes, ArmyTableBytes, CourtTitleTableBytes,
                                           ItemTableBytes,   ProvinceTableBytes};

struct alignas(64) WorldCopy {
    // The blocks are laid end to end without a bounds check, so their sizes together must stay
    // within these 65,536 bytes.
    uint8_t bytes[64 * 1024];
    size_t size = 0;
};
WorldCopy gCopy;

void TouchWorldOnce() {
    uint8_t* out = gCopy.bytes;
    for (auto block : kBlocks) {
        const std::span<uint8_t> t = block();
        std::memcpy(out, t.data(), t.size());
        out += t.size();
    }
    gCopy.size = size_t(out - gCopy.bytes);
    // Marks the buffer as used, so that the compiler cannot drop copies whose result nobody reads.
    benchmark::DoNotOptimize(gCopy.bytes[0]);
}

// Median nanoseconds of one touch of the world tables.
double BaselineNs() {
    std::vector<double> samples;
    for (int i = 0; i < 2001; ++i) {
        const double start = NowNs();
        TouchWorldOnce();
        samples.push_back(NowNs() - start);
    }
    // Of 2001 samples, index 1000 has 1000 on either side, so a partial ordering is enough to find
    // the exact median.
    std::nth_element(samples.begin(), samples.begin() + 1000, samples.end());
    return samples[1000];
}

void StartWorld() {
    SetReportServices({nullptr, nullptr});
    RandomSetSeedForTesting(kRandomStartSeed);
    generated_world::Load(0);
}

void BM_WorldDay(benchmark::State& state) {
    std::vector<double> days;
    for (auto _ : state) {
        state.PauseTiming();
        StartWorld();
        state.ResumeTiming();
        for (uint32_t d = 0; d < 360; ++d) {
            const double start = NowNs();
            RunDayPass();
            days.push_back(NowNs() - start);
        }
    }
    // Three iterations of 360 days give 1080 samples; index 540 is the upper of the two middle
    // ones.
    std::nth_element(days.begin(), days.begin() + days.size() / 2, days.end());
    const double median = days[days.size() / 2];
    const double baseline = BaselineNs();
    state.counters["median_day_ns"] = median;
    state.counters["baseline_ns"] = baseline;
    state.counters["ratio"] = median / baseline;
    state.counters["bytes"] = double(gCopy.size);
}
BENCHMARK(BM_WorldDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThirtyEightYears(benchmark::State& state) {
    double ns = 0;
    uint32_t days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartWorld();
        // Restarted for each run, so the baseline is later scaled by the days of one run, not of
        // all iterations together.
        days = 0;
        state.ResumeTiming();
        const double start = NowNs();
        // The length is not fixed: the run lasts until a day pass moves the scene away from
        // SCENE_TOWN.
        while (GameStateGetScene() == SCENE_TOWN) {
            RunDayPass();
            ++days;
        }
        ns += NowNs() - start;
    }
    const double perRun = ns / double(state.iterations());
    const double baseline = BaselineNs() * days;
    state.counters["days"] = days;
    state.counters["run_ms"] = perRun / 1e6;
    state.counters["baseline_ms"] = baseline / 1e6;
    state.counters["ratio"] = perRun / baseline;
}
BENCHMARK(BM_ThirtyEightYears)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
