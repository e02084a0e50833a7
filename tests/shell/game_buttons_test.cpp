/*
 * Paints buttons, panels, frames and text bars onto the host's surface and compares the pixels
 * with resident pictures or expected colours. One test instead sends scripted clicks through the
 * host and reads the codes that the parent window collects. The fixture clears the surface at the
 * start, hangs buttons on a holder panel made on first use, and deletes them at the end. Loops
 * that check painting clear the surface for each case, so that an earlier case's pixels cannot
 * satisfy a later check.
 */
#include <algorithm>

#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/popup_window.h"
#include "shell/skin_painters.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

// A window that records the codes its children give.
class ButtonHost : public PopupWindow {
public:
    void OnEvent(EngineEvent& event) override {
        // Codes pile up in order of arrival, and nothing here empties the list, so a test that
        // wants a fresh one uses a new host.
        if (event.type == EVENT_LEFT_BUTTON) codes.push_back(int(event.code));
    }
    std::vector<int> codes;
};

class GameButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
        host->GetSurface().Clear();
    }
    // The resident picture's pixels.
    std::vector<uint8_t> PictureBytes(int id) const {
        const uint8_t* p = thePictureStore.GetResidentPixels(id);
        // One byte a pixel with the rows packed, so the copy is width times height bytes.
        return std::vector<uint8_t>(p,
                                    p + thePictureStore.GetResidentWidth(id) * thePictureStore.GetResidentHeight(id));
    }
    // True when the area shows picture id where it is not transparent.
    bool Shows(int id, int x, int y) const {
        std::vector<uint8_t> shown =
            Area(x, y, thePictureStore.GetResidentWidth(id), thePictureStore.GetResidentHeight(id));
        std::vector<uint8_t> picture = PictureBytes(id);
        for (size_t i = 0; i < picture.size(); ++i)
            if (picture[i] != 0 && picture[i] != shown[i]) return false;
        // A picture without pixels has nothing that could differ, so it counts as not shown
        // instead of as a match.
        return !picture.empty();
    }
    int CountColour(int x, int y, int w, int h, uint8_t colour) const {
        std::vector<uint8_t> a = Area(x, y, w, h);
        return int(std::count(a.begin(), a.end(), colour));
    }
    // Puts the button on a full-screen panel at (0, 0), as a window holds it.
    template <typename Button>
    Button& Own(Button* button) {
        // An id of 0 means the holder has not been created yet; later calls reuse it. The holder
        // keeps the button until TearDown deletes it, so the reference returned stays good for the
        // whole test.
        if (holder_.GetId() == 0) holder_.Create(window, 9, 0, 0, 640, 480, 0);
        holder_.AddChild(button);
        return *button;
    }
    void TearDown() override {
        // Each child is taken off the holder before it is deleted. That lets GetFirstChild move on
        // to the next one, and the holder never points at a freed button. It runs ahead of the
        // base TearDown.
        while (Widget* child = holder_.GetFirstChild()) {
            holder_.RemoveChild(child);
            delete child;
        }
        ToolkitTest::TearDown();
    }
    ButtonHost holder_;

    // Dispatches every scripted input through the host.
    void DispatchAll() {
        // A fixed number of turns, with no early stop on a turn that brings nothing, because a
        // script may begin with a wait.
        for (int i = 0; i < 2000; ++i) {
            theApplication.PumpMessage();
            EngineEvent e;
            host->DispatchEvent(&e);
        }
    }
};

