/*
 * Small arithmetic, byte-string and memory routines that share no state. The arithmetic is mostly
 * unsigned and wraps modulo 2^32, with fixed answers where a divisor would be zero. Copying and
 * appending text both end in StrCopyN, which asks WholeCharacterPrefix how much fits before it
 * writes; StrCopy and StrAppend only work out the room that is left.
 */
#include "engine/helpers.h"

#include <cstring>

uint32_t MulDiv(uint32_t a, uint32_t b, uint32_t c) {
    if (c == 0) return 0xFFFFFFFFu;
    // The product wraps before the division, so it must stay below 2^32 for an exact result:
    // 100000 * 100000 / 100000 gives 14100.
    return (a * b) / c;
}

uint32_t Percent(uint32_t a, uint32_t p) { return MulDiv(a, p, 100); }

uint32_t AddCapped(uint32_t a, uint32_t b, uint32_t cap) {
    uint32_t sum = a + b;
    return sum > cap ? cap : sum;
}

// With a floor of 5, 10 - 3 gives 7 because 10 > 8, while 10 - 6 gives 5 because 10 is not above
// 11.
uint32_t SubFloored(uint32_t a, uint32_t b, uint32_t floor) { return a > b + floor ? a - b : floor; }

uint32_t SubSaturated(uint32_t a, uint32_t b) { return SubFloored(a, b, 0); }

uint32_t WeightedMean(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb) {
    uint32_t weight = wa + wb;
    if (weight == 0) return 0;
    return (a * wa + b * wb) / weight;
}

uint32_t IntSqrt(uint32_t n) {
    if (n == 0) return 0;
    uint32_t r = 1;
    uint32_t m = n;
    // Doubling r while halving m finds a power of two not below the root. For 100 it stops at 16,
    // and the steps below go 16, 11, 10.
    while (r < m) {
        r <<= 1;
        m >>= 1;
    }
    for (;;) {
        uint32_t next = static_cast<uint32_t>((uint64_t{r} + n / r) / 2);
        // From a start not below the root the values fall until they reach it, so the first one
        // that does not fall ends the search.
        if (next >= r) return r;
        r = next;
    }
}

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
uint32_t MinUint(uint32_t a, uint32_t b) { return a < b ? a : b; }
uint32_t MaxUint(uint32_t a, uint32_t b) { return a > b ? a : b; }

int32_t AbsInt(int32_t a) {
    uint32_t u = static_cast<uint32_t>(a);
    return static_cast<int32_t>(a < 0 ? 0u - u : u);
}

void SetBitField16(uint16_t* word, uint16_t value, uint16_t mask) {
    // This isolates the lowest set bit, and multiplying by it shifts the value into place: mask
    // 0x00F0 gives 0x10, so 3 becomes 0x30. A zero mask leaves the word unchanged.
    uint16_t low_bit = static_cast<uint16_t>(mask & (0u - mask));
    *word = static_cast<uint16_t>((*word & ~mask) | (value * low_bit));
}

void Swap16(uint16_t* a, uint16_t* b) {
    uint16_t t = *a;
    *a = *b;
    *b = t;
}

size_t StrLength(const char* s) { return s == nullptr ? 0 : std::strlen(s); }

char* StrEnd(char* s) { return s == nullptr ? s : s + std::strlen(s); }
const char* StrEnd(const char* s) { return s == nullptr ? s : s + std::strlen(s); }

namespace {

// The number of bytes of src that fit in n, ending on a character boundary.
size_t WholeCharacterPrefix(const char* src, size_t n) {
    size_t i = 0;
    while (i < n && src[i] != '\0') {
        if (IsLeadByte(static_cast<unsigned char>(src[i]))) {
            if (src[i + 1] == '\0' || i + 2 > n) break;  // never half a two-byte character
            i += 2;
        } else {
            i += 1;
        }
    }
    return i;
}

}  // namespace

char* StrCopyN(char* dst, const char* src, size_t n) {
    size_t length = src == nullptr ? 0 : WholeCharacterPrefix(src, n);
    // The length is settled before any byte moves, and memmove allows the source and destination
    // to overlap.
    if (length != 0) std::memmove(dst, src, length);
    dst[length] = '\0';
    return dst;
}

char* StrCopy(char* dst, size_t capacity, const char* src) {
    if (capacity == 0) return dst;
    return StrCopyN(dst, src, capacity - 1);
}

char* StrAppend(char* dst, size_t capacity, const char* src) {
    const void* end = std::memchr(dst, '\0', capacity);
    if (end == nullptr) return dst;
    size_t used = static_cast<size_t>(static_cast<const char*>(end) - dst);
    // The terminator was found within the capacity, so used is at most capacity - 1 and the
    // subtraction cannot wrap.
    StrCopyN(dst + used, src, capacity - used - 1);
    return dst;
}

int StrCompare(const char* a, const char* b) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (size_t i = 0;; ++i) {
        if (a[i] == '\0') return b[i] != '\0' ? -1 : 0;
        signed char x = static_cast<signed char>(a[i]);
        signed char y = static_cast<signed char>(b[i]);
        if (x < y) return -1;
        if (x > y) return 1;
    }
}

size_t TextBlockSize(uint32_t* lines, const char* text) {
    uint32_t count = 0;
    size_t longest = 0;
    size_t current = 0;
    bool open = false;  // the current line has any byte
    if (text != nullptr) {
        const char* p = text;
        while (*p != '\0') {
            char c = *p++;
            if (c == '\r' || c == '\n') {
                if (c == '\r' && *p == '\n') ++p;
                ++count;
                if (current > longest) longest = current;
                current = 0;
                open = false;
                continue;
            }
            // Set before the ESC test, so a last line holding only an escape sequence still counts
            // as a line, of length 0.
            open = true;
            if (c == '\x1B') {
                // Stops at the terminator, so a sequence cut short does not carry p past the end
                // of the text.
                for (int k = 0; k < 2 && *p != '\0'; ++k) ++p;
                continue;
            }
            ++current;
        }
        if (open) {
            ++count;
            if (current > longest) longest = current;
        }
    }
    if (lines != nullptr) *lines = count;
    return longest;
}

void CopyBytes(const void* src, void* dst, size_t n) {
    // With n at 0 the pointers may be null, which memcpy itself does not allow.
    if (n != 0) std::memcpy(dst, src, n);
}

void FillBytes(void* dst, size_t n, uint8_t value) {
    if (n != 0) std::memset(dst, value, n);
}
