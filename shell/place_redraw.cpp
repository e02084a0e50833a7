/*
 * Picks a repaint callback from the current place number and calls it. The callbacks sit in one
 * shared set that SetPlaceRedrawHooks replaces as a whole; until then its pointers are null and
 * Call skips them.
 */
#include "shell/place_redraw.h"

#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "world/game_state.h"

namespace {

PlaceRedrawHooks hooks;

constexpr int kGameMenuPicture = 770;
constexpr uint32_t kLastFacilityPlace = 20;
constexpr uint32_t kTownPlace = 21, kMapPlace = 22, kBattlePlace = 23;

void Call(void (*hook)()) {
    if (hook != nullptr) hook();
}

}  // namespace

void SetPlaceRedrawHooks(const PlaceRedrawHooks& h) { hooks = h; }
const PlaceRedrawHooks& GetPlaceRedrawHooks() { return hooks; }

void RedrawFacilityFrame() {
    if (GameStateGetPlace() <= kLastFacilityPlace) Call(hooks.facilityFrame);
}

void RedrawPlaceView() {
    uint32_t place = GameStateGetPlace();
    if (place <= kLastFacilityPlace)
        Call(hooks.facilityFrame);
    else if (place == kTownPlace)
        Call(hooks.townView);
}

void RedrawCurrentScreen() {
    // The scene is tested first because the place number is still set to something in the menu and
    // would otherwise choose the screen.
    if (GameStateGetScene() == SCENE_GAME_MENU) {
        thePictureStore.Draw(kGameMenuPicture, 0, 0, 0, theScreenWindow);
        return;
    }
    uint32_t place = GameStateGetPlace();
    if (place <= kLastFacilityPlace)
        Call(hooks.facilityFrame);
    else if (place == kTownPlace)
        Call(hooks.townView);
    else if (place == kMapPlace)
        Call(hooks.mapScreen);
    else if (place == kBattlePlace)
        Call(hooks.battleScreen);
}