TEST_F(GameButtonTest, PaintersTileTheirPictures) {
    struct Case {
        const char* what;
        int w, h;
        int tileW, tileH;
        int first;  // the top-left picture of the nine
    } cases[] = {
        {"panel 24x24", 24, 24, 8, 8, 0},
        {"panel 40x32", 40, 32, 8, 8, 0},
        {"inset 40x60", 40, 60, 8, 20, 48},
        {"inset 24x100", 24, 100, 8, 20, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->GetSurface().Clear();
        if (c.first == 0)
            DrawPanel(theScreenWindow, 16, 16, c.w, c.h);
        else
            DrawInsetFrame(theScreenWindow, 16, 16, c.w, c.h);
        // Inset 24x100 gives 3 columns and 5 rows. Its tile at row 2, column 1 is neither first
        // nor last either way, so down and across are both 1 and the picture is 48 + 3 + 1 = 52.
        const int cols = c.w / c.tileW, rows = c.h / c.tileH;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                int across = col == 0 ? 0 : (col == cols - 1 ? 2 : 1);
                int down = row == 0 ? 0 : (row == rows - 1 ? 2 : 1);
                EXPECT_TRUE(Shows(c.first + down * 3 + across, 16 + col * c.tileW, 16 + row * c.tileH))
                    << row << "," << col;
            }
        // The first pixel to the right of the area must still be clear, which shows that the
        // painter keeps to its width.
        EXPECT_EQ(Pixel(16 + c.w, 16), 0);
    }
    host->GetSurface().Clear();
    DrawHighlightBar(theScreenWindow, 0, 0, 32);
    // The bar begins with picture 57 and goes on with 58 for each further 8 pixels.
    EXPECT_TRUE(Shows(57, 0, 0) && Shows(58, 8, 0) && Shows(58, 16, 0));
}

TEST_F(GameButtonTest, LabelColoursFollowTheColoursWord) {
    struct Case {
        // The low byte is the label's colour when released and the high byte when pressed, so
        // 0x1107 gives 7 and then 0x11. With a high byte of zero the pressed label keeps the low
        // byte, as 0x0007 shows.
        uint16_t colours;
        int pressed;
        uint8_t expected;
    } cases[] = {{0x1107, 0, 7}, {0x1107, 1, 0x11}, {0x0007, 1, 7}, {0x0007, 0, 7}};
    for (const Case& c : cases) {
        // Doubling leaves the lowest bit free for the pressed state, so each case has a trace
        // number of its own: 0x1107 gives 8718 released and 8719 pressed.
        SCOPED_TRACE(c.colours * 2 + c.pressed);
        host->GetSurface().Clear();
        TextBarButton& button = Own(new TextBarButton(1, 100, 100, 64, 24, "OK", 0, c.colours));
        button.DrawFace(c.pressed);
        EXPECT_GT(CountColour(100, 100, 64, 24, c.expected), 10);
    }
}

TEST_F(GameButtonTest, LabelsThatDoNotFit) {
    // A text bar button starts a label wider than itself at its left edge.
    TextBarButton& button = Own(new TextBarButton(1, 100, 100, 16, 24, "ABCD", 0, 7));
    button.DrawFace(0);
    EXPECT_GT(CountColour(100, 100, 16, 24, 7), 0);
    // A menu row's label that does not fit is not printed at all.
    host->GetSurface().Clear();
    DrawTextBar(theScreenWindow, 0, 200, 16, "ABCD", 0, 0, 7);
    EXPECT_EQ(CountColour(0, 200, 16, 24, 7), 0);
    // The row's own picture is drawn even though its label is left out.
    EXPECT_TRUE(Shows(60, 0, 200));
    DrawTextBar(theScreenWindow, 0, 240, 48, "ABCD", 0, 0, 7);
    EXPECT_GT(CountColour(0, 240, 48, 24, 7), 0);
    // SetText(null) keeps the label.
    EXPECT_EQ(button.SetText(nullptr), nullptr);
    EXPECT_STREQ(button.GetText(), "ABCD");
}

