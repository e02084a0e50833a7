// The real backend: one SDL window showing the main window's client picture.
#include <SDL.h>

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/gbk.h"
#include "platform/instance_lock.h"
#include "platform/message_box_view.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/picture_fit.h"

namespace platform::detail {
namespace {

// Longest single wait with nothing to wake for; a knock of a second start wakes it earlier.
constexpr uint32_t kLongestWaitMs = 1000;
// Presents closer together than this reach the screen together, at the next present or wait.
constexpr uint32_t kRenderIntervalMs = 8;

uint64_t ReadFreePageFile() {
    std::ifstream in("/proc/meminfo");
    uint64_t available = 0, swapFree = 0;
    bool haveAvailable = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        uint64_t kib = 0;
        fields >> name >> kib;
        if (name == "MemAvailable:") {
            available = kib;
            haveAvailable = true;
        } else if (name == "MemFree:" && !haveAvailable) {
            available = kib;
        } else if (name == "SwapFree:") {
            swapFree = kib;
        }
    }
    return (available + swapFree) * 1024;
}

// True when the window can be drawn by the graphics device: the machine has
// one, and an X display is one that lets its clients use it (the DRI3
// extension; a virtual display such as Xvfb has none). Otherwise every
// renderer would be a software rasteriser, slower and far larger than the
// window surface.
bool HardwareDrawsWindow(SDL_Window* window) {
    bool device = false;
    for (const char* path : {"/dev/dri/renderD128", "/dev/dri/card0"})
        device = device || access(path, R_OK | W_OK) == 0;
    if (!device) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return false;
    if (info.subsystem != SDL_SYSWM_X11)
        return info.subsystem == SDL_SYSWM_WAYLAND || info.subsystem == SDL_SYSWM_KMSDRM;
    // The display library is loaded by SDL already; its query is looked up there.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    int opcode = 0, event = 0, error = 0;
    bool dri3 = query && query(info.info.x11.display, "DRI3", &opcode, &event, &error);
    dlclose(x11);
    return dri3;
}

// A knock of a second start wakes the event wait through this pipe.
int wakePipe[2] = {-1, -1};
void WakeForKnock() {
    if (wakePipe[1] >= 0) [[maybe_unused]]
        ssize_t n = write(wakePipe[1], "k", 1);
}

class SdlBackend final : public Backend {
public:
    SdlBackend() : start_(MonotonicMs()) {}

    uint32_t Now() override { return uint32_t(MonotonicMs() - start_); }

    // Takes in the events that came. Reading the display connection costs
    // many system calls, so it is looked at at most every kPumpIntervalMs
    // here, and read only when it has something.
    void Poll() override {
        if (!video_) return;
        if (TickReached(Now(), lastPump_ + kPumpIntervalMs)) PumpUnlessQuiet(0);
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
        RefreshCaret();
        if (!dirty_.empty() && TickReached(Now(), lastRender_ + kRenderIntervalMs)) Flush();
    }

    // An empty look at the queue waits only in a loop that looks again and
    // again without waiting otherwise, so that a polling loop does not spin
    // and a screen that polls a few times between its frame waits stays quiet.
    void IdleTick() override {
        if (++emptyPeeks_ > kFreeEmptyPeeks) WaitMs(1);
    }

    void WaitUntil(uint32_t deadline) override {
        int32_t left = int32_t(deadline - Now());
        if (left > 0)
            WaitMs(uint32_t(left));
        else
            emptyPeeks_ = 0;
    }

    void WaitForInput() override { WaitMs(kLongestWaitMs); }

    void SleepFor(uint32_t milliseconds) override {
        Flush();
        SDL_Delay(milliseconds);
    }

