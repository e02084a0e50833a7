// The scene handler and loop every facility of a castle town runs around
// the frame: set-up and events, the greeting, then the faces, the four
// system buttons, the leave mark and the right click until the visit ends.
// Each facility supplies only its people, greeting and keeper menu.
#pragma once

#include <cstdint>

// What a greeting or keeper menu tells the loop.
enum FacilityStep : int {
    FACILITY_STAY = 0,               // the loop goes on
    FACILITY_END = 1,                // the visit ends now
    FACILITY_END_AFTER_LEAVING = 2,  // the leave events (trigger 4) run, then the visit ends
};

struct FacilityDefinition {
    uint32_t scene;  // 1-17 or 19
    // Adds the people present after the list was cleared, keeper first.
    // Null: the keeper of the facility table alone.
    void (*addPeople)();
    // Runs unless greetings are off. Null: message PolitenessLevel() of the
    // place's section.
    FacilityStep (*greeting)();
    // The keeper menu for a click on cell `cell` (0, and 1 and 2 where
    // `servedCells` says so). Null: the facility runs bare, the keeper says
    // the line of the facility table.
    FacilityStep (*keeperMenu)(uint32_t cell);
    uint32_t servedCells = 1;  // cells 0..servedCells-1 reach the keeper menu
    // Runs after the entry events (their result flags passed) and the first
    // paint, before the greeting and whether or not greetings are off: the
    // inn and the own residence look at a stay under way. Null: nothing.
    FacilityStep (*arrival)(uint32_t enteredFlags) = nullptr;
};

// What one of the frame's own buttons did: the loop goes on, a menu ended the
// scene (its nonzero result in the value), or the leave events ran (their
// flags in the value) and the visit ends.
enum FrameButtonStep : int { FRAME_GOES_ON = 0, FRAME_ENDED_BY_MENU = 1, FRAME_LEFT = 2 };
// The system menu (249) and the right-click menu (-1), the three
// information menus (250-252) and the leave cell (253) for RunModal's value.
FrameButtonStep RunFrameButton(int32_t c, uint32_t* value);

// The handler: help context, stay flag, place, set-up, the frame, the loop,
// then the scene that follows (21 unless the visit moved the game or set
// the stay flag).
void RunFacilityScene(const FacilityDefinition& facility);

// The people of the facility table at entry, keeper first: the keeper, the
// tavern's and the inn's companions, the host of a house.
void AddFacilityPeople(uint32_t scene);

// The running facility's stay flag: set when the visit ended in a way that
// chose the next scene itself (a load, a menu, a stay broken off), so that
// the handler does not switch back to the town.
uint32_t SceneStayFlag();
void SetSceneStayFlag(uint32_t value);

// Message PolitenessLevel() of the place's section in a dialogue window:
// the greeting of the rice shop, inn, physician and temple.
FacilityStep SayPoliteGreeting();
// A greeting that says nothing, for a facility that has none.
FacilityStep NoGreeting();

// The status bar redrawn into the frame after money or health changed.
void RedrawFacilityStatusBar();
