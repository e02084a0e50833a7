/*
 * Runs the command blocks of story events. RunCommandBlock takes an opcode byte from the script,
 * finds its entry in the merged table, hands the function a pointer to the bytes behind the opcode
 * and steps on by the entry's length. The functions get no length of their own, so the runner
 * checks the script's end before each call. They work on the game state and the presentation, use
 * CurrentEventIndex for the running event and EventTrigger to hold back redraws, and some leave
 * bits in EventResultFlags about what the block did.
 */
#include "simulation/event_commands.h"

#include "engine/helpers.h"
#include "simulation/event_file.h"
#include "simulation/event_presentation.h"
#include "simulation/event_run_counts.h"
#include "simulation/events.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kResidence = 200;  // holding argument: the player's residence
constexpr uint32_t kMovieFirst = 1;
constexpr uint32_t kMovieLast = 12;
constexpr uint32_t kClosingMovieFirst = 9;

uint32_t Holding(uint32_t h) { return h == kResidence ? OfficerGetResidence(0) : h; }

void SetThisState(uint32_t v) { GameStateSetEventState(CurrentEventIndex, v); }

void Say(uint32_t n) {
    EventPrintMessage(n);
    EventResultFlags |= EVENT_RESULT_MESSAGE;
}

// Argument 0 is the story value to fill, arguments 1 and 2 the message number. If the text is
// missing or has no rows, the story value keeps what it had.
void AskChoice(const uint8_t* a) {
    const char* text = EventMessageText(EventArgWord(a + 1));
    if (text == nullptr) return;
    char buffer[EVENT_CHOICE_BYTES + 1];
    // The rows point into the buffer above, so the menu has to finish before this function
    // returns.
    const char* rows[EVENT_CHOICE_ROWS];
    const uint32_t count = SplitChoiceRows(text, buffer, rows, EVENT_CHOICE_ROWS);
    // A menu without rows and without a cancel row could never close.
    if (count == 0) return;
    GameStateSetStoryValue(a[0], EventRunMenu(rows, count));
}

// A number past the scenes is ignored and leaves the result bit unset.
void ChangeScene(uint32_t scene) {
    if (scene >= SCENE_COUNT) return;
    GameStateSetScene(scene);
    EventResultFlags |= EVENT_RESULT_SCENE;
}

// Movies 9 to 12 close the game, so the scene goes to the menu after them; 1 to 8 return to the
// event.
void Movie(uint32_t n) {
    if (n < kMovieFirst || n > kMovieLast) return;
    EventPlayMovie(n);
    if (n >= kClosingMovieFirst) {
        GameStateSetScene(SCENE_GAME_MENU);
        EventResultFlags |= EVENT_RESULT_SCENE;
    }
}

void Present(uint32_t slot, uint32_t p) {
    GameStateSetPresentSlot(slot, p);
    // While the screen is still being built there is no finished frame to repaint.
    if (EventTrigger != TRIGGER_SCREEN_OPENED) EventRedrawFacilityFrame();
}

}  // namespace

uint32_t EventArgWord(const uint8_t* a) { return a[0] | (uint32_t{a[1]} << 8); }
uint32_t EventArgDword(const uint8_t* a) {
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the
    // sign of an int.
    return a[0] | (uint32_t{a[1]} << 8) | (uint32_t{a[2]} << 16) | (uint32_t{a[3]} << 24);
}

void RedrawUnlessOpening() {
    if (EventTrigger != TRIGGER_SCREEN_OPENED) EventRedrawPlace();
}

