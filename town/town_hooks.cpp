#include "town/town_hooks.h"

#include "shell/place_redraw.h"
#include "simulation/map_screen.h"
#include "town/scene_frame.h"
#include "town/status_bar.h"
#include "world/game_state.h"

namespace {

void DrawMapStatusBar(TextView& view) { DrawStatusBar(view, GameStateGetCurrentTown()); }

}  // namespace

void InstallTownHooks() {
    PlaceRedrawHooks hooks = GetPlaceRedrawHooks();
    hooks.facilityFrame = PaintSceneFrame;
    SetPlaceRedrawHooks(hooks);
    MapStatusBarPainter = DrawMapStatusBar;
}
