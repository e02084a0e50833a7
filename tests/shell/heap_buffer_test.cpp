/*
 * Checks how HeapBuffer takes blocks from the engine's heap and gives them back, and what Alloc
 * reports. Its result and GetMemoryFailureKind must be read together: 0 with kind 1 means that no
 * new block was given, while 0 with kind 0 means that the buffer has its block but the free page
 * file has once been too low. The heap and its low-water mark are shared by all buffers.
 */
#include <cstring>

#include "tests/shell/shell_fixture.h"

using HeapBufferTest = ShellTest;

TEST_F(HeapBufferTest, AllocFreeAndTheirResults) {
    HeapBuffer buffer;
    // Other buffers may already hold blocks, so the counts below are compared with this one and
    // not with zero.
    uint32_t live = EngineHeapLiveBlocks();
    ASSERT_EQ(buffer.Alloc(100), 1);
    EXPECT_EQ(GetMemoryFailureKind(), 0);
    ASSERT_NE(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 100u);
    EXPECT_EQ(EngineHeapLiveBlocks(), live + 1);

    // A second Alloc on a held block fails with kind 1 and keeps the block.
    uint8_t* held = buffer.Data();
    std::memset(held, 0x5A, 100);
    EXPECT_EQ(buffer.Alloc(50), 0);
    EXPECT_EQ(GetMemoryFailureKind(), 1);
    EXPECT_EQ(buffer.Data(), held);
    EXPECT_EQ(buffer.Size(), 100u);
    EXPECT_EQ(held[99], 0x5A);

    buffer.Free();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(EngineHeapLiveBlocks(), live);
    buffer.Free();  // empty: nothing changes
    EXPECT_EQ(EngineHeapLiveBlocks(), live);
}

TEST_F(HeapBufferTest, AtCapsTheOffsetAtTheSize) {
    HeapBuffer empty;
    for (uint32_t offset : {0u, 1u, 0xFFFFFFFFu}) EXPECT_EQ(empty.At(offset), nullptr) << offset;

    HeapBuffer buffer;
    ASSERT_EQ(buffer.Alloc(100), 1);
    struct Case {
        uint32_t offset;
        uint32_t expected;
    };
    // 101 and 0xFFFFFFFF both come out as Data() + 100, one past the last byte: an address to
    // compare with, not to read from.
    for (Case c : {Case{0, 0}, Case{99, 99}, Case{100, 100}, Case{101, 100}, Case{0xFFFFFFFFu, 100}})
        EXPECT_EQ(buffer.At(c.offset), buffer.Data() + c.expected) << c.offset;
}

TEST_F(HeapBufferTest, RefusingHeapGivesKindOneAndAnEmptyBuffer) {
    EngineHeapSetLimit(1000);
    HeapBuffer buffer;
    EXPECT_EQ(buffer.Alloc(1001), 0);
    EXPECT_EQ(GetMemoryFailureKind(), 1);
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
    // Exactly the limit is still granted, and the refusal before it leaves the buffer fit for
    // another try.
    EXPECT_EQ(buffer.Alloc(1000), 1);
}

TEST_F(HeapBufferTest, LowPageFileOnceMakesEveryLaterAllocReportKindZero) {
    platform::headless::SetFreePageFileBytes(kMemoryLowWaterBytes);
    HeapBuffer first;
    EXPECT_EQ(first.Alloc(16), 1);  // exactly 5 MB is still enough

    platform::headless::SetFreePageFileBytes(kMemoryLowWaterBytes - 1);
    HeapBuffer low;
    EXPECT_EQ(low.Alloc(64), 0);
    EXPECT_EQ(GetMemoryFailureKind(), 0);
    // The result was 0, yet there is a block; only Data tells this case from a refusal.
    ASSERT_NE(low.Data(), nullptr);
    EXPECT_EQ(low.Size(), 64u);
    std::memset(low.Data(), 1, 64);  // the block is usable

    // The mark never rises again.
    platform::headless::SetFreePageFileBytes(uint64_t(1) << 32);
    HeapBuffer later;
    EXPECT_EQ(later.Alloc(8), 0);
    EXPECT_EQ(GetMemoryFailureKind(), 0);
    EXPECT_EQ(CheckMemoryLowWater(), 0);
    EXPECT_EQ(MemoryLowWaterMark(), kMemoryLowWaterBytes - 1);
}

TEST_F(HeapBufferTest, LastBufferGoneDestroysTheHeapAndTheNextAllocMakesANewOne) {
    // The work buffers must give up their blocks first, or those would keep the heap alive past
    // the scope below.
    FreeWorkBuffers();
    ASSERT_EQ(EngineHeapLiveBlocks(), 0u);
    {
        HeapBuffer buffer;
        ASSERT_EQ(buffer.Alloc(10), 1);
        EXPECT_TRUE(EngineHeapExists());
    }
    EXPECT_FALSE(EngineHeapExists());
    // A buffer constructed before the heap went away allocates from a new one.
    WorkBuffer.Free();
    EXPECT_EQ(WorkBuffer.Alloc(10), 1);
    EXPECT_TRUE(EngineHeapExists());
    WorkBuffer.Free();
}
