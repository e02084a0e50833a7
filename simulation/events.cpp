/*
 * Turns a numbered trigger into at most one event. RunEvents stores the trigger first, because
 * SelectEvent, through the header's place test, and RunEventStep both read it from the shared
 * globals. The chosen event's state names the step block to walk, and each clause with the right
 * trigger and passing conditions runs its command block. A command block can come back into
 * RunEvents, so the outer call's trigger, event index and flags are saved on entry and put back
 * afterwards.
 */
#include "simulation/events.h"

#include "shell/shell_hooks.h"
#include "simulation/event_commands.h"
#include "simulation/event_conditions.h"
#include "simulation/event_file.h"
#include "world/game_state.h"

uint32_t EventTrigger = 0;
uint32_t CurrentEventIndex = 0;
uint32_t EventResultFlags = 0;
uint32_t EventChoice = 0;
uint32_t EventParameter = 0;
uint32_t EventSuppressFlag = 0;
uint32_t CachedEventChunk = EVENT_CHUNK_NONE;

namespace {

// Calls of RunEvents now running: a day end inside a command block raises
// one nested call; deeper calls run nothing.
uint32_t runningCalls = 0;
constexpr uint32_t kMaxRunningCalls = 2;

// Walks the condition list at *pos. `evaluate` false only steps over it.
// All conditions are evaluated (no short cut); mode 0 needs all to pass,
// other modes one. *ok is cleared when the list cannot be stepped over.
bool WalkConditionList(uint32_t* pos, uint32_t mode, bool evaluate, bool* ok) {
    const uint8_t* script = EventScript();
    const uint32_t size = EventScriptSize();
    // An empty list therefore passes in mode 0 and fails in other modes. With `evaluate` false the
    // result means nothing, so the caller must compare the trigger again.
    bool all = true, any = false;
    for (uint32_t i = 0; i < EVENT_LIST_CONDITIONS; ++i) {
        if (*pos >= size) {
            *ok = false;
            return false;
        }
        if (script[*pos] == EVENT_LIST_END) break;
        bool passed = false;
        if (evaluate) {
            passed = EvaluateEventCondition(pos, ok);
        } else if (script[*pos] < EVENT_CONDITION_COUNT && *pos + EventConditionTable[script[*pos]].length <= size) {
            *pos += EventConditionTable[script[*pos]].length;
        } else {
            *ok = false;
        }
        if (!*ok) return false;
        all = all && passed;
        any = any || passed;
    }
    // A list with the full nine conditions leaves the loop before its end marker is looked at, so
    // the marker is consumed here for both ways out.
    if (*pos < size && script[*pos] == EVENT_LIST_END) ++*pos;
    return mode == 0 ? all : any;
}

}  // namespace

// Day places depend on the trigger and ignore the scene. Other places are scene numbers, except
// that a battle also answers to one of the two battle places: in a siege 24 matches and 23 does
// not.
uint32_t EventPlaceMatches(uint32_t place) {
    if (place == EVENT_PLACE_DAY_BEGIN) return EventTrigger == TRIGGER_DAY_BEGINS;
    if (place == EVENT_PLACE_DAY_END) return EventTrigger == TRIGGER_DAY_ENDS;
    const uint32_t scene = GameStateGetScene();
    if (scene == SCENE_BATTLE && (place == EVENT_PLACE_SIEGE || place == EVENT_PLACE_FIELD_BATTLE))
        return (place == EVENT_PLACE_SIEGE) == BattleUnderWayIsSiege();
    return place == scene;
}

uint32_t TestEventHeader(uint32_t e) {
    CurrentEventIndex = e;
    // States 20-254 name no step block and fail like 255.
    if (GameStateGetEventState(e) >= EVENT_STEPS) return 0;
    uint32_t pos = GetEventHeader(e);
    const uint8_t* script = EventScript();
    const uint32_t size = EventScriptSize();
    if (pos == EVENT_ID_NONE || pos + 2 > size) return 0;
    const uint32_t mode = script[pos];
    if (!EventPlaceMatches(script[pos + 1])) return 0;
    pos += 2;
    bool ok = true;
    // Unlike WalkConditionList this stops at the first deciding condition, since nothing after the
    // header list is read here.
    for (uint32_t i = 0; i < EVENT_LIST_CONDITIONS; ++i) {
        if (pos >= size) return 0;
        // Reaching the end means no condition decided: in mode 0 none failed, in other modes none
        // passed.
        if (script[pos] == EVENT_LIST_END) return mode == 0;
        const bool passed = EvaluateEventCondition(&pos, &ok);
        if (!ok) return 0;
        if (mode == 0 && !passed) return 0;
        if (mode != 0 && passed) return 1;
    }
    return mode == 0;
}

