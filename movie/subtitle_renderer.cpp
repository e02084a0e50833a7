/*
 * Draws the subtitles due at a given time into a picture in memory, as large as the window, and
 * presents the parts of it that lie in the display rects and outside the video. CreateFont must
 * set the cell sizes and Setup the display rects before Paint can show text. Draw places each
 * message and moves it while it scrolls; DrawMessage splits the text at its backslash codes into
 * segments of one colour, which are drawn character by character. The point where the last message
 * ended is shared by all renderers.
 */
#include "movie/subtitle_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/glyph.h"

namespace {

// Lives outside the renderer, so it outlasts any one of them. Draw updates it for each message
// shown, which makes the order of the messages matter.
SubtitlePoint previousPoint;

// Each channel times num / den.
ColorRef ScaleColor(ColorRef color, int num, int den) {
    // A fade of no length leaves the colour as it is. Otherwise num must lie in 0 to den, because
    // MakeColorRef keeps only the low byte of each channel; the fades in DrawMessage hold to that.
    // A channel of 255 at 4 / 10 gives 102.
    if (den <= 0) return color;
    return MakeColorRef(ColorRed(color) * num / den, ColorGreen(color) * num / den, ColorBlue(color) * num / den);
}

// a × b / c with the product first, truncated toward zero.
int MulDiv(int a, int b, int c) { return c == 0 ? 0 : int(int64_t(a) * b / c); }

// The colour of a code after backslash and "&", or false when the two
// characters are no colour code.
bool ColorCode(char a, char b, ColorRef current, ColorRef* out) {
    static const struct {
        char letter;
        const char* name;
    } shades[] = {{'R', "RED"},  {'G', "GREEN"},  {'B', "BLUE"},  {'Y', "YELLOW"},
                  {'P', "PINK"}, {'V', "VIOLET"}, {'O', "ORANGE"}};
    // A shade code is a prefix and a colour letter: LR looks up L_RED, DG looks up D_GREEN and -B
    // looks up BLUE. An unknown second letter still counts as a code and keeps the current colour.
    if (a == 'L' || a == '-' || a == 'D') {
        *out = current;
        for (const auto& shade : shades) {
            if (shade.letter != b) continue;
            std::string name = a == 'L' ? "L_" : a == 'D' ? "D_" : "";
            LookupColorName(name + shade.name, out);
        }
        return true;
    }
    const struct {
        char a, b;
        ColorRef color;
    } fixed[] = {
        {'B', 'L', 0x000000}, {'B', 'R', 0x4080C0}, {'G', 'R', 0xC0C0C0}, {'G', '2', 0x808080}, {'W', 'H', 0xFFFFFF}};
    for (const auto& code : fixed) {
        if (code.a == a && code.b == b) {
            *out = code.color;
            return true;
        }
    }
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SubtitlePoint SubtitleRenderer::PreviousPoint() { return previousPoint; }
void SubtitleRenderer::SetPreviousPoint(SubtitlePoint point) { previousPoint = point; }

void SubtitleRenderer::CreateFont(const MovieSettings& settings) {
    const SubtitleFont& font = settings.font;
    // A negative height counts by its size and 0 means 16. The 64-bit step is there because the
    // lowest 32-bit value has no positive counterpart in 32 bits.
    cellHeight_ = font.height == 0 ? 16 : int(std::min<int64_t>(std::abs(int64_t(font.height)), INT32_MAX));
    // Glyphs have 16 rows and grow by whole factors only: a height of 40 gives factor 2, a glyph
    // 32 high in a cell of 40.
    glyphScale_ = std::max(1, cellHeight_ / 16);
    cellWidth_ = font.width > 0 ? font.width : 8 * glyphScale_;
    bold_ = font.weight >= 600;
    italic_ = font.italic != 0;
    underline_ = font.underline != 0;
    strikeOut_ = font.strikeOut != 0;
    // Escapement in tenths of a degree, counter-clockwise.
    escapement_ = font.escapement % 3600;
    // The angle is in radians, so 900 tenths become a quarter turn. Sine and cosine are kept
    // because every turned character needs them.
    const double angle = escapement_ * 3.14159265358979323846 / 1800.0;
    turnCos_ = std::cos(angle);
    turnSin_ = std::sin(angle);
}

void SubtitleRenderer::Setup(int windowWidth, int windowHeight, const MovieSettings& settings, const PixelRect& rect1,
                             const PixelRect& rect2) {
    settings_ = settings;
    width_ = std::max(0, windowWidth);
    height_ = std::max(0, windowHeight);
    pixels_.assign(size_t(width_) * size_t(height_), ColorToPixel(settings.backgroundColor));
    clip_.clear();
    for (PixelRect rect : {rect1, rect2}) {
        // A region's corners are put in order, as a rect made the wrong way round still covers its area.
        if (rect.left > rect.right) std::swap(rect.left, rect.right);
        if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
        // A rect without area adds nothing to the region. The two rects may overlap, as
        // VisibleRects asks only whether any of them holds a cell.
        if (rect.right > rect.left && rect.bottom > rect.top) clip_.push_back(rect);
    }
}

// With the clip list empty, Paint presents nothing until Setup runs again.
void SubtitleRenderer::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    clip_.clear();
    width_ = height_ = 0;
}

// Example: a window of 100 by 100, shown in full, with the video from 20 to 80 both ways is cut at
// 0, 20, 80 and 100. The top and bottom bands each join into one rect and the middle band gives
// one on either side of the video, four in all.
std::vector<PixelRect> SubtitleRenderer::VisibleRects(const PixelRect* video) const {
    // Cut the window along every edge of the rects and keep the cells that lie
    // in the clip region and outside the video; join the cells of a band.
    std::vector<int> xs = {0, width_}, ys = {0, height_};
    auto addEdges = [&](const PixelRect& r) {
        // Clamping keeps the results inside the picture, which Paint relies on when it computes
        // pixel addresses from them.
        xs.insert(xs.end(), {std::clamp(r.left, 0, width_), std::clamp(r.right, 0, width_)});
        ys.insert(ys.end(), {std::clamp(r.top, 0, height_), std::clamp(r.bottom, 0, height_)});
    };
    for (const PixelRect& r : clip_) addEdges(r);
    if (video) addEdges(*video);
    for (auto* edges : {&xs, &ys}) {
        // Sorted edges without duplicates give cells that are never empty, and no rect edge runs
        // through a cell, so testing its top left corner decides for the whole cell.
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    auto inside = [](const PixelRect& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    std::vector<PixelRect> out;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            int x = xs[i], y = ys[j];
            bool shown = std::any_of(clip_.begin(), clip_.end(), [&](const PixelRect& r) { return inside(r, x, y); });
            if (!shown || (video && inside(*video, x, y))) continue;
            if (!out.empty() && out.back().top == y && out.back().right == x)
                out.back().right = xs[i + 1];
            else
                out.push_back({x, y, xs[i + 1], ys[j + 1]});
        }
    }
    return out;
}

int SubtitleRenderer::Paint(platform::WindowHandle window, const MovieSettings& settings, int now, int windowWidth,
                            int windowHeight, int areaX, int areaY, const std::vector<SubtitleMessage>& messages,
                            const PixelRect* video) {
    Draw(settings, now, windowWidth, windowHeight, areaX, areaY, messages);
    for (const PixelRect& r : VisibleRects(video)) {
        // Each rect is sent straight from the full picture: the start is its first pixel and the
        // stride stays that of a whole row, 4 bytes a pixel. Source and target sizes are equal, so
        // nothing is scaled.
        const uint32_t* first = pixels_.data() + size_t(r.top) * size_t(width_) + size_t(r.left);
        int w = r.right - r.left, h = r.bottom - r.top;
        platform::PresentRgb(window, first, width_ * 4, w, h, r.left, r.top, w, h);
    }
    return 1;
}

void SubtitleRenderer::Draw(const MovieSettings& settings, int now, int windowWidth, int windowHeight, int areaX,
                            int areaY, const std::vector<SubtitleMessage>& messages) {
    settings_ = settings;
    now_ = now;
    if (windowWidth != width_ || windowHeight != height_) {
        width_ = std::max(0, windowWidth);
        height_ = std::max(0, windowHeight);
    }
    areaX_ = areaX;
    areaY_ = areaY;
    // The whole picture is refilled on each call, so text that has moved or ended leaves no trace.
    pixels_.assign(size_t(width_) * size_t(height_), ColorToPixel(settings.backgroundColor));
    if (settings.subtitlesOn != 1) return;

    const int W = settings.areaWidth, H = settings.areaHeight, F = settings.font.height;
    const int ax = areaX, ay = areaY;
    for (const SubtitleMessage& message : messages) {
        const SubtitleTemplate& m = message.values;
        const int start = m.startTime, end = m.startTime + m.displayTime;
        // Both ends are included: a start of 50 and a display time of 30 show the message from 50
        // to 80.
        if (now < start || now > end) continue;
        SetTextColor(ColorRef(m.color));
        const int w = MeasureFirstLine(message.text);
        int x = settings.textX, y = settings.textY;
        if (m.centred)
            x += -(w / 2);
        else
            x += m.x;
        // The vertical offset counts upward, so a larger value puts the text higher.
        y -= m.y;
        // The stored point replaces the computed one entirely. It is then moved on by the width of
        // the first line, before scrolling and adjustment, so a follower lines up with the resting
        // place: 80 pixels of text at 100 put the next message at 180.
        if (m.usePreviousPoint == 1) x = previousPoint.x, y = previousPoint.y;
        previousPoint = {x + w, y};

        if (m.scrollXIn == 1) {
            // r is the time left until the text rests at x. With W 640, ax 0, x 100 and a scroll
            // time of 10, it enters from the right at 640, is at 370 when r is 5 and reaches 100
            // when r is 0. From the left it starts at ax - w, just out of sight.
            int r = start + m.scrollXTimeIn - now;
            if (r > 0)
                x = m.leftToRightIn ? x - MulDiv(r, w - ax + x, m.scrollXTimeIn)
                                    : x + MulDiv(r, W + ax - x, m.scrollXTimeIn);
        }
        if (m.scrollXOut == 1) {
            // e is the time since the way out began; at the end of the message it equals the
            // scroll time and the text has reached the edge. It starts from the x left by the
            // scroll in, should the two overlap.
            int e = now - (end - m.scrollXTimeOut);
            if (e > 0)
                x = m.leftToRightOut ? x + MulDiv(e, W + ax - x, m.scrollXTimeOut)
                                     : x - MulDiv(e, w - ax + x, m.scrollXTimeOut);
        }
        if (m.scrollYIn == 1) {
            // The same scheme for y, with the font height in place of the text width: from above
            // the text starts at ay - F, from below at ay + H.
            int r = start + m.scrollYTimeIn - now;
            if (r > 0)
                y = m.topToBottomIn ? y - MulDiv(r, F - ay + y, m.scrollYTimeIn)
                                    : y + MulDiv(r, H + ay - y, m.scrollYTimeIn);
        }
        if (m.scrollYOut == 1) {
            int e = now - (end - m.scrollYTimeOut);
            if (e > 0)
                y = m.topToBottomOut ? y + MulDiv(e, H + ay - y, m.scrollYTimeOut)
                                     : y - MulDiv(e, F - ay + y, m.scrollYTimeOut);
        }
        // Added last, so the adjustment shifts the whole scroll path and does not enter its
        // length.
        x += m.adjustX;
        y += m.adjustY;
        DrawMessage(message, x, y);
    }
    SetTextColor(0xFFFFFF);
}

// Collects plain characters in segment_ and draws them whenever a code changes the position or the
// colour. The variable current holds the colour set by the message or its last colour code;
// flashes and fades change only the drawing colour, so later fades still scale from current.
void SubtitleRenderer::DrawMessage(const SubtitleMessage& message, int x, int y) {
    const SubtitleTemplate& m = message.values;
    const std::string& text = message.text;
    const int F = settings_.font.height;
    ColorRef current = ColorRef(m.color);
    delaySum_ = 0;
    segment_.clear();
    segmentX_ = x;
    segmentY_ = y;
    const int lineStart = x;
    bool escape = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!escape) {
            if (c == '\\')
                escape = true;
            else
                segment_ += c;
            ++i;
            continue;
        }
        escape = false;
        if (c == '\\') {
            segment_ += "\\\\";
            ++i;
        } else if (c == '"') {
            segment_ += '"';
            ++i;
        } else if (c == 'n') {
            // The pending text belongs to the old line and must be drawn before the position
            // moves.
            DrawSegment();
            segmentX_ = lineStart;
            segmentY_ += F;
            ++i;
        } else if (c == '&') {
            const char d = i + 1 < text.size() ? text[i + 1] : '\0';
            const char e = i + 2 < text.size() ? text[i + 2] : '\0';
            ColorRef code = 0;
            // Text before the code keeps the colour it had, so it has to be drawn before any
            // SetTextColor below. Drawing also moves segmentX_ to where the next segment begins.
            DrawSegment();
            if (d && ColorCode(d, e, current, &code)) {
                current = code;
                SetTextColor(current);
                i += 3;
            } else if (IsDigit(d)) {
                // Delays add up along the message and 0 stands for 10. With a start of 50, text
                // after a 5 is held back through 55 and appears at 56; a second 5 holds the
                // following text until 61.
                delaySum_ += d == '0' ? 10 : d - '0';
                if (m.startTime + delaySum_ >= now_) return;
                i += 2;
            } else if (d == '*') {
                // Flashes on every second step: a flash time of 4 and a start of 50 give the flash
                // colour at 50, 52 and 54, and none after that.
                const int left = m.flashTime + m.startTime - now_;
                if (left >= 0 && left % 2 == 0) SetTextColor(ColorRef(m.flashColor));
                i += 2;
            } else if (d == '<') {
                // Rises from black at the start to the full colour when the fade time is reached.
                if (now_ - m.startTime <= m.fadeInTime)
                    SetTextColor(ScaleColor(current, now_ - m.startTime, m.fadeInTime));
                i += 2;
            } else if (d == '>') {
                // Falls to black as the display time runs out: with a fade time of 10 and 4 left,
                // each channel is at 4 / 10.
                const int left = m.startTime + m.displayTime - now_;
                if (left < m.fadeOutTime) SetTextColor(ScaleColor(current, left, m.fadeOutTime));
                i += 2;
            } else {
                i += 2;
            }
            i = std::min(i, text.size());
        } else {
            segment_ += '\\';
            segment_ += c;
            ++i;
        }
    }
    DrawSegment();
}

