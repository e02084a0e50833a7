// CPU the program spends at rest: the main window open on the real backend
// (off screen), the engine waiting in its usual idle loop of frame waits and
// input polls. Reported as CPU seconds per minute of wall time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>

#include "engine/application.h"
#include "engine/input.h"
#include "platform/platform.h"

namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

intptr_t RestProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return theApplication.HandleMessage(window, message, wParam, lParam);
}

platform::WindowHandle RestWindow() {
    static platform::WindowHandle window = [] {
        unsetenv("ORVANE3_HEADLESS");
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::RegisterWindowClass("OrvaneRest", RestProc);
        platform::WindowHandle made = platform::CreateTopWindow("OrvaneRest", "rest", 0, 0, 640, 480);
        static char instance;
        if (made != nullptr) theApplication.Init(&instance, made, 640, 480, nullptr, nullptr);
        return made;
    }();
    return window;
}

// Runs `rest` once per iteration and reports the CPU seconds it took per
// minute of wall time.
template <typename Rest>
void MeasureRest(benchmark::State& state, Rest rest) {
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        double wallStart = Seconds(CLOCK_MONOTONIC);
        rest(wallStart);
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        wall += Seconds(CLOCK_MONOTONIC) - wallStart;
    }
    state.counters["cpu_s_per_wall_min"] = wall > 0 ? cpu / wall * 60.0 : 0;
}

// The title screen's idle loop: three frames, then a look at the keys and buttons.
void BM_CpuAtRest(benchmark::State& state) {
    platform::WindowHandle window = RestWindow();
    if (window == nullptr) {
        state.SkipWithError("no window on this backend");
        return;
    }
    const double wallSeconds = double(state.range(0));
    MeasureRest(state, [&](double wallStart) {
        while (Seconds(CLOCK_MONOTONIC) - wallStart < wallSeconds) {
            WaitFrames(3);
            benchmark::DoNotOptimize(InputKeyHit(window) | InputButtonDown(window));
        }
    });
}
BENCHMARK(BM_CpuAtRest)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

// BusyWait alone, the engine's frame wait.
void BM_BusyWaitAtRest(benchmark::State& state) {
    if (RestWindow() == nullptr) {
        state.SkipWithError("no window on this backend");
        return;
    }
    const uint32_t frames = uint32_t(state.range(0)) * 60;  // 60 frames a second
    MeasureRest(state, [frames](double) { theApplication.BusyWait(frames); });
}
BENCHMARK(BM_BusyWaitAtRest)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
