// Event selection and the walk of a step block.
#include "simulation/event_commands.h"
#include "simulation/event_presentation.h"
#include "tests/simulation/event_fixture.h"

namespace event_test {
namespace {

// An event of `place` whose header is `header`, and whose step 0 clause at
// `trigger` sets story value `value` to 1.
std::string Marker(uint32_t place, uint32_t trigger, uint32_t value, const std::string& header = "") {
    return "event\nheader all " + std::to_string(place) + " " + header + "\nstep 0\nclause 0 all " +
           std::to_string(trigger) + "\nblock 0\nCmdSetStoryValue " + std::to_string(value) + " 1\nend 0\n";
}

uint32_t Fired(uint32_t value) { return GameStateGetStoryValue(value); }

void ClearValues() {
    for (uint32_t v = 0; v < 10; ++v) GameStateSetStoryValue(v, 0);
}

TEST_F(EventTest, PlacesMatchBySceneTriggerAndBattleKind) {
    // The first event whose header passes is the one that runs, so each
    // place appears once.
    UseStory("chunk 0\n" + Marker(21, 2, 0) + Marker(25, 20, 2) + Marker(26, 21, 3) + Marker(24, 18, 5) +
             Marker(23, 18, 4));
    struct Case {
        const char* what;
        uint32_t scene, trigger, value;
    };
    const Case cases[] = {
        {"town scene entry", SCENE_TOWN, 2, 0},
        {"day begin in any scene", SCENE_INN, 20, 2},
        {"day end in any scene", SCENE_MAP, 21, 3},
        {"field battle", SCENE_BATTLE, 18, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearValues();
        GameStateSetScene(c.scene);
        RunEvents(c.trigger);
        for (uint32_t v = 0; v < 6; ++v) EXPECT_EQ(Fired(v), v == c.value ? 1u : 0u) << v;
    }
    // Place 25 matches no other trigger, even where scene 25 is current.
    GameStateSetScene(SCENE_GAME_MENU);
    EventTrigger = TRIGGER_SCENE_ENTERED;
    EXPECT_EQ(EventPlaceMatches(EVENT_PLACE_DAY_BEGIN), 0u);
}

TEST_F(EventTest, AForcedEventIsTheOnlyOneTried) {
    UseStory("chunk 0\n" + Marker(21, 2, 0) + Marker(21, 2, 1, "CondStoryValueIs 9 1"));
    GameStateSetForcedEvent(1);
    RunEvents(2);  // its header fails: no other event runs
    EXPECT_EQ(Fired(0), 0u);
    GameStateSetStoryValue(9, 1);
    RunEvents(2);
    EXPECT_EQ(Fired(1), 1u);
    EXPECT_EQ(Fired(0), 0u);
    GameStateSetForcedEvent(7);  // past the chunk: nothing
    ClearValues();
    RunEvents(2);
    EXPECT_EQ(Fired(0) + Fired(1), 0u);
}

TEST_F(EventTest, TheFirstPassingEventRunsAndOnlyOne) {
    UseStory("chunk 0\n" + Marker(21, 2, 0, "CondStoryValueIs 9 1") + Marker(21, 2, 1) + Marker(21, 2, 2));
    RunEvents(2);
    EXPECT_EQ(Fired(0) + Fired(1) * 2 + Fired(2) * 4, 2u);
}

TEST_F(EventTest, AfterALoadOnlyAnEntryClearsTheSuppressFlag) {
    UseStory("chunk 0\n" + Marker(21, 3, 0) + Marker(21, 6, 1) + Marker(21, 2, 2));
    const uint32_t sequence[][3] = {
        // trigger, value it would fire, fired?
        {3, 0, 0},
        {6, 1, 0},  // clears the flag and runs nothing itself
        {3, 0, 1},
    };
    EventSuppressFlag = 1;
    for (const auto& s : sequence) {
        RunEvents(s[0]);
        EXPECT_EQ(Fired(s[1]), s[2]) << s[0];
    }
    for (uint32_t entry : {2u, 10u}) {
        ClearValues();
        EventSuppressFlag = 1;
        RunEvents(3);
        RunEvents(entry);
        EXPECT_EQ(EventSuppressFlag, 0u);
        EXPECT_EQ(Fired(0) + Fired(2), 0u);
    }
}

TEST_F(EventTest, HeaderListModes) {
    struct Case {
        const char* header;
        uint32_t fires;
    };
    const Case cases[] = {
        {"all 21 CondStoryValueIs 9 0 CondStoryValueIs 8 0", 1},
        {"all 21 CondStoryValueIs 9 0 CondStoryValueIs 8 1", 0},
        {"any 21 CondStoryValueIs 9 1 CondStoryValueIs 8 0", 1},
        {"any 21 CondStoryValueIs 9 1 CondStoryValueIs 8 1 CondStoryValueIs 7 1 CondStoryValueIs 6 1 "
         "CondStoryValueIs 5 1 CondStoryValueIs 4 1 CondStoryValueIs 3 1 CondStoryValueIs 2 1",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        UseStory(std::string("chunk 0\nevent\nheader ") + c.header +
                 "\nstep 0\nclause 0 all 2\nblock 0\nCmdSetStoryValue 1 1\nend 0\n");
        ClearValues();
        RunEvents(2);
        EXPECT_EQ(Fired(1), c.fires);
    }
}

TEST_F(EventTest, StatesPastTheStepsFailTheHeader) {
    UseStory("chunk 0\n" + Marker(21, 2, 0));
    for (uint32_t state : {19u, 20u, 200u, 254u, 255u}) {
        ClearValues();
        GameStateSetEventState(0, state);
        RunEvents(2);
        EXPECT_EQ(Fired(0), 0u) << state;  // step 19 is unused: its header passes, yet nothing runs
        EXPECT_EQ(TestEventHeader(0), state < 20 ? 1u : 0u) << state;
    }
}

// The step walk: end codes, the trigger test and the command cap.
TEST_F(EventTest, EndCodesStopGoOnOrRestartTheWalk) {
    UseStory(
        "chunk 0\nevent\nheader all 21\n"
        "step 0\n"
        "clause first all 2\n"
        "clause other all 3\n"  // a trigger that differs: skipped
        "clause second all 2 CondStoryValueIs 1 0\n"
        "clause third all 2\n"
        "block first\nCmdSetStoryValue 0 1\nend 1\n"
        "block other\nCmdSetStoryValue 4 1\nend 1\n"
        "block second\nCmdSetStoryValue 1 1\nend 2\n"  // restarts once: value 1 then fails the clause
        "block third\nCmdSetStoryValue 2 1\nCmdNextStep\nend 0\n"
        "step 1\nclause fourth all 2\nblock fourth\nCmdSetStoryValue 3 1\nend 0\n");
    RunEvents(2);
    EXPECT_EQ(Fired(0), 1u);
    EXPECT_EQ(Fired(1), 1u);
    EXPECT_EQ(Fired(2), 1u);
    EXPECT_EQ(Fired(3), 0u);  // the walk restarted at step 0, not at the new state
    EXPECT_EQ(Fired(4), 0u);
    EXPECT_EQ(GameStateGetEventState(0), 1u);
}

TEST_F(EventTest, ARestartThatChangesNothingIsBounded) {
    UseStory("chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 2\nblock 0\nCmdNextStep\nend 2\n");
    RunEvents(2);
    // Each pass adds one to the state; the walk gives up after the limit.
    EXPECT_EQ(GameStateGetEventState(0), EVENT_RESTART_LIMIT + 1);
}

TEST_F(EventTest, ThirtyCommandsWithoutAnEndCodeGoOnToTheNextClause) {
    std::string block;
    for (int i = 0; i < 29; ++i) block += "CmdNextStep\n";
    UseStory("chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 2\nclause 1 all 2\nblock 0\n" + block +
             "end 0\nblock 1\nCmdNextStep\nCmdSetStoryValue 5 1\nend 0\n");
    // Turn block 0's end code into a thirtieth command: the 31st byte would be
    // block 1's first command.
    std::vector<uint8_t> f;
    std::string error;
    ASSERT_TRUE(
        datakit::AssembleEventFile("chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 2\nclause 1 all 2\n"
                                   "block 0\n" +
                                       block + "end 0\nblock 1\nCmdNextStep\nCmdSetStoryValue 5 1\nend 0\n",
                                   &f, &error));
    const uint32_t script = 160 + 2 + 2 + 202;
    const uint32_t block0 = GetEventCommandBlock(0, 0);
    ASSERT_NE(block0, EVENT_ID_NONE) << EventCount() << " " << CachedEventChunk << " " << EventScriptSize();
    f[script + block0 + 29] = 5;  // CmdNextStep in place of end 0
    UseFile(f);
    RunEvents(2);
    // 30 from block 0 (the 31st is not run), then block 1 adds one more.
    EXPECT_EQ(GameStateGetEventState(0), 31u);
    EXPECT_EQ(Fired(5), 1u);
}

TEST_F(EventTest, BadOpcodesAndLabelsEndSafely) {
    std::vector<uint8_t> f;
    std::string error;
    ASSERT_TRUE(datakit::AssembleEventFile(
        "chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 2\nclause 1 all 2 CondStoryValueIs 0 0\n"
        "clause 2 all 2\nblock 0\nCmdNextStep\nCmdNextStep\nend 1\nblock 1\nCmdSetStoryValue 1 1\nend 1\n"
        "block 2\nCmdSetStoryValue 2 1\nend 0\n",
        &f, &error))
        << error;
    const uint32_t script = 160 + 2 + 2 + 202;
    LoadEventFileHeader();
    UseFile(f);
    const uint32_t block0 = GetEventCommandBlock(0, 0);
    const uint32_t step0 = GetEventStep(0, 0);
    ASSERT_NE(block0, EVENT_ID_NONE);
    std::vector<uint8_t> badCommand = f;
    badCommand[script + block0 + 1] = 200;  // past the command table: the block ends as 0
    UseFile(badCommand);
    RunEvents(2);
    EXPECT_EQ(GameStateGetEventState(0), 1u);
    EXPECT_EQ(Fired(1), 0u);

    GameStateClearEventStates();
    std::vector<uint8_t> badCondition = f;
    badCondition[script + step0 + 5 + 3] = 118;  // clause 1's condition: past the table
    UseFile(badCondition);
    RunEvents(2);
    EXPECT_EQ(Fired(1) + Fired(2), 0u);  // the list cannot be stepped over: the walk ends

    GameStateClearEventStates();
    std::vector<uint8_t> badLabel = f;
    badLabel[script + step0] = 80;  // label 80: runs nothing, goes on
    UseFile(badLabel);
    RunEvents(2);
    EXPECT_EQ(GameStateGetEventState(0), 0u);
    EXPECT_EQ(Fired(1), 1u);
    EXPECT_EQ(Fired(2), 1u);
}

// A day end inside a command block raises trigger 21 one level deep.
uint32_t dayEnds = 0;
void CountingDayEnd() {
    ++dayEnds;
    RunEvents(TRIGGER_DAY_ENDS);
}

TEST_F(EventTest, PassingDaysRunsNestedDayEndsAndStopsWhenTheSceneChanges) {
    UseStory(
        "chunk 0\nevent\nheader all 26\nstep 0\nclause 0 all 21\n"
        "block 0\nCmdNextStep\nCmdPassDays 3\nCmdSetScene 4\nend 0\n"
        "event\nheader all 21\nstep 0\nclause 0 all 2\n"
        "block 0\nCmdPassDays 5\nCmdSetStoryValue 0 1\nCmdSayNarration w:1\nend 0\n");
    void (*saved)() = EventRunDayEnd;
    EventRunDayEnd = CountingDayEnd;
    dayEnds = 0;
    const uint32_t result = RunEvents(2);
    EventRunDayEnd = saved;
    // The nested call ran its own (third-level) day ends without events, then
    // changed the scene: the outer loop stopped after its first day.
    EXPECT_EQ(dayEnds, 4u);
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_INN});
    EXPECT_EQ(GameStateGetEventState(0), 1u);
    EXPECT_EQ(Fired(0), 1u);  // the outer block went on at its own place
    EXPECT_EQ(result, EVENT_RESULT_SCENE | EVENT_RESULT_MESSAGE);
    EXPECT_EQ(EventTrigger, uint32_t{TRIGGER_SCENE_ENTERED});
}

}  // namespace
}  // namespace event_test
