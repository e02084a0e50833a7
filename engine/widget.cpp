/*
 * Routes events and painting through a tree of widgets and panels, and tracks the press of a
 * button. A panel turns a mouse point into its own coordinates, offers the event to its children
 * from last to first, and paints them from first to last, so the child painted on top is asked
 * first. Handlers return nonzero when they take an event and leave the id of what was hit in
 * event.code. Opening, raising and closing go through theApplication, and MakeCurrent must set the
 * host's clip and mouse origin before a panel draws or handles input.
 */
#include "engine/widget.h"

#include "engine/application.h"

// ---------------------------------------------------------------------------
// Widget

Widget::Widget() = default;

Widget::Widget(uint16_t id, int32_t x, int32_t y, int32_t w, int32_t h) : id_(id) { bounds.SetXYWH(x, y, w, h); }

Widget::~Widget() = default;

// Stores the link only; AddChild and RemoveChild keep the sibling chain.
WidgetWindow* Widget::SetOwner(WidgetWindow* window) {
    owner_ = window;
    return window;
}

// A miss leaves the event untouched, so it can be offered to the next widget as it came.
int Widget::HitTest(EngineEvent& event) {
    if (!ContainsPoint(event.point)) return 0;
    event.code = id_;
    return 1;
}

int Widget::OnLeftButton(EngineEvent& event) { return HitTest(event); }

int Widget::OnRightButton(EngineEvent& event) { return HitTest(event); }

int Widget::OnKey(EngineEvent&) { return 0; }

int Widget::OnMouseMove(EngineEvent& event) { return HitTest(event); }

void Widget::Paint() {}

int Widget::OnWheel(EngineEvent&) { return 0; }

// ---------------------------------------------------------------------------
// WidgetWindow

WidgetWindow::WidgetWindow() : hostWindow_(theApplication.GetMainWindow()) {}

// A panel that goes while on its host's stack (a window built for one use
// that leaves its scope early) is taken off first, so that no walk of the
// stack reaches it afterwards. The derived parts are gone already: the panel
// is told as a plain WidgetWindow.
WidgetWindow::~WidgetWindow() {
    HostWindow* host = GetHost();
    if (host != nullptr && host->IsOnStack(this)) host->RemovePanel(this);
}

void WidgetWindow::Create(uint16_t id, platform::WindowHandle hostWindow, uint16_t flags, int32_t x, int32_t y,
                          int32_t w, int32_t h) {
    // The panel bits are what let OfferToChildren tell a child panel from a plain control.
    id_ = uint16_t(id | WIDGET_PANEL_ID_BITS);
    hostWindow_ = hostWindow;
    flags_ = flags;
    // Placement comes before attaching, which would otherwise find an empty size. Passing this as
    // the owner makes the panel's own position part of its drawing offset.
    SetPlacement(x, y, w, h);
    AttachToWindow(hostWindow, this);
}

// The position is kept apart from bounds, whose origin stays (0, 0); held in both, it would count
// twice in the clip that PrepareDrawing sets.
void WidgetWindow::SetPlacement(int32_t x, int32_t y, int32_t w, int32_t h) {
    position_.Set(x, y);
    bounds.SetXYWH(0, 0, w, h);
}

HostWindow* WidgetWindow::GetHost() const { return theApplication.GetHostWindow(hostWindow_); }

int WidgetWindow::Open() {
    // An id of 0 means Create has not run, since Create adds the panel bits.
    if (id_ == 0) return 0;
    if (IsOpen()) {
        theApplication.RaisePanel(hostWindow_, this);
    } else {
        // The open flag is set before the push, and Close clears it after the removal, so the
        // panel counts as open during both calls.
        SetOpen(true);
        theApplication.PushPanel(hostWindow_, this);
    }
    return 1;
}

void WidgetWindow::Close() {
    if (!IsOpen()) return;
    theApplication.RemovePanel(hostWindow_, this);
    SetOpen(false);
}

void WidgetWindow::DrawBody() {}

void WidgetWindow::OnEvent(EngineEvent&) {}

void WidgetWindow::OnTick(EngineEvent&) {}

