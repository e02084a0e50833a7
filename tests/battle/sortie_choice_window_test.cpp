// The sortie choice of a besieged castle and the commander panel, in a
// headless window on the generated data set: the window's size and bar by
// the number of candidates, the rows that answer the pointer, the list kept
// compact, the sixth general refused; the panel's diamond and its merit and
// stipend rows; the backdrop with and without WGRP.DAT.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_prepare.h"
#include "battle/battle_speaker.h"
#include "battle/commander_panel.h"
#include "battle/headless_presenter.h"
#include "battle/sortie_choice_window.h"
#include "engine/host_window.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "tests/battle/battle_screen_fixture.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kNone = 255;

class SortieChoiceTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        InitMessages();
        InstallBattleScreen();
        BattleStartTextLog();
        for (uint32_t i = 0; i < 12; ++i) candidates_[i] = i;
    }
    void TearDown() override {
        HideCommanderPanel();
        BattleNarrationClose();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }

    static bool Printed(const std::string& text) {
        for (const BattlePrinted& p : BattleTextLog())
            if (p.text == text) return true;
        return false;
    }
    static std::vector<uint32_t> Sortie() { return {theSideMuster.sortie, theSideMuster.sortie + BATTLE_SIDE_UNITS}; }
    // A pointer move to a screen point.
    static std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

    uint32_t candidates_[12] = {};
};

TEST_F(SortieChoiceTest, TheWindowFitsItsCandidatesAndOnlyShownRowsAnswerThePointer) {
    const struct {
        uint32_t count;
        int width, x;
        bool bar;
    } kCases[] = {{3, 240, 200, false}, {5, 240, 200, false}, {12, 264, 188, true}};
    for (const auto& c : kCases) {
        SortieChoiceWindow w;
        w.Open(c.count, candidates_);
        EXPECT_EQ(w.GetRect().size.x, c.width) << c.count;
        EXPECT_EQ(w.GetPosition().x, c.x) << c.count;
        EXPECT_EQ(w.GetPosition().y, 168) << c.count;
        EXPECT_EQ(w.GetScrollBar() != nullptr, c.bar) << c.count;
        EXPECT_EQ(Sortie(), (std::vector<uint32_t>{0, kNone, kNone, kNone, kNone}));
        // The side panel names the commander.
        EXPECT_EQ(At(216 + 96, 16 + 16), PersonGetFullName(0));
        // The pointer on row 2, then a click on row 3: taken only where there
        // is a fourth candidate; "确定" and a yes.
        const int row3 = 168 + 32 + 20 * 3 + 6;
        Script("wait 100\n" + Move(c.x + 50, 168 + 32 + 20 * 2 + 5) + "wait 100\n" + Click(c.x + 50, row3) +
               "wait 200\nkey 13\nwait 100\n" + Click(c.x + c.width / 2, 168 + 172 - 24) + "wait 200\nkey 13\n");
        RunModal(window);
        EXPECT_EQ(w.Highlighted(), c.count > 3 ? 3u : 2u) << c.count;
        EXPECT_EQ(Sortie()[1], c.count > 3 ? 3u : kNone) << c.count;
        w.Close();
        EXPECT_FALSE(w.SidePanel().IsShown());
    }
}

TEST_F(SortieChoiceTest, ClickedRowsAreTakenAlongOrLeftAndTheBarMovesTheFirstRow) {
    // Twelve candidates at x 188: officer 1 taken along, the bar's down arrow
    // twice, then the first shown row (officer 2) taken; officer 1 left
    // behind again; "确定" and a yes.
    const int x = 188, y = 168;
    auto row = [&](int r) { return Click(x + 60, y + 32 + 20 * r + 6); };
    const std::string yes = "wait 200\nkey 13\nwait 100\n";
    Script("wait 100\n" + row(1) + yes + Click(x + 248, y + 124) + "wait 100\n" + Click(x + 248, y + 124) +
           "wait 100\n" + row(0) + yes + Move(x + 60, y + 32 + 6) + "wait 100\n" + Click(x + 248, y + 40) +
           "wait 100\n" + Click(x + 248, y + 40) + "wait 100\n" + row(1) + yes + Click(x + 130, y + 172 - 34 + 10) +
           yes);
    uint32_t chosen[5] = {0, kNone, kNone, kNone, kNone};
    theScreenPresenter.ChooseSortie(12, candidates_, chosen);
    EXPECT_EQ(std::vector<uint32_t>(chosen, chosen + 5), (std::vector<uint32_t>{0, 2, kNone, kNone, kNone}));
    EXPECT_FALSE(theCommanderPanel.IsShown());
    EXPECT_FALSE(BattleNarrationIsOpen());
}

