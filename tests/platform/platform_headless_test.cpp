// Message boxes, display modes, presentation and process controls of the headless backend.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core.h"
#include "tests/platform/platform_fixture.h"

namespace platform_test {
namespace {
using namespace platform;

using HeadlessTest = PlatformTest;

// Exercises the headless backend through the calls a program makes and then reads back what the
// backend recorded. Scripts loaded with LoadScript supply answers and captures, which take effect
// while messages are pumped or a box is open, on a simulated clock. Pictures go in as palette
// indices through PresentIndexed or as 32-bit colours through PresentRgb; LastFrame gives back the
// indices with their table, MainClientPicture the resulting colours. The exit tests install a
// throwing hook, so that ending the process comes back to the test as an exception.
TEST_F(HeadlessTest, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
    MakeMain();
    ASSERT_TRUE(headless::LoadScript("answer ok\nwait 300\nanswer yes\n"));
    Drain();  // the first answer is delivered; the second waits for its time
    // The unsuitable "ok" is left in place here, which is why the next box can still take it.
    EXPECT_EQ(MessageBox(nullptr, "退出吗？", "OrvaneⅢ", MB_YESNO), IDNO);            // "ok" does not answer yes/no
    EXPECT_EQ(MessageBox(nullptr, "注意", "OrvaneⅢ", MB_OK | MB_ICONWARNING), IDOK);  // takes the "ok"
    uint32_t before = GetTickCount();
    EXPECT_EQ(MessageBox(nullptr, "退出吗？", "OrvaneⅢ", MB_YESNO | MB_ICONWARNING), IDYES);
    // 299 and not 300, because one millisecond of the scripted wait has already passed when
    // `before` is read.
    EXPECT_EQ(GetTickCount(), before + 300 - 1);  // the box stays open until the scripted answer comes
    headless::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "再", "c", MB_YESNO), IDNO);
    // The queued answer went to the box before; with none left, a yes/no box comes back with IDNO
    // instead of waiting forever.
    EXPECT_EQ(MessageBox(nullptr, "无", "c", MB_YESNO), IDNO);

    const auto& boxes = headless::MessageBoxes();
    // One entry for each of the five calls above, in call order, whether the answer came from the
    // script, from the queue or by default.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "退出吗？");
    EXPECT_EQ(boxes[0].caption, "OrvaneⅢ");
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].flags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxes[2].answer, IDYES);
}

TEST_F(HeadlessTest, PresentIsClippedToThePictureAndTheClientArea) {
    WindowHandle main = MakeMain();
    ColorEntry table[256];
    // Red rises with the index and green falls, so entry 3 must have green 255 - 3 = 252 when the
    // frame's table is checked below.
    for (int i = 0; i < 256; ++i) table[i] = {uint8_t(i), uint8_t(255 - i), 7};
    // A 700 × 500 picture, each byte its column modulo 251; bottom-up rows through a negative pitch.
    const int pw = 700, ph = 500;
    std::vector<uint8_t> picture(size_t(pw) * ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) picture[size_t(y) * pw + x] = uint8_t((x + y) % 251);
    // The picture's top row is the last one in memory, and the pitch of -700 steps back one row at
    // a time, so the pointer must start here and not at the buffer's beginning.
    const uint8_t* topRow = &picture[size_t(ph - 1) * pw];
    // The rectangle spans columns 600 to 799 and rows -10 to 89, of which the client area keeps
    // 600 to 639 and 0 to 89. Picture and client share their coordinates: client (600, 0) shows
    // picture (600, 0), source row 499, which is (600 + 499) % 251 = 95.
    PresentIndexed(main, topRow, -pw, pw, ph, 600, -10, 200, 100, table);
    const headless::Frame& f = headless::LastFrame();
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    auto at = [&](int x, int y) { return f.pixels[size_t(y) * f.width + x]; };
    // Row r of the picture is source row ph - 1 - r.
    EXPECT_EQ(at(600, 0), uint8_t((600 + ph - 1) % 251));
    // The last visible corner: row 89 is source row 410, so the value is (639 + 410) % 251 = 45.
    EXPECT_EQ(at(639, 89), uint8_t((639 + ph - 1 - 89) % 251));
    EXPECT_EQ(at(600, 90), 0);  // below the rectangle
    EXPECT_EQ(at(599, 0), 0);   // left of it
    EXPECT_EQ(f.table[3].green, 252);
    // Entirely outside: nothing changes, nothing breaks.
    PresentIndexed(main, topRow, -pw, pw, ph, 650, 0, 40, 40, table);
    // This one ends at -50 on both axes and misses the client area on the left and top, as the one
    // before missed it on the right.
    PresentIndexed(main, topRow, -pw, pw, ph, -100, -100, 50, 50, table);
    EXPECT_EQ(at(0, 0), 0);
}

