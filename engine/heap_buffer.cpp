#include "engine/heap_buffer.h"

#include <cstdlib>

#include "platform/platform.h"

namespace {

// The engine's private heap: created on demand, destroyed when the last
// buffer that held a block goes away. Blocks come from malloc; the heap
// keeps the count of live blocks and an optional cap on the block size.
struct EngineHeap {
    bool exists = false;
    uint32_t liveBlocks = 0;
    uint64_t limit = 0;  // 0 = none
};

EngineHeap heap;
int failureKind = 0;
uint32_t lowWaterMark = 0xFFFFFFFF;

// Over malloc, making the heap cannot fail.
void CreateHeap() { heap.exists = true; }

void DestroyHeap() { heap.exists = false; }

}  // namespace

HeapBuffer::HeapBuffer() {
    if (!heap.exists) CreateHeap();
}

HeapBuffer::~HeapBuffer() {
    Free();
    if (heap.liveBlocks == 0 && heap.exists) DestroyHeap();
}

int HeapBuffer::Alloc(uint32_t n) {
    if (data_ != nullptr) {
        failureKind = 1;
        return 0;
    }
    CheckMemoryLowWater();
    if (!heap.exists) CreateHeap();
    void* block = nullptr;
    if (heap.limit == 0 || n <= heap.limit) block = std::malloc(n == 0 ? 1 : n);
    if (block == nullptr) {
        failureKind = 1;
        return 0;
    }
    failureKind = 0;
    data_ = static_cast<uint8_t*>(block);
    size_ = n;
    ++heap.liveBlocks;
    return CheckMemoryLowWater();
}

void HeapBuffer::Free() {
    if (data_ == nullptr) return;
    std::free(data_);
    --heap.liveBlocks;
    data_ = nullptr;
    size_ = 0;
}

uint8_t* HeapBuffer::At(uint32_t offset) const {
    if (data_ == nullptr) return nullptr;
    return data_ + (offset > size_ ? size_ : offset);
}

int GetMemoryFailureKind() { return failureKind; }

int CheckMemoryLowWater() {
    uint64_t freeBytes = platform::GetFreePageFileBytes();
    uint32_t sample = freeBytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(freeBytes);
    if (sample < lowWaterMark) lowWaterMark = sample;
    return lowWaterMark >= kMemoryLowWaterBytes ? 1 : 0;
}

bool EngineHeapExists() { return heap.exists; }
uint32_t EngineHeapLiveBlocks() { return heap.liveBlocks; }
uint32_t MemoryLowWaterMark() { return lowWaterMark; }
void EngineHeapSetLimit(uint64_t bytes) { heap.limit = bytes; }

void ResetMemoryWatch() {
    lowWaterMark = 0xFFFFFFFF;
    failureKind = 0;
}
