/*
 * Drives the modal loop and popup windows with scripted mouse and key input, then checks the
 * returned result, the dialog's position and the pixels left on screen. A small two-button dialog
 * is opened over the host window; RunModal then dispatches the script's events to it until
 * ModalResult is written or the cancel flag is set. Those two are globals shared by nested loops,
 * so the fixture resets them before each test. A script has to be queued before RunModal is
 * called, because the call returns only once the dialog has been answered.
 */
#include <functional>

#include "engine/input.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/popup_window.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

// A dialog with an "ok" button (256) that writes `value` and a "cancel"
// button (512) that sets the cancel flag; a click on its body drags it.
class TestDialog : public PopupWindow {
public:
    explicit TestDialog(int value) : value_(value) {}
    ~TestDialog() override { Close(); }

    void Open(platform::WindowHandle host, int x, int y, int w = 160, int h = 64, int draggable = 1) {
        Create(host, 3841, x, y, w, h, draggable);
        ok_ = ConstructLabelButton(256, 8, 8, 64, 24, "ok");
        cancel_ = ConstructLabelButton(512, 80, 8, 64, 24, "no");
        AddChild(ok_);
        AddChild(cancel_);
        Show();
    }
    // Tests call this themselves and the destructor calls it again, so a second run must do
    // nothing: the window is hidden already and both button pointers are null.
    void Close() {
        Hide();
        for (GameButton* b : {ok_, cancel_}) {
            RemoveChild(b);
            delete b;
        }
        ok_ = cancel_ = nullptr;
    }
    void DrawBody() override { DrawRect(0, 0, Width(), Height(), BOX_FILL, RASTER_COPY, 99); }
    // Enter takes the ok button's code, so OnEvent answers it as it does a click on ok, though the
    // event's type is still EVENT_KEY.
    int OnKey(EngineEvent& event) override {
        if (event.code == platform::VK_RETURN) event.code = 256;
        return 1;
    }
    void OnEvent(EngineEvent& event) override {
        if (event.type != EVENT_LEFT_BUTTON && event.type != EVENT_KEY) return;
        // The hook runs before the default handling; returning true keeps ModalResult and the
        // cancel flag untouched, so the loop goes on.
        if (onEvent && onEvent(event)) return;
        if (event.code == 256)
            ModalResult = value_;
        else if (event.code == 512)
            theModalState.cancel = 1;
        else if (event.type == EVENT_LEFT_BUTTON)
            Drag();
    }

    std::function<bool(EngineEvent&)> onEvent;  // true: handled

private:
    int value_;
    GameButton* ok_ = nullptr;
    GameButton* cancel_ = nullptr;
};

class ModalTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
        host->GetSurface().Clear();
    }
};

TEST_F(ModalTest, AControlsValueOrTheCancelFlagEndsTheLoop) {
    struct Case {
        // The dialog stands at (100, 100), so ok covers x 108 to 171 and cancel x 180 to 243. A
        // value of 0 must end the loop just as 7 does.
        int value;
        Point click;
        int result;
    } cases[] = {
        {0, {120, 120}, 0},  // ok writes 0
        {7, {120, 120}, 7},
        {7, {200, 120}, -1},  // cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click.x);
        TestDialog dialog(c.value);
        dialog.Open(window, 100, 100);
        Script("wait 100\n" + Click(c.click.x, c.click.y));
        EXPECT_EQ(RunModal(window), c.result);
        EXPECT_EQ(theModalState.depth, 0);
        dialog.Close();
    }
}

TEST_F(ModalTest, ANestedLoopKeepsEachLevelsResult) {
    TestDialog outer(7);
    outer.Open(window, 0, 0);
    int inner = -2;
    int outerDuring = -2;
    outer.onEvent = [&](EngineEvent& e) {
        // Only the first ok opens the inner dialog. At the second, inner is already 5, so the hook
        // declines and OnEvent writes 7. The start value is -2 because -1 is a result the loop
        // itself uses.
        if (e.code != 256 || inner != -2) return false;
        TestDialog dialog(5);
        dialog.Open(window, 300, 300);
        inner = RunModal(window);
        outerDuring = ModalResult;
        dialog.Close();
        return true;
    };
    Script("wait 100\n" + Click(20, 20) + "wait 100\n" + Click(320, 320) + "wait 100\n" + Click(20, 20));
    EXPECT_EQ(RunModal(window), 7);
    EXPECT_EQ(inner, 5);
    EXPECT_EQ(outerDuring, -1);  // the outer loop went on with its own result
}

