/*
 * Covers the main window's messages, the full-screen flag in its settings file, and the small
 * shell helpers. The window tests create the window with InitInstance on a headless 1024×768
 * desktop, send it messages, menu commands or scripted keys, and read back its state and the
 * message boxes it opened. Posted messages take effect only when PumpAll runs, so it stands
 * between many actions and their checks. The help, rank, arithmetic and play-time tests need no
 * window.
 */
#include "shell/main_window.h"
#include "shell/shell_helpers.h"
#include "tests/shell/shell_fixture.h"
#include "world/game_state.h"

namespace {
// Only the address is used, as a distinct non-null instance for InitInstance.
char instanceToken;
}

using SettingsFileTest = ShellTest;

TEST_F(SettingsFileTest, ReadAndRewriteByteOneOnly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> before;  // missing file when `exists` is false
        bool exists;
        uint8_t write;
        int read;
        std::vector<uint8_t> after;
    };
    // Byte 1 is the flag, and the other bytes must survive: writing 0 to {3, 1, 9, 9} gives {3, 0,
    // 9, 9}. A file too short to hold the flag grows to two bytes, with 0 for a first byte that
    // was not there.
    const Case cases[] = {
        {"R8SYS.DAT", {}, false, 1, 0, {}},
        {"R8SYS.DAT", {}, true, 1, 0, {0, 1}},  // short files read as windowed, and are rewritten whole
        {"R8SYS.DAT", {7}, true, 1, 0, {7, 1}},
        {"R8SYS.DAT", {7, 0}, true, 1, 0, {7, 1}},
        {"R8SYS.DAT", {7, 1}, true, 0, 1, {7, 0}},
        {"R8SYS.DAT", {3, 1, 9, 9}, true, 0, 1, {3, 0, 9, 9}},
        {"r8sys.dat", {7, 0}, true, 1, 0, {7, 1}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty folder, since the name is matched in any case and a file left
        // from the case before would be found instead.
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
        if (c.exists) WriteFile(c.name, c.before);
        EXPECT_EQ(ReadFullScreenFlag(), c.read) << c.before.size();
        WriteFullScreenFlag(c.write);
        EXPECT_EQ(std::filesystem::exists(c.name), c.exists);
        if (c.exists) {
            EXPECT_EQ(ReadFile(c.name), c.after) << c.before.size();
        }
        // The count also catches a second file under another case, such as R8SYS.DAT written
        // beside r8sys.dat.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
                  c.exists ? 1 : 0);  // never created, never duplicated
    }
}

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The mode is set before InitInstance, so the window starts at a known depth of 32 bits,
        // which the restore test later departs from.
        platform::headless::SetDesktopMode({1024, 768, 32});
        ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
        window_ = platform::GetMainWindow();
        platform::ShowWindow(window_, platform::SW_SHOW);
    }

    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        // The window procedure's answer comes back directly, without a PumpAll; the WM_QUERYOPEN
        // test depends on that.
        return platform::SendMessage(window_, message, wParam, lParam);
    }

    platform::WindowHandle window_ = nullptr;
};

TEST_F(MainWindowTest, UserMessageShowsByTableIndexOnly) {
    struct Case {
        uintptr_t wParam;
        intptr_t lParam;
        bool minimised;
    };
    // lParam is an index and not a show command: 6 is the value of SW_MINIMIZE, yet it leaves the
    // window as it is. Index 1 minimises, but only with wParam 0.
    for (Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 6, false}, Case{0, -1, false}, Case{0, 4, false}}) {
        // The first case minimises the window, so each case restores it before sending its own
        // message.
        platform::ShowWindow(window_, platform::SW_RESTORE);
        PumpAll();
        Send(platform::WM_USER, c.wParam, c.lParam);
        PumpAll();
        EXPECT_EQ(platform::IsMinimized(window_), c.minimised) << c.wParam << " " << c.lParam;
    }
}

TEST_F(MainWindowTest, ForeignDisplayChangeMinimisesOwnSwitchDoesNot) {
    SwitchToFullScreen(0);
    // The pump delivers whatever the switch has posted, so the window is checked after it has seen
    // its own display change.
    PumpAll();
    EXPECT_FALSE(platform::IsMinimized(window_));
    EXPECT_FALSE(platform::IsWindowFramed(window_));
    RestoreWindowMode(0);
    PumpAll();
    EXPECT_FALSE(platform::IsMinimized(window_));
    EXPECT_TRUE(platform::IsWindowFramed(window_));
    EXPECT_EQ(platform::GetAttachedMenu(window_), 103);

    // No switch of the window's own is under way now, so this change counts as coming from
    // elsewhere. wParam carries the depth and lParam the size.
    Send(platform::WM_DISPLAYCHANGE, 32, platform::MakePointLParam(800, 600));
    EXPECT_TRUE(platform::IsMinimized(window_));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(MainWindowTest, FullScreenNeedsA640By480ModeAtTheStartDepth) {
    StartupDepth = 24;  // the display offers no 640×480 at this depth
    SwitchToFullScreen(1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"无法设定为640×480分辨率。"}));
    EXPECT_TRUE(platform::IsWindowFramed(window_));
    // A failed switch must clear this as well as a completed one.
    EXPECT_EQ(DisplaySwitching, 0);
}

TEST_F(MainWindowTest, RestoreFromMinimisedIsRefusedAfterADepthChange) {
    // For WM_QUERYOPEN a nonzero answer lets a minimised window open and 0 refuses it.
    EXPECT_NE(Send(platform::WM_QUERYOPEN, 0, 0), 0);
    platform::headless::SetDesktopMode({1024, 768, 16});
    EXPECT_EQ(Send(platform::WM_QUERYOPEN, 0, 0), 0);
    PumpAll();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"不设定游戏开始时的色彩模式，\n就无法恢复原尺寸。"}));
}