// Width of the text up to the first line break, with the codes left out. Draw needs it before
// anything is drawn, to centre the message and to scroll it fully out of sight.
int SubtitleRenderer::MeasureFirstLine(const std::string& text) const {
    std::string plain;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            plain += text[i++];
            continue;
        }
        const char d = text[i + 1];
        if (d == 'n') break;
        if (d == '"') {
            plain += '"';
            i += 2;
        } else if (d == '&') {
            const char e = i + 2 < text.size() ? text[i + 2] : '\0';
            // The steps include the backslash: a delay, flash or fade code is three characters
            // long, a colour code four.
            i += (e == '*' || e == '<' || e == '>' || IsDigit(e)) ? 3 : 4;
        } else {
            plain += '\\';
            i += 1;
        }
    }
    return TextWidth(plain);
}

int SubtitleRenderer::TextWidth(const std::string& text) const {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte with its high bit set forms a two-cell character with the next byte; at the end
        // of the text it stands alone in one cell. DrawSegment pairs bytes by the same rule, and
        // the two must stay in step or measured and drawn widths differ. With 8-pixel cells, a
        // letter and a pair take 24.
        const bool pair = (uint8_t(text[i]) & 0x80) && i + 1 < text.size();
        width += pair ? 2 * cellWidth_ : cellWidth_;
        if (pair) ++i;
    }
    return width;
}

