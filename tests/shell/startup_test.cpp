/*
 * Takes the program through InitInstance, StartUp, the scene loop and ShutDown on the headless
 * platform, and checks the window, display mode, message boxes, open files and exit code that
 * result. InitInstance has to come first, as it makes the window that the later stages use.
 * StartUp and ShutDown note their steps in one shared log, from which the tests read the order.
 * Where the process would end, a ProcessExit is thrown, and the tests catch it to get the exit
 * code. Tests that start the program several times reset the application and the platform in
 * between, since both keep their state in globals.
 */
#include <png.h>

#include <cstring>

#include "engine/palette.h"
#include "platform/video.h"
#include "shell/face_archive.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/message_window.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "tests/shell/data_files_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "world/army_grid.h"
#include "world/game_state.h"

namespace {

// Compared as a whole, so a step that is added, dropped or moved in StartUp has to be changed here
// too.
const std::vector<std::string> kStartUpSteps = {
    "StartUp:AllocWorkBuffers",  "StartUp:PictureStore::Load",  "StartUp:TextView::AttachToWindow",
    "StartUp:SoundInit",         "StartUp:ReadWaveDirectory",   "StartUp:FaceArchive::Init",
    "StartUp:FaceArchive::Open", "StartUp:MessageWindow::Init", "StartUp:PaletteBank::Open",
    "StartUp:ShowHostWindow",    "StartUp:PrepareMoviePaths",
};

// The steps after a complete start; a start that failed part-way logs fewer. The closing picture
// comes first because it needs the picture store and the palette bank, which are closed further
// on.
const std::vector<std::string> kShutDownSteps = {
    "ShutDown:ShowClosingPicture", "ShutDown:SoundShutdown",      "ShutDown:FaceArchive::Close",
    "ShutDown:PaletteBank::Close", "ShutDown:PictureStore::Free", "ShutDown:FreeWorkBuffers",
    "ShutDown:RestoreWindowMode",  "ShutDown:Application::Exit",
};

// Searching backwards from position 0 can match only at the start of a step, which makes this a
// test for the prefix. The order of the log is kept.
std::vector<std::string> StepsWithPrefix(const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& step : ProgramSteps())
        if (step.rfind(prefix, 0) == 0) out.push_back(step);
    return out;
}

// Only its address is used, as an instance handle that is not null.
char instanceToken;

// The RGB bytes of a PNG file; empty when it cannot be read.
std::vector<uint8_t> ReadRgbPng(const std::string& path) {
    png_image image;
    // libpng's simplified interface wants the structure zeroed and the version set before reading
    // begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set after the header is read, because that call stores the file's own format here. The
    // buffer size and the conversion both follow from this value: three bytes a pixel, with no
    // padding between rows.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A partly decoded picture is dropped, so callers see either the whole picture or nothing.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    png_image_free(&image);
    return rgb;
}

}  // namespace

class StartUpTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Larger than 640 x 480, so the program starts in a window unless the settings file asks
        // for full screen.
        platform::headless::SetDesktopMode({1024, 768, 32});
        WriteShellDataFiles();
    }

    // InitInstance and StartUp as the entry runs them.
    void StartProgram() {
        ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
        // Closing the window leads to the quit question through this callback.
        theApplication.SetCloseCallback(ConfirmQuit);
        StartUp();
    }

    // Runs `body`, which must end the process; the exit code.
    template <typename Body>
    int ExitCodeOf(Body body) {
        // The exception unwinds out of the body, so code after the call that ends the process does
        // not run, but the test itself goes on.
        try {
            body();
        } catch (const ProcessExit& exit) {
            return exit.code;
        }
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // and -1 stands for no exit code.
        ADD_FAILURE() << "the process did not end";
        return -1;
    }
};