TEST_F(MainWindowTest, MenuCommands) {
    // Version box.
    EXPECT_EQ(MenuCommand(window_, CMD_VERSION), 0);
    ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
    const auto& box = platform::headless::MessageBoxes()[0];
    EXPECT_EQ(box.caption, "OrvaneⅢ 版本情报");
    // Finding the text at position 0 checks the beginning only; what follows the version line is
    // left open.
    EXPECT_EQ(box.text.rfind("OrvaneⅢ\n版本 1.00\n", 0), 0u);

    // Help commands open nothing.
    for (uintptr_t command : {CMD_HELP_CONTEXT, CMD_HELP_SEARCH, CMD_HELP_CONTENTS, uintptr_t(12345)})
        EXPECT_EQ(Send(platform::WM_COMMAND, command, 0), 0);
    EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);

    // Quit posts a close, which asks the question.
    theApplication.SetCloseCallback(ConfirmQuit);
    // The answer is queued before the command, ready for the moment the question opens during the
    // pump. Answering no is what keeps the window alive for the last check.
    platform::headless::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(MenuCommand(window_, CMD_QUIT), 0);
    PumpAll();
    EXPECT_EQ(BoxTexts().back(), "要退出OrvaneⅢ吗？");
    EXPECT_TRUE(platform::IsWindow(window_));
}

TEST_F(MainWindowTest, AltF4AsksToQuitAlsoWithoutACaption) {
    theApplication.SetCloseCallback(ConfirmQuit);
    struct Case {
        bool fullScreen;
        const char* script;
        bool asks;
    };
    const Case cases[] = {
        {false, "key 0x73 alt", true},
        {true, "key 0x73 alt", true},
        {true, "key 0x73", false},
        {true, "key 0x73 ctrl alt", false},
    };
    for (const Case& c : cases) {
        if (c.fullScreen) SwitchToFullScreen(0);
        // Boxes add up over the cases, so each case counts only those opened after this point.
        size_t boxes = BoxTexts().size();
        // Queued even where no question is expected, so that a box opened by mistake is answered
        // and then shows up in the count.
        platform::headless::QueueMessageBoxAnswer(platform::IDNO);
        ASSERT_TRUE(platform::headless::LoadScript(c.script));
        theApplication.BusyWait(10);
        PumpAll();
        EXPECT_EQ(BoxTexts().size() - boxes, c.asks ? 1u : 0u) << c.script << " full screen " << c.fullScreen;
        if (c.asks) {
            EXPECT_EQ(BoxTexts().back(), "要退出OrvaneⅢ吗？");
        }
        EXPECT_TRUE(platform::IsWindow(window_));
        RestoreWindowMode(0);
    }
}

TEST(HelpContextTest, SubContextOverridesTheContextWhileSet) {
    SetHelpContext(5003);
    // 0xFFFF stands for no sub-context; while it is set, the context itself is the topic.
    EXPECT_EQ(GetHelpSubContext(), 0xFFFFu);
    EXPECT_EQ(HelpTopicForContextCommand(), 5003u);
    SetHelpSubContext(5002);
    EXPECT_EQ(HelpTopicForContextCommand(), 5002u);
    SetHelpSubContext(0xFFFF);
    EXPECT_EQ(HelpTopicForContextCommand(), 5003u);
    SetHelpContext(5000);  // a new context clears the sub-context
    SetHelpSubContext(5001);
    SetHelpContext(5004);
    EXPECT_EQ(HelpTopicForContextCommand(), 5004u);
}

TEST(ShellHelpersTest, RankNamesAreBounded) {
    EXPECT_STREQ(GetRankName(0), "浪人");
    EXPECT_STREQ(GetRankName(8), "大名");
    EXPECT_STREQ(GetRankName(29), "女");
    // Ranks run from 0 to 29. Beyond them the name is an empty string and not null, so a caller
    // can print it without a check.
    for (uint32_t rank : {30u, 255u, 0xFFFFFFFFu}) EXPECT_STREQ(GetRankName(rank), "") << rank;
}

TEST(ShellHelpersTest, PowersYearsAndPanelBytes) {
    EXPECT_EQ(IntPower(7, 0), 1u);
    EXPECT_EQ(IntPower(10, 4), 10000u);
    EXPECT_EQ(IntPower(2, 32), 0u);  // 32-bit unsigned arithmetic
    // The index counts from 1560: 1560 + 38 = 1598.
    EXPECT_EQ(YearFromIndex(38), 1598u);
    EXPECT_EQ(ComputePanelBytes(1, 10), 14u * 48u * 8u);
}

TEST(ShellHelpersTest, PlayTimeCountsAStartedSecondAsAMinute) {
    platform::headless::Reset();
    struct Case {
        uint32_t elapsed;
        uint32_t minutes;
    };
    // Whole seconds are counted first and then rounded up to minutes: 999 ms is 0 seconds and 0
    // minutes, 60999 ms is 60 seconds and 1 minute, 61000 ms is 61 seconds and 2 minutes.
    for (Case c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{60999, 1}, Case{61000, 2}}) {
        GameStateSetPlayMinutes(100);
        StartPlayClock();
        platform::headless::AdvanceClock(c.elapsed);
        PlayTimeClock();
        EXPECT_EQ(GameStateGetPlayMinutes(), 100 + c.minutes) << c.elapsed;
        // The clock starts again from now, so the next call adds only new time. The 999 ms of the
        // second case are dropped, not carried over.
        EXPECT_EQ(PlayClockStart, platform::GetTickCount());
    }
}
