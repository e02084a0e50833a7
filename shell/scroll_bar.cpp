/*
 * Implements a scroll bar made of two arrows, a thumb and a track. ScrollBar::OnLeftButton offers
 * a press to the arrows, then the thumb, then the track. The part that takes it runs its own loop
 * while the button is held and calls back OnArrow, OnThumb or OnTrack for each step. These change
 * the position, and Report then tells the owner window and repaints. Layout derives the parts'
 * rectangles from the position, page and range, and runs before each paint and press. Init has to
 * link the parts to the bar first, and SetOwner gives them the window whose mouse they follow.
 */
#include "shell/scroll_bar.h"

#include <algorithm>

#include "engine/host_window.h"
#include "engine/surface.h"
#include "shell/picture_store.h"

namespace {

constexpr int kDark = 10;
constexpr int kLight = 17;

// Null when the widget has no owner; the press handlers then refuse the event.
HostWindow* HostOf(const Widget& widget) {
    WidgetWindow* owner = widget.GetOwner();
    return owner != nullptr ? owner->GetHost() : nullptr;
}

// Waits up to `ms` while the left button is held.
void HoldFor(HostWindow* host, uint32_t ms) {
    const uint32_t deadline = platform::GetTickCount() + ms;
    // A message can end the wait early, so the button and the clock are both checked again. A
    // release ends the pause before its full time.
    while (host->Mouse().left && platform::GetTickCount() < deadline) {
        platform::WaitMessageUntil(deadline);
        host->GetRelativeCursor();
    }
}

void Bevel(TextView& view, const Rect& r, uint8_t fill, bool pressed) {
    const int x = r.origin.x, y = r.origin.y, w = r.size.x, h = r.size.y;
    view.DrawRect(x, y, w, h, BOX_FILL, RASTER_COPY, fill);
    view.DrawRect(x, y, w, h, BOX_OUTLINE, RASTER_COPY, kDark);
    // A pressed box has its top and left edges dark and leaves out the lower and right shadow,
    // which makes it look sunken.
    const int topLeft = pressed ? kDark : kLight;
    view.DrawLine(x + 1, y + 1, x + w - 2, y + 1, 0xFFFF, RASTER_COPY, topLeft);
    view.DrawLine(x + 1, y + 1, x + 1, y + h - 2, 0xFFFF, RASTER_COPY, topLeft);
    if (!pressed) {
        view.DrawLine(x + 1, y + h - 2, x + w - 2, y + h - 2, 0xFFFF, RASTER_COPY, kDark);
        view.DrawLine(x + w - 2, y + 1, x + w - 2, y + h - 2, 0xFFFF, RASTER_COPY, kDark);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Parts

WidgetWindow* ScrollPart::SetOwner(WidgetWindow* window) {
    SetOwnerWindow(window);
    owner_ = window;
    return window;
}

ScrollArrowButton::ScrollArrowButton() = default;

void ScrollArrowButton::SetPictures(int released, int pressed) {
    // Only the pointers are kept, so the pixels have to stay in the store while the button uses
    // them. Paint draws a bevel in place of a null picture.
    releasedPixels_ = thePictureStore.GetResidentPixels(released);
    pressedPixels_ = thePictureStore.GetResidentPixels(pressed);
}

// Keeps control until the button is released, stepping the bar while the pointer is on the arrow.
// It returns 0, with the event untouched, when the press lies elsewhere or the arrow has no bar or
// host.
int ScrollArrowButton::OnLeftButton(EngineEvent& event) {
    HostWindow* host = HostOf(*this);
    if (bar_ == nullptr || host == nullptr || !ContainsPoint(event.point)) return 0;
    MouseState& mouse = host->Mouse();
    repeat_ = 0;
    uint32_t delay = kScrollFirstDelayMs;
    Point pointer = event.point;
    // The press that brought the event steps once even when its release is
    // already queued behind it.
    for (bool first = true; first || mouse.left; first = false) {
        if (!first) pointer = host->GetRelativeCursor();
        if (ContainsPoint(pointer)) {
            if (pressed_ == 0) {
                pressed_ = 1;
                Paint();
            }
            // Each step gets its own copy, because Report clears the code of the event it is
            // given.
            EngineEvent step = event;
            step.code = id_;
            bar_->OnArrow(step, *this);
            HoldFor(host, delay);
            // OnArrow reads the count before this line raises it, so the first step sees 0. The
            // count stops at 65535 instead of starting over.
            if (repeat_ < 0xFFFF) ++repeat_;
            delay = kScrollRepeatDelayMs;
        } else {
            if (pressed_ != 0) {
                pressed_ = 0;
                Paint();
            }
            // Off the arrow the stepping pauses and the count starts again, but the loop goes on,
            // so returning with the button still held resumes it.
            repeat_ = 0;
            HoldFor(host, 16);
        }
    }
    pressed_ = 0;
    Paint();
    repeat_ = 0;
    event.code = SCROLL_PRESS_ENDED;
    return 1;
}

void ScrollArrowButton::Paint() {
    if (bounds.IsEmpty()) return;
    const uint8_t* pixels = pressed_ ? pressedPixels_ : releasedPixels_;
    if (pixels != nullptr)
        Blit(bounds.origin.x, bounds.origin.y, bounds.size.x, bounds.size.y, RASTER_COPY, pixels);
    else
        Bevel(*this, bounds, fill_, pressed_ != 0);
}

ScrollThumb::ScrollThumb() = default;

int ScrollThumb::Drag(EngineEvent& event) {
    HostWindow* host = HostOf(*this);
    if (bar_ == nullptr || host == nullptr || !ContainsPoint(event.point)) return 0;
    const Rect track = bar_->Track().bounds;
    if (track.IsEmpty()) return 0;
    // The pointer's distance from the thumb's corner is kept for the whole drag, so the thumb does
    // not jump to the pointer.
    const Point grab = PointSub(event.point, bounds.origin);
    Point last = bounds.origin;
    int moved = 0;
    while (host->Mouse().left) {
        Point pointer = host->GetRelativeCursor();
        Point origin = PointSub(pointer, grab);
        // Only the near end is limited here. Past the far end ValueAt gives the highest position,
        // and the layout done by Report's repaint brings the thumb back inside the track.
        if (bar_->IsVertical())
            origin.Set(bounds.origin.x, std::max(origin.y, track.origin.y));
        else
            origin.Set(std::max(origin.x, track.origin.x), bounds.origin.y);
        // Compared with the last dragged origin, not with bounds: the repaint moves bounds to the
        // place of a whole position, which can differ from the pointer's and would look like new
        // movement.
        if (PointEquals(origin, last)) {
            HoldFor(host, 16);
            continue;
        }
        last = origin;
        // This has to come before OnThumb, which reads the thumb's bounds to find the new
        // position.
        bounds.origin = origin;
        EngineEvent step = event;
        step.code = SCROLL_THUMB;
        bar_->OnThumb(step);
        moved = 1;
    }
    return moved;
}

void ScrollThumb::Paint() {
    if (bounds.IsEmpty()) return;
    const int x = bounds.origin.x, y = bounds.origin.y, w = bounds.size.x, h = bounds.size.y;
    if (w == 16) {
        thePictureStore.Draw(38, x, y, RASTER_COPY, *this);
        // The middle pieces may run under the end piece, which is drawn last to cover them. With h
        // 30 they start at 8 and 16, and the end piece starts at 22.
        for (int at = 8; at < h - 8; at += 8) thePictureStore.Draw(39, x, y + at, RASTER_COPY, *this);
        thePictureStore.Draw(40, x, y + h - 8, RASTER_COPY, *this);
    } else if (h == 16) {
        thePictureStore.Draw(35, x, y, RASTER_COPY, *this);
        for (int at = 8; at < w - 8; at += 8) thePictureStore.Draw(36, x + at, y, RASTER_COPY, *this);
        thePictureStore.Draw(37, x + w - 8, y, RASTER_COPY, *this);
    } else {
        Bevel(*this, bounds, 0x1B, false);
    }
}

ScrollTrack::ScrollTrack() = default;

// Pages towards the pointer while the button is held and stops once the thumb has reached it. The
// loop runs at least once, so a press that is already released still gives one page.
int ScrollTrack::OnLeftButton(EngineEvent& event) {
    HostWindow* host = HostOf(*this);
    if (bar_ == nullptr || thumb_ == nullptr || host == nullptr || !ContainsPoint(event.point)) return 0;
    const bool vertical = bar_->IsVertical();
    uint32_t delay = kScrollFirstDelayMs;
    bool repeating = true;
    Point pointer = event.point;
    for (bool first = true; first || host->Mouse().left; first = false) {
        if (!first) pointer = host->GetRelativeCursor();
        // A pointer off the track only pauses the paging, while repeating set to false ends it for
        // the rest of the press.
        if (!repeating || !ContainsPoint(pointer)) {
            event.code = EVENT_CODE_NONE;
            HoldFor(host, 16);
            continue;
        }
        const int at = vertical ? pointer.y : pointer.x;
        const int origin = vertical ? thumb_->bounds.origin.y : thumb_->bounds.origin.x;
        const bool back = at < origin;
        EngineEvent step = event;
        step.code = id_;
        // OnTrack changes the position and, through Report, lays the thumb out again, so its
        // bounds have to be read afresh below.
        bar_->OnTrack(step, back);
        // Once the thumb has reached the pointer the press only waits for its release.
        const int newOrigin = vertical ? thumb_->bounds.origin.y : thumb_->bounds.origin.x;
        const int newEnd = newOrigin + (vertical ? thumb_->bounds.size.y : thumb_->bounds.size.x);
        // Going forward to a pointer at 100, a thumb that now covers 70 to 100 stops the paging.
        // Without this stop it could pass the pointer and then page back and forth.
        if (back ? at >= newOrigin : newEnd >= at) repeating = false;
        HoldFor(host, delay);
        delay = kScrollRepeatDelayMs;
    }
    event.code = SCROLL_PRESS_ENDED;
    return 1;
}

void ScrollTrack::Paint() {
    if (bounds.IsEmpty()) return;
    const int x = bounds.origin.x, y = bounds.origin.y, w = bounds.size.x, h = bounds.size.y;
    if (w == 16) {
        for (int at = 0; at < h; at += 8) thePictureStore.Draw(42, x, y + at, RASTER_COPY, *this);
    } else if (h == 16) {
        for (int at = 0; at < w; at += 8) thePictureStore.Draw(41, x + at, y, RASTER_COPY, *this);
    } else if (GetSurface() != nullptr) {
        uint8_t rows[16];
        for (int i = 0; i < 8; ++i) {
            rows[i] = (i & 1) ? 0x1B : 0x1D;
            // The second eight values swap the two colours, so the second group does not repeat
            // the first.
            rows[8 + i] = (i & 1) ? 0x1D : 0x1B;
        }
        GetSurface()->SetFillPattern(2, rows);
        DrawRect(x, y, w, h, BOX_PATTERN, RASTER_COPY, 0);
    }
}

// ---------------------------------------------------------------------------
// ScrollBar

ScrollBar::ScrollBar() = default;

ScrollBar::~ScrollBar() = default;

void ScrollBar::Init(bool vertical) {
    // Only the lowest bit holds the direction; the other flags are kept.
    flags_ = uint8_t(vertical ? (flags_ | 1) : (flags_ & ~1));
    back_ = &backArrow_;
    forward_ = &forwardArrow_;
    thumb_ = &thumbPart_;
    track_ = &trackPart_;
    for (ScrollPart* part : {static_cast<ScrollPart*>(back_), static_cast<ScrollPart*>(forward_),
                             static_cast<ScrollPart*>(thumb_), static_cast<ScrollPart*>(track_)})
        part->SetBar(this);
    // The track needs the thumb to know which way to page and when to stop.
    track_->SetThumb(thumb_);
    // These codes also carry the direction: OnArrow steps back for the up and left codes and
    // forward for others.
    back_->SetCode(vertical ? SCROLL_LINE_UP : SCROLL_LINE_LEFT);
    forward_->SetCode(vertical ? SCROLL_LINE_DOWN : SCROLL_LINE_RIGHT);
    thumb_->SetCode(SCROLL_THUMB);
    track_->SetCode(SCROLL_TRACK);
    repeatCount_ = 0;
}

void ScrollBar::InitVertical() { Init(true); }

void ScrollBar::InitHorizontal() { Init(false); }

// Scales a value to pixels, rounded to the nearest and held within 0 to length. With a range of 0
// to 10 and length 64, value 3 gives (192 + 5) / 10 = 19. The first test also keeps an empty range
// from dividing by zero, and the 64-bit product avoids overflow.
int32_t ScrollBar::PixelsOf(int32_t value, int32_t length) const {
    if (value <= minimum || maximum == minimum || length <= 0) return 0;
    if (value >= maximum) return length;
    const int64_t range = int64_t(maximum) - minimum;
    return int32_t((int64_t(length) * (int64_t(value) - minimum) + range / 2) / range);
}

int32_t ScrollBar::ValueAt(int32_t offset, int32_t length) const {
    // A thumb enlarged to 16 pixels has less room to travel, so the extra is taken off the length.
    // With a range of 0 to 100, page 2 and length 100, the thumb would be 2 pixels, the length
    // becomes 86, and offset 43 gives position 50.
    if (thumb_ != nullptr) length -= std::max(16 - PixelsOf(page, length), 0);
    int32_t value;
    if (offset <= 0 || length <= 0)
        value = minimum;
    else if (offset < length)
        value = int32_t(minimum + ((int64_t(maximum) - minimum) * offset + length / 2) / length);
    else
        value = maximum;
    // The highest position is maximum - page, where the last page ends at the maximum. A page
    // larger than the range would put that below the minimum, so the minimum is applied last.
    return std::max(std::min(value, maximum - page), minimum);
}

void ScrollBar::Layout(int x, int y, int length) {
    if (back_ == nullptr || forward_ == nullptr) return;
    const bool vertical = IsVertical();
    auto place = [vertical, x, y](ScrollPart* part, int along, int size) {
        if (part == nullptr) return;
        if (vertical)
            part->Place(x, y + along, 16, size);
        else
            part->Place(x + along, y, size, 16);
    };
    if (vertical)
        bounds.SetXYWH(x, y, 16, length);
    else
        bounds.SetXYWH(x, y, length, 16);
    place(back_, 0, 16);
    place(forward_, length - 16, 16);
    // Each arrow takes 16 pixels, so a bar of 200 leaves 168 for the track.
    const int trackLength = length - 32;
    // A track shorter than the smallest thumb has room for neither.
    if (trackLength < 16) {
        place(track_, 16, 0);
        place(thumb_, 16, 0);
        return;
    }
    place(track_, 16, trackLength);
    int start = PixelsOf(position, trackLength);
    // The size is the difference of two rounded ends. For range 0 to 100, position 50, page 10 and
    // track 168 the thumb runs from 84 to 101, so it is 17 long.
    int size = PixelsOf(position + page, trackLength) - start;
    if (size < 16) {
        // The smallest thumb grows about its middle: with page 5 in the same track the thumb at 84
        // is 8 long, so it becomes 16 and starts at 80.
        start -= (16 - size) / 2;
        size = 16;
    }
    // Growing can push the thumb over either end. The upper limit cannot be negative, because the
    // track is at least 16 here and the size is at most the track.
    start = std::clamp(start, 0, trackLength - size);
    place(thumb_, 16 + start, size);
}

void ScrollBar::SetRect(const Rect& rect) {
    // Only the length along the bar is taken from the rectangle; the other side is fixed at 16.
    Layout(rect.origin.x, rect.origin.y, IsVertical() ? rect.size.y : rect.size.x);
}

WidgetWindow* ScrollBar::SetOwner(WidgetWindow* window) {
    SetOwnerWindow(window);
    owner_ = window;
    // Goes through the part objects themselves rather than the pointers that Init sets, so the
    // owner can be set before Init.
    for (ScrollPart* part : {static_cast<ScrollPart*>(&backArrow_), static_cast<ScrollPart*>(&forwardArrow_),
                             static_cast<ScrollPart*>(&thumbPart_), static_cast<ScrollPart*>(&trackPart_)})
        part->SetOwner(window);
    return window;
}

void ScrollBar::Report(EngineEvent& event) {
    if (WidgetWindow* owner = GetOwner()) {
        // The owner gets a copy marked as a left-button event, so a wheel step reaches it in the
        // same form as a press. It is told before the repaint, so a range or position it changes
        // in reply is already drawn.
        EngineEvent told = event;
        told.type = EVENT_LEFT_BUTTON;
        owner->DeliverEvent(told);
    }
    Paint();
    event.code = EVENT_CODE_NONE;
}

void ScrollBar::OnArrow(EngineEvent& event, const ScrollArrowButton& arrow) {
    // The count is held on the bar only while Report runs, so the owner can read it during the
    // event; afterwards it is 0 again.
    repeatCount_ = arrow.GetRepeatCount();
    if (event.code == SCROLL_LINE_UP || event.code == SCROLL_LINE_LEFT) {
        if (position > minimum) --position;
    } else if (position < maximum - page) {
        ++position;
    }
    Report(event);
    repeatCount_ = 0;
}

void ScrollBar::OnTrack(EngineEvent& event, bool back) {
    const bool vertical = IsVertical();
    if (back) {
        event.code = vertical ? SCROLL_PAGE_UP : SCROLL_PAGE_LEFT;
        position = std::max(position - page, minimum);
    } else {
        event.code = vertical ? SCROLL_PAGE_DOWN : SCROLL_PAGE_RIGHT;
        // From position 85 with page 10 and maximum 100 the step goes to 90, not 95. The minimum
        // wins when the page is larger than the range.
        position = std::max(std::min(position + page, maximum - page), minimum);
    }
    Report(event);
}

void ScrollBar::OnThumb(EngineEvent& event) {
    const bool vertical = IsVertical();
    event.code = vertical ? SCROLL_THUMB_VERTICAL : SCROLL_THUMB_HORIZONTAL;
    if (thumb_ != nullptr && track_ != nullptr) {
        const Rect& t = track_->bounds;
        const Rect& th = thumb_->bounds;
        // The offset is measured from the track's start, not from the window's.
        position =
            ValueAt(vertical ? th.origin.y - t.origin.y : th.origin.x - t.origin.x, vertical ? t.size.y : t.size.x);
    }
    Report(event);
}

int ScrollBar::OnLeftButton(EngineEvent& event) {
    if (!IsShown() || !ContainsPoint(event.point)) return 0;
    // The position or range may have changed since the last paint, so the parts are placed again
    // before they are tested against the point.
    SetRect(bounds);
    if (back_ != nullptr && back_->OnLeftButton(event)) return 1;
    if (forward_ != nullptr && forward_->OnLeftButton(event)) return 1;
    if (track_ == nullptr) return 0;
    // The thumb lies on the track and shares its points, so it has to be tried first.
    if (thumb_ != nullptr && thumb_->Drag(event)) return 1;
    return track_->OnLeftButton(event);
}

int ScrollBar::OnKey(EngineEvent&) { return 0; }

int ScrollBar::OnWheel(EngineEvent& event) {
    if (!IsShown() || !IsVertical() || back_ == nullptr || forward_ == nullptr || event.wheel == 0) return 0;
    const bool up = event.wheel > 0;
    EngineEvent step = event;
    step.type = EVENT_LEFT_BUTTON;
    step.code = up ? SCROLL_LINE_UP : SCROLL_LINE_DOWN;
    // Each wheel event moves one line, whatever its size. The arrow passed along only supplies its
    // repeat count.
    OnArrow(step, up ? *back_ : *forward_);
    event.code = EVENT_CODE_NONE;
    return 1;
}

void ScrollBar::Paint() {
    if (!IsShown()) return;
    SetRect(bounds);
    BeginUpdate();
    if (back_ != nullptr) back_->Paint();
    if (forward_ != nullptr) forward_->Paint();
    if (track_ != nullptr) {
        track_->Paint();
        // Painted after the track, which would otherwise cover it.
        if (thumb_ != nullptr) thumb_->Paint();
    }
    EndUpdate();
}
