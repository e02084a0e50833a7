/*
 * Connects the lower layers to the town by filling in the callbacks they hold.
 */
#include "town/town_hooks.h"

#include "shell/place_redraw.h"
#include "simulation/map_screen.h"
#include "town/scene_frame.h"
#include "town/status_bar.h"
#include "town/town_hub.h"
#include "town/town_view.h"
#include "world/game_state.h"
#include "world/world_hooks.h"

namespace {

void DrawMapStatusBar(TextView& view) { DrawStatusBar(view, GameStateGetCurrentTown()); }

}  // namespace

void InstallTownHooks() {
    // Starts from the hooks already installed, so the fields not assigned here keep their values.
    PlaceRedrawHooks hooks = GetPlaceRedrawHooks();
    hooks.facilityFrame = PaintSceneFrame;
    hooks.townView = TownViewRedraw;
    SetPlaceRedrawHooks(hooks);
    MapStatusBarPainter = DrawMapStatusBar;
    // The lambda drops the event result, which this hook has no use for.
    theWorldHooks.resolvePendingArmy = [] { ResolvePendingArmy(); };
    theWorldHooks.clearPendingArmy = ClearPendingArmy;
}
