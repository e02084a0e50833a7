// The battle window and its inspect mode, the popup menu, the unit roster,
// the screen transitions and the speech flags, on the generated data set in
// a headless window with its clock running.
#include "battle/battle_screen_window.h"

#include <cstring>

#include "battle/battle_menus.h"
#include "battle/battle_services.h"
#include "battle/battle_speaker.h"
#include "battle/battle_transitions.h"
#include "battle/siege_day.h"
#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "shell/place_redraw.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/shell/data_files_fixture.h"

namespace {

// The screen presenter, with the commander status window recorded.
struct StatusRecorder : ScreenPresenter {
    std::vector<uint32_t> shown;
    void ShowCommanderStatus(uint32_t unit) override { shown.push_back(unit); }
};

}  // namespace

class BattleScreenWindowTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        hooks_ = GetPlaceRedrawHooks();
        PlaceRedrawHooks hooks = hooks_;
        hooks.battleScreen = BattleRestoreScreen;  // as the program installs it
        SetPlaceRedrawHooks(hooks);
        InstallBattleScreen();
        BattleSetPresenter(&recorder_);
        BattleStartTextLog();
    }
    void TearDown() override {
        theBattleScreenWindow.Close();
        BattleSetPresenter(nullptr);
        SetPlaceRedrawHooks(hooks_);
        BattleScreenTest::TearDown();
    }

    // The texts printed inside a rectangle of the screen.
    static std::vector<std::string> PrintedIn(int x, int y, int w, int h) {
        std::vector<std::string> out;
        for (const BattlePrinted& p : BattleTextLog())
            if (p.x >= x && p.x < x + w && p.y >= y && p.y < y + h) out.push_back(p.text);
        return out;
    }

    PlaceRedrawHooks hooks_;
    StatusRecorder recorder_;
};

TEST_F(BattleScreenWindowTest, TheMenuKeepsToTheScreenAndAnswersKeys) {
    const char* labels[] = {"12345678901", "second"};
    EXPECT_EQ(BattleMenuWidth(2, labels, 1), 120);
    EXPECT_EQ(BattleMenuWidth(2, labels, 0), 104);
    EXPECT_EQ(BattleMenuHeight(2, 1), 64);
    Script("wait 50\nkey 13\n");
    EXPECT_EQ(BattlePopupMenu(600, -5, 2, labels, 1, 0, window),
              0);  // Enter before any move: row 0
    // The first label centred in its row of the menu moved to (520, 0).
    const BattlePrinted* first = PrintedText("12345678901");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 520 + 8 + 8);
    EXPECT_EQ(first->y, 0 + 8 + 4);
    // Esc without a cancel row does nothing; Down and Enter take the next row.
    Script("wait 50\nkey 27\nwait 20\nkey 40\nwait 20\nkey 13\n");
    EXPECT_EQ(BattlePopupMenu(-1, -1, 2, labels, 1, 0, window), 1);
    // With a cancel row: Esc and the right button give it.
    Script("wait 50\nkey 27\n");
    EXPECT_EQ(BattlePopupMenu(-1, -1, 2, labels, 0, 1, window), 1);
    Script("wait 50\nclick 320 240 right\n");
    EXPECT_EQ(BattlePopupMenu(-1, -1, 2, labels, 1, 1, window), 1);
    // A click on a row.
    Script("wait 50\n" + Click(320, 240 - 32 + 8 + 24 + 10));
    EXPECT_EQ(BattlePopupMenu(-1, -1, 2, labels, 1, 0, window), 1);
    EXPECT_EQ(BattlePopupMenu(-1, -1, 0, labels, 1, 0, window), -1);
}

// The morning's menus and questions stand at the pointer.
TEST_F(BattleScreenWindowTest, ThePresentersMenuAndQuestionOpenAtThePointer) {
    const char* labels[] = {"12345678901", "second"};
    Script("move 200 150\nwait 50\nkey 13\n");
    EXPECT_EQ(recorder_.PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, 2, labels, 1, 0, 1), 0);
    const BattlePrinted* first = PrintedText("12345678901");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 200 + 8 + 8);
    EXPECT_EQ(first->y, 150 + 8 + 4);
    // The yes/no box at (100, 200) has its yes button at (84, 184); the
    // fallback is no answer.
    Script("move 100 200\nwait 20\n" + Click(90, 190));
    EXPECT_EQ(recorder_.AskYesNo(0), 1);
    Script("move 100 200\nwait 20\nkey 27\n");
    EXPECT_EQ(recorder_.AskYesNo(1), 0);
}