TEST_F(HeadlessTest, PresentIntoAChildLandsAtItsPlace) {
    WindowHandle main = MakeMain();
    WindowHandle child = CreateChildWindow(main, "TestChild", 100, 200, 4, 2);
    ColorEntry table[256] = {};
    table[9] = {1, 2, 3};
    uint8_t pixels[6 * 3];
    std::fill(std::begin(pixels), std::end(pixels), 9);
    // The picture is 6 by 3 but the child only 4 by 2, so just columns 100 to 103 and rows 200 to
    // 201 of the main window's frame may change.
    PresentIndexed(child, pixels, 6, 6, 3, 0, 0, 6, 3, table);
    const headless::Frame& f = headless::LastFrame();
    EXPECT_EQ(f.pixels[size_t(200) * 640 + 100], 9);
    EXPECT_EQ(f.pixels[size_t(201) * 640 + 103], 9);
    EXPECT_EQ(f.pixels[size_t(200) * 640 + 104], 0);  // the child is 4 wide
    EXPECT_EQ(f.pixels[size_t(202) * 640 + 100], 0);
}

TEST_F(HeadlessTest, DisplayModesAndTheFullScreenSwitch) {
    WindowHandle main = MakeMain();
    DisplayMode m;
    // Mode 0 is the desktop itself and mode 1 is 640 by 480 at the desktop's depth; the
    // enumeration ends there.
    ASSERT_TRUE(EnumDisplayMode(0, &m));
    EXPECT_EQ(m.width, 1024);
    ASSERT_TRUE(EnumDisplayMode(1, &m));
    EXPECT_EQ(m.width, 640);
    EXPECT_EQ(m.height, 480);
    EXPECT_EQ(m.bitsPerPixel, 32);
    EXPECT_FALSE(EnumDisplayMode(2, &m));
    // A size that the enumeration does not offer is refused.
    EXPECT_FALSE(ChangeDisplayMode({800, 600, 32}));

    ASSERT_TRUE(ChangeDisplayMode({640, 480, 32}));
    EXPECT_EQ(GetCurrentDisplayMode().width, 640);
    std::vector<Seen> changes = Only(Drain(), WM_DISPLAYCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].window, main);
    // wParam carries the bits per pixel, lParam the new width and height.
    EXPECT_EQ(changes[0].wParam, 32u);
    EXPECT_EQ(PointLParamX(changes[0].lParam), 640);
    EXPECT_EQ(PointLParamY(changes[0].lParam), 480);
    ASSERT_TRUE(ChangeDisplayMode({640, 480, 32}));  // no change, no message
    EXPECT_TRUE(Only(Drain(), WM_DISPLAYCHANGE).empty());
    ASSERT_TRUE(ChangeDisplayMode({1024, 768, 32}));
    EXPECT_EQ(Only(Drain(), WM_DISPLAYCHANGE).size(), 1u);

    headless::SetDesktopMode({640, 480, 16});  // a desktop that already is the small mode
    ASSERT_TRUE(EnumDisplayMode(0, &m));
    EXPECT_EQ(m.bitsPerPixel, 16);
    // With the desktop already at 640 by 480 the small mode is not listed a second time.
    EXPECT_FALSE(EnumDisplayMode(1, &m));
}

