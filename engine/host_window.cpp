/*
 * Ties one window's drawing surface to its input and to a linked stack of panels. DispatchEvent
 * tries the mouse, then the keyboard, then the timed tick; input is offered from the top panel
 * down until one takes it or a modal panel ends the walk. Handlers may change the stack meanwhile,
 * so changes to it raise stackGeneration_, by which NextInWalk decides where a walk goes on.
 * Repainting runs from the bottom up, with each panel clipped to what the panels above leave of
 * it.
 */
#include "engine/host_window.h"

#include <algorithm>
#include <new>

#include "engine/application.h"
#include "engine/palette.h"
#include "engine/widget.h"

namespace {

// Clip corners as origin and size, and back; exact for any corners, the
// crossed ones of an empty clip included.
Rect ClipToRect(const Corners& c) { return CornersToRect(c); }

// Corners are inclusive, hence the -1: origin 10 with size 5 ends at 14, and with size 0 at 9,
// which is a crossed corner.
Corners RectToClip(const Rect& r) {
    return Corners{r.origin.x, r.origin.y, r.origin.x + r.size.x - 1, r.origin.y + r.size.y - 1};
}

}  // namespace

HostWindow::HostWindow(platform::WindowHandle window, int width, int height, int placement)
    : window_(window), width_(width), height_(height) {
    surface_.Create(window, width, height, placement);
}

HostWindow::~HostWindow() { surface_.Destroy(); }

// ---------------------------------------------------------------------------
// Keys, characters and the mouse

void HostWindow::PushKey(uint16_t code) { keys_.Push(code); }

bool HostWindow::PopKey(uint16_t* code) { return keys_.Pop(code); }

uint16_t HostWindow::TakeKey() {
    theApplication.PumpMessage();
    uint16_t code;
    // The result is ignored, so the queue has to store 0 when it is empty; DispatchKey and KeyHit
    // read 0 as no key.
    PopKey(&code);
    return code;
}

int HostWindow::KeyHit() {
    theApplication.PumpMessage();
    // The test takes the key off the queue, so a key reported here cannot be read afterwards.
    return TakeKey() != 0 ? 1 : 0;
}

void HostWindow::PushChar(uint8_t byte) { chars_.Push(byte); }

bool HostWindow::PopChar(uint8_t* byte) {
    uint16_t code;
    // The queue hands out 16-bit codes, so the character passes through a local and is narrowed;
    // *byte is written even when nothing was found.
    bool found = chars_.Pop(&code);
    *byte = uint8_t(code);
    return found;
}

void HostWindow::FlushInput() {
    keys_.Flush();
    chars_.Flush();
}

int HostWindow::IsLeftDown() { return mouse_.LeftDown(window_, width_, height_); }

Point HostWindow::GetRelativeCursor() { return mouse_.GetRelativePos(window_, width_, height_); }

void HostWindow::OnMouseMessage(uint32_t message) {
    switch (message) {
    case platform::WM_MOUSEMOVE:
        // The flag stays set until a dispatch clears it, so several moves in between become one
        // event.
        mouse_.moved = 1;
        break;
    case platform::WM_LBUTTONDOWN:
        mouse_.Press(true);
        break;
    case platform::WM_LBUTTONUP:
        mouse_.left = 0;
        break;
    case platform::WM_RBUTTONDOWN:
        mouse_.Press(false);
        break;
    case platform::WM_RBUTTONUP:
        mouse_.right = 0;
        break;
    default:
        break;
    }
}

void HostWindow::OnWheel(int32_t travel) {
    // Far past any real turn between two polls: the sum stays bounded.
    constexpr int32_t kMostTravel = 100 * platform::kWheelNotch;
    // Travel adds up here until DispatchMouse takes it out one notch at a time; turning back
    // cancels travel that is still waiting.
    mouse_.wheel = std::clamp(mouse_.wheel + travel, -kMostTravel, kMostTravel);
}

void HostWindow::ClearMouse() { mouse_.Clear(); }

// ---------------------------------------------------------------------------
// Drawing state

