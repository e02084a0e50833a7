/*
 * Tracks a mouse press on a button and paints the button's two states. OnLeftButton in the base
 * class does the tracking for all looks and calls the virtual DrawFace with 1 or 0 whenever the
 * state changes, so a new look only has to supply DrawFace. Each DrawFace leaves at once when the
 * button is hidden, before BeginUpdate, which keeps BeginUpdate and EndUpdate paired. Label
 * positions assume 8 pixels for each byte and a height of 16, so a two-byte character counts as 16
 * pixels wide.
 */
#include "shell/game_buttons.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/host_window.h"
#include "engine/surface.h"
#include "shell/picture_store.h"
#include "shell/skin_painters.h"

namespace {

constexpr int kDark = 10;
constexpr int kLight = 17;

// Two rows of 8 pixels, colours alternating, the second row shifted by one.
const uint8_t kCheckerColours[4][2] = {{0x1D, 0x1B}, {0x54, 0x1B}, {0x78, 0x1B}, {0x15, 0x1D}};

int LabelLength(const char* text) { return text != nullptr ? int(std::strlen(text)) : 0; }

}  // namespace

GameButton::GameButton(uint16_t id, int x, int y, int width, int height) : PushButton(id, x, y, width, height) {}

int GameButton::OnLeftButton(EngineEvent& event) {
    if (enabled_ == 0 || !shown_) return 0;
    WidgetWindow* window = GetOwner();
    HostWindow* host = window != nullptr ? window->GetHost() : nullptr;
    if (host == nullptr || !ContainsPoint(event.point)) return 0;
    // The bounds are relative to the owner, so its offset is added before they are compared with
    // the panels lying above the window.
    if (host->IsRectCovered(RectOffset(bounds, OwnerOffset()), window)) return 0;
    // The press that brought the event counts: its release may be the next
    // message already, so the button shows pressed before the first poll.
    MouseState& mouse = host->Mouse();
    SetPressed(true);
    DrawFace(1);
    // The mouse state is held by reference, so the loop sees the release. Dragging off the button
    // shows it released and dragging back shows it pressed again; a redraw happens only when that
    // changes.
    while (mouse.left) {
        Point before = event.point;
        event.point = host->GetRelativeCursor();
        bool inside = ContainsPoint(event.point);
        if (inside != IsPressed()) {
            SetPressed(inside);
            DrawFace(inside ? 1 : 0);
        } else if (PointEquals(before, event.point) && mouse.left) {
            // Waits at most 16 ms, and only when neither the pointer nor the button state has
            // changed, so the loop does not spin while the mouse is held still.
            platform::WaitMessageUntil(platform::GetTickCount() + 16);
        }
    }
    // A release outside arrives here with the button already drawn as released, so nothing needs
    // redrawing and the press counts for nothing.
    if (!IsPressed()) return 0;
    SetPressed(false);
    DrawFace(0);
    event.code = GetId();
    return 1;
}

// Changes the pointer only; the new text appears with the next DrawFace. The return value is the
// argument, so null comes back as null even though the old label stays.
const char* GameButton::SetText(const char* text) {
    if (text != nullptr) label_ = text;
    return text;
}

int GameButton::LabelColour(uint16_t colours, int pressed) {
    // 0x0A11 gives 10 while pressed and 17 otherwise. A word below 256 has no pressed colour of
    // its own and keeps its low byte in both states.
    return (pressed && colours >= 256) ? (colours >> 8) : (colours & 0xFF);
}

void GameButton::PrintLabel(int dx, int dy, const char* text) { PrintAt(X() + dx, Y() + dy, text, LabelLength(text)); }

TextBarButton::TextBarButton(uint16_t id, int x, int y, int width, int height, const char* label, uint16_t style,
                             uint16_t colours)
    : GameButton(id, x, y, width, height), style_(style), colours_(colours) {
    label_ = label;
}

void TextBarButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    BeginUpdate();
    DrawBar(*this, X(), Y(), W(), style_, pressed);
    if (label_ != nullptr) {
        SetStyle(RASTER_TRANSPARENT, LabelColour(colours_, pressed), 0);
        // Centres the label: 4 bytes on a width of 80 start at (80 - 32) / 2 = 24. A label wider
        // than the button starts at its left edge instead of at a negative offset.
        PrintLabel(std::max(W() - 8 * LabelLength(label_), 0) / 2, (H() - 16) / 2, label_);
    }
    EndUpdate();
}

FramedTextButton::FramedTextButton(uint16_t id, int x, int y, int width, int height, const char* label, uint16_t fill,
                                   uint16_t colours)
    : GameButton(id, x, y, width, height), fill_(fill), colours_(colours) {
    label_ = label;
}

void FramedTextButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    const int x = X(), y = Y(), w = W(), h = H();
    BeginUpdate();
    // Without a surface there is nowhere to set the pattern, so the plain fill with the low byte
    // is used instead. A fill of 0x802 picks pattern 2, and 0x807 falls back to pattern 1.
    if ((fill_ & 0x800) != 0 && GetSurface() != nullptr) {
        int pattern = fill_ & 0xFF;
        if (pattern > 3) pattern = 1;
        uint8_t rows[16];
        for (int i = 0; i < 8; ++i) {
            rows[i] = kCheckerColours[pattern][i & 1];
            rows[8 + i] = kCheckerColours[pattern][(i + 1) & 1];
        }
        GetSurface()->SetFillPattern(2, rows);
        DrawRect(x, y, w, h, BOX_PATTERN, RASTER_COPY, 0);
    } else {
        DrawRect(x, y, w, h, BOX_FILL, RASTER_COPY, fill_ & 0xFF);
    }
    DrawRect(x, y, w, h, BOX_OUTLINE, RASTER_COPY, kDark);
    // The top and left edges are light when released and dark when pressed, and only the released
    // state gets dark lower and right edges, which makes the face look raised or sunken. These
    // lines must come after the fill, which would cover them.
    const int inner = pressed ? kDark : kLight;
    DrawLine(x + 1, y + 1, x + w - 1, y + 1, 0xFFFF, RASTER_COPY, inner);
    DrawLine(x + 1, y + 1, x + 1, y + h - 1, 0xFFFF, RASTER_COPY, inner);
    if (!pressed) {
        DrawLine(x + w - 1, y + h - 1, x + 2, y + h - 1, 0xFFFF, RASTER_COPY, kDark);
        DrawLine(x + w - 1, y + h - 1, x + w - 1, y + 2, 0xFFFF, RASTER_COPY, kDark);
    }
    if (label_ != nullptr) {
        const int shift = pressed ? 1 : 0;
        SetStyle(RASTER_TRANSPARENT, LabelColour(colours_, pressed), 0);
        // Measured on the bare label, so the escape codes added for a disabled button do not move
        // the text.
        const int dx = std::max(w - 8 * LabelLength(label_), 0) / 2 + shift;
        const int dy = (h - 16) / 2 + shift;
        if (IsEnabled()) {
            PrintLabel(dx, dy, label_);
        } else {
            // A disabled label goes out between ESC N 1 and ESC N 0; the
            // writer takes each code with its byte (the last is the end).
            std::string wrapped = std::string("\x1BN\x01") + label_ + "\x1BN";
            PrintLabel(dx, dy, wrapped.c_str());
            // The wrapped text ends in the middle of a code, so the writer's state is put back to
            // plain for whatever is printed next.
            SetEscapeState(ESCAPE_PLAIN);
        }
    }
    EndUpdate();
}

SkinTextButton::SkinTextButton(uint16_t id, int x, int y, int width, int height, const char* label, int kind,
                               int colour)
    : GameButton(id, x, y, width, height), colour_(colour), kind_(kind) {
    label_ = label;
}

void SkinTextButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    static const int kFirst[4] = {9, 73, 15, 21};
    // Each kind owns six consecutive pictures, released and pressed alternating. Kind 1 uses 73,
    // 75 and 77 when released and 74, 76 and 78 when pressed; kinds outside 0 to 3 are clamped to
    // the nearest.
    const int first = kFirst[std::clamp(kind_, 0, 3)] + (pressed ? 1 : 0);
    BeginUpdate();
    DrawStrip(*this, X(), Y(), W(), first, first + 2, first + 4);
    if (label_ != nullptr) {
        const int shift = (pressed && kind_ == 1) ? 1 : 0;
        SetStyle(RASTER_TRANSPARENT, colour_ & 0xFF, 10);
        PrintLabel((W() - 8 * LabelLength(label_)) / 2 + shift, 4 + shift, label_);
    }
    EndUpdate();
}

PictureButton::PictureButton(uint16_t id, int x, int y, int width, int height, int released, int pressed,
                             bool transparent)
    : GameButton(id, x, y, width, height), released_(released), pressed_(pressed), transparent_(transparent ? 1 : 0) {}

void PictureButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    BeginUpdate();
    // The button's width and height are not passed on, so here they set the area that takes
    // clicks, not the size of the picture.
    thePictureStore.Draw(pressed ? pressed_ : released_, X(), Y(), transparent_ ? RASTER_TRANSPARENT : RASTER_COPY,
                         *this);
    EndUpdate();
}

TextBarButton* ConstructLabelButton(uint16_t id, int x, int y, int width, int height, const char* label) {
    // The button comes from new and is not kept here, so the receiver has to see to its deletion.
    return new TextBarButton(id, x, y, width, height, label, 0, 0);
}