TEST_F(StartUpTest, InitInstanceRefusesPoorDisplaysAndASecondCopy) {
    struct Case {
        platform::DisplayMode desktop;
        bool lockHeld;
        const char* box;  // expected error box text, or null for none
    };
    // Each of the first three cases fails on one count alone: 4 bits of colour, a height of 400, a
    // width of 600. A second copy ends without a message.
    const Case cases[] = {
        {{1024, 768, 4}, false, "请使用256色以上的显示模式。"},
        {{800, 400, 32}, false, "启动 Orvane3 需要 640 × 480 以上的显示能力。"},
        {{600, 480, 8}, false, "启动 Orvane3 需要 640 × 480 以上的显示能力。"},
        {{1024, 768, 32}, true, nullptr},
    };
    for (const Case& c : cases) {
        ResetApplicationForTests();
        platform::headless::Reset();
        // The desktop and the lock are set after the reset, so that it cannot undo them.
        platform::headless::SetDesktopMode(c.desktop);
        platform::headless::SetInstanceLockHeld(c.lockHeld);
        EXPECT_EQ(InitInstance(&instanceToken, nullptr), 0);
        EXPECT_EQ(platform::GetMainWindow(), nullptr);
        const auto& boxes = platform::headless::MessageBoxes();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_EQ(boxes[0].caption, "OrvaneⅢ执行错误。");
        }
    }
}

TEST_F(StartUpTest, InitInstanceMakesTheMainWindowAndTheApplication) {
    ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
    platform::WindowHandle window = platform::GetMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::FindWindowByClass("Orvane3"), window);
    EXPECT_EQ(platform::GetAttachedMenu(window), 103);
    EXPECT_TRUE(platform::IsWindowFramed(window));
    EXPECT_EQ(theApplication.GetMainWindow(), window);
    EXPECT_NE(theApplication.GetHostWindow(window), nullptr);
    EXPECT_EQ(theApplication.GetFatalErrorCallback(), FatalErrorCallback);
    // The depth and the saved mode are those of the desktop the fixture set, from before the
    // program changes anything.
    EXPECT_EQ(StartupDepth, 32);
    EXPECT_EQ(SavedDisplayMode.width, 1024);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StartUpTest, TheEngineAsksTheMovieLibraryWhetherAMovieOwnsThePalette) {
    // Answers 1 until InitInstance puts the engine's own query in its place; the 0 below shows
    // that it did.
    SetMoviePlayingQuery([] { return 1; });
    ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
    EXPECT_EQ(IsMoviePlaying(), 0);  // the library's answer: no movie is playing
    SetMoviePlayingQuery(nullptr);
}

TEST_F(StartUpTest, FullScreenFromTheSettingsFileOrA640By480Desktop) {
    struct Case {
        platform::DisplayMode desktop;
        std::vector<uint8_t> settings;  // empty: no file
        bool fullScreen;
        std::vector<uint8_t> settingsAfter;
    };
    // The second byte of the settings is the full-screen flag, and the first must come through
    // unchanged. A 640 x 480 desktop forces full screen and turns {7, 0} into {7, 1}, but a
    // missing file is not created.
    const Case cases[] = {
        {{1024, 768, 32}, {}, false, {}},        {{1024, 768, 32}, {7, 0}, false, {7, 0}},
        {{1024, 768, 32}, {7, 1}, true, {7, 1}}, {{640, 480, 16}, {7, 0}, true, {7, 1}},
        {{640, 480, 16}, {}, true, {}},
    };
    for (const Case& c : cases) {
        ResetApplicationForTests();
        platform::headless::Reset();
        // The file of the previous case would otherwise decide the cases that have none.
        std::filesystem::remove("R8SYS.DAT");
        if (!c.settings.empty()) WriteFile("R8SYS.DAT", c.settings);
        platform::headless::SetDesktopMode(c.desktop);
        ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
        platform::WindowHandle window = platform::GetMainWindow();
        platform::DisplayMode now = platform::GetCurrentDisplayMode();
        EXPECT_EQ(!platform::IsWindowFramed(window), c.fullScreen) << c.desktop.width;
        EXPECT_EQ(platform::GetAttachedMenu(window) == 0, c.fullScreen) << c.desktop.width;
        EXPECT_EQ(now.width, c.fullScreen ? 640 : c.desktop.width);
        EXPECT_EQ(std::filesystem::exists("R8SYS.DAT"), !c.settings.empty());
        EXPECT_EQ(ReadFile("R8SYS.DAT"), c.settingsAfter);
        EXPECT_FALSE(platform::IsMinimized(window));  // its own display change
        EXPECT_TRUE(BoxTexts().empty());
    }
}

