// Fair baselines for the benchmarks: page-aligned buffers (two buffers an
// odd distance apart modulo a page make this CPU's block copy many times
// slower and would flatter every ratio), and each figure's ratio to its
// baseline, printed as the counters baseline_ns and x_baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bench {

inline constexpr size_t kPage = 4096;

// `bytes` bytes starting on a page boundary.
class PageBuffer {
public:
    explicit PageBuffer(size_t bytes, uint8_t fill = 0)
        : bytes_(bytes), data_(static_cast<uint8_t*>(std::aligned_alloc(kPage, (bytes + kPage - 1) / kPage * kPage))) {
        std::memset(data_.get(), fill, bytes_);
    }
    uint8_t* data() const { return data_.get(); }
    size_t size() const { return bytes_; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    size_t bytes_;
    std::unique_ptr<uint8_t, Free> data_;
};

inline double NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Wall time of one call of `fn`: the best mean of ten batches of at least
// 10 ms each, so that a busy moment of the machine does not flatter a ratio.
template <typename Fn>
double MeanNs(Fn&& fn) {
    fn();  // warm
    double best = 0;
    for (int batch = 0; batch < 10; ++batch) {
        int64_t runs = 0;
        double start = NowNs(), now = start;
        while (now - start < 1e7) {
            for (int i = 0; i < 8; ++i) fn();
            runs += 8;
            now = NowNs();
        }
        double mean = (now - start) / double(runs);
        if (batch == 0 || mean < best) best = mean;
    }
    return best;
}

// Runs the benchmark's loop over `body` and reports its mean time per
// iteration as a ratio to `baselineNs`.
template <typename Body>
void LoopAgainst(benchmark::State& state, double baselineNs, Body&& body) {
    double start = NowNs();
    for (auto _ : state) body();
    double ns = (NowNs() - start) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["baseline_ns"] = baselineNs;
    state.counters["x_baseline"] = baselineNs > 0 ? ns / baselineNs : 0;
}

// The plain copy of `bytes` bytes between two page-aligned buffers.
inline double MemcpyNs(size_t bytes) {
    static PageBuffer from(1 << 21, 7), to(1 << 21);
    return MeanNs([&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
}

}  // namespace bench
