/*
 * Provides a small window system on top of a replaceable backend: windows with procedures, a
 * message queue, timers, input state, a caret, display modes and a picture of the main window's
 * client area. Arriving input goes through the Queue and User functions, which mostly post
 * messages; the peek, get and wait functions poll the backend first and then look at the queue.
 * Key and cursor state as the program sees it changes when a message leaves the queue, so it
 * agrees with what has been read so far. Presenting writes into the picture and tells the backend
 * which part changed. All these functions share one global record.
 */
#include "platform/core.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/headless.h"
#include "platform/instance_lock.h"

namespace platform {
namespace detail {
namespace {

// Queue-internal markers: applied when they reach the front, never handed out.
constexpr uint32_t kCursorLeaveMarker = 0xFFFF0001u;

// QueueKey posts these as WM_COMMAND when it recognises an accelerator.
constexpr uintptr_t kCommandQuit = 40001;
constexpr uintptr_t kCommandHelpContext = 40002;
constexpr uintptr_t kCommandHelpSearch = 40003;
constexpr uintptr_t kCommandVersion = 40005;
constexpr uintptr_t kCommandHelpContents = 40006;

struct WindowClass {
    std::string name;
    WindowProc proc;
};

struct Timer {
    WindowHandle window;
    uintptr_t id;
    uint32_t period;
    // The tick at which the timer is next due. Ticks wrap, so compare it by signed difference and
    // not with a plain less-than.
    uint32_t next;
};

struct Core {
    std::vector<WindowClass> classes;
    // Held by pointer, so that a handle, which is the record's address, stays good while the
    // vector grows or loses other windows.
    std::vector<std::unique_ptr<WindowRecord>> windows;  // creation order; the first top-level one is the main window
    std::deque<Message> queue;
    std::vector<Timer> timers;

    // State as the program sees it: changed when key and mouse messages leave the queue.
    bool keyDown[256] = {};
    bool pressUnread[2] = {};  // left, right: pressed and not yet read by a cursor query
    bool cursorInside = false;
    int cursorX = 0;  // main window client coordinates
    int cursorY = 0;

    // State as the input arrives: for accelerators and character translation.
    bool inputShift[2] = {};
    bool inputControl[2] = {};
    bool inputAlt[2] = {};
    // Keys whose press became a command. Their next release is dropped, so the program does not
    // see a release without its press.
    bool swallowedUp[256] = {};
    bool inputInside = false;
    int inputX = 0;
    int inputY = 0;

    bool textInput = false;
    int textInputX = 0;
    int textInputY = 0;

    size_t presents = 0;
    headless::CaretState caret;
    // Hides not yet matched by shows; the caret is visible at 0.
    int caretHides = 0;
    uint32_t caretSince = 0;  // start of the blink: the caret is inverted first

    bool fullScreen = false;
    ClientPicture picture;
    std::vector<uint32_t> columns;  // the source columns of a scaled present
    headless::Frame frame;          // the last 8-bit picture presented and its table
    std::vector<bool> rowKnown;     // by row of the picture: it shows frame's indexes through frame's table
    std::vector<bool> rowOwed;      // by row: known, but its colours are written only when the picture is read
    uint32_t frameRgb[256] = {};    // frame's table as picture pixels
    // The number of true entries in rowOwed, which lets the scans end early. Change the two
    // together.
    int owedRows = 0;
    // False until the first 8-bit present; until then the frame's table did not come from the
    // program.
    bool tableKnown = false;
};

Core& C() {
    static Core* core = new Core;  // never destroyed: usable from static destructors and after exit starts
    return *core;
}

// Compares addresses without reading through the handle, so it can be asked about a window that is
// already destroyed.
bool IsLive(WindowHandle window) {
    if (!window) return false;
    for (auto& w : C().windows)
        if (w.get() == window) return true;
    return false;
}

WindowHandle Main() {
    for (auto& w : C().windows)
        if (!w->parent) return w.get();
    return nullptr;
}

bool AnyDown(const bool pair[2]) { return pair[0] || pair[1]; }

// The generic key is down while either side is: letting go of the right shift with the left still
// held keeps VK_SHIFT down.
void SetModifierState(int generic, int left, int right, bool isRight, bool down) {
    Core& c = C();
    c.keyDown[isRight ? right : left] = down;
    c.keyDown[generic] = c.keyDown[left] || c.keyDown[right];
}

// Applies what a message means for the key and cursor state as it leaves the queue.
void ApplyState(const Message& m) {
    Core& c = C();
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        int vk = int(m.wParam & 0xFF);
        // QueueKey sets bit 24 of lParam for the right-hand key of a pair.
        bool right = (m.lParam >> 24) & 1;
        if (vk == VK_SHIFT)
            SetModifierState(VK_SHIFT, VK_LSHIFT, VK_RSHIFT, right, down);
        else if (vk == VK_CONTROL)
            SetModifierState(VK_CONTROL, VK_LCONTROL, VK_RCONTROL, right, down);
        else if (vk == VK_MENU)
            SetModifierState(VK_MENU, VK_LMENU, VK_RMENU, right, down);
        else
            c.keyDown[vk] = down;
        break;
    }
    case WM_KILLFOCUS:
        // Releases made while another window has the focus do not arrive here, so held keys would
        // otherwise stay down.
        std::fill(std::begin(c.keyDown), std::end(c.keyDown), false);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        int ox = 0, oy = 0;
        // Takes child coordinates back to the main window's: a move to (30, 20) in a child at
        // (100, 50) gives (130, 70). DestroyWindow removes a window's messages from the queue, so
        // the record behind the handle still exists here.
        for (WindowHandle w = m.window; w && w->parent; w = w->parent) {
            ox += w->x;
            oy += w->y;
        }
        c.cursorInside = true;
        c.cursorX = PointLParamX(m.lParam) + ox;
        c.cursorY = PointLParamY(m.lParam) + oy;
        break;
    }
    case kCursorLeaveMarker:
        c.cursorInside = false;
        break;
    default:
        break;
    }
}

const Timer* EarliestTimer() {
    const Timer* best = nullptr;
    // The signed difference keeps the order across a wrap of the clock: tick 0x10 counts as 32 ms
    // later than 0xFFFFFFF0.
    for (const Timer& t : C().timers)
        if (!best || int32_t(t.next - best->next) < 0) best = &t;
    return best;
}

