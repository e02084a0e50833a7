// Heap buffers on the engine's private heap, and the memory watch.
//
// A HeapBuffer owns one block of the engine heap together with its size.
// Every allocation also samples the free page file: once the lowest sample
// ever seen has fallen below 5 MB, allocations still hand out their block but
// report failure (kind 0), so that the shell can warn the player to save and
// quit while play goes on. A failure of kind 1 means no block was given.
#pragma once

#include <cstdint>

class HeapBuffer {
public:
    HeapBuffer();
    ~HeapBuffer();
    HeapBuffer(const HeapBuffer&) = delete;
    HeapBuffer& operator=(const HeapBuffer&) = delete;

    // 1 done. 0 either when no block was given (kind 1: the buffer already
    // held a block, or the heap refused) or when the block was given but free
    // page file has once been below 5 MB (kind 0: the block is usable).
    int Alloc(uint32_t n);
    // Returns the block to the heap; nothing on an empty buffer.
    void Free();
    // data + offset with the offset capped at size; null while empty.
    uint8_t* At(uint32_t offset) const;

    uint8_t* Data() const { return data_; }
    uint32_t Size() const { return size_; }

private:
    uint8_t* data_ = nullptr;  // first byte of the block; null while empty
    uint32_t size_ = 0;        // byte count; 0 while empty
};

// Failure kind of the last HeapBuffer::Alloc: 1 no block was given, 0 given.
int GetMemoryFailureKind();

// One sample of the free page file; 1 while the lowest sample seen since the
// start is at least 0x500000 bytes, else 0.
int CheckMemoryLowWater();

// Low-water mark threshold of the memory watch.
inline constexpr uint32_t kMemoryLowWaterBytes = 0x500000;

// ---------------------------------------------------------------------------
// Engine heap state, for tests and diagnostics.

bool EngineHeapExists();
uint32_t EngineHeapLiveBlocks();
uint32_t MemoryLowWaterMark();
// Caps the bytes the engine heap will hand out at once (0 = no cap), so that
// a refusing heap can be produced at will.
void EngineHeapSetLimit(uint64_t bytes);
// Forgets the low-water mark and the failure kind (start state).
void ResetMemoryWatch();
