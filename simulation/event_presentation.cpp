// The presentation calls of story commands, on the shell's services. The
// day pass is not in yet. Without a game window
// (runs of the story engine alone) nothing is shown and no dialog asks.
#include "simulation/event_presentation.h"

#include "engine/input.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "platform/platform.h"
#include "shell/message_file.h"
#include "shell/message_window.h"
#include "shell/movie_calls.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/place_redraw.h"
#include "shell/screen_window.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "shell/yes_no_box.h"
#include "simulation/day_pass.h"
#include "world/game_state.h"

namespace {

constexpr uint32_t kFirstClosingMovie = 9;
constexpr uint32_t kLastClosingMovie = 12;
constexpr int kAfterClosingMovie = 13;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kClosingPalette = 56;
constexpr int kClosingPicture = 835;
// Passed through InSixFrameSteps, which rounds up: 90 frames make 95 / 6 = 15 steps, and a wait of
// 1 frame still takes one step.
constexpr uint32_t kClosingWait = 90;  // frames
constexpr int kBlack = 10;
constexpr int kAtPointer = -3;
constexpr int kCentred = -1;
constexpr uint32_t kCommonSectionBytes = 40000;  // as the common section's buffer holds it
constexpr int kMenuRows = 10;

// The engine's waits count in steps of six frames.
int InSixFrameSteps(uint32_t frames) { return static_cast<int>((frames + 5) / 6); }

// While set, Window() returns null even if a game window exists, so window-bound calls do nothing.
// Calls that need no window test this flag directly.
bool screenOff = false;

// The game window; null in runs without one (nothing is shown then).
platform::WindowHandle Window() { return screenOff ? nullptr : platform::GetMainWindow(); }

// The closing picture after an ending: shown until a key or the left button.
void ShowClosingPicture(platform::WindowHandle window) {
    thePaletteBank.Apply(kClosingPalette);
    thePictureStore.Draw(kClosingPicture, 0, 0, 0, theScreenWindow);
    PaletteFadeIn(window);
    WaitFramesOrInput(InSixFrameSteps(kClosingWait), window);
    while (!InputKeyHit(window) && !InputLeftDown(window)) WaitFrames(1);
    InputWaitIdle(window);
    PaletteFadeOut(window);
    // Painted after the fade-out, so the picture is gone from the screen before anything fades in
    // again.
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, kBlack);
}

}  // namespace

void EventOpenDialogue() {
    if (Window()) theMessageWindow.OpenDialogue();
}
void EventOpenNarration() {
    if (Window()) theMessageWindow.OpenNarration();
}
void EventCloseMessage() {
    if (Window()) theMessageWindow.Close();
}
void EventPrintMessage(uint32_t n) {
    if (Window()) theMessageWindow.Say(n);
}
// Not tied to the window: slots are filled even when nothing is shown.
void EventSetTextSlot(uint32_t slot, const char* text) { theMessageWindow.SetTextSlot(static_cast<int>(slot), text); }
void EventShowCommonMessage(uint32_t n) {
    if (Window()) theMessageWindow.SayCommon(n);
}
const char* EventMessageText(uint32_t n) {
    // The result points into this static buffer, so the next call overwrites it; a caller that
    // keeps the text must copy it.
    static uint8_t text[kMessageBytes + 1];
    // Tests screenOff rather than Window(), so the text can still be looked up in a run that has
    // no window.
    if (screenOff || !theMessageWindow.FindMessage(n, text)) return nullptr;
    text[kMessageBytes] = 0;
    return reinterpret_cast<const char*>(text);
}

// Reads the section from MESSAGE.DAT afresh on each call, with or without a window and whatever
// screenOff says. Null means the file, its directory, the section or the message could not be
// read. The text stays valid until the next call.
const char* EventCommonMessageText(uint32_t n) {
    static uint8_t section[kCommonSectionBytes];
    static uint8_t text[kMessageBytes + 1];
    FileHandle file;
    MessageSectionEntry directory[kMessageSectionCount];
    if (!file.Open("MESSAGE.DAT", FileHandle::READ) || !ReadMessageDirectory(file, directory)) return nullptr;
    const int read = ReadMessageSection(file, directory[kCommonMessageSection], section, sizeof section);
    if (read < 0 || !CopyMessage(section, uint32_t(read), n, text)) return nullptr;
    text[kMessageBytes] = 0;
    return reinterpret_cast<const char*>(text);
}

uint32_t EventAskYesNo() {
    platform::WindowHandle window = Window();
    if (window == nullptr) return 0;
    // The box's answer 1 becomes 0 and any other result becomes 1. A run without a window returns
    // 0, as if the answer had been 1.
    return AskYesNo(kAtPointer, kAtPointer, window) == 1 ? 0 : 1;
}

