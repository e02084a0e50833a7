// Integer helpers (unsigned 32-bit arithmetic unless named otherwise) and
// GBK byte-string helpers that never split a two-byte character.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- integers --------------------------------------------------------------

// (a * b modulo 2^32) / c; 0xFFFFFFFF when c is 0.
uint32_t MulDiv(uint32_t a, uint32_t b, uint32_t c);
// MulDiv(a, p, 100).
uint32_t Percent(uint32_t a, uint32_t p);
// a + b (wrapping), or cap when the sum is greater than cap.
uint32_t AddCapped(uint32_t a, uint32_t b, uint32_t cap);
// a - b when a > b + floor (the sum wrapping), otherwise floor.
uint32_t SubFloored(uint32_t a, uint32_t b, uint32_t floor);
// a - b when a > b, otherwise 0.
uint32_t SubSaturated(uint32_t a, uint32_t b);
// (a * wa + b * wb) / (wa + wb); 0 when wa + wb is 0.
uint32_t WeightedMean(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb);
// The largest r with r * r <= n.
uint32_t IntSqrt(uint32_t n);

int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);
uint32_t MinUint(uint32_t a, uint32_t b);
uint32_t MaxUint(uint32_t a, uint32_t b);
// The absolute value; the most negative value stays as it is (32-bit wrap).
int32_t AbsInt(int32_t a);

// *word := (*word AND NOT mask) OR (value * lowest set bit of mask).
// The value is shifted to the mask's position and is not masked.
void SetBitField16(uint16_t* word, uint16_t value, uint16_t mask);
void Swap16(uint16_t* a, uint16_t* b);

// ---- GBK strings -----------------------------------------------------------
//
// A byte with bit 7 set, other than 0xFF, starts a two-byte character. Every
// helper stops at the terminating NUL, also right after a lead byte. Copies
// and appends take the capacity of the destination in bytes (terminator
// included) and cut on a character boundary.

inline bool IsLeadByte(unsigned char b) { return (b & 0x80) != 0 && b != 0xFF; }

// The byte length; 0 for a null pointer.
size_t StrLength(const char* s);

// Pointer to the terminating NUL of s.
char* StrEnd(char* s);
const char* StrEnd(const char* s);

// Copies at most n bytes of src, never half a two-byte character, then always
// writes a terminator: dst needs n + 1 bytes.
char* StrCopyN(char* dst, const char* src, size_t n);

// Copies src with its terminator into dst of the given capacity, cut on a
// character boundary when it does not fit. Capacity 0 writes nothing.
char* StrCopy(char* dst, size_t capacity, const char* src);

// Appends src to the text in dst (capacity as for StrCopy). A dst with no
// terminator within its capacity is left unchanged.
char* StrAppend(char* dst, size_t capacity, const char* src);

template <size_t N>
char* StrCopy(char (&dst)[N], const char* src) {
    return StrCopy(dst, N, src);
}
template <size_t N>
char* StrAppend(char (&dst)[N], const char* src) {
    return StrAppend(dst, N, src);
}

// -1, 0 or 1, comparing byte by byte as signed bytes (so every byte of 0x80
// and above sorts before ASCII). When a ends first: -1 if b goes on, else 0.
int StrCompare(const char* a, const char* b);

// The length in bytes of the longest line; the number of lines goes to *lines.
// LF, CR and CR LF end a line; ESC and the two bytes after it are not counted;
// a last line without terminator counts when it is not empty.
size_t TextBlockSize(uint32_t* lines, const char* text);

// Copies n bytes; note the order source, destination, count. No overlap.
void CopyBytes(const void* src, void* dst, size_t n);
// Fills n bytes; order destination, count, value.
void FillBytes(void* dst, size_t n, uint8_t value);
