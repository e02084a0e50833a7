/*
 * Runs the yes/no box and the notice box in a headless window and checks their answers, places,
 * sizes and pictures, and that the screen is put back. AskYesNo and ShowNoticeBox return only once
 * the box is answered, so each test loads its input script before the call. A place of −1 centres
 * the box, −2 reuses LastYesNoPosition and −3 takes the pointer; other places are used as given,
 * within the host. LastYesNoPosition carries over from one box to the next, which makes the order
 * of calls matter.
 */
#include "shell/modal_loop.h"
#include "shell/yes_no_box.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

class YesNoTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
        // The position outlives a box, so it is reset here; otherwise a check could pass on a
        // place left by an earlier test.
        LastYesNoPosition.Set(-1, -1);
    }
};

TEST_F(YesNoTest, AnswersByKeyAndByButton) {
    // The centred box is at (280, 212): yes at (288, 228), no at (320, 228).
    struct Case {
        const char* what;
        std::string script;
        int answer;
    } cases[] = {
        {"enter", "wait 20\nkey 13\n", 1},
        {"esc", "wait 20\nkey 27\n", 0},
        {"yes button", "wait 20\n" + Click(300, 240), 1},
        {"no button", "wait 20\n" + Click(340, 240), 0},
        {"a quick click on yes", "wait 20\n" + QuickClick(300, 240), 1},
        {"a quick click on no", "wait 20\n" + QuickClick(340, 240), 0},
        {"other keys wait", "wait 20\nkey 65\nwait 20\nkey 27\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        // The box is 80 × 56, so its centred place is ((640 − 80) / 2, (480 − 56) / 2) = (280,
        // 212). The clicks at (300, 240) and (340, 240) fall 12 and 20 pixels into the two
        // buttons.
        EXPECT_EQ(AskYesNo(-1, -1, window), c.answer);
        EXPECT_EQ(host->GetTopPanel(), nullptr);
        EXPECT_EQ(LastYesNoPosition.x, 280);
        // Input left over from this case must not reach the next case's box.
        Drain();
    }
}

TEST_F(YesNoTest, PlacesAtThePointerThenWhereTheLastWasLeft) {
    // At the pointer (100, 200): (76, 168). Its yes button is at (84, 184).
    Script("move 100 200\nwait 20\n" + Click(90, 190));
    EXPECT_EQ(AskYesNo(-3, -3, window), 1);
    EXPECT_EQ(LastYesNoPosition.x, 76);
    EXPECT_EQ(LastYesNoPosition.y, 168);
    // Dragged by its body from (80, 170) to (380, 270): left at (376, 268).
    Script("wait 20\npress 80 170\nwait 30\nmove 380 270\nwait 30\nrelease\nwait 20\nkey 27\n");
    // The press is 4 pixels right of and 2 below the box's corner, clear of the buttons, which
    // start at (8, 16). The box moves by the pointer's own 300 and 100: 76 + 300 = 376 and 168 +
    // 100 = 268.
    EXPECT_EQ(AskYesNo(-2, -2, window), 0);
    EXPECT_EQ(LastYesNoPosition.x, 376);
    EXPECT_EQ(LastYesNoPosition.y, 268);
    // The next −2 box opens there: its no button is at (416, 284).
    Script("wait 20\n" + Click(420, 290));
    EXPECT_EQ(AskYesNo(-2, -2, window), 0);
    Script("wait 20\n" + Click(390, 290));
    EXPECT_EQ(AskYesNo(-2, -2, window), 1);
    // Explicit places are clamped into the host.
    Script("wait 20\nkey 13\n");
    EXPECT_EQ(AskYesNo(600, 470, window), 1);
    // The largest place that keeps the whole box inside is 640 − 80 = 560 and 480 − 56 = 424.
    EXPECT_EQ(LastYesNoPosition.x, 560);
    EXPECT_EQ(LastYesNoPosition.y, 424);
}

TEST_F(YesNoTest, TheBoxAtThePointerKeepsClearOfTheQuestionsText) {
    // Two lines of narration at the message window's text box.
    const Rect text{{160, 376}, {224, 36}};
    const Point host{640, 480};
    struct Case {
        const char* what;
        Point place, expected;
    } cases[] = {
        {"clear of the text: where it is", {300, 200}, {300, 200}},
        {"touching the text's left edge", {81, 380}, {80, 380}},
        {"over the lines: below them, the nearest", {276, 388}, {276, 412}},
        {"over the first line: above it", {200, 330}, {200, 320}},
        {"over the left end: left of it", {90, 400}, {80, 400}},
        {"over the right end: right of it", {380, 400}, {384, 400}},
        {"over the lines' top: below is still the nearest", {300, 380}, {300, 412}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point p = YesNoPlaceClearOf(c.place, text, host);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    // No side fits: where it was.
    const Point all = YesNoPlaceClearOf({10, 10}, Rect{{0, 0}, {640, 480}}, host);
    EXPECT_EQ(all.x, 10);
    EXPECT_EQ(all.y, 10);
    // A box at the pointer over the text opens below it; one placed by its caller stays.
    SetYesNoQuestionText(&text);
    Script("move 300 420\nwait 20\nkey 13\n");
    EXPECT_EQ(AskYesNo(-3, -3, window), 1);
    // The pointer at (300, 420) gives (276, 388), 24 left and 32 up, and the text then pushes the
    // box down to 412.
    EXPECT_EQ(LastYesNoPosition.x, 276);
    EXPECT_EQ(LastYesNoPosition.y, 412);
    Script("wait 20\nkey 13\n");
    EXPECT_EQ(AskYesNo(200, 380, window), 1);
    // This box overlaps the text as well, but only a place taken from the pointer is moved.
    EXPECT_EQ(LastYesNoPosition.y, 380);
    SetYesNoQuestionText(nullptr);
    Script("move 300 420\nwait 20\nkey 13\n");
    EXPECT_EQ(AskYesNo(-3, -3, window), 1);
    EXPECT_EQ(LastYesNoPosition.y, 388);
}

TEST_F(YesNoTest, TheBoxShowsItsPicturesAndPutsTheScreenBack) {
    host->GetSurface().Clear();
    // A flat colour makes any pixel that Close() fails to restore stand out.
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
    YesNoBox box;
    box.Open(100, 100, window);
    const uint8_t* body = thePictureStore.GetResidentPixels(43);
    // Pictures are stored row by row: row 2, column 2 of the 80-wide body is byte 162. The yes
    // picture is 32 wide and starts at (8, 16) in the box.
    EXPECT_EQ(Pixel(100 + 2, 100 + 2), body[2 * 80 + 2]);
    const uint8_t* yes = thePictureStore.GetResidentPixels(44);
    EXPECT_EQ(Pixel(108 + 16, 116 + 16), yes[16 * 32 + 16]);
    box.Close();
    EXPECT_EQ(Area(100, 100, 80, 56), std::vector<uint8_t>(80 * 56, 33));
}

TEST_F(YesNoTest, NoticeBoxSizesAndCloses) {
    struct Case {
        const char* text;
        // Ten characters need 10 × 8 + 16 = 96 pixels, while the shorter texts stay at a width of
        // 80. Two lines more raise the height from 64 to 104.
        int width, height;
    } cases[] = {
        {"a\nbb\nccc", 80, 104},
        {"", 80, 48},
        {"0123456789", 96, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NoticeBox box;
        box.Open(c.text, -1, window);
        EXPECT_EQ(box.bounds.size.x, c.width);
        EXPECT_EQ(box.bounds.size.y, c.height);
        EXPECT_EQ(box.GetPosition().x, (640 - c.width) / 2);
        EXPECT_EQ(box.GetPosition().y, (480 - c.height) / 2);
        box.Close();
    }
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
    // Enter closes it; so does its button, below the three lines at (288, 240 − 52 + 72).
    Script("wait 20\nkey 13\n");
    ShowNoticeBox("a\nbb\nccc", -1, window);
    Script("wait 20\n" + Click(300, 272));
    ShowNoticeBox("a\nbb\nccc", -1, window);
    EXPECT_EQ(host->GetTopPanel(), nullptr);
    EXPECT_EQ(Area(280, 188, 80, 104), std::vector<uint8_t>(80 * 104, 33));
}

TEST_F(YesNoTest, ANoticeTextIsPrintedInTheBox) {
    NoticeBox box;
    box.Open("AB", 100, window);
    int tens = 0;  // text colour 10
    for (uint8_t p : Area(box.GetPosition().x + 8, 110, 16, 16)) tens += p == 10;
    // A lower bound is enough to show that glyphs were drawn, without tying the test to the shapes
    // of the font.
    EXPECT_GT(tens, 5);
    box.Close();
}

}  // namespace
