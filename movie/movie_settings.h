// The playback settings, filled with their defaults by each playback and
// changed by the script's "#" statements.
#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR (red in the low byte).
using ColorRef = uint32_t;

inline constexpr uint8_t ColorRed(ColorRef c) { return uint8_t(c); }
inline constexpr uint8_t ColorGreen(ColorRef c) { return uint8_t(c >> 8); }
inline constexpr uint8_t ColorBlue(ColorRef c) { return uint8_t(c >> 16); }
inline constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return ColorRef(uint8_t(r)) | ColorRef(uint8_t(g)) << 8 | ColorRef(uint8_t(b)) << 16;
}
// The same colour as a pixel, 0x00RRGGBB.
inline constexpr uint32_t ColorToPixel(ColorRef c) {
    return uint32_t(ColorRed(c)) << 16 | uint32_t(ColorGreen(c)) << 8 | ColorBlue(c);
}

// The subtitle font, as a logical font description.
struct SubtitleFont {
    int32_t height = 20;
    int32_t width = 8;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 128;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    // At most 31 bytes and a zero; the default is a Japanese Gothic face in Shift-JIS.
    char faceName[32] = {'\x82', '\x6C', '\x82', '\x72', '\x20', '\x83', '\x53',
                         '\x83', '\x56', '\x83', '\x62', '\x83', '\x4E', '\0'};
};

// left, top, width, height, relative to the text point until laid out.
struct DisplayRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

inline constexpr int32_t kDisplayRectAbsent = -5000;  // a width marking display rect 2 absent

struct MovieSettings {
    int32_t subtitlesOn = 0;
    int32_t areaWidth = 640;
    int32_t areaHeight = 480;
    int32_t videoDx = 0;
    int32_t videoDy = 0;
    DisplayRect rect1;
    DisplayRect rect2{0, 0, kDisplayRectAbsent, 0};
    SubtitleFont font;
    int32_t textX = -1;  // −1: half the movie window's width
    int32_t textY = -1;  // −1: half the movie window's height
    ColorRef backgroundColor = 0;
    ColorRef windowBackgroundColor = 0;
};

// A rectangle as left, top, right, bottom (right and bottom excluded).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
