// The operating-system layer: windows, the message queue, input state, the
// clock, display modes, presentation of 8-bit pixels, message boxes, memory
// status, the single-instance lock and process exit.
//
// The game was written against a message-driven window system; this layer
// gives it one: windows with a procedure, a queue of messages that the
// program pumps one at a time, and message numbers and virtual-key codes
// with their classic values. Two backends sit behind it: a real one on SDL2
// and a headless one (no display, a virtual clock, input from a script) that
// is chosen when the environment variable ORVANE3_HEADLESS is set and not
// "0". Sound, CD music, glyphs and video have headers of their own.
//
// All texts crossing this layer are GBK byte strings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---------------------------------------------------------------------------
// Handles and messages

struct WindowRecord;
using WindowHandle = WindowRecord*;  // null = no window

using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;  // tick count when queued
};

// Message numbers.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;  // wParam: SIZE_RESTORED, SIZE_MINIMIZED
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUERYOPEN = 0x0013;  // restore from minimised asked; answer 0 refuses
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;  // wParam: bits per pixel; lParam: width | height << 16
inline constexpr uint32_t WM_KEYDOWN = 0x0100;        // wParam: virtual key
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;  // wParam: one GBK byte (two messages for a two-byte character)
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;    // wParam: command id
inline constexpr uint32_t WM_TIMER = 0x0113;      // wParam: timer id
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;  // lParam: x | y << 16, client coordinates
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
// wParam: the wheel's travel in its high word, signed, 120 a notch (away from
// the user positive); lParam: x | y << 16, client coordinates.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr int32_t kWheelNotch = 120;
inline constexpr uint32_t WM_QUERYNEWPALETTE = 0x030F;
inline constexpr uint32_t WM_PALETTECHANGED = 0x0311;
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;  // video end notice: wParam MCI_NOTIFY_SUCCESSFUL etc.

inline constexpr uintptr_t SIZE_RESTORED = 0;
inline constexpr uintptr_t SIZE_MINIMIZED = 1;

inline constexpr uintptr_t MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr uintptr_t MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr uintptr_t MCI_NOTIFY_FAILURE = 0x0008;

inline constexpr int32_t PointLParamX(intptr_t lParam) { return int16_t(lParam & 0xFFFF); }
inline constexpr int32_t PointLParamY(intptr_t lParam) { return int16_t((lParam >> 16) & 0xFFFF); }
inline constexpr int32_t WheelTravel(uintptr_t wParam) { return int16_t((wParam >> 16) & 0xFFFF); }
inline constexpr uintptr_t MakeWheelWParam(int travel) { return uintptr_t(uint16_t(int16_t(travel))) << 16; }
inline constexpr intptr_t MakePointLParam(int x, int y) {
    return intptr_t((uint32_t(uint16_t(x))) | (uint32_t(uint16_t(y)) << 16));
}

// Virtual-key codes (letters and digits are their ASCII capitals).
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // alt
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;

// ---------------------------------------------------------------------------
// Windows

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

inline constexpr int CW_USEDEFAULT = int(0x80000000);

// Registers a window class by name; false when the name is taken.
bool RegisterWindowClass(const char* className, WindowProc proc);

// A top-level window of a registered class: `width` × `height` is the outer
// size, as the game asks for it. Framed windows have a caption and the menu
// bar (the menu's commands are reached by accelerators: see AttachMenu).
// Sends WM_CREATE before it returns. The first top-level window is the main
// window: the real backend's SDL window. Null when it cannot be made.
WindowHandle CreateTopWindow(const char* className, const char* caption, int x, int y, int width, int height);

// A child window covering `x, y, width, height` of the parent's client area,
// drawing into that area (the movie window). Sends WM_CREATE.
WindowHandle CreateChildWindow(WindowHandle parent, const char* className, int x, int y, int width, int height);

// Sends WM_DESTROY, then removes the window and its queued messages and timers.
void DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
WindowHandle FindWindowByClass(const char* className);  // this process's windows
WindowHandle GetMainWindow();                           // first top-level window, or null
WindowHandle GetTopChildWindow(WindowHandle parent);    // the child on top (made last), or null

