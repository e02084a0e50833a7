// The presentation calls of story commands. Those whose service is not in
// yet (the message window, the toolkit dialogs, movies, the day pass) do
// the least a headless run needs.
#include "simulation/event_presentation.h"

#include "engine/input.h"
#include "engine/palette.h"
#include "platform/platform.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/place_redraw.h"
#include "shell/scene_table.h"
#include "shell/screen_window.h"
#include "shell/sound.h"
#include "world/game_state.h"

void EventOpenDialogue() {}
void EventOpenNarration() {}
void EventCloseMessage() {}
void EventPrintMessage(uint32_t) {}
void EventSetTextSlot(uint32_t, const char*) {}
void EventShowCommonMessage(uint32_t) {}
const char* EventMessageText(uint32_t) { return nullptr; }

uint32_t EventAskYesNo() { return 0; }
uint32_t EventRunMenu(const char* const*, uint32_t) { return 0; }

void EventPlayMusic(uint32_t track) { PlayCdTrack(track, 1); }
void EventPlaySceneMusic() { PlaySceneMusic(); }
void EventStartSceneAmbience() { PlaySceneAmbience(); }
void EventPlayEffect(uint32_t n, uint32_t loop) { PlayEffect(static_cast<int>(n), static_cast<int>(loop)); }
void EventStopEffects(uint32_t which) {
    if (which == 0) {
        StopSoundEffects();
    } else if (which == 1) {
        if (GameStateIsSoundOn()) StopAmbientEffects();
    } else {
        StopAllEffects();
    }
}

namespace {

constexpr uint32_t kFirstClosingMovie = 9;
constexpr uint32_t kClosingPalette = 56;
constexpr int kClosingPicture = 835;
constexpr int kClosingWait = 90;
constexpr int kBlack = 10;

// The game window; null in runs without one (nothing is shown then).
platform::WindowHandle Window() { return platform::GetMainWindow(); }

// The closing picture after an ending: shown until a key or the left button.
void ShowClosingPicture(platform::WindowHandle window) {
    thePaletteBank.Apply(kClosingPalette);
    thePictureStore.Draw(kClosingPicture, 0, 0, 0, theScreenWindow);
    PaletteFadeIn(window);
    WaitFramesOrInput(kClosingWait, window);
    while (!InputKeyHit(window) && !InputLeftDown(window)) WaitFrames(1);
    InputWaitIdle(window);
    PaletteFadeOut(window);
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, kBlack);
}

}  // namespace

void EventWaitFrames(uint32_t frames) {
    if (platform::WindowHandle window = Window()) WaitFramesOrInput(static_cast<int>(frames), window);
}
void EventPlayMovie(uint32_t n) {
    platform::WindowHandle window = Window();
    if (window == nullptr) return;
    PaletteFadeOut(window);
    // The movie itself comes with the movie calls of the sound and title service.
    if (n < kFirstClosingMovie) {
        PaletteFadeIn(window);
        return;
    }
    ShowClosingPicture(window);
}
void EventShowPicture(uint32_t n, uint32_t x, uint32_t y) {
    thePictureStore.Draw(static_cast<int>(n), static_cast<int>(x), static_cast<int>(y), 0, theScreenWindow);
}
void EventBlackPause(uint32_t frames) {
    platform::WindowHandle window = Window();
    if (window == nullptr) return;
    PaletteFadeOut(window);
    WaitFramesOrInput(static_cast<int>(frames), window);
    PaletteFadeIn(window);
}

void EventRedrawPlace() { RedrawPlaceView(); }
void EventRedrawFacilityFrame() { RedrawFacilityFrame(); }
void EventRedrawCurrentScreen() { RedrawCurrentScreen(); }

void (*EventRunDayEnd)() = SceneDayEnd;