TEST_F(BattleScreenWindowTest, TheRosterHasItsColumnsAndPicksAUnit) {
    EXPECT_EQ(BattleRosterWidth(ROSTER_TYPE | ROSTER_SOLDIERS | ROSTER_FATIGUE), 376);
    EXPECT_EQ(BattleRosterWidth(ROSTER_TYPE | ROSTER_SOLDIERS | ROSTER_FATIGUE | ROSTER_NAMES_ONLY), 280);
    EXPECT_EQ(BattleRosterWidth(0), 224);
    EXPECT_EQ(BattleRosterWidth(ROSTER_NAMES_ONLY | (1u << 11)), 184);
    // No unit: no window, no wait.
    const uint32_t before = platform::GetTickCount();
    EXPECT_EQ(PickBattleUnit(0, nullptr, ROSTER_TYPE, 1), -1);
    EXPECT_EQ(platform::GetTickCount(), before);
    EXPECT_TRUE(BattleTextLog().empty());
    OpenBattle(BATTLE_MODE_FIELD);
    Deploy(1, 1, 9, UNIT_MUSKET, 1);
    Deploy(2, 2, 9, UNIT_CAVALRY, 255);
    const uint32_t units[] = {1, 2};
    // 376 × 108 at (132, 138): row 1 is at y 138 + 28 + 20.
    Script("wait 50\n" + Click(200, 138 + 28 + 20 + 10));
    EXPECT_EQ(PickBattleUnit(2, units, ROSTER_TYPE | ROSTER_SOLDIERS | ROSTER_FATIGUE, 1), 2);
    EXPECT_NE(PrintedText("部队（指挥武将）"), nullptr);
    char first[64];
    FormatText(first, "第%y部队（%s）", 2, PersonGetFullName(1));
    ASSERT_NE(PrintedText(first), nullptr);
    EXPECT_EQ(PrintedText(first)->y, 138 + 30);
    EXPECT_NE(PrintedText(" 洋枪队"), nullptr);
    EXPECT_NE(PrintedText("   1002"), nullptr);
    char second[64];
    FormatText(second, "第%y部队", 3);
    EXPECT_NE(PrintedText(second), nullptr);
    // Esc cancels a cancellable roster; the right button too.
    Script("wait 50\nkey 27\n");
    EXPECT_EQ(PickBattleUnit(2, units, ROSTER_TYPE, 1), -1);
    Script("wait 50\nclick 320 200 right\nwait 20\nkey 13\n");
    EXPECT_EQ(PickBattleUnit(2, units, ROSTER_TYPE, 0), 1);
}

TEST_F(BattleScreenWindowTest, ModesNestAndTheStackHasEightPlaces) {
    BattleScreenWindow& w = theBattleScreenWindow;
    w.SetMode(BATTLE_SCREEN_PASSIVE);
    for (int i = 0; i < 9; ++i) {
        w.SetMode(i % 2);
        w.PushMode();
    }
    EXPECT_EQ(w.GetDepth(), 8u);
    for (int i = 0; i < 9; ++i) w.PopMode();
    EXPECT_EQ(w.GetDepth(), 0u);
    EXPECT_EQ(w.GetMode(), 0);
}

TEST_F(BattleScreenWindowTest, AnInspectClickOnAKeepWithTwoUnitsOffersBothNames) {
    OpenBattle(BATTLE_MODE_SIEGE, 4);
    BattleSetSideArmy(0, 1);
    BattleSetSideArmy(1, 10);
    const BattleCell keep = BattleKeepCell();
    Deploy(5, keep.x, keep.y, UNIT_FOOT, 2);
    Deploy(6, keep.x, keep.y, UNIT_MUSKET, 3);
    Deploy(0, 0, 0, UNIT_CAVALRY, 1);
    theBattleScreenWindow.Open();
    BattleRebuildScene();
    const BattleCell a = BattleCellToScreen(keep);
    char names[2][32];
    std::snprintf(names[0], sizeof names[0], "%s", BattleUnitName(5, 3));
    std::snprintf(names[1], sizeof names[1], "%s", BattleUnitName(6, 3));
    const char* labels[] = {names[0], names[1], "取消"};
    const int mw = BattleMenuWidth(3, labels, 1);
    const int mx = std::min<int>(a.x, 640 - mw), my = std::min<int>(a.y, 480 - 88);
    const BattleCell other = BattleCellToScreen(BattleCellAt(0, 0));
    // Keep: menu, 取消 (the inspection goes on); keep again: the second name;
    // the other unit's cell: its status at once; a right click ends it.
    Script("move " + std::to_string(a.x) + " " + std::to_string(a.y) + "\nwait 100\n" + Click(a.x, a.y) + "wait 100\n" +
           Click(mx + 20, my + 8 + 48 + 10) + "wait 100\n" + Click(a.x, a.y) + "wait 100\n" +
           Click(mx + 20, my + 8 + 24 + 10) + "wait 100\n" + Click(other.x, other.y) + "wait 100\n" +
           "click 320 470 right\n");
    InspectBattlefield();
    EXPECT_EQ(recorder_.shown, (std::vector<uint32_t>{6, 0}));
    std::vector<std::string> menus = PrintedIn(mx, my, mw, 88);
    // Unit 6 came from the second menu: the first one's "取消" left the
    // inspection on.
    for (const char* label : labels) EXPECT_NE(std::find(menus.begin(), menus.end(), label), menus.end()) << label;
    EXPECT_EQ(theBattleScreenWindow.GetMode(), BATTLE_SCREEN_PASSIVE);
}