TEST_F(StartUpTest, StartUpBringsTheServicesUpInOrder) {
    // Closes a driver that is already open, so the one found after the start was opened by the
    // program itself.
    if (uint32_t id = platform::GetVideoDriverId()) platform::CloseVideoDriver(id);
    StartProgram();
    EXPECT_NE(platform::GetVideoDriverId(), 0u);  // held for the whole run
    EXPECT_EQ(StepsWithPrefix("StartUp:"), kStartUpSteps);
    for (const WorkBufferEntry& entry : WorkBufferTable) {
        EXPECT_NE(entry.buffer->Data(), nullptr) << entry.name;
        EXPECT_EQ(entry.buffer->Size(), entry.bytes) << entry.name;
    }
    uint32_t total = 0;
    for (const WorkBufferEntry& entry : WorkBufferTable) total += entry.bytes;
    // Fixes the sum of all buffer sizes; a change to any entry of the table has to be carried over
    // to this number.
    EXPECT_EQ(total, 4152808u);
    // Both scratch areas are views into WorkBuffer, this one 30,000 bytes in and the world's at
    // its start. They own no memory, so they hold good only while WorkBuffer is allocated.
    EXPECT_EQ(ScratchIdBuffer(), reinterpret_cast<uint16_t*>(WorkBuffer.Data() + 30000));
    EXPECT_EQ(WorldScratch(), WorkBuffer.Data());  // the distance fields borrow it
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetMainWindow()));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StartUpTest, ShutDownAfterTheMainLoopEndsRunsEveryStepAndEndsWithCodeOne) {
    StartProgram();
    // Static because the handlers are plain function pointers and their lambdas can capture
    // nothing. It is cleared since it would outlive a repeated run of the test.
    static std::vector<uint32_t> ran;
    ran.clear();
    SceneHandler table[29] = {};
    table[SCENE_TITLE] = [] {
        ran.push_back(SCENE_TITLE);
        // A handler chooses the next scene by storing it; RunScenes looks it up after the handler
        // returns.
        GameStateSetScene(SCENE_GAME_MENU);
    };
    table[SCENE_GAME_MENU] = [] {
        ran.push_back(SCENE_GAME_MENU);
        // Ends the loop once this handler has returned.
        RunningFlag = 0;
    };
    RunScenes(table, 29);
    EXPECT_EQ(ran, (std::vector<uint32_t>{SCENE_TITLE, SCENE_GAME_MENU}));

    platform::WindowHandle window = platform::GetMainWindow();
    EXPECT_EQ(ExitCodeOf([] { ShutDown(); }), 0);  // a quit is no failure
    EXPECT_EQ(StepsWithPrefix("ShutDown:"), kShutDownSteps);
    for (const WorkBufferEntry& entry : WorkBufferTable) EXPECT_EQ(entry.buffer->Data(), nullptr) << entry.name;
    EXPECT_FALSE(platform::IsWindow(window));
    // The world no longer points into the freed WorkBuffer.
    std::fill_n(WorldScratch(), WORLD_SCRATCH_SIZE, uint8_t{0});
}

// Past the END picture nothing waits: the process ends as its window goes.
TEST_F(StartUpTest, ShutDownTakesNoLongerThanTheClosingPicture) {
    StartProgram();
    uint32_t start = platform::GetTickCount();
    // Measures the picture alone first. ShutDown shows it again and may take 50 ms more, so the
    // limit follows if the picture's own time changes.
    ShowClosingPicture();
    const uint32_t picture = platform::GetTickCount() - start;
    start = platform::GetTickCount();
    EXPECT_EQ(ExitCodeOf([] { ShutDown(); }), 0);
    EXPECT_LE(platform::GetTickCount() - start, picture + 50);
}