// Works in two passes: a bounded copy, then a split in place. "YesnNon" gives the rows "Yes" and
// "No"; without the closing 'n' the second would be dropped.
uint32_t SplitChoiceRows(const char* text, char* buffer, const char** rows, uint32_t maxRows) {
    // Copy whole characters only, up to the byte limit.
    uint32_t n = 0;
    while (n < EVENT_CHOICE_BYTES && text[n] != '\0') {
        // A lead byte right before the end of the text counts as one byte, so the copy cannot step
        // over the terminator.
        const uint32_t width = IsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
        // With 199 bytes copied, a two-byte character no longer fits and the text ends there.
        if (n + width > EVENT_CHOICE_BYTES) break;
        buffer[n] = text[n];
        if (width == 2) buffer[n + 1] = text[n + 1];
        n += width;
    }
    buffer[n] = '\0';
    uint32_t count = 0;
    uint32_t start = 0;
    for (uint32_t i = 0; i < n && count < maxRows;) {
        // The second byte of a character can have the value of 'n', so both bytes are skipped
        // before the split test sees them.
        if (IsLeadByte(static_cast<unsigned char>(buffer[i])) && i + 1 < n) {
            i += 2;
            continue;
        }
        if (buffer[i] == 'n') {
            // The separator becomes the row's terminator, which is why the rows need no storage of
            // their own.
            buffer[i] = '\0';
            rows[count++] = buffer + start;
            start = i + 1;
        }
        ++i;
    }
    return count;
}