void WidgetWindow::BringToFront() {
    if (IsOpen()) theApplication.RaisePanel(hostWindow_, this);
}

void WidgetWindow::MakeCurrent() {
    HostWindow* host = GetHost();
    if (host == nullptr) return;
    Rect q = GetStackRect();
    Point r = q.origin;
    // r gathers the owners' positions for the mouse origin: a stack rectangle at (30, 20) inside
    // an owner at (100, 50) gives (130, 70).
    for (const WidgetWindow* owner = GetOwner(); owner != nullptr; owner = owner->GetOwner()) {
        q.origin = PointAdd(q.origin, owner->bounds.origin);
        r = PointAdd(r, owner->position_);
    }
    host->SetMouseOrigin(r);
    // An explicit clip can only narrow the area; Paint drops it at its end, so it serves one
    // paint.
    if (clip_) q = RectIntersect(q, *clip_);
    host->SetClip(q);
}

void WidgetWindow::DeliverEvent(EngineEvent& event) {
    ScopedDrawState keep(GetHost());
    MakeCurrent();
    OnEvent(event);
}

void WidgetWindow::Paint() {
    HostWindow* host = GetHost();
    ScopedDrawState keep(host);
    MakeCurrent();
    if (host != nullptr) host->BeginUpdate();
    DrawBody();
    for (Widget* child = firstChild_; child != nullptr; child = child->GetNextSibling()) child->Paint();
    if (host != nullptr) host->EndUpdate();
    EngineEvent painted;
    painted.type = EVENT_PAINTED;
    // Sent after the update bracket has closed but before clip_ is reset, because DeliverEvent
    // calls MakeCurrent again and the handler should work under the same clip.
    DeliverEvent(painted);
    clip_.reset();
}

bool WidgetWindow::OfferToChildren(EngineEvent& event, int (Widget::*slot)(EngineEvent&), bool mouse) {
    for (Widget* child = lastChild_; child != nullptr;) {
        // Read before the handler runs, because a child that removes itself has its links cleared.
        Widget* earlier = child->GetPrevSibling();
        if ((child->*slot)(event)) {
            WidgetWindow* panel = child->IsPanelId() ? dynamic_cast<WidgetWindow*>(child) : nullptr;
            if (panel != nullptr) {
                // Delivered while the point is still relative to the child panel and event.code
                // names what was hit inside it, so this must come before the point is moved back.
                panel->DeliverEvent(event);
                // A mouse point was made relative to the child panel; back to ours.
                if (mouse) event.point = PointAdd(event.point, panel->position_);
            }
            return true;
        }
        child = earlier;
    }
    return false;
}

// A miss restores the point for the next candidate; a hit leaves it relative to this panel, and
// OfferToChildren undoes that for a nested one. With the panel at (30, 20), the point (50, 40)
// becomes (20, 20).
int WidgetWindow::OfferMouse(EngineEvent& event, int (Widget::*slot)(EngineEvent&)) {
    ScopedDrawState keep(GetHost());
    MakeCurrent();
    event.point = PointSub(event.point, position_);
    if (!PointInRect(event.point, Rect{{0, 0}, bounds.size})) {
        event.point = PointAdd(event.point, position_);
        return 0;
    }
    // A click raises a panel of the host's stack unless it asks not to be.
    if (!NoRaiseOnClick()) theApplication.RaisePanel(hostWindow_, this);
    // A hit on the bare panel still counts as taken, with the panel's own id as the code.
    if (!OfferToChildren(event, slot, true)) event.code = id_;
    return 1;
}

int WidgetWindow::OnLeftButton(EngineEvent& event) { return OfferMouse(event, &Widget::OnLeftButton); }

int WidgetWindow::OnRightButton(EngineEvent& event) { return OfferMouse(event, &Widget::OnRightButton); }

int WidgetWindow::OnMouseMove(EngineEvent& event) { return OfferMouse(event, &Widget::OnMouseMove); }

