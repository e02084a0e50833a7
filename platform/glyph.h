// Glyphs for GBK text, from 16-pixel bitmap fonts: two-byte characters from
// WenQuanYi Bitmap Song, one-byte characters (8 × 16) from Unifont, the GBK
// code converted to Unicode on the way. Each font loads when a glyph first
// needs it, so glyphs can be asked for before main and a start costs little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A captured glyph: 16 rows, bit 15 of a row is the leftmost pixel.
struct Glyph {
    int width = 8;  // 8 for a one-byte character, 16 for a two-byte one
    uint16_t rows[16] = {};
};

// The glyph of one character: a one-byte character when `second` is 0 and
// `first` < 0x80, else the two-byte character first, second. Control bytes,
// a lone lead byte, a pair that is no GBK character, and the blank A1 40
// give a blank glyph of their width. Never fails; without fonts every glyph
// is blank (and FontsAvailable says so).
Glyph CaptureGlyph(uint8_t first, uint8_t second);

bool FontsAvailable();

namespace detail {

// The one-byte glyphs 0x21 .. 0x7E of the narrow font, kept in the user's
// cache folder ($XDG_CACHE_HOME or ~/.cache, orvane3/narrow-glyphs.bin) so
// that a start need not inflate the whole compressed font: "OrvGlyf1", the
// font file's size and modification time in nanoseconds (8 bytes each,
// little-endian), then 16 rows of 2 bytes for each glyph.
inline constexpr uint8_t kNarrowFirst = 0x21;
inline constexpr size_t kNarrowCached = 0x7F - 0x21;
inline constexpr size_t kNarrowCacheBytes = 24 + kNarrowCached * 32;

struct FontStamp {
    uint64_t size = 0;
    uint64_t time = 0;
};
bool StampOf(const char* path, FontStamp* stamp);
// False for a file of another font, another layout, or damaged.
bool ParseNarrowGlyphCache(std::string_view bytes, const FontStamp& stamp, Glyph out[kNarrowCached]);
std::string MakeNarrowGlyphCache(const FontStamp& stamp, const Glyph glyphs[kNarrowCached]);
std::string NarrowGlyphCachePath();  // empty when there is no cache folder
// At most `most` + 1 bytes of the file; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path, size_t most);
// Writes beside the file and renames it into place, making its folders; false on failure.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace detail

}  // namespace platform