uint32_t EventRunMenu(const char* const* rows, uint32_t count) {
    platform::WindowHandle window = Window();
    if (window == nullptr) return 0;
    const int row =
        RunSelectionMenu(kCentred, kCentred, static_cast<int>(count), rows, nullptr, nullptr, 0, window, 0, kMenuRows);
    // A negative result from the menu falls back to row 0, the same value a run without a window
    // gets, so the caller receives no negative row.
    return row < 0 ? 0 : static_cast<uint32_t>(row);
}

void SetEventScreenOff(bool off) { screenOff = off; }

// The music and effect calls depend on screenOff alone, so the lack of a window does not stop
// them.
void EventPlayMusic(uint32_t track) {
    if (!screenOff) PlayCdTrack(track, 1);
}
void EventPlaySceneMusic() {
    if (!screenOff) PlaySceneMusic();
}
void EventStartSceneAmbience() {
    if (!screenOff) PlaySceneAmbience();
}
void EventPlayEffect(uint32_t n, uint32_t loop) {
    if (!screenOff) PlayEffect(static_cast<int>(n), static_cast<int>(loop));
}
// 0 stops the sound effects, 1 the ambient ones, and any other value stops all effects.
void EventStopEffects(uint32_t which) {
    if (screenOff) return;
    if (which == 0) {
        StopSoundEffects();
    } else if (which == 1) {
        // Only this case depends on the sound setting; with sound off it does nothing.
        if (GameStateIsSoundOn()) StopAmbientEffects();
    } else {
        StopAllEffects();
    }
}

void EventWaitFrames(uint32_t frames) {
    if (platform::WindowHandle window = Window()) WaitFramesOrInput(InSixFrameSteps(frames), window);
}
// Fades out, keeps a copy of the screen, paints it black and plays the movie. Afterwards the old
// screen is put back and faded in, except after movies 9 to 12, which go on to movie 13 and the
// closing picture and leave the screen black.
void EventPlayMovie(uint32_t n) {
    platform::WindowHandle window = Window();
    Surface* surface = theScreenWindow.GetSurface();
    if (window == nullptr || surface == nullptr) return;
    PaletteFadeOut(window);
    // The copy takes 640 * 480 = 307200 bytes of the shared work buffer. If the buffer is smaller,
    // the movie still plays, but the old screen is not put back.
    uint8_t* saved =
        ScreenWorkBuffer.Size() >= uint32_t{kScreenWidth * kScreenHeight} ? ScreenWorkBuffer.Data() : nullptr;
    // Must come before the black rectangle below, which overwrites the pixels being saved.
    if (saved != nullptr) surface->CopyOut(0, 0, kScreenWidth, kScreenHeight, saved);
    theScreenWindow.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, 0, kBlack);
    ShowEventMovie(static_cast<int>(n), 0);  // story movies are not skipped
    if (n < kFirstClosingMovie || n > kLastClosingMovie) {
        if (saved != nullptr) {
            theScreenWindow.BeginUpdate();
            surface->Blit(0, 0, kScreenWidth, kScreenHeight, saved);
            // The blit writes to the surface directly, so the whole area is marked as changed
            // before the update ends.
            surface->MarkDirty(0, 0, kScreenWidth, kScreenHeight);
            theScreenWindow.EndUpdate();
        }
        PaletteFadeIn(window);
        return;
    }
    ShowEventMovie(kAfterClosingMovie, 0);
    ShowClosingPicture(window);
}
void EventShowPicture(uint32_t n, uint32_t x, uint32_t y) {
    if (Window() == nullptr) return;
    thePictureStore.Draw(static_cast<int>(n), static_cast<int>(x), static_cast<int>(y), 0, theScreenWindow);
}
// Only the palette is faded, nothing is drawn, so the same picture returns after the pause. Input
// may cut the wait short.
void EventBlackPause(uint32_t frames) {
    platform::WindowHandle window = Window();
    if (window == nullptr) return;
    PaletteFadeOut(window);
    WaitFramesOrInput(InSixFrameSteps(frames), window);
    PaletteFadeIn(window);
}

void EventRedrawPlace() {
    if (!screenOff) RedrawPlaceView();
}
void EventRedrawFacilityFrame() {
    if (!screenOff) RedrawFacilityFrame();
}
void EventRedrawCurrentScreen() {
    if (!screenOff) RedrawCurrentScreen();
}

// A variable, not a function: callers run whatever it holds, which is SceneDayEnd until another
// function is assigned.
void (*EventRunDayEnd)() = SceneDayEnd;