// The button (0 left, 1 right) of a button message, or -1.
int ButtonOf(uint32_t message) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) return 0;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return 1;
    return -1;
}

// The next message that may leave the queue. A button's messages wait while
// its last press has not been read (GetCursorClientPos since it left the
// queue), so that a press and its release, however close, are seen as a
// held button once; the messages of everything else go on meanwhile.
std::deque<Message>::iterator NextTakeable() {
    Core& c = C();
    // A held message is stepped over and does not block the queue: with a left release waiting, a
    // key press behind it is still found.
    auto it = c.queue.begin();
    for (; it != c.queue.end(); ++it) {
        int button = ButtonOf(it->message);
        if (button < 0 || !c.pressUnread[button]) break;
    }
    return it;
}

// Takes the next message: posted and input messages in order, then paint, then timers.
bool Take(Message* out) {
    Core& c = C();
    // The search starts again after a marker, because the erase invalidates the iterator and the
    // marker itself is not handed out.
    for (auto it = NextTakeable(); it != c.queue.end(); it = NextTakeable()) {
        Message m = *it;
        c.queue.erase(it);
        ApplyState(m);
        // From here on the button's later messages wait until GetCursorClientPos clears the flag.
        if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) c.pressUnread[ButtonOf(m.message)] = true;
        if (m.message == kCursorLeaveMarker) continue;
        *out = m;
        return true;
    }
    uint32_t now = TheBackend().Now();
    for (auto& w : c.windows) {
        if (w->paintPending) {
            // Cleared before the message is handed out, so an invalidation made while painting
            // asks for another paint.
            w->paintPending = false;
            *out = Message{w.get(), WM_PAINT, 0, 0, now};
            return true;
        }
    }
    for (Timer& t : c.timers) {
        // The first due timer in list order is taken, which need not be the one due longest. Its
        // next time counts from now, so missed periods give one message: a 50 ms timer due at 100
        // but taken at 260 is next due at 310.
        if (TickReached(now, t.next)) {
            t.next = now + t.period;
            *out = Message{t.window, WM_TIMER, t.id, 0, now};
            return true;
        }
    }
    return false;
}

bool Waiting() {
    Core& c = C();
    // Uses the same search as Take, so a button message held back does not count. Otherwise a wait
    // would end with nothing to take.
    if (NextTakeable() != c.queue.end()) return true;
    for (auto& w : c.windows)
        if (w->paintPending) return true;
    const Timer* t = EarliestTimer();
    return t && TickReached(TheBackend().Now(), t->next);
}

// Requests of a second copy of the program to come forward.
void PollRequests() {
    if (PollInstanceRequests()) {
        if (WindowHandle main = Main()) {
            UserRestore();  // asks WM_QUERYOPEN, as a restore by the user does
            // If the program refused the restore, the window stays minimised and is not raised.
            if (!main->minimized) SetForegroundWindow(main);
        }
    }
}

// Input arrival: backend events and requests of a second copy of the program.
void PollAll() {
    TheBackend().Poll();
    PollRequests();
}

void Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    C().queue.push_back(Message{window, message, wParam, lParam, TheBackend().Now()});
}

