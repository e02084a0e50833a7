// The real backend: one SDL window showing the main window's client picture.
#include <SDL.h>

#include <time.h>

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
#include "platform/sdl/keymap.h"

namespace platform::detail {
namespace {

// Longest single wait, so that requests of a second start are seen soon.
constexpr uint32_t kLongestWaitMs = 100;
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

class SdlBackend final : public Backend {
public:
    SdlBackend() : start_(MonotonicMs()) {}

    uint32_t Now() override { return uint32_t(MonotonicMs() - start_); }

    void Poll() override {
        if (!video_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        RefreshCaret();
        if (renderPending_) Render();
    }

    void IdleTick() override { WaitMs(1); }

    void WaitUntil(uint32_t deadline) override {
        int32_t left = int32_t(deadline - Now());
        if (left > 0) WaitMs(std::min(uint32_t(left), kLongestWaitMs));
    }

    void WaitForInput() override { WaitMs(kLongestWaitMs); }

    void SleepFor(uint32_t milliseconds) override { SDL_Delay(milliseconds); }

    void MainWindowChanged() override {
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
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
            if (fullScreen_) CoverDesktop();
        }
        if (texture_ && (textureWidth_ != cw || textureHeight_ != ch)) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (!texture_ && renderer_) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
            textureWidth_ = cw;
            textureHeight_ = ch;
            Upload(0, 0, cw, ch);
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
        Render();
    }

    void RaiseMainWindow() override {
        if (window_) SDL_RaiseWindow(window_);
    }

    void CaretChanged() override { RefreshCaret(); }

    void Presented(int x, int y, int width, int height) override {
        if (!texture_) return;
        Upload(x, y, width, height);
        if (TickReached(Now(), lastRender_ + kRenderIntervalMs)) Render();
        else renderPending_ = true;
    }

    DisplayMode DesktopMode() override {
        SDL_DisplayMode mode;
        if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {1024, 768, 32};
        int bytes = SDL_BYTESPERPIXEL(mode.format);
        return {mode.w, mode.h, bytes >= 3 ? 32 : bytes * 8};
    }

    void SetFullScreen(bool on) override {
        fullScreen_ = on;
        if (!window_) return;
        if (on) CoverDesktop();
        else SDL_SetWindowFullscreen(window_, 0);
        MainWindowChanged();
    }

    void TextInputChanged(bool on, int x, int y) override {
        if (!EnsureVideo()) return;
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
        bool yesNo = (flags & 0xF) == MB_YESNO;
        std::string message = GbkToUtf8(text), title = GbkToUtf8(caption);
        SDL_MessageBoxButtonData yesNoButtons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "是"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "否"},
        };
        SDL_MessageBoxButtonData okButton[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "确定"},
        };
        // The button texts are compiled to GBK like every literal; the box wants UTF-8.
        std::string yes = GbkToUtf8(yesNoButtons[0].text), no = GbkToUtf8(yesNoButtons[1].text),
                    ok = GbkToUtf8(okButton[0].text);
        yesNoButtons[0].text = yes.c_str();
        yesNoButtons[1].text = no.c_str();
        okButton[0].text = ok.c_str();
        Uint32 icon = SDL_MESSAGEBOX_INFORMATION;
        unsigned iconBits = flags & 0xF0;
        if (iconBits == MB_ICONERROR) icon = SDL_MESSAGEBOX_ERROR;
        else if (iconBits == MB_ICONWARNING) icon = SDL_MESSAGEBOX_WARNING;
        SDL_MessageBoxData data{};
        data.flags = icon;
        data.window = window_;
        data.title = title.c_str();
        data.message = message.c_str();
        data.numbuttons = yesNo ? 2 : 1;
        data.buttons = yesNo ? yesNoButtons : okButton;
        int pressed = -1;
        if (!EnsureVideo() || SDL_ShowMessageBox(&data, &pressed) != 0)
            std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());  // no box could be shown
        if (pressed > 0) return pressed;
        return yesNo ? IDNO : IDOK;  // shut without a button, as Escape would
    }

    uint64_t FreePageFileBytes() override { return ReadFreePageFile(); }

    bool InstanceLock(const char* name) override { return AcquireLockIn(DefaultLockDirectory(), name); }

    void Shutdown() override {
        DestroySdlWindow();
        if (video_) SDL_Quit();
        video_ = false;
    }