bool ShowWindow(WindowHandle window, int showCommand);  // true when it was visible before
bool IsWindowVisible(WindowHandle window);
bool IsMinimized(WindowHandle window);
void SetForegroundWindow(WindowHandle window);

// Caption and menu bar on (windowed) or off (the borderless full-screen look).
void SetWindowFramed(WindowHandle window, bool framed);
bool IsWindowFramed(WindowHandle window);

// Menu resource: attaching enables the menu's key accelerators (alt+X posts
// WM_COMMAND 40001 "quit", alt+H posts 40005 "version", F1 40002,
// shift+F1 40003, ctrl+F1 40006); detaching disables them.
void AttachMenu(WindowHandle window, int menuId);
void DetachMenu(WindowHandle window);
int GetAttachedMenu(WindowHandle window);  // 0 when none

// Outer size of a window whose client area is width × height with the
// current frame (caption, and the menu bar when `withMenu`).
void AdjustWindowSize(int clientWidth, int clientHeight, bool framed, bool withMenu, int* outWidth, int* outHeight);

// Places the window (outer rectangle, screen coordinates).
void SetWindowPlacement(WindowHandle window, int x, int y, int width, int height);
void GetWindowPlacement(WindowHandle window, int* x, int* y, int* width, int* height);
void GetClientSize(WindowHandle window, int* width, int* height);

// Screen-coordinate origin of the client area.
void ClientToScreen(WindowHandle window, int* x, int* y);
void ScreenToClient(WindowHandle window, int* x, int* y);

// ---------------------------------------------------------------------------
// The message queue

// Takes at most one message (any window) from the queue. When the queue is
// empty the real backend waits up to one millisecond for an event when the
// program keeps looking without waiting otherwise (a polling loop), and
// the headless backend moves its clock one millisecond on; either way a
// polling loop costs little and sees time pass.
bool PeekMessage(Message* out);

// Takes the first queued message for `window` whose number lies in
// first..last, leaving the others queued in their order; false when there is
// none (it waits no more than PeekMessage does).
bool PeekMessageIn(Message* out, WindowHandle window, uint32_t first, uint32_t last);

// Waits until a message is queued or the tick count reaches `deadline`,
// without spinning. Returns true when a message is waiting.
bool WaitMessageUntil(uint32_t deadline);

// Blocks until a message arrives and takes it (a timer that falls due
// counts). Headless: when the script is used up, nothing is queued and no
// timer runs, the run is stuck: a line on stderr and ExitProcess(3).
bool GetMessage(Message* out);

// Calls the window's procedure with the message; 0 for a dead window.
intptr_t DispatchMessage(const Message& message);

// Character translation is done when keys are queued: WM_CHAR messages are
// queued by the backends themselves. Kept for the pump's shape; does nothing.
void TranslateMessage(const Message& message);

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The default handling: WM_CLOSE destroys the window, alt+F4 (WM_SYSKEYDOWN
// with VK_F4) on a top-level window posts WM_CLOSE.
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Queues one WM_PAINT for the window (merged with one already waiting).
void InvalidateWindow(WindowHandle window);

// Timers post WM_TIMER to the window every `periodMs`.
void SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);
void KillTimer(WindowHandle window, uintptr_t id);

// ---------------------------------------------------------------------------
// Input state

// High bit (0x8000) set while the key is down. Knows VK_SHIFT, VK_CONTROL,
// VK_MENU and their left/right forms, and every key the backends deliver.
uint16_t GetAsyncKeyState(int virtualKey);

// The cursor in client coordinates of `window`; outside the client area the
// values lie outside 0..width-1 × 0..height-1 (−1 when the cursor has left
// the window altogether). This is also how the program reads the mouse: a
// button press that has left the queue holds back that button's later
// messages (its release) until the next call, so that a click, however
// quick, is seen held once by a screen that looks at the button between its
// frames. Other messages go on meanwhile.
void GetCursorClientPos(WindowHandle window, int* x, int* y);

// Text input (the input method): while on, typed text arrives as WM_CHAR
// GBK bytes and the composition window is placed near (x, y) of the client.
// On and off stand for the input method's open state; its conversion and
// sentence modes have no counterpart here.
void StartTextInput(WindowHandle window);
void StopTextInput(WindowHandle window);
bool IsTextInputActive();
void SetTextInputPosition(WindowHandle window, int x, int y);