uint32_t Rgb(const ColorEntry& e) { return (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue; }
bool SameEntry(const ColorEntry& a, const ColorEntry& b) { return Rgb(a) == Rgb(b); }

// Writes the colours of an owed row: its indexes through the frame's table.
void PayRow(Core& c, size_t row) {
    // Must run before frameRgb, the row's stored indexes or the picture's width change, as the
    // colours are worked out from all three.
    if (!c.rowOwed[row]) return;
    const size_t at = row * size_t(c.picture.width);
    const uint8_t* src = &c.frame.pixels[at];
    uint32_t* dst = &c.picture.pixels[at];
    for (int col = 0; col < c.picture.width; ++col) dst[col] = c.frameRgb[src[col]];
    c.rowOwed[row] = false;
    --c.owedRows;
}

void PayOwedRows(Core& c) {
    for (size_t row = 0; c.owedRows > 0 && row < c.rowOwed.size(); ++row) PayRow(c, row);
}

void ResizePicture(WindowHandle main) {
    Core& c = C();
    int w = 0, h = 0;
    GetClientSize(main, &w, &h);
    if (w == c.picture.width && h == c.picture.height) return;
    // Owed rows are located by the old width, so they are settled before it changes. The next
    // PresentIndexed notices the new size and starts its row records afresh.
    PayOwedRows(c);
    // New area starts black, and the part common to both sizes is copied over.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    for (int y = 0; y < std::min(h, c.picture.height); ++y)
        std::copy_n(&c.picture.pixels[size_t(y) * c.picture.width], std::min(w, c.picture.width),
                    &pixels[size_t(y) * w]);
    c.picture.width = w;
    c.picture.height = h;
    c.picture.pixels = std::move(pixels);
}

// Callers pass whatever window they changed; windows other than the main one are ignored here. The
// picture is resized first, so that the backend finds it at the new size.
void MainChanged(WindowHandle window) {
    if (window && window == Main()) {
        ResizePicture(window);
        TheBackend().MainWindowChanged();
    }
}

// The window's client rectangle in main-window client coordinates; false for a window not shown there.
bool ClientRectInMain(WindowHandle window, int* x, int* y, int* w, int* h) {
    if (!IsLive(window)) return false;
    // Offsets are summed in 64 bits, since nested children placed near the int limits could
    // overflow. The top window's own position is left out, because its client area starts at the
    // picture's origin.
    int64_t ox = 0, oy = 0;
    WindowHandle top = window;
    for (; top->parent; top = top->parent) {
        ox += top->x;
        oy += top->y;
    }
    if (top != Main()) return false;
    // A window placed beyond the coordinate range lies off the picture.
    if (ox < INT32_MIN || ox > INT32_MAX || oy < INT32_MIN || oy > INT32_MAX) return false;
    *x = int(ox);
    *y = int(oy);
    GetClientSize(window, w, h);
    return true;
}

// The part of the destination (dx, dy, w, h) inside the main picture and the window's client area.
struct Span {
    // In the window's client coordinates, with x1 and y1 just past the last pixel.
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Intersects three rectangles in the window's client coordinates: the destination, the client area
// and the picture shifted by the window's origin. A client area 100 wide at x 600 of a picture 640
// wide ends at min(100, 640 - 600) = 40. The origin is left unwritten when the window is not shown
// in the main one, so callers set it to 0 beforehand.
Span ClipToWindow(WindowHandle window, int x, int y, int w, int h, int* originX, int* originY) {
    int cx, cy, cw, ch;
    if (!ClientRectInMain(window, &cx, &cy, &cw, &ch)) return {0, 0, 0, 0};
    *originX = cx;
    *originY = cy;
    const ClientPicture& p = C().picture;
    // In 64 bits: placements and destinations may lie anywhere in the int range.
    const int64_t x0 = std::max<int64_t>({x, 0, -int64_t(cx)}), y0 = std::max<int64_t>({y, 0, -int64_t(cy)});
    const int64_t x1 = std::min<int64_t>({int64_t(x) + w, cw, int64_t(p.width) - cx});
    const int64_t y1 = std::min<int64_t>({int64_t(y) + h, ch, int64_t(p.height) - cy});
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return Span{int(x0), int(y0), int(x1), int(y1)};
}

// The largest width or height a window takes, as a window system bounds a
// window to its largest trackable size.
constexpr int kMaxWindowExtent = 8192;
// A negative extent becomes 0. The upper limit also bounds the memory that ResizePicture asks for.
int BoundExtent(int extent) { return std::clamp(extent, 0, kMaxWindowExtent); }

}  // namespace

// Turns one key press or release into messages. The modifiers are recorded first, even when there
// is no window to tell; then comes either an accelerator's command or a key message, and after a
// press the character it types. The arrival state is used and not keyDown, because keyDown lags
// behind by whatever is still queued.
void QueueKey(int virtualKey, bool down, bool right) {
    Core& c = C();
    virtualKey &= 0xFF;
    int side = right ? 1 : 0;
    if (virtualKey == VK_SHIFT) c.inputShift[side] = down;
    if (virtualKey == VK_CONTROL) c.inputControl[side] = down;
    if (virtualKey == VK_MENU) c.inputAlt[side] = down;
    bool shift = AnyDown(c.inputShift), control = AnyDown(c.inputControl), alt = AnyDown(c.inputAlt);
    WindowHandle main = Main();
    if (!main) return;

    if (!down && c.swallowedUp[virtualKey]) {
        c.swallowedUp[virtualKey] = false;
        return;
    }
    // The accelerators go with the menu: without one, alt+X and F1 are passed on as ordinary keys.
    if (down && main->menuId != 0) {
        uintptr_t command = 0;
        if (alt && !control && !shift && virtualKey == 'X')
            command = kCommandQuit;
        else if (alt && !control && !shift && virtualKey == 'H')
            command = kCommandVersion;
        else if (virtualKey == VK_F1 && !alt) {
            if (!shift && !control)
                command = kCommandHelpContext;
            else if (shift && !control)
                command = kCommandHelpSearch;
            else if (control && !shift)
                command = kCommandHelpContents;
        }
        if (command) {
            c.swallowedUp[virtualKey] = true;
            Post(main, WM_COMMAND, command, 0);
            return;
        }
    }

    // Alt makes the system messages, but alt together with control counts as an ordinary key.
    bool system = alt && !control;
    uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The low bits hold a repeat count of 1, bit 24 marks the right-hand key, and bits 30 and 31
    // are both set on a release.
    intptr_t lParam = 1 | (right ? intptr_t(1) << 24 : 0) | (down ? 0 : intptr_t(3) << 30);
    Post(main, message, uintptr_t(virtualKey), lParam);

    if (down && !alt) {
        int ch = KeyCharacter(virtualKey, shift, control);
        // While text input is on and the backend delivers the characters itself, a printable one
        // is left to it, or it would arrive twice. Control characters such as backspace are still
        // posted from here.
        bool printable = ch >= 0x20 && !control;
        if (ch && !(printable && c.textInput && TheBackend().TextInputGivesCharacters()))
            Post(main, WM_CHAR, uintptr_t(ch), 1);
    }
}

void QueueChars(const std::string& gbk) {
    WindowHandle main = Main();
    if (!main) return;
    // A two-byte character arrives as two WM_CHAR messages, in the order of its bytes.
    for (unsigned char b : gbk) Post(main, WM_CHAR, b, 1);
}

// The visible child window under a point of the main client area takes the mouse, as the window system does.
static WindowHandle MouseTarget(int x, int y, int* tx, int* ty) {
    WindowHandle main = Main();
    *tx = x;
    *ty = y;
    // Newer windows lie on top, so the search runs from the end of the list. Direct children of
    // the main window are considered, not their own children, and the right and bottom edges are
    // outside: x 100 misses a child at 0 with width 100.
    for (auto it = C().windows.rbegin(); it != C().windows.rend(); ++it) {
        WindowRecord* w = it->get();
        if (w->parent != main || !w->visible) continue;
        if (x >= w->x && y >= w->y && x < w->x + w->width && y < w->y + w->height) {
            *tx = x - w->x;
            *ty = y - w->y;
            return w;
        }
    }
    return main;
}

void QueueCursor(int x, int y) {
    Core& c = C();
    if (!Main()) return;
    // Kept for QueueButton and QueueWheel, which are given no position of their own.
    c.inputInside = true;
    c.inputX = x;
    c.inputY = y;
    int tx, ty;
    WindowHandle target = MouseTarget(x, y, &tx, &ty);
    Post(target, WM_MOUSEMOVE, 0, MakePointLParam(tx, ty));
}

void QueueCursorLeave() {
    C().inputInside = false;
    // Goes through the queue so that the cursor leaves only after the moves queued before it have
    // been read. It names no window, so destroying one does not remove it.
    Post(nullptr, kCursorLeaveMarker, 0, 0);
}

void QueueButton(bool right, bool down) {
    Core& c = C();
    if (!Main() || !c.inputInside) return;
    int tx, ty;
    WindowHandle target = MouseTarget(c.inputX, c.inputY, &tx, &ty);
    uint32_t message = right ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
    Post(target, message, 0, MakePointLParam(tx, ty));
}

void QueueWheel(int notches) {
    Core& c = C();
    if (!Main() || !c.inputInside || notches == 0) return;
    int tx, ty;
    WindowHandle target = MouseTarget(c.inputX, c.inputY, &tx, &ty);
    Post(target, WM_MOUSEWHEEL, MakeWheelWParam(notches * kWheelNotch), MakePointLParam(tx, ty));
}

void QueueFocus(bool gained) {
    Core& c = C();
    WindowHandle main = Main();
    if (!main) return;
    if (!gained) {
        // The releases will go to another window, and a modifier left set would change the meaning
        // of the keys pressed after the return.
        std::fill(std::begin(c.inputShift), std::end(c.inputShift), false);
        std::fill(std::begin(c.inputControl), std::end(c.inputControl), false);
        std::fill(std::begin(c.inputAlt), std::end(c.inputAlt), false);
    }
    Post(main, gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

void UserMinimize() {
    WindowHandle main = Main();
    if (!main || main->minimized) return;
    // The flag changes at once, while WM_SIZE waits its turn in the queue. ShowWindow works the
    // same way.
    main->minimized = true;
    Post(main, WM_SIZE, SIZE_MINIMIZED, 0);
}

void UserRestore() {
    WindowHandle main = Main();
    if (!main || !main->minimized) return;
    // Sent and not posted, because the answer decides what happens next. A reply of 0 refuses the
    // restore; DefWindowProc replies 1.
    if (SendMessage(main, WM_QUERYOPEN, 0, 0) == 0) {
        TheBackend().MainWindowChanged();  // stays minimised
        return;
    }
    ShowWindow(main, SW_RESTORE);
}

void UserClose() {
    if (WindowHandle main = Main()) Post(main, WM_CLOSE, 0, 0);
}

const ClientPicture& MainClientPicture() {
    // Postponed row colours are written at this point, so a reader that went to the picture
    // directly could see old ones.
    PayOwedRows(C());
    return C().picture;
}

void ResetCore() {
    Core& c = C();
    // Rebuilt at the same address, so C() keeps returning a usable record. The windows vanish
    // without WM_DESTROY, and handles to them are dead afterwards.
    c.~Core();
    new (&c) Core;
}

FrameInsets FrameInsetsOf(bool framed, bool withMenu) {
    if (!framed) return {};
    constexpr int kBorder = 3, kCaption = 19, kMenuBar = 20;
    return {kBorder, kBorder + kCaption + (withMenu ? kMenuBar : 0), kBorder, kBorder};
}

int KeyCharacter(int vk, bool shift, bool control) {
    // Control maps the letters to 1 to 26 whatever the shift state: control+C gives 3.
    if (vk >= 'A' && vk <= 'Z') return control ? vk - 'A' + 1 : shift ? vk : vk + ('a' - 'A');
    switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return vk;
    default:
        break;
    }
    // Beyond this point control gives no character; the four keys above keep theirs.
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk == VK_SPACE) return ' ';
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    struct Oem {
        int vk;
        char plain, shifted;
    };
    static constexpr Oem kOem[] = {
        {0x6A, '*', '*'}, {0x6B, '+', '+'},  {0x6D, '-', '-'}, {0x6E, '.', '.'},  {0x6F, '/', '/'}, {0xBA, ';', ':'},
        {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'}, {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},
        {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
    };
    for (const Oem& o : kOem)
        if (o.vk == vk) return shift && vk >= 0xBA ? o.shifted : o.plain;
    return 0;
}

// PresentRgb does not touch this frame, so after one it can differ from what the picture shows.
const headless::Frame& LastIndexedFrame() { return C().frame; }

static BoxShownHook boxShownHook = nullptr;
void SetMessageBoxShownHook(BoxShownHook hook) { boxShownHook = hook; }
BoxShownHook MessageBoxShownHook() { return boxShownHook; }

static bool CaretShown() {
    const Core& c = C();
    return c.caret.window && c.caretHides == 0;
}

static bool OwnsCaret(WindowHandle window) { return window && C().caret.window == window; }

// The caret is inverted in the even blink periods since its last change: 2.5 periods on, 2 % 2 is
// 0 and it is inverted. The outputs are written only when the result is true.
bool CaretInMain(int* x, int* y, int* width, int* height, bool* inverted) {
    Core& c = C();
    int cx, cy, cw, ch;
    if (!CaretShown() || !ClientRectInMain(c.caret.window, &cx, &cy, &cw, &ch)) return false;
    *x = cx + c.caret.x;
    *y = cy + c.caret.y;
    *width = c.caret.width;
    *height = c.caret.height;
    *inverted = (TheBackend().Now() - c.caretSince) / kCaretBlinkMs % 2 == 0;
    return true;
}

bool NextCaretBlink(uint32_t* at) {
    if (!CaretShown()) return false;
    // The next whole number of periods counted from the last change: 2.5 periods on, the answer is
    // the end of the third.
    uint32_t since = C().caretSince;
    *at = since + ((TheBackend().Now() - since) / kCaretBlinkMs + 1) * kCaretBlinkMs;
    return true;
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------
// Windows

bool RegisterWindowClass(const char* className, WindowProc proc) {
    if (!className || !proc) return false;
    // Registering a name twice fails and leaves the first procedure in force.
    for (auto& k : C().classes)
        if (k.name == className) return false;
    C().classes.push_back({className, proc});
    return true;
}

static WindowProc ClassProc(const char* className) {
    if (!className) return nullptr;
    for (auto& k : C().classes)
        if (k.name == className) return k.proc;
    return nullptr;
}

// The record joins the list before WM_CREATE is sent, since SendMessage ignores an unlisted window
// and the procedure may already use its handle. If it is the first top-level window, the picture
// has its size by then too. A reply of -1 undoes the creation.
static WindowHandle Create(std::unique_ptr<WindowRecord> record) {
    WindowHandle handle = record.get();
    C().windows.push_back(std::move(record));
    if (handle == Main()) {
        MainChanged(handle);
    }
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

WindowHandle CreateTopWindow(const char* className, const char* caption, int x, int y, int width, int height) {
    WindowProc proc = ClassProc(className);
    if (!proc || width <= 0 || height <= 0) return nullptr;
    auto w = std::make_unique<WindowRecord>();
    w->className = className;
    w->proc = proc;
    w->caption = caption ? caption : "";
    // One default coordinate is enough to centre the window both ways: 640×480 on a 1024×768
    // display goes to (192, 144).
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        DisplayMode d = GetCurrentDisplayMode();
        x = (d.width - width) / 2;
        y = (d.height - height) / 2;
    }
    w->x = x;
    w->y = y;
    w->width = BoundExtent(width);
    w->height = BoundExtent(height);
    return Create(std::move(w));
}

WindowHandle CreateChildWindow(WindowHandle parent, const char* className, int x, int y, int width, int height) {
    WindowProc proc = ClassProc(className);
    if (!proc || !IsLive(parent) || width <= 0 || height <= 0) return nullptr;
    auto w = std::make_unique<WindowRecord>();
    w->className = className;
    w->proc = proc;
    w->parent = parent;
    w->x = x;
    w->y = y;
    w->width = BoundExtent(width);
    w->height = BoundExtent(height);
    // Children are shown from the start, and without a frame their client area is their whole
    // size.
    w->visible = true;
    w->framed = false;
    return Create(std::move(w));
}

void DestroyWindow(WindowHandle window) {
    if (!IsLive(window)) return;
    // Children first, as the window system does.
    for (;;) {
        // Looked up anew each round, because a child's WM_DESTROY handler may itself change the
        // list.
        WindowHandle child = nullptr;
        for (auto& w : C().windows)
            if (w->parent == window) child = w.get();
        if (!child) break;
        DestroyWindow(child);
    }
    // A handler that ran for a child may have destroyed this window already.
    if (!IsLive(window)) return;
    bool wasMain = window == Main();
    // Sent while the window is still listed, or SendMessage would drop it. After it, whatever
    // refers to the window is removed before the record is freed: the caret, its queued messages
    // and its timers.
    SendMessage(window, WM_DESTROY, 0, 0);
    if (OwnsCaret(window)) DestroyCaret();
    Core& c = C();
    std::erase_if(c.queue, [&](const Message& m) { return m.window == window; });
    std::erase_if(c.timers, [&](const Timer& t) { return t.window == window; });
    std::erase_if(c.windows, [&](const std::unique_ptr<WindowRecord>& w) { return w.get() == window; });
    // The next top-level window, if there is one, takes over as the main window and the picture is
    // fitted to it. The question was asked before the removal, since Main() now gives a different
    // answer.
    if (wasMain) {
        if (WindowHandle next = Main())
            MainChanged(next);
        else
            TheBackend().MainWindowChanged();
    }
}

bool IsWindow(WindowHandle window) { return IsLive(window); }

WindowHandle FindWindowByClass(const char* className) {
    if (!className) return nullptr;
    for (auto& w : C().windows)
        if (w->className == className) return w.get();
    return nullptr;
}

WindowHandle GetMainWindow() { return Main(); }

WindowHandle GetTopChildWindow(WindowHandle parent) {
    if (!IsLive(parent)) return nullptr;
    for (auto it = C().windows.rbegin(); it != C().windows.rend(); ++it)
        if ((*it)->parent == parent) return it->get();
    return nullptr;
}

// Returns whether the window was visible before, not whether the call worked. WM_SIZE is posted
// when the minimised state changes, and a repaint is requested when the window comes into view, so
// showing a window that is already in view does neither.
bool ShowWindow(WindowHandle window, int showCommand) {
    if (!IsLive(window)) return false;
    bool wasVisible = window->visible;
    bool wasMinimized = window->minimized;
    switch (showCommand) {
    case SW_HIDE:
        window->visible = false;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        window->visible = true;
        window->minimized = true;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        window->visible = true;
        window->minimized = false;
        break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
        window->visible = true;
        break;
    }
    if (window->minimized != wasMinimized) {
        int w = 0, h = 0;
        GetClientSize(window, &w, &h);
        if (window->minimized)
            Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
        else
            Post(window, WM_SIZE, SIZE_RESTORED, MakePointLParam(w, h));
    }
    if (window->visible && !window->minimized && (!wasVisible || wasMinimized)) InvalidateWindow(window);
    MainChanged(window);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) { return IsLive(window) && window->visible; }
bool IsMinimized(WindowHandle window) { return IsLive(window) && window->minimized; }

void SetForegroundWindow(WindowHandle window) {
    if (IsLive(window) && window == Main()) TheBackend().RaiseMainWindow();
}

void SetWindowFramed(WindowHandle window, bool framed) {
    if (!IsLive(window) || window->parent) return;
    window->framed = framed;
    // The outer size stays, so the frame's room comes out of the client area and the picture must
    // follow.
    MainChanged(window);
}

bool IsWindowFramed(WindowHandle window) { return IsLive(window) && window->framed; }

void AttachMenu(WindowHandle window, int menuId) {
    if (!IsLive(window) || window->parent) return;
    // An id of 0 means no menu. A menu takes height from a framed window and turns on the
    // accelerators in QueueKey.
    window->menuId = menuId;
    MainChanged(window);
}

void DetachMenu(WindowHandle window) { AttachMenu(window, 0); }

int GetAttachedMenu(WindowHandle window) { return IsLive(window) ? window->menuId : 0; }

// Works out the outer size for a wanted client size: 640×480 with frame and menu becomes 640 + 3 +
// 3 = 646 by 480 + 42 + 3 = 525.
void AdjustWindowSize(int clientWidth, int clientHeight, bool framed, bool withMenu, int* outWidth, int* outHeight) {
    FrameInsets f = FrameInsetsOf(framed, withMenu);
    if (outWidth) *outWidth = clientWidth + f.left + f.right;
    if (outHeight) *outHeight = clientHeight + f.top + f.bottom;
}

static FrameInsets InsetsOf(WindowHandle window) {
    if (window->parent) return {};
    return FrameInsetsOf(window->framed, window->framed && window->menuId != 0);
}

void SetWindowPlacement(WindowHandle window, int x, int y, int width, int height) {
    if (!IsLive(window)) return;
    window->x = x;
    window->y = y;
    window->width = BoundExtent(width);
    window->height = BoundExtent(height);
    MainChanged(window);
}

void GetWindowPlacement(WindowHandle window, int* x, int* y, int* width, int* height) {
    bool live = IsLive(window);
    if (x) *x = live ? window->x : 0;
    if (y) *y = live ? window->y : 0;
    if (width) *width = live ? window->width : 0;
    if (height) *height = live ? window->height : 0;
}

void GetClientSize(WindowHandle window, int* width, int* height) {
    int w = 0, h = 0;
    if (IsLive(window)) {
        FrameInsets f = InsetsOf(window);
        // A window smaller than its frame has an empty client area, not a negative one.
        w = std::max(window->width - f.left - f.right, 0);
        h = std::max(window->height - f.top - f.bottom, 0);
    }
    if (width) *width = w;
    if (height) *height = h;
}

static void ClientOrigin(WindowHandle window, int* x, int* y) {
    *x = 0;
    *y = 0;
    // Unlike ClientRectInMain, this includes the top window's position and frame: a child at (10,
    // 10) in a framed window with a menu at (100, 100) starts at (113, 152) on the screen.
    for (WindowHandle w = window; IsLive(w); w = w->parent) {
        FrameInsets f = InsetsOf(w);
        *x += w->x + f.left;
        *y += w->y + f.top;
        if (!w->parent) break;
    }
}

void ClientToScreen(WindowHandle window, int* x, int* y) {
    int ox, oy;
    ClientOrigin(window, &ox, &oy);
    if (x) *x += ox;
    if (y) *y += oy;
}

void ScreenToClient(WindowHandle window, int* x, int* y) {
    int ox, oy;
    ClientOrigin(window, &ox, &oy);
    if (x) *x -= ox;
    if (y) *y -= oy;
}

// ---------------------------------------------------------------------------
// The message queue

bool PeekMessage(Message* out) {
    PollAll();
    Message m;
    if (!Take(&m)) {
        TheBackend().IdleTick();  // takes in what arrives meanwhile
        PollRequests();
        if (!Take(&m)) return false;
    }
    if (out) *out = m;
    return true;
}

bool PeekMessageIn(Message* out, WindowHandle window, uint32_t first, uint32_t last) {
    // Takes the first queued message that fits the window and the range, and applies its key and
    // cursor state as Take does. The paint and timer messages that Take makes on the spot are not
    // in the queue, so they are not found here.
    auto takeMatching = [&] {
        Core& c = C();
        for (auto it = c.queue.begin(); it != c.queue.end(); ++it) {
            if (it->window != window || it->message < first || it->message > last) continue;
            Message m = *it;
            c.queue.erase(it);
            ApplyState(m);
            if (out) *out = m;
            return true;
        }
        return false;
    };
    PollAll();
    if (takeMatching()) return true;
    TheBackend().IdleTick();
    PollRequests();
    return takeMatching();
}

bool WaitMessageUntil(uint32_t deadline) {
    for (;;) {
        PollAll();
        if (Waiting()) return true;
        uint32_t now = TheBackend().Now();
        if (TickReached(now, deadline)) return false;
        // Sleeps until the earlier of the deadline and the next timer. The loop then polls and
        // checks again, so waking too soon does no more than start another round.
        uint32_t wake = deadline;
        if (const Timer* t = EarliestTimer(); t && int32_t(t->next - wake) < 0) wake = t->next;
        TheBackend().WaitUntil(wake);
    }
}

// Comes back only with a message, so the result is true whenever it returns; a program cannot end
// its loop on false. With no timer set, the wait is for input alone.
bool GetMessage(Message* out) {
    for (;;) {
        PollAll();
        Message m;
        if (Take(&m)) {
            if (out) *out = m;
            return true;
        }
        if (const Timer* t = EarliestTimer())
            TheBackend().WaitUntil(t->next);
        else
            TheBackend().WaitForInput();
    }
}

intptr_t DispatchMessage(const Message& message) {
    // Covers messages posted to no window, and windows destroyed after their message was taken.
    if (!IsLive(message.window)) return 0;
    return message.window->proc(message.window, message.message, message.wParam, message.lParam);
}

// Nothing is left to do, because QueueKey and QueueChars already post the characters.
void TranslateMessage(const Message&) {}

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window && !IsLive(window)) return;
    Post(window, message, wParam, lParam);
}

// Calls the procedure at once, ahead of anything queued, and gives back its reply. A dead window
// replies 0, which for WM_CREATE is not a refusal but for WM_QUERYOPEN is one.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!IsLive(window)) return 0;
    return window->proc(window, message, wParam, lParam);
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:  // alt+F4: the system menu's close, also without a caption
        // Posted as in UserClose, so the window's own procedure gets to answer WM_CLOSE before it
        // is destroyed.
        if (wParam == uintptr_t(VK_F4) && IsLive(window) && !window->parent) Post(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_ERASEBKGND:
    case WM_QUERYOPEN:
        return 1;
    default:
        return 0;
    }
}

// Several calls before the next paint merge into one WM_PAINT.
void InvalidateWindow(WindowHandle window) {
    if (IsLive(window)) window->paintPending = true;
}

void SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    if (!IsLive(window)) return;
    uint32_t next = TheBackend().Now() + periodMs;
    // A timer with the same window and id is restarted with the new period, not added a second
    // time.
    for (Timer& t : C().timers) {
        if (t.window == window && t.id == id) {
            t.period = periodMs;
            t.next = next;
            return;
        }
    }
    C().timers.push_back({window, id, periodMs, next});
}

