// Glyphs for GBK text, from 16-pixel bitmap fonts: two-byte characters from
// WenQuanYi Bitmap Song, one-byte characters (8 × 16) from Unifont, the GBK
// code converted to Unicode on the way. Fonts load on first use, so glyphs
// can be asked for before main.
#pragma once

#include <cstdint>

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

}  // namespace platform