void SubtitleRenderer::DrawSegment() {
    // A turned font turns the segment about its start; the next segment still
    // starts the segment's width further right.
    const int originX = segmentX_;
    int along = 0;
    for (size_t i = 0; i < segment_.size(); ++i) {
        const uint8_t first = uint8_t(segment_[i]);
        const bool pair = (first & 0x80) && i + 1 < segment_.size();
        const uint8_t second = pair ? uint8_t(segment_[++i]) : 0;
        const int cell = pair ? 2 * cellWidth_ : cellWidth_;
        if (escapement_ == 0)
            DrawCharacter(first, second, originX + along, segmentY_, cell);
        else
            DrawTurnedCharacter(first, second, originX, segmentY_, along, cell);
        along += cell;
    }
    // Only the horizontal position moves on. An empty segment draws nothing and leaves it
    // unchanged.
    segmentX_ = originX + along;
    segment_.clear();
}

// Tells whether a point of the cell is ink, for dx and dy counted from the cell's top left corner.
// Both the straight and the turned drawing use it, so the font styles need handling only here.
bool SubtitleRenderer::CellInk(const platform::Glyph& glyph, int dx, int dy) const {
    const int s = glyphScale_;
    // Negative for cells lower than 16, which cuts the glyph at both ends: a height of 10 gives -3
    // and shows rows 3 to 12.
    const int top = (cellHeight_ - 16 * s) / 2;  // the glyph sits in the middle of its cell
    // Comes before the glyph tests so that the lines run across the full cell, margins included.
    if ((underline_ && dy == cellHeight_ - 1) || (strikeOut_ && dy == cellHeight_ / 2)) return true;
    const int gy = (dy - top) / s;
    // The test on dy is needed besides gy, because division truncates toward zero and would map a
    // point just above the glyph to row 0.
    if (dy < top || gy >= 16) return false;
    uint32_t bits = glyph.rows[gy];
    // Bit 15 is the leftmost column, so this adds a copy one column to the right.
    if (bold_) bits |= bits >> 1;
    // Rows shift right by one pixel for every four above the bottom: with a height of 20 the top
    // row moves by 4 and the bottom row stays.
    const int slant = italic_ ? (cellHeight_ - 1 - dy) / 4 : 0;
    const int gx = (dx - slant) / s;
    return dx >= slant && gx < glyph.width && ((bits >> (15 - gx)) & 1);
}

