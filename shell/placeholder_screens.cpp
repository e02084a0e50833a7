#include "shell/placeholder_screens.h"

#include "shell/command_menus.h"
#include "shell/message_window.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_effects.h"
#include "shell/screen_window.h"
#include "shell/shell_helpers.h"
#include "world/game_state.h"

namespace {

constexpr int kBackground = 10;

}  // namespace

void RunNotOpenScene() {
    constexpr int kTransition = 0;         // rows, as a facility opens
    constexpr uint32_t kPlacePalette = 0;  // the first facility background's
    constexpr int kPicture = 792;          // the first facility background
    constexpr uint32_t kNinja = 267;
    constexpr uint32_t kNotOpenMessage = 790;
    RunScreenOutEffect(kTransition);
    thePaletteBank.Apply(kPlacePalette);
    theScreenWindow.BeginUpdate();
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, kBackground);
    thePictureStore.Draw(kPicture, 0, 0, 0, theScreenWindow);
    theScreenWindow.EndUpdate();
    RunScreenInEffect(kTransition);
    theMessageWindow.LoadSection(kMenuMessageSection);
    ShowMessage(kNinja, kNotOpenMessage);
}

void ShowPlaceNotOpen() {
    RunNotOpenScene();
    GameStateSetScene(SCENE_TITLE);
}
