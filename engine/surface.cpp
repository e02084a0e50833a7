/*
 * Keeps an 8-bit picture in memory and shows it in a window. Create sets up the buffer, colours,
 * clip and draw states and links the surface into a list that ForWindow searches; Destroy unlinks
 * it and frees the buffers. Lines, boxes and images are moved by the origin, cut to the inclusive
 * clip rectangle, combined with the pixels by raster mode and reported to MarkDirty. The touched
 * area goes to the window at once, or is merged until the outermost Update closes. Temporary rows
 * and images share one scratch buffer.
 */
#include "engine/surface.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/glyph.h"

namespace {

// Created surfaces, so that a window's surface can be found by its handle.
Surface* firstCreated = nullptr;

// The fill pattern's row count is one value for every surface.
int fillPatternRows = 1;

// Glyph capture: made for the window of the first surface created.
bool glyphCaptureExists = false;
// Remembered so that only destroying this window's surface ends the capture.
platform::WindowHandle glyphCaptureWindow = nullptr;

// Row combiners, one per raster mode; the mode is chosen once per call,
// outside the row loop. Source and destination never overlap.
inline void CopyRow(uint8_t* d, const uint8_t* s, int n) { std::memmove(d, s, size_t(n)); }
inline void XorRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] ^= s[i];
}
inline void AndRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] &= s[i];
}
inline void OrRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] |= s[i];
}
inline void TransparentRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] = s[i] != 0 ? s[i] : d[i];
}

using RowOp = void (*)(uint8_t*, const uint8_t*, int);

// Null for an unknown mode, so a caller must test the result or limit the mode first.
RowOp RowOpFor(int mode) {
    switch (mode) {
    case RASTER_COPY:
    case RASTER_COPY_SECOND:
        return CopyRow;
    case RASTER_XOR:
        return XorRow;
    case RASTER_AND:
        return AndRow;
    case RASTER_OR:
        return OrRow;
    case RASTER_TRANSPARENT:
        return TransparentRow;
    default:
        return nullptr;
    }
}

// For each byte of a 1-bit image, eight pixel bytes: 0xFF where the bit is
// set, the most significant bit first in memory.
constexpr std::array<uint64_t, 256> kBitMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < 8; ++k) {
            if ((b & (0x80 >> k)) == 0) continue;
            // The first pixel must land at the lowest address: bit 0x80 fills the lowest byte of
            // the word on a little-endian machine and the highest on a big-endian one.
            const int at = std::endian::native == std::endian::little ? k : 7 - k;
            masks[size_t(b)] |= uint64_t(0xFF) << (8 * at);
        }
    }
    return masks;
}();

// One row of w pixels from 1-bit image bytes: set bits take fg; clear bits
// take bg, or keep the pixel when kKeepClear.
template <bool kKeepClear>
inline void ExpandBits(uint8_t* dst, const uint8_t* bits, int w, uint8_t fg, uint8_t bg) {
    // Multiplying by this repeats a colour in all eight bytes: 0x1F becomes 0x1F1F1F1F1F1F1F1F.
    constexpr uint64_t kEveryByte = 0x0101010101010101ull;
    const uint64_t fgs = kEveryByte * fg;
    const uint64_t bgs = kEveryByte * bg;
    int x = 0;
    // Whole groups of eight only, so that nothing beyond w is written; w = 13 takes one group here
    // and five pixels in the loop below.
    for (; x + 8 <= w; x += 8) {
        const uint64_t mask = kBitMasks[bits[x >> 3]];
        uint64_t under = bgs;
        if constexpr (kKeepClear) std::memcpy(&under, dst + x, 8);
        const uint64_t out = (fgs & mask) | (under & ~mask);
        std::memcpy(dst + x, &out, 8);
    }
    for (; x < w; ++x) {
        if ((bits[x >> 3] & (0x80 >> (x & 7))) != 0)
            dst[x] = fg;
        else if (!kKeepClear)
            dst[x] = bg;
    }
}

// One pixel combined by a raster mode (mode 4 skips colour 0).
inline void CombinePixel(uint8_t& d, uint8_t c, int mode) {
    switch (mode) {
    case RASTER_COPY:
    case RASTER_COPY_SECOND:
        d = c;
        break;
    case RASTER_XOR:
        d ^= c;
        break;
    case RASTER_AND:
        d &= c;
        break;
    case RASTER_OR:
        d |= c;
        break;
    case RASTER_TRANSPARENT:
        if (c != 0) d = c;
        break;
    default:
        break;
    }
}

}  // namespace

