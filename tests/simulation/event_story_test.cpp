// The coverage stories played headless: from the first event through every
// chapter and sub-chapter to each of the four endings.
#include <cstring>

#include "simulation/event_commands.h"
#include "simulation/event_conditions.h"
#include "simulation/event_run_counts.h"
#include "tests/simulation/coverage_stories.h"
#include "tests/simulation/event_fixture.h"
#include "tools/datakit/message_file.h"
#include "world/officer.h"

namespace event_test {
namespace {

// Plays the assembled event file of each story mode through the real trigger calls and checks the
// game state after each step. Start loads a fresh world and writes the event file, then PlayStage
// runs one stage's opening and news, and the test itself raises the day's turn that moves the
// story on. Everything passes through the shared game state, so the order is fixed: Start, then
// the stages from 0 upward, each followed by its turn. The later tests replay the same route to
// compare world tables, to try the inn and gate, and to count which opcodes ran.
struct Stage {
    uint32_t chapter, sub;
};
// The first index is the mode, the second the stage. The rows differ in where the extra
// sub-chapter falls: stage 2 is chapter 1, sub 1 in mode 0, but chapter 2, sub 0 in mode 1. The
// loops below use 11 and 10 as literals, so a longer row needs them changed too.
const Stage kStages[2][11] = {
    {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {6, 0}},
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {6, 0}},
};
// Lies clear of the stage marks, which take story values 10 to 20.
constexpr uint32_t kChoiceValue = 30;

class EventStoryTest : public EventTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void Start(uint32_t mode) {
        ASSERT_TRUE(LoadScenarioWorldFiles(mode).ok());
        ResetStory(mode);
        // Marks from an earlier playthrough would upset the checks in PlayStage: a stage already
        // finished holds 2 where 1 is expected.
        for (uint32_t v = 0; v < GAME_STATE_STORY_VALUES; ++v) GameStateSetStoryValue(v, 0);
        for (uint32_t f = 0; f < GAME_STATE_STORY_FLAGS; ++f) GameStateSetStoryFlag(f, 0);
        std::string error;
        // The file has to be on disk before LoadEventFileHeader reads it.
        ASSERT_TRUE(datakit::WriteFileBytes(".", EventFileName(), BuildCoverageEventFile(mode), &error)) << error;
        ASSERT_EQ(LoadEventFileHeader(), 1u);
    }

    // Plays stage k: the town opening, the map's news, the next day's turn.
    void PlayStage(uint32_t mode, uint32_t k) {
        SCOPED_TRACE(testing::Message() << "stage " << k);
        // From stage 1 on, this also proves that the previous day's turn moved the story forward.
        ASSERT_EQ(GameStateGetChapter(), kStages[mode][k].chapter);
        ASSERT_EQ(GameStateGetSubChapter(), kStages[mode][k].sub);
        GameStateSetScene(SCENE_TOWN);
        EXPECT_EQ(RunEvents(TRIGGER_TOWN_DRAWN) & EVENT_RESULT_MESSAGE, uint32_t{EVENT_RESULT_MESSAGE});
        // Each stage has its own mark, 1 after the opening and 2 after the day's turn; stage 3
        // uses story value 13.
        EXPECT_EQ(GameStateGetStoryValue(10 + k), 1u);
        EXPECT_EQ(RunEvents(TRIGGER_TOWN_DRAWN), 0u);  // the opening runs once
        GameStateSetScene(SCENE_MAP);
        EXPECT_EQ(RunEvents(TRIGGER_MAP_DRAWN) & EVENT_RESULT_MESSAGE, uint32_t{EVENT_RESULT_MESSAGE});
        // The stage is left unfinished here: the caller raises TRIGGER_DAY_BEGINS from the inn.
        GameStateSetScene(SCENE_INN);
    }
};

