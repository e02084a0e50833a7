// The engine formatter's format-string walk over an arbitrary format with a
// fixed argument list. The first input byte is the buffer's capacity.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/format.h"
#include "fuzz/fuzz_support.h"

namespace {

// The extremes, and for a format with '*' counts small values only.
const FormatArg kArgs[] = {FormatArg(12345),       FormatArg("abc"),      FormatArg(-7),
                           FormatArg(nullptr),     FormatArg(0x7FFFFFFF), FormatArg("\xB5\xDA\xD2\xBB"),
                           FormatArg(0x80000000u), FormatArg(0)};
const FormatArg kSmallArgs[] = {FormatArg(123),     FormatArg("abc"), FormatArg(-7),
                                FormatArg(nullptr), FormatArg(99),    FormatArg("\xB5\xDA\xD2\xBB"),
                                FormatArg(-1000),   FormatArg(0)};

void Count(void* context, char) { ++*static_cast<size_t*>(context); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t capacity = data[0];
    const std::string format(reinterpret_cast<const char*>(data + 1), size - 1);  // ends at its first zero
    if (fuzz::HasHugeCount(format)) return 0;
    const FormatArgs args = format.find('*') == std::string::npos ? FormatArgs{kArgs, std::size(kArgs)}
                                                                  : FormatArgs{kSmallArgs, std::size(kSmallArgs)};
    for (FormatDialect dialect : {FormatDialect::kGame, FormatDialect::kPlain}) {
        size_t counted = 0;
        const size_t total = EngineFormat(FormatOutput{Count, &counted}, format.c_str(), args, dialect);
        fuzz::Check(total == counted, "the formatter's count is not what it put out");
        // Exactly capacity bytes on the heap, so that a write past the end is caught.
        std::vector<char> buffer(capacity);
        const size_t written =
            FormatTextArgs(capacity ? buffer.data() : nullptr, capacity, format.c_str(), args, dialect);
        if (capacity) {
            fuzz::Check(written < capacity && buffer[written] == 0, "the text is not terminated within the buffer");
            fuzz::Check(std::strlen(buffer.data()) <= written, "the text runs past its count");
        } else {
            fuzz::Check(written == 0, "an empty buffer took text");
        }
    }
    return 0;
}
