// Polled input: the key and character rings and the mouse state of a host
// window, and the wait helpers built on them.
//
// The window procedure only records input; game code reads it here. Every
// read pumps one window message first, so a polling loop keeps the window
// alive. A frame is 50/3 ms in integers: 16 ms.
#pragma once

#include <cstdint>

#include "engine/widget_geometry.h"
#include "platform/platform.h"

// Key codes: the virtual-key code in the low byte plus these modifier bits,
// as they were when the key went down. Shift, control and alt alone are never
// recorded, so a code is never 0.
inline constexpr uint16_t KEY_SHIFT = 0x100;
inline constexpr uint16_t KEY_CONTROL = 0x200;
inline constexpr uint16_t KEY_ALT = 0x400;

// A ring of 16 codes. A code pushed into a full ring is dropped.
struct InputRing {
    static constexpr uint32_t kCapacity = 16;

    uint32_t count = 0;
    uint32_t writeIndex = 0;
    uint32_t readIndex = 0;
    uint16_t entries[kCapacity] = {};

    void Push(uint16_t code);
    // The oldest code; false when the ring is empty.
    bool Pop(uint16_t* code);
    void Flush();
};

// The mouse as the engine sees it: three flags kept by the window's mouse
// messages and the origin of the relative queries. Every query polls: it
// pumps one message and reads the cursor; a cursor outside
// 0..width-1 x 0..height-1 reads as (-1, -1) and clears the flags, so a
// button held while the cursor leaves the window counts as released.
// A press is also kept until a button query or a mouse dispatch reads it: a
// quick click, down and up between two polls, reads once as held.
struct MouseState {
    Point origin;              // subtracted by the relative queries
    int32_t left = 0;          // 1 while the left button is held
    int32_t right = 0;         // 1 while the right button is held
    int32_t moved = 0;         // set by every mouse move, cleared after each mouse dispatch
    int32_t leftPressed = 0;   // a left press no query has read yet
    int32_t rightPressed = 0;  // a right press no query has read yet
    int32_t wheel = 0;         // the wheel's travel not yet dispatched, 120 a notch (up positive)

    void Poll(platform::WindowHandle window, int width, int height, int* x, int* y);
    Point GetPos(platform::WindowHandle window, int width, int height);
    Point GetRelativePos(platform::WindowHandle window, int width, int height);
    void PollRelative(platform::WindowHandle window, int width, int height, int* x, int* y);
    int Moved(platform::WindowHandle window, int width, int height);
    // Poll; the flag, or 1 once for a press since the last read.
    int LeftDown(platform::WindowHandle window, int width, int height);
    int RightDown(platform::WindowHandle window, int width, int height);
    // The held flags with the presses not yet read, which they consume.
    int TakeLeft();
    int TakeRight();
    // One whole notch of the wheel's travel, taken: 1 up, -1 down, 0 none.
    int TakeWheelNotch();

    void Press(bool leftButton) { (leftButton ? left : right) = 1, (leftButton ? leftPressed : rightPressed) = 1; }
    void Clear() { left = right = moved = leftPressed = rightPressed = wheel = 0; }
};

// Wait and query helpers by window handle (the game always passes the main
// window). A window without a host window reads as no input.
int InputKeyHit(platform::WindowHandle window);      // 1 when a key was taken (and consumed)
int InputButtonDown(platform::WindowHandle window);  // 1 while either button is held
int InputLeftDown(platform::WindowHandle window);    // the left flag
// 1 when a key was taken or the left button is held down now, as a stay's
// day loop asks whether to stop: a click already released (one more than
// the pages wanted) is dropped and counts for nothing.
int InputKeyOrLeftHeld(platform::WindowHandle window);
void InputWaitRelease(platform::WindowHandle window);  // until no button is held
// Until no button, no key and no press unread; keys are consumed; 0.
int InputWaitIdle(platform::WindowHandle window);
void InputWaitClick(platform::WindowHandle window);  // until a button is held, then its release
// Waits out a held click (stopping at once when both buttons are held), takes
// one key, then discards all pending input. 1 when a click or a key came.
int InputPoll(platform::WindowHandle window);

// Pumps one message, then waits n frames of 16 ms, pumping.
void WaitFrames(int frames);
// Waits up to 6n frames; 1 at the first input (taken by InputPoll), 0 when
// the time ran out.
int WaitFramesOrInput(int n, platform::WindowHandle window);
// WaitFrames(frames) that ends early once a key is in the window's ring or a
// button's press has come; nothing is consumed and the cursor is not read,
// so the caller's own input check sees the press. The frames that passed.
int WaitFramesForInput(int frames, platform::WindowHandle window);