TEST_F(SortieChoiceTest, TheListStaysCompactAndRefusesASixth) {
    HeadlessPresenter presenter;
    BattleSetPresenter(&presenter);
    // Three taken along, the second left behind: the third moves up. Every
    // question is answered yes.
    const int kPicks[] = {1, 2, 3, 2, -1};
    size_t next = 0;
    ChooseSortieByPicks(12, candidates_, [&] { return next < std::size(kPicks) ? kPicks[next++] : -1; });
    EXPECT_EQ(Sortie(), (std::vector<uint32_t>{0, 1, 3, kNone, kNone}));
    EXPECT_EQ(presenter.Count("narrate 53"), 3u);
    EXPECT_EQ(presenter.Count("narrate 54"), 1u);
    // Full: a sixth is refused; the player's own row cannot leave.
    for (uint32_t o : {4u, 5u}) ToggleSortie(o);
    EXPECT_EQ(CompactSortieList(), 5u);
    presenter.ClearTranscript();
    presenter.ClearScript();
    SortieAnswerRow(6);
    SortieAnswerRow(0);
    EXPECT_EQ(presenter.Count("narrate 55"), 1u);
    EXPECT_EQ(presenter.Count("narrate 52"), 1u);
    EXPECT_EQ(presenter.Count("yes/no"), 0u);
    EXPECT_EQ(presenter.Count("commander panel 6"), 1u);
    EXPECT_EQ(Sortie(), (std::vector<uint32_t>{0, 1, 3, 4, 5}));
    ToggleSortie(6);
    EXPECT_FALSE(SortieIsChosen(6));
    // A removal in the middle closes the gap.
    ToggleSortie(3);
    EXPECT_EQ(Sortie(), (std::vector<uint32_t>{0, 1, 4, 5, kNone}));
    theSideMuster.sortie[1] = kNone;
    EXPECT_EQ(CompactSortieList(), 3u);
    EXPECT_EQ(Sortie(), (std::vector<uint32_t>{0, 4, 5, kNone, kNone}));
}

TEST_F(SortieChoiceTest, TheSidePanelClosesTheGapOfARemovedGeneral) {
    SortieChoiceWindow w;
    w.Open(3, candidates_);
    for (uint32_t o : {1u, 2u}) ToggleSortie(o);
    BattleStartTextLog();
    w.Paint();
    EXPECT_EQ(At(216 + 96, 16 + 46), PersonGetFullName(1));
    EXPECT_EQ(At(216 + 96, 16 + 66), PersonGetFullName(2));
    // The second row is clicked and he is left behind: the third moves up.
    Script("wait 100\n" + Click(200 + 60, 168 + 32 + 20 + 6) + "wait 200\nkey 13\nwait 100\n" +
           Click(200 + 120, 168 + 172 - 24) + "wait 200\nkey 13\n");
    RunModal(window);
    EXPECT_EQ(Sortie(), (std::vector<uint32_t>{0, 2, kNone, kNone, kNone}));
    EXPECT_EQ(At(216 + 96, 16 + 46), PersonGetFullName(2));
    const std::string row = At(208, 168 + 54);
    EXPECT_NE(row.find("╳"), std::string::npos) << row;
    EXPECT_NE(At(208, 168 + 74).find("○"), std::string::npos);
    w.Close();
}

class CommanderPanelTest : public SortieChoiceTest {
protected:
    static void Abilities(uint32_t o, uint32_t v) {
        OfficerSetDomestic(o, v);
        OfficerSetMilitary(o, v);
        OfficerSetDiplomacy(o, v);
        OfficerSetCharm(o, v);
    }
    // A panel pixel.
    uint8_t PanelPixel(int x, int y) const { return Pixel(64 + x, 8 + y); }
};

TEST_F(CommanderPanelTest, TheDiamondsCornersSitFourPixelsAPointFromTheCentre) {
    constexpr uint8_t kLine = 17;
    // Abilities 0: the corners 4 pixels out, the edges through (398, 214) and
    // its mirrors; abilities 1: 8 pixels out, the edges through (396, 212).
    Abilities(1, 0);
    ShowCommanderPanel(1);
    for (const Point p : {Point{398, 214}, Point{402, 214}, Point{398, 218}, Point{402, 218}})
        EXPECT_EQ(PanelPixel(p.x, p.y), kLine) << p.x << "," << p.y;
    EXPECT_NE(PanelPixel(396, 212), kLine);
    EXPECT_EQ(At(64 + 432, 8 + 152), "1");
    EXPECT_EQ(At(64 + 320, 8 + 228), " 1");
    HideCommanderPanel();
    Abilities(1, 1);
    ShowCommanderPanel(1);
    for (const Point p : {Point{396, 212}, Point{404, 212}, Point{396, 220}, Point{404, 220}})
        EXPECT_EQ(PanelPixel(p.x, p.y), kLine) << p.x << "," << p.y;
    EXPECT_NE(PanelPixel(398, 214), kLine);
    EXPECT_EQ(At(64 + 376, 8 + 264), "军事力");
    HideCommanderPanel();
}

