// The single-instance lock across processes, and sound streams on the virtual clock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/headless.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "tests/platform/platform_fixture.h"

namespace {
using namespace platform;

// Covers what needs a real process or the real backend: the instance lock between processes, sound
// queues on the virtual clock, and SDL on its offscreen driver. The lock tests fork, and pipes
// keep the two sides in step, with the child reporting its findings through its exit code. The SDL
// part starts this program again with the headless backend off, and the SdlSmokeChild tests run
// there and skip elsewhere. Those tests push SDL events or pictures in, pump messages for a short
// while, and then look at the messages and screen pixels that come out.
TEST(InstanceLock, SecondProcessFailsAndAsksTheFirstToComeForward) {
    char folder[] = "/tmp/orvane-lock-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The first pipe tells the parent that the child has the lock, the second tells the child that
    // the parent has tried for it. Without them either side could run ahead and the result would
    // depend on timing.
    int locked[2], tried[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(tried), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the first copy: holds the lock, then reports whether it was asked forward
        char b = 0;
        bool got = detail::AcquireLockIn(folder, "Orvane3");
        // Asked before the parent may try, so a yes here would be a request that nobody made.
        bool askedEarly = detail::PollInstanceRequests();
        if (write(locked[1], "x", 1) != 1 || read(tried[0], &b, 1) != 1) _exit(4);
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // program, and no further test runs in it.
        _exit(!got ? 2 : askedEarly ? 3 : detail::PollInstanceRequests() ? 0 : 1);
    }
    char b = 0;
    ASSERT_EQ(read(locked[0], &b, 1), 1);
    // The failed attempt is itself the request: nothing else is sent before the child looks again.
    EXPECT_FALSE(detail::AcquireLockIn(folder, "Orvane3"));
    ASSERT_EQ(write(tried[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not asked forward, 2: no lock, 3: asked before any second start";
    // The holder has ended: the lock is free again.
    EXPECT_TRUE(detail::AcquireLockIn(folder, "Orvane3"));
    detail::ReleaseInstanceLock();
    for (int fd : {locked[0], locked[1], tried[0], tried[1]}) close(fd);
    std::system((std::string("rm -rf ") + folder).c_str());
}

// At file scope because the knock handler is a plain function without arguments and has no other
// way to reach the pipe.
int knockPipe[2];
void NoteKnock() { [[maybe_unused]] ssize_t n = write(knockPipe[1], "k", 1); }

// With a knock handler a thread hears later starts: the handler runs at a
// knock, with no polling by the program, and the request is reported once.
TEST(InstanceLock, AKnockWakesTheHandlerWithoutPolling) {
    char folder[] = "/tmp/orvane-knock-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(knockPipe), 0);
    pid_t child = fork();  // the watcher lasts as long as its process
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!detail::AcquireLockIn(folder, "Orvane3")) _exit(2);
        // Set once the lock is held. From here on the handler is called without the program
        // asking.
        detail::SetInstanceKnockHandler(NoteKnock);
        if (detail::PollInstanceRequests()) _exit(3);
        if (write(locked[1], "x", 1) != 1) _exit(4);
        pollfd knocked{knockPipe[0], POLLIN, 0};
        // Waits on the pipe that the handler writes to, for ten seconds at most, so that a lost
        // knock ends as code 1 and not as a hanging test.
        if (poll(&knocked, 1, 10000) != 1) _exit(1);
        // The first call must report the request and the second must not, as reporting uses it up.
        // The order of evaluation of && makes this reliable.
        _exit(detail::PollInstanceRequests() && !detail::PollInstanceRequests() ? 0 : 5);
    }
    char b = 0;
    ASSERT_EQ(read(locked[0], &b, 1), 1);
    EXPECT_FALSE(detail::AcquireLockIn(folder, "Orvane3"));  // knocks; the holder hanging up is no signal here
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no knock heard, 3: asked early, 5: not reported exactly once";
    for (int fd : {locked[0], locked[1], knockPipe[0], knockPipe[1]}) close(fd);
    std::system((std::string("rm -rf ") + folder).c_str());
}

TEST(InstanceLock, StaleFilesOfACrashedRunDoNotStopTheNextStart) {
    char folder[] = "/tmp/orvane-stale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string base = std::string(folder) + "/Orvane3";
    // A crashed copy leaves its lock file and a socket file that nobody listens on.
    std::ofstream(base + ".lock") << "x";
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s.sock", base.c_str());
    // bind creates the socket file and close does not remove it. A new bind to the same path would
    // fail as long as the old file is there, so the start has to clear it away.
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);

    ASSERT_TRUE(detail::AcquireLockIn(folder, "Orvane3"));
    EXPECT_FALSE(detail::PollInstanceRequests());
    int later = socket(AF_UNIX, SOCK_STREAM, 0);  // a later start knocks
    // The same address as the stale socket: connecting works now because the new holder listens
    // there.
    EXPECT_EQ(connect(later, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closed at once and without sending a byte, so the connection alone must count as the
    // request, even after the other end has gone.
    close(later);
    EXPECT_TRUE(detail::PollInstanceRequests());
    detail::ReleaseInstanceLock();
    EXPECT_NE(access((base + ".sock").c_str(), F_OK), 0);  // removed with the lock
    std::system((std::string("rm -rf ") + folder).c_str());
}

// Counted in PlainProc and read at the end of the next test, to show that the window was asked
// before it was restored.
int queryOpenAsked = 0;

intptr_t PlainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    if (m == WM_QUERYOPEN) ++queryOpenAsked;
    return DefWindowProc(w, m, wp, lp);
}

TEST(InstanceLock, ASecondStartRestoresAndRaisesTheMinimisedMainWindow) {
    headless::Reset();
    char folder[] = "/tmp/orvane-raise-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    pid_t child = fork();  // before the lock is taken, so the child starts as a fresh copy would
    ASSERT_GE(child, 0);
    if (child == 0) {
        char b = 0;
        if (read(held[0], &b, 1) != 1) _exit(4);
        // Here the parent is the first copy and the child the second, so getting the lock is the
        // failure.
        _exit(detail::AcquireLockIn(folder, "Orvane3") ? 1 : 0);
    }
    ASSERT_TRUE(detail::AcquireLockIn(folder, "Orvane3"));
    RegisterWindowClass("Raise", PlainProc);
    WindowHandle main = CreateTopWindow("Raise", "", 0, 0, 646, 505);
    ShowWindow(main, SW_MINIMIZE);
    // The child is let go after the window exists and is minimised. An earlier request would find
    // nothing to restore.
    ASSERT_EQ(write(held[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(held[0]);
    close(held[1]);
    // The request has been made by now, as the child has ended, but the window changes no earlier
    // than the next look at the message queue.
    EXPECT_TRUE(IsMinimized(main));
    Message m;
    PeekMessage(&m);  // the pump hears the request
    EXPECT_FALSE(IsMinimized(main));
    EXPECT_EQ(queryOpenAsked, 1);  // the window may still refuse, as a restore by the user
    detail::ReleaseInstanceLock();
    headless::Reset();
    std::system((std::string("rm -rf ") + folder).c_str());
}

TEST(HeadlessAudio, StreamsDrainAtTheirRateWhileTheClockMoves) {
    headless::Reset();
    AudioStream s = OpenAudioStream(22050, 1);
    ASSERT_NE(s, nullptr);
    std::vector<int16_t> second(22050, 100);
    ASSERT_TRUE(QueueAudio(s, second.data(), second.size() * 2));
    // 22050 mono samples of two bytes are one second of sound.
    EXPECT_EQ(QueuedAudioBytes(s), 44100u);
    headless::AdvanceClock(500);
    EXPECT_EQ(QueuedAudioBytes(s), 22050u);  // 11025 frames played
    PauseAudio(s, true);
    headless::AdvanceClock(1000);
    // A paused stream keeps its bytes however far the clock moves.
    EXPECT_EQ(QueuedAudioBytes(s), 22050u);
    PauseAudio(s, false);
    // The remaining 22050 bytes last 500 ms, so the stream stands empty for the other 1500 ms.
    headless::AdvanceClock(2000);
    EXPECT_EQ(QueuedAudioBytes(s), 0u);
    // Time spent empty is not banked against later data.
    ASSERT_TRUE(QueueAudio(s, second.data(), 4410));
    // The 4410 bytes are 100 ms of sound. Had the empty time been counted, they would be gone
    // already.
    EXPECT_EQ(QueuedAudioBytes(s), 4410u);
    ClearAudio(s);
    EXPECT_EQ(QueuedAudioBytes(s), 0u);
    CloseAudioStream(s);
    // A rate of 0 and three channels are refused with a null stream.
    EXPECT_EQ(OpenAudioStream(0, 2), nullptr);
    EXPECT_EQ(OpenAudioStream(44100, 3), nullptr);
}

// The real backend on SDL's offscreen driver, in a fresh process of this program.
TEST(SdlSmoke, RealBackendOpensPresentsAndSwitchesFullScreen) {
    if (std::getenv("ORVANE3_SDL_SMOKE_CHILD")) GTEST_SKIP() << "the child runs the other test";
    // The variables go before the command, so they hold for the child alone. The parent's process
    // id in the path makes the child the same program.
    std::string command =
        "ORVANE3_HEADLESS=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 ORVANE3_SDL_SMOKE_CHILD=1 /proc/" +
        std::to_string(getpid()) + "/exe --gtest_filter=SdlSmokeChild.* > /dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // The child uses 77 to say that there is no video to test with, which is a skip here and not a
    // failure.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "SDL offers no offscreen video here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

intptr_t SmokeProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

TEST(SdlSmokeChild, Run) {
    if (!std::getenv("ORVANE3_SDL_SMOKE_CHILD")) GTEST_SKIP() << "runs only inside SdlSmoke";
    ASSERT_FALSE(IsHeadless());
    DisplayMode desktop;
    // Leaves directly with 77, since a failed or skipped test in the child could not hand that
    // code to the parent.
    if (!EnumDisplayMode(0, &desktop) || desktop.width <= 0) std::_Exit(77);
    ASSERT_TRUE(RegisterWindowClass("Smoke", SmokeProc));
    WindowHandle main = platform_test::ShowFramedMain("Smoke");
    if (!main) std::_Exit(77);
    std::vector<uint8_t> pixels(640 * 480, 3);
    ColorEntry table[256] = {};
    PresentIndexed(main, pixels.data(), 640, 640, 480, 0, 0, 640, 480, table);
    uint32_t start = GetTickCount();
    Message m;
    // Pumps for about 20 ms. The difference is taken as a signed number, so the loop also ends
    // properly when the tick counter wraps round to zero.
    while (int32_t(GetTickCount() - start) < 20)
        if (PeekMessage(&m)) DispatchMessage(m);
    bool offered = false;
    // Goes through the modes until the call reports no more. `desktop` is overwritten on the way
    // and is not the desktop's mode afterwards.
    for (int i = 0; EnumDisplayMode(i, &desktop); ++i) offered |= desktop.width == 640 && desktop.height == 480;
    ASSERT_TRUE(offered);
    ASSERT_TRUE(ChangeDisplayMode({640, 480, GetCurrentDisplayMode().bitsPerPixel}));
    PresentIndexed(main, pixels.data(), 640, 640, 480, 0, 0, 640, 480, table);
    EXPECT_EQ(GetCurrentDisplayMode().width, 640);
    DestroyWindow(main);
}

}  // namespace

namespace {

// Holds what SdlEventProc receives, across the whole test. It grows until it is cleared, so a
// later check has to clear it first.
std::vector<Message>& SdlSeen() {
    static std::vector<Message> seen;
    return seen;
}

intptr_t SdlEventProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    SdlSeen().push_back({w, m, wp, lp, 0});
    // The close message is recorded but not passed on, because its default handling would destroy
    // the window that the rest of the test needs.
    return m == WM_CLOSE ? 0 : DefWindowProc(w, m, wp, lp);
}

// Fills in just the type and the key, so the modifier field stays zero and Alt is known from its
// own key event.
void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most one byte less than the field is copied. The event starts as zeros, so a text that is
    // cut still ends with one.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// SDL events as the window system would give them, through the real backend.
TEST(SdlSmokeChild, EventsBecomeMessages) {
    if (!std::getenv("ORVANE3_SDL_SMOKE_CHILD")) GTEST_SKIP() << "runs only inside SdlSmoke";
    DisplayMode desktop;
    ASSERT_TRUE(EnumDisplayMode(0, &desktop));
    ASSERT_TRUE(ChangeDisplayMode(desktop));  // windowed, the picture at scale 1
    ASSERT_TRUE(RegisterWindowClass("SdlEvents", SdlEventProc));
    WindowHandle main = platform_test::ShowFramedMain("SdlEvents");
    ASSERT_NE(main, nullptr);
    StartTextInput(main);
    PushKey(SDLK_LALT, true);
    PushText("x");  // alt+X is the quit key, not typing
    PushKey(SDLK_LALT, false);
    // The key must give a key-down message but no character, or typed letters would arrive twice,
    // once from the key and once as text.
    PushKey(SDLK_a, true);  // with text input on, the character comes as text
    PushText(reinterpret_cast<const char*>(u8"武"));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    SDL_PushEvent(&motion);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    uint32_t start = GetTickCount();
    Message m;
    while (int32_t(GetTickCount() - start) < 20)
        if (PeekMessage(&m)) DispatchMessage(m);
    StopTextInput(main);

    std::string chars;
    bool altDown = false, aDown = false, moved = false, closed = false;
    for (const Message& s : SdlSeen()) {
        // Each character message carries one byte, so a Chinese character comes as two of them and
        // the string is put together here.
        if (s.message == WM_CHAR) chars.push_back(char(s.wParam));
        altDown |= s.message == WM_SYSKEYDOWN && s.wParam == uintptr_t(VK_MENU);
        aDown |= s.message == WM_KEYDOWN && s.wParam == 'A';
        moved |= s.message == WM_MOUSEMOVE && PointLParamX(s.lParam) == 100 && PointLParamY(s.lParam) == 50;
        closed |= s.message == WM_CLOSE;
    }
    EXPECT_EQ(chars, "武");  // two GBK bytes, no 'x', no 'a'
    EXPECT_TRUE(altDown);
    EXPECT_TRUE(aDown);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(IsWindow(main));

    // Full screen: the picture scaled and centred on the desktop, the mouse mapped back.
    ASSERT_TRUE(ChangeDisplayMode({640, 480, desktop.bitsPerPixel}));
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    // The largest whole factor that fits both ways, and at least 1. A 1920x1080 desktop gives
    // min(3, 2) = 2, so the picture is 1280x960 with its corner at (320, 60).
    int scale = std::max(1, std::min(bounds.w / 640, bounds.h / 480));
    int left = (bounds.w - 640 * scale) / 2, top = (bounds.h - 480 * scale) / 2;
    // With scale 2 and left 320 this is 320 + 200 + 1 = 521, and (521 - 320) / 2 rounds down to
    // 100. An error of one pixel in the mapping would show here.
    motion.motion.x = left + 100 * scale + scale - 1;  // the last screen pixel of client pixel (100, 50)
    motion.motion.y = top + 50 * scale;
    SDL_PushEvent(&motion);
    // Needed because the windowed part already recorded a move to (100, 50), which would satisfy
    // the check below by itself.
    SdlSeen().clear();
    start = GetTickCount();
    while (int32_t(GetTickCount() - start) < 20)
        if (PeekMessage(&m)) DispatchMessage(m);
    moved = false;
    for (const Message& s : SdlSeen())
        moved |= s.message == WM_MOUSEMOVE && PointLParamX(s.lParam) == 100 && PointLParamY(s.lParam) == 50;
    EXPECT_TRUE(moved) << "display " << bounds.w << "x" << bounds.h;

    // What shows: the picture at (left, top), black around it, nothing of the window's old place.
    std::vector<uint8_t> pixels(640 * 480, 3);
    ColorEntry table[256] = {};
    // Every pixel has index 3, so the whole picture has this one colour, 0xC86432 when packed as
    // red, green and blue. The other entries are black.
    table[3] = {200, 100, 50};
    PresentIndexed(main, pixels.data(), 640, 640, 480, 0, 0, 640, 480, table);
    start = GetTickCount();
    while (int32_t(GetTickCount() - start) < 20)
        if (PeekMessage(&m)) DispatchMessage(m);
    SDL_Window* shown = nullptr;
    // The window handle in use here is the platform's and not SDL's, so the SDL window is found by
    // trying its small numeric ids from 1 upwards.
    for (Uint32 id = 1; id < 16 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    SDL_Surface* screen = SDL_GetWindowSurface(shown);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, bounds.w);
    auto colourAt = [screen](int x, int y) {
        Uint32 value = 0;
        // Rows are stepped by the pitch, as they may be longer than the visible width. The four
        // bytes per pixel are asserted before the first call.
        std::memcpy(&value, static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(value, screen->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    ASSERT_EQ(screen->format->BytesPerPixel, 4);
    EXPECT_EQ(colourAt(left, top), 0xC86432);
    // With the check above this pins two opposite corners, so both the place and the scale of the
    // picture must be right.
    EXPECT_EQ(colourAt(left + 640 * scale - 1, top + 480 * scale - 1), 0xC86432);
    EXPECT_EQ(colourAt(0, 0), 0);
    // The border is looked at where there is one. With left 0 the pixel beside the picture would
    // lie outside the surface.
    if (left > 0) {
        EXPECT_EQ(colourAt(left - 1, top), 0);
    }
    if (top > 0) {
        EXPECT_EQ(colourAt(left, top - 1), 0);
    }
    EXPECT_EQ(colourAt(bounds.w - 1, bounds.h - 1), 0);
    // Goes back to the desktop's mode before the window is destroyed, so that full screen does not
    // outlast the test.
    ASSERT_TRUE(ChangeDisplayMode(desktop));
    DestroyWindow(main);
}

}  // namespace
