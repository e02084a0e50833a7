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

void AskChoice(const uint8_t* a) {
    const char* text = EventMessageText(EventArgWord(a + 1));
    if (text == nullptr) return;
    char buffer[EVENT_CHOICE_BYTES + 1];
    const char* rows[EVENT_CHOICE_ROWS];
    const uint32_t count = SplitChoiceRows(text, buffer, rows, EVENT_CHOICE_ROWS);
    // A menu without rows and without a cancel row could never close.
    if (count == 0) return;
    GameStateSetStoryValue(a[0], EventRunMenu(rows, count));
}

void ChangeScene(uint32_t scene) {
    if (scene >= SCENE_COUNT) return;
    GameStateSetScene(scene);
    EventResultFlags |= EVENT_RESULT_SCENE;
}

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
    if (EventTrigger != TRIGGER_SCREEN_OPENED) EventRedrawFacilityFrame();
}

#define CMD(body)          \
    [](const uint8_t* a) { \
        (void)a;           \
        body;              \
    }

}  // namespace

uint32_t EventArgWord(const uint8_t* a) { return a[0] | (uint32_t{a[1]} << 8); }
uint32_t EventArgDword(const uint8_t* a) {
    return a[0] | (uint32_t{a[1]} << 8) | (uint32_t{a[2]} << 16) | (uint32_t{a[3]} << 24);
}

void RedrawUnlessOpening() {
    if (EventTrigger != TRIGGER_SCREEN_OPENED) EventRedrawPlace();
}

uint32_t SplitChoiceRows(const char* text, char* buffer, const char** rows, uint32_t maxRows) {
    // Copy whole characters only, up to the byte limit.
    uint32_t n = 0;
    while (n < EVENT_CHOICE_BYTES && text[n] != '\0') {
        const uint32_t width = IsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
        if (n + width > EVENT_CHOICE_BYTES) break;
        buffer[n] = text[n];
        if (width == 2) buffer[n + 1] = text[n + 1];
        n += width;
    }
    buffer[n] = '\0';
    uint32_t count = 0;
    uint32_t start = 0;
    for (uint32_t i = 0; i < n && count < maxRows;) {
        if (IsLeadByte(static_cast<unsigned char>(buffer[i])) && i + 1 < n) {
            i += 2;
            continue;
        }
        if (buffer[i] == 'n') {
            buffer[i] = '\0';
            rows[count++] = buffer + start;
            start = i + 1;
        }
        ++i;
    }
    return count;
}

const EventCommand EventControlCommands[EVENT_WORLD_COMMAND_FIRST] = {
    /* 0 */ {nullptr, 1},
    {nullptr, 1},
    {nullptr, 1},
    {CMD(GameStateSetEventState(a[0], EVENT_STATE_OFF)), 2},
    {CMD(SetThisState(EVENT_STATE_OFF); GameStateSetForcedEvent(255)), 1},
    {CMD(GameStateAddEventState(CurrentEventIndex)), 1},
    {CMD(SetThisState(a[0])), 2},
    {CMD(Say(EventArgWord(a))), 3},
    {CMD(EventOpenDialogue()), 1},
    {CMD(EventCloseMessage()), 1},
    /* 10 */ {CMD(EventOpenDialogue(); Say(EventArgWord(a)); EventCloseMessage()), 3},
    {CMD(EventOpenNarration()), 1},
    {CMD(EventCloseMessage()), 1},
    {CMD(EventOpenNarration(); Say(EventArgWord(a)); EventCloseMessage()), 3},
    {CMD(GameStateSetStoryValue(a[0], EventAskYesNo() == 0 ? 0 : 1)), 2},
    {CMD(AskChoice(a)), 4},
    {CMD(EventPlayMusic(a[0]); GameStateSetEventMusic(1); EventResultFlags |= EVENT_RESULT_MUSIC), 2},
    {CMD(GameStateSetEventMusic(0); EventPlaySceneMusic(); EventResultFlags |= EVENT_RESULT_MUSIC), 1},
    {CMD(GameStateSetEventAmbient(0); EventStartSceneAmbience(); EventResultFlags |= EVENT_RESULT_AMBIENCE), 1},
    {CMD(EventStopEffects(2); GameStateSetEventAmbient(1)), 1},
    /* 20 */ {CMD(EventWaitFrames(6 * uint32_t{a[0]})), 2},
    {CMD(Movie(a[0])), 2},
    {CMD(Present(a[0], EventArgWord(a + 1))), 4},
    {CMD(Present(a[0], 0xFFFF)), 2},
    {CMD(GameStateSetPlaceClosed(a[0], 1)), 2},
    {CMD(GameStateSetPlaceClosed(a[0], 0)), 2},
    {CMD(for (uint32_t p = 0; p < GAME_STATE_PLACES; ++p) GameStateSetPlaceClosed(p, 0)), 1},
    {CMD(if (!GameStateGetStoryFlag(a[0])) {
         EventPlayEffect(15, 0);
         GameStateSetStoryFlag(a[0], 1);
     }),
     2},
    {CMD(GameStateSetStoryValue(a[0], a[1])), 3},
    {CMD(GameStateSetForcedEvent(a[0])), 2},
    /* 30 */ {CMD(if (a[0] == 255) GameStateSetDutyToNextQuarter(); else GameStateSetDutyCountdown(a[0])), 2},
    {CMD(GameStateClearEventStates(); GameStateSetForcedEvent(255); GameStateSetChapter(a[0]);
         GameStateSetSubChapter(a[1])),
     3},
    {CMD(GameStateSetHost(a[0])), 2},
    {CMD(GameStateSetCurrentTown(Holding(a[0])); GameStateSetLastTown(Holding(a[0]))), 2},
    {CMD(if (a[0] < SCENE_COUNT) {
         GameStateSetPlace(a[0]);
         ChangeScene(a[0]);
     }),
     2},
    {CMD(GameStateSetLastTown(a[0])), 2},
    {CMD(ChangeScene(a[0])), 2},
    {CMD(GameStateSetLastTown(GameStateGetCurrentTown()); ChangeScene(GameStateGetPlace())), 1},
    {CMD(GameStateSetScene(SCENE_DAY_BEGIN)), 1},
    {CMD(GameStateSetScene(SCENE_WORLD_STEP)), 1},
    /* 40 */ {CMD(GameStateSetScene(SCENE_DAY_END)), 1},
    {CMD(GameStateSetGreetingOff(1)), 1},
    {CMD(GameStateSetGreetingOff(0)), 1},
    {CMD(GameStateSetLongStayBlocked(1)), 1},
    {CMD(GameStateSetLongStayBlocked(0)), 1},
};

namespace {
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
    const uint8_t* script = EventScript();
    for (uint32_t i = 0; i < EVENT_BLOCK_COMMANDS; ++i) {
        const uint32_t size = EventScriptSize();
        if (pos >= size) return EVENT_END_STOP;
        const uint32_t op = script[pos];
        if (op >= EVENT_COMMAND_COUNT) return EVENT_END_STOP;
        const EventCommand& c = EventCommandTable[op];
        if (pos + c.length > size) return EVENT_END_STOP;
        CountEventOpcode(EventOpcodeKind::Command, op);
        if (op <= EVENT_END_RESTART) return op;
        c.run(script + pos + 1);
        pos += c.length;
    }
    return EVENT_END_CAPPED;
}