void KillTimer(WindowHandle window, uintptr_t id) {
    // Take makes a timer's message at the moment it hands it out, so none is left waiting in the
    // queue after this.
    std::erase_if(C().timers, [&](const Timer& t) { return t.window == window && t.id == id; });
}

// ---------------------------------------------------------------------------
// Input state

uint16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    // Answers from the messages taken so far and not from the keyboard at this moment: a press
    // still in the queue reads as up.
    return C().keyDown[virtualKey] ? 0x8000 : 0;
}

void GetCursorClientPos(WindowHandle window, int* x, int* y) {
    Core& c = C();
    // This read lets go the button messages that NextTakeable holds back, and does so even when no
    // position can be given.
    c.pressUnread[0] = c.pressUnread[1] = false;
    int cx, cy, cw, ch;
    if (!c.cursorInside || !ClientRectInMain(window, &cx, &cy, &cw, &ch)) {
        if (x) *x = -1;
        if (y) *y = -1;
        return;
    }
    if (x) *x = c.cursorX - cx;
    if (y) *y = c.cursorY - cy;
}

void StartTextInput(WindowHandle) {
    // QueueKey looks at this flag to decide who delivers printable characters.
    C().textInput = true;
    TheBackend().TextInputChanged(true, C().textInputX, C().textInputY);
}