TEST_F(BattleScreenWindowTest, TheOpeningTakesSixtySixStepsAndEndsOnTheBattle) {
    OpenBattle(BATTLE_MODE_FIELD);
    Deploy(0, 2, 10);
    GameStateSetRefreshOn(1);
    GameStateSetBattleAnimNormal(1);
    theBattleScreenWindow.Open();
    const uint32_t start = platform::GetTickCount();
    BattleOpening();
    const uint32_t took = platform::GetTickCount() - start;
    EXPECT_GE(took, 66u * 20);
    EXPECT_LT(took, 66u * 20 + 40);
    // The screen is the battle scene: the map where no sprite covers it, and the
    // day palette.
    const uint8_t* map = BattleBlockAt(battle_block::kMapPicture);
    EXPECT_EQ(Pixel(320, 460), map[460 * 640 + 320]);
    EXPECT_EQ(Pixel(600, 20), map[20 * 640 + 600]);
    EXPECT_EQ(PaletteGetSource(window), BattleBlockAt(battle_block::kDayPalette));
    // Without the refresh setting nothing is drawn between the overview and the
    // scene.
    GameStateSetRefreshOn(0);
    const uint32_t again = platform::GetTickCount();
    BattleOpening();
    EXPECT_LT(platform::GetTickCount() - again, 20u);
}

TEST_F(BattleScreenWindowTest, NightHalvesTheTerrainColoursAndTheDayRestoresThem) {
    OpenBattle(BATTLE_MODE_FIELD);
    uint8_t town[768] = {};
    PaletteSetSource(town, window);
    theBattleScreenWindow.Open();
    GameStateSetBattleAnimNormal(0);
    Surface* s = Surface::ForWindow(window);
    BattleSetNightPalette(0);
    const ColorQuad day200 = s->GetColorTable()[200], day100 = s->GetColorTable()[100];
    BattleSetNightPalette(1);
    EXPECT_EQ(s->GetColorTable()[200].red, day200.red >> 1);
    EXPECT_EQ(s->GetColorTable()[200].blue, day200.blue >> 1);
    EXPECT_EQ(s->GetColorTable()[100].green, day100.green);
    GameStateSetBattleAnimNormal(1);
    BattleSetNightPalette(0);
    EXPECT_EQ(s->GetColorTable()[200].red, day200.red);
    EXPECT_EQ(s->GetColorTable()[200].green, day200.green);
    // Closing the window gives the screen its palette back.
    theBattleScreenWindow.Close();
    EXPECT_EQ(PaletteGetSource(window), town);
}

// A flood stage reached in the morning (the day part still the night's) shows
// its picture in the day's colours at once; reached at night, in the night's.
TEST_F(BattleScreenWindowTest, AFloodStageShowsThePaletteOfThePartOfTheDayAtOnce) {
    const uint32_t set = datakit::kFloodSets[0];
    static const uint8_t other[768] = {};
    for (uint32_t night : {0u, 1u}) {
        OpenBattle(BATTLE_MODE_SIEGE, set, 3);
        theBattleScreenWindow.Open();
        BattleSetPresenter(&theScreenPresenter);
        GameStateSetBattleAnimNormal(0);
        BattleSetNightPalette(night);
        BattleSetDayPart(DAY_PART_NIGHT);
        Surface* s = Surface::ForWindow(window);
        const ColorQuad before = s->GetColorTable()[200];
        ASSERT_NE(before.red | before.green | before.blue, 0) << night;
        // Another palette on the screen meanwhile: only the stage's own brings the colours back.
        PaletteSetSource(other, window);
        PaletteShow(window);
        ASSERT_EQ(s->GetColorTable()[200].red | s->GetColorTable()[200].green, 0) << night;
        GameStateSetBattleAnimNormal(1);
        const uint32_t start = platform::GetTickCount();
        SiegeAdvanceStage(4);
        EXPECT_LT(platform::GetTickCount() - start, 100u) << night << ": no fade";
        const uint8_t* shown = BattleBlockAt(night ? battle_block::kNightPalette : battle_block::kDayPalette);
        EXPECT_EQ(PaletteGetSource(window), shown) << night;
        EXPECT_EQ(s->GetColorTable()[200].red, before.red) << night;
        EXPECT_EQ(s->GetColorTable()[200].green, before.green) << night;
        EXPECT_EQ(s->GetColorTable()[200].blue, before.blue) << night;
        theBattleScreenWindow.Close();
    }
}

