// Repainting what the current place shows after a window over it closed.
// The scenes that own the screens supply their repaint at start-up; a
// place whose screen is not built yet repaints nothing.
#pragma once

struct PlaceRedrawHooks {
    void (*facilityFrame)() = nullptr;  // WidgetWindow::Paint of the facility scene frame
    void (*townView)() = nullptr;       // TownViewRedraw
    void (*mapScreen)() = nullptr;      // MapScreenRedraw
    void (*battleScreen)() = nullptr;   // BattleRestoreScreen
};
void SetPlaceRedrawHooks(const PlaceRedrawHooks& hooks);
const PlaceRedrawHooks& GetPlaceRedrawHooks();

// Places 0-20: the facility frame; else nothing.
void RedrawFacilityFrame();
// Places 0-20: the facility frame; 21: the town view; else nothing.
void RedrawPlaceView();
// In the game menu (scene 25) its picture 770; else by place: 0-20 the
// facility frame, 21 the town view, 22 the map, 23 the battle; else nothing.
void RedrawCurrentScreen();
