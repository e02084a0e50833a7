/*
 * Expands a printf-like format into bytes handed one at a time to an output callback. EngineFormat
 * parses each conversion into a Spec, fetches its argument and passes both to the number,
 * full-width or text routine. They all emit through one Formatter, which counts the bytes and
 * steps through the argument list. FormatTextArgs runs the same interpreter into a bounded buffer,
 * with BufferSink as the callback that stops at the first character that does not fit.
 */
#include "engine/format.h"

#include "engine/helpers.h"

namespace {

// A full-width character is this lead byte and a second byte; a digit d has the second byte 0xB0 +
// d, so 7 is written as A3 B7.
constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kFullWidthZero = 0xB0;
constexpr unsigned char kFullWidthPlus = 0xAB;

// The interpreter's state for one call: where bytes go and which argument is next.
class Formatter {
public:
    Formatter(FormatOutput output, FormatArgs args) : output_(output), args_(args) {}

    size_t written() const { return written_; }

    void Put(char byte) {
        // A missing callback still counts the byte, so an empty FormatOutput can be used to
        // measure the length of a text.
        if (output_.put != nullptr) output_.put(output_.context, byte);
        ++written_;
    }
    void PutRepeated(char byte, int count) {
        for (int i = 0; i < count; ++i) Put(byte);
    }
    // Blanks of full-width fields: two ASCII spaces per character.
    void PutWideBlanks(int count) {
        for (int i = 0; i < count; ++i) {
            Put(' ');
            Put(' ');
        }
    }
    void PutFullWidth(unsigned char second) {
        // The lead byte must go out first, as BufferSink takes the byte after a lead byte for its
        // partner.
        Put(static_cast<char>(kFullWidthLead));
        Put(static_cast<char>(second));
    }

    // The next argument as a number; 0 for a text or when none is left.
    uint32_t NextValue() {
        if (next_ >= args_.count) return 0;
        // The argument is used up even when it is of the wrong kind, so one mismatch does not
        // shift the arguments of later conversions.
        const FormatArg& arg = args_.items[next_++];
        return arg.kind == FormatArg::kValue ? arg.value : 0;
    }
    // The next argument as a text; an empty text for a number or when none is left.
    const char* NextText() {
        if (next_ >= args_.count) return "";
        const FormatArg& arg = args_.items[next_++];
        return arg.kind == FormatArg::kText && arg.text != nullptr ? arg.text : "";
    }

private:
    FormatOutput output_;
    FormatArgs args_;
    size_t next_ = 0;
    size_t written_ = 0;
};

// The flags and counts of one conversion. Precision 0 means the same as no precision, so "%.0s"
// prints the whole text.
struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    bool centre = false;
    int width = 0;
    int precision = 0;
};

// Splits the pad of an unjustified field into the part before and after the body.
void SplitPad(const Spec& spec, int pad, int* before, int* after) {
    // Without centring the whole pad goes in front, which aligns to the right. When centring an
    // odd pad the extra blank goes behind: a pad of 5 gives 2 before and 3 after.
    if (pad < 1) pad = 0;
    *before = spec.centre ? pad / 2 : pad;
    *after = spec.centre ? pad - pad / 2 : 0;
}