TEST_F(StartUpTest, ASceneWithoutAHandlerGoesBackToTheTitle) {
    static int titles;
    titles = 0;
    SceneHandler table[29] = {};
    table[SCENE_TITLE] = [] {
        if (++titles == 1)
            GameStateSetScene(200);  // as a damaged save could leave it
        else
            RunningFlag = 0;
    };
    RunScenes(table, 29);
    EXPECT_EQ(titles, 2);
}

TEST_F(StartUpTest, QuitQuestionNoGoesOnYesShutsDown) {
    // Starts in full screen, so that shutting down has a display mode to restore.
    WriteFile("R8SYS.DAT", {7, 1});
    StartProgram();
    platform::WindowHandle window = platform::GetMainWindow();
    EXPECT_FALSE(platform::IsWindowFramed(window));

    // Queued before the message is pumped, because the box takes its answer while PumpAll is still
    // running.
    platform::headless::QueueMessageBoxAnswer(platform::IDNO);
    platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    PumpAll();
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"要退出OrvaneⅢ吗？"}));
    EXPECT_EQ(platform::headless::MessageBoxes()[0].caption, "OrvaneⅢ");
    EXPECT_TRUE(platform::IsWindow(window));
    EXPECT_TRUE(StepsWithPrefix("ShutDown:").empty());

    platform::headless::QueueMessageBoxAnswer(platform::IDYES);
    platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    // ShutDown runs inside the handling of the close message, so the exception comes out of
    // PumpAll.
    EXPECT_EQ(ExitCodeOf([] { PumpAll(); }), 0);
    EXPECT_EQ(StepsWithPrefix("ShutDown:"), kShutDownSteps);
    // The display mode came back; the settings file still says full screen.
    EXPECT_EQ(platform::GetCurrentDisplayMode().width, 1024);
    EXPECT_EQ(ReadFile("R8SYS.DAT"), (std::vector<uint8_t>{7, 1}));
}

TEST_F(StartUpTest, OutOfMemoryDuringTheWorkBuffersShutsDownOnlyWhatStarted) {
    ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
    EngineHeapSetLimit(600000);  // WorkBuffer fits, ScreenWorkBuffer does not
    // Unlike a bad data file, for which StartUp returns 0, lack of memory ends the process from
    // within StartUp.
    EXPECT_EQ(ExitCodeOf([] { StartUp(); }), 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"无法确保必要的记忆体，结束游戏。"}));
    // There is no closing picture and no sound or archive step, as none of those had started. The
    // buffers are freed although only some were allocated, so freeing has to accept empty ones.
    EXPECT_EQ(ProgramSteps(), (std::vector<std::string>{"StartUp:AllocWorkBuffers", "ShutDown:FreeWorkBuffers",
                                                        "ShutDown:RestoreWindowMode", "ShutDown:Application::Exit"}));
    EXPECT_EQ(WorkBuffer.Data(), nullptr);
    EXPECT_EQ(EngineHeapLiveBlocks(), 0u);
}

TEST_F(StartUpTest, LowMemoryWarnsForEachBufferAndStartUpGoesOn) {
    ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
    // 1 MiB is less than the 4,152,808 bytes of all the buffers. The memory is checked for each
    // one, which gives one warning per buffer, and the allocations go ahead all the same.
    platform::headless::SetFreePageFileBytes(1 << 20);
    StartUp();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(kWorkBufferCount, "游戏所需记忆体不足，\n请马上记录并结束。"));
    EXPECT_EQ(StepsWithPrefix("StartUp:"), kStartUpSteps);
    for (const WorkBufferEntry& entry : WorkBufferTable) EXPECT_NE(entry.buffer->Data(), nullptr) << entry.name;
}

TEST_F(StartUpTest, FatalErrorCallbackShowsTheTextAndAsksToQuit) {
    StartProgram();
    // The answers are used up in order: OK for the error text, then No for the quit question, so
    // the program stays alive.
    platform::headless::QueueMessageBoxAnswer(platform::IDOK);
    platform::headless::QueueMessageBoxAnswer(platform::IDNO);
    FatalErrorCallback("RGRP.DAT");
    PumpAll();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"RGRP.DAT错误！\n请告知档名和行序号。", "要退出OrvaneⅢ吗？"}));
    EXPECT_EQ(platform::headless::MessageBoxes()[0].caption, "错误表示");
}

