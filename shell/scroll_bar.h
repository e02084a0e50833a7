// The game's scroll bar: two arrow buttons, a thumb and a track, each a
// widget of its own, over a position within a range and a page. The bar
// repeats arrow and page presses while the button is held (500 ms, then
// every 50 ms), lets the thumb be dragged, and tells its owner window of
// every step with an event code; the owner reads the position.
#pragma once

#include <cstdint>

#include "engine/widget.h"

class ScrollBar;

// Event codes (type 1 events).
inline constexpr uint16_t SCROLL_LINE_UP = 0xE001;  // vertical back arrow
inline constexpr uint16_t SCROLL_LINE_DOWN = 0xE002;
inline constexpr uint16_t SCROLL_LINE_LEFT = 0xE003;  // horizontal back arrow
inline constexpr uint16_t SCROLL_LINE_RIGHT = 0xE004;
inline constexpr uint16_t SCROLL_THUMB = 0xE005;  // from the thumb, turned into one of the next two
inline constexpr uint16_t SCROLL_THUMB_VERTICAL = 0xE006;
inline constexpr uint16_t SCROLL_THUMB_HORIZONTAL = 0xE007;
inline constexpr uint16_t SCROLL_TRACK = 0xE008;  // from the track, turned into a page code
inline constexpr uint16_t SCROLL_PAGE_UP = 0xE00B;
inline constexpr uint16_t SCROLL_PAGE_DOWN = 0xE00C;
inline constexpr uint16_t SCROLL_PAGE_LEFT = 0xE00D;
inline constexpr uint16_t SCROLL_PAGE_RIGHT = 0xE00E;
inline constexpr uint16_t SCROLL_PRESS_ENDED = 0xE00F;

inline constexpr uint32_t kScrollFirstDelayMs = 500;
inline constexpr uint32_t kScrollRepeatDelayMs = 50;

// What the parts share: the bar they belong to, and drawing on the owner.
class ScrollPart : public TextView, public Widget {
public:
    WidgetWindow* SetOwner(WidgetWindow* window) override;
    void SetBar(ScrollBar* bar) { bar_ = bar; }
    void SetCode(uint16_t code) { id_ = code; }
    void Place(int x, int y, int w, int h) { bounds.SetXYWH(x, y, w, h); }

protected:
    ScrollBar* bar_ = nullptr;
};

class ScrollArrowButton : public ScrollPart {
public:
    ScrollArrowButton();
    // Resident pictures for the two looks; without them the arrow is drawn.
    void SetPictures(int released, int pressed);
    int OnLeftButton(EngineEvent& event) override;
    void Paint() override;

    uint16_t GetRepeatCount() const { return repeat_; }
    bool IsPressed() const { return pressed_ != 0; }

private:
    const uint8_t* releasedPixels_ = nullptr;
    const uint8_t* pressedPixels_ = nullptr;
    int32_t pressed_ = 0;
    uint16_t repeat_ = 0;
    uint8_t fill_ = 11;
};

class ScrollThumb : public ScrollPart {
public:
    ScrollThumb();
    // Follows the pointer while the left button is held; 1 when it moved.
    int Drag(EngineEvent& event);
    void Paint() override;

private:
    uint8_t fill_ = 11;
};

class ScrollTrack : public ScrollPart {
public:
    ScrollTrack();
    void SetThumb(ScrollThumb* thumb) { thumb_ = thumb; }
    int OnLeftButton(EngineEvent& event) override;
    void Paint() override;

private:
    ScrollThumb* thumb_ = nullptr;
    uint8_t fill_ = 12;
};

class ScrollBar : public TextView, public Widget {
public:
    // Vertical and shown, all values 0; the parts are attached by
    // InitVertical or InitHorizontal.
    ScrollBar();
    ~ScrollBar() override;

    void InitVertical();
    void InitHorizontal();

    // Places the bar and its parts along its length from (x, y).
    virtual void Layout(int x, int y, int length);
    void SetRect(const Rect& rect);
    WidgetWindow* SetOwner(WidgetWindow* window) override;

    // The part handlers: one line, one page, the thumb's new place.
    virtual void OnArrow(EngineEvent& event, const ScrollArrowButton& arrow);
    virtual void OnTrack(EngineEvent& event, bool back);
    virtual void OnThumb(EngineEvent& event);

    int OnLeftButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;
    // A vertical bar shown takes the wheel over its owner: a notch steps one
    // line, as a click on its arrow does.
    int OnWheel(EngineEvent& event) override;
    void Paint() override;

    // Track pixels of a value, and the value at a track offset.
    int32_t PixelsOf(int32_t value, int32_t length) const;
    int32_t ValueAt(int32_t offset, int32_t length) const;

    bool IsVertical() const { return (flags_ & 1) != 0; }
    bool IsShown() const { return (flags_ & 2) != 0; }
    void SetShown(bool on) { flags_ = on ? uint8_t(flags_ | 2) : uint8_t(flags_ & ~2); }

    ScrollArrowButton& BackArrow() { return backArrow_; }
    ScrollArrowButton& ForwardArrow() { return forwardArrow_; }
    ScrollThumb& Thumb() { return thumbPart_; }
    ScrollTrack& Track() { return trackPart_; }
    // The repeats of the arrow whose event is being handled (0 for others).
    uint16_t GetRepeatCount() const { return repeatCount_; }

    int32_t position = 0;  // the first entry shown
    int32_t page = 0;      // entries shown
    int32_t minimum = 0;
    int32_t maximum = 0;  // the position runs from minimum to maximum − page

private:
    void Init(bool vertical);
    // Tells the owner, repaints and marks the event used.
    void Report(EngineEvent& event);

    uint8_t flags_ = 3;
    ScrollArrowButton* back_ = nullptr;
    ScrollArrowButton* forward_ = nullptr;
    ScrollThumb* thumb_ = nullptr;
    ScrollTrack* track_ = nullptr;
    ScrollArrowButton backArrow_;
    ScrollArrowButton forwardArrow_;
    ScrollThumb thumbPart_;
    ScrollTrack trackPart_;
    uint16_t repeatCount_ = 0;
};
