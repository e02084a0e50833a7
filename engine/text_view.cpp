/*
 * Turns text bytes and drawing requests into calls on a Surface, shifted by the owner windows'
 * positions and clipped to the view. Bytes enter through PutChar, or PutCharWrapped when lines
 * must wrap; both let PutEscape finish a pending escape or two-byte character first. A finished
 * character goes through PutNarrow or PutWide to DrawGlyph, which captures, thickens and, if
 * asked, greys the glyph. Formatted output takes the same path by way of currentView. The
 * thickening mode and currentView are shared by all views, while cursor, margins, style and escape
 * state belong to each one.
 */
#include "engine/text_view.h"

#include <algorithm>
#include <cstring>

#include "engine/application.h"
#include "engine/helpers.h"
#include "engine/line_break.h"
#include "engine/surface.h"
#include "engine/widget.h"

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kLineBreak = 0x6E;  // 'n'
constexpr int kPrintWrappedLimit = 100;

// Set by PrintN and PrintfArgs and left set when they return; the destructor clears it.
TextView* currentView = nullptr;

// 0 before the first probe. Views built before main only ask for a probe:
// the fonts are not touched from static constructors.
int thickeningMode = 0;
bool thickeningProbeWanted = false;

// Indexed by the value of the hex digit: '1' gives 11, '8' gives 0 and '9' gives 21, while 'A' to
// 'F' give the same 12 to 17 as '2' to '7'.
constexpr int kDigitColors[16] = {10, 11, 12, 13, 14, 15, 16, 17, 0, 21, 12, 13, 14, 15, 16, 17};

// The formatter is handed a null context, so the target view has to come from currentView; without
// one the byte is dropped.
void PutToCurrentView(void*, char byte) {
    if (currentView != nullptr) currentView->PutChar(uint8_t(byte));
}

}  // namespace

int TextColorFromDigit(uint8_t digit) {
    int value = 0;
    if (digit >= '0' && digit <= '9')
        value = digit - '0';
    else if (digit >= 'A' && digit <= 'F')
        value = digit - 'A' + 10;
    else if (digit >= 'a' && digit <= 'f')
        value = digit - 'a' + 10;
    return kDigitColors[value];
}

// The top bit of the right byte is carried into the left one, so a stroke grows across the byte
// border: 0x01 0x80 becomes 0x03 0x80. Both modes thicken to the left here.
void ThickenWideGlyph(uint8_t rows[32], int mode) {
    if (mode != 1 && mode != 2) return;
    for (int r = 0; r < 16; ++r) {
        const uint8_t left = rows[r * 2];
        const uint8_t right = rows[r * 2 + 1];
        rows[r * 2] = uint8_t(left | (left << 1) | (right >> 7));
        rows[r * 2 + 1] = uint8_t(right | (right << 1));
    }
}

// Mode 1 grows strokes to the left, 0x18 to 0x38, and mode 2 to the right, 0x18 to 0x1C.
void ThickenNarrowGlyph(uint8_t rows[16], int mode) {
    for (int r = 0; r < 16; ++r) {
        if (mode == 1)
            rows[r] = uint8_t(rows[r] | (rows[r] << 1));
        else if (mode == 2)
            rows[r] = uint8_t(rows[r] | (rows[r] >> 1));
    }
}

// The alternating masks leave a checkerboard: two solid rows of 0xFF become 0xAA and 0x55.
void GreyGlyph(uint8_t* rows, int bytesPerRow) {
    for (int r = 0; r < 16; ++r) {
        const uint8_t mask = (r & 1) == 0 ? 0xAA : 0x55;
        for (int b = 0; b < bytesPerRow; ++b) rows[r * bytesPerRow + b] &= mask;
    }
}

// ---------------------------------------------------------------------------

TextView::TextView() {
    surface_ = Surface::ForWindow(theApplication.GetMainWindow());
    thickeningProbeWanted = true;
}

TextView::~TextView() {
    // Formatter output must not reach a destroyed view.
    if (currentView == this) currentView = nullptr;
}

TextView* TextView::Current() { return currentView; }

int TextView::ThickeningMode() { return thickeningMode; }

// Row 6 of the digit '0' shows whether the font uses the leftmost column. If it does, growing to
// the left would push that pixel out of the byte, so mode 2 grows to the right; otherwise mode 1
// is chosen, as it is for a blank capture.
void TextView::ProbeThickening() {
    uint8_t zero[16];
    Surface::CaptureNarrowGlyph('0', zero);
    thickeningMode = (zero[6] & 0x80) != 0 ? 2 : 1;
    thickeningProbeWanted = false;
}