    void MainWindowChanged() override {
        displayTouched_ = true;
        WindowHandle main = GetMainWindow();
        if (!main) {
            DestroySdlWindow();
            return;
        }
        if (!EnsureVideo()) return;
        int cw = 0, ch = 0;
        GetClientSize(main, &cw, &ch);
        if (cw <= 0 || ch <= 0) return;
        if (!window_) {
            window_ = SDL_CreateWindow(GbkToUtf8(main->caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       cw, ch, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window_) {
                std::fprintf(stderr, "Orvane3: cannot open the window: %s\n", SDL_GetError());
                return;
            }
            if (eventWait_ && HardwareDrawsWindow(window_)) {
                SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            }
            if (fullScreen_) CoverDesktop();
        }
        pictureWidth_ = cw;
        pictureHeight_ = ch;
        if (renderer_ && texture_ && (textureWidth_ != cw || textureHeight_ != ch)) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (renderer_ && !texture_) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
            textureWidth_ = cw;
            textureHeight_ = ch;
        }
        SDL_SetWindowTitle(window_, GbkToUtf8(main->caption).c_str());
        if (!fullScreen_) {
            SDL_SetWindowBordered(window_, main->framed ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowSize(window_, cw, ch);
            PlaceSdlWindow(main);
        }
        Uint32 flags = SDL_GetWindowFlags(window_);
        if (!main->visible) {
            SDL_HideWindow(window_);
        } else {
            if (flags & SDL_WINDOW_HIDDEN) {
                SDL_ShowWindow(window_);
                placeWhenExposed_ = true;
            }
            bool sdlMinimized = flags & SDL_WINDOW_MINIMIZED;
            if (main->minimized && !sdlMinimized) SDL_MinimizeWindow(window_);
            if (!main->minimized && sdlMinimized) SDL_RestoreWindow(window_);
        }
        RedrawAll();
    }

    void RaiseMainWindow() override {
        displayTouched_ = true;
        if (window_) SDL_RaiseWindow(window_);
    }

    void CaretChanged() override { RefreshCaret(); }

    void Presented(int x, int y, int width, int height) override {
        if (!window_) return;
        MarkDirty({x, y, width, height});
        if (TickReached(Now(), lastRender_ + kRenderIntervalMs)) Flush();
    }

    DisplayMode DesktopMode() override {
        SDL_DisplayMode mode;
        if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {1024, 768, 32};
        int bytes = SDL_BYTESPERPIXEL(mode.format);
        return {mode.w, mode.h, bytes >= 3 ? 32 : bytes * 8};
    }

    void SetFullScreen(bool on) override {
        fullScreen_ = on;
        displayTouched_ = true;
        if (!window_) return;
        if (on)
            CoverDesktop();
        else
            SDL_SetWindowFullscreen(window_, 0);
        MainWindowChanged();
    }

    void TextInputChanged(bool on, int x, int y) override {
        if (!EnsureVideo()) return;
        displayTouched_ = true;
        if (!on) {
            SDL_StopTextInput();
            return;
        }
        Viewport v = ViewportInPoints();
        SDL_Rect rect{v.x + x * v.scale, v.y + y * v.scale, 16 * v.scale, 16 * v.scale};
        SDL_SetTextInputRect(&rect);
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    }

    bool TextInputGivesCharacters() override { return true; }

    int ShowMessageBox(const char* text, const char* caption, unsigned flags) override {
        MessageBoxView box(text, caption, flags);
        displayTouched_ = true;
        if (!EnsureVideo()) {
            std::fprintf(stderr, "%s: %s\n", GbkToUtf8(caption).c_str(), GbkToUtf8(text).c_str());
            return box.CancelAnswer();
        }
        WindowHandle main = GetMainWindow();
        bool over = window_ && main && main->visible && !main->minimized && pictureWidth_ >= box.Width() &&
                    pictureHeight_ >= box.Height();
        return over ? BoxOverPicture(box) : BoxInOwnWindow(box, caption);
    }

    uint64_t FreePageFileBytes() override { return ReadFreePageFile(); }

    bool InstanceLock(const char* name) override {
        if (!AcquireLockIn(DefaultLockDirectory(), name)) return false;
        if (EnsureVideo()) SetInstanceKnockHandler(WakeForKnock);
        return true;
    }

    void Shutdown() override {
        DestroySdlWindow();
        if (video_) SDL_Quit();
        video_ = false;
    }

private:
    // Empty looks at the queue in a row that cost no wait.
    static constexpr int kFreeEmptyPeeks = 8;
    static constexpr uint32_t kPumpIntervalMs = 2;
    static constexpr uint32_t kTextInputWaitMs = 20;
    static constexpr uint32_t kLongestQuietMs = 250;  // the display is read at least this often while busy

    bool EnsureVideo() {
        if (video_ || videoFailed_) return video_;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window surface is written directly
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "Orvane3: no display: %s\n", SDL_GetError());
            videoFailed_ = true;
            return false;
        }
        SDL_StopTextInput();
        if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
        // Drivers without a display of their own have no event wait: SDL would poll every millisecond.
        const char* driver = SDL_GetCurrentVideoDriver();
        eventWait_ = !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
        video_ = true;
        return true;
    }

