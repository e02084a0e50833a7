/*
 * Plays one video with timed subtitles in a child window that covers the parent's client area. The
 * constructor makes the player library.current, which is how the window procedure finds it; Start
 * reads the script, lays out, creates the window and opens the device, and RunLoop then pumps
 * messages until ended_ is set. Timer ticks set the current time and invalidate the window, and
 * the next paint draws that moment. Start has to run before RunLoop; if the window or the video
 * fails there, ended_ is already set and the loop returns at once.
 */
#include "movie/movie_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "movie/error_box.h"
#include "movie/script_coder.h"
#include "movie/vidlune.h"

namespace {

MovieLibraryState library;
bool classRegistered = false;

intptr_t MovieWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Messages are routed by the current player and not by window handle; with no player alive the
    // default handling applies.
    if (MoviePlayer* player = library.current) return player->WindowProc(message, wParam, lParam);
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// A display rect laid out around the text point (X, Y).
PixelRect LayOutRect(const DisplayRect& r, int X, int Y, int windowWidth, int windowHeight) {
    PixelRect out;
    out.left = r.left + X;
    out.top = r.top + Y;
    // A width of 0 reaches to the window's right edge: left 20, X 320 and a 640 window give 340 to
    // 640, while width 200 would give 340 to 540.
    out.right = r.width != 0 ? out.left + r.width : windowWidth;
    out.bottom = r.height != 0 ? out.top + r.height : windowHeight;
    return out;
}

}  // namespace

MovieLibraryState& TheMovieLibrary() { return library; }

MoviePlayer::MoviePlayer(platform::WindowHandle parent, void* instance, const char* moviePath, const char* scriptPath,
                         int skippable, int lock)
    : parent_(parent),
      instance_(instance),
      moviePath_(moviePath),
      scriptPath_(scriptPath),
      skippable_(skippable),
      lock_(lock),
      previous_(library.current) {
    // previous_ took the old value in the initializer list, so a playback started inside another
    // can hand it back.
    library.current = this;
}

MoviePlayer::~MoviePlayer() {
    ResetFirstErrorBox();
    StopDevice();
    if (movieWindow_ && platform::IsWindow(movieWindow_)) {
        // Set before the window goes, so a WM_DESTROY arriving here does not run End.
        ended_ = 1;
        platform::DestroyWindow(movieWindow_);
    }
    renderer_.Release();
    if (library.current == this) library.current = previous_;
}

void MoviePlayer::Start() {
    // Stored after Read was given settings_, so this result has the last word on subtitlesOn.
    settings_.subtitlesOn = LoadSubtitleScript();

    // The platform has neither instance handles nor class and frame styles:
    // the lock is kept by the message loop, which holds back the parent's
    // close while it runs, and the parent's frame stays as it is.
    (void)instance_;

    // The class stays registered from one playback to the next (the platform
    // keeps classes for the process); a name taken by anyone else fails.
    bool classReady = platform::RegisterWindowClass(kMovieWindowClass, MovieWindowProc) || classRegistered;
    classRegistered = classReady;
    if (!classReady) ShowFirstErrorBox(parent_, "Failed to initialize.");

    // Needs the script's settings, and supplies the size and rects used for the window and the
    // renderer below.
    LayOut();
    movieWindow_ = classReady
                       ? platform::CreateChildWindow(parent_, kMovieWindowClass, 0, 0, windowWidth_, windowHeight_)
                       : nullptr;
    if (!movieWindow_) {
        ShowFirstErrorBox(parent_, "Failed to create a window.");
        // Nothing could end this playback: it ends at once.
        ended_ = 1;
        return;
    }
    platform::ShowWindow(movieWindow_, platform::SW_HIDE);
    device_.window = movieWindow_;

    renderer_.CreateFont(settings_);
    renderer_.Setup(windowWidth_, windowHeight_, settings_, rect1_, rect2_);

    if (!OpenDevice()) {
        // The file could not be opened: no video and no timer would end it.
        End(0);
        return;
    }
    // Sent rather than posted, so the first picture is drawn before the window is shown.
    platform::SendMessage(movieWindow_, platform::WM_PAINT, 0, 0);
    platform::ShowWindow(movieWindow_, platform::SW_SHOW);
}

