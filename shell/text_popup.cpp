/*
 * Draws a framed balloon of one to four text lines at a point and later puts back what it covered.
 * ShowPlain splits and measures the text, picks the side on which the balloon opens, copies the
 * pixels beneath into the caller's buffer and paints over them. Hide copies them back, so the view
 * and the buffer must live until then. There is room for one balloon's state: a second show before
 * Hide replaces the first one's place and buffer.
 */
#include "shell/text_popup.h"

#include <algorithm>

#include "engine/helpers.h"
#include "engine/text_view.h"
#include "shell/picture_store.h"

TextPopup theTextPopup;

namespace {

constexpr int kMaxLines = 4;
constexpr int kMaxLineBytes = 42;
constexpr int kTile = 16;
enum : int {
    kTopLeft = 99,
    kTopEdge = 100,
    kTopRight = 101,
    kLeftEdge = 102,
    kFill = 103,
    kRightEdge = 104,
    kBottomLeft = 105,
    kBottomEdge = 106,
    kBottomRight = 107,
    kTailBottomFirst = 108,
    kTailTopFirst = 109,
    kTailBottomLast = 110,
    kTailTopLast = 111,
};

struct Line {
    const char* start = nullptr;
    int bytes = 0;  // bytes of the text, escapes included
    int width = 0;  // printed width in bytes
};

// Splits at 'n' and at 42 bytes of width; at most `max` lines.
int SplitLines(const char* text, Line lines[kMaxLines], int max) {
    int count = 0;
    const char* p = text;
    while (count < max && p != nullptr && *p != 0) {
        Line& line = lines[count++];
        line = Line{p, 0, 0};
        // The letter n itself ends a line and is not printed. Pairs are taken whole below, so a
        // trail byte with the value of n does not break the line.
        while (*p != 0 && *p != 'n') {
            const uint8_t b = uint8_t(*p);
            int take = 1, width = 1;
            if (b == 0x1B) {
                // ESC, C and one more byte take no width: ESC C 1 A B counts 5 bytes and a width
                // of 2.
                take = p[1] == 'C' && p[2] != 0 ? 3 : 1;
                width = take == 3 ? 0 : 1;
            } else if (IsLeadByte(b) && p[1] != 0) {
                take = width = 2;
            }
            // A character that does not fit goes whole to the next line: at width 41 a pair would
            // make 43.
            if (line.width + width > kMaxLineBytes) break;
            line.bytes += take;
            line.width += width;
            p += take;
        }
        if (*p == 'n') ++p;
    }
    return count;
}

}  // namespace

void TextPopup::Show(int x, int y, int lines, const char* text, TextView* view, uint8_t* save, uint32_t saveBytes) {
    if (view == nullptr) return;
    view->SetStyle(4, 10, 17);
    ShowPlain(x, y, lines, text, view, save, saveBytes);
}

// Prints in whatever style the view already has; Show sets its own first.
void TextPopup::ShowPlain(int x, int y, int lines, const char* text, TextView* view, uint8_t* save,
                          uint32_t saveBytes) {
    if (view == nullptr || save == nullptr) return;
    lines = std::clamp(lines, 1, kMaxLines);
    Line parts[kMaxLines];
    const int printed = SplitLines(text, parts, lines);
    int widest = 0;
    for (int k = 0; k < printed; ++k) widest = std::max(widest, parts[k].width);

    // Tiles are two bytes wide, so an odd width rounds up: 5 bytes take 3 tiles.
    const int middle = (widest + 1) / 2;  // edge tiles between the corners
    const int width = kTile * middle + 32, height = kTile * (lines + 2);
    // One byte is saved per pixel. The largest balloon, 42 bytes by 4 lines, needs 368 × 96 =
    // 35328 bytes; with a smaller buffer nothing is drawn and the stored state stays as it was.
    if (uint64_t(width) * uint64_t(height) > saveBytes) return;
    // Points past the middle open the balloon to the left or upwards, with the tail at the corner
    // near the point.
    const bool right = x > 319, below = y > 239;
    left_ = right ? x - 8 * widest - 16 : x - 16;
    top_ = below ? y - (kTile * lines + 32) : y;
    tail_ = below ? (right ? kTailBottomLast : kTailBottomFirst) : (right ? kTailTopLast : kTailTopFirst);
    view_ = view;
    save_ = save;
    lines_ = lines;
    widest_ = widest;

    view->BeginUpdate();
    // Must come before the first tile, or Hide would restore parts of the balloon.
    view->CopyOut(left_, top_, width, height, save);
    auto drawRow = [&](int y0, int leftTile, int middleTile, int rightTile, int tailTile, int mode) {
        thePictureStore.Draw(leftTile, left_, y0, 4, *view);
        for (int i = 0; i < middle; ++i) {
            // The tail takes the place of an edge tile, so a balloon without text, having no
            // middle tiles, shows none.
            const bool tailHere = tailTile != 0 && (right ? i == middle - 1 : i == 0);
            thePictureStore.Draw(tailHere ? tailTile : middleTile, left_ + kTile * (i + 1), y0, mode, *view);
        }
        thePictureStore.Draw(rightTile, left_ + kTile * (middle + 1), y0, 4, *view);
    };
    drawRow(top_, kTopLeft, kTopEdge, kTopRight, below ? 0 : tail_, 4);
    for (int k = 0; k < lines; ++k) drawRow(top_ + kTile * (k + 1), kLeftEdge, kFill, kRightEdge, 0, 0);
    drawRow(top_ + kTile * (lines + 1), kBottomLeft, kBottomEdge, kBottomRight, below ? tail_ : 0, 4);
    for (int k = 0; k < printed; ++k) view->PrintAt(left_ + 16, top_ + 16 + 16 * k, parts[k].start, parts[k].bytes);
    view->EndUpdate();
    shown_ = true;
}

void TextPopup::Hide() {
    // A second Hide must not paint the old pixels over whatever has been drawn since.
    if (!shown_) return;
    view_->BeginUpdate();
    view_->Blit(left_, top_, Width(), Height(), 0, save_);
    view_->EndUpdate();
    shown_ = false;
}