namespace {

// The control commands, named as the event scripts name them. The end codes
// do nothing: the command runner returns their opcode instead.

void EventEndStop(const uint8_t*) {}
void EventEndNext(const uint8_t*) {}
void EventEndRestart(const uint8_t*) {}
void CmdEventOff(const uint8_t* a) { GameStateSetEventState(a[0], EVENT_STATE_OFF); }

// Also resets the forced event, whichever event it names, to the same 255 that a new chapter sets.
void CmdThisEventDone(const uint8_t*) {
    SetThisState(EVENT_STATE_OFF);
    GameStateSetForcedEvent(255);
}

void CmdNextStep(const uint8_t*) { GameStateAddEventState(CurrentEventIndex); }
void CmdGoToStep(const uint8_t* a) { SetThisState(a[0]); }
void CmdSay(const uint8_t* a) { Say(EventArgWord(a)); }
void CmdOpenDialogue(const uint8_t*) { EventOpenDialogue(); }
// Serves two opcodes, 9 and 12, so dialogue and narration close the same way.
void CmdCloseMessage(const uint8_t*) { EventCloseMessage(); }

void CmdSayDialogue(const uint8_t* a) {
    EventOpenDialogue();
    Say(EventArgWord(a));
    EventCloseMessage();
}

void CmdOpenNarration(const uint8_t*) { EventOpenNarration(); }

void CmdSayNarration(const uint8_t* a) {
    EventOpenNarration();
    Say(EventArgWord(a));
    EventCloseMessage();
}

// Any answer but 0 is stored as 1, which fits the two bits of a story value.
void CmdAskYesNo(const uint8_t* a) { GameStateSetStoryValue(a[0], EventAskYesNo() == 0 ? 0 : 1); }
void CmdAskChoice(const uint8_t* a) { AskChoice(a); }

void CmdPlayMusic(const uint8_t* a) {
    EventPlayMusic(a[0]);
    GameStateSetEventMusic(1);
    EventResultFlags |= EVENT_RESULT_MUSIC;
}

void CmdSceneMusic(const uint8_t*) {
    GameStateSetEventMusic(0);
    EventPlaySceneMusic();
    EventResultFlags |= EVENT_RESULT_MUSIC;
}

void CmdSceneAmbience(const uint8_t*) {
    GameStateSetEventAmbient(0);
    EventStartSceneAmbience();
    EventResultFlags |= EVENT_RESULT_AMBIENCE;
}

// The ambient mark stays at 1 until CmdSceneAmbience clears it; no result bit is set here.
void CmdSilence(const uint8_t*) {
    EventStopEffects(2);
    GameStateSetEventAmbient(1);
}

// One unit is six frames: an argument of 10 waits 60 frames.
void CmdWait(const uint8_t* a) { EventWaitFrames(6 * uint32_t{a[0]}); }
void CmdMovie(const uint8_t* a) { Movie(a[0]); }
void CmdSetPresent(const uint8_t* a) { Present(a[0], EventArgWord(a + 1)); }
void CmdClearPresent(const uint8_t* a) { Present(a[0], 0xFFFF); }
void CmdClosePlace(const uint8_t* a) { GameStateSetPlaceClosed(a[0], 1); }
void CmdOpenPlace(const uint8_t* a) { GameStateSetPlaceClosed(a[0], 0); }

void CmdOpenAllPlaces(const uint8_t*) {
    for (uint32_t p = 0; p < GAME_STATE_PLACES; ++p) GameStateSetPlaceClosed(p, 0);
}

// The effect sounds only when the flag changes, so a repeated command is silent.
void CmdSetStoryFlag(const uint8_t* a) {
    if (!GameStateGetStoryFlag(a[0])) {
        EventPlayEffect(15, 0);
        GameStateSetStoryFlag(a[0], 1);
    }
}

void CmdSetStoryValue(const uint8_t* a) { GameStateSetStoryValue(a[0], a[1]); }
void CmdForceEvent(const uint8_t* a) { GameStateSetForcedEvent(a[0]); }

// 255 stands for the next quarter; 0 to 254 are taken as the countdown itself.
void CmdSetDuty(const uint8_t* a) {
    if (a[0] == 255)
        GameStateSetDutyToNextQuarter();
    else
        GameStateSetDutyCountdown(a[0]);
}

// All event states are cleared before the new chapter numbers are set, so no event carries its
// step over.
void CmdNewChapter(const uint8_t* a) {
    GameStateClearEventStates();
    GameStateSetForcedEvent(255);
    GameStateSetChapter(a[0]);
    GameStateSetSubChapter(a[1]);
}

void CmdSetHost(const uint8_t* a) { GameStateSetHost(a[0]); }

// Takes 200 for the player's residence through Holding; CmdSetLastTown uses its number as it
// stands.
void CmdMoveToTown(const uint8_t* a) {
    GameStateSetCurrentTown(Holding(a[0]));
    GameStateSetLastTown(Holding(a[0]));
}

void CmdGoToPlace(const uint8_t* a) {
    // ChangeScene would refuse a bad number by itself, but the place is set first and needs the
    // same guard.
    if (a[0] < SCENE_COUNT) {
        GameStateSetPlace(a[0]);
        ChangeScene(a[0]);
    }
}

void CmdSetLastTown(const uint8_t* a) { GameStateSetLastTown(a[0]); }
void CmdSetScene(const uint8_t* a) { ChangeScene(a[0]); }

void CmdBackToPlace(const uint8_t*) {
    GameStateSetLastTown(GameStateGetCurrentTown());
    ChangeScene(GameStateGetPlace());
}

// Sets the scene directly, as do the next two, so EVENT_RESULT_SCENE is not raised as it is by
// ChangeScene.
void CmdSceneDayBegin(const uint8_t*) { GameStateSetScene(SCENE_DAY_BEGIN); }
void CmdSceneWorldStep(const uint8_t*) { GameStateSetScene(SCENE_WORLD_STEP); }
void CmdSceneDayEnd(const uint8_t*) { GameStateSetScene(SCENE_DAY_END); }
void CmdGreetingOff(const uint8_t*) { GameStateSetGreetingOff(1); }
void CmdGreetingOn(const uint8_t*) { GameStateSetGreetingOff(0); }
void CmdBlockLongStay(const uint8_t*) { GameStateSetLongStayBlocked(1); }
void CmdAllowLongStay(const uint8_t*) { GameStateSetLongStayBlocked(0); }

}  // namespace