int MoviePlayer::LoadSubtitleScript() {
    if (!scriptPath_) return 0;
    struct stat info {};
    if (stat(scriptPath_, &info) != 0) {
        ShowFirstErrorBox(parent_, "Failed to open the subtitles' file.");
        return 0;
    }
    // O_EXCL makes an existing file of this name an error instead of overwriting it. The new empty
    // file is closed and then filled by Decode through its path.
    int fd = open(kMovieTempFile, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        ShowFirstErrorBox(nullptr, "Temporary file \"MovTemp0\" has already existed.");
        return 0;
    }
    close(fd);
    int ok = ScriptCoder::Decode(scriptPath_, kMovieTempFile);
    if (ok == 1) script_.Read(kMovieTempFile, &settings_, parent_);
    // Removed after a failed decoding too; a leftover file would stop the subtitles of the next
    // playback.
    std::remove(kMovieTempFile);
    return ok == 1 ? 1 : 0;
}

void MoviePlayer::LayOut() {
    MovieSettings& s = settings_;
    if (s.areaWidth < 256) s.areaWidth = 640;
    if (s.areaHeight <= 0) s.areaHeight = 480;

    int clientWidth = 0, clientHeight = 0;
    platform::GetClientSize(parent_, &clientWidth, &clientHeight);
    if (s.areaWidth > clientWidth || s.areaHeight > clientHeight) {
        int x = 0, y = 0, outerWidth = 0, outerHeight = 0;
        platform::GetWindowPlacement(parent_, &x, &y, &outerWidth, &outerHeight);
        // Outer minus client size is the frame: a 640×480 client in a 656×519 window, asked for
        // 800×600, becomes 816×639.
        platform::SetWindowPlacement(parent_, x, y, s.areaWidth + outerWidth - clientWidth,
                                     s.areaHeight + outerHeight - clientHeight);
        // The movie window covers the client area the parent really got: the
        // window system may bound a window's size.
        platform::GetClientSize(parent_, &clientWidth, &clientHeight);
    }
    windowWidth_ = clientWidth;
    windowHeight_ = clientHeight;
    areaX_ = (windowWidth_ - s.areaWidth) / 2;
    areaY_ = (windowHeight_ - s.areaHeight) / 2;

    // −1 asks for the middle of the window. The resolved point is written back, so the settings
    // hold real coordinates from here on.
    if (s.textX == -1) s.textX = windowWidth_ / 2;
    if (s.textY == -1) s.textY = windowHeight_ / 2;
    const int X = s.textX, Y = s.textY;
    rect1_ = LayOutRect(s.rect1, X, Y, windowWidth_, windowHeight_);
    if (s.rect2.width == kDisplayRectAbsent)
        rect2_ = {s.rect2.left + X, s.rect2.top + Y, X, Y};
    else
        rect2_ = LayOutRect(s.rect2, X, Y, windowWidth_, windowHeight_);
}

bool MoviePlayer::OpenDevice() {
    uint32_t driver = 0;
    uint32_t code = platform::OpenVideoDriver(&driver);
    // A driver failure is reported but does not stop the opening below; skipCode silences one
    // chosen code.
    if (code != 0 && code != library.skipCode) {
        char text[129];
        if (platform::VideoErrorText(code, text, sizeof text))
            ShowErrorBox(movieWindow_, text, "Failed to open the AVI's driver.");
        else
            ShowFirstErrorBox(movieWindow_, "Failed to open the AVI's driver.");
    }

    // Without a movie path the timer still runs, so the subtitles play alone until a skip or a
    // close ends them.
    if (moviePath_) {
        if (device_.open) StopDevice();
        platform::Video video = nullptr;
        if (platform::OpenVideo(moviePath_, movieWindow_, &video) != 0) {
            ShowFirstErrorBox(movieWindow_, "Failed to try to open an AVI's file.");
            return false;
        }
        device_.video = video;
        device_.open = 1;

        int clientWidth = 0, clientHeight = 0, videoWidth = 0, videoHeight = 0;
        platform::GetClientSize(movieWindow_, &clientWidth, &clientHeight);
        platform::GetVideoSize(video, &videoWidth, &videoHeight);
        // Centred, then shifted by the settings: an 800 client, a 640 video and a shift of 10 give
        // x = 90.
        const int x = settings_.videoDx + (clientWidth - videoWidth) / 2;
        const int y = settings_.videoDy + (clientHeight - videoHeight) / 2;
        device_.videoRect = {x, y, x + videoWidth, y + videoHeight};
        platform::PlaceVideo(video, x, y, videoWidth, videoHeight);
        device_.playing = 1;
        platform::PlayVideo(video, movieWindow_);
    }

    // Taken after the video is started, as subtitle times count from here.
    device_.startTick = platform::GetTickCount();
    device_.currentTime = 0;
    platform::SetTimer(movieWindow_, MOVIE_TIMER_ID, kMovieTimerPeriod);
    device_.timerRunning = 1;
    return true;
}