void TextView::AttachToWindow(platform::WindowHandle window, WidgetWindow* owner) {
    ProbeThickening();
    // Has to precede the style calls, which write through surface_. With no surface, SetStyle
    // still records the view's own mode and colours.
    surface_ = Surface::ForWindow(window);
    if (surface_ != nullptr) surface_->SetDrawState(RASTER_COPY, 0, 0);
    SetStyle(RASTER_TRANSPARENT, 0, 0);
    lineHeight_ = 20;
    SetTextBox(0, 0, 640, 480);
    ownerWindow_ = owner;
    // An owner lends its size only to a view that has none yet; a view without an owner takes the
    // size of the whole surface.
    if (owner != nullptr) {
        if (bounds.size.x == 0 && bounds.size.y == 0) {
            const TextView& ownerView = *owner;
            bounds.size = ownerView.bounds.size;
        }
    } else if (surface_ != nullptr) {
        bounds.size.Set(surface_->GetWidth(), surface_->GetHeight());
    }
}

// A null window clears only the link; surface_ keeps its last value.
void TextView::SetOwnerWindow(WidgetWindow* window) {
    ownerWindow_ = window;
    if (window != nullptr) surface_ = Surface::ForWindow(window->GetWindowHandle());
}

void TextView::SetStyle(int mode, int foreground, int background) {
    drawMode_ = mode;
    foreground_ = foreground;
    background_ = background;
    if (surface_ != nullptr) surface_->SetTextState(mode, foreground, background);
}

// Wrapping uses rightMargin_, the full x + w, while the box's right and bottom edges stop 16
// pixels short: the 640 by 480 box set on attach gives a margin of 640, boxRight_ 624 and
// boxBottom_ 464. The cursor is not moved.
void TextView::SetTextBox(int x, int y, int w, int h) {
    leftMargin_ = x;
    rightMargin_ = x + w;
    boxLeft_ = x;
    boxRight_ = x + w - 16;
    boxTop_ = y;
    boxBottom_ = y + h - 16;
}

// ---------------------------------------------------------------------------
// Drawing

Point TextView::OwnerOffset() const {
    // The walk starts at the owner itself, so a panel that is its own owner, as
    // WidgetWindow::Create makes it, has its own position counted too.
    Point offset;
    for (const WidgetWindow* w = ownerWindow_; w != nullptr; w = w->GetOwner())
        offset = PointAdd(offset, w->GetPosition());
    return offset;
}

// Views can share a surface, so the clip is set anew for each drawing call. bounds.origin enters
// the clip but not the returned offset: a view with origin (10, 20) draws its top left corner at
// (10, 20), not at (0, 0). The caller must have checked surface_ for null.
Point TextView::PrepareDrawing() {
    const Point offset = OwnerOffset();
    const int x0 = bounds.origin.x + offset.x;
    const int y0 = bounds.origin.y + offset.y;
    surface_->SetClip(x0, y0, x0 + bounds.size.x - 1, y0 + bounds.size.y - 1);
    return offset;
}

void TextView::DrawLine(int x0, int y0, int x1, int y1, uint16_t pattern, int mode, int colour) {
    if (surface_ == nullptr) return;
    const Point o = PrepareDrawing();
    surface_->SetDrawMode(mode);
    surface_->Line(x0 + o.x, y0 + o.y, x1 + o.x, y1 + o.y, colour, pattern);
}

void TextView::DrawRect(int x, int y, int w, int h, int kind, int mode, int colour) {
    // An empty size would turn into a reversed corner pair, which the box orders.
    if (surface_ == nullptr || w <= 0 || h <= 0) return;
    const Point o = PrepareDrawing();
    surface_->SetDrawMode(mode);
    surface_->Box(x + o.x, y + o.y, x + o.x + w - 1, y + o.y + h - 1, colour, kind);
}

void TextView::Blit(int x, int y, int w, int h, int mode, const uint8_t* pixels) {
    if (surface_ == nullptr) return;
    const Point o = PrepareDrawing();
    surface_->SetDrawMode(mode);
    surface_->Blit(x + o.x, y + o.y, w, h, pixels);
}

void TextView::DrawBits(int x, int y, int w, int h, int mode, const uint8_t* bits) {
    if (surface_ == nullptr) return;
    const Point o = PrepareDrawing();
    // The mode stays with the view, so glyphs drawn later use it as well.
    drawMode_ = mode;
    surface_->SetTextMode(mode);
    surface_->DrawBits(x + o.x, y + o.y, w, h, bits);
}

void TextView::SwapRegion(int x, int y, int w, int h, uint8_t* buffer) {
    if (surface_ == nullptr) return;
    const Point o = PrepareDrawing();
    surface_->SwapRegion(x + o.x, y + o.y, w, h, buffer);
}

