// The 8-bit drawing surface of a host window: palette-indexed pixels of the
// window's client size, drawn under a clip rectangle and a raster mode, with
// a dirty rectangle that reaches the screen when the outermost update bracket
// closes. The palette half (colour table, fades) lives in palette.cpp.
//
// Raster modes (draw mode and text mode): 0 copy, 1 xor, 2 and, 3 or,
// 4 transparent (source colour 0 leaves the pixel), 5 copy; above 5 nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/widget_geometry.h"
#include "platform/platform.h"

// One entry of the bitmap's colour table.
struct ColorQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t zero = 0;
};

// One entry of the logical palette.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

inline constexpr uint8_t PC_RESERVED = 0x01;
inline constexpr uint8_t PC_NOCOLLAPSE = 0x04;

enum RasterMode : int {
    RASTER_COPY = 0,
    RASTER_XOR = 1,
    RASTER_AND = 2,
    RASTER_OR = 3,
    RASTER_TRANSPARENT = 4,
    RASTER_COPY_SECOND = 5,
};

enum BoxKind : int { BOX_FILL = 0, BOX_OUTLINE = 1, BOX_PATTERN = 2 };

// Colour tables handed to the engine: 3 bytes per entry, blue, red, green.
inline constexpr int kColorTableBytes = 256 * 3;

// Palette indexes that belong to the program; the rest are the display's.
inline constexpr int kFirstProgramColor = 10;
inline constexpr int kProgramColorCount = 236;

class Surface {
public:
    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Sizes the window (centred for placement 1), makes the pixels of
    // width × (height + 16) and the palette, clears. 1 when the bitmap exists.
    int Create(platform::WindowHandle window, int width, int height, int placement);
    void Destroy();
    // The created surface of a window, null when the window has none.
    static Surface* ForWindow(platform::WindowHandle window);

    // Draw state.
    void SetDrawState(int mode, int colour, int secondColour);
    void SetDrawMode(int mode) { drawMode_ = mode; }
    void SetDrawColour(int colour) { drawColour_ = colour; }
    void SetTextState(int mode, int foreground, int background);
    void SetTextMode(int mode) { textMode_ = mode; }
    void SetOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }
    Point GetOrigin() const { return Point{originX_, originY_}; }

    // Clip in drawing coordinates (the origin is added), clamped to the surface.
    void SetClip(int x0, int y0, int x1, int y1);
    // The clip as it stands, in surface coordinates, and putting it back.
    Corners GetClip() const { return clip_; }
    void RestoreClip(const Corners& clip) { clip_ = clip; }

    // Dirty rectangle and presentation.
    void MarkDirty(int x, int y, int w, int h);
    int Update(int close);
    void Present(int x, int y, int w, int h);
    void PresentAll();
    void FitWindow(int w, int h, int placement);
    void SetPresentationStopped(bool stopped) { presentationStopped_ = stopped; }
    bool IsPresentationStopped() const { return presentationStopped_; }
    int GetWantedWidth() const { return wantedWidth_; }
    int GetWantedHeight() const { return wantedHeight_; }
    Rect GetDirty() const { return Rect{{dirtyX_, dirtyY_}, {dirtyW_, dirtyH_}}; }
    int GetNesting() const { return nesting_; }

    // Drawing. PutPixel takes surface coordinates; the rest drawing ones.
    void PutPixel(int x, int y, int colour);
    void Line(int x0, int y0, int x1, int y1, int colour, uint16_t pattern);
    void Box(int x0, int y0, int x1, int y1, int colour, int kind);
    void Blit(int x, int y, int w, int h, const uint8_t* pixels);
    void CopyOut(int x, int y, int w, int h, uint8_t* buffer) const;
    void SwapRegion(int x, int y, int w, int h, uint8_t* buffer);
    void DrawBits(int x, int y, int w, int h, const uint8_t* bits);
    void Clear();
    // Rows are clamped to 1..16; 8 × rows bytes are taken.
    void SetFillPattern(int rows, const uint8_t* bytes);
    static int FillPatternRows();

    // Palette (palette.cpp). Tables are blue, red, green.
    void SetColors(int first, int count, const uint8_t* table);
    int FadeTo(int first, int count, const uint8_t* target, int steps);
    void ShowPalette();
    void BlackPalette();
    void FadeIn();
    void FadeOut();
    int RealizePalette();
    // The display changed: the palette is made again from the colour table.
    void RebuildPalette();
    void SetPaletteSource(const uint8_t* table) { paletteSource_ = table; }
    const uint8_t* GetPaletteSource() const { return paletteSource_; }
    bool HasPalette() const { return hasPalette_; }
    const ColorQuad* GetColorTable() const { return colorTable_; }
    const PaletteEntry* GetPaletteEntries() const { return paletteEntries_; }
    // The colour table in the form presentation takes.
    const platform::ColorEntry* GetPresentTable() const { return presentTable_; }

    // Glyph capture, made once for the window of the first surface created.
    static void CreateGlyphFont(platform::WindowHandle window);
    static bool HasGlyphCapture();
    // 16 rows of 2 bytes (code: first byte high) / 16 rows of 1 byte,
    // most significant bit leftmost; blank without a capture.
    static void CaptureWideGlyph(int code, uint8_t out[32]);
    static void CaptureNarrowGlyph(int byte, uint8_t out[16]);

    // Pixels.
    platform::WindowHandle GetWindow() const { return window_; }
    bool IsCreated() const { return !pixels_.empty(); }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetPitch() const { return width_; }
    // Row 0 is the top row; rows are GetPitch() bytes apart.
    const uint8_t* GetPixels() const { return pixels_.data(); }
    uint8_t GetPixel(int x, int y) const;
    int GetDrawMode() const { return drawMode_; }
    int GetDrawColour() const { return drawColour_; }
    int GetSecondColour() const { return secondColour_; }
    int GetTextMode() const { return textMode_; }
    int GetTextForeground() const { return textForeground_; }
    int GetTextBackground() const { return textBackground_; }

