// The message box as the real backend shows it: laid out and drawn with the
// platform's own GBK glyphs into a 32-bit picture, and answered by keys and
// the mouse. Independent of SDL, so that it is the same wherever it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

class MessageBoxView {
public:
    // `text` and `caption` are GBK; lines break at LF (CR LF counts as one).
    MessageBoxView(const char* text, const char* caption, unsigned flags);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws the box with its top-left corner at (x, y) of a picture of
    // 0x00RRGGBB pixels, `pitch` pixels a row, clipped to the picture.
    void Draw(uint32_t* pixels, int width, int height, int pitch, int x, int y) const;

    // Input in box coordinates. Each gives the answer (IDYES, IDNO, IDOK) once
    // the box is answered, else 0. Enter takes the focused button (the first
    // at the start), Escape answers no (OK for an OK box), Y and N answer a
    // yes/no box, Tab and the arrow keys move the focus. A button answers when
    // the left button is pressed and released on it.
    int OnKey(int virtualKey);
    int OnPress(int x, int y);
    int OnRelease(int x, int y);
    // The answer of a box closed without a button.
    int CancelAnswer() const;

    // Where the text's glyphs lie in box coordinates: one entry per character
    // drawn (for tests of the drawing).
    struct Placed {
        int x = 0;
        int y = 0;
        uint8_t first = 0;
        uint8_t second = 0;
    };
    const std::vector<Placed>& TextGlyphs() const { return glyphs_; }
    static constexpr uint32_t kTextColour = 0x000000;

private:
    struct Button {
        int answer = 0;
        const char* label = "";
        int x = 0;
        int y = 0;
        int Hit(int px, int py) const;
    };

    int ButtonAt(int x, int y) const;

    std::string caption_;
    std::vector<Placed> glyphs_;
    std::vector<Button> buttons_;
    int width_ = 0;
    int height_ = 0;
    int focus_ = 0;
    int pressed_ = -1;
};

// Places a GBK text in a row of 16-pixel cells: calls `put(x, first, second)`
// for each character, x advancing 16 for a two-byte character and 8 for a
// one-byte one; returns the width. Stops at `end` or the terminator.
template <typename Put>
int LayOutGbk(const char* text, const char* end, Put put) {
    int x = 0;
    for (const char* p = text; p < end && *p;) {
        uint8_t first = uint8_t(*p);
        uint8_t second = p + 1 < end ? uint8_t(p[1]) : 0;
        if (first >= 0x81 && first <= 0xFE && second >= 0x40 && second != 0x7F && second != 0xFF) {
            put(x, first, second);
            x += 16;
            p += 2;
        } else {
            put(x, first, uint8_t(0));
            x += 8;
            p += 1;
        }
    }
    return x;
}

}  // namespace platform::detail
