#include "engine/input.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/host_window.h"

// ---------------------------------------------------------------------------
// Rings

void InputRing::Push(uint16_t code) {
    if (count >= kCapacity) return;
    entries[writeIndex] = code;
    writeIndex = (writeIndex + 1) % kCapacity;
    ++count;
}

bool InputRing::Pop(uint16_t* code) {
    if (count == 0) {
        *code = 0;
        return false;
    }
    *code = entries[readIndex];
    readIndex = (readIndex + 1) % kCapacity;
    --count;
    return true;
}

void InputRing::Flush() {
    uint16_t code;
    while (Pop(&code)) {}
}

// ---------------------------------------------------------------------------
// Mouse

void MouseState::Poll(platform::WindowHandle window, int width, int height, int* x, int* y) {
    theApplication.PumpMessage();
    int cx = -1;
    int cy = -1;
    platform::GetCursorClientPos(window, &cx, &cy);
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) {
        cx = -1;
        cy = -1;
        Clear();
    }
    *x = cx;
    *y = cy;
}

Point MouseState::GetPos(platform::WindowHandle window, int width, int height) {
    Point p;
    Poll(window, width, height, &p.x, &p.y);
    return p;
}

Point MouseState::GetRelativePos(platform::WindowHandle window, int width, int height) {
    return PointSub(GetPos(window, width, height), origin);
}

void MouseState::PollRelative(platform::WindowHandle window, int width, int height, int* x, int* y) {
    Point p = GetRelativePos(window, width, height);
    *x = p.x;
    *y = p.y;
}

int MouseState::Moved(platform::WindowHandle window, int width, int height) {
    GetPos(window, width, height);
    return moved;
}

int MouseState::TakeLeft() {
    const int down = left || leftPressed ? 1 : 0;
    leftPressed = 0;
    return down;
}

int MouseState::TakeRight() {
    const int down = right || rightPressed ? 1 : 0;
    rightPressed = 0;
    return down;
}

int MouseState::TakeWheelNotch() {
    if (wheel >= platform::kWheelNotch) {
        wheel -= platform::kWheelNotch;
        return 1;
    }
    if (wheel <= -platform::kWheelNotch) {
        wheel += platform::kWheelNotch;
        return -1;
    }
    return 0;
}

int MouseState::LeftDown(platform::WindowHandle window, int width, int height) {
    GetPos(window, width, height);
    return TakeLeft();
}

int MouseState::RightDown(platform::WindowHandle window, int width, int height) {
    GetPos(window, width, height);
    return TakeRight();
}

// ---------------------------------------------------------------------------
// Helpers by window

namespace {

constexpr uint32_t kFrameMs = 50 / 3;  // BusyWait(1)

int RightDownOf(HostWindow& host) {
    return host.Mouse().RightDown(host.GetWindow(), host.GetWidth(), host.GetHeight());
}

}  // namespace

int InputKeyHit(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    return host != nullptr ? host->KeyHit() : 0;
}

int InputButtonDown(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    if (host == nullptr) return 0;
    if (host->IsLeftDown()) return 1;
    return RightDownOf(*host) != 0 ? 1 : 0;
}

int InputLeftDown(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    return host != nullptr ? host->IsLeftDown() : 0;
}

int InputKeyOrLeftHeld(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    if (host == nullptr) return 0;
    if (host->KeyHit()) return 1;
    MouseState& mouse = host->Mouse();
    mouse.GetPos(window, host->GetWidth(), host->GetHeight());
    // A press with its release queued right behind it is a click, not a
    // held button: one more poll reads the release.
    if (mouse.left && mouse.leftPressed) mouse.GetPos(window, host->GetWidth(), host->GetHeight());
    const int held = mouse.left;
    mouse.TakeLeft();
    return held;
}

void InputWaitRelease(platform::WindowHandle window) {
    while (InputButtonDown(window)) {}
}

// A poll takes one message: the poll of one button can take the other's
// press, queued behind a move, and that press is waited out too rather
// than left for the screen that polls next.
int InputWaitIdle(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    if (host == nullptr) return 0;
    const MouseState& mouse = host->Mouse();
    do {
        while (InputButtonDown(window) || InputKeyHit(window)) {}
    } while (mouse.leftPressed || mouse.rightPressed);
    return 0;
}

void InputWaitClick(platform::WindowHandle window) {
    if (theApplication.GetHostWindow(window) == nullptr) return;
    while (!InputButtonDown(window)) {}
    InputWaitRelease(window);
}

int InputPoll(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    if (host == nullptr) return 0;
    int clicked = 0;
    if (InputButtonDown(window)) {
        clicked = 1;
        for (;;) {
            int left = host->IsLeftDown();
            int right = RightDownOf(*host);
            if (left == right) break;  // both released, or both held: stop at once
        }
    }
    int keyed = host->KeyHit();
    host->FlushInput();
    host->ClearMouse();
    return (clicked || keyed) ? 1 : 0;
}

// n frames of BusyWait(1) back to back, waited as one span: the same
// pumping, one wake where n would do nothing between them.
void WaitFrames(int frames) {
    theApplication.PumpMessage();
    if (frames > 0) theApplication.PumpUntil(platform::GetTickCount() + uint32_t(frames) * kFrameMs);
}

int WaitFramesForInput(int frames, platform::WindowHandle window) {
    theApplication.PumpMessage();
    if (frames <= 0) return 0;
    HostWindow* host = theApplication.GetHostWindow(window);
    const uint32_t start = platform::GetTickCount();
    theApplication.PumpUntil(start + uint32_t(frames) * kFrameMs, [host] {
        if (host == nullptr) return false;
        const MouseState& m = host->Mouse();
        return host->HasKey() || m.left || m.right || m.leftPressed || m.rightPressed;
    });
    return std::min(frames, int((platform::GetTickCount() - start) / kFrameMs));
}

// The frames without input pass as one wait; the poll that would have come
// after each of them comes once input has.
int WaitFramesOrInput(int n, platform::WindowHandle window) {
    const int frames = 6 * n;
    for (int waited = 0; waited < frames;) {
        waited += std::max(1, WaitFramesForInput(frames - waited, window));
        if (InputPoll(window)) return 1;
    }
    return 0;
}