Surface::Surface() = default;

// A destroyed object left in the list would leave ForWindow a dangling pointer.
Surface::~Surface() {
    if (IsCreated()) Destroy();
}

Surface* Surface::ForWindow(platform::WindowHandle window) {
    if (window == nullptr) return nullptr;
    for (Surface* s = firstCreated; s != nullptr; s = s->nextCreated_) {
        if (s->window_ == window) return s;
    }
    return nullptr;
}

// Returns 1, or 0 for a size outside 1 to 8192, which leaves an empty clip. The window is already
// fitted by then, and such a surface is not linked into the list.
int Surface::Create(platform::WindowHandle window, int width, int height, int placement) {
    if (IsCreated()) Destroy();
    window_ = window;
    nesting_ = 0;
    width_ = width;
    height_ = height;
    presentationStopped_ = false;
    FitWindow(width, height, placement);
    if (!glyphCaptureExists) CreateGlyphFont(window);

    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        width_ = height_ = 0;
        clip_ = Corners{0, 0, -1, -1};
        return 0;
    }
    // Sixteen zeroed rows follow the visible ones; clipping to the height keeps drawing out of
    // them.
    pixels_.assign(size_t(width) * size_t(height + 16), 0);

    BuildStartColorTable();

    clip_ = Corners{0, 0, width - 1, height - 1};
    dirtyX_ = width;
    dirtyY_ = height;
    dirtyW_ = dirtyH_ = 0;
    originX_ = originY_ = 0;
    SetDrawState(RASTER_COPY, 31, 16);
    SetTextState(RASTER_COPY, 31, 16);

    nextCreated_ = firstCreated;
    firstCreated = this;

    // Presents at once, as no update is open, so the colours and window must already be set.
    Clear();
    return 1;
}

void Surface::Destroy() {
    // Walks the links themselves, so removing the first surface needs no special case, and one
    // that was never linked changes nothing.
    for (Surface** link = &firstCreated; *link != nullptr; link = &(*link)->nextCreated_) {
        if (*link == this) {
            *link = nextCreated_;
            break;
        }
    }
    nextCreated_ = nullptr;
    if (glyphCaptureExists && glyphCaptureWindow == window_) {
        glyphCaptureExists = false;
        glyphCaptureWindow = nullptr;
    }
    pixels_.clear();
    pixels_.shrink_to_fit();
    scratch_.clear();
    scratch_.shrink_to_fit();
    hasPalette_ = false;
    clip_ = Corners{0, 0, -1, -1};
    nesting_ = 0;
}

void Surface::SetDrawState(int mode, int colour, int secondColour) {
    drawMode_ = mode;
    drawColour_ = colour;
    secondColour_ = secondColour;
}

void Surface::SetTextState(int mode, int foreground, int background) {
    textMode_ = mode;
    textForeground_ = foreground;
    textBackground_ = background;
}

// Takes origin-relative inclusive corners and stores surface ones, so moving the origin later does
// not move the clip. Bounding them to the surface lets drawing code index rows by clipped
// coordinates; at width 640, x1 = 700 becomes 639.
void Surface::SetClip(int x0, int y0, int x1, int y1) {
    x0 += originX_;
    y0 += originY_;
    x1 += originX_;
    y1 += originY_;
    clip_.x0 = std::max(x0, 0);
    clip_.y0 = std::max(y0, 0);
    clip_.x1 = std::min(x1, width_ - 1);
    clip_.y1 = std::min(y1, height_ - 1);
}

// Corners are inclusive: equal ones make one pixel, crossed ones an empty span. Callers use the
// resulting bounds directly on Row.
Surface::Span Surface::ClipSpan(int x0, int y0, int x1, int y1) const {
    Span s{std::max(x0, clip_.x0), std::max(y0, clip_.y0), std::min(x1, clip_.x1), std::min(y1, clip_.y1), false};
    s.empty = s.x0 > s.x1 || s.y0 > s.y1 || pixels_.empty();
    return s;
}

uint8_t Surface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    return Row(y)[x];
}

// Grows but does not shrink here, and old contents remain. Callers share this one buffer, so a
// second request may overwrite or move what the first is still using.
uint8_t* Surface::Scratch(size_t bytes) {
    if (scratch_.size() < bytes) scratch_.resize(bytes);
    return scratch_.data();
}

// ---------------------------------------------------------------------------
// Dirty rectangle and presentation