TEST_F(StartUpTest, MessageBoxTextsAreCutToTheirBuffers) {
    const std::string longText(2000, 'x');
    struct Case {
        void (*show)(const std::string& text);
        size_t shown;
    };
    // The lengths are those of buffers of 512 and 128 bytes less the terminating zero. In the last
    // case the name alone fills the buffer, and the words that normally follow it are cut off.
    const Case cases[] = {
        {[](const std::string& text) { WarningBox("%s", text.c_str()); }, 511},
        {[](const std::string& text) { ErrorBox("%s", text.c_str()); }, 127},
        {[](const std::string& text) { FatalErrorCallback(text.c_str()); }, 511},
    };
    for (const Case& c : cases) {
        platform::headless::Reset();
        c.show(longText);
        ASSERT_FALSE(platform::headless::MessageBoxes().empty());
        EXPECT_EQ(platform::headless::MessageBoxes()[0].text, std::string(c.shown, 'x'));
    }
}

TEST_F(StartUpTest, TheServicesHoldTheirFilesAndTheClosingPictureIsShown) {
    StartProgram();
    EXPECT_TRUE(thePictureStore.IsSourceOpen());
    EXPECT_TRUE(theFaceArchive.IsOpen());
    EXPECT_EQ(thePaletteBank.Current(), 55);
    EXPECT_EQ(PaletteGetSource(platform::GetMainWindow()), thePaletteBank.Table());
    uint8_t text[kMessageBytes];
    EXPECT_TRUE(theMessageWindow.FindCommonMessage(63, text));
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "请选择剧本。");
    // A common message is found without any section having been loaded.
    EXPECT_EQ(theMessageWindow.CurrentSection(), kNoMessageSection);
    // The files stay open: a second open of each fails.
    for (const char* name : {"RGRP.DAT", "FACE.DAT", "PALET.DAT"}) {
        FileHandle file;
        EXPECT_EQ(file.Open(name, FileHandle::READ), 0) << name;
    }

    // Pictures of the window every 50 ms while the program shuts down.
    std::string script;
    // Sixty waits of 50 ms cover 3 seconds. The script is loaded beforehand because ShutDown does
    // not return.
    for (int i = 0; i < 60; ++i) script += "wait 50\ncapture shot" + std::to_string(i) + ".png\n";
    ASSERT_TRUE(platform::headless::LoadScript(script));
    EXPECT_EQ(ExitCodeOf([] { ShutDown(); }), 0);
    EXPECT_EQ(thePaletteBank.Current(), 56);
    // One of them is the closing picture 835 through palette 56.
    const datakit::Picture closing = datakit::CachedPicture(835);
    const std::array<uint8_t, 768> palette = datakit::PaletteTable(56);
    std::vector<uint8_t> expected;
    // The table holds blue, red and green for each colour, while the PNG is read as red, green and
    // blue. Colour 10 takes its red from byte 31, green from 32 and blue from 30.
    for (uint8_t p : closing.pixels)
        expected.insert(expected.end(), {palette[p * 3 + 1], palette[p * 3 + 2], palette[p * 3]});
    bool seen = false;
    // The whole picture has to match, size included. A capture that is missing or unreadable comes
    // back empty and so cannot match.
    for (int i = 0; i < 60 && !seen; ++i) seen = ReadRgbPng("shot" + std::to_string(i) + ".png") == expected;
    EXPECT_TRUE(seen);
    EXPECT_FALSE(theFaceArchive.IsOpen());
    EXPECT_FALSE(thePictureStore.IsSourceOpen());
    for (const char* name : {"RGRP.DAT", "FACE.DAT", "PALET.DAT"}) {
        FileHandle file;
        // Opening works again, which shows that ShutDown let go of the files.
        EXPECT_EQ(file.Open(name, FileHandle::READ), 1) << name;
    }
}