void SubtitleRenderer::DrawCharacter(uint8_t first, uint8_t second, int x0, int y0, int cellWidth) {
    const platform::Glyph glyph = platform::CaptureGlyph(first, second);
    const uint32_t ink = ColorToPixel(textColor_);
    const uint32_t paper = ColorToPixel(settings_.backgroundColor);
    // Only the part of the cell on the picture is visited: a script may ask for a huge font.
    auto span = [](int64_t from, int64_t to, int cell) {
        // The difference is taken in 64 bits because a far-off position could overflow int.
        return int(std::clamp<int64_t>(to - from, 0, std::max(cell, 0)));
    };
    // With a cell of 8, an x0 of -5 starts at column 5, and an x0 of 636 in a width of 640 stops
    // before column 4. A cell wholly outside gives an empty range, so the row and column sums
    // below never turn negative.
    const int dyFirst = span(y0, 0, cellHeight_), dyEnd = span(y0, height_, cellHeight_);
    const int dxFirst = span(x0, 0, cellWidth), dxEnd = span(x0, width_, cellWidth);
    for (int dy = dyFirst; dy < dyEnd; ++dy) {
        uint32_t* row = pixels_.data() + size_t(y0 + dy) * size_t(width_);
        for (int dx = dxFirst; dx < dxEnd; ++dx)
            row[x0 + dx] = CellInk(glyph, dx, dy) ? ink : paper;  // an opaque background
    }
}