SavedDrawState* HostWindow::SaveState() {
    // The caller owns the state and must hand it to RestoreState once, which deletes it. When
    // memory runs out the result is null, and RestoreState then leaves the drawing state alone.
    SavedDrawState* state = new (std::nothrow) SavedDrawState;
    if (state == nullptr) return nullptr;
    state->surfaceOrigin = surface_.GetOrigin();
    state->surfaceClip = ClipToRect(surface_.GetClip());
    state->mouseOrigin = mouse_.origin;
    return state;
}

int HostWindow::RestoreState(SavedDrawState* state) {
    if (state == nullptr) return 0;
    surface_.SetOrigin(state->surfaceOrigin.x, state->surfaceOrigin.y);
    surface_.RestoreClip(RectToClip(state->surfaceClip));
    mouse_.origin = state->mouseOrigin;
    delete state;
    return 1;
}

void HostWindow::BeginUpdate() { surface_.Update(0); }

void HostWindow::EndUpdate() { surface_.Update(1); }

void HostWindow::SetClip(const Rect& clip) {
    Corners c = RectToClip(clip);
    surface_.SetClip(c.x0, c.y0, c.x1, c.y1);
}

// ---------------------------------------------------------------------------
// Panel stack

WidgetWindow* HostWindow::GetBottomPanel() const {
    WidgetWindow* panel = top_;
    while (panel != nullptr && panel->GetBelow() != nullptr) panel = panel->GetBelow();
    return panel;
}

bool HostWindow::IsOnStack(const WidgetWindow* panel) const {
    if (panel == nullptr) return false;
    // Only the addresses are compared and the panel asked about is not read, so the question can
    // be put for a panel that a handler has just destroyed.
    for (const WidgetWindow* p = top_; p != nullptr; p = p->GetBelow())
        if (p == panel) return true;
    return false;
}

WidgetWindow* HostWindow::NextInWalk(WidgetWindow* current, WidgetWindow* next, uint32_t generationBefore,
                                     bool upwards) const {
    // Picks the next panel after a handler has run. With A above B above C, if B goes away while A
    // handles an event, the remembered next is off the stack and the walk goes on with what is now
    // below A, which is C. If both A and B are gone, the walk ends.
    if (stackGeneration_ == generationBefore) return next;
    if (next != nullptr && IsOnStack(next)) return next;
    if (IsOnStack(current)) return upwards ? current->GetAbove() : current->GetBelow();
    return nullptr;
}

void HostWindow::SendStateEvent(WidgetWindow* panel, int32_t type) {
    EngineEvent event;
    event.type = type;
    event.tick = platform::GetTickCount();
    panel->DeliverEvent(event);
}

// Only takes the panel out of the links; events and repainting are left to the callers. The check
// on top_ keeps a panel that is not on the stack from replacing the top.
void HostWindow::Unlink(WidgetWindow* panel) {
    WidgetWindow* above = panel->GetAbove();
    WidgetWindow* below = panel->GetBelow();
    if (above != nullptr)
        above->SetBelow(below);
    else if (top_ == panel)
        top_ = below;
    if (below != nullptr) below->SetAbove(above);
    panel->SetAbove(nullptr);
    panel->SetBelow(nullptr);
    ++stackGeneration_;
}

// Needs a stack whose top is a stay-on-top panel, which both callers check. The panel goes under
// the unbroken run of such panels at the top: with S1, S2 and A from the top down, it lands
// between S2 and A.
void HostWindow::InsertBelowStayOnTop(WidgetWindow* panel) {
    WidgetWindow* lowest = top_;
    while (lowest->GetBelow() != nullptr && lowest->GetBelow()->IsStayOnTop()) lowest = lowest->GetBelow();
    WidgetWindow* below = lowest->GetBelow();
    panel->SetAbove(lowest);
    panel->SetBelow(below);
    lowest->SetBelow(panel);
    if (below != nullptr) below->SetAbove(panel);
    ++stackGeneration_;
}

// The links are all changed before any event goes out, so that a panel
// reacting to its activation or deactivation finds the stack consistent.