TEST_F(BattleScreenWindowTest, TheCurrentScreensRedrawIsTheBattleWhileItRuns) {
    OpenBattle(BATTLE_MODE_FIELD);
    Deploy(0, 2, 10);
    BattleRebuildScene();
    BattleCopyScreenSave(1);
    const std::vector<uint8_t> battle = Area(0, 0, 640, 480);
    theScreenWindow.BeginUpdate();
    theScreenWindow.DrawRect(100, 100, 300, 200, BOX_FILL, RASTER_COPY, 33);
    theScreenWindow.EndUpdate();
    GameStateSetPlace(23);
    RedrawCurrentScreen();
    EXPECT_EQ(Area(0, 0, 640, 480), battle);
    // After the battle (no block) the restore changes nothing.
    theScreenPresenter.FreeGraphics();
    theScreenWindow.BeginUpdate();
    theScreenWindow.DrawRect(100, 100, 300, 200, BOX_FILL, RASTER_COPY, 33);
    theScreenWindow.EndUpdate();
    EXPECT_EQ(BattleCopyScreenSave(0), 0);
    EXPECT_EQ(Pixel(200, 200), 33);
}

TEST_F(BattleScreenWindowTest, TheSpeakerZoomCallsOutOnlyAUnitWithASprite) {
    OpenBattle(BATTLE_MODE_FIELD);
    GameStateSetRefreshOn(1);
    GameStateSetBattleAnimNormal(1);
    Deploy(0, 2, 10);
    BattleRebuildScene();
    const std::vector<uint8_t> before = Area(0, 0, 640, 480);
    uint32_t start = platform::GetTickCount();
    BattleZoomSpeakerToMessage(3);  // no sprite
    EXPECT_EQ(platform::GetTickCount(), start);
    BattleZoomSpeakerToMessage(0);
    EXPECT_GE(platform::GetTickCount() - start, 17u * 20);
    EXPECT_EQ(Area(0, 0, 640, 480), before);  // the screen is put back
    GameStateSetBattleAnimNormal(0);
    GameStateSetRefreshOn(0);
    start = platform::GetTickCount();
    BattleZoomSpeakerToMessage(0);
    EXPECT_LT(platform::GetTickCount() - start, 16u);
}

TEST_F(BattleScreenWindowTest, TheDialogueAndTheNarrationAreNeverOpenTogether) {
    WriteBytes("MESSAGE.DAT", ShellDataBytes("MESSAGE.DAT").data(), ShellDataBytes("MESSAGE.DAT").size());
    ASSERT_EQ(CommonMessageBuffer.Alloc(40000), 1);
    ASSERT_EQ(MessageSectionBuffer.Alloc(65540), 1);
    ASSERT_EQ(theMessageWindow.Init(), 1);
    OpenBattle(BATTLE_MODE_FIELD);
    Deploy(0, 2, 10, UNIT_FOOT, 1);
    BattleRebuildScene();
    BattleNarrationOpen();
    BattleNarrationOpen();
    EXPECT_TRUE(BattleNarrationIsOpen());
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_NARRATION);
    theBattleSpeaker.Open(1, 0);
    EXPECT_FALSE(BattleNarrationIsOpen());
    EXPECT_TRUE(theBattleSpeaker.IsOpen());
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_DIALOGUE);
    EXPECT_EQ(theMessageWindow.GetPersonSlot(0), 1u);
    theBattleSpeaker.Open(2, 0);  // already open: nothing changes
    EXPECT_EQ(theMessageWindow.GetPersonSlot(0), 1u);
    theBattleSpeaker.Close();
    theBattleSpeaker.Close();
    EXPECT_FALSE(theBattleSpeaker.IsOpen());
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_CLOSED);
    BattleSpeakerReset();
}

TEST_F(BattleScreenWindowTest, ASlotTextOutlivesTheBufferItCameFrom) {
    InitMessages();
    OpenBattle(BATTLE_MODE_FIELD);
    theMessageWindow.LoadSection(23);  // the battle's section
    ClearMessageTranscript();
    char name[16] = "森川队";
    recorder_.SetTextSlot(0, name);
    std::memset(name, 'x', sizeof name - 1);
    dialog_script::Start();  // page waits pass
    recorder_.NarrationOpen();
    recorder_.NarrationSay(546);
    recorder_.NarrationClose();
    dialog_script::Stop();
    ASSERT_FALSE(MessageTranscript().empty());
    EXPECT_EQ(MessageTranscript().back().text.rfind("森川队", 0), 0u) << MessageTranscript().back().text;
}
