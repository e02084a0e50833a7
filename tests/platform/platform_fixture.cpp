/*
 * Records what the test windows are sent, so that tests can compare message sequences.
 * RecordingProc adds each message to a log shared by all windows and tests; SetUp empties it and
 * registers the classes, and Drain returns the part that grew while it pumped. The headless
 * backend is reset before and after each test.
 */
#include "tests/platform/platform_fixture.h"

namespace platform_test {
using namespace platform;

namespace {

// Logs before answering, so messages sent while DefWindowProc runs come after the one that caused
// them.
intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PlatformTest::Log().push_back({window, message, wParam, lParam, GetTickCount()});
    if (message == WM_QUERYOPEN) return PlatformTest::QueryOpenAnswer();
    if (message == WM_CLOSE) return 0;  // the program decides; nothing is destroyed here
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::vector<Seen>& PlatformTest::Log() {
    static std::vector<Seen> log;
    return log;
}

intptr_t& PlatformTest::QueryOpenAnswer() {
    static intptr_t answer = 1;
    return answer;
}

void PlatformTest::SetUp() {
    ASSERT_TRUE(IsHeadless()) << "the platform tests run with ORVANE3_HEADLESS=1";
    headless::Reset();
    Log().clear();
    QueryOpenAnswer() = 1;
    RegisterWindowClass("TestMain", RecordingProc);
    RegisterWindowClass("TestChild", RecordingProc);
}

void PlatformTest::TearDown() { headless::Reset(); }

WindowHandle ShowFramedMain(const char* className) {
    int w = 0, h = 0;
    AdjustWindowSize(640, 480, true, false, &w, &h);
    WindowHandle main = CreateTopWindow(className, className, CW_USEDEFAULT, CW_USEDEFAULT, w, h);
    if (main) ShowWindow(main, SW_SHOW);
    return main;
}

WindowHandle PlatformTest::MakeMain() {
    WindowHandle main = ShowFramedMain("TestMain");
    Drain();
    // Drops the messages of creation and showing, so a test's log starts with its own actions.
    Log().clear();
    return main;
}

std::vector<Seen> PlatformTest::Drain() {
    // An index, because dispatching appends to the log and may move its storage, which would
    // invalidate an iterator.
    size_t from = Log().size();
    Message m;
    while (PeekMessage(&m)) DispatchMessage(m);
    return std::vector<Seen>(Log().begin() + ptrdiff_t(from), Log().end());
}

std::vector<Seen> PlatformTest::Only(const std::vector<Seen>& seen, uint32_t message) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.message == message) out.push_back(s);
    return out;
}

}  // namespace platform_test