    // Full screen on the desktop. The window is first made the desktop's size
    // and place itself, for a display without a window manager, where the
    // full-screen request alone changes nothing.
    void CoverDesktop() {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // The SDL window over the main window's client area.
    void PlaceSdlWindow(WindowHandle main) {
        int x = 0, y = 0;
        ClientToScreen(main, &x, &y);
        SDL_SetWindowPosition(window_, x, y);
    }

    void DestroySdlWindow() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        dirty_.clear();
    }

    // Waits up to `ms` for an event (or the caret's next blink), then takes in what came.
    void WaitMs(uint32_t ms) {
        emptyPeeks_ = 0;
        if (!video_) {
            SDL_Delay(ms);
            return;
        }
        Flush();
        if (uint32_t blink = 0; NextCaretBlink(&blink))  // wake for the caret's blink
            ms = std::min(ms, uint32_t(std::max(int32_t(blink - Now()), 1)));
        if (!eventWait_) {
            SDL_Delay(ms);
            Poll();
            return;
        }
        // Everything the display sent is taken in (and what we asked of it sent) before the wait.
        if (displayTouched_) PumpUnlessQuiet(0);
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
            // An input method may answer on a channel of its own: wait for it in short steps.
            if (IsTextInputActive()) ms = std::min(ms, kTextInputWaitMs);
            PumpUnlessQuiet(int(ms));
        }
        Poll();
    }

    // Reads the display connection, unless it is quiet: nothing arrived on it
    // within `waitMs` and no call since the last read can have left events
    // inside the display library. A knock of a second start also ends the wait.
    // While text is typed the input method, which answers on a channel of its
    // own, is read on every call.
    void PumpUnlessQuiet(int waitMs) {
        int display = DisplayConnection();
        bool quiet = false;
        bool mayBeQuiet =
            !displayTouched_ && !IsTextInputActive() && !TickReached(Now(), lastFullPump_ + kLongestQuietMs);
        if (display >= 0 && (mayBeQuiet || waitMs > 0)) {
            pollfd waits[2] = {{display, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
            int ready = poll(waits, wakePipe[0] >= 0 ? 2 : 1, waitMs);
            if (ready > 0 && (waits[1].revents & POLLIN)) {
                char drained[16];
                while (read(wakePipe[0], drained, sizeof drained) > 0) {}
            }
            quiet = mayBeQuiet && (ready <= 0 || !(waits[0].revents & POLLIN));
        } else if (display < 0 && waitMs > 0) {
            SDL_WaitEventTimeout(nullptr, waitMs);
        }
        lastPump_ = Now();
        if (quiet) return;
        SDL_PumpEvents();
        displayTouched_ = false;
        lastFullPump_ = lastPump_;
    }

    // The descriptor of the X display connection, or -1 (no window yet, or another video driver).
    int DisplayConnection() {
        if (displayFd_ != kUnknownFd || !window_) return displayFd_ == kUnknownFd ? -1 : displayFd_;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        displayFd_ = -1;
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
            displayFd_ = ConnectionNumber(info.info.x11.display);
        return displayFd_;
    }

    Viewport Fit(int areaWidth, int areaHeight) const {
        return FitPicture(pictureWidth_, pictureHeight_, areaWidth, areaHeight, fullScreen_);
    }

    Viewport ViewportInPoints() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return Fit(w, h);
    }

    // ---------------------------------------------------------------------
    // Presentation: dirty rectangles of the client picture reach the window
    // through a hardware renderer when the machine has one, else straight
    // into the window surface.

    void MarkDirty(SDL_Rect r) {
        SDL_Rect picture{0, 0, pictureWidth_, pictureHeight_};
        if (!SDL_IntersectRect(&picture, &r, &r)) return;
        for (SDL_Rect& d : dirty_) {
            SDL_Rect both;
            if (SDL_IntersectRect(&d, &r, &both) || dirty_.size() >= kMostDirty) {
                SDL_UnionRect(&d, &r, &d);
                return;
            }
        }
        dirty_.push_back(r);
    }

    void RedrawAll() {
        dirty_.clear();
        MarkDirty({0, 0, pictureWidth_, pictureHeight_});
        clearBorders_ = true;
        Flush();
    }

    // What the window shows in place of the client picture: the picture with a
    // message box over it while one is up.
    const uint32_t* ShownPixels() const { return overlay_ ? overlay_->data() : MainClientPicture().pixels.data(); }

    void Flush() {
        lastRender_ = Now();
        if (!window_ || dirty_.empty()) return;
        displayTouched_ = true;
        const ClientPicture& p = MainClientPicture();
        if (p.width != pictureWidth_ || p.height != pictureHeight_) return;
        if (renderer_ && texture_)
            FlushRenderer();
        else
            FlushSurface();
        dirty_.clear();
    }

    // Copies a rectangle of the shown picture into rows at `to`, the caret inverted over it.
    void CopyOut(const SDL_Rect& r, uint32_t* to, int pitchPixels) const {
        const uint32_t* from = ShownPixels();
        for (int row = 0; row < r.h; ++row)
            std::memcpy(to + ptrdiff_t(row) * pitchPixels, from + size_t(r.y + row) * pictureWidth_ + size_t(r.x),
                        size_t(r.w) * 4);
        SDL_Rect inverted;
        if (!caretDrawn_ || !SDL_IntersectRect(&r, &caretRect_, &inverted)) return;
        for (int row = inverted.y; row < inverted.y + inverted.h; ++row)
            for (int col = inverted.x; col < inverted.x + inverted.w; ++col)
                to[ptrdiff_t(row - r.y) * pitchPixels + (col - r.x)] ^= 0xFFFFFF;
    }

    void FlushRenderer() {
        for (const SDL_Rect& r : dirty_) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture_, &r, &pixels, &pitch) != 0) continue;
            CopyOut(r, static_cast<uint32_t*>(pixels), pitch / 4);
            SDL_UnlockTexture(texture_);
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        Viewport v = Fit(w, h);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{v.x, v.y, pictureWidth_ * v.scale, pictureHeight_ * v.scale};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

    void FlushSurface() {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen || SDL_MUSTLOCK(screen)) return;
        uint32_t fmt = screen->format->format;
        bool direct = fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888;
        Viewport v = Fit(screen->w, screen->h);
        // Cleared borders reach the window with the whole surface: what an
        // earlier size or place left there goes.
        bool whole = !clearedOnce_;
        if (clearBorders_) {
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            clearBorders_ = false;
            whole = true;
            dirty_.assign(1, SDL_Rect{0, 0, pictureWidth_, pictureHeight_});
        }
        SDL_Rect bounds{0, 0, screen->w, screen->h};
        updates_.clear();
        for (const SDL_Rect& r : dirty_) {
            SDL_Rect out{v.x + r.x * v.scale, v.y + r.y * v.scale, r.w * v.scale, r.h * v.scale};
            if (!SDL_IntersectRect(&bounds, &out, &out)) continue;
            if (direct && v.scale == 1 && out.w == r.w && out.h == r.h) {
                auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) +
                                                       ptrdiff_t(out.y) * screen->pitch) +
                           out.x;
                CopyOut(r, to, screen->pitch / 4);
            } else {
                ScaleOut(r, v, screen);
            }
            updates_.push_back(out);
        }
        if (whole)
            SDL_UpdateWindowSurface(window_);
        else
            SDL_UpdateWindowSurfaceRects(window_, updates_.data(), int(updates_.size()));
        clearedOnce_ = true;
    }

    // A rectangle scaled by whole multiples (full screen) or converted to another pixel format.
    void ScaleOut(const SDL_Rect& r, const Viewport& v, SDL_Surface* screen) {
        scratch_.resize(size_t(r.w) * size_t(r.h));
        CopyOut(r, scratch_.data(), r.w);
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormatFrom(scratch_.data(), r.w, r.h, 32, r.w * 4, SDL_PIXELFORMAT_RGB888);
        if (!from) return;
        SDL_Rect to{v.x + r.x * v.scale, v.y + r.y * v.scale, r.w * v.scale, r.h * v.scale};
        if (v.scale == 1)
            SDL_BlitSurface(from, nullptr, screen, &to);
        else
            SDL_BlitScaled(from, nullptr, screen, &to);  // whole multiples: nearest, sharp
        SDL_FreeSurface(from);
    }

    // Brings the shown picture in line with the caret: shown and in its inverted half, or not.
    void RefreshCaret() {
        SDL_Rect want{};
        bool inverted = false;
        bool on = CaretInMain(&want.x, &want.y, &want.w, &want.h, &inverted) && inverted;
        if (on == caretDrawn_ && (!on || SDL_RectEquals(&want, &caretRect_))) return;
        if (caretDrawn_) MarkDirty(caretRect_);
        caretDrawn_ = on;
        caretRect_ = want;
        if (on) MarkDirty(want);
    }

    // ---------------------------------------------------------------------
    // Message boxes: modal, drawn by the platform, taking every input while up.

    // The box over the middle of the game's picture in the game window.
    int BoxOverPicture(MessageBoxView& box) {
        Flush();
        const ClientPicture& p = MainClientPicture();
        std::vector<uint32_t> shown = p.pixels;
        int bx = (pictureWidth_ - box.Width()) / 2, by = (pictureHeight_ - box.Height()) / 2;
        auto draw = [&] {
            box.Draw(shown.data(), pictureWidth_, pictureHeight_, pictureWidth_, bx, by);
            overlay_ = &shown;
            MarkDirty({bx, by, box.Width(), box.Height()});
            Flush();
            NoteBoxShown();
        };
        draw();
        SDL_RaiseWindow(window_);
        int answer = RunBox(box, draw, [&](int wx, int wy, int* x, int* y) {
            Viewport v = ViewportInPoints();
            *x = (wx - v.x) / v.scale - bx;
            *y = (wy - v.y) / v.scale - by;
        });
        overlay_ = nullptr;
        MarkDirty({bx, by, box.Width(), box.Height()});
        Flush();
        return answer;
    }

    // A box with no game window to show it in gets a small window of its own.
    int BoxInOwnWindow(MessageBoxView& box, const char* caption) {
        SDL_Window* own = SDL_CreateWindow(GbkToUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           box.Width(), box.Height(), SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
        if (!own) {
            std::fprintf(stderr, "%s: %s\n", GbkToUtf8(caption).c_str(), SDL_GetError());
            return box.CancelAnswer();
        }
        boxWindow_ = own;
        auto draw = [&] {
            SDL_Surface* screen = SDL_GetWindowSurface(own);
            if (!screen) return;
            std::vector<uint32_t> pixels(size_t(box.Width()) * size_t(box.Height()));
            box.Draw(pixels.data(), box.Width(), box.Height(), box.Width(), 0, 0);
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), box.Width(), box.Height(), 32,
                                                                   box.Width() * 4, SDL_PIXELFORMAT_RGB888);
            if (from) {
                SDL_BlitSurface(from, nullptr, screen, nullptr);
                SDL_FreeSurface(from);
            }
            SDL_UpdateWindowSurface(own);
            NoteBoxShown();
        };
        draw();
        SDL_RaiseWindow(own);
        int answer = RunBox(box, draw, [](int wx, int wy, int* x, int* y) {
            *x = wx;
            *y = wy;
        });
        boxWindow_ = nullptr;
        SDL_DestroyWindow(own);
        return answer;
    }

    void NoteBoxShown() {
        if (BoxShownHook hook = MessageBoxShownHook()) {
            SDL_Window* shown = boxWindow_ ? boxWindow_ : window_;
            SDL_Surface* screen = renderer_ && !boxWindow_ ? nullptr : SDL_GetWindowSurface(shown);
            if (screen)
                hook(static_cast<const uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch / 4);
            else if (overlay_)
                hook(overlay_->data(), pictureWidth_, pictureHeight_, pictureWidth_);
        }
    }

    // Takes events until the box is answered. Key releases, and releases of
    // buttons pressed before the box came, still reach the game's state;
    // nothing else does.
    template <typename Draw, typename ToBox>
    int RunBox(MessageBoxView& box, Draw draw, ToBox toBox) {
        bool pressedHere = false;
        for (;;) {
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, eventWait_ ? kLongestWaitMs : 10)) continue;
            int answer = 0, x = 0, y = 0;
            switch (e.type) {
            case SDL_KEYDOWN: {
                bool right = false;
                if (int vk = VirtualKeyOf(e.key.keysym.sym, &right)) answer = box.OnKey(vk);
                draw();
                break;
            }
            case SDL_KEYUP:
                Handle(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                toBox(e.button.x, e.button.y, &x, &y);
                pressedHere = true;
                answer = box.OnPress(x, y);
                draw();
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !pressedHere) {
                    Handle(e);
                    break;
                }
                pressedHere = false;
                toBox(e.button.x, e.button.y, &x, &y);
                answer = box.OnRelease(x, y);
                draw();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    answer = box.CancelAnswer();
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    (overlay_ ? RedrawAll() : draw());
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    leftAlt_ = false;
                break;
            default:
                break;
            }
            if (answer) return answer;
        }
    }

    // ---------------------------------------------------------------------
    // Input

    // A point of the window (in points) as a client point; false outside the picture.
    bool ToClient(int wx, int wy, int* x, int* y) const {
        Viewport v = ViewportInPoints();
        int px = wx - v.x, py = wy - v.y;
        if (px < 0 || py < 0) return false;
        *x = px / v.scale;
        *y = py / v.scale;
        return *x < pictureWidth_ && *y < pictureHeight_;
    }

    void Mouse(int wx, int wy) {
        int x, y;
        if (ToClient(wx, wy, &x, &y)) {
            QueueCursor(x, y);
            inside_ = true;
        } else if (inside_) {
            QueueCursorLeave();
            inside_ = false;
        }
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool right = false;
            int vk = VirtualKeyOf(e.key.keysym.sym, &right);
            if (vk) QueueKey(vk, e.type == SDL_KEYDOWN, right);
            if (e.key.keysym.sym == SDLK_LALT) leftAlt_ = e.type == SDL_KEYDOWN;
            break;
        }
        case SDL_TEXTINPUT:
            // Left alt with a key is a menu key, never typing (right alt stays free for AltGr).
            if (IsTextInputActive() && !leftAlt_) QueueChars(Utf8ToGbk(e.text.text));
            break;
        case SDL_MOUSEMOTION:
            Mouse(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            // Away from the user is up, whatever the system's natural scrolling.
            const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (inside_) QueueWheel(notches);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            Mouse(e.button.x, e.button.y);
            if (inside_ || e.type == SDL_MOUSEBUTTONUP)
                QueueButton(e.button.button == SDL_BUTTON_RIGHT, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        default:
            break;
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& w) {
        WindowHandle main = GetMainWindow();
        if (!main) return;
        switch (w.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            if (placeWhenExposed_ && !fullScreen_)
                PlaceSdlWindow(main);  // the frame of the window manager is known now
            placeWhenExposed_ = false;
            RedrawAll();
            InvalidateWindow(main);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RedrawAll();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            UserMinimize();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (IsMinimized(main)) UserRestore();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            QueueFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            leftAlt_ = false;
            QueueFocus(false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (inside_) QueueCursorLeave();
            inside_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            UserClose();
            break;
        default:
            break;
        }
    }

    static uint64_t MonotonicMs() {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
    }

    static constexpr size_t kMostDirty = 8;

    uint64_t start_;
    bool video_ = false;
    bool videoFailed_ = false;
    bool eventWait_ = true;
    bool fullScreen_ = false;
    bool inside_ = false;
    bool leftAlt_ = false;
    bool placeWhenExposed_ = false;
    bool clearBorders_ = false;  // the whole window surface is to be cleared before the next flush
    bool clearedOnce_ = false;
    bool caretDrawn_ = false;  // the caret is shown inverted at caretRect_
    int emptyPeeks_ = 0;
    uint32_t lastPump_ = 0;       // the display connection was last looked at
    uint32_t lastFullPump_ = 0;   // and last read
    bool displayTouched_ = true;  // a call since the last read may have read events from the display
    static constexpr int kUnknownFd = -2;
    int displayFd_ = kUnknownFd;
    SDL_Rect caretRect_{};
    std::vector<SDL_Rect> dirty_;    // client rectangles not yet on screen
    std::vector<SDL_Rect> updates_;  // the same in window pixels
    std::vector<uint32_t> scratch_;
    const std::vector<uint32_t>* overlay_ = nullptr;
    uint32_t lastRender_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Window* boxWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform::detail