TEST_F(HeadlessTest, ClientAreaFollowsTheFrame) {
    WindowHandle main = MakeMain();
    int w = 0, h = 0;
    GetClientSize(main, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    AttachMenu(main, 103);
    GetClientSize(main, &w, &h);
    EXPECT_LT(h, 480);  // the menu bar takes room
    SetWindowFramed(main, false);
    // Without a frame the outer size is the client size. The menu is still attached from above but
    // takes no room now, so the full 480 rows come back.
    SetWindowPlacement(main, 0, 0, 640, 480);
    GetClientSize(main, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    int x = 5, y = 6;
    // The frameless window sits at (0, 0), so client and screen coordinates coincide and both
    // conversions must leave 5 and 6 alone.
    ClientToScreen(main, &x, &y);
    EXPECT_EQ(x, 5);
    ScreenToClient(main, &x, &y);
    EXPECT_EQ(y, 6);
}

// Rows presented again as they stand are skipped; whatever else changed the
// picture (a movie frame, another colour table) makes them count again.
TEST_F(HeadlessTest, PresentsAgainShowWhatWasPresentedWhateverCameBetween) {
    WindowHandle main = MakeMain();
    auto pixel = [](int x, int y) {
        // The picture is asked for afresh on each call, because presents come between the checks.
        const detail::ClientPicture& p = detail::MainClientPicture();
        return p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
    };
    ColorEntry grey[256] = {}, green[256] = {};
    grey[1] = {0x80, 0x80, 0x80};
    green[1] = {0, 0xFF, 0};
    std::vector<uint8_t> ones(640 * 480, 1);
    PresentIndexed(main, ones.data(), 640, 640, 480, 0, 0, 640, 480, grey);
    std::vector<uint32_t> red(16 * 16, 0xFF0000);
    // The pitch here is in bytes, four for each of the 16 pixels in a row.
    PresentRgb(main, red.data(), 16 * 4, 16, 16, 0, 10, 640, 10);  // a movie frame over rows 10..19
    EXPECT_EQ(pixel(5, 15), 0xFF0000u);
    // Indices and table equal those of the first present. A skip that compared only with the
    // previous indexed rows would leave the red frame standing.
    PresentIndexed(main, ones.data(), 640, 640, 480, 0, 0, 640, 480, grey);
    EXPECT_EQ(pixel(5, 15), 0x808080u);

    // The indices are the same once more and only the table differs, so equal indices alone cannot
    // justify a skip.
    PresentIndexed(main, ones.data(), 640, 640, 480, 100, 100, 10, 10, green);  // a part through another table
    EXPECT_EQ(pixel(105, 105), 0x00FF00u);
    EXPECT_EQ(pixel(5, 105), 0x808080u);
    // Rows 100 to 109 are mixed at this point, green in ten columns and grey elsewhere, and must
    // end up green throughout.
    PresentIndexed(main, ones.data(), 640, 640, 480, 0, 0, 640, 480, green);  // then the whole
    EXPECT_EQ(pixel(5, 105), 0x00FF00u);
    EXPECT_EQ(pixel(639, 479), 0x00FF00u);
    PresentIndexed(main, ones.data(), 640, 640, 480, 0, 0, 640, 480, grey);  // and back
    EXPECT_EQ(pixel(105, 105), 0x808080u);
    EXPECT_EQ(headless::LastFrame().table[1].red, 0x80);
}

// Presents that no one reads in between: each part keeps the colours of the
// table it was presented through.
TEST_F(HeadlessTest, UnreadPresentsShowTheirOwnTablesWhenRead) {
    WindowHandle main = MakeMain();
    ColorEntry grey[256] = {}, green[256] = {};
    grey[1] = {0x80, 0x80, 0x80};
    green[1] = {0, 0xFF, 0};
    std::vector<uint8_t> ones(640 * 480, 1);
    std::vector<uint32_t> red(16 * 16, 0xFF0000);
    PresentIndexed(main, ones.data(), 640, 640, 480, 0, 0, 640, 480, green);
    PresentIndexed(main, ones.data(), 640, 640, 480, 0, 0, 640, 480, grey);  // a fade's step over it
    PresentIndexed(main, ones.data(), 640, 640, 480, 100, 100, 10, 10, green);
    PresentRgb(main, red.data(), 16 * 4, 16, 16, 0, 10, 320, 10);  // a movie frame over part of rows 10..19
    // The first read after all four presents; nothing is presented later, so a single reference
    // serves all the checks.
    const detail::ClientPicture& p = detail::MainClientPicture();
    auto pixel = [&](int x, int y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; };
    EXPECT_EQ(pixel(5, 5), 0x808080u);
    // Same row as the green patch but outside its columns 100 to 109, so the earlier grey must
    // survive there.
    EXPECT_EQ(pixel(5, 105), 0x808080u);
    EXPECT_EQ(pixel(105, 105), 0x00FF00u);
    EXPECT_EQ(pixel(5, 15), 0xFF0000u);
    // Same row as the movie frame but to the right of its 320 columns.
    EXPECT_EQ(pixel(600, 15), 0x808080u);
    EXPECT_EQ(pixel(639, 479), 0x808080u);
}

TEST_F(HeadlessTest, CaptureStepWritesThePictureIntoTheCaptureFolder) {
    WindowHandle main = MakeMain();
    char folder[] = "/tmp/orvane-capture-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string missing = std::string(folder) + "/shots";  // made by the first capture
    // The variable has to be set before Drain, since the capture step runs during the pumping and
    // not when the script is loaded.
    setenv("ORVANE3_CAPTURE_DIR", missing.c_str(), 1);
    ColorEntry table[256] = {};
    table[1] = {255, 0, 0};
    std::vector<uint8_t> pixels(640 * 480, 1);
    PresentIndexed(main, pixels.data(), 640, 640, 480, 0, 0, 640, 480, table);
    ASSERT_TRUE(headless::LoadScript("capture shot.png\n"));
    Drain();
    unsetenv("ORVANE3_CAPTURE_DIR");
    std::string path = missing + "/shot.png";
    std::ifstream in(path, std::ios::binary);
    // Zeroed so that a missing file leaves three NUL characters, which differ from "PNG". A PNG
    // file has those letters after one leading byte, hence the offset of 1 below.
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_TRUE(headless::WritePng(std::string(folder) + "/frame.png", headless::LastFrame()));
    // WritePng does not make missing folders, unlike the capture step above; a frame without
    // pixels is refused as well.
    EXPECT_FALSE(headless::WritePng(std::string(folder) + "/none/frame.png", headless::LastFrame()));
    EXPECT_FALSE(headless::WritePng(std::string(folder) + "/empty.png", headless::Frame{}));
    std::remove(path.c_str());
    std::remove((std::string(folder) + "/frame.png").c_str());
    rmdir(missing.c_str());
    rmdir(folder);
}

TEST_F(HeadlessTest, MemoryAndInstanceLockAreSettable) {
    EXPECT_GT(GetFreePageFileBytes(), 0u);
    headless::SetFreePageFileBytes(4u << 20);
    EXPECT_EQ(GetFreePageFileBytes(), 4u << 20);
    EXPECT_TRUE(AcquireInstanceLock("Orvane3"));
    // From here the lock counts as taken, and the same call that just succeeded must fail.
    headless::SetInstanceLockHeld(true);
    EXPECT_FALSE(AcquireInstanceLock("Orvane3"));
}

struct ExitCalled {
    int code;
};

// Throwing carries control out of ExitProcess and back into the test, with the code inside the
// exception.
void ThrowingHook(int code) { throw ExitCalled{code}; }

TEST_F(HeadlessTest, ExitHookSeesTheCode) {
    SetExitHook(ThrowingHook);
    try {
        ExitProcess(5);
    } catch (const ExitCalled& e) {
        EXPECT_EQ(e.code, 5);
    }
    SetExitHook(nullptr);
}

// With no script, timer or message there is nothing that could ever wake GetMessage. It must end
// the run through the exit hook instead of hanging; `code` starts at 0, so a loop that simply
// finished would fail the check.
TEST_F(HeadlessTest, GetMessageEndsAStuckRunWithCodeThree) {
    MakeMain();
    SetExitHook(ThrowingHook);
    int code = 0;
    try {
        Message m;
        while (GetMessage(&m)) DispatchMessage(m);
    } catch (const ExitCalled& e) {
        code = e.code;
    }
    SetExitHook(nullptr);
    EXPECT_EQ(code, 3);
}

}  // namespace
}  // namespace platform_test
