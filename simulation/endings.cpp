/*
 * Plays the endings that close a game with words instead of a movie. Each one opens a black window
 * with music, says lines chosen by game mode, rank or a person's fate, and hands over to
 * EndGameToMenu for the picture and the menu scene. Without a main window the drawing and fades
 * are skipped, but the texts and the scene change still happen.
 */
#include "simulation/endings.h"

#include "engine/input.h"
#include "engine/palette.h"
#include "platform/platform.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/sound.h"
#include "simulation/world_reports.h"
#include "world/game_state.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint16_t kEndingWindowId = 0x7E0;
constexpr int kBlack = 10;
constexpr uint32_t kEndingMusic = 19;
constexpr uint32_t kClosingPalette = 56;
constexpr int kClosingPicture = 835;
constexpr int kClosingWait = 90;
constexpr uint32_t kBirthYearBase = 1490;
constexpr uint32_t kYearIndexBase = 70;
// Person 59 of the historical story, whose fate the closing words tell.
constexpr uint32_t kWitness = 59;

platform::WindowHandle Window() { return platform::GetMainWindow(); }

// Fade to the black ending window with the ending music.
void OpenEnding() {
    // The window goes up between the two fades, while the picture is dark.
    if (platform::WindowHandle window = Window()) {
        PaletteFadeOut(window);
        StopAmbientEffects();
        theEndingWindow.Show();
        PaletteFadeIn(window);
    }
    PlayCdTrack(kEndingMusic, 1);
}

}  // namespace

EndingWindow theEndingWindow;

EndingWindow::~EndingWindow() = default;

void EndingWindow::Show() {
    // An open window is left alone, so it is not created twice.
    if (IsShown()) return;
    Create(Window(), kEndingWindowId, 0, 0, 640, 480, 0);
    PopupWindow::Show();
}

void EndingWindow::DrawBody() { DrawRect(0, 0, Width(), Height(), 0, 0, kBlack); }

void TimeLimitEnding() {
    OpenEnding();
    uint32_t closing;
    ReportSay(kPlayer, 19);
    if (GameStateIsHistoricalMode()) {
        if (PersonIsDead(kWitness)) {
            ReportSay(kWitness, 20);
        } else {
            ReportSay(kPlayer, 76);
            ReportSay(kPlayer, GameStateGetChapter() > 3 ? 80 : 79);
        }
        closing = 26;
    } else {
        ReportSay(kPlayer, 76);
        closing = 81;
    }
    ReportSay(SPEAKER_NARRATION, closing);
    EndGameToMenu();
}

void FallEnding() {
    OpenEnding();
    if (PersonGetRank(kPlayer) == RANK_DAIMYO) {
        ReportSay(kPlayer, 44);
        // The player's age: year index 10 and birth year 1540 give (10 + 70) - (1540 - 1490) = 30.
        // The casts keep the subtraction signed.
        ReportSetNumber(int32_t(GameStateGetYearIndex() + kYearIndexBase) -
                        int32_t(PersonGetBirthYear(kPlayer) - kBirthYearBase));
        ReportSay(SPEAKER_NARRATION, 45);
    } else {
        ReportSay(kPlayer, 46);
        ReportSay(kPlayer, 47);
        ReportSay(SPEAKER_NARRATION, 48);
    }
    EndGameToMenu();
}

void EndGameToMenu() {
    if (platform::WindowHandle window = Window()) {
        PaletteFadeOut(window);
        // Hidden only after the fade, so the closing picture is prepared in the dark.
        theEndingWindow.Hide();
        thePaletteBank.Apply(kClosingPalette);
        thePictureStore.Draw(kClosingPicture, 0, 0, 0, theScreenWindow);
        PaletteFadeIn(window);
        WaitFramesOrInput(kClosingWait, window);
        theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, kBlack);
        PaletteFadeOut(window);
    }
    // Outside the window test, so the game reaches the menu in any case.
    GameStateSetScene(SCENE_GAME_MENU);
}
