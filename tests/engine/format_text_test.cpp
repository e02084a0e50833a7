/*
 * Runs the formatters on short formats and compares the whole result with a literal. Game and
 * Plain format into a fixed buffer, check the returned count against the text's length and hand
 * back a string; those strings become table rows that ExpectRows compares. Capacity limits and
 * output to a sink have their own tests, which call the formatter directly.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Full-width digits and plus as GBK bytes.
#define FW0 "\xA3\xB0"
// Digit d is A3 followed by B0 + d. Neighbouring literals join, so FW1 FW2 is four bytes.
#define FW1 "\xA3\xB1"
#define FW2 "\xA3\xB2"
#define FW5 "\xA3\xB5"
#define FW7 "\xA3\xB7"
#define FW4 "\xA3\xB4"
#define FW6 "\xA3\xB6"
#define FW9 "\xA3\xB9"
#define FWPLUS "\xA3\xAB"

template <typename... Args>
std::string Game(const char* format, const Args&... args) {
    // Has to stay an array: the call passes no size, so the capacity comes from the array's type.
    char buffer[256];
    size_t n = FormatText(buffer, format, args...);
    EXPECT_EQ(n, std::strlen(buffer)) << format;
    return buffer;
}

template <typename... Args>
std::string Plain(const char* format, const Args&... args) {
    char buffer[256];
    size_t n = FormatPlain(buffer, format, args...);
    EXPECT_EQ(n, std::strlen(buffer)) << format;
    return buffer;
}

struct Row {
    std::string got;
    const char* expected;
    const char* what;
};

void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) EXPECT_EQ(r.got, std::string(r.expected)) << r.what;
}

// Unlike C's printf, %u takes a sign, %.0d of 0 prints a digit and a negative '*' width does not
// left-align. Centring puts the odd space on the right: %=7u of 12 places two before and three
// after. Precision acts before width, so %05.3u turns 7 into 007, then 00007.
TEST(FormatText, SignedAndUnsignedDecimal) {
    ExpectRows({
        {Game("%d", -42), "-42", "%d negative"},
        {Game("%5d", -42), "  -42", "%5d"},
        {Game("%-5d", -42), "-42  ", "%-5d"},
        {Game("%05d", -42), "-0042", "%05d"},
        {Game("%+d", 7), "+7", "%+d"},
        {Game("% d", 7), " 7", "% d"},
        {Game("%+ d", 7), "+7", "'+' cancels ' '"},
        {Game("%i", 12), "12", "%i"},
        {Game("%#d", 12), "12", "'#' ignored for d"},
        {Game("%d", 0), "0", "zero"},
        {Game("%d", INT32_MIN), "-2147483648", "most negative"},
        {Game("%u", -1), "4294967295", "%u of -1"},
        {Game("%+u", 7), "+7", "%+u takes the sign"},
        {Game("% u", 7), " 7", "% u"},
        {Game("%=7u", 12), "  12   ", "centred"},
        {Game("%=6u", 12), "  12  ", "centred, even pad"},
        {Game("%-=7u", 12), "12     ", "'-' wins over '='"},
        {Game("%=07u", 12), "  12   ", "'=' cancels '0'"},
        {Game("%-05d", 3), "3    ", "'-' cancels '0'"},
        {Game("%.3u", 7), "007", "precision"},
        {Game("%5.3u", 7), "  007", "width and precision"},
        {Game("%05.3u", 7), "00007", "zero padding with precision"},
        {Game("%.0d", 0), "0", "precision 0 still prints 0"},
        {Game("%1d", 123), "123", "width below the length"},
        {Game("%*d", 4, 5), "   5", "'*' width"},
        {Game("%.*d", 3, 5), "005", "'*' precision"},
        {Game("%*d", -4, 5), "5", "negative '*' width pads nothing"},
        {Game("%*d|%*w", INT32_MIN, 5, INT32_MIN, 6), "5|\xA3\xB6", "most negative '*' width"},
        {Game("%ld %Fd %Nd", 1, 2, 3), "1 2 3", "size prefixes skipped"},
    });
}

// The prefix counts towards the width but not the precision: %#06x of 255 fills to six characters,
// 0x00ff, while %#.4x of 0x1F has four digits after the 0x.
TEST(FormatText, OctalAndHex) {
    ExpectRows({
        {Game("%#x", 255), "0xff", "%#x"},
        {Game("%#X", 255), "0XFF", "%#X"},
        {Game("%X", 0xABC), "ABC", "%X upper case"},
        {Game("%x", 0xABC), "abc", "%x lower case"},
        {Game("%#o", 8), "010", "%#o"},
        {Game("%#o", 0), "00", "%#o of 0 keeps its sign zero"},
        {Game("%o", 8), "10", "%o"},
        {Game("%+o", 8), "10", "'+' ignored for o"},
        {Game("% x", 10), "a", "' ' ignored for x"},
        {Game("%#x", 0), "0x0", "%#x of 0"},
        {Game("%#6x", 255), "  0xff", "%#6x"},
        {Game("%#06x", 255), "0x00ff", "%#06x"},
        {Game("%-#6x", 255), "0xff  ", "%-#6x"},
        {Game("%x", -1), "ffffffff", "%x of -1"},
        {Game("%#.4x", 0x1F), "0x001f", "precision after the prefix"},
    });
}

// The cut comes before the padding: %3.2s takes ab from abc, then adds one space. A precision of 0
// or -1 sets no limit. For %c, 0x142 keeps 0x42, which is B.
TEST(FormatText, StringsAndCharacters) {
    const char* han = "\xBE\xF6";  // 决
    ExpectRows({
        {Game("%s", "ab"), "ab", "%s"},
        {Game("%-4s|", "ab"), "ab  |", "%-4s"},
        {Game("%4s", "ab"), "  ab", "%4s"},
        {Game("%05s", "ab"), "000ab", "%05s pads with zeros"},
        {Game("%=5s|", "ab"), " ab  |", "%=5s"},
        {Game("%.1s", han), "\xBE", "%.1s cuts inside a two-byte character"},
        {Game("%.0s", "abc"), "abc", "%.0s does not cut"},
        {Game("%.5s", "abc"), "abc", "precision above the length"},
        {Game("%4.*s|", -1, "abc"), " abc|", "negative '*' precision means none"},
        {Game("%3.2s", "abc"), " ab", "width and precision"},
        {Game("[%s]", static_cast<const char*>(nullptr)), "[]", "null text"},
        {Game("[%3s]", 5), "[   ]", "a number for %s prints an empty text"},
        {Game("%c%c", 'A', 0x142), "AB", "%c takes the low byte"},
        {Game("%-5c|", 'A'), "A|", "%c ignores width"},
    });
}

// For %w the width counts full-width cells, and a blank cell is two ordinary spaces. %3w of 5
// lacks two cells, so four spaces come first; %=4w lacks three, one before and two after. In %+3w
// the sign takes a cell, which leaves one blank.
TEST(FormatText, FullWidthDigits) {
    ExpectRows({
        {Game("%y", 7), FW7, "%y of 7"},
        {Game("%y", 12), "12", "%y of 12 as u"},
        {Game("%3y", 12), " 12", "%y above 9 keeps half-width padding"},
        {Game("%y", 0), FW0, "%y of 0"},
        {Game("%w", 12), FW1 FW2, "%w of 12"},
        {Game("%3w", 5), "    " FW5, "%3w"},
        {Game("%03w", 5), FW0 FW0 FW5, "%03w"},
        {Game("%-3w|", 5), FW5 "    |", "%-3w"},
        {Game("%=4w|", 5), "  " FW5 "    |", "%=4w"},
        {Game("%+w", 5), FWPLUS FW5, "%+w"},
        {Game("% w", 5), "  " FW5, "% w"},
        {Game("%+3w", 5), "  " FWPLUS FW5, "%+3w"},
        {Game("%+03w", 5), FWPLUS FW0 FW5, "%+03w"},
        {Game("%.3w", 12), FW0 FW1 FW2, "%.3w"},
        {Game("%w", -1), FW4 FW2 FW9 FW4 FW9 FW6 FW7 FW2 FW9 FW5, "%w of -1 is unsigned"},
    });
}

// An unknown conversion prints nothing and takes no argument, so in %k%d the 5 goes to %d. The
// expected GBK text is split before its 3 because the hex escape would otherwise swallow that
// digit.
TEST(FormatText, LiteralsPercentAndUnknownConversions) {
    ExpectRows({
        {Game("100%%"), "100%", "%%"},
        {Game("%k%d", 5), "5", "%k takes no argument"},
        {Game("a%"), "a", "a format ending after '%'"},
        {Game("a%-5"), "a", "a format ending inside a conversion"},
        {Game("a%l"), "a", "ending after a size prefix"},
        {Game("%hd", 5), "d", "no 'h' prefix in the game's formatter"},
        {Game("\xBE\xF6%d\xB6\xA8", 3),
         "\xBE\xF6"
         "3\xB6\xA8",
         "GBK text passes through"},
        {Game("%d %d", 1), "1 0", "missing argument is 0"},
        {Game("%d", "ab"), "0", "a text for %d counts as 0"},
    });
}

TEST(FormatPlain, NoFullWidthAndAnHPrefix) {
    ExpectRows({
        {Plain("%y|%w|%d", 3), "||3", "%y and %w take nothing"},
        {Plain("%hd %hu", -2, 4), "-2 4", "'h' skipped"},
        {Plain("%s错误！", "X"), "X\xB4\xED\xCE\xF3\xA3\xA1", "GBK literal"},
        {Plain("%05d", -42), "-0042", "same number rules"},
    });
}

TEST(FormatText, CapacityCutsOnACharacterBoundary) {
    struct Case {
        size_t capacity;
        const char* expected;
    };
    // The output is "ab" 决 "c" 定.
    const char* format = "ab%sc%s";
    // The capacity includes the terminator. At 4, ab and the NUL leave one byte, too little for
    // the two-byte character; at 5 it fits.
    const Case cases[] = {
        {1, ""},
        {2, "a"},
        {3, "ab"},
        {4, "ab"},
        {5, "ab\xBE\xF6"},
        {6,
         "ab\xBE\xF6"
         "c"},
        {7,
         "ab\xBE\xF6"
         "c"},
        {8,
         "ab\xBE\xF6"
         "c\xB6\xA8"},
        {40,
         "ab\xBE\xF6"
         "c\xB6\xA8"},
    };
    for (const Case& c : cases) {
        char buffer[48];
        // The marker reveals a write at buffer[capacity]. With 48 bytes that index exists even for
        // the largest capacity, 40.
        std::memset(buffer, '#', sizeof buffer);
        size_t n = FormatText(buffer, c.capacity, format, "\xBE\xF6", "\xB6\xA8");
        EXPECT_EQ(std::string(buffer), c.expected) << "capacity " << c.capacity;
        EXPECT_EQ(n, std::strlen(c.expected)) << "capacity " << c.capacity;
        EXPECT_EQ(buffer[c.capacity], '#') << "wrote past the capacity " << c.capacity;
    }
    // Full-width digits are characters too; nothing is written after a cut.
    char small[4];
    // Three bytes are usable: the first digit takes two, the second does not fit, and the 9 is
    // dropped although one byte is left.
    FormatText(small, "%w9", 12);
    EXPECT_STREQ(small, FW1);
    char none[1] = {'#'};
    // A literal 0 could also be read as a null format pointer for the array form; a size_t
    // variable selects the capacity form.
    const size_t no_room = 0;
    FormatText(none, no_room, "abc");
    EXPECT_EQ(none[0], '#');
}

TEST(EngineFormat, SendsEveryByteToTheOutput) {
    std::string out;
    // The lambda captures nothing and reaches the string through the context pointer, so out has
    // to outlive the call.
    FormatOutput sink{[](void* context, char byte) { static_cast<std::string*>(context)->push_back(byte); }, &out};
    size_t n = EngineFormatTo(sink, "%=6s|%03w", "ab", 4);
    EXPECT_EQ(out, "  ab  |" FW0 FW0 "\xA3\xB4");
    EXPECT_EQ(n, out.size());
}

}  // namespace