private:
    struct Viewport {
        int x = 0;
        int y = 0;
        int scale = 1;
    };

    bool EnsureVideo() {
        if (video_ || videoFailed_) return video_;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "Orvane3: no display: %s\n", SDL_GetError());
            videoFailed_ = true;
            return false;
        }
        SDL_StopTextInput();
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
    }

    void WaitMs(uint32_t ms) {
        if (!video_) {
            SDL_Delay(ms);
            return;
        }
        if (renderPending_) Render();
        if (uint32_t blink = 0; NextCaretBlink(&blink))  // wake for the caret's blink
            ms = std::min(ms, uint32_t(std::max(int32_t(blink - Now()), 1)));
        if (!eventWait_) {
            SDL_Delay(ms);
            Poll();
            return;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int(ms))) {
            Handle(e);
            Poll();
        }
    }

    // Where the picture lies in an area of the given size: whole at scale 1 in
    // a window, scaled by the largest whole multiple and centred in full screen.
    Viewport Fit(int areaWidth, int areaHeight) const {
        Viewport v;
        if (textureWidth_ <= 0 || textureHeight_ <= 0) return v;
        if (fullScreen_) v.scale = std::max(1, std::min(areaWidth / textureWidth_, areaHeight / textureHeight_));
        else v.scale = std::max(1, areaWidth / textureWidth_);  // high-density displays: output pixels per point
        v.x = (areaWidth - textureWidth_ * v.scale) / 2;
        v.y = (areaHeight - textureHeight_ * v.scale) / 2;
        return v;
    }

    Viewport ViewportInPoints() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return Fit(w, h);
    }

    // Copies a rectangle of the client picture into the texture, the caret inverted over it.
    void Upload(int x, int y, int width, int height) {
        const ClientPicture& p = MainClientPicture();
        if (!texture_ || p.width != textureWidth_ || p.height != textureHeight_) return;
        SDL_Rect picture{0, 0, p.width, p.height}, asked{x, y, width, height}, rect;
        if (!SDL_IntersectRect(&picture, &asked, &rect)) return;
        SDL_UpdateTexture(texture_, &rect, &p.pixels[size_t(rect.y) * p.width + size_t(rect.x)], p.width * 4);
        SDL_Rect inverted;
        if (!caretDrawn_ || !SDL_IntersectRect(&rect, &caretRect_, &inverted)) return;
        caretPixels_.resize(size_t(inverted.w) * size_t(inverted.h));
        for (int row = 0; row < inverted.h; ++row)
            for (int col = 0; col < inverted.w; ++col)
                caretPixels_[size_t(row) * inverted.w + col] =
                    p.pixels[size_t(inverted.y + row) * p.width + size_t(inverted.x + col)] ^ 0xFFFFFF;
        SDL_UpdateTexture(texture_, &inverted, caretPixels_.data(), inverted.w * 4);
    }

    // Brings the texture in line with the caret: shown and in its inverted half, or not.
    void RefreshCaret() {
        SDL_Rect want{};
        bool inverted = false;
        bool on = CaretInMain(&want.x, &want.y, &want.w, &want.h, &inverted) && inverted;
        if (on == caretDrawn_ && (!on || SDL_RectEquals(&want, &caretRect_))) return;
        SDL_Rect before = caretRect_;
        bool wasOn = caretDrawn_;
        caretDrawn_ = on;
        caretRect_ = want;
        if (wasOn) Upload(before.x, before.y, before.w, before.h);
        if (on) Upload(want.x, want.y, want.w, want.h);
        renderPending_ = true;
    }

    void Render() {
        renderPending_ = false;
        lastRender_ = Now();
        if (!renderer_ || !texture_) return;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        Viewport v = Fit(w, h);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{v.x, v.y, textureWidth_ * v.scale, textureHeight_ * v.scale};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

    // A point of the window (in points) as a client point; false outside the picture.
    bool ToClient(int wx, int wy, int* x, int* y) const {
        Viewport v = ViewportInPoints();
        int px = wx - v.x, py = wy - v.y;
        if (px < 0 || py < 0) return false;
        *x = px / v.scale;
        *y = py / v.scale;
        return *x < textureWidth_ && *y < textureHeight_;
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
            if (placeWhenExposed_ && !fullScreen_) PlaceSdlWindow(main);  // the frame of the window manager is known now
            placeWhenExposed_ = false;
            Render();
            InvalidateWindow(main);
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

    uint64_t start_;
    bool video_ = false;
    bool videoFailed_ = false;
    bool eventWait_ = true;
    bool fullScreen_ = false;
    bool inside_ = false;
    bool leftAlt_ = false;
    bool renderPending_ = false;
    bool placeWhenExposed_ = false;
    bool caretDrawn_ = false;  // the caret is inverted into the texture at caretRect_
    SDL_Rect caretRect_{};
    std::vector<uint32_t> caretPixels_;
    uint32_t lastRender_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform::detail
