// The drawing half of every panel and button: a text cursor with margins,
// colours and an escape state, and the surface's drawing operations in the
// view's own coordinates under the view's clip.
//
// Text is GBK, fed byte by byte through a small state machine: a lead byte
// waits for its second byte, ESC C / ESC B with a hex digit set the
// foreground / background colour, ESC H with a byte draws that byte's glyph
// in a 16-pixel step, ESC M, ESC S and ESC N swallow one byte, and 0x6E
// ('n') outside a two-byte character breaks the line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/format.h"
#include "engine/widget_geometry.h"
#include "platform/platform.h"

class Surface;
class WidgetWindow;

// The bounds rectangle: a virtual base, so that an object made of a text view
// and a widget holds one bounds rectangle that both parts see.
struct ViewBounds {
    Rect bounds;
};

// Escape states of the text writer.
enum TextEscapeState : int {
    ESCAPE_PLAIN = 0,
    ESCAPE_AFTER_ESC = 1,
    ESCAPE_FOREGROUND = 2,
    ESCAPE_BACKGROUND = 3,
    ESCAPE_SKIP_M = 4,
    ESCAPE_SKIP_S = 5,
    ESCAPE_SKIP_N = 6,
    ESCAPE_GLYPH = 7,
    // 0x80 to 0xFE: holding the first byte of a two-byte character.
};

// Palette index of a colour digit ('0'-'9', 'A'-'F', 'a'-'f'; others count as 0).
int TextColorFromDigit(uint8_t digit);

class TextView : public virtual ViewBounds {
public:
    TextView();
    virtual ~TextView();

    // Slot 0 of the window part: draws one glyph (code < 0x100 a one-byte
    // character; a lead byte in the high byte a two-byte one; 0x07xx the
    // one-byte glyph of ESC H).
    virtual void DrawGlyph(int x, int y, int code);

    void AttachToWindow(platform::WindowHandle window, WidgetWindow* owner);
    void SetOwnerWindow(WidgetWindow* window);
    WidgetWindow* GetOwnerWindow() const { return ownerWindow_; }
    Surface* GetSurface() const { return surface_; }

    Rect& GetRect() { return bounds; }
    const Rect& GetRect() const { return bounds; }
    void GetBounds(Rect* out) const { *out = bounds; }

    // Mode first: the view's text mode and colours, copied to the surface.
    void SetStyle(int mode, int foreground, int background);
    void SetLineHeight(int h) { lineHeight_ = h; }
    void SetTextBox(int x, int y, int w, int h);
    void MoveTo(int x, int y) { cursor_.Set(x, y); }

    // Drawing in view coordinates, clipped to the view.
    void DrawLine(int x0, int y0, int x1, int y1, uint16_t pattern, int mode, int colour);
    void DrawRect(int x, int y, int w, int h, int kind, int mode, int colour);
    void Blit(int x, int y, int w, int h, int mode, const uint8_t* pixels);
    void DrawBits(int x, int y, int w, int h, int mode, const uint8_t* bits);
    void SwapRegion(int x, int y, int w, int h, uint8_t* buffer);
    void CopyOut(int x, int y, int w, int h, uint8_t* buffer);

    // Text.
    void PutChar(uint8_t byte);
    // Wraps at the right margin; `closersAfter` counts the closing
    // punctuation that follows the character this byte ends, which moves
    // down with it when it would not fit on the line.
    void PutCharWrapped(uint8_t byte, int closersAfter = 0);
    // Up to the terminator or n counted bytes (a TAB counts to the next multiple of 8).
    void PrintN(const char* text, int n);
    void PrintAt(int x, int y, const char* text, int n);
    // The n bytes of text (up to a terminator) through PutCharWrapped, each
    // told the closing punctuation after it; `closersAfter` follows the text.
    void PutTextWrapped(const char* text, size_t n, int closersAfter = 0);
    // Resets the escape state; at most 100 bytes; opens no bracket.
    // `closersAfter`: the closing punctuation that follows the text.
    void PrintWrapped(const char* text, int closersAfter = 0);
    template <typename... Args>
    void Printf(const char* format, const Args&... args) {
        format_detail::ArgList<Args...> list(args...);
        PrintfArgs(format, list.view());
    }
    template <typename... Args>
    void PrintfAt(int x, int y, const char* format, const Args&... args) {
        format_detail::ArgList<Args...> list(args...);
        PrintfAtArgs(x, y, format, list.view());
    }
    void PrintfArgs(const char* format, FormatArgs args);
    void PrintfAtArgs(int x, int y, const char* format, FormatArgs args);
    void BeginUpdate();
    void EndUpdate();

    // The view the formatter's output goes to.
    static TextView* Current();

    Point GetCursor() const { return cursor_; }
    int GetLeftMargin() const { return leftMargin_; }
    int GetRightMargin() const { return rightMargin_; }
    int GetBoxLeft() const { return boxLeft_; }
    int GetBoxRight() const { return boxRight_; }
    int GetBoxTop() const { return boxTop_; }
    int GetBoxBottom() const { return boxBottom_; }
    int GetLineHeight() const { return lineHeight_; }
    int GetForeground() const { return foreground_; }
    int GetBackground() const { return background_; }
    int GetDrawMode() const { return drawMode_; }
    int GetEscapeState() const { return escapeState_; }
    void SetEscapeState(int state) { escapeState_ = state; }
    bool IsGrey() const { return grey_ != 0; }
    void SetGrey(bool on) { grey_ = on ? 1 : 0; }

    // The engine-wide thickening mode: 0 none (before the first probe), 1 or 2.
    static int ThickeningMode();
    static void ProbeThickening();

protected:
    // The sum of the positions of the owner window and its owners.
    Point OwnerOffset() const;
    // Sets the surface clip to the view and returns the offset to add.
    Point PrepareDrawing();

    Surface* surface_ = nullptr;
    WidgetWindow* ownerWindow_ = nullptr;
    Point cursor_;
    int32_t leftMargin_ = 0;
    int32_t rightMargin_ = 632;
    int32_t boxLeft_ = 0;
    int32_t boxRight_ = 632;
    int32_t boxTop_ = 0;
    int32_t boxBottom_ = 464;
    int32_t lineHeight_ = 20;
    int32_t foreground_ = 0;
    int32_t background_ = 0;
    int32_t drawMode_ = 4;
    int32_t escapeState_ = 0;
    int32_t grey_ = 0;

    // A new line before a run of `width` pixels (a name, a glyph) that
    // would not fit in the rest of this line, with the `closers` closing
    // glyphs after it, but fits on a line of its own; a run wider than a
    // line is left to wrap where it must.
    void KeepWhole(int width, int closers = 0);
    // The same for a text: its glyphs' width, colour codes taking none.
    void KeepTextWhole(const char* text, int closers = 0);

private:
    void NewLine();
    void PutWide(int code, bool wrapped);
    void PutNarrow(int code, bool wrapped);
    bool PutEscape(uint8_t byte, bool wrapped, int closersAfter = 0);
};

// Thickens a captured glyph by one pixel in place (mode 1 or 2; 0 leaves it).
void ThickenWideGlyph(uint8_t rows[32], int mode);
void ThickenNarrowGlyph(uint8_t rows[16], int mode);
// Greys a glyph: even rows AND 0xAA, odd rows AND 0x55 (bytesPerRow 1 or 2).
void GreyGlyph(uint8_t* rows, int bytesPerRow);