void HostWindow::PushPanel(WidgetWindow* panel) {
    ScopedDrawState keep(this);
    panel->SetAbove(nullptr);
    panel->SetBelow(top_);
    if (top_ != nullptr && top_->IsStayOnTop() && !panel->IsStayOnTop()) {
        InsertBelowStayOnTop(panel);
        // The panel does not become active here. It may lie partly under the panels that stay on
        // top, so it is painted through the clipped repaint and not directly.
        RepaintUncovered(panel->GetStackRect());
        return;
    }
    WidgetWindow* oldTop = top_;
    if (oldTop != nullptr) {
        oldTop->SetAbove(panel);
        oldTop->SetActive(false);
        SendStateEvent(oldTop, EVENT_DEACTIVATED);  // still the top while it hears it loses the focus
    }
    top_ = panel;
    ++stackGeneration_;
    // Activation comes before painting, so the panel is first drawn in its active state.
    panel->SetActive(true);
    SendStateEvent(panel, EVENT_ACTIVATED);
    panel->Paint();
}

void HostWindow::RemovePanel(WidgetWindow* panel) {
    if (panel == nullptr) return;
    if (panel == top_) {
        panel->SetActive(false);
        SendStateEvent(panel, EVENT_DEACTIVATED);  // on the stack still, as the top
        if (!IsOnStack(panel)) return;             // its own event took it off already
        // Read only after the event, because the handler may have changed what lies below.
        WidgetWindow* newTop = panel->GetBelow();
        Unlink(panel);
        if (!panel->NoUncoverRepaint()) RepaintUncovered(panel->GetStackRect());
        // Repainting runs panel code that can change the stack, so the panel below is activated
        // only if it is still the top. The pointer is compared before it is used.
        if (newTop != nullptr && newTop == top_) {
            newTop->SetActive(true);
            SendStateEvent(newTop, EVENT_ACTIVATED);
        }
        return;
    }
    // Below the top: the activation does not change.
    if (IsOnStack(panel)) Unlink(panel);
    // A panel that is not on the stack gets here too, and its area is still repainted.
    if (!panel->NoUncoverRepaint()) RepaintUncovered(panel->GetStackRect());
}

void HostWindow::RaisePanel(WidgetWindow* panel) {
    if (top_ == nullptr || panel == top_ || !IsOnStack(panel)) return;
    // An ordinary panel cannot pass the panels that stay on top. It rises to just below them, and
    // the active panel keeps the focus, so no events are sent.
    if (top_->IsStayOnTop() && !panel->IsStayOnTop()) {
        Unlink(panel);
        InsertBelowStayOnTop(panel);
        RepaintUncovered(panel->GetStackRect());
        return;
    }
    ScopedDrawState keep(this);
    // This must be asked before the links change, because once the panel is the top nothing lies
    // above it and the answer would be 0.
    bool covered = IsRectCovered(panel->GetStackRect(), panel) != 0;
    WidgetWindow* oldTop = top_;
    oldTop->SetActive(false);
    SendStateEvent(oldTop, EVENT_DEACTIVATED);
    if (panel == top_ || !IsOnStack(panel)) return;  // the event raised or closed it
    oldTop = top_;
    Unlink(panel);
    panel->SetBelow(oldTop);
    oldTop->SetAbove(panel);
    top_ = panel;
    ++stackGeneration_;
    panel->SetActive(true);
    SendStateEvent(panel, EVENT_ACTIVATED);
    if (covered) panel->Paint();
}

// Any overlap with a panel above the given one counts, not just full cover. With a null panel the
// whole stack is checked.
int HostWindow::IsRectCovered(const Rect& rect, const WidgetWindow* panel) const {
    for (const WidgetWindow* p = top_; p != nullptr && p != panel; p = p->GetBelow())
        if (!RectIntersect(rect, p->GetStackRect()).IsEmpty()) return 1;
    return 0;
}