void StopTextInput(WindowHandle) {
    C().textInput = false;
    TheBackend().TextInputChanged(false, 0, 0);
}

bool IsTextInputActive() { return C().textInput; }

void SetTextInputPosition(WindowHandle window, int x, int y) {
    // The origin stays 0 for a window not shown in the main one. The position is stored even while
    // text input is off, and StartTextInput passes it on later.
    int cx = 0, cy = 0, cw, ch;
    ClientRectInMain(window, &cx, &cy, &cw, &ch);
    C().textInputX = x + cx;
    C().textInputY = y + cy;
    if (C().textInput) TheBackend().TextInputChanged(true, C().textInputX, C().textInputY);
}

static void CaretChanged() {
    C().caretSince = TheBackend().Now();  // a change starts the blink again, inverted
    TheBackend().CaretChanged();
}

bool CreateCaret(WindowHandle window, int width, int height) {
    if (!IsLive(window)) return false;
    Core& c = C();
    c.caret = {window, 0, 0, std::max(width, 1), std::max(height, 1), false};
    // A new caret counts as hidden once, so it takes a ShowCaret to make it appear.
    c.caretHides = 1;
    CaretChanged();
    return true;
}

bool DestroyCaret() {
    Core& c = C();
    if (!c.caret.window) return false;
    c.caret = {};
    c.caretHides = 0;
    CaretChanged();
    return true;
}

