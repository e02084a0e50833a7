// Widgets and widget windows.
//
// Widget is the element base: an id, two sibling links, an owner and the
// bounds. WidgetWindow is a panel: a text view (its drawing half) and a
// widget with child controls; every screen of the game is one. PushButton is
// the engine's button, which follows the left button from press to release.
//
// The bounds rectangle is a virtual base (ViewBounds) of both the TextView and
// the Widget part, so an object made of both holds exactly one.
//
// Ids: controls 0x0000-0x0FFF, panels 0xF000-0xFFFF. The id of the control
// that took a click is the event code that windows compare.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/host_window.h"
#include "engine/text_view.h"
#include "engine/widget_geometry.h"
#include "platform/platform.h"

class WidgetWindow;

// Panel flags.
inline constexpr uint16_t PANEL_ACTIVE = 0x0001;
inline constexpr uint16_t PANEL_OPEN = 0x0002;
inline constexpr uint16_t PANEL_NO_UNCOVER_REPAINT = 0x1000;
inline constexpr uint16_t PANEL_MODAL = 0x2000;
inline constexpr uint16_t PANEL_STAY_ON_TOP = 0x4000;
inline constexpr uint16_t PANEL_NO_RAISE_ON_CLICK = 0x8000;
// The flags every window of the game is created with.
inline constexpr uint16_t PANEL_FLAGS_SYSTEM = PANEL_NO_RAISE_ON_CLICK | PANEL_MODAL | PANEL_NO_UNCOVER_REPAINT;

inline constexpr uint16_t WIDGET_CONTROL_ID_MASK = 0x0FFF;
inline constexpr uint16_t WIDGET_PANEL_ID_BITS = 0xF000;

class Widget : public virtual ViewBounds {
public:
    Widget();  // id 0, bounds all zero
    Widget(uint16_t id, int32_t x, int32_t y, int32_t w, int32_t h);
    virtual ~Widget();

    // Widget operations, in slot order after the destructor.
    virtual WidgetWindow* SetOwner(WidgetWindow* window);  // stores and returns it
    // The mouse handlers default to the hit test: inside the bounds (edges
    // inclusive) the event code becomes the id and the answer is 1.
    virtual int OnLeftButton(EngineEvent& event);
    virtual int OnRightButton(EngineEvent& event);
    virtual int OnKey(EngineEvent& event);  // takes nothing
    virtual int OnMouseMove(EngineEvent& event);
    virtual void Paint();  // draws nothing
    // A notch of the wheel (the scroll bars take it); takes nothing.
    virtual int OnWheel(EngineEvent& event);

    uint16_t GetId() const { return id_; }
    bool ContainsPoint(Point p) const { return PointInRect(p, bounds); }
    bool IsPanelId() const { return id_ >= WIDGET_PANEL_ID_BITS; }
    WidgetWindow* GetOwner() const { return owner_; }

    // Sibling links: the child list of the owner, or for a panel the stack of
    // its host (previous = the panel above, next = the panel below).
    Widget* GetPrevSibling() const { return prevSibling_; }
    Widget* GetNextSibling() const { return nextSibling_; }
    void SetPrevSibling(Widget* widget) { prevSibling_ = widget; }
    void SetNextSibling(Widget* widget) { nextSibling_ = widget; }

protected:
    int HitTest(EngineEvent& event);

    uint16_t id_ = 0;
    Widget* prevSibling_ = nullptr;
    Widget* nextSibling_ = nullptr;
    WidgetWindow* owner_ = nullptr;
};

class WidgetWindow : public TextView, public Widget {
public:
    // Host window := the main window, flags 0, position (0, 0), no clip, no
    // children, id 0.
    WidgetWindow();
    // Frees the clip; the children belong to whoever added them. A panel
    // still on its host's stack is first taken off it.
    ~WidgetWindow() override;

    // id | 0xF000, the host, flags, position (x, y), bounds (0, 0, w, h);
    // then the text view is attached to the host with this panel as owner.
    void Create(uint16_t id, platform::WindowHandle hostWindow, uint16_t flags, int32_t x, int32_t y, int32_t w,
                int32_t h);
    void SetPlacement(int32_t x, int32_t y, int32_t w, int32_t h);
    // Narrows the next MakeCurrent to the rectangle (window coordinates);
    // freed after the next paint.
    void SetClip(const Rect& rect) { clip_ = rect; }
    void ClearClip() { clip_.reset(); }
    const std::optional<Rect>& GetClip() const { return clip_; }