// Cuts away from *c what the panels above start hide, from the lowest up, and returns 1 when
// nothing is left; a null start takes the whole stack. A panel over just a corner or the middle
// cuts nothing, so *c can be larger than the part really visible. All-zero corners stand for an
// empty area.
int HostWindow::IsRectHidden(const WidgetWindow* start, Corners* c) const {
    if (top_ == nullptr) return 0;
    const WidgetWindow* p = start != nullptr ? start->GetAbove() : GetBottomPanel();
    for (; p != nullptr; p = p->GetAbove()) {
        Corners pc = p->GetStackRect().ToCorners();
        if (CornersContain(pc, *c)) return 1;
        Corners o = CornersIntersect(*c, pc);
        if (o.IsZero()) continue;
        // A panel covering a whole side of c cuts that side off.
        if (o.x0 == c->x0 && o.y0 == c->y0) {
            if (o.x1 == c->x1) {
                // With c from (0,0) to (99,99) and a panel over its rows 0 to 29, the visible part
                // now starts at row 30.
                c->y0 = o.y1 + 1;
                continue;
            }
            if (o.y1 == c->y1) {
                c->x0 = o.x1 + 1;
                continue;
            }
        }
        if (o.x1 == c->x1 && o.y1 == c->y1) {
            if (o.x0 == c->x0)
                c->y1 = o.y0 - 1;
            else if (o.y0 == c->y0)
                c->x1 = o.x0 - 1;
        }
    }
    return c->IsZero() ? 1 : 0;
}

void HostWindow::RepaintPanelsIn(const Rect& rect) {
    ScopedDrawState keep(this);
    // Going upwards lets higher panels draw over lower ones where the clip of a lower one is
    // larger than its visible part.
    for (WidgetWindow* panel = GetBottomPanel(); panel != nullptr;) {
        WidgetWindow* next = panel->GetAbove();
        uint32_t generation = stackGeneration_;
        Rect overlap = RectIntersect(rect, panel->GetStackRect());
        // An empty overlap becomes all-zero corners, which IsRectHidden reports as hidden, so
        // panels outside the rectangle are skipped.
        Corners q = overlap.IsEmpty() ? Corners{} : overlap.ToCorners();
        if (!IsRectHidden(panel, &q)) {
            panel->SetClip(CornersToRect(q));
            panel->Paint();
        }
        panel = NextInWalk(panel, next, generation, true);
    }
}

void HostWindow::RepaintUncovered(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Corners c = rect.ToCorners();
    if (!IsRectHidden(nullptr, &c)) {
        ScopedDrawState keep(this);
        // The corners are in window coordinates, so an origin or clip left by a panel would
        // misplace or cut the box.
        surface_.SetOrigin(0, 0);
        surface_.SetClip(0, 0, width_ - 1, height_ - 1);
        surface_.SetDrawState(RASTER_COPY, 0, surface_.GetSecondColour());
        surface_.Box(c.x0, c.y0, c.x1, c.y1, 0, BOX_FILL);
    }
    // The panels get the full rectangle, since c may have been reduced to the bare background.
    RepaintPanelsIn(rect);
}

// ---------------------------------------------------------------------------
// Event dispatch

int HostWindow::DispatchEvent(EngineEvent* event) {
    ScopedDrawState keep(this);
    event->type = EVENT_NONE;
    // The first that returns non-zero ends the dispatch, so a tick waits while input is being
    // taken. On 0 the event may still carry the type of an offer nobody took, so the result
    // decides, not the type.
    return (DispatchMouse(event) || DispatchKey(event) || DispatchTick(event)) ? 1 : 0;
}

int HostWindow::DispatchMouse(EngineEvent* event) {
    event->code = EVENT_CODE_NONE;
    // One poll gives all three: a poll per flag could take a press and its
    // release between them and lose a quick click queued behind a move.
    Point cursor = mouse_.GetPos(window_, width_, height_);
    // A notch goes alone; the buttons wait for the next dispatch.
    if (const int notch = mouse_.TakeWheelNotch()) return DispatchWheel(event, cursor, notch);
    // Presses are taken before the walk, so one that no panel wants is gone and does not come back
    // at the next dispatch.
    int left = mouse_.TakeLeft();
    int right = mouse_.TakeRight();
    int moved = mouse_.moved;
    if (!left && !right && !moved) return 0;
    event->tick = platform::GetTickCount();
    for (WidgetWindow* panel = top_; panel != nullptr;) {
        WidgetWindow* next = panel->GetBelow();
        uint32_t generation = stackGeneration_;
        panel->MakeCurrent();
        event->point = cursor;
        int taken = 0;
        if (left) {
            event->type = EVENT_LEFT_BUTTON;
            taken = panel->OnLeftButton(*event);
        }
        if (!taken && right) {
            event->type = EVENT_RIGHT_BUTTON;
            taken = panel->OnRightButton(*event);
        }
        if (!taken && moved) {
            event->type = EVENT_MOUSE_MOVE;
            taken = panel->OnMouseMove(*event);
        }
        if (taken) {
            // Counts clicks that a panel took; moves do not change it.
            if (event->type != EVENT_MOUSE_MOVE) ++clickGeneration_;
            panel->DeliverEvent(*event);
            mouse_.moved = 0;
            return 1;
        }
        // A modal panel keeps the event from those below it even when it did not take it itself.
        if (panel->IsModal()) break;
        panel = NextInWalk(panel, next, generation, false);
    }
    // A move that nobody took is dropped as well, otherwise it would be offered again at each
    // dispatch.
    mouse_.moved = 0;
    return 0;
}

