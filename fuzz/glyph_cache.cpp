// The narrow glyph cache file on arbitrary bytes, and on bytes that carry the
// cache's own header, so that the glyph rows are reached.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/glyph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::detail;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::Glyph glyphs[kNarrowCached];
    FontStamp stamp;
    (void)ParseNarrowGlyphCache(bytes, stamp, glyphs);
    std::string framed = MakeNarrowGlyphCache(stamp, glyphs).substr(0, 24);
    framed.append(bytes.substr(0, kNarrowCacheBytes - 24));
    framed.resize(kNarrowCacheBytes, '\0');
    if (ParseNarrowGlyphCache(framed, stamp, glyphs))
        fuzz::Check(MakeNarrowGlyphCache(stamp, glyphs) == framed, "a cache read back differs");
    return 0;
}