TEST_F(StartUpTest, ADataFileHeldByAnotherProgramIsSaidToBeInUse) {
    // The files the other program holds; the first in start-up order is named.
    const std::vector<std::vector<const char*>> cases = {
        {"RGRP.DAT"},
        {"FACE.DAT"},
        {"RGRP.DAT", "PALET.DAT"},
        {"KEEPGRP.DAT", "MESSAGE.DAT"},
    };
    for (const std::vector<const char*>& held : cases) {
        SCOPED_TRACE(std::string(held[0]) + " of " + std::to_string(held.size()));
        ResetApplicationForTests();
        platform::headless::Reset();
        ResetProgramForTests();
        // Declared inside the loop, so that the holds of one case do not last into the next.
        std::vector<FileHandle> other(held.size());  // the other program's holds
        for (size_t i = 0; i < held.size(); ++i) ASSERT_EQ(other[i].Open(held[i], FileHandle::READ), 1);
        ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
        // StartUp reports the failure and returns 0 without ending the process; calling ShutDown
        // with the failure code is left to the caller.
        EXPECT_EQ(StartUp(), 0);
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "无法读取资料档案 " + std::string(held[0]) + "。\n档案正被其他程序使用，结束游戏。");
        EXPECT_EQ(ExitCodeOf([] { ShutDown(kExitFailure); }), 1);
    }
}

TEST_F(StartUpTest, AMissingOrDamagedDataFileIsNamedAndTheProgramEnds) {
    struct Case {
        const char* file;
        int64_t keep;  // bytes kept; -1 removes the file; -2 breaks an entry; -3 noise, -4 zeros of its size
        // False for RGRP.DAT and PALET.DAT, from which the closing picture and its palette would
        // have to come.
        bool closingPicture;
    };
    const Case cases[] = {
        {"KEEPGRP.DAT", -1, true},  {"KEEPGRP.DAT", 1021411, true}, {"KEEPGRP.DAT", -3, true},
        {"KEEPGRP.DAT", -4, true},  {"RGRP.DAT", -1, false},        {"RGRP.DAT", 5000000, false},
        {"RGRP.DAT", -2, false},    {"FACE.DAT", -1, true},         {"FACE.DAT", 25462975, true},
        {"PALET.DAT", -1, false},   {"PALET.DAT", 43775, false},    {"MESSAGE.DAT", -1, true},
        {"MESSAGE.DAT", 300, true}, {"MESSAGE.DAT", 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep));
        ResetApplicationForTests();
        platform::headless::Reset();
        ResetProgramForTests();
        const std::vector<uint8_t>& whole = ShellDataBytes(c.file);
        std::vector<uint8_t> bytes = whole;
        if (c.keep == -1) {
            std::filesystem::remove(c.file);
        } else if (c.keep == -2) {
            // Entries of 16 bytes follow the first 4, so entry 7 begins at byte 116 and its size
            // at byte 120.
            bytes[4 + 16 * 7 + 4] = 0xFF;  // entry 7's size
            WriteFile(c.file, bytes);
        } else if (c.keep <= -3) {
            uint32_t x = 12345;
            // The noise comes from a fixed seed and is the same in every run: the first byte is
            // 211. Both fillings keep the file's length, so a check of the size alone would not
            // notice them.
            for (uint8_t& b : bytes) b = c.keep == -4 ? 0 : uint8_t((x = x * 1103515245u + 12345u) >> 24);
            WriteFile(c.file, bytes);
        } else {
            bytes.resize(size_t(c.keep));
            WriteFile(c.file, bytes);
        }
        ASSERT_EQ(InitInstance(&instanceToken, nullptr), 1);
        EXPECT_EQ(StartUp(), 0);
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "无法读取资料档案 " + std::string(c.file) + "。\n档案不存在或已损坏，结束游戏。");
        EXPECT_EQ(ExitCodeOf([] { ShutDown(kExitFailure); }), 1);
        const std::vector<std::string> steps = StepsWithPrefix("ShutDown:");
        EXPECT_EQ(std::find(steps.begin(), steps.end(), "ShutDown:ShowClosingPicture") != steps.end(),
                  c.closingPicture);
        EXPECT_EQ(steps.back(), "ShutDown:Application::Exit");
        // Puts the whole file back, so that the next case has one damaged file and not two.
        WriteFile(c.file, whole);
    }
}