private:
    // True when the program's entries within lo .. hi - 1 hold these colours (blue, red, green, by index).
    bool ProgramColorsAre(int lo, int hi, const uint8_t* colours) const;

    struct Span {
        int x0, y0, x1, y1;  // surface coordinates, inclusive
        bool empty;
    };
    Span ClipSpan(int x0, int y0, int x1, int y1) const;
    uint8_t* Row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint8_t* Row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    void FillLinePattern(uint16_t pattern);
    void HorizontalSpan(int x0, int x1, int y);
    void VerticalSpan(int x, int y0, int y1);
    void FillSolid(const Span& s, int mode);
    void FillPattern(const Span& s, int mode);
    void BlitRows(int x, int y, int w, int h, const uint8_t* pixels, int pitch, int mode);
    uint8_t* Scratch(size_t bytes);

    // Palette helpers (palette.cpp).
    void BuildStartColorTable();
    void MakeIdentityPalette(int first, int count);
    void ColorTableChanged();

    platform::WindowHandle window_ = nullptr;
    std::vector<uint8_t> pixels_;

    int drawMode_ = 0;
    int drawColour_ = 0;
    int secondColour_ = 0;
    int textMode_ = 4;
    int textForeground_ = 0;
    int textBackground_ = 0;

    Corners clip_{0, 0, -1, -1};
    int nesting_ = 0;
    int dirtyX_ = 0;
    int dirtyY_ = 0;
    int dirtyW_ = 0;
    int dirtyH_ = 0;
    uint8_t linePattern_[16] = {};
    int width_ = 0;
    int height_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    bool presentationStopped_ = false;
    int wantedWidth_ = 0;
    int wantedHeight_ = 0;
    uint8_t fillPattern_[16 * 8] = {};
    std::vector<uint8_t> scratch_;

    bool hasPalette_ = false;
    ColorQuad colorTable_[256];
    int identityFirst_ = 0;
    int identityCount_ = 256;
    PaletteEntry paletteEntries_[256];
    PaletteEntry hardware_[256];  // what the display shows for each index
    const uint8_t* paletteSource_ = nullptr;
    platform::ColorEntry presentTable_[256];

    Surface* nextCreated_ = nullptr;
};