    // Window operations, after DrawGlyph.
    // 0 when the id is 0; raises an open panel, else opens it on its host.
    virtual int Open();
    // When open: off the host's stack, open flag cleared.
    virtual void Close();
    virtual void DrawBody();                   // the panel's picture, before its children
    virtual void OnEvent(EngineEvent& event);  // every event delivered to the panel
    virtual void OnTick(EngineEvent& event);   // the ticks

    void BringToFront();  // raises the panel when it is open

    // Widget operations.
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;
    void Paint() override;
    // Under the pointer the panel takes the wheel, offered to its children
    // first (last added first) so that a list's scroll bar scrolls it.
    int OnWheel(EngineEvent& event) override;

    // Mouse origin and surface clip of the host set for work on this panel.
    void MakeCurrent();
    // Saves the host's drawing state, makes the panel current, OnEvent, restores.
    void DeliverEvent(EngineEvent& event);

    void AddChild(Widget* child);
    void RemoveChild(Widget* child);
    Widget* GetFirstChild() const { return firstChild_; }
    Widget* GetLastChild() const { return lastChild_; }

    uint16_t GetFlags() const { return flags_; }
    void SetFlags(uint16_t flags) { flags_ = flags; }
    bool IsOpen() const { return (flags_ & PANEL_OPEN) != 0; }
    void SetOpen(bool on) { SetFlag(PANEL_OPEN, on); }
    bool IsActive() const { return (flags_ & PANEL_ACTIVE) != 0; }
    void SetActive(bool on) { SetFlag(PANEL_ACTIVE, on); }
    bool IsModal() const { return (flags_ & PANEL_MODAL) != 0; }
    bool IsStayOnTop() const { return (flags_ & PANEL_STAY_ON_TOP) != 0; }
    bool NoUncoverRepaint() const { return (flags_ & PANEL_NO_UNCOVER_REPAINT) != 0; }
    bool NoRaiseOnClick() const { return (flags_ & PANEL_NO_RAISE_ON_CLICK) != 0; }

    platform::WindowHandle GetWindowHandle() const { return hostWindow_; }
    HostWindow* GetHost() const;  // null when the window has no host
    Point GetPosition() const { return position_; }

    // Stack links (the sibling links of a panel on its host's stack).
    WidgetWindow* GetAbove() const { return static_cast<WidgetWindow*>(prevSibling_); }
    WidgetWindow* GetBelow() const { return static_cast<WidgetWindow*>(nextSibling_); }
    void SetAbove(WidgetWindow* panel) { prevSibling_ = panel; }
    void SetBelow(WidgetWindow* panel) { nextSibling_ = panel; }
    // The bounds moved by the position: window coordinates.
    Rect GetStackRect() const { return RectOffset(bounds, position_); }

private:
    void SetFlag(uint16_t flag, bool on) { flags_ = on ? uint16_t(flags_ | flag) : uint16_t(flags_ & ~flag); }
    // The mouse handlers share one walk; `slot` picks the children's handler.
    int OfferMouse(EngineEvent& event, int (Widget::*slot)(EngineEvent&));
    // Offers the event to the children, last added first; a panel child that
    // takes it gets it delivered (a mouse point is then moved back by the
    // child's position). True when one took it.
    bool OfferToChildren(EngineEvent& event, int (Widget::*slot)(EngineEvent&), bool mouse);

    platform::WindowHandle hostWindow_ = nullptr;
    uint16_t flags_ = 0;
    Point position_;
    std::optional<Rect> clip_;
    Widget* firstChild_ = nullptr;
    Widget* lastChild_ = nullptr;
};

class PushButton : public TextView, public Widget {
public:
    // id & 0x0FFF, bounds (x, y, w, h), not pressed.
    PushButton(uint16_t id, int32_t x, int32_t y, int32_t w, int32_t h);
    ~PushButton() override;

    // Draws the button's face; the looks of the toolkit override it.
    virtual void DrawFace(int pressed);

    // Also binds the text part to the owner: the button draws on its host
    // surface, in the owner's coordinates.
    WidgetWindow* SetOwner(WidgetWindow* window) override;
    // Tracks the press until the release; 1 (code := id) only for a release
    // inside the button.
    int OnLeftButton(EngineEvent& event) override;
    void Paint() override;  // DrawFace(pressed)

    bool IsPressed() const { return (state_ & 1) != 0; }
    void SetPressed(bool on) { state_ = on ? uint8_t(state_ | 1) : uint8_t(state_ & ~1); }

private:
    uint8_t state_ = 0;
};
