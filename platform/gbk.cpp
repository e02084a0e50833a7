/*
 * Converts text between GBK and UTF-8 through iconv, and finds the code point of a single GBK
 * character. Each function keeps its own converter, opened on its first call and reused after
 * that. One conversion path drops what does not convert and carries on, the other gives up at the
 * first such byte; both reset the descriptor first, as it can carry state from one call to the
 * next.
 */
#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace platform::detail {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an input byte that does not convert is skipped.
    std::string Convert(std::string_view input) {
        std::string out;
        // iconv_open reports failure as -1, not as null; every text then converts to an empty
        // string.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[256];
        while (inLeft > 0) {
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, size_t(o - buffer));
            // E2BIG only means that the 256-byte buffer is full: its content is already appended,
            // and the next round goes on from `in`.
            if (r == size_t(-1) && errno != E2BIG) {
                ++in;  // EILSEQ or a cut-off sequence at the end
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        // Null input makes iconv write out whatever it still holds back for the end of the text.
        iconv(cd_, nullptr, nullptr, &o, &oLeft);
        out.append(buffer, size_t(o - buffer));
        return out;
    }

    // Converts the input exactly; false when any byte does not convert.
    bool ConvertExactly(std::string_view input, std::string* out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[256];
        std::string converted;
        while (inLeft > 0) {
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            converted.append(buffer, size_t(o - buffer));
            // A sequence cut off at the end fails here too, and `*out` keeps its old value.
            if (r == size_t(-1) && errno != E2BIG) return false;
        }
        *out = std::move(converted);
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    static Converter converter("UTF-8", "GBK");
    return converter.Convert(gbk);
}

std::string Utf8ToGbk(std::string_view utf8) {
    static Converter converter("GBK", "UTF-8");
    return converter.Convert(utf8);
}

bool Utf8ToGbkExactly(std::string_view utf8, std::string* gbk) {
    static Converter converter("GBK", "UTF-8");
    return converter.ConvertExactly(utf8, gbk);
}

uint32_t GbkToCodePoint(uint8_t first, uint8_t second) {
    static Converter converter("UTF-32BE", "GBK");
    char bytes[2] = {char(first), char(second)};
    std::string out;
    // UTF-32BE gives four bytes a character and no byte order mark, so another length is not one
    // character: the pair 0x41 0x42 converts to eight bytes and gives 0.
    if (!converter.ConvertExactly(std::string_view(bytes, second ? 2 : 1), &out) || out.size() != 4) return 0;
    auto b = [&](int i) { return uint32_t(uint8_t(out[size_t(i)])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

}  // namespace platform::detail
