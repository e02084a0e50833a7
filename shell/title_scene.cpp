// The title scene: the opening movie, then the title picture with a
// blinking prompt until a key or a click; every 400 steps without one the
// movie plays again. It starts no music of its own.
#include <algorithm>
#include <cstring>

#include "engine/input.h"
#include "engine/palette.h"
#include "shell/movie_calls.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/title_scene.h"
#include "world/game_state.h"
#include "world/new_game.h"

namespace {

constexpr uint32_t kTitlePalette = 54;
constexpr int kTitlePicture = 769;
constexpr int kOpeningMovie = 0;

// Draws the title picture inside an update bracket, which erases the prompt.
void DrawTitlePicture() {
    theScreenWindow.BeginUpdate();
    thePictureStore.Draw(kTitlePicture, 0, 0, 0, theScreenWindow);
    theScreenWindow.EndUpdate();
}

// Blinks the prompt for kTitleSteps steps of kTitleStepFrames frames; true
// when the player answered. The steps of one half period would each draw
// what the screen already shows, so they are waited as one span, which a
// key or a button cuts short.
bool BlinkPrompt(platform::WindowHandle window) {
    constexpr int kHalf = kTitleBlinkPeriod / 2;
    int step = 0;
    while (step < kTitleSteps) {
        if (step % kTitleBlinkPeriod < kHalf) {
            theScreenWindow.PrintAt(kTitlePromptX, kTitlePromptY, kTitlePrompt, int(std::strlen(kTitlePrompt)));
        } else {
            DrawTitlePicture();
        }
        const int steps = std::min(kHalf - step % kHalf, kTitleSteps - step);
        const int frames = WaitFramesForInput(steps * kTitleStepFrames, window);
        if (InputKeyHit(window) || InputButtonDown(window)) {
            InputWaitRelease(window);
            return true;
        }
        step += std::max(1, frames / kTitleStepFrames);
    }
    return false;
}

}  // namespace

void SceneTitle() {
    platform::WindowHandle window = platform::GetMainWindow();
    ResetWorldState(1);
    do {
        PaletteFadeOut(window);
        theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 10);
        PaletteFadeIn(window);
        theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 10);
        ShowMovie(kOpeningMovie, 1);
        PaletteFadeOut(window);
        thePaletteBank.Apply(kTitlePalette);
        thePictureStore.Draw(kTitlePicture, 0, 0, 0, theScreenWindow);
        PaletteFadeIn(window);
        theScreenWindow.SetStyle(4, 17, 17);
    } while (!BlinkPrompt(window));
    GameStateSetScene(SCENE_GAME_MENU);
}
