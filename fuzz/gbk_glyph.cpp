// GBK conversion and glyph capture on arbitrary bytes: every byte pair as a
// character, and the whole input as a GBK and as a UTF-8 text.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/gbk.h"
#include "platform/glyph.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 1 < size; i += 2) {
        platform::Glyph glyph = platform::CaptureGlyph(data[i], data[i + 1]);
        fuzz::Check(glyph.width == 8 || glyph.width == 16, "a glyph of a strange width");
        (void)platform::detail::GbkToCodePoint(data[i], data[i + 1]);
    }
    if (size % 2) (void)platform::CaptureGlyph(data[size - 1], 0);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = platform::detail::GbkToUtf8(bytes);
    std::string gbk;
    fuzz::Check(platform::detail::Utf8ToGbkExactly(utf8, &gbk), "converted GBK does not convert back");
    fuzz::Check(platform::detail::GbkToUtf8(gbk) == utf8, "a GBK round trip changed the text");
    (void)platform::detail::Utf8ToGbk(bytes);
    std::string exact;
    (void)platform::detail::Utf8ToGbkExactly(bytes, &exact);
    return 0;
}
