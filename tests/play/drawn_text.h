// Finds a GBK text in a captured picture: its glyphs, from the game's own
// fonts and drawn bold as the game draws them, in one colour at one place,
// pixel for pixel (as the headless script's waits find it).
#pragma once

#include <string>
#include <vector>

#include "platform/headless/drawn_text.h"
#include "tests/play/capture_png.h"

using platform::headless::GlyphsOf;
using platform::headless::InkMask;
using platform::headless::InkOf;

// The colour of a pixel of the capture, as 0xRRGGBB.
inline uint32_t ColourAt(const Rgb& shot, int x, int y) {
    const uint8_t* p = &shot.bytes[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// True when the line stands at (x, y): every inked pixel of it in the colour
// of the first, and none of its blank pixels in that colour. The column left
// of the first glyph is not asked: the text box may clip it.
inline bool TextDrawnAt(const Rgb& shot, const InkMask& mask, int x, int y) {
    const auto colour = [&shot](int i, int j) { return ColourAt(shot, i, j); };
    return platform::headless::TextDrawnAt(colour, shot.width, shot.height, mask, x, y);
}

// True when the text is drawn anywhere inside the rectangle (x, y, w, h) (its
// top-left corner, that is).
inline bool TextDrawnIn(const Rgb& shot, const std::string& gbk, int x, int y, int w, int h) {
    const auto colour = [&shot](int i, int j) { return ColourAt(shot, i, j); };
    int foundX = 0, foundY = 0;
    return w > 0 && h > 0 &&
           platform::headless::FindDrawnText(colour, shot.width, shot.height, InkOf(GlyphsOf(gbk)), {x, y, w, h},
                                             &foundX, &foundY);
}

// The message window's text box.
inline bool InMessageBox(const Rgb& shot, const std::string& gbk) { return TextDrawnIn(shot, gbk, 156, 372, 330, 90); }