TEST_P(EventStoryTest, BothStoriesReachEachEnding) {
    const uint32_t mode = GetParam();
    for (uint32_t ending = 0; ending < 4; ++ending) {
        SCOPED_TRACE(testing::Message() << "ending " << ending);
        Start(mode);
        // Covers stages 0 to 9. Stage 10 is played apart, because its turn depends on the choice.
        for (uint32_t k = 0; k + 1 < 11; ++k) {
            PlayStage(mode, k);
            RunEvents(TRIGGER_DAY_BEGINS);
            EXPECT_EQ(GameStateGetStoryValue(10 + k), 2u) << k;
        }
        PlayStage(mode, 10);
        // The last opening asked for the way to end (the menu answers 0 here).
        EXPECT_EQ(GameStateGetStoryValue(kChoiceValue), 0u);
        // Replaces the menu's answer before the turn reads it, so one route can reach all four
        // endings.
        GameStateSetStoryValue(kChoiceValue, ending);
        const uint32_t result = RunEvents(TRIGGER_DAY_BEGINS);
        EXPECT_EQ(result & EVENT_RESULT_SCENE, uint32_t{EVENT_RESULT_SCENE});
        EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_GAME_MENU});
    }
}

TEST_P(EventStoryTest, AStoryRunsTheSameWorldTwice) {
    const uint32_t mode = GetParam();
    std::vector<std::vector<uint8_t>> initial, first;
    // AllTables gives spans over the live tables, so their bytes are copied out before anything is
    // played.
    for (std::span<uint8_t> t : datakit_test::AllTables()) initial.emplace_back(t.begin(), t.end());
    for (int run = 0; run < 2; ++run) {
        std::vector<std::span<uint8_t>> start = datakit_test::AllTables();
        // Puts the starting bytes back, or the second run would begin with the first one's
        // changes.
        for (size_t t = 0; t < start.size(); ++t) std::memcpy(start[t].data(), initial[t].data(), start[t].size());
        Start(mode);
        for (uint32_t k = 0; k + 1 < 11; ++k) {
            PlayStage(mode, k);
            RunEvents(TRIGGER_DAY_BEGINS);
        }
        std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t t = 0; t < tables.size(); ++t) {
            // The first run only records its tables; the second is compared with them byte by
            // byte.
            if (run == 0) {
                first.emplace_back(tables[t].begin(), tables[t].end());
                continue;
            }
            const auto diff = std::mismatch(tables[t].begin(), tables[t].end(), first[t].begin());
            EXPECT_EQ(diff.first, tables[t].end())
                << "table " << t << " differs at byte " << diff.first - tables[t].begin();
        }
    }
}

TEST_P(EventStoryTest, TheInnNightAndTheTownGate) {
    const uint32_t mode = GetParam();
    Start(mode);
    PlayStage(mode, 0);
    // The stay at the inn: the day end, the day begin and the world step scenes in turn.
    const uint32_t scenes[] = {SCENE_DAY_END, SCENE_DAY_BEGIN, SCENE_WORLD_STEP};
    // The same choice is made three times and leads to a different scene each time, so the order
    // of the array matters.
    for (uint32_t s : scenes) {
        GameStateSetScene(SCENE_INN);
        SetEventChoice(1);
        RunEvents(TRIGGER_COMMAND_CHOSEN);
        EXPECT_EQ(GameStateGetScene(), s);
    }
    // The morning after goes back to the place of the stay.
    GameStateSetPlace(SCENE_INN);
    GameStateSetScene(SCENE_DAY_END);
    EXPECT_EQ(RunEvents(TRIGGER_DAY_ENDS) & EVENT_RESULT_SCENE, uint32_t{EVENT_RESULT_SCENE});
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_INN});
    // The town gate forces the chapter's turn and keeps the player in the
    // town (the inn is not entered this once); it summons only once.
    GameStateSetScene(SCENE_TOWN);
    SetEventParameter(4);
    // The scene flag is raised although the town stays the current scene, so the flag and the
    // scene are checked separately.
    EXPECT_NE(RunEvents(TRIGGER_TOWN_BUTTON) & EVENT_RESULT_SCENE, 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_TOWN});
    EXPECT_EQ(GameStateGetForcedEvent(), 1u);
    RunEvents(TRIGGER_DAY_BEGINS);
    // Stage 1 is chapter 1 in both modes, reached here by the forced event.
    EXPECT_EQ(GameStateGetChapter(), kStages[mode][1].chapter);
    EXPECT_EQ(GameStateGetForcedEvent(), 255u);
}