TEST_F(ModalTest, TheStackPastTenLevelsPopsOnlyWhatItSaved) {
    for (int level = 0; level < 12; ++level) {
        ModalResult = level;
        PushModalState();
    }
    // Depth stops at 10, so the last two pushes store nothing, and the first two pops must leave
    // 12 in place before 9 comes back.
    EXPECT_EQ(theModalState.depth, 10);
    ModalResult = 12;
    std::vector<int> restored;
    for (int level = 0; level < 12; ++level) {
        PopModalState();
        restored.push_back(ModalResult);
    }
    // Levels 11 and 12 saved nothing: the result stays until the tenth's pair.
    EXPECT_EQ(restored, (std::vector<int>{12, 12, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(theModalState.depth, 0);
}

TEST_F(ModalTest, ShowKeepsOneBackgroundAndHidePutsTheScreenBack) {
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
    TestDialog dialog(0);
    dialog.Open(window, 40, 30);
    EXPECT_EQ(Pixel(41, 31), 99);
    // A change under the window while it is shown, then a second Show: the
    // first copy of the screen stays.
    dialog.Show();
    dialog.Hide();
    EXPECT_FALSE(dialog.IsShown());
    // Had the second Show copied the screen again, it would have saved the dialog's own 99 and
    // Hide would put that back.
    EXPECT_EQ(Area(40, 30, 160, 64), std::vector<uint8_t>(160 * 64, 33));
    // Painting 44 exposes a repeated Hide, which would bring back the old 33.
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 44);
    dialog.Hide();  // hidden: nothing
    EXPECT_EQ(Pixel(41, 31), 44);
    EXPECT_EQ(host->GetTopPanel(), nullptr);
}

TEST_F(ModalTest, DragFollowsThePointerInsideTheHost) {
    struct Case {
        int w, h;
        const char* to;
        // The press at (110, 150) grips the body 10 right and 50 down from its corner, below the
        // buttons. Moving to (60, 90) gives (50, 40); (639, 479) would give (629, 429), held to
        // 640 - 160 and 480 - 64.
        Point end;
    } cases[] = {
        {160, 64, "move 60 90", {50, 40}},
        {160, 64, "move 639 479", {480, 416}},  // past the right and bottom edges
        {160, 64, "move 0 0", {0, 0}},
        {700, 64, "move 300 300", {0, 250}},  // wider than the host
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
        TestDialog dialog(1);
        dialog.Open(window, 100, 100, c.w, c.h);
        dialog.onEvent = [](EngineEvent& e) {
            if (e.code == 256 && e.type == EVENT_KEY) ModalResult = 1;
            return false;
        };
        // Press on the body at (110, 150), move, release, then Enter.
        Script(std::string("wait 50\npress 110 150\nwait 50\n") + c.to + "\nwait 50\nrelease\nwait 50\nkey 13\n");
        EXPECT_EQ(RunModal(window), 1);
        EXPECT_EQ(dialog.GetPosition().x, c.end.x);
        EXPECT_EQ(dialog.GetPosition().y, c.end.y);
        EXPECT_EQ(Pixel(c.end.x + 2, c.end.y + 40), 99);
        dialog.Close();
        EXPECT_EQ(Area(0, 0, 640, 480), std::vector<uint8_t>(640 * 480, 33));
    }
}

TEST_F(ModalTest, AHeldEnterThatClosedADialogNeverReachesTheScreenBelow) {
    TestDialog dialog(3);
    dialog.Open(window, 100, 100);
    // Enter goes down and repeats; it is released at 400 ms.
    for (int i = 0; i < 4; ++i) platform::PostMessage(window, platform::WM_KEYDOWN, platform::VK_RETURN, 1);
    Script("at 400\nkey 13\n");
    EXPECT_EQ(RunModal(window), 3);
    dialog.Close();
    EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_RETURN) & 0x8000, 0);
    // The first key-down already gives the result, so reaching 400 shows that the dialog's end
    // waited for the key's release.
    EXPECT_GE(platform::GetTickCount(), 400u);
    Drain();
    EXPECT_EQ(host->TakeKey(), 0);
}

}  // namespace