void TextView::CopyOut(int x, int y, int w, int h, uint8_t* buffer) {
    if (surface_ == nullptr) return;
    // Reading needs the offset only; the surface's clip stays as it was.
    const Point offset = OwnerOffset();
    surface_->CopyOut(x + offset.x, y + offset.y, w, h, buffer);
}

void TextView::DrawGlyph(int x, int y, int code) {
    if (surface_ == nullptr) return;
    if (thickeningProbeWanted) ProbeThickening();
    uint8_t image[32];
    int width = 8;
    // The high byte picks the width: 0xB0A1 is captured as a wide glyph, while 0x0041 and the ESC
    // H code 0x0741 both capture the narrow glyph 0x41.
    if (IsLeadByte(uint8_t(code >> 8))) {
        width = 16;
        Surface::CaptureWideGlyph(code & 0xFFFF, image);
        ThickenWideGlyph(image, thickeningMode);
        if (grey_ != 0) GreyGlyph(image, 2);
    } else {
        Surface::CaptureNarrowGlyph(code & 0xFF, image);
        ThickenNarrowGlyph(image, thickeningMode);
        if (grey_ != 0) GreyGlyph(image, 1);
    }
    const Point o = PrepareDrawing();
    surface_->SetTextMode(drawMode_);
    surface_->DrawBits(x + o.x, y + o.y, width, 16, image);
}

// ---------------------------------------------------------------------------
// Text

void TextView::NewLine() {
    cursor_.y += lineHeight_;
    cursor_.x = leftMargin_;
}

// With margins 0 and 632 and the cursor at 616, a 16-pixel glyph alone ends exactly at the margin
// and stays; with one closer it needs 32, would reach 648, and moves down. At the left margin
// nothing is done, since a new line would gain no room.
void TextView::KeepWhole(int width, int closers) {
    constexpr int kClosingWidth = 16;
    if (cursor_.x == leftMargin_) return;
    const int line = rightMargin_ - leftMargin_;
    int need = width + kClosingWidth * closers;
    if (need > line) need = width;  // no line holds them: the run alone
    if (need > line || cursor_.x + need <= rightMargin_) return;
    NewLine();
}

void TextView::KeepTextWhole(const char* text, int closers) {
    int width = 0;
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); p != nullptr && *p != 0; ++p) {
        // ESC, 'C' and the digit add no width, so ESC C 4 followed by 'A' measures 8. The test of
        // p[2] keeps the skip from passing the terminator.
        if (*p == kEscape && p[1] == 'C' && p[2] != 0) {
            p += 2;
        } else if (IsLeadByte(*p) && p[1] != 0) {
            width += 16;
            ++p;
        } else {
            width += 8;
        }
    }
    KeepWhole(width, closers);
}

void TextView::PutNarrow(int code, bool wrapped) {
    if (wrapped && cursor_.x + 8 > rightMargin_) NewLine();
    DrawGlyph(cursor_.x, cursor_.y, code);
    cursor_.x += 8;
}

void TextView::PutWide(int code, bool wrapped) {
    if (wrapped && cursor_.x + 16 > rightMargin_) NewLine();
    DrawGlyph(cursor_.x, cursor_.y, code);
    cursor_.x += 16;
}

// The states after ESC and after a lead byte; false in state 0.
bool TextView::PutEscape(uint8_t byte, bool wrapped, int closersAfter) {
    switch (escapeState_) {
    case ESCAPE_PLAIN:
        return false;
    case ESCAPE_AFTER_ESC:
        switch (byte) {
        case 'C':
            escapeState_ = ESCAPE_FOREGROUND;
            break;
        case 'B':
            escapeState_ = ESCAPE_BACKGROUND;
            break;
        case 'M':
            escapeState_ = ESCAPE_SKIP_M;
            break;
        case 'S':
            escapeState_ = ESCAPE_SKIP_S;
            break;
        case 'N':
            escapeState_ = ESCAPE_SKIP_N;
            break;
        case 'H':
            escapeState_ = ESCAPE_GLYPH;
            break;
        default:
            break;  // dropped until an escape letter comes
        }
        return true;
    case ESCAPE_FOREGROUND:
        SetStyle(drawMode_, TextColorFromDigit(byte), background_);
        escapeState_ = ESCAPE_PLAIN;
        return true;
    case ESCAPE_BACKGROUND:
        SetStyle(drawMode_, foreground_, TextColorFromDigit(byte));
        escapeState_ = ESCAPE_PLAIN;
        return true;
    case ESCAPE_SKIP_M:
    case ESCAPE_SKIP_S:
    case ESCAPE_SKIP_N:
        escapeState_ = ESCAPE_PLAIN;
        return true;
    case ESCAPE_GLYPH:
        escapeState_ = ESCAPE_PLAIN;
        if (wrapped) KeepWhole(16, closersAfter);
        // The 0x07 high byte makes DrawGlyph capture a narrow glyph, though the cursor still moves
        // 16 pixels.
        PutWide(0x0700 + byte, wrapped);
        return true;
    // Here the state is the lead byte itself: 0xB0 followed by 0xA1 gives the code 0xB0A1.
    default: {
        const int lead = escapeState_ & 0xFF;
        escapeState_ = ESCAPE_PLAIN;
        // A closing glyph makes no reservation of its own: the character before it already counted
        // it, and breaking here would part the two.
        if (wrapped && !ClosesLine(uint8_t(lead), byte)) KeepWhole(16, closersAfter);
        PutWide(lead * 256 + byte, wrapped);
        return true;
    }
    }
}