void SubtitleRenderer::DrawTurnedCharacter(uint8_t first, uint8_t second, int originX, int originY, int along,
                                           int cellWidth) {
    const platform::Glyph glyph = platform::CaptureGlyph(first, second);
    const uint32_t ink = ColorToPixel(textColor_);
    const uint32_t paper = ColorToPixel(settings_.backgroundColor);
    // Cell point (u, v), u along the baseline and v down from the top, lies at
    // origin + u (cos, -sin) + v (sin, cos): turned counter-clockwise.
    const double c = turnCos_, s = turnSin_;
    double left = 1e18, right = -1e18, top = 1e18, bottom = -1e18;
    // The four turned corners give the box of pixels that the cell can touch.
    for (double u : {double(along), double(along) + cellWidth}) {
        for (double v : {0.0, double(cellHeight_)}) {
            const double x = originX + u * c + v * s, y = originY - u * s + v * c;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Clamped while still a double, since converting a value outside the range of int is
    // undefined.
    const int x0 = int(std::clamp(std::floor(left), 0.0, double(width_)));
    const int x1 = int(std::clamp(std::ceil(right), 0.0, double(width_)));
    const int y0 = int(std::clamp(std::floor(top), 0.0, double(height_)));
    const int y1 = int(std::clamp(std::ceil(bottom), 0.0, double(height_)));
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = x0; x < x1; ++x) {
            // Works back from each pixel's centre to a cell point by the reverse turn, so the
            // turned cell is filled without holes. Subtracting along makes u relative to this
            // character, and pixels of the box outside the cell are skipped.
            const double dx = x + 0.5 - originX, dy = y + 0.5 - originY;
            const double u = dx * c - dy * s - along, v = dx * s + dy * c;
            if (u < 0 || u >= cellWidth || v < 0 || v >= cellHeight_) continue;
            row[x] = CellInk(glyph, int(u), int(v)) ? ink : paper;
        }
    }
}
