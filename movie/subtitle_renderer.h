// The subtitle layer of the movie window: every message whose time span
// holds the current time is drawn, placed, scrolled, coloured, flashed and
// faded, into an off-screen picture of the window's size, which is then
// presented through the display rects, outside the video.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/movie_settings.h"
#include "movie/subtitle_script.h"
#include "platform/glyph.h"
#include "platform/platform.h"

struct SubtitlePoint {
    int x = 0;
    int y = 0;
};

class SubtitleRenderer {
public:
    // Takes the character cells, the style and the turn (escapement) from the settings' font.
    void CreateFont(const MovieSettings& settings);
    // The off-screen picture and the clip region made of the two laid-out
    // display rects (an empty rect adds nothing).
    void Setup(int windowWidth, int windowHeight, const MovieSettings& settings, const PixelRect& rect1,
               const PixelRect& rect2);
    // Draws the layer for `now` (tenths) and presents it to `window` through
    // the clip region, leaving out `video` (may be null).
    int Paint(platform::WindowHandle window, const MovieSettings& settings, int now, int windowWidth, int windowHeight,
              int areaX, int areaY, const std::vector<SubtitleMessage>& messages, const PixelRect* video);
    void Release();

    // Draws the layer without presenting it.
    void Draw(const MovieSettings& settings, int now, int windowWidth, int windowHeight, int areaX, int areaY,
              const std::vector<SubtitleMessage>& messages);

    // The picture: 0x00RRGGBB, window width × window height, top row first.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    uint32_t Pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    // The parts of the window that are presented: the clip region less `video`.
    std::vector<PixelRect> VisibleRects(const PixelRect* video) const;

    // Width of the first line of a text with its markup taken out.
    int MeasureFirstLine(const std::string& text) const;

    // Where the last drawn message ended; kept across paints and playbacks.
    static SubtitlePoint PreviousPoint();
    static void SetPreviousPoint(SubtitlePoint point);

private:
    void DrawMessage(const SubtitleMessage& message, int x, int y);
    void DrawSegment();
    void DrawCharacter(uint8_t first, uint8_t second, int x, int y, int cellWidth);
    // A character `along` pixels down the baseline of a segment turned about its start.
    void DrawTurnedCharacter(uint8_t first, uint8_t second, int originX, int originY, int along, int cellWidth);
    // Whether the pixel (dx, dy) of a character cell is ink.
    bool CellInk(const platform::Glyph& glyph, int dx, int dy) const;
    int TextWidth(const std::string& text) const;
    void SetTextColor(ColorRef color) { textColor_ = color; }

    MovieSettings settings_;
    int now_ = 0;
    int width_ = 0;
    int height_ = 0;
    int areaX_ = 0;
    int areaY_ = 0;

    std::string segment_;
    int segmentX_ = 0;
    int segmentY_ = 0;
    int delaySum_ = 0;
    ColorRef textColor_ = 0xFFFFFF;

    // Font cells.
    int cellWidth_ = 8;  // a one-byte character; a two-byte one is twice as wide
    int cellHeight_ = 20;
    int glyphScale_ = 1;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikeOut_ = false;
    int escapement_ = 0;  // tenths of a degree
    double turnCos_ = 1.0;
    double turnSin_ = 0.0;

    std::vector<uint32_t> pixels_;
    std::vector<PixelRect> clip_;
};
