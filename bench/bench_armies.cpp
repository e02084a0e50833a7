// A year of the world with every clan and army acting, and the clan turn
// alone, each beside a baseline that copies the same world tables into
// aligned buffers once per simulated day.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>

#include "engine/random.h"
#include "simulation/clan_turn.h"
#include "tests/simulation/world_year.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

double NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The tables a day of the world reads and writes.
struct alignas(64) TableCopy {
    uint8_t bytes[HOLDING_COUNT * HOLDING_RECORD_SIZE + ARMY_COUNT * ARMY_RECORD_SIZE + CLAN_COUNT * CLAN_RECORD_SIZE +
                  OFFICER_COUNT * OFFICER_RECORD_SIZE + PERSON_COUNT * PERSON_RECORD_SIZE];
};
TableCopy gCopy;

void CopyTables() {
    uint8_t* out = gCopy.bytes;
    for (std::span<uint8_t> t :
         {HoldingTableBytes(), ArmyTableBytes(), ClanTableBytes(), OfficerTableBytes(), PersonTableBytes()}) {
        std::memcpy(out, t.data(), t.size());
        out += t.size();
    }
    benchmark::DoNotOptimize(gCopy.bytes[0]);
}

// Nanoseconds of `days` table copies, the baseline of a run of that many days.
double BaselineNs(uint32_t days) {
    world_year::BuildTwelveClans();
    const double start = NowNs();
    for (int rep = 0; rep < 20; ++rep)
        for (uint32_t d = 0; d < days; ++d) CopyTables();
    return (NowNs() - start) / 20;
}

void Report(benchmark::State& state, double ns, uint32_t days) {
    const double baseline = BaselineNs(days);
    const double perRun = ns / double(state.iterations());
    state.counters["baseline_ns"] = baseline;
    state.counters["ratio"] = perRun / baseline;
    state.counters["bytes"] = double(sizeof(gCopy.bytes));
}

void BM_WorldYear(benchmark::State& state) {
    double ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RandomSetSeedForTesting(kRandomStartSeed);
        world_year::BuildTwelveClans();
        state.ResumeTiming();
        const double start = NowNs();
        for (uint32_t day = 0; day < 360; ++day) world_year::RunDay(day);
        ns += NowNs() - start;
    }
    Report(state, ns, 360);
}
BENCHMARK(BM_WorldYear)->Unit(benchmark::kMillisecond);

// Clan 3 (strategy: destroy a clan) on day 3 of the first month: the goal,
// the pooling at the seat and the decision, with the lords' duties.
void BM_ClanTurn(benchmark::State& state) {
    double ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RandomSetSeedForTesting(kRandomStartSeed + uint32_t(state.iterations()));
        world_year::BuildTwelveClans();
        GameStateSetMonth(0);
        GameStateSetDay(3);
        state.ResumeTiming();
        const double start = NowNs();
        ClanDailyTurn();
        ns += NowNs() - start;
    }
    Report(state, ns, 1);
}
BENCHMARK(BM_ClanTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