uint32_t SelectEvent() {
    const uint32_t forced = GameStateGetForcedEvent();
    // 255 stands for no forced event. A forced event must still pass its own header, and if it
    // fails no other event is tried.
    if (forced != 255) {
        // A forced event past the chunk selects nothing.
        if (forced < EventCount() && TestEventHeader(forced)) return forced;
        return EVENT_ID_NONE;
    }
    // The lowest index wins when several events qualify.
    for (uint32_t e = 0; e < EventCount(); ++e)
        if (TestEventHeader(e)) return e;
    return EVENT_ID_NONE;
}

void RunEventStep(uint32_t e, uint32_t step) {
    const uint32_t first = GetEventStep(e, step);
    if (first == EVENT_ID_NONE) return;
    const uint8_t* script = EventScript();
    const uint32_t size = EventScriptSize();
    uint32_t pos = first;
    uint32_t clauses = 0;
    uint32_t restarts = 0;
    // Each clause opens with three bytes, which must fit before they are read.
    while (pos + 3 <= size) {
        const uint32_t label = script[pos];
        const uint32_t mode = script[pos + 1];
        const uint32_t trigger = script[pos + 2];
        pos += 3;
        bool ok = true;
        // The list is walked even for a foreign trigger, because its length is known only by
        // stepping over it to the next clause.
        const bool passed = WalkConditionList(&pos, mode, trigger == EventTrigger, &ok);
        if (!ok) return;
        if (passed && trigger == EventTrigger) {
            CurrentEventIndex = e;
            const uint32_t code = RunCommandBlock(e, label);
            if (code == EVENT_END_STOP) return;
            if (code == EVENT_END_RESTART) {
                // The 64th restart still runs; the 65th ends the walk.
                if (++restarts > EVENT_RESTART_LIMIT) return;
                // `first` was fixed on entry, so a restart repeats the same step block even if a
                // command has changed the event's state. Conditions are evaluated afresh.
                pos = first;
                clauses = 0;
                continue;
            }
        }
        // An end marker where the next clause would start closes the step block.
        if (pos >= size || script[pos] == EVENT_LIST_END) return;
        if (++clauses >= EVENT_STEP_CLAUSES) return;
    }
}

uint32_t RunEvents(uint32_t trigger) {
    // A refused call returns before touching a global, so the running walks keep their state.
    if (runningCalls >= kMaxRunningCalls) return 0;
    const uint32_t outerTrigger = EventTrigger;
    const uint32_t outerEvent = CurrentEventIndex;
    const uint32_t outerFlags = EventResultFlags;
    const bool nested = runningCalls > 0;
    // No chunk is reloaded under a running walk.
    if (!nested) LoadEventChunk();
    EventTrigger = trigger;
    EventResultFlags = 0;
    uint32_t result = 0;
    if (EventSuppressFlag) {
        // These triggers lift the suppression, but the call that lifts it still runs nothing;
        // selection resumes with the next call.
        if (trigger == TRIGGER_SCENE_ENTERED || trigger == TRIGGER_TOWN_DRAWN || trigger == TRIGGER_MAP_DRAWN)
            EventSuppressFlag = 0;
    } else {
        const uint32_t e = SelectEvent();
        if (e != EVENT_ID_NONE) {
            ++runningCalls;
            RunEventStep(e, GameStateGetEventState(e));
            --runningCalls;
            result = EventResultFlags;
        }
    }
    if (nested) {
        EventTrigger = outerTrigger;
        CurrentEventIndex = outerEvent;
        // The nested bits are added to the outer call's own: outer 8 and nested 4 leave 12, while
        // the nested caller receives 4.
        EventResultFlags = outerFlags | result;
    } else {
        EventResultFlags = result;
    }
    return result;
}

void SetEventChoice(uint32_t command) { EventChoice = command; }
void SetEventParameter(uint32_t button) { EventParameter = button; }