void Surface::MarkDirty(int x, int y, int w, int h) {
    // With no update open the area goes out immediately; otherwise one enclosing rectangle is
    // kept, and a width or height of 0 marks it as empty.
    if (w == 0 || h == 0) return;
    if (nesting_ == 0) {
        Present(x, y, w, h);
        return;
    }
    if (dirtyW_ == 0) {
        dirtyX_ = x;
        dirtyW_ = w;
    } else {
        // Gaps are included: x 10, w 5 joined with x 30, w 10 gives x 10, w 30.
        const int farX = std::max(dirtyX_ + dirtyW_, x + w);
        dirtyX_ = std::min(dirtyX_, x);
        dirtyW_ = farX - dirtyX_;
    }
    if (dirtyH_ == 0) {
        dirtyY_ = y;
        dirtyH_ = h;
    } else {
        const int farY = std::max(dirtyY_ + dirtyH_, y + h);
        dirtyY_ = std::min(dirtyY_, y);
        dirtyH_ = farY - dirtyY_;
    }
}

// A close value of 1 ends a level and any other value opens one. Only the outermost close
// presents, and a surplus close is ignored, so nesting_ does not fall below 0 here. Returns 1
// while a level is open.
int Surface::Update(int close) {
    if (close != 1) {
        ++nesting_;
    } else if (nesting_ > 0) {
        if (--nesting_ == 0) {
            Present(dirtyX_, dirtyY_, dirtyW_, dirtyH_);
            dirtyX_ = width_;
            dirtyY_ = height_;
            dirtyW_ = dirtyH_ = 0;
        }
    }
    return nesting_ > 0 ? 1 : 0;
}

void Surface::Present(int x, int y, int w, int h) {
    if (presentationStopped_ || w <= 0 || h <= 0 || pixels_.empty() || window_ == nullptr) return;
    // Only the part on the surface is shown.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // Summed in 64 bits so that a large x + w cannot overflow int before it is cut.
    const int x1 = int(std::min<int64_t>(int64_t(x) + w, width_));
    const int y1 = int(std::min<int64_t>(int64_t(y) + h, height_));
    if (x0 >= x1 || y0 >= y1) return;
    platform::PresentIndexed(window_, pixels_.data(), width_, width_, height_, x0, y0, x1 - x0, y1 - y0, presentTable_);
}

void Surface::PresentAll() { Present(0, 0, width_, height_); }

// Finds the outer size that gives the wanted client size by trying and correcting. With a frame 16
// wide and 640 wanted, the first pass measures 624 and asks for 656, the second measures 640 and
// stops. A client size that repeats also stops it. Placement 1 centres the window, 0 pulls it back
// from the right and bottom edges, and other values leave its position.
void Surface::FitWindow(int w, int h, int placement) {
    wantedWidth_ = w;
    wantedHeight_ = h;
    if (presentationStopped_ || window_ == nullptr) return;
    w = std::min(w, width_);
    h = std::min(h, height_);
    int x = 0, y = 0, outerW = 0, outerH = 0;
    int previousW = -1, previousH = -1;
    // A frame that never settles stops after a few passes.
    for (int pass = 0; pass < 8; ++pass) {
        platform::GetWindowPlacement(window_, &x, &y, &outerW, &outerH);
        platform::SetWindowPlacement(window_, x, y, w, h);
        int clientW = 0, clientH = 0;
        platform::GetClientSize(window_, &clientW, &clientH);
        if ((clientW == wantedWidth_ && clientH == wantedHeight_) || (clientW == previousW && clientH == previousH))
            break;
        previousW = clientW;
        previousH = clientH;
        w += wantedWidth_ - clientW;
        h += wantedHeight_ - clientH;
    }
    // The loop read the outer size before its last change, so it is read again.
    platform::GetWindowPlacement(window_, &x, &y, &outerW, &outerH);
    const platform::DisplayMode screen = platform::GetCurrentDisplayMode();
    if (placement == 1) {
        x = (screen.width - outerW) / 2;
        y = (screen.height - outerH) / 2;
    } else if (placement == 0) {
        if (x + outerW > screen.width) x = screen.width - outerW;
        if (y + outerH > screen.height) y = screen.height - outerH;
    }
    platform::SetWindowPlacement(window_, x, y, outerW, outerH);
    platform::InvalidateWindow(window_);
}

// ---------------------------------------------------------------------------
// Pixels, lines and boxes