// Walks down as DispatchMouse does and returns the panel whose offer succeeded. Null means that
// none took it or that a modal panel ended the walk.
template <typename Offer>
WidgetWindow* HostWindow::OfferFromTop(Offer offer) {
    for (WidgetWindow* panel = top_; panel != nullptr;) {
        WidgetWindow* next = panel->GetBelow();
        uint32_t generation = stackGeneration_;
        panel->MakeCurrent();
        if (offer(panel)) return panel;
        if (panel->IsModal()) break;
        panel = NextInWalk(panel, next, generation, false);
    }
    return nullptr;
}

int HostWindow::DispatchWheel(EngineEvent* event, Point cursor, int notch) {
    event->type = EVENT_WHEEL;
    event->tick = platform::GetTickCount();
    // The notch is already used up, so it is lost if nobody takes it. The taker gets only OnWheel;
    // there is no DeliverEvent afterwards as there is for keys and buttons.
    const WidgetWindow* taker = OfferFromTop([&](WidgetWindow* panel) {
        event->point = cursor;
        event->wheel = notch;
        return panel->OnWheel(*event) != 0;
    });
    return taker != nullptr ? 1 : 0;
}

int HostWindow::DispatchKey(EngineEvent* event) {
    // The key leaves the queue before it is offered, so a key that no panel takes is dropped and
    // the tick gets its turn.
    uint16_t code = TakeKey();
    event->code = code;
    if (code == 0) return 0;
    event->type = EVENT_KEY;
    event->tick = platform::GetTickCount();
    WidgetWindow* taker = OfferFromTop([event](WidgetWindow* panel) { return panel->OnKey(*event) != 0; });
    if (taker == nullptr) return 0;
    taker->DeliverEvent(*event);
    return 1;
}

int HostWindow::DispatchTick(EngineEvent* event) {
    uint32_t now = platform::GetTickCount();
    if (now < nextTickTime_) return 0;
    // Counted from now and not from the time that was due, so a long delay leads to one tick and
    // not a burst of them.
    nextTickTime_ = now + ENGINE_TICK_MS;
    event->type = EVENT_TICK;
    event->tick = now;
    // Ticks go to the whole stack: neither a modal panel nor a handler's result stops the walk,
    // which is why OfferFromTop is not used.
    for (WidgetWindow* panel = top_; panel != nullptr;) {
        WidgetWindow* next = panel->GetBelow();
        uint32_t generation = stackGeneration_;
        panel->MakeCurrent();
        event->point = GetRelativeCursor();
        panel->OnTick(*event);
        panel = NextInWalk(panel, next, generation, false);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Window messages

void HostWindow::OnSize(uintptr_t type) {
    if (type == platform::SIZE_MINIMIZED) {
        // Presentation stops while the window is minimised. A restore message counts only after
        // such a stop, so one that arrives while presentation is running does not refit the
        // window.
        surface_.SetPresentationStopped(true);
    } else if (type == platform::SIZE_RESTORED && surface_.IsPresentationStopped()) {
        surface_.SetPresentationStopped(false);
        surface_.FitWindow(width_, height_, 0);
    }
}

intptr_t HostWindow::Paint() {
    surface_.PresentAll();
    return 0;
}

// During a movie the surface's palette is left alone and 1 is returned at once.
intptr_t HostWindow::RealizePalette() { return IsMoviePlaying() ? 1 : surface_.RealizePalette(); }

void HostWindow::RebuildPalette() { surface_.RebuildPalette(); }