// Each entry: the opcode's name, its function and its length.
#define NAMED(f) #f, f
// The position is the opcode, so entries cannot be reordered. The length must match the bytes the
// function reads, or the next opcode is taken from the wrong place.
const EventCommand EventControlCommands[EVENT_WORLD_COMMAND_FIRST] = {
    /* 0 */ {NAMED(EventEndStop), 1},
    {NAMED(EventEndNext), 1},
    {NAMED(EventEndRestart), 1},
    {NAMED(CmdEventOff), 2},
    {NAMED(CmdThisEventDone), 1},
    {NAMED(CmdNextStep), 1},
    {NAMED(CmdGoToStep), 2},
    {NAMED(CmdSay), 3},
    {NAMED(CmdOpenDialogue), 1},
    {NAMED(CmdCloseMessage), 1},
    /* 10 */ {NAMED(CmdSayDialogue), 3},
    {NAMED(CmdOpenNarration), 1},
    {NAMED(CmdCloseMessage), 1},
    {NAMED(CmdSayNarration), 3},
    {NAMED(CmdAskYesNo), 2},
    {NAMED(CmdAskChoice), 4},
    {NAMED(CmdPlayMusic), 2},
    {NAMED(CmdSceneMusic), 1},
    {NAMED(CmdSceneAmbience), 1},
    {NAMED(CmdSilence), 1},
    /* 20 */ {NAMED(CmdWait), 2},
    {NAMED(CmdMovie), 2},
    {NAMED(CmdSetPresent), 4},
    {NAMED(CmdClearPresent), 2},
    {NAMED(CmdClosePlace), 2},
    {NAMED(CmdOpenPlace), 2},
    {NAMED(CmdOpenAllPlaces), 1},
    {NAMED(CmdSetStoryFlag), 2},
    {NAMED(CmdSetStoryValue), 3},
    {NAMED(CmdForceEvent), 2},
    /* 30 */ {NAMED(CmdSetDuty), 2},
    {NAMED(CmdNewChapter), 3},
    {NAMED(CmdSetHost), 2},
    {NAMED(CmdMoveToTown), 2},
    {NAMED(CmdGoToPlace), 2},
    {NAMED(CmdSetLastTown), 2},
    {NAMED(CmdSetScene), 2},
    {NAMED(CmdBackToPlace), 1},
    {NAMED(CmdSceneDayBegin), 1},
    {NAMED(CmdSceneWorldStep), 1},
    /* 40 */ {NAMED(CmdSceneDayEnd), 1},
    {NAMED(CmdGreetingOff), 1},
    {NAMED(CmdGreetingOn), 1},
    {NAMED(CmdBlockLongStay), 1},
    {NAMED(CmdAllowLongStay), 1},
};
#undef NAMED

namespace {
// Runs during static initialization, so both source tables must hold their values by then; built
// from constants alone, they do not wait for other code. Opcode 45 takes entry 0 of the world
// table.
std::array<EventCommand, EVENT_COMMAND_COUNT> MergeCommandTables() {
    std::array<EventCommand, EVENT_COMMAND_COUNT> table{};
    for (uint32_t op = 0; op < EVENT_COMMAND_COUNT; ++op)
        table[op] = op < EVENT_WORLD_COMMAND_FIRST ? EventControlCommands[op]
                                                   : EventWorldCommands[op - EVENT_WORLD_COMMAND_FIRST];
    return table;
}
}  // namespace

const std::array<EventCommand, EVENT_COMMAND_COUNT> EventCommandTable = MergeCommandTables();

uint32_t RunCommandBlock(uint32_t e, uint32_t label) {
    if (label >= EVENT_LABELS) return EVENT_END_NEXT;
    uint32_t pos = GetEventCommandBlock(e, label);
    if (pos == EVENT_ID_NONE) return EVENT_END_STOP;
    // The pointer is taken once for the whole block, so a command must not move or replace the
    // script.
    const uint8_t* script = EventScript();
    for (uint32_t i = 0; i < EVENT_BLOCK_COMMANDS; ++i) {
        const uint32_t size = EventScriptSize();
        if (pos >= size) return EVENT_END_STOP;
        const uint32_t op = script[pos];
        if (op >= EVENT_COMMAND_COUNT) return EVENT_END_STOP;
        const EventCommand& c = EventCommandTable[op];
        // Tested before the call because the function reads its arguments unchecked: in a script
        // of 100 bytes, a command of length 3 may start at 97 but not at 98.
        if (pos + c.length > size) return EVENT_END_STOP;
        CountEventOpcode(EventOpcodeKind::Command, op);
        // Opcodes 0 to 2 have the values of the end codes, so the opcode itself is the result. It
        // has been counted already.
        if (op <= EVENT_END_RESTART) return op;
        c.run(script + pos + 1);
        pos += c.length;
    }
    return EVENT_END_CAPPED;
}