TEST_F(GameButtonTest, OnlyEnabledShownUncoveredButtonsTakeClicks) {
    struct Case {
        const char* what;
        bool enabled, shown, covered;
        // 5 is the button's own id; in the three refused cases the panel collects 0xF001 and no 5.
        std::vector<int> codes;
    } cases[] = {
        {"plain", true, true, false, {5}},
        {"disabled", false, true, false, {0xF001}},
        {"hidden", true, false, false, {0xF001}},
        {"covered", true, true, true, {0xF001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonHost panel;
        panel.Create(window, 1, 0, 0, 200, 100, 0);
        auto* button = new FramedTextButton(5, 10, 10, 64, 24, "go", 0x1D, 7);
        button->SetEnabled(c.enabled);
        button->SetShown(c.shown);
        panel.AddChild(button);
        panel.Show();
        // A panel above that covers part of the button, but not the point clicked.
        ButtonHost cover;
        if (c.covered) {
            // The cover spans x 60 to 159 and the button x 10 to 73, so they overlap in a strip at
            // the button's right. The click at (20, 20) falls outside it, and the button must
            // refuse all the same.
            cover.Create(window, 2, 60, 0, 100, 30, 0);
            cover.SetFlags(PANEL_NO_RAISE_ON_CLICK | PANEL_NO_UNCOVER_REPAINT);  // clicks go on below it
            cover.Show();
        }
        Script("wait 50\n" + Click(20, 20));
        DispatchAll();
        // One click may bring the same code several times in a row; folding the repeats leaves
        // just the sequence of different codes to compare.
        panel.codes.erase(std::unique(panel.codes.begin(), panel.codes.end()), panel.codes.end());
        EXPECT_EQ(panel.codes, c.codes);
        cover.Hide();
        panel.Hide();
        // The button is taken off before the delete, so the panel does not hold a freed child when
        // it is destroyed itself.
        panel.RemoveChild(button);
        delete button;
    }
}

TEST_F(GameButtonTest, FramedButtonFaces) {
    // With 0x800 set, the low number picks a checker pattern, seen below as 0x78 and 0x1B on
    // neighbouring pixels. Without it the number is the fill colour, as with 0x30 on the second
    // button.
    FramedTextButton& button = Own(new FramedTextButton(1, 100, 100, 64, 24, "AB", 0x800 | 2, 7));
    button.DrawFace(0);
    EXPECT_EQ(Pixel(100, 100), 10);    // outline
    EXPECT_EQ(Pixel(101, 101), 17);    // light inner line, released
    EXPECT_EQ(Pixel(163, 110), 10);    // right edge
    EXPECT_EQ(Pixel(104, 104), 0x78);  // checker pattern 2
    EXPECT_EQ(Pixel(105, 104), 0x1B);
    button.DrawFace(1);
    // Pressed, the inner line loses its light colour and takes that of the outline.
    EXPECT_EQ(Pixel(101, 101), 10);
    FramedTextButton& disabled = Own(new FramedTextButton(2, 200, 100, 64, 24, "AB", 0x30, 7));
    disabled.SetEnabled(false);
    disabled.DrawFace(0);
    EXPECT_EQ(Pixel(204, 104), 0x30);
    EXPECT_GT(CountColour(200, 100, 64, 24, 7), 10);  // the ESC N codes print nothing themselves
    // Drawing must leave the escape state plain again, or the codes would carry over into the next
    // text printed.
    EXPECT_EQ(disabled.GetEscapeState(), ESCAPE_PLAIN);
}

TEST_F(GameButtonTest, PictureAndSkinButtonsDrawTheirPictures) {
    PictureButton& yes = Own(new PictureButton(1, 40, 40, 32, 32, 44, 45, false));
    yes.DrawFace(0);
    EXPECT_TRUE(Shows(44, 40, 40));
    yes.DrawFace(1);
    EXPECT_TRUE(Shows(45, 40, 40));
    // No label, so no text covers the tiles compared below.
    SkinTextButton& skin = Own(new SkinTextButton(2, 100, 40, 64, 24, nullptr, 1, 10));
    skin.DrawFace(1);
    EXPECT_TRUE(Shows(74, 100, 40));
    EXPECT_TRUE(Shows(76, 108, 40));
    // The right end starts one 8-pixel tile before the edge: 100 + 64 - 8 = 156.
    EXPECT_TRUE(Shows(78, 156, 40));
}

}  // namespace