void TextView::PutChar(uint8_t byte) {
    // A pending state must see the byte first: the second byte of a GBK character can be 0x6E,
    // which would otherwise break the line.
    if (PutEscape(byte, false)) return;
    if (IsLeadByte(byte)) {
        escapeState_ = byte;
        return;
    }
    switch (byte) {
    case kTab: {
        // Moves to the next multiple of 64, counted from view x 0 and not from the left margin: 70
        // goes to 128, and 64 also goes to 128. The double remainder keeps the step right for a
        // negative x.
        const int next = cursor_.x + 64;
        cursor_.x = next - ((next % 64) + 64) % 64;
        break;
    }
    case kLineFeed:
    case kLineBreak:
        NewLine();
        break;
    case kCarriageReturn:
        cursor_.x = leftMargin_;
        break;
    case kEscape:
        escapeState_ = ESCAPE_AFTER_ESC;
        break;
    default:
        PutNarrow(byte, false);
        break;
    }
}

void TextView::PutCharWrapped(uint8_t byte, int closersAfter) {
    if (PutEscape(byte, true, closersAfter)) return;
    if (IsLeadByte(byte)) {
        escapeState_ = byte;
    } else if (byte == kEscape) {
        escapeState_ = ESCAPE_AFTER_ESC;
    } else if (byte == kLineBreak) {
        NewLine();
    } else {
        // TAB, line feed and carriage return have no case of their own here and are drawn as
        // narrow glyphs.
        KeepWhole(8, closersAfter);
        PutNarrow(byte, true);
    }
}

// Brackets nest, so a caller that puts several prints inside its own pair has them reach the
// screen together.
void TextView::BeginUpdate() {
    if (surface_ != nullptr) surface_->Update(0);
}

void TextView::EndUpdate() {
    if (surface_ != nullptr) surface_->Update(1);
}

void TextView::PrintN(const char* text, int n) {
    BeginUpdate();
    currentView = this;
    if (text != nullptr) {
        int counted = 0;
        for (const char* p = text; *p != '\0' && counted < n; ++p) {
            const uint8_t byte = uint8_t(*p);
            PutChar(byte);
            // Escape bytes count as well, so ESC C 4 uses up three of n. A TAB at count 3 brings
            // the count to 8, one at 8 to 16.
            counted = byte == kTab ? (counted | 7) + 1 : counted + 1;
        }
    }
    EndUpdate();
}

void TextView::PrintAt(int x, int y, const char* text, int n) {
    MoveTo(x, y);
    PrintN(text, n);
}

void TextView::PutTextWrapped(const char* text, size_t n, int closersAfter) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; i < n && bytes[i] != 0; ++i) {
        // Closers are two bytes each. If the run reaches the end of the text, the caller's closers
        // follow directly and are added: with n = 6, i = 1 and run = 2, 1 + 1 + 4 equals 6.
        const int run = ClosingRun(bytes + i + 1, n - i - 1);
        PutCharWrapped(bytes[i], i + 1 + 2 * size_t(run) == n ? run + closersAfter : run);
    }
}

void TextView::PrintWrapped(const char* text, int closersAfter) {
    // Drops an escape or lead byte left unfinished by earlier text. PutTextWrapped does not reset,
    // so there a sequence may continue from one call to the next.
    escapeState_ = ESCAPE_PLAIN;
    if (text == nullptr) return;
    PutTextWrapped(text, std::min(std::strlen(text), size_t(kPrintWrappedLimit)), closersAfter);
}

void TextView::PrintfArgs(const char* format, FormatArgs args) {
    BeginUpdate();
    currentView = this;
    if (format != nullptr) EngineFormat(FormatOutput{PutToCurrentView, nullptr}, format, args);
    EndUpdate();
}

void TextView::PrintfAtArgs(int x, int y, const char* format, FormatArgs args) {
    MoveTo(x, y);
    PrintfArgs(format, args);
}
