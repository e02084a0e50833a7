/*
 * Lays a message box out once, in the constructor, and then only paints that layout and turns
 * input into an answer. The constructor measures the text, caption and buttons, fixes the box size
 * from them, and stores glyph and button positions in box coordinates. Draw reads these through a
 * Canvas that adds the box's place in the picture and clips. Key and mouse input changes only the
 * focused and the pressed button, which the next Draw shows; nothing here repaints by itself.
 * Measuring and painting both go through LayOutGbk, so widths and drawn glyphs agree.
 */
#include "platform/message_box_view.h"

#include <algorithm>
#include <cstring>

#include "platform/glyph.h"
#include "platform/platform.h"

namespace platform::detail {
namespace {

constexpr int kGlyph = 16;
constexpr int kCaptionHeight = 22;
constexpr int kMargin = 16;
constexpr int kLineGap = 4;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 16;
constexpr int kMinWidth = 240;

constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kDark = 0x000000;
constexpr uint32_t kCaptionFace = 0x000080;
constexpr uint32_t kCaptionText = 0xFFFFFF;

// A clipped drawing target in box coordinates.
struct Canvas {
    uint32_t* pixels;
    // `width`, `height` and `pitch` describe the target picture, not the box, and `pitch` counts
    // pixels, not bytes; `ox, oy` is the box's corner in that picture and may be negative.
    int width, height, pitch, ox, oy;

    void Dot(int x, int y, uint32_t colour) const {
        x += ox;
        y += oy;
        // The one bounds check: every other drawing method ends here, so a box partly or wholly
        // outside the picture writes nothing past its edges.
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(pitch) + size_t(x)] = colour;
    }
    void Fill(int x, int y, int w, int h, uint32_t colour) const {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) Dot(col, row, colour);
    }
    // A raised (or, pressed, sunken) frame one pixel wide around x, y, w, h.
    void Bevel(int x, int y, int w, int h, bool sunken) const {
        // The bottom and right edges are painted after the top and left ones, so they own the two
        // corners where the colours meet.
        uint32_t top = sunken ? kShadow : kLight, bottom = sunken ? kLight : kDark;
        Fill(x, y, w, 1, top);
        Fill(x, y, 1, h, top);
        Fill(x, y + h - 1, w, 1, bottom);
        Fill(x + w - 1, y, 1, h, bottom);
    }
    void Glyph(int x, int y, uint8_t first, uint8_t second, uint32_t colour) const {
        // Inside Canvas the plain name Glyph means this method, so the type needs its namespace.
        // Bit 15 of a row is the leftmost column.
        platform::Glyph g = CaptureGlyph(first, second);
        for (int row = 0; row < kGlyph; ++row)
            for (int col = 0; col < g.width; ++col)
                if (g.rows[row] & (0x8000 >> col)) Dot(x + col, y + row, colour);
    }
    void Text(int x, int y, const char* text, uint32_t colour) const {
        LayOutGbk(text, text + std::strlen(text),
                  [&](int at, uint8_t a, uint8_t b) { Glyph(x + at, y, a, b, colour); });
    }
};

// Runs the layout with a callback that draws nothing and keeps just the width: one two-byte and
// one one-byte character give 16 + 8 = 24.
int TextWidth(const char* text, const char* end) {
    return LayOutGbk(text, end, [](int, uint8_t, uint8_t) {});
}

}  // namespace

// The right and bottom edges are exclusive: a button at x 40 takes 40 to 111, and the gap between
// two buttons belongs to neither.
int MessageBoxView::Button::Hit(int px, int py) const {
    return px >= x && py >= y && px < x + kButtonWidth && py < y + kButtonHeight;
}

