/*
 * Moves numbers, bit fields and names between plain values and raw record bytes, and adds small
 * helpers for lists and sums. Field access goes in layers: the bytes are first joined into a word,
 * the bits under the mask are then read or replaced, and for a write the word is split into bytes
 * again. Apart from the constant code table no state is kept, so the calls need no particular
 * order.
 */
#include "world/record.h"

#include "engine/helpers.h"
#include "engine/random.h"

uint32_t ReadU16BE(const uint8_t* bytes) { return (uint32_t{bytes[0]} << 8) | bytes[1]; }

uint32_t ReadU32BE(const uint8_t* bytes) {
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

uint32_t ReadU16LE(const uint8_t* bytes) { return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8); }

uint32_t ReadU32LE(const uint8_t* bytes) {
    // Joining single bytes gives the same value on any host byte order.
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

// Bits above the low 16 are dropped without notice.
void WriteU16LE(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void WriteU32LE(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

namespace {

// Index of the lowest set bit of mask, counting at most width steps.
uint32_t LowestBit(uint32_t mask, uint32_t width) {
    // A mask of 0x0C gives 2. An empty mask runs to the full width, so the result then equals
    // width and is no bit position.
    uint32_t shift = 0;
    while (shift < width && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint32_t GetBits(uint32_t value, uint32_t mask, uint32_t width) {
    const uint32_t shift = LowestBit(mask, width);
    // An empty 32-bit mask gives a shift of 32, which is undefined for a 32-bit value, so it is
    // answered with 0.
    return shift < 32 ? (value & mask) >> shift : 0;
}

uint32_t SetBits(uint32_t word, uint32_t value, uint32_t mask, uint32_t width) {
    const uint32_t shift = LowestBit(mask, width);
    const uint32_t shifted = shift < 32 ? value << shift : 0;
    // With word 0xFF, value 1 and mask 0x0C, the value is shifted to 0x04, the word keeps 0xF3,
    // and the result is 0xF7.
    return (mask & shifted) | (~mask & word);
}

}  // namespace

uint32_t GetBits8(uint32_t value, uint32_t mask) { return GetBits(value & 0xFF, mask & 0xFF, 8); }
uint32_t GetBits16(uint32_t value, uint32_t mask) { return GetBits(value & 0xFFFF, mask & 0xFFFF, 16); }
uint32_t GetBits32(uint32_t value, uint32_t mask) { return GetBits(value, mask, 32); }

void SetBits8(uint8_t* word, uint32_t value, uint32_t mask) {
    *word = static_cast<uint8_t>(SetBits(*word, value, mask & 0xFF, 8));
}
void SetBits16(uint16_t* word, uint32_t value, uint32_t mask) {
    *word = static_cast<uint16_t>(SetBits(*word, value, mask & 0xFFFF, 16));
}
void SetBits32(uint32_t* word, uint32_t value, uint32_t mask) { *word = SetBits(*word, value, mask, 32); }

uint32_t GetFieldBits16(const uint8_t* field, uint32_t mask) { return GetBits16(ReadU16LE(field), mask); }

void SetFieldBits16(uint8_t* field, uint32_t value, uint32_t mask) {
    // Works on a local copy because the field may lie at an odd address and is stored
    // little-endian.
    uint16_t word = static_cast<uint16_t>(ReadU16LE(field));
    SetBits16(&word, value, mask);
    WriteU16LE(field, word);
}

uint32_t GetFieldBits32(const uint8_t* field, uint32_t mask) { return GetBits32(ReadU32LE(field), mask); }

void SetFieldBits32(uint8_t* field, uint32_t value, uint32_t mask) {
    uint32_t word = ReadU32LE(field);
    SetBits32(&word, value, mask);
    WriteU32LE(field, word);
}

uint32_t AddClamped(uint32_t old, uint32_t n, uint32_t ceiling) {
    // A value already above the ceiling is brought down to it, even when n is 0.
    if (old >= ceiling) return ceiling;
    return AddCapped(old, MinUint(n, ceiling), ceiling);
}

char* CopyNameField(char* dst, const uint8_t* field, size_t maxLen) {
    return StrCopyN(dst, reinterpret_cast<const char*>(field), maxLen);
}

void StoreNameField(uint8_t* field, size_t fieldSize, const char* text) {
    // Clearing first removes the tail of a longer old name and leaves the last byte as NUL. The
    // text must therefore not point into the field itself.
    FillBytes(field, fieldSize, 0);
    if (text != nullptr && fieldSize > 0) StrCopyN(reinterpret_cast<char*>(field), text, fieldSize - 1);
}

void SortIndexList(uint32_t count, uint16_t* list, uint32_t descending, IndexCompare compare) {
    if (count < 2) return;
    // Each pass moves the greatest remaining entry to index m - 1, so the next pass can stop one
    // entry earlier.
    for (uint32_t m = count; m >= 2; --m) {
        for (uint32_t j = 0; j + 1 < m; ++j) {
            int order;
            if (compare != nullptr) {
                order = compare(list[j], list[j + 1], descending);
            } else {
                // The 16-bit ids are widened to int, so the difference cannot overflow.
                order = int{list[j]} - int{list[j + 1]};
                if (descending != 0) order = -order;
            }
            // Equal entries are not swapped, which is what keeps the sort stable.
            if (order > 0) Swap16(&list[j], &list[j + 1]);
        }
    }
}

// The count is tested first, so an empty list is neither read nor costs a random draw.
uint32_t PickRandomEntry(const uint16_t* list, uint32_t count) { return count == 0 ? NONE_ID16 : list[Random(count)]; }

int32_t AbsValue(int32_t n) { return AbsInt(n); }

uint32_t GetTextCodeByte(uint32_t i) {
    static constexpr uint8_t kCodes[16] = {10, 11, 12, 13, 14, 15, 16, 17, 0, 21, 100, 43, 14, 15, 16, 17};
    return i < 16 ? kCodes[i] : 0;
}