TEST_F(CommanderPanelTest, MeritShowsUpToRankSevenAndTheStipendUpToRankFive) {
    OfficerSetMerit(1, 345);
    OfficerSetStipend(1, 120);
    const struct {
        uint32_t rank;
        const char* merit;
        bool stipend;
    } kCases[] = {{4, "345  ", true}, {5, "345  ", true}, {6, "345  ", false}, {7, "345  ", false}, {8, "—", false}};
    for (const auto& c : kCases) {
        PersonSetRank(1, c.rank);
        BattleStartTextLog();
        ShowCommanderPanel(1);
        EXPECT_EQ(At(64 + 400, 8 + 112), c.merit) << c.rank;
        EXPECT_EQ(Printed("俸禄"), c.stipend) << c.rank;
        if (c.stipend) {
            EXPECT_EQ(At(64 + 400, 8 + 130), std::to_string(OfficerGetStipend(1))) << c.rank;
        }
        EXPECT_EQ(At(64 + 8, 8 + 8), PersonGetFullName(1));
        EXPECT_EQ(At(64 + 40, 8 + 288), "算术");
        HideCommanderPanel();
    }
    EXPECT_FALSE(theCommanderPanel.IsShown());
}

TEST_F(SortieChoiceTest, TheBackdropIsTheFilesFourthPictureOrBlackWithThePaletteKept) {
    const std::vector<uint8_t>& file = GraphicsFile();
    const size_t at = wgrp::kPreparation + 3 * wgrp::kSlotBytes;
    // A pixel of the picture that is not black.
    size_t lit = 0;
    while (lit < wgrp::kScreenBytes && file[at + wgrp::kPaletteBytes + lit] == 0) ++lit;
    ASSERT_LT(lit, size_t(wgrp::kScreenBytes));
    const int lx = int(lit % 640), ly = int(lit / 640);
    ShowSortieBackdrop();
    EXPECT_EQ(Pixel(lx, ly), file[at + wgrp::kPaletteBytes + lit]);
    // The palette: the base palette's entries, then the picture's, blue red green.
    const uint8_t* palette = PaletteGetSource(window);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette[0], file[2]);
    EXPECT_EQ(palette[1], file[0]);
    EXPECT_EQ(palette[200 * 3], file[at + 200 * 3 + 2]);
    EXPECT_EQ(palette[200 * 3 + 1], file[at + 200 * 3]);

    // Without the file, or cut short inside its palette: black, and the
    // palette on the screen stays. Cut inside the picture: black, the
    // picture's palette.
    const struct {
        size_t bytes;  // 0: no file
        bool kept;
    } kCases[] = {{0, true}, {at + 100, true}, {at + wgrp::kPaletteBytes + 1000, false}};
    for (const auto& c : kCases) {
        std::filesystem::remove("WGRP.DAT");
        if (c.bytes != 0) WriteFile("WGRP.DAT", std::vector<uint8_t>(file.begin(), file.begin() + long(c.bytes)));
        std::vector<uint8_t> shown(768);
        for (size_t i = 0; i < shown.size(); ++i) shown[i] = uint8_t(i * 7);
        PaletteSetSource(shown.data(), window);
        std::vector<uint8_t> grey(640 * 480, 33);
        theScreenWindow.BeginUpdate();
        theScreenWindow.Blit(0, 0, 640, 480, RASTER_COPY, grey.data());
        theScreenWindow.EndUpdate();
        ShowSortieBackdrop();
        EXPECT_EQ(Pixel(lx, ly), 0) << c.bytes;
        EXPECT_EQ(Pixel(0, 0), 0) << c.bytes;
        EXPECT_EQ(Pixel(639, 479), 0) << c.bytes;
        const uint8_t* now = PaletteGetSource(window);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(std::equal(shown.begin(), shown.end(), now), c.kept) << c.bytes;
        EXPECT_EQ(now[200 * 3] == file[at + 200 * 3 + 2], !c.kept || shown[600] == file[at + 602]) << c.bytes;
    }
}

}  // namespace