// The caret of text entry: a block over the window's picture, shown inverted
// and blinking (kCaretBlinkMs on, kCaretBlinkMs off). One for the process.
// It is made hidden; HideCaret and ShowCaret nest (two hides need two shows),
// and it shows while no hide is left. Calls for a window that does not own the
// caret do nothing and give false.
inline constexpr uint32_t kCaretBlinkMs = 530;
bool CreateCaret(WindowHandle window, int width, int height);  // replaces any earlier caret
bool DestroyCaret();
bool SetCaretPos(int x, int y);  // client coordinates of the caret's window
bool ShowCaret(WindowHandle window);
bool HideCaret(WindowHandle window);

// ---------------------------------------------------------------------------
// Clock

// Milliseconds since the program started (virtual in the headless backend).
uint32_t GetTickCount();
// Sleeps (real) or moves the virtual clock (headless), pumping nothing.
void Sleep(uint32_t milliseconds);

// ---------------------------------------------------------------------------
// Display

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The display as the program sees it: the desktop, or 640×480 while the
// program's full-screen mode is on.
DisplayMode GetCurrentDisplayMode();

// Modes the display offers: index 0.. until false. The real backend offers
// the desktop mode and 640×480 at the desktop's depth (shown as the desktop
// full screen with the picture scaled in whole multiples).
bool EnumDisplayMode(int index, DisplayMode* out);

// Switches to a mode from EnumDisplayMode, or back to the desktop mode.
// Posts WM_DISPLAYCHANGE to every top-level window when the mode changed.
// False when the mode is not offered.
bool ChangeDisplayMode(const DisplayMode& mode);

// ---------------------------------------------------------------------------
// Presentation

struct ColorEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Draws the rectangle (x, y, width, height) of an 8-bit picture into the
// window's client area at the same place, through a 256-entry colour table.
// `pixels` points at row 0 (the top row); rows are `pitch` bytes apart
// (negative for a bottom-up picture). The rectangle is clipped to the picture
// and to the client area. Rows that would show what they show already are
// neither converted nor sent to the screen again.
void PresentIndexed(WindowHandle window, const uint8_t* pixels, int pitch, int pictureWidth, int pictureHeight, int x,
                    int y, int width, int height, const ColorEntry table[256]);

// Draws 32-bit pixels (0x00RRGGBB) into a rectangle of the window's client
// area, scaled to `destWidth` × `destHeight` (the movie player's frames).
void PresentRgb(WindowHandle window, const uint32_t* pixels, int pitch, int pictureWidth, int pictureHeight, int destX,
                int destY, int destWidth, int destHeight);

// ---------------------------------------------------------------------------
// Message boxes

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_ICONERROR = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONWARNING = 0x0030;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;
inline constexpr unsigned MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal box and returns the button pressed. The real backend draws
// it itself with the platform's glyphs, over the middle of the main window's
// picture (in full screen too), or in a small window of its own while there
// is no shown main window; Enter takes the focused button (yes or OK at
// first), Escape and the window's close button answer no (OK), and nothing
// typed or clicked meanwhile reaches the program. Headless: recorded in the
// transcript and answered from the script (IDOK, or the next scripted answer
// for a yes/no box; IDNO when none).
int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags);

// ---------------------------------------------------------------------------
// Memory, instance, process

// Free page file in bytes, as the memory watch reads it (available memory and
// free swap). The headless backend's value can be set by tests.
uint64_t GetFreePageFileBytes();

// Single instance: takes the lock named `name` in the user's runtime
// directory. False when another process holds it; that process is then asked
// to raise its main window (restored if minimised, asking WM_QUERYOPEN first
// as a restore by the user does). The lock lasts until exit; a lock left by a
// copy that crashed does not count.
bool AcquireInstanceLock(const char* name);

// Ends the process at once with the code. A hook set by tests runs first and
// may leave by throwing; when it returns, the process ends.
[[noreturn]] void ExitProcess(int code);
using ExitHook = void (*)(int code);
void SetExitHook(ExitHook hook);

// Which backend is running.
bool IsHeadless();

}  // namespace platform