bool SetCaretPos(int x, int y) {
    Core& c = C();
    if (!c.caret.window) return false;
    c.caret.x = x;
    c.caret.y = y;
    CaretChanged();
    return true;
}

bool ShowCaret(WindowHandle window) {
    Core& c = C();
    if (!OwnsCaret(window)) return false;
    // The count stops at 0, so surplus shows are not saved up and a single hide works afterwards.
    if (c.caretHides > 0 && --c.caretHides == 0) CaretChanged();
    return true;
}

bool HideCaret(WindowHandle window) {
    Core& c = C();
    if (!OwnsCaret(window)) return false;
    // The first of several nested hides changes the screen; it takes as many shows to bring the
    // caret back.
    if (c.caretHides++ == 0) CaretChanged();
    return true;
}

size_t headless::PresentCount() { return C().presents; }

headless::CaretState headless::Caret() {
    CaretState state = C().caret;
    // The stored field is not kept up to date, so the answer is worked out from the hide count
    // here.
    state.shown = CaretShown();
    return state;
}

// ---------------------------------------------------------------------------
// Clock

uint32_t GetTickCount() { return TheBackend().Now(); }

void Sleep(uint32_t milliseconds) { TheBackend().SleepFor(milliseconds); }

// ---------------------------------------------------------------------------
// Display

