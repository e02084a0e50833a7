// Record access conventions shared by every world table.
//
// Each table is a byte image of its records (packed, little-endian, no
// alignment) plus one fallback record. The record pointer answers a bad id
// with the fallback, so reads and writes through a bad id never fault; a
// write lands in the fallback and later bad-id reads return it.
//
// Setter rules used by the accessors:
//   clamp      a value above the ceiling stores the ceiling
//   none       a value that fails the field's range test stores the none value
//   ignore     a value out of range leaves the field unchanged
//   unchecked  the value is stored cut to the field's width
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Count records of Size bytes and the fallback record.
template <size_t Count, size_t Size>
struct RecordTable {
    static constexpr size_t kCount = Count;
    static constexpr size_t kSize = Size;

    uint8_t records[Count][Size];
    uint8_t fallback[Size];

    constexpr explicit RecordTable(const std::array<uint8_t, Size>& start) : records{}, fallback{} {
        for (size_t i = 0; i < Size; ++i) fallback[i] = start[i];
    }

    static constexpr bool Valid(uint32_t id) { return id < Count; }
    uint8_t* Record(uint32_t id) { return id < Count ? records[id] : fallback; }
    // The records as stored in data files and saves (the fallback is not part).
    std::span<uint8_t> Bytes() { return {&records[0][0], sizeof(records)}; }
};

// Builds a fallback record at compile time: all zero, then bytes and texts
// written at their offsets.
template <size_t Size>
struct FallbackBuilder {
    std::array<uint8_t, Size> bytes{};
    constexpr FallbackBuilder& Byte(size_t offset, uint8_t value) {
        bytes[offset] = value;
        return *this;
    }
    constexpr FallbackBuilder& Text(size_t offset, const char* text) {
        for (size_t i = 0; text[i] != '\0' && offset + i < Size; ++i) bytes[offset + i] = static_cast<uint8_t>(text[i]);
        return *this;
    }
    constexpr std::array<uint8_t, Size> Build() const { return bytes; }
};

// The none value of an 8-bit id field.
constexpr uint32_t NONE_ID8 = 255;
// The none value of a 16-bit id field.
constexpr uint32_t NONE_ID16 = 0xFFFF;

// Byte-order readers (the pointer need not be aligned).
uint32_t ReadU16BE(const uint8_t* bytes);
uint32_t ReadU32BE(const uint8_t* bytes);
uint32_t ReadU16LE(const uint8_t* bytes);
uint32_t ReadU32LE(const uint8_t* bytes);
void WriteU16LE(uint8_t* bytes, uint32_t value);
void WriteU32LE(uint8_t* bytes, uint32_t value);

// Bit fields: masks are contiguous runs of bits; a mask of 0 reads 0.
uint32_t GetBits8(uint32_t value, uint32_t mask);
uint32_t GetBits16(uint32_t value, uint32_t mask);
uint32_t GetBits32(uint32_t value, uint32_t mask);
// The bits under mask become value shifted to the mask; bits of the shifted
// value outside the mask are dropped, bits of the word outside it stay.
void SetBits8(uint8_t* word, uint32_t value, uint32_t mask);
void SetBits16(uint16_t* word, uint32_t value, uint32_t mask);
void SetBits32(uint32_t* word, uint32_t value, uint32_t mask);

// Bit fields and flags inside a record's little-endian 16- and 32-bit words.
uint32_t GetFieldBits16(const uint8_t* field, uint32_t mask);
void SetFieldBits16(uint8_t* field, uint32_t value, uint32_t mask);
uint32_t GetFieldBits32(const uint8_t* field, uint32_t mask);
void SetFieldBits32(uint8_t* field, uint32_t value, uint32_t mask);

// Setter rules and the adder and subtractor arithmetic.
constexpr uint32_t ClampTo(uint32_t value, uint32_t ceiling) { return value > ceiling ? ceiling : value; }
// min(old + n, ceiling) without wrapping.
uint32_t AddClamped(uint32_t old, uint32_t n, uint32_t ceiling);

// Name fields: GBK text padded with NUL bytes, one byte more than the
// longest text. A field read from a file need not hold a NUL, so readers
// copy at most maxLen bytes (never half a two-byte character) and always
// terminate; dst holds maxLen + 1 bytes.
char* CopyNameField(char* dst, const uint8_t* field, size_t maxLen);
// Clears the field's fieldSize bytes and stores at most fieldSize - 1 bytes
// of text (never half a two-byte character). A null text stores an empty name.
void StoreNameField(uint8_t* field, size_t fieldSize, const char* text);

// Entry index of a fixed name table, or an empty text when out of range.
template <size_t N>
const char* NameAt(const char* const (&names)[N], uint32_t index) {
    return index < N ? names[index] : "";
}

// A ring of Buffers static text buffers of Len bytes plus the NUL: each call
// of Next gives the next buffer, so a caller may hold Buffers results at once.
template <size_t Buffers, size_t Len>
class NameRing {
public:
    char* Next() {
        char* buffer = buffers_[next_];
        next_ = (next_ + 1) % Buffers;
        buffer[0] = '\0';
        return buffer;
    }

private:
    char buffers_[Buffers][Len + 1] = {};
    size_t next_ = 0;
};

// Sorts count 16-bit ids in place, stably (bubble sort). compare(a, b,
// descending) above 0 swaps a pair; without it ids are ordered ascending, or
// descending when descending is nonzero.
using IndexCompare = int (*)(uint32_t a, uint32_t b, uint32_t descending);
void SortIndexList(uint32_t count, uint16_t* list, uint32_t descending, IndexCompare compare);

// Entry Random(count) of a list collected in id order; 0xFFFF when count is 0.
uint32_t PickRandomEntry(const uint16_t* list, uint32_t count);

// Waits until a key is pressed or a mouse button is down, then clears the
// input state.
void WaitKey();

int32_t AbsValue(int32_t n);

// Entry i (0 to 15) of the message colour table; 0 for any other i.
uint32_t GetTextCodeByte(uint32_t i);
