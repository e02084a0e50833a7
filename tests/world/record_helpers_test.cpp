/*
 * Checks the low-level record helpers: bit fields under a mask, byte-order reads and writes,
 * clamped adding, the index sort, name fields and buffers, and the table with its fallback record.
 * Each test calls the helpers directly on small inputs with results worked out beforehand, so no
 * world state has to be prepared. The tests hand nothing to one another and can run in any order.
 * Within a test the order can matter, as later steps often build on what earlier ones wrote.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/record.h"

namespace {

TEST(RecordBits, GetReadsTheFieldUnderTheMask) {
    EXPECT_EQ(GetBits16(0x1234, 0x0F00), 2u);
    EXPECT_EQ(GetBits8(0xA5, 0xF0), 0xAu);
    EXPECT_EQ(GetBits32(0x80000000u, 0x80000000u), 1u);
    // An empty mask has no lowest bit to shift down to; the result is defined as 0.
    EXPECT_EQ(GetBits16(0xFFFF, 0), 0u);
}

TEST(RecordBits, SetDropsValueBitsOutsideTheMask) {
    struct Case {
        uint16_t word;
        uint32_t value;
        uint32_t mask;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x0000, 5, 0x0030, 0x0010},  // 5 = 101b: only the low two bits fit
        {0x0000, 0x13, 0x0030, 0x0030},
        {0xFFFF, 0, 0x0030, 0xFFCF},  // neighbours stay set
        {0xFFFF, 0xFFFF, 0x0001, 0xFFFF},
        {0x0000, 0xFFFF, 0x0F00, 0x0F00},  // a wide value cannot spill into neighbours
        {0x8001, 3, 0x0006, 0x8007},
    };
    for (const Case& c : cases) {
        uint16_t word = c.word;
        // The value is shifted up to the mask's lowest bit and then cut: 0x13 under 0x0030 becomes
        // 0x130, of which 0x30 is left.
        SetBits16(&word, c.value, c.mask);
        EXPECT_EQ(word, c.expected) << std::hex << "mask " << c.mask << " value " << c.value;
    }
}

TEST(RecordBits, Set8And32KeepTheirNeighbours) {
    uint8_t byte = 0x81;
    // The mask covers bits 2 to 5, so 0x81 gains 0x3C and becomes 0xBD.
    SetBits8(&byte, 0xFF, 0x3C);
    EXPECT_EQ(byte, 0xBD);
    uint32_t word = 0;
    SetBits32(&word, 0xFFFFFFFFu, 0x00FF0000u);
    EXPECT_EQ(word, 0x00FF0000u);
}

TEST(RecordBytes, ByteOrderReadersAndWriters) {
    const uint8_t bytes[] = {0x00, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(ReadU16BE(bytes + 1), 0x1234u);
    EXPECT_EQ(ReadU32BE(bytes + 1), 0x12345678u);
    EXPECT_EQ(ReadU16LE(bytes + 1), 0x3412u);
    EXPECT_EQ(ReadU32LE(bytes + 1), 0x78563412u);

    uint8_t out[5] = {};
    WriteU32LE(out + 1, 0x78563412u);
    // Comparing all five bytes also shows that out[0], just before the written word, is still 0.
    EXPECT_EQ(std::memcmp(out, bytes, sizeof(out)), 0);
    WriteU16LE(out, 0xBEEF);
    EXPECT_EQ(out[0], 0xEF);
    EXPECT_EQ(out[1], 0xBE);
    EXPECT_EQ(out[2], 0x34);
}

TEST(RecordArithmetic, AddClampedNeverWraps) {
    EXPECT_EQ(AddClamped(5, 3, 99), 8u);
    EXPECT_EQ(AddClamped(98, 5, 99), 99u);
    // In 32 bits this sum wraps to 999997, which is below the ceiling, so clamping the finished
    // sum would not catch it.
    EXPECT_EQ(AddClamped(999998, 0xFFFFFFFFu, 1000000), 1000000u);
    EXPECT_EQ(AddClamped(0xFFFFFFFFu, 2, 10), 10u);
}

// Masking before the conversion keeps the difference between -255 and 255, so it cannot overflow.
// The comparator applies the direction itself, and equal keys give 0 either way.
int CompareByLowByte(uint32_t a, uint32_t b, uint32_t descending) {
    const int order = int(a & 0xFF) - int(b & 0xFF);
    return descending ? -order : order;
}

TEST(RecordSort, SortIndexList) {
    uint16_t one[] = {7};
    SortIndexList(0, one, 0, nullptr);
    SortIndexList(1, one, 1, nullptr);
    EXPECT_EQ(one[0], 7);

    uint16_t ids[] = {3, 1, 2};
    // Without a comparator the list is sorted by the numbers themselves; the third argument turns
    // the order round.
    SortIndexList(3, ids, 1, nullptr);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 1);
    SortIndexList(3, ids, 0, nullptr);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[2], 3);

    // Equal keys keep their order: the sort is stable.
    uint16_t keyed[] = {0x0102, 0x0201, 0x0302, 0x0401};
    SortIndexList(4, keyed, 0, CompareByLowByte);
    const uint16_t expected[] = {0x0201, 0x0401, 0x0102, 0x0302};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(keyed[i], expected[i]) << i;
}

TEST(RecordHelpers, TextCodeTableIsBounded) {
    EXPECT_EQ(GetTextCodeByte(0), 10u);
    // Index 8 is inside the table and still gives 0, so a 0 does not prove a bad index.
    EXPECT_EQ(GetTextCodeByte(8), 0u);
    EXPECT_EQ(GetTextCodeByte(10), 100u);
    EXPECT_EQ(GetTextCodeByte(15), 17u);
    EXPECT_EQ(GetTextCodeByte(16), 0u);
    EXPECT_EQ(GetTextCodeByte(0xFFFFFFFFu), 0u);
    EXPECT_EQ(AbsValue(-5), 5);
}

TEST(RecordNames, NameFieldWithoutNulIsCutAtTheField) {
    // A 9-byte field filled to the brim, followed by more text.
    const uint8_t record[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 0};
    char out[9];
    // The 8 counts text bytes only, so out needs a ninth for the NUL.
    CopyNameField(out, record, 8);
    EXPECT_STREQ(out, "ABCDEFGH");

    // A lead byte in the last place is dropped with its partner.
    const uint8_t split[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xB4, 0xED};
    CopyNameField(out, split, 8);
    EXPECT_STREQ(out, "abcdefg");
}

TEST(RecordNames, StoreNameFieldPadsAndCuts) {
    uint8_t field[10];
    std::memset(field, 0x55, sizeof(field));
    // Here the 9 is the whole field with its NUL, unlike the 8 given to CopyNameField, so eight
    // letters fit.
    StoreNameField(field, 9, "ABCDEFGHIJK");
    EXPECT_EQ(std::memcmp(field, "ABCDEFGH\0", 9), 0);
    EXPECT_EQ(field[9], 0x55);  // the byte after the field is untouched
    // A shorter name must clear the rest, or letters of the longer one would stay in the record.
    StoreNameField(field, 9, "AB");
    for (int i = 2; i < 9; ++i) EXPECT_EQ(field[i], 0) << i;
    StoreNameField(field, 9, nullptr);
    EXPECT_EQ(field[0], 0);
}

TEST(RecordNames, LookupOutOfRangeIsEmpty) {
    static const char* const names[] = {"a", "b"};
    EXPECT_STREQ(NameAt(names, 1), "b");
    EXPECT_STREQ(NameAt(names, 2), "");
    EXPECT_STREQ(NameAt(names, 0xFFFFFFFFu), "");
}

TEST(RecordNames, RingReusesItsBuffersInTurn) {
    // Three buffers of four bytes: "one" and its NUL just fit.
    NameRing<3, 4> ring;
    char* first = ring.Next();
    std::strcpy(first, "one");
    char* second = ring.Next();
    ring.Next();
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, "one");
    EXPECT_EQ(ring.Next(), first);  // the fourth call reuses the first buffer
}

TEST(RecordTables, BadIdsShareTheFallback) {
    static RecordTable<4, 3> table{FallbackBuilder<3>().Byte(1, 7).Text(2, "x").Build()};
    EXPECT_EQ(table.Record(4)[1], 7);
    EXPECT_EQ(table.Record(4)[2], 'x');
    // A write through one bad id is seen through another, while the last good record, 3, stays
    // zero.
    table.Record(0xFFFFFFFFu)[0] = 9;
    EXPECT_EQ(table.Record(5)[0], 9);
    EXPECT_EQ(table.Record(3)[0], 0);
    // Four records of three bytes: the fallback is not part of Bytes(), so clearing the table does
    // not reset it.
    EXPECT_EQ(table.Bytes().size(), 12u);
    EXPECT_EQ(table.Bytes().data(), table.Record(0));
}

}  // namespace
