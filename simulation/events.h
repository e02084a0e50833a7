// Story events: the event file of the current scenario, event selection and
// the walk of an event's step block. Every scene raises numbered triggers
// through RunEvents; at most one event runs per call.
#pragma once

#include <cstdint>

// The trigger numbers the scenes raise.
enum EventTriggerId : uint32_t {
    TRIGGER_SCREEN_OPENED = 1,
    TRIGGER_SCENE_ENTERED = 2,
    TRIGGER_COMMAND_CHOSEN = 3,
    TRIGGER_SCENE_LEFT = 4,
    TRIGGER_TOWN_ARRIVAL = 5,
    TRIGGER_TOWN_DRAWN = 6,
    TRIGGER_TOWN_BUTTON = 7,
    TRIGGER_TOWN_LEFT = 8,
    TRIGGER_MAP_ENTRY = 9,
    TRIGGER_MAP_DRAWN = 10,
    TRIGGER_ARMY_ORDER = 11,
    TRIGGER_ARMY_STEP = 12,
    TRIGGER_ARMY_ARRIVED = 13,
    TRIGGER_CLASH = 14,
    TRIGGER_CLASH_DECIDED = 15,
    TRIGGER_SIEGE_BEGAN = 16,
    TRIGGER_HOLDING_TAKEN = 17,
    TRIGGER_BATTLE_START = 18,
    TRIGGER_BATTLE_OPENED = 19,
    TRIGGER_DAY_BEGINS = 20,
    TRIGGER_DAY_ENDS = 21,
};

// Bits of the word RunEvents returns.
enum EventResultBits : uint32_t {
    EVENT_RESULT_MUSIC = 1u << 0,     // the script chose the music
    EVENT_RESULT_AMBIENCE = 1u << 1,  // the script restored the scene's ambience
    EVENT_RESULT_SCENE = 1u << 2,     // the scene has changed
    EVENT_RESULT_MESSAGE = 1u << 3,   // a message was shown
};

// Places that are not scene numbers.
constexpr uint32_t EVENT_PLACE_FIELD_BATTLE = 23;
constexpr uint32_t EVENT_PLACE_SIEGE = 24;
constexpr uint32_t EVENT_PLACE_DAY_BEGIN = 25;
constexpr uint32_t EVENT_PLACE_DAY_END = 26;

constexpr uint32_t EVENT_ID_NONE = 0xFFFF;
constexpr uint32_t EVENT_CHUNK_NONE = 255;

// Engine-wide event globals.
extern uint32_t EventTrigger;       // trigger of the running call
extern uint32_t CurrentEventIndex;  // event being tested or run
extern uint32_t EventResultFlags;   // bits of EventResultBits
extern uint32_t EventChoice;        // the scene menu's last choice
extern uint32_t EventParameter;     // the town button chosen
extern uint32_t EventSuppressFlag;  // set after a load: nothing runs until an entry
extern uint32_t CachedEventChunk;   // chunk now in the buffers; 255 none

// Reads the event file's directory of the current mode and forgets the
// cached chunk (new game and load). 1 when the directory was read.
uint32_t LoadEventFileHeader();
// Loads the chunk of the current chapter unless it is the cached one.
void LoadEventChunk();

// The one entry point: picks at most one event of the current chunk for
// `trigger` and walks its current step block. Returns EventResultFlags.
uint32_t RunEvents(uint32_t trigger);

void SetEventChoice(uint32_t command);
void SetEventParameter(uint32_t button);

// Selection and the walk, public for the council and for tests.
// SelectEvent: the event to run for this call, or EVENT_ID_NONE.
uint32_t SelectEvent();
// 1 when event e is on, its place matches and its header conditions pass.
uint32_t TestEventHeader(uint32_t e);
// Whether an event of place `place` may run in the current scene and call.
uint32_t EventPlaceMatches(uint32_t place);
// Walks step block `step` of event e, running the blocks of matching clauses.
void RunEventStep(uint32_t e, uint32_t step);

// Restarts (end code 2) one walk allows before it stops.
constexpr uint32_t EVENT_RESTART_LIMIT = 64;
// Clauses a step block holds at most, conditions a list.
constexpr uint32_t EVENT_STEP_CLAUSES = 16;
constexpr uint32_t EVENT_LIST_CONDITIONS = 9;