// The values are the modes, used as the first index of kStages.
INSTANTIATE_TEST_SUITE_P(Modes, EventStoryTest, ::testing::Values(0u, 1u));

// Each coverage story played to every ending, the inn night and the town
// gate included, tests every condition and runs every command at least once.
class EventStoryCoverageTest : public EventStoryTest {
protected:
    // Same route as the ending test, without checking the ending itself; PlayStage still checks
    // every stage on the way.
    void PlayToEnding(uint32_t mode, uint32_t ending) {
        Start(mode);
        for (uint32_t k = 0; k + 1 < 11; ++k) {
            PlayStage(mode, k);
            RunEvents(TRIGGER_DAY_BEGINS);
        }
        PlayStage(mode, 10);
        GameStateSetStoryValue(kChoiceValue, ending);
        RunEvents(TRIGGER_DAY_BEGINS);
    }
    void PlayInnAndGate(uint32_t mode) {
        Start(mode);
        PlayStage(mode, 0);
        // Three stays, one for each of the scenes that the inn leads to in turn.
        for (uint32_t i = 0; i < 3; ++i) {
            GameStateSetScene(SCENE_INN);
            SetEventChoice(1);
            RunEvents(TRIGGER_COMMAND_CHOSEN);
        }
        GameStateSetPlace(SCENE_INN);
        GameStateSetScene(SCENE_DAY_END);
        RunEvents(TRIGGER_DAY_ENDS);
        GameStateSetScene(SCENE_TOWN);
        SetEventParameter(4);
        RunEvents(TRIGGER_TOWN_BUTTON);
        RunEvents(TRIGGER_DAY_BEGINS);
    }
};

TEST_P(EventStoryCoverageTest, EveryConditionAndCommandRuns) {
    const uint32_t mode = GetParam();
    // Reset once, before all five playthroughs, so the counts add up and an opcode need only be
    // reached in one of them.
    ResetEventOpcodeRunCounts();
    for (uint32_t ending = 0; ending < 4; ++ending) PlayToEnding(mode, ending);
    PlayInnAndGate(mode);
    // The numbers are gathered first so that a failure names every missing opcode at once; 3 and
    // 17 would show as " 3 17".
    std::string untested, unrun;
    for (uint32_t op = 0; op < EVENT_CONDITION_COUNT; ++op)
        if (EventOpcodeRunCount(EventOpcodeKind::Condition, op) == 0) untested += " " + std::to_string(op);
    for (uint32_t op = 0; op < EVENT_COMMAND_COUNT; ++op)
        if (EventOpcodeRunCount(EventOpcodeKind::Command, op) == 0) unrun += " " + std::to_string(op);
    EXPECT_EQ(untested, "") << "conditions never tested";
    EXPECT_EQ(unrun, "") << "commands never run";
}

// Tests of the base fixture are not repeated for a derived one, so this suite needs its own
// instantiation and runs only the coverage test.
INSTANTIATE_TEST_SUITE_P(Modes, EventStoryCoverageTest, ::testing::Values(0u, 1u));

TEST(EventStoryData, TheStoriesAssembleAndTheirMessagesExist) {
    std::vector<std::vector<uint8_t>> sections;
    std::vector<uint8_t> message;
    for (uint32_t mode = 0; mode < 2; ++mode) {
        std::vector<uint8_t> bytes;
        std::vector<datakit::LineError> errors;
        const datakit::EventSources sources{&datakit::EventStoryNames(mode), &datakit::CountryOf(datakit::kDefaultSeed),
                                            &datakit::EventStoryMedia(mode)};
        EXPECT_TRUE(datakit::AssembleEvents(datakit::EventStoryText(mode), sources, &bytes, &errors))
            << errors.front().line << ": " << errors.front().what;
        // Assembling from the separate sources must give the same bytes as the ready-made builder.
        EXPECT_EQ(datakit::BuildEventFile(mode), bytes);
        EXPECT_FALSE(BuildCoverageEventFile(mode).empty());
    }
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(datakit::BuildMessageFile(datakit::MessageTables(), &file, &error)) << error;
}

}  // namespace
}  // namespace event_test