static DisplayMode FullScreenMode() { return {640, 480, TheBackend().DesktopMode().bitsPerPixel}; }

static bool SameMode(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

DisplayMode GetCurrentDisplayMode() { return C().fullScreen ? FullScreenMode() : TheBackend().DesktopMode(); }

bool EnumDisplayMode(int index, DisplayMode* out) {
    DisplayMode desktop = TheBackend().DesktopMode();
    DisplayMode modes[2] = {desktop, FullScreenMode()};
    // A desktop that is 640×480 itself is listed once, not twice.
    int count = SameMode(modes[0], modes[1]) ? 1 : 2;
    if (index < 0 || index >= count) return false;
    if (out) *out = modes[index];
    return true;
}

bool ChangeDisplayMode(const DisplayMode& mode) {
    bool full;
    // Tried first, so on a 640×480 desktop such a request means full screen.
    if (SameMode(mode, FullScreenMode()))
        full = true;
    else if (SameMode(mode, TheBackend().DesktopMode()))
        full = false;
    else
        return false;
    Core& c = C();
    if (full == c.fullScreen) return true;
    // Read before the flag is set, because the answer depends on the flag.
    DisplayMode before = GetCurrentDisplayMode();
    c.fullScreen = full;
    TheBackend().SetFullScreen(full);
    DisplayMode now = GetCurrentDisplayMode();
    // Windows are told only if the size or depth differs; on a 640×480 desktop the switch passes
    // without a message.
    if (SameMode(before, now)) return true;
    for (auto& w : c.windows)
        if (!w->parent)
            Post(w.get(), WM_DISPLAYCHANGE, uintptr_t(now.bitsPerPixel), MakePointLParam(now.width, now.height));
    return true;
}

// ---------------------------------------------------------------------------
// Presentation

void PresentIndexed(WindowHandle window, const uint8_t* pixels, int pitch, int pictureWidth, int pictureHeight, int x,
                    int y, int width, int height, const ColorEntry table[256]) {
    if (!pixels || !table) return;
    int ox = 0, oy = 0;
    // The same rectangle is read from the source and written to the window, so it is cut to the
    // source's bounds first: x -5 with width 20 leaves columns 0 to 14.
    Span s = ClipToWindow(window, std::max(x, 0), std::max(y, 0), std::min(x + width, pictureWidth) - std::max(x, 0),
                          std::min(y + height, pictureHeight) - std::max(y, 0), &ox, &oy);
    if (s.Empty()) return;
    Core& c = C();
    // The last 8-bit picture and its table tell which rows show what they
    // would show again: those are neither converted nor sent to the screen.
    // A row is known while its whole width is its indexes through the table.
    // Whole known rows are converted only when the picture is read (by the
    // screen or a capture): a fade's steps that no one reads cost nothing.
    headless::Frame& f = c.frame;
    // Rows stored for another size no longer line up. ResizePicture has already paid what was
    // owed, so the records can be dropped.
    if (f.width != c.picture.width || f.height != c.picture.height) {
        f.width = c.picture.width;
        f.height = c.picture.height;
        f.pixels.assign(size_t(f.width) * size_t(f.height), 0);
        c.rowKnown.assign(size_t(f.height), false);
        c.rowOwed.assign(size_t(f.height), false);
        c.owedRows = 0;
    }
    const size_t span = size_t(s.x1 - s.x0);
    // True when the rectangle spans the full width of the main picture; only such a present can
    // make an unknown row known.
    const bool wholeRows = ox + s.x0 == 0 && span == size_t(c.picture.width);
    // With new colours, equal indexes no longer mean an equal picture, so all rows become unknown
    // and those in the rectangle are written again.
    if (!c.tableKnown || !std::equal(table, table + 256, f.table, SameEntry)) {
        // Rows this present does not write over are owed through the old table.
        for (size_t row = 0; c.owedRows > 0 && row < c.rowOwed.size(); ++row)
            if (!wholeRows || int(row) < s.y0 + oy || int(row) >= s.y1 + oy) PayRow(c, row);
        std::copy_n(table, 256, f.table);
        for (int i = 0; i < 256; ++i) c.frameRgb[i] = Rgb(table[i]);
        std::fill(c.rowKnown.begin(), c.rowKnown.end(), false);
        c.tableKnown = true;
    }
    // The range starts inside out and stays so if no row changes; the backend is then not told.
    int changedTop = s.y1, changedBottom = s.y0;
    for (int row = s.y0; row < s.y1; ++row) {
        const uint8_t* src = pixels + ptrdiff_t(row) * pitch + s.x0;
        const size_t line = size_t(row + oy);
        const size_t at = line * size_t(c.picture.width) + size_t(ox + s.x0);
        uint8_t* indexes = &f.pixels[at];
        const bool known = c.rowKnown[line];
        if (known && std::memcmp(indexes, src, span) == 0) continue;
        std::memcpy(indexes, src, span);
        // A known row stays known after a partial write, because its other columns already go
        // through the same table.
        c.rowKnown[line] = known || wholeRows;
        changedTop = std::min(changedTop, row);
        changedBottom = row + 1;
        if (c.rowKnown[line]) {  // its colours are its indexes': owed until read
            if (!c.rowOwed[line]) ++c.owedRows;
            c.rowOwed[line] = true;
            continue;
        }
        // The rest of this row may hold colours with no indexes behind them, so this stretch is
        // written now and cannot be put off.
        uint32_t* dst = &c.picture.pixels[at];
        for (size_t col = 0; col < span; ++col) dst[col] = c.frameRgb[src[col]];
    }
    ++c.presents;
    if (changedTop < changedBottom)
        TheBackend().Presented(s.x0 + ox, changedTop + oy, s.x1 - s.x0, changedBottom - changedTop);
}

void PresentRgb(WindowHandle window, const uint32_t* pixels, int pitch, int pictureWidth, int pictureHeight, int destX,
                int destY, int destWidth, int destHeight) {
    if (!pixels || pictureWidth <= 0 || pictureHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
    int ox = 0, oy = 0;
    Span s = ClipToWindow(window, destX, destY, destWidth, destHeight, &ox, &oy);
    if (s.Empty()) return;
    Core& c = C();
    ClientPicture& p = c.picture;
    ++c.presents;
    for (int row = s.y0; row < s.y1; ++row) {  // no longer what the 8-bit picture says
        // Before the first 8-bit present there are no row records, and after a resize there may be
        // fewer than the picture has rows.
        if (size_t(row + oy) >= c.rowKnown.size()) continue;
        PayRow(c, size_t(row + oy));  // the columns not written over keep their colours
        c.rowKnown[size_t(row + oy)] = false;
    }
    // The source column of each destination column, worked out once for all rows.
    std::vector<uint32_t>& columns = C().columns;
    columns.resize(size_t(s.x1 - s.x0));
    // Scaling takes the source column at or below the exact position: 320 pixels shown over 640
    // from x 0 use source column 2 for columns 4 and 5.
    for (int col = s.x0; col < s.x1; ++col)
        columns[size_t(col - s.x0)] = uint32_t((int64_t(col) - destX) * pictureWidth / destWidth);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(pixels);
    for (int row = s.y0; row < s.y1; ++row) {
        // Measured from the uncut destination, so clipping an edge does not shift or stretch the
        // picture.
        int sy = int((int64_t(row) - destY) * pictureHeight / destHeight);
        // The pitch is in bytes, hence the step through a byte pointer.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(base + ptrdiff_t(sy) * pitch);
        uint32_t* dst = &p.pixels[size_t(row + oy) * p.width + size_t(ox + s.x0)];
        for (size_t i = 0; i < columns.size(); ++i) dst[i] = src[columns[i]] & 0xFFFFFF;
    }
    TheBackend().Presented(s.x0 + ox, s.y0 + oy, s.x1 - s.x0, s.y1 - s.y0);
}

// ---------------------------------------------------------------------------
// Message boxes, memory, instance, process

int MessageBox(WindowHandle, const char* text, const char* caption, unsigned flags) {
    return TheBackend().ShowMessageBox(text ? text : "", caption ? caption : "", flags);
}

uint64_t GetFreePageFileBytes() { return TheBackend().FreePageFileBytes(); }

bool AcquireInstanceLock(const char* name) { return TheBackend().InstanceLock(name ? name : "Orvane3"); }

static ExitHook exitHook = nullptr;

void SetExitHook(ExitHook hook) { exitHook = hook; }

void ExitProcess(int code) {
    // The hook runs first, while the backend still works. `_Exit` skips static destructors and
    // does not promise to flush stdio, so the open streams are flushed by hand before it.
    if (exitHook) exitHook(code);
    ReleaseInstanceLock();  // the socket file goes with the process
    TheBackend().Shutdown();
    std::fflush(nullptr);
    std::_Exit(code);
}

bool IsHeadless() { return HeadlessSelected(); }

}  // namespace platform