// Returns 1 for a point inside the panel even if no child uses the wheel. On a miss the saved
// point is put back.
int WidgetWindow::OnWheel(EngineEvent& event) {
    ScopedDrawState keep(GetHost());
    MakeCurrent();
    const Point point = event.point;
    event.point = PointSub(point, position_);
    if (!PointInRect(event.point, Rect{{0, 0}, bounds.size})) {
        event.point = point;
        return 0;
    }
    for (Widget* child = lastChild_; child != nullptr; child = child->GetPrevSibling())
        if (child->OnWheel(event)) break;
    return 1;
}

// The key counts as taken whether or not a child used it, so among siblings a child panel ends the
// search.
int WidgetWindow::OnKey(EngineEvent& event) {
    OfferToChildren(event, &Widget::OnKey, false);
    return 1;
}

// The new child goes to the end: painted last, asked first. It must not be in another panel's
// chain, because its links are overwritten. The virtual SetOwner also gives a button its surface.
void WidgetWindow::AddChild(Widget* child) {
    if (child == nullptr) return;
    child->SetOwner(this);
    child->SetPrevSibling(lastChild_);
    child->SetNextSibling(nullptr);
    if (lastChild_ != nullptr)
        lastChild_->SetNextSibling(child);
    else
        firstChild_ = child;
    lastChild_ = child;
}

// Unlinks without deleting. The owner test keeps a child of another panel from disturbing this
// chain.
void WidgetWindow::RemoveChild(Widget* child) {
    if (child == nullptr || firstChild_ == nullptr || child->GetOwner() != this) return;
    Widget* earlier = child->GetPrevSibling();
    Widget* later = child->GetNextSibling();
    if (earlier != nullptr)
        earlier->SetNextSibling(later);
    else
        firstChild_ = later;
    if (later != nullptr)
        later->SetPrevSibling(earlier);
    else
        lastChild_ = earlier;
    child->SetOwner(nullptr);
    child->SetPrevSibling(nullptr);
    child->SetNextSibling(nullptr);
}

// ---------------------------------------------------------------------------
// PushButton

PushButton::PushButton(uint16_t id, int32_t x, int32_t y, int32_t w, int32_t h)
    : Widget(uint16_t(id & WIDGET_CONTROL_ID_MASK), x, y, w, h) {}

PushButton::~PushButton() = default;

// Derived buttons draw here; 1 is the pressed face, 0 the raised one.
void PushButton::DrawFace(int) {}

// Both links are needed: the text view's owner gives the drawing offset and surface, owner_ leads
// to the host in OnLeftButton.
WidgetWindow* PushButton::SetOwner(WidgetWindow* window) {
    SetOwnerWindow(window);
    owner_ = window;
    return window;
}

// Holds control until the mouse button is up, and gives the button's id as a command only if the
// face is still down then.
int PushButton::OnLeftButton(EngineEvent& event) {
    if (!ContainsPoint(event.point)) return 0;
    HostWindow* host =
        owner_ != nullptr ? owner_->GetHost() : theApplication.GetHostWindow(theApplication.GetMainWindow());
    if (host == nullptr) return 0;
    MouseState& mouse = host->Mouse();
    // Pressed where the press came: a quick click, released before the first
    // pass, is decided by its release point like any other.
    if (!IsPressed()) {
        SetPressed(true);
        DrawFace(1);
    }
    // Follow the button without a pause: each pass pumps one message.
    for (;;) {
        // Replaces the point of the press, so on return the event carries the point of the
        // release.
        event.point = host->GetRelativeCursor();
        bool inside = ContainsPoint(event.point);
        if (!mouse.left) {
            // Released, or the cursor left the window: the release point
            // decides, so a press carried off the window gives no command.
            if (IsPressed() && !inside) {
                SetPressed(false);
                DrawFace(0);
            }
            break;
        }
        // Redraws only when the cursor crosses the edge, not on each pass.
        if (inside != IsPressed()) {
            SetPressed(inside);
            DrawFace(inside ? 1 : 0);
        }
    }
    if (!IsPressed()) return 0;
    SetPressed(false);
    DrawFace(0);
    event.code = id_;
    return 1;
}

// Follows the current state, so a repaint during a press keeps the pressed face.
void PushButton::Paint() { DrawFace(IsPressed() ? 1 : 0); }