void Surface::PutPixel(int x, int y, int colour) {
    // Takes surface coordinates, adds no origin and marks nothing dirty; Line does both for its
    // pixels.
    if (x < clip_.x0 || x > clip_.x1 || y < clip_.y0 || y > clip_.y1 || pixels_.empty()) return;
    CombinePixel(Row(y)[x], uint8_t(colour), drawMode_);
}

// Spreads 16 bits, highest first, over linePattern_: set bits take the draw colour, clear bits the
// second one. The transparent mode turns clear bits into 0, which CombinePixel skips, so they
// become gaps. Must run before the spans, which read linePattern_.
void Surface::FillLinePattern(uint16_t pattern) {
    uint8_t a = uint8_t(drawColour_);
    uint8_t b = uint8_t(secondColour_);
    if (drawMode_ == RASTER_COPY_SECOND) std::swap(a, b);
    if (drawMode_ == RASTER_TRANSPARENT) b = 0;
    for (int i = 0; i < 16; ++i) linePattern_[i] = (pattern & (0x8000u >> i)) != 0 ? a : b;
}

void Surface::HorizontalSpan(int x0, int x1, int y) {
    if (y < clip_.y0 || y > clip_.y1 || pixels_.empty()) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max(x0, clip_.x0);
    x1 = std::min(x1, clip_.x1);
    uint8_t* row = Row(y);
    for (int x = x0, k = 0; x <= x1; ++x, ++k) CombinePixel(row[x], linePattern_[k & 15], drawMode_);
}

void Surface::VerticalSpan(int x, int y0, int y1) {
    if (x < clip_.x0 || x > clip_.x1 || pixels_.empty()) return;
    if (y0 > y1) std::swap(y0, y1);
    y0 = std::max(y0, clip_.y0);
    y1 = std::min(y1, clip_.y1);
    for (int y = y0, k = 0; y <= y1; ++y, ++k) CombinePixel(Row(y)[x], linePattern_[k & 15], drawMode_);
}

