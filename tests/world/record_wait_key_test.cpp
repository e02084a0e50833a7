/*
 * Checks what makes WaitKey return and what it leaves behind: input comes either straight into the
 * host's queues or from a timed script, and the queues, the mouse state and the tick count are
 * read once the wait is over.
 */
#include <gtest/gtest.h>

#include "tests/engine/host_window_fixture.h"
#include "world/record.h"

namespace {

using WaitKeyTest = engine_io_test::HostWindowTest;

TEST_F(WaitKeyTest, AKeyEndsTheWaitAndEverythingPendingIsDropped) {
    host->PushKey(0x41);
    host->PushKey(0x42);
    host->PushChar('a');
    WaitKey();
    uint16_t code = 0;
    uint8_t byte = 0;
    EXPECT_FALSE(host->PopKey(&code));
    EXPECT_FALSE(host->PopChar(&byte));
}

TEST_F(WaitKeyTest, AClickEndsTheWaitOnceTheButtonIsReleased) {
    Script("wait 50\npress 10 10\nwait 30\nrelease\n");
    const uint32_t start = platform::GetTickCount();
    WaitKey();
    // The press comes at 50 and the release 30 later, so returning on the press would fall short
    // of 80.
    EXPECT_GE(platform::GetTickCount() - start, 80u);
    EXPECT_EQ(host->Mouse().left, 0);
    EXPECT_EQ(host->Mouse().moved, 0);
}

TEST_F(WaitKeyTest, AScriptedKeyEndsTheWait) {
    Script("wait 200\nkey 0x0D\n");
    const uint32_t start = platform::GetTickCount();
    WaitKey();
    EXPECT_GE(platform::GetTickCount() - start, 200u);
    uint16_t code = 0;
    EXPECT_FALSE(host->PopKey(&code));
}

}  // namespace
