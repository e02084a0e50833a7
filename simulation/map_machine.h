// The strategic map's state and the machine that moves the armies on it:
// one step per engine tick, driven by the map mode. The player's army
// marches cell by cell, then every other army takes its turn in index order,
// encounters blink and are settled or handed to the battle scene, and the
// day passes.
#pragma once

#include <cstdint>

enum MapMode : uint32_t {
    MAP_IDLE = 0,
    MAP_PLAYER_MARCH = 1,
    MAP_PICK_ARMY = 2,
    MAP_CLASH_START = 3,
    MAP_PICK_HOLDING = 4,
    MAP_SIEGE_START = 5,
    MAP_CLASH_DONE = 6,
    MAP_SIEGE_DONE = 7,
    MAP_PLAYER_ARMY_END = 8,
    MAP_WAIT_DAYS = 9,
    MAP_AUTO = 10,
    MAP_AI_CLASH = 11,
    MAP_AI_SIEGE = 12,
    MAP_ARMY_END = 13,
    MAP_NEXT_ARMY = 14,
    MAP_LEAVE = 15,
};

inline constexpr uint32_t kMapViewColumns = 40;
inline constexpr uint32_t kMapViewRows = 30;
inline constexpr uint32_t kMapViewMaxX = 88;
inline constexpr uint32_t kMapViewMaxY = 34;
inline constexpr uint32_t kMapCandidates = 4;
inline constexpr uint32_t kMapBlinkNone = 5;
inline constexpr uint32_t kMapNone = 255;
inline constexpr uint32_t kMapNoCell = 0xFFFF;

struct MapState {
    uint32_t mode = MAP_IDLE;
    uint32_t viewX = 0, viewY = 0;
    // Hover.
    uint32_t cursorX = kMapNoCell, cursorY = kMapNoCell;
    uint32_t hoverProvince = kMapNone, hoverHolding = kMapNone, hoverArmy = kMapNone;
    // The army whose turn it is, its animation.
    uint32_t current = 0;
    uint32_t cellsLeft = 0;
    int offsetX = 0, offsetY = 0;
    uint32_t direction = 0;
    // Encounters.
    uint32_t other = kMapNone;
    uint32_t candidates[kMapCandidates] = {kMapNone, kMapNone, kMapNone, kMapNone};
    uint32_t candidateCount = 0;
    uint32_t waitDays = 0;
    uint32_t returnMode = MAP_IDLE;
    // Blink: kind 5 none, 0 the encounter marker, 1-4 the ending army.
    uint32_t blinkKind = kMapBlinkNone;
    uint32_t blinkCounter = 0;
    uint32_t blinkOn = 0;
    int markerX = 0, markerY = 0;
    uint32_t blinkDone = 0;
    uint32_t endingArmy = kMapNone;
    uint32_t storedTrigger = kMapNone;
    uint32_t stopRequest = 0;
    uint32_t swallowClick = 0;
    uint32_t armyFrame = 0, partyFrame = 0, frameTicks = 0;
    // The view's extra pixel offset while it scrolls with the player's army.
    int scrollX = 0, scrollY = 0;
    uint32_t repaint = 0;
};

extern MapState theMapState;

// What survives a hand-over to the battle scene.
struct MapSavedState {
    uint32_t current = 0;
    uint32_t candidates[kMapCandidates] = {kMapNone, kMapNone, kMapNone, kMapNone};
    uint32_t candidateCount = 0;
    uint32_t waitDays = 0;
    uint32_t returnMode = MAP_IDLE;
    uint32_t other = kMapNone;
};
extern uint32_t SavedMapMode;  // 255 none
extern MapSavedState theMapSavedState;
void MapClearSavedMode();
void MapSaveMode(uint32_t mode);
// Restores the saved state into theMapState with the saved mode; SavedMapMode := 255.
void MapRestoreSavedMode();

// The day pass of the map, a table so that tests can watch it.
struct MapDayPass {
    void (*armiesDailyStep)();
    void (*dayEnd)();
    void (*dayBegin)();
    void (*worldStep)();
    void (*repaint)();
};
void SetMapDayPass(const MapDayPass& pass);
const MapDayPass& GetMapDayPass();

// One tick of the machine.
void MapMachineTick();
void MapArmyTurn(uint32_t army);
void MapPlayerMarchDay();
uint32_t MapCountSteps(uint32_t army, uint32_t speed);
void MapAnimate(uint32_t army, uint32_t cells);
void MapStartMarker(uint32_t army, uint32_t direction);
uint32_t MapDirectionToArmy(uint32_t a, uint32_t b);
uint32_t MapDirectionToHolding(uint32_t a, uint32_t h);
uint32_t MapCellVisible(uint32_t x, uint32_t y);
void MapAiClashStart(uint32_t a, uint32_t b);
void MapAiSiegeStart(uint32_t a, uint32_t h);
uint32_t ConfirmArmyEncounter(uint32_t b, uint32_t single);
uint32_t ConfirmHoldingEncounter(uint32_t h, uint32_t single);
void MarkOrderDoneAfterSiege(uint32_t officer, uint32_t h);
// The player's army after a cell; 1 when a candidate was confirmed or stored.
uint32_t MapCheckArmyEncounter(uint32_t a);
uint32_t MapCheckHoldingEncounter(uint32_t a);
// The player's army is player-led and meets encounters.
uint32_t MapPlayerMeetsEncounters();
// Centres the view on the player's army as at the screen's build.
void MapCentreViewOn(uint32_t x, uint32_t y);
// Runs a trigger; 1 while the scene stays the map, else the mode becomes MAP_LEAVE.
uint32_t MapRunEventsStay(uint32_t trigger);
// Runs a trigger with no scene test.
void MapRunEvents(uint32_t trigger);

using MapArmyHandler = void (*)(uint32_t army);
extern const MapArmyHandler MapArmyStepHandlers[12];
extern const MapArmyHandler MapArmyArriveHandlers[12];

// The player's march reached the cell before its target holding or army.
void MapPlayerReachedHolding();
void MapPlayerReachedArmy();
// Supplied by the screen's commands.
void MapEnterHolding(uint32_t h);
// The chance meeting with a peddler after a cell the player's party travelled.
void MapPeddlerEncounter();
