// The picture cache: a draw of the picture at the head of the list, a
// fetch that walks the whole list, and a miss that evicts the oldest
// picture at the start of a full arena (the compaction slides every later
// byte down), beside a plain memmove of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shell/picture_store.h"

namespace {

constexpr uint32_t kArena = 1280000;
constexpr uint32_t kSide = 128;  // pictures of 16,384 bytes
constexpr uint32_t kPictureBytes = kSide * kSide;
constexpr int kHeld = int(kArena / kPictureBytes);  // 78 fit

// A cache over pictures made in memory: every id is a 128 × 128 block.
class MemoryCache : public PictureCache {
public:
    bool IsValidId(int id) const override { return id >= 0; }
    bool ReadPixels(int id, CacheNode& node) override {
        std::memset(node.pixels, id & 0xFF, kPictureBytes);
        return true;
    }
    uint32_t GetEntryInfo(int, uint32_t* width, uint32_t* height) override {
        *width = *height = kSide;
        return kPictureBytes;
    }
    void Use(uint8_t* arena) { SetArena(arena, kArena); }
};

std::vector<uint8_t>& Arena() {
    static std::vector<uint8_t> arena(kArena + 64);
    return arena;
}

void BM_MemmoveArena(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    std::vector<uint8_t>& a = Arena();
    for (auto _ : state) {
        std::memmove(a.data(), a.data() + kPictureBytes, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemmoveArena)->Arg(kArena - kPictureBytes);

void BM_CacheHeadHit(benchmark::State& state) {
    MemoryCache cache;
    cache.Use(Arena().data());
    cache.Fetch(1);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Fetch(1));
}
BENCHMARK(BM_CacheHeadHit);

void BM_CacheWalkToTheTail(benchmark::State& state) {
    MemoryCache cache;
    cache.Use(Arena().data());
    for (int id = 0; id < kHeld; ++id) cache.Fetch(id);
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Fetch(id));  // always the least recent
        id = (id + 1) % kHeld;
    }
}
BENCHMARK(BM_CacheWalkToTheTail);

// Each miss evicts the least recent picture, which lies at the arena's
// start once the fills wrap: the compaction moves the rest of the arena.
void BM_CacheMissEvictsAndCompacts(benchmark::State& state) {
    MemoryCache cache;
    cache.Use(Arena().data());
    int id = 0;
    for (; id < kHeld; ++id) cache.Fetch(id);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Fetch(id++));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArena - kPictureBytes));
}
BENCHMARK(BM_CacheMissEvictsAndCompacts);

}  // namespace
