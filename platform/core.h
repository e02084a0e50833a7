// The part of the platform layer that both backends share: the window
// registry, the message queue, timers, key and cursor state, accelerators,
// the client picture of the main window, and the interface a backend fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace platform {

struct WindowRecord {
    std::string className;
    WindowProc proc = nullptr;
    WindowHandle parent = nullptr;
    std::string caption;
    // Top-level: outer rectangle on the screen. Child: rectangle in the parent's client area.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool minimized = false;
    bool framed = true;
    int menuId = 0;
    bool paintPending = false;
};

namespace detail {

// What a backend does for the shared core.
class Backend {
public:
    virtual ~Backend() = default;

    virtual uint32_t Now() = 0;
    // Moves waiting input into the queue without waiting.
    virtual void Poll() = 0;
    // An empty PeekMessage: the real backend waits up to 1 ms, the headless one moves its clock 1 ms;
    // either way what arrives meanwhile is queued.
    virtual void IdleTick() = 0;
    // Waits until the tick count reaches `deadline` or input arrives.
    virtual void WaitUntil(uint32_t deadline) = 0;
    // Waits for input with nothing else to wake for (GetMessage on an empty queue without timers).
    virtual void WaitForInput() = 0;
    virtual void SleepFor(uint32_t milliseconds) = 0;

    // The main window's state (size, caption, frame, visibility) changed.
    virtual void MainWindowChanged() {}
    virtual void RaiseMainWindow() {}
    // Pixels of the main window's client picture changed in this rectangle.
    virtual void Presented(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    // The caret was made, moved, shown, hidden or destroyed.
    virtual void CaretChanged() {}

    virtual DisplayMode DesktopMode() = 0;
    // Full screen on or off (640×480 shown on the whole desktop).
    virtual void SetFullScreen(bool /*on*/) {}

    virtual void TextInputChanged(bool /*on*/, int /*x*/, int /*y*/) {}
    // True when the backend delivers printable characters of text input itself.
    virtual bool TextInputGivesCharacters() { return false; }

    virtual int ShowMessageBox(const char* text, const char* caption, unsigned flags) = 0;
    virtual uint64_t FreePageFileBytes() = 0;
    virtual bool InstanceLock(const char* name) = 0;
    // Last chance before the process ends.
    virtual void Shutdown() {}
};

// The backend of this process, made on first use: headless when
// ORVANE3_HEADLESS is set and not "0", else SDL.
Backend& TheBackend();
bool HeadlessSelected();
std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend();

// Input entry points for the backends. Keys: `right` marks the right-hand
// shift, control or alt. Modifiers held while a key goes down come from the
// earlier modifier keys queued here.
void QueueKey(int virtualKey, bool down, bool right = false);
void QueueChars(const std::string& gbk);
// Cursor at a point of the main window's client area, or gone from the window.
void QueueCursor(int x, int y);
void QueueCursorLeave();
void QueueButton(bool right, bool down);
// The wheel turned by `notches` (away from the user positive) at the cursor's place.
void QueueWheel(int notches);
void QueueFocus(bool gained);
// The user minimises, restores (asking WM_QUERYOPEN first) or closes the main window.
void UserMinimize();
void UserRestore();
void UserClose();

// The main window's client picture: 32-bit pixels 0x00RRGGBB, top row first.
struct ClientPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
const ClientPicture& MainClientPicture();
// The same picture as 8-bit indexes, as last presented by PresentIndexed.
const headless::Frame& LastIndexedFrame();

// The shown caret's rectangle in main-window client coordinates and whether
// it is in the inverted half of its blink now; false when none is shown there.
bool CaretInMain(int* x, int* y, int* width, int* height, bool* inverted);
// Tick count of the caret's next blink change; false when none is shown.
bool NextCaretBlink(uint32_t* at);

// Called by the real backend each time it has drawn a message box on the
// screen, with the pixels the window shows (0x00RRGGBB, `pitch` pixels a
// row): for tests of what a player sees.
using BoxShownHook = void (*)(const uint32_t* pixels, int width, int height, int pitch);
void SetMessageBoxShownHook(BoxShownHook hook);
BoxShownHook MessageBoxShownHook();

// Clears every window, message, timer and input state (headless reset).
void ResetCore();

// Frame insets of a top-level window.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
FrameInsets FrameInsetsOf(bool framed, bool withMenu);

// Character that typing the key gives, as character translation of a US
// keyboard would; 0 for none.
int KeyCharacter(int virtualKey, bool shift, bool control);

// True when (int32) a - b >= 0 for tick counts.
inline bool TickReached(uint32_t now, uint32_t deadline) { return int32_t(now - deadline) >= 0; }

}  // namespace detail
}  // namespace platform
