// A headless fixture for the platform tests: a fresh backend, a main window
// whose procedure records what it is sent, and a pump that drains the queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace platform_test {

struct Seen {
    platform::WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t time;
};

// A shown main window of the class (registered already) with a 640 × 480 client area and a frame.
platform::WindowHandle ShowFramedMain(const char* className);

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window (640 × 480 client, framed) of class "TestMain".
    platform::WindowHandle MakeMain();

    // Takes and dispatches messages while PeekMessage gives them; returns what the procedures saw.
    std::vector<Seen> Drain();
    // Only the messages among `seen` of this number.
    static std::vector<Seen> Only(const std::vector<Seen>& seen, uint32_t message);

public:
    static std::vector<Seen>& Log();
    // The answer the procedure gives to WM_QUERYOPEN.
    static intptr_t& QueryOpenAnswer();
};

}  // namespace platform_test
