// The engine's object for one top-level window: its input rings and mouse
// state, its 8-bit drawing surface, and the z-ordered stack of open panels.
//
// The stack is a doubly linked list through the sibling links of each
// panel's Widget part: the previous-sibling link points to the panel above,
// the next-sibling link to the panel below; the host holds the top. Exactly
// the top panel is active, except right after a panel was slipped under a
// run of stay-on-top panels, which leaves the activation as it was.
//
// DispatchEvent turns the recorded input into one EngineEvent per call:
// mouse first, then one key, then a tick at most every 50 ms.
#pragma once

#include <cstdint>

#include "engine/input.h"
#include "engine/surface.h"
#include "engine/widget_geometry.h"
#include "platform/platform.h"

class WidgetWindow;

enum EngineEventType : int32_t {
    EVENT_NONE = 0,
    EVENT_LEFT_BUTTON = 1,
    EVENT_RIGHT_BUTTON = 2,
    EVENT_MOUSE_MOVE = 3,
    EVENT_KEY = 4,
    EVENT_PAINTED = 5,
    EVENT_ACTIVATED = 6,
    EVENT_DEACTIVATED = 7,
    EVENT_TICK = 8,
    EVENT_WHEEL = 9,  // one notch of the mouse wheel, offered to the panel under the pointer
};

// Event code of a mouse event that nobody took.
inline constexpr uint32_t EVENT_CODE_NONE = 0xFFFF;

// Milliseconds between two ticks.
inline constexpr uint32_t ENGINE_TICK_MS = 50;

struct EngineEvent {
    int32_t type = EVENT_NONE;
    // Mouse events: the id of the widget that took the event (a child's id or
    // the panel's own), EVENT_CODE_NONE while nobody took it. Key events: the
    // key code. Ticks: 0.
    uint32_t code = 0;
    uint32_t tick = 0;  // tick count when the event was made
    // Mouse events: relative to the receiving panel's position by the time
    // OnEvent runs; ticks: the cursor relative to the panel.
    Point point;
    int32_t wheel = 0;  // wheel events: 1 a notch up (away from the user), -1 down
};

// The drawing state that SaveState keeps and RestoreState puts back.
struct SavedDrawState {
    Point surfaceOrigin;
    Rect surfaceClip;  // origin and size of the clip corners
    Point mouseOrigin;
};

class HostWindow {
public:
    // Empty rings and stack, cleared mouse, next tick time 0; creates the
    // surface for the window with this client size and placement.
    HostWindow(platform::WindowHandle window, int width, int height, int placement);
    // Destroys the surface.
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // --- keys and characters
    void PushKey(uint16_t code);
    bool PopKey(uint16_t* code);
    uint16_t TakeKey();  // pumps one message, then pops; 0 when none
    int KeyHit();        // pumps, then TakeKey; 1 when a code was taken (consumed)
    bool HasKey() const { return keys_.count != 0; }
    void PushChar(uint8_t byte);
    bool PopChar(uint8_t* byte);
    void FlushInput();  // empties both rings
    int IsLeftDown();   // polls the mouse, the left flag

    // --- mouse
    MouseState& Mouse() { return mouse_; }
    void SetMouseOrigin(Point origin) { mouse_.origin = origin; }
    // Polls and returns the cursor relative to the mouse origin.
    Point GetRelativeCursor();
    void OnMouseMessage(uint32_t message);
    // The wheel turned by `travel` (120 a notch, up positive).
    void OnWheel(int32_t travel);
    void ClearMouse();

    // --- drawing state
    Surface& GetSurface() { return surface_; }
    SavedDrawState* SaveState();              // null when it cannot be allocated
    int RestoreState(SavedDrawState* state);  // 0 for null; frees the record
    void BeginUpdate();                       // opens an update bracket on the surface
    void EndUpdate();                         // closes one; the outermost presents
    void SetClip(const Rect& clip);           // surface clip := the rectangle (window coordinates)

    // --- panel stack
    WidgetWindow* GetTopPanel() const { return top_; }
    // Changes with every panel that opens, closes or rises.
    uint32_t StackGeneration() const { return stackGeneration_; }
    // Changes with every button press a panel took.
    uint32_t ClickGeneration() const { return clickGeneration_; }
    WidgetWindow* GetBottomPanel() const;
    bool IsOnStack(const WidgetWindow* panel) const;
    void PushPanel(WidgetWindow* panel);
    void RemovePanel(WidgetWindow* panel);
    void RaisePanel(WidgetWindow* panel);
    // 1 when a panel above `panel` (all panels when it is not on the stack)
    // overlaps the rectangle.
    int IsRectCovered(const Rect& rect, const WidgetWindow* panel) const;
    // 1 when the panels above `start` (all panels when null) hide the corner
    // rectangle; shrinks it in place by the panels that cover one of its sides.
    int IsRectHidden(const WidgetWindow* start, Corners* corners) const;
    void RepaintPanelsIn(const Rect& rect);
    void RepaintUncovered(const Rect& rect);

    // --- event dispatch
    int DispatchEvent(EngineEvent* event);  // 1 when an event was delivered
    int DispatchMouse(EngineEvent* event);
    // One notch of the wheel, offered to the panels under the pointer from the
    // top; the panel that takes it has scrolled and told its own. Nothing is
    // delivered to a panel's OnEvent.
    int DispatchWheel(EngineEvent* event, Point cursor, int notch);
    int DispatchKey(EngineEvent* event);
    int DispatchTick(EngineEvent* event);

    // --- window messages
    void OnSize(uintptr_t type);
    intptr_t Paint();
    intptr_t RealizePalette();
    void RebuildPalette();

    platform::WindowHandle GetWindow() const { return window_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    uint32_t GetNextTickTime() const { return nextTickTime_; }

private:
    // Sends an activation or deactivation event to a panel.
    void SendStateEvent(WidgetWindow* panel, int32_t type);
    // The next panel of a walk down (or up) the stack, `next` having been
    // taken before the call on `current`. When the call changed the stack,
    // `next` is followed only while it is still on the stack; else the walk
    // goes on from `current` when that is still there, or ends. A panel that
    // left the stack is never walked through.
    WidgetWindow* NextInWalk(WidgetWindow* current, WidgetWindow* next, uint32_t generationBefore, bool upwards) const;
    void Unlink(WidgetWindow* panel);
    // Offers to the panels from the top down, each made current first, until
    // one takes it (the one returned) or a modal one refused it (null).
    template <typename Offer>
    WidgetWindow* OfferFromTop(Offer offer);
    // Links the panel right below the run of stay-on-top panels at the top.
    void InsertBelowStayOnTop(WidgetWindow* panel);

    InputRing keys_;
    InputRing chars_;
    MouseState mouse_;
    Surface surface_;

public:
    HostWindow* next = nullptr;  // the application's list

private:
    platform::WindowHandle window_ = nullptr;
    WidgetWindow* top_ = nullptr;
    uint32_t nextTickTime_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t stackGeneration_ = 0;  // counts stack changes
    uint32_t clickGeneration_ = 0;  // counts the presses panels took
};

// Saves the host's drawing state for a scope and puts it back at its end.
class ScopedDrawState {
public:
    explicit ScopedDrawState(HostWindow* host) : host_(host), saved_(host != nullptr ? host->SaveState() : nullptr) {}
    ~ScopedDrawState() {
        if (host_ != nullptr) host_->RestoreState(saved_);
    }
    ScopedDrawState(const ScopedDrawState&) = delete;
    ScopedDrawState& operator=(const ScopedDrawState&) = delete;

private:
    HostWindow* host_;
    SavedDrawState* saved_;
};