// Can run twice, from End and again from the destructor, because the flags are cleared once their
// part is stopped. KillTimer needs movieWindow_, so this has to come before that handle is
// cleared.
void MoviePlayer::StopDevice() {
    if (device_.timerRunning && movieWindow_) platform::KillTimer(movieWindow_, MOVIE_TIMER_ID);
    device_.timerRunning = 0;
    if (device_.open) {
        platform::CloseVideo(device_.video);
        device_.video = nullptr;
        device_.playing = 0;
        device_.open = 0;
    }
    if (uint32_t driver = platform::GetVideoDriverId()) platform::CloseVideoDriver(driver);
}

void MoviePlayer::End(int success) {
    if (movieWindow_) platform::ShowWindow(movieWindow_, platform::SW_HIDE);
    StopDevice();
    result_ = success;
    // ended_ and the cleared handles come before DestroyWindow, so a WM_DESTROY it causes does not
    // enter End again and the destructor does not destroy the window twice.
    ended_ = 1;
    if (movieWindow_) {
        platform::WindowHandle window = movieWindow_;
        movieWindow_ = nullptr;
        device_.window = nullptr;
        platform::DestroyWindow(window);
    }
}

void MoviePlayer::TimerTick() {
    // 3450 ms give 34. The unsigned subtraction stays right when the tick counter wraps.
    uint32_t tenths = (platform::GetTickCount() - device_.startTick) / 100u;
    if (tenths >= kMovieTimeLimit) {
        ShowFirstErrorBox(movieWindow_, "Out of movie count.");
        tenths = 0;
    }
    device_.currentTime = int(tenths);
    platform::InvalidateWindow(movieWindow_);
}

void MoviePlayer::RealizePalette() {
    if (device_.open) platform::RealizeVideoPalette(device_.video);
}

void MoviePlayer::Paint() {
    if (!movieWindow_) return;
    if (library.realizeOnPaint == 1) RealizePalette();
    const PixelRect* video = device_.open ? &device_.videoRect : nullptr;
    if (erasePending_) {
        // The window's background, once, under everything else.
        erasePending_ = false;
        // One row of pixels stretched over the full height, which saves a window-sized buffer.
        std::vector<uint32_t> fill(size_t(windowWidth_), ColorToPixel(settings_.windowBackgroundColor));
        platform::PresentRgb(movieWindow_, fill.data(), 0, windowWidth_, 1, 0, 0, windowWidth_, windowHeight_);
    }
    renderer_.Paint(movieWindow_, settings_, device_.currentTime, windowWidth_, windowHeight_, areaX_, areaY_,
                    script_.Messages(), video);
}

intptr_t MoviePlayer::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::WindowHandle window = movieWindow_;
    switch (message) {
    case platform::WM_PAINT:
        Paint();
        return 0;
    case platform::WM_TIMER:
        TimerTick();
        break;
    case platform::WM_KEYDOWN:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
        // Result 0 marks a playback cut short; 1 comes from the notice that the video played
        // through.
        if (skippable_ == 1 && !ended_) End(0);
        break;
    case platform::MM_MCINOTIFY:
        if (wParam == platform::MCI_NOTIFY_SUCCESSFUL && !ended_) End(1);
        return 0;
    case MOVIE_CLOSE_MESSAGE:
        // Unlike a key or click, this ends the movie even when skippable_ is off.
        if (!ended_) End(0);
        break;
    case platform::WM_DESTROY:
        if (!ended_) End(0);
        break;
    default:
        break;
    }
    return window ? platform::DefWindowProc(window, message, wParam, lParam) : 0;
}

int MoviePlayer::RunLoop() {
    const int wasPlaying = library.playing;  // 0 unless a playback was started inside another
    library.playing = 1;
    platform::Message message;
    bool closeAsked = false;
    while (!ended_) {
        if (!platform::GetMessage(&message)) break;
        const uint32_t m = message.message;
        if (m == platform::WM_KEYDOWN || m == platform::WM_LBUTTONDOWN || m == platform::WM_RBUTTONDOWN) {
            // A key or click taken by this loop is passed on as a click, so the movie can be
            // skipped while the parent has the focus. The message itself is dispatched as well;
            // the ended_ check keeps End from running twice.
            if (movieWindow_) platform::SendMessage(movieWindow_, platform::WM_LBUTTONDOWN, 0, 0);
        }
        // While locked the parent cannot be closed: the close is asked again when the movie ends.
        if (lock_ == 1 && m == platform::WM_CLOSE && message.window == parent_) {
            closeAsked = true;
            continue;
        }
        platform::TranslateMessage(message);
        platform::DispatchMessage(message);
    }
    library.playing = wasPlaying;
    // Posted after the loop, so this loop does not hold it back again.
    if (closeAsked) platform::PostMessage(parent_, platform::WM_CLOSE, 0, 0);
    return result_;
}