MessageBoxView::MessageBoxView(const char* text, const char* caption, unsigned flags) : caption_(caption) {
    // The low four bits choose the buttons, so icon flags do not matter: MB_YESNO with
    // MB_ICONQUESTION is 0x24, and 0x24 & 0xF is 4. Every other kind gets a single OK, so there is
    // always at least one button.
    if ((flags & 0xF) == MB_YESNO) {
        buttons_.push_back({IDYES, "是"});
        buttons_.push_back({IDNO, "否"});
    } else {
        buttons_.push_back({IDOK, "确定"});
    }
    // The text's lines, as glyph positions in the body.
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    for (const char* p = text;;) {
        const char* stop = std::strchr(p, '\n');
        const char* end = stop ? stop : p + std::strlen(p);
        // Drops the CR of a CR LF pair. Empty text still gives one empty line, and a final LF adds
        // one.
        const char* trimmed = end > p && end[-1] == '\r' ? end - 1 : end;
        lines.push_back({p, trimmed});
        if (!stop) break;
        p = stop + 1;
    }
    int textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, TextWidth(l.begin, l.end));
    int buttonsWidth = int(buttons_.size()) * kButtonWidth + (int(buttons_.size()) - 1) * kButtonGap;
    int captionWidth = TextWidth(caption_.data(), caption_.data() + caption_.size()) + 2 * 6;
    // The widest need wins. Two buttons take 2 * 72 + 16 = 160, or 192 with margins, so a short
    // yes/no box stays at 240.
    width_ = std::max({kMinWidth, textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, captionWidth});
    int textTop = kCaptionHeight + kMargin;
    int textHeight = int(lines.size()) * (kGlyph + kLineGap) - kLineGap;
    // One left edge for all lines: the block is centred as a whole, by its widest line.
    int textLeft = (width_ - textWidth) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        int y = textTop + int(i) * (kGlyph + kLineGap);
        LayOutGbk(lines[i].begin, lines[i].end, [&](int at, uint8_t a, uint8_t b) {
            // Blanks and control characters advance the position but store no glyph. The bytes are
            // copied, so `text` is not needed after construction.
            if (a > 0x20 && a != 0x7F) glyphs_.push_back({textLeft + at, y, a, b});
        });
    }
    int buttonTop = textTop + textHeight + kMargin;
    int left = (width_ - buttonsWidth) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i].x = left + int(i) * (kButtonWidth + kButtonGap);
        buttons_[i].y = buttonTop;
    }
    // With one line of text the buttons start at 22 + 16 + 16 + 16 = 70 and the box is 70 + 26 +
    // 12 = 108 high.
    height_ = buttonTop + kButtonHeight + kMargin - 4;
}

void MessageBoxView::Draw(uint32_t* pixels, int width, int height, int pitch, int x, int y) const {
    const Canvas c{pixels, width, height, pitch, x, y};
    c.Fill(0, 0, width_, height_, kFace);
    c.Bevel(0, 0, width_, height_, false);
    c.Bevel(1, 1, width_ - 2, height_ - 2, false);
    // The two bevels cover pixels 0 and 1; starting at 3 leaves a line of face colour around the
    // caption bar.
    c.Fill(3, 3, width_ - 6, kCaptionHeight - 4, kCaptionFace);
    c.Text(6, 3 + (kCaptionHeight - 4 - kGlyph) / 2, caption_.c_str(), kCaptionText);
    for (const Placed& g : glyphs_) c.Glyph(g.x, g.y, g.first, g.second, kTextColour);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        bool down = pressed_ == int(i);
        c.Bevel(b.x, b.y, kButtonWidth, kButtonHeight, down);
        // A pressed button's label moves one pixel right and down with the sunken frame.
        int labelX = b.x + (kButtonWidth - TextWidth(b.label, b.label + std::strlen(b.label))) / 2 + (down ? 1 : 0);
        int labelY = b.y + (kButtonHeight - kGlyph) / 2 + (down ? 1 : 0);
        c.Text(labelX, labelY, b.label, kDark);
        if (focus_ == int(i)) {  // the focus: a dotted frame inside the button
            for (int px = b.x + 4; px < b.x + kButtonWidth - 4; px += 2) {
                c.Dot(px, b.y + 3, kDark);
                c.Dot(px, b.y + kButtonHeight - 4, kDark);
            }
            for (int py = b.y + 3; py < b.y + kButtonHeight - 3; py += 2) {
                c.Dot(b.x + 4, py, kDark);
                c.Dot(b.x + kButtonWidth - 5, py, kDark);
            }
        }
    }
}

// Two buttons occur only in a yes/no box, so the count tells the kinds apart.
int MessageBoxView::CancelAnswer() const { return buttons_.size() == 2 ? IDNO : IDOK; }

int MessageBoxView::OnKey(int virtualKey) {
    int count = int(buttons_.size());
    switch (virtualKey) {
    case VK_RETURN:
    case VK_SPACE:
        return buttons_[size_t(focus_)].answer;
    case VK_ESCAPE:
        return CancelAnswer();
    case 'Y':
        return count == 2 ? IDYES : 0;
    case 'N':
        return count == 2 ? IDNO : 0;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN:
        focus_ = (focus_ + 1) % count;
        return 0;
    case VK_LEFT:
    case VK_UP:
        // Adding `count` first keeps the remainder from going negative: from button 0 of two, (0 +
        // 2 - 1) % 2 is 1.
        focus_ = (focus_ + count - 1) % count;
        return 0;
    default:
        return 0;
    }
}

int MessageBoxView::ButtonAt(int x, int y) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].Hit(x, y)) return int(i);
    return -1;
}

int MessageBoxView::OnPress(int x, int y) {
    // A press outside the buttons gives -1, which leaves the focus where it was.
    pressed_ = ButtonAt(x, y);
    if (pressed_ >= 0) focus_ = pressed_;
    return 0;
}

int MessageBoxView::OnRelease(int x, int y) {
    int was = pressed_;
    // Cleared whatever the outcome, so a release elsewhere cancels the click and the button is
    // drawn raised again.
    pressed_ = -1;
    return was >= 0 && ButtonAt(x, y) == was ? buttons_[size_t(was)].answer : 0;
}

}  // namespace platform::detail