// Writes the digits most significant first, without a terminator, and returns their number. The
// digits come out of the division lowest first, hence the reversal at the end.
int DigitsOf(uint32_t value, uint32_t base, bool upper, char* out) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[32];
    int n = 0;
    // The body runs once even for 0, which therefore prints as one digit.
    do {
        reversed[n++] = digits[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

// d, i, u, o, x, X and y for values above 9.
void FormatNumber(Formatter& f, const Spec& spec, char conversion, uint32_t raw) {
    bool is_signed = conversion == 'd' || conversion == 'i';
    bool negative = is_signed && static_cast<int32_t>(raw) < 0;
    // Subtracting as unsigned gives the right magnitude for the most negative value too:
    // 0x80000000 becomes 2147483648, where negating the int would overflow.
    uint32_t magnitude = negative ? 0u - raw : raw;
    uint32_t base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;

    char digits[32];
    int ndigits = DigitsOf(magnitude, base, conversion == 'X', digits);
    // Precision is the least number of digits: "%.5d" of 42 gets 3 leading zeros, so the body is 5
    // long.
    int leading_zeros = spec.precision > ndigits ? spec.precision - ndigits : 0;
    int body = leading_zeros + ndigits;

    char sign = 0;
    char letter = 0;
    if (negative) {
        sign = '-';
    } else if (base == 10) {
        // The test above is on the base, so '+' and ' ' work for u as well as for the signed
        // conversions.
        if (spec.plus)
            sign = '+';
        else if (spec.space)
            sign = ' ';
    } else if (spec.alternate) {
        // The '0' of an octal or hexadecimal prefix travels in the sign's place, and only base 16
        // adds the letter: 255 gives 0377 with "%#o" and 0xff with "%#x".
        sign = '0';
        if (base == 16) letter = conversion;
    }
    int pad = spec.width - (body + (sign ? 1 : 0) + (letter ? 1 : 0));
    if (pad < 1) pad = 0;

    auto put_prefix = [&] {
        if (sign) f.Put(sign);
        if (letter) f.Put(letter);
    };
    auto put_body = [&] {
        f.PutRepeated('0', leading_zeros);
        for (int i = 0; i < ndigits; ++i) f.Put(digits[i]);
    };
    if (spec.left) {
        put_prefix();
        put_body();
        f.PutRepeated(' ', pad);
    } else if (spec.zero) {
        // The zeros go between the prefix and the digits: "%06d" of -42 has a pad of 3 and prints
        // -00042. Padding in front of the sign would break the number.
        put_prefix();
        f.PutRepeated('0', pad);
        put_body();
    } else {
        int before, after;
        SplitPad(spec, pad, &before, &after);
        f.PutRepeated(' ', before);
        put_prefix();
        put_body();
        f.PutRepeated(' ', after);
    }
}

// w, and y for values 0 to 9: digits as full-width characters, width and
// precision counted in characters, blanks as two ASCII spaces.
void FormatFullWidth(Formatter& f, const Spec& spec, uint32_t value) {
    char digits[16];
    int ndigits = DigitsOf(value, 10, false, digits);
    int leading_zeros = spec.precision > ndigits ? spec.precision - ndigits : 0;
    int body = leading_zeros + ndigits;
    // A sign takes one character of the width, also when it is the blank one, which is written as
    // two spaces.
    bool has_sign = spec.plus || spec.space;
    // "%4w" of 12 has a pad of 2 characters, so 4 spaces come before the 4 bytes of the digits.
    int pad = spec.width - (body + (has_sign ? 1 : 0));
    if (pad < 1) pad = 0;

    auto put_sign = [&] {
        if (spec.plus)
            f.PutFullWidth(kFullWidthPlus);
        else if (spec.space)
            f.PutWideBlanks(1);
    };
    auto put_body = [&] {
        for (int i = 0; i < leading_zeros; ++i) f.PutFullWidth(kFullWidthZero);
        for (int i = 0; i < ndigits; ++i)
            f.PutFullWidth(static_cast<unsigned char>(kFullWidthZero + (digits[i] - '0')));
    };
    if (spec.left) {
        put_sign();
        put_body();
        f.PutWideBlanks(pad);
    } else if (spec.zero) {
        put_sign();
        for (int i = 0; i < pad; ++i) f.PutFullWidth(kFullWidthZero);
        put_body();
    } else {
        int before, after;
        SplitPad(spec, pad, &before, &after);
        f.PutWideBlanks(before);
        put_sign();
        put_body();
        f.PutWideBlanks(after);
    }
}

// Width and precision count bytes here, and precision is an upper limit: "%6.3s" of "abcdef" keeps
// 3 bytes and puts 3 blanks before them.
void FormatString(Formatter& f, const Spec& spec, const char* text) {
    int n = static_cast<int>(StrLength(text));
    if (spec.precision != 0 && n >= spec.precision) n = spec.precision;
    int pad = spec.width - n;
    if (pad < 1) pad = 0;
    if (spec.left) {
        for (int i = 0; i < n; ++i) f.Put(text[i]);
        f.PutRepeated(' ', pad);
        return;
    }
    int before, after;
    SplitPad(spec, pad, &before, &after);
    // The '0' flag fills texts too: "%05s" of "ab" gives 000ab. Blanks behind are never zeros,
    // because the flag is cleared for centred fields.
    f.PutRepeated(spec.zero ? '0' : ' ', before);
    for (int i = 0; i < n; ++i) f.Put(text[i]);
    f.PutRepeated(' ', after);
}

// Reads decimal digits or '*' (the next argument, an int). Counts are kept
// within a hundred million so that the pad arithmetic cannot overflow.
int ReadCount(const char*& p, Formatter& f) {
    constexpr int32_t kLimit = 100000000;
    if (*p == '*') {
        ++p;
        int32_t n = static_cast<int32_t>(f.NextValue());
        // A negative width stays negative and ends up as no padding; it does not switch to left
        // alignment.
        return n < -kLimit ? -kLimit : n > kLimit ? kLimit : n;
    }
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        // The limit is tested before multiplying: n is at most 99999999 here, so the result is at
        // most 999999999 and fits an int. Digits beyond that are skipped but still consumed.
        if (n < kLimit) n = n * 10 + (*p - '0');
        ++p;
    }
    return n > kLimit ? kLimit : n;
}

// A prefix has no effect, since each argument is already a 32-bit value. In the game dialect 'h'
// is an unknown conversion instead, so "%hd" prints just the letter d and uses no argument.
bool IsSizePrefix(char c, FormatDialect dialect) {
    return c == 'F' || c == 'N' || c == 'l' || (dialect == FormatDialect::kPlain && c == 'h');
}

}  // namespace