void Surface::Line(int x0, int y0, int x1, int y1, int colour, uint16_t pattern) {
    x0 += originX_;
    y0 += originY_;
    x1 += originX_;
    y1 += originY_;
    drawColour_ = colour;
    FillLinePattern(pattern);

    const Span box = ClipSpan(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    if (box.empty) return;
    if (x0 == x1) {
        VerticalSpan(x0, y0, y1);
    } else if (y0 == y1) {
        HorizontalSpan(x0, x1, y0);
    } else {
        const int dx = std::abs(x1 - x0);
        const int dy = std::abs(y1 - y0);
        // Steps along the longer axis and moves the other one when error drops below 0. For dx =
        // 4, dy = 2 and y rising from 0, error starts at 2 and y is 0, 0, 1, 1, 2 over the five
        // columns.
        if (dx > dy) {
            if (x0 > x1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            const int stepY = y1 > y0 ? 1 : -1;
            int error = dx / 2;
            for (int x = x0, y = y0, k = 0; x <= x1; ++x, ++k) {
                // PutPixel clips each point while k runs on, so a clipped slanted line keeps its
                // pattern in place.
                PutPixel(x, y, linePattern_[k & 15]);
                error -= dy;
                if (error < 0) {
                    y += stepY;
                    error += dx;
                }
            }
        } else {
            if (y0 > y1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            const int stepX = x1 > x0 ? 1 : -1;
            int error = dy / 2;
            for (int y = y0, x = x0, k = 0; y <= y1; ++y, ++k) {
                PutPixel(x, y, linePattern_[k & 15]);
                error -= dx;
                if (error < 0) {
                    x += stepX;
                    error += dy;
                }
            }
        }
    }
    MarkDirty(box.x0, box.y0, box.x1 - box.x0 + 1, box.y1 - box.y0 + 1);
}

void Surface::FillSolid(const Span& s, int mode) {
    const int n = s.x1 - s.x0 + 1;
    const uint8_t colour = uint8_t(mode == RASTER_COPY_SECOND ? secondColour_ : drawColour_);
    switch (mode) {
    case RASTER_COPY:
    case RASTER_TRANSPARENT:
    case RASTER_COPY_SECOND:
        for (int y = s.y0; y <= s.y1; ++y) std::memset(Row(y) + s.x0, colour, size_t(n));
        break;
    case RASTER_XOR:
    case RASTER_AND:
    case RASTER_OR: {
        uint8_t* line = Scratch(size_t(n));
        std::memset(line, colour, size_t(n));
        const RowOp op = RowOpFor(mode);
        for (int y = s.y0; y <= s.y1; ++y) op(Row(y) + s.x0, line, n);
        break;
    }
    default:
        break;
    }
}

void Surface::FillPattern(const Span& s, int mode) {
    if (mode == RASTER_COPY_SECOND) {
        FillSolid(s, mode);
        return;
    }
    if (mode < RASTER_COPY || mode > RASTER_COPY_SECOND) return;
    const int n = s.x1 - s.x0 + 1;
    const int rows = fillPatternRows;
    uint8_t* line = Scratch(size_t(n));
    const RowOp op = (mode == RASTER_TRANSPARENT) ? CopyRow : RowOpFor(mode);
    for (int y = s.y0; y <= s.y1; ++y) {
        // The pattern is tied to the surface, not to the box, so neighbouring boxes join without a
        // seam: with 4 rows, y = 10 uses row 2, and x = 13 uses column 5.
        const uint8_t* pattern = fillPattern_ + (y % rows) * 8;
        for (int i = 0; i < n; ++i) line[i] = pattern[(s.x0 + i) & 7];
        op(Row(y) + s.x0, line, n);
    }
}

void Surface::Box(int x0, int y0, int x1, int y1, int colour, int kind) {
    x0 += originX_;
    y0 += originY_;
    x1 += originX_;
    y1 += originY_;
    drawColour_ = colour;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const Span s = ClipSpan(x0, y0, x1, y1);
    if (s.empty || kind < BOX_FILL || kind > BOX_PATTERN) return;
    switch (kind) {
    case BOX_FILL:
        FillSolid(s, drawMode_);
        break;
    case BOX_OUTLINE:
        FillLinePattern(0xFFFF);
        // A side is drawn only where clipping left it in place; otherwise a false edge would
        // appear along the clip border.
        if (s.y0 == y0) HorizontalSpan(s.x0, s.x1, s.y0);
        if (s.x0 == x0) VerticalSpan(s.x0, s.y0, s.y1);
        if (s.y1 == y1) HorizontalSpan(s.x0, s.x1, s.y1);
        if (s.x1 == x1) VerticalSpan(s.x1, s.y0, s.y1);
        break;
    case BOX_PATTERN:
        FillPattern(s, drawMode_);
        break;
    }
    MarkDirty(s.x0, s.y0, s.x1 - s.x0 + 1, s.y1 - s.y0 + 1);
}

void Surface::SetFillPattern(int rows, const uint8_t* bytes) {
    // At least one row, since FillPattern divides by this count; null bytes change the count
    // alone.
    rows = std::clamp(rows, 1, 16);
    fillPatternRows = rows;
    if (bytes != nullptr) std::memcpy(fillPattern_, bytes, size_t(rows) * 8);
}

int Surface::FillPatternRows() { return fillPatternRows; }

// ---------------------------------------------------------------------------
// Blits

void Surface::BlitRows(int x, int y, int w, int h, const uint8_t* pixels, int pitch, int mode) {
    const Span s = ClipSpan(x, y, x + w - 1, y + h - 1);
    if (s.empty) return;
    const int n = s.x1 - s.x0 + 1;
    if (const RowOp op = RowOpFor(mode)) {
        // Skips source rows and columns cut off by the clip: x = -3 with the clip starting at 0
        // begins three bytes into each row.
        const uint8_t* src = pixels + size_t(s.y0 - y) * size_t(pitch) + size_t(s.x0 - x);
        for (int row = s.y0; row <= s.y1; ++row, src += pitch) op(Row(row) + s.x0, src, n);
    }
    MarkDirty(s.x0, s.y0, n, s.y1 - s.y0 + 1);
}

void Surface::Blit(int x, int y, int w, int h, const uint8_t* pixels) {
    if (pixels == nullptr || w <= 0 || h <= 0) return;
    BlitRows(x + originX_, y + originY_, w, h, pixels, w, drawMode_);
}

// Cuts to the surface, not to the clip. The buffer is w by h, and cells for pixels outside the
// surface are left as they were.
void Surface::CopyOut(int x, int y, int w, int h, uint8_t* buffer) const {
    if (buffer == nullptr || w <= 0 || h <= 0 || pixels_.empty()) return;
    x += originX_;
    y += originY_;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int row = y0; row < y1 && x0 < x1; ++row)
        std::memcpy(buffer + size_t(row - y) * size_t(w) + size_t(x0 - x), Row(row) + x0, size_t(x1 - x0));
}

void Surface::SwapRegion(int x, int y, int w, int h, uint8_t* buffer) {
    if (buffer == nullptr || w <= 0 || h <= 0 || pixels_.empty()) return;
    const size_t bytes = size_t(w) * size_t(h);
    // Off-surface pixels of the temporary keep what the caller's buffer held.
    uint8_t* saved = Scratch(bytes + 1);
    std::memcpy(saved, buffer, bytes);
    // Must come before the blit, which overwrites these pixels. CopyOut adds the origin itself, so
    // x and y go in unchanged.
    CopyOut(x, y, w, h, saved);
    BlitRows(x + originX_, y + originY_, w, h, buffer, w, RASTER_COPY);
    // Only now may the buffer change, being the source of the blit. saved is still intact, as
    // BlitRows makes no use of Scratch.
    std::memcpy(buffer, saved, bytes);
}

void Surface::DrawBits(int x, int y, int w, int h, const uint8_t* bits) {
    if (bits == nullptr || w <= 0 || h <= 0 || pixels_.empty()) return;
    x += originX_;
    y += originY_;
    const int mode = textMode_;
    uint8_t fg = uint8_t(textForeground_);
    uint8_t bg = uint8_t(textBackground_);
    // Background 0 lets TransparentRow keep the old pixels when the image goes through BlitRows.
    if (mode == RASTER_TRANSPARENT) bg = 0;
    if (mode == RASTER_COPY_SECOND) std::swap(fg, bg);
    const int rowBytes = (w + 7) / 8;
    // Only an image wholly inside the clip, in a copying or transparent mode, is expanded straight
    // into the surface; others are expanded in scratch and left to BlitRows to cut and combine.
    const bool inside = x >= clip_.x0 && y >= clip_.y0 && x + w - 1 <= clip_.x1 && y + h - 1 <= clip_.y1;

    if (inside && (mode == RASTER_COPY || mode == RASTER_COPY_SECOND || mode == RASTER_TRANSPARENT)) {
        for (int r = 0; r < h; ++r) {
            const uint8_t* src = bits + size_t(r) * size_t(rowBytes);
            if (mode == RASTER_TRANSPARENT)
                ExpandBits<true>(Row(y + r) + x, src, w, fg, bg);
            else
                ExpandBits<false>(Row(y + r) + x, src, w, fg, bg);
        }
        MarkDirty(x, y, w, h);
        return;
    }

    uint8_t* image = Scratch(size_t(h) * size_t(w));
    for (int r = 0; r < h; ++r) {
        const uint8_t* src = bits + size_t(r) * size_t(rowBytes);
        ExpandBits<false>(image + size_t(r) * size_t(w), src, w, fg, bg);
    }
    BlitRows(x, y, w, h, image, w, mode);
}

void Surface::Clear() {
    if (pixels_.empty()) return;
    std::memset(pixels_.data(), 0, pixels_.size());
    MarkDirty(0, 0, width_, height_);
}

// ---------------------------------------------------------------------------
// Glyph capture

void Surface::CreateGlyphFont(platform::WindowHandle window) {
    if (glyphCaptureExists) return;
    glyphCaptureExists = true;
    glyphCaptureWindow = window;
}

bool Surface::HasGlyphCapture() { return glyphCaptureExists; }

// The high byte of code goes first. Each of 16 rows gives two bytes, high byte first, so 0x8001
// becomes 0x80, 0x01. Without a capture the output is all zero.
void Surface::CaptureWideGlyph(int code, uint8_t out[32]) {
    std::memset(out, 0, 32);
    if (!glyphCaptureExists) return;
    const platform::Glyph glyph = platform::CaptureGlyph(uint8_t(code >> 8), uint8_t(code));
    for (int r = 0; r < 16; ++r) {
        out[r * 2] = uint8_t(glyph.rows[r] >> 8);
        out[r * 2 + 1] = uint8_t(glyph.rows[r]);
    }
}

// Keeps the upper 8 of each row's 16 bits. A space needs no capture and stays blank.
void Surface::CaptureNarrowGlyph(int byte, uint8_t out[16]) {
    std::memset(out, 0, 16);
    if (!glyphCaptureExists || (byte & 0xFF) == 0x20) return;
    const platform::Glyph glyph = platform::CaptureGlyph(uint8_t(byte), 0);
    for (int r = 0; r < 16; ++r) out[r] = uint8_t(glyph.rows[r] >> 8);
}
