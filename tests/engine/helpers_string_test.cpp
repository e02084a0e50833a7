#include "engine/helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A destination with guard bytes after it, to show a write past the capacity.
struct Guarded {
    char bytes[24];
    explicit Guarded(const char* start = "") {
        std::memset(bytes, '#', sizeof bytes);
        std::memcpy(bytes, start, std::strlen(start) + 1);
    }
    std::string text() const { return std::string(bytes); }
};

// "ab" then the two-byte character 决 (BE F6) then "c".
const char kMixed[] =
    "ab\xBE\xF6"
    "c";

TEST(StringHelpers, IsLeadByte) {
    EXPECT_FALSE(IsLeadByte(0x00));
    EXPECT_FALSE(IsLeadByte(0x7F));
    EXPECT_TRUE(IsLeadByte(0x80));
    EXPECT_TRUE(IsLeadByte(0xFE));
    EXPECT_FALSE(IsLeadByte(0xFF));
}

TEST(StringHelpers, LengthAndEnd) {
    EXPECT_EQ(StrLength(nullptr), 0u);
    EXPECT_EQ(StrLength(""), 0u);
    EXPECT_EQ(StrLength(kMixed), 5u);
    EXPECT_EQ(StrEnd(kMixed), kMixed + 5);
    EXPECT_EQ(*StrEnd(kMixed), '\0');
}

TEST(StringHelpers, CopyNKeepsCharactersWhole) {
    struct Case {
        const char* src;
        size_t n;
        const char* expected;
    };
    const Case cases[] = {
        {"abc\xBE\xF6", 4, "abc"},  // a lead byte as the n-th byte goes with its partner
        {"abc\xBE\xF6", 5, "abc\xBE\xF6"},
        {"abc\xBE\xF6", 3, "abc"},
        {"\xBE\xF6\xB6\xA8", 3, "\xBE\xF6"},
        {"abcdef", 0, ""},
        {"ab\xBE", 8, "ab"},  // a lone lead byte before the NUL is never copied
        {"\xFF"
         "abc",
         2,
         "\xFF"
         "a"},  // 0xFF is a one-byte character
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        Guarded dst;
        EXPECT_EQ(StrCopyN(dst.bytes, c.src, c.n), dst.bytes);
        EXPECT_EQ(dst.text(), c.expected) << "n=" << c.n;
        EXPECT_EQ(dst.bytes[c.n + 1], '#') << "wrote past n + 1 bytes, n=" << c.n;
    }
    Guarded dst("xyz");
    StrCopyN(dst.bytes, nullptr, 5);
    EXPECT_EQ(dst.text(), "");
}

TEST(StringHelpers, CopyTakesACapacity) {
    struct Case {
        size_t capacity;
        const char* expected;
    };
    // kMixed = a b BE F6 c
    const Case cases[] = {
        {1, ""}, {2, "a"}, {3, "ab"}, {4, "ab"}, {5, "ab\xBE\xF6"}, {6, kMixed}, {20, kMixed},
    };
    for (const Case& c : cases) {
        Guarded dst;
        StrCopy(dst.bytes, c.capacity, kMixed);
        EXPECT_EQ(dst.text(), c.expected) << "capacity " << c.capacity;
        EXPECT_EQ(dst.bytes[c.capacity], '#') << "wrote past the capacity " << c.capacity;
    }
    Guarded untouched("keep");
    StrCopy(untouched.bytes, 0, kMixed);
    EXPECT_EQ(untouched.text(), "keep");

    char fixed[4];
    StrCopy(fixed, "ab\xBE\xF6");  // array form: the capacity is the array's
    EXPECT_STREQ(fixed, "ab");
}

TEST(StringHelpers, AppendTakesACapacity) {
    struct Case {
        const char* start;
        size_t capacity;
        const char* expected;
    };
    const Case cases[] = {
        {"x", 8,
         "x"
         "ab\xBE\xF6"
         "c"},
        {"x", 5, "xab"},  // the two-byte character does not fit whole
        {"x", 6, "xab\xBE\xF6"},
        {"xyz", 4, "xyz"},  // full already
        {"", 3, "ab"},
    };
    for (const Case& c : cases) {
        Guarded dst(c.start);
        StrAppend(dst.bytes, c.capacity, kMixed);
        EXPECT_EQ(dst.text(), c.expected) << c.start << " capacity " << c.capacity;
        EXPECT_EQ(dst.bytes[c.capacity], '#') << "wrote past the capacity " << c.capacity;
    }
    // No terminator within the capacity: left as it is.
    char full[4] = {'a', 'b', 'c', 'd'};
    StrAppend(full, 4, "e");
    EXPECT_EQ(std::string(full, 4), "abcd");
}

TEST(StringHelpers, CompareAsSignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"abc", "abc", 0},     {"abc", "abd", -1}, {"abd", "abc", 1},
        {"ab", "abc", -1},     {"", "", 0},        {"\xBE\xF6", "ab", -1},  // GBK sorts before ASCII
        {"ab", "\xBE\xF6", 1}, {"abc", "ab", 1},   {"ab\xBE", "ab", -1},    // a high byte against the end of b:
                                                                            // signed, so below 0
    };
    for (const Case& c : cases) EXPECT_EQ(StrCompare(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(StringHelpers, TextBlockSize) {
    struct Case {
        const char* text;
        uint32_t lines;
        size_t longest;
    };
    const Case cases[] = {
        {"ab\r\ncde\nf", 3, 3},
        {"", 0, 0},
        {"abc", 1, 3},
        {"abc\n", 1, 3},
        {"a\r\rbc", 3, 2},  // CR alone ends a line, twice
        {"\n\n", 2, 0},
        {"\x1B"
         "C1abc\nde",
         2, 3},            // ESC and its two bytes are not counted
        {"ab\x1B", 1, 2},  // ESC right before the NUL stops there
        {"ab\x1B"
         "C",
         1, 2},
        {"\xBE\xF6\xB6\xA8\na", 2, 4},  // bytes, not characters
        {"ab\xBE", 1, 3},
    };
    for (const Case& c : cases) {
        uint32_t lines = 99;
        EXPECT_EQ(TextBlockSize(&lines, c.text), c.longest) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    uint32_t lines = 99;
    EXPECT_EQ(TextBlockSize(&lines, nullptr), 0u);
    EXPECT_EQ(lines, 0u);
}

TEST(StringHelpers, ByteCopyAndFillOrder) {
    char src[4] = {1, 2, 3, 4};
    char dst[5] = {9, 9, 9, 9, 9};
    CopyBytes(src, dst, 4);
    EXPECT_EQ(std::memcmp(dst, src, 4), 0);
    EXPECT_EQ(dst[4], 9);
    FillBytes(dst, 3, 0x7E);
    EXPECT_EQ(dst[0], 0x7E);
    EXPECT_EQ(dst[2], 0x7E);
    EXPECT_EQ(dst[3], 4);
}

}  // namespace