size_t EngineFormat(FormatOutput output, const char* format, FormatArgs args, FormatDialect dialect) {
    Formatter f(output, args);
    if (format == nullptr) return 0;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            f.Put(*p++);
            continue;
        }
        ++p;
        if (*p == '%') {
            f.Put(*p++);
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. A leading '0' is taken here, so "%08d" is the
        // zero flag followed by width 8.
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alternate = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '=')
                spec.centre = true;
            else
                break;
        }
        // Conflicts are settled once here, so the routines below need not check them: left and
        // centre outrank '0', and '+' outranks ' '.
        if (spec.left || spec.centre) spec.zero = false;
        if (spec.plus) spec.space = false;
        // Width, precision and value are read in this order, so "%*.*d" takes its three arguments
        // in that order.
        spec.width = ReadCount(p, f);
        if (*p == '.') {
            ++p;
            spec.precision = ReadCount(p, f);
            if (spec.precision < 0) spec.precision = 0;  // a negative '*' precision means none
        }
        if (IsSizePrefix(*p, dialect)) ++p;
        char conversion = *p;
        // A format that ends inside a conversion stops here and prints nothing for it.
        if (conversion == '\0') break;
        ++p;
        bool full_width = dialect == FormatDialect::kGame;
        switch (conversion) {
        case 'c':
            f.Put(static_cast<char>(f.NextValue() & 0xFF));
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            FormatNumber(f, spec, conversion, f.NextValue());
            break;
        case 's':
            FormatString(f, spec, f.NextText());
            break;
        case 'y':
            if (full_width) {
                uint32_t value = f.NextValue();
                // A single digit is written full-width and anything larger in ASCII. The value is
                // unsigned, so a negative argument counts as large.
                if (value <= 9)
                    FormatFullWidth(f, spec, value);
                else
                    FormatNumber(f, spec, 'u', value);
            }
            break;
        case 'w':
            if (full_width) FormatFullWidth(f, spec, f.NextValue());
            break;
        // An unknown conversion prints nothing and leaves its argument for the next one; %y and %w
        // behave the same in the plain dialect.
        default:
            break;
        }
    }
    return f.written();
}

namespace {

// Writes into a bounded buffer, keeping two-byte characters whole: a lead byte
// whose partner does not fit is taken back, and nothing is written after a cut.
struct BufferSink {
    char* buffer;
    size_t limit;  // bytes available before the terminator
    // The next free index; it never exceeds limit, so the terminator has room at buffer[pos].
    size_t pos = 0;
    bool expect_trail = false;
    bool cut = false;

    static void Put(void* context, char byte) {
        auto* sink = static_cast<BufferSink*>(context);
        // After a cut even a single byte that would fit in the place of a removed lead byte is
        // dropped, so the result is a true prefix of the text.
        if (sink->cut) return;
        if (sink->expect_trail) {
            sink->expect_trail = false;
            if (sink->pos < sink->limit) {
                sink->buffer[sink->pos++] = byte;
            } else {
                // With a limit of 3 and "ab" before a two-byte character, the lead byte lands at
                // index 2, its partner finds pos at 3, and pos goes back to 2.
                --sink->pos;  // the lead byte goes with its partner
                sink->cut = true;
            }
            return;
        }
        if (sink->pos >= sink->limit) {
            sink->cut = true;
            return;
        }
        sink->buffer[sink->pos++] = byte;
        sink->expect_trail = IsLeadByte(static_cast<unsigned char>(byte));
    }
};

}  // namespace

size_t FormatTextArgs(char* buffer, size_t capacity, const char* format, FormatArgs args, FormatDialect dialect) {
    if (buffer == nullptr || capacity == 0) return 0;
    BufferSink sink{buffer, capacity - 1};
    EngineFormat(FormatOutput{&BufferSink::Put, &sink}, format, args, dialect);
    buffer[sink.pos] = '\0';
    // This is the length kept in the buffer, not the full length that EngineFormat counted, so it
    // does not reveal a cut.
    return sink.pos;
}
