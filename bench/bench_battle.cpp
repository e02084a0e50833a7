// One day of a field battle and one day of a siege fought AI against AI on
// the generated world of the historical mode, with the headless presenter
// (every operation a line of its transcript): the morning, the daytime
// passes and the night, the median over many battles, beside the median of
// one world day.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "battle/battle_records.h"
#include "battle/battle_scene.h"
#include "battle/headless_presenter.h"
#include "bench/baseline.h"
#include "engine/random.h"
#include "simulation/day_pass.h"
#include "simulation/world_reports.h"
#include "tests/battle/battle_harness.h"
#include "tests/simulation/generated_world.h"
#include "tools/datakit/battle_maps.h"
#include "world/holding.h"

namespace {

namespace bh = battle_harness;

double Median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median of one world day over a simulated year (as BM_WorldDay).
double WorldDayNs() {
    SetReportServices({nullptr, nullptr});
    RandomSetSeedForTesting(kRandomStartSeed);
    generated_world::Load(0);
    std::vector<double> days;
    for (int d = 0; d < 360; ++d) {
        const double start = bench::NowNs();
        RunDayPass();
        days.push_back(bench::NowNs() - start);
    }
    return Median(days);
}

// One battle day after prepare() has filled the records and started the
// battle (timing paused), the median over the iterations beside one world
// day.
template <typename Prepare>
void BattleDay(benchmark::State& state, Prepare prepare) {
    const std::filesystem::path old = std::filesystem::current_path();
    char pattern[] = "/tmp/orvane3-bench-battle-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::current_path(pattern);
    {
        const std::vector<uint8_t> maps = datakit::BuildBattleMapFile();
        std::ofstream("WATR.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(maps.data()), long(maps.size()));
    }
    const double worldDay = WorldDayNs();
    HeadlessPresenter presenter;
    BattleSetPresenter(&presenter);
    std::vector<double> days;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        generated_world::Load(0);
        RandomSetSeedForTesting(seed++);
        GameStateSetPlace(SCENE_BATTLE);
        GameStateSetScene(SCENE_BATTLE);
        prepare();
        BattleStart();
        presenter.ClearTranscript();
        state.ResumeTiming();
        const double start = bench::NowNs();
        BattleMorning();
        BattleDaytime();
        BattleNight();
        days.push_back(bench::NowNs() - start);
        benchmark::DoNotOptimize(BattleGetResult());
    }
    BattleSetPresenter(nullptr);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(pattern);
    const double median = Median(days);
    state.counters["median_battle_day_ns"] = median;
    state.counters["baseline_ns"] = worldDay;
    state.counters["x_baseline"] = median / worldDay;
}

void BM_FieldBattleDay(benchmark::State& state) {
    BattleDay(state, [] {
        const std::vector<uint32_t> clans = bh::ArmedClans();
        const uint32_t ca = clans[0], cd = clans[1];
        bh::Raise(1, ca, bh::SeatOf(cd));
        bh::Raise(2, cd, bh::SeatOf(ca));
        bh::Clash(1, 2);
        BattleFillSides(BATTLE_MODE_FIELD, 1, 2);
    });
}
BENCHMARK(BM_FieldBattleDay)->Unit(benchmark::kMillisecond)->Iterations(200);

// A siege of castle 10 by the first armed clan of another: its first day,
// the morning with both sides' policies, the command phases and the units'
// turns of the daytime pass and of the night.
void BM_SiegeBattleDay(benchmark::State& state) {
    BattleDay(state, [] {
        constexpr uint32_t kCastle = 10;
        for (uint32_t clan : bh::ArmedClans())
            if (clan != HoldingGetOwnerClan(kCastle) && bh::Raise(1, clan, kCastle)) break;
        bh::Besiege(1, kCastle);
        BattleFillSides(BATTLE_MODE_SIEGE, 1, kCastle);
    });
}
BENCHMARK(BM_SiegeBattleDay)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
