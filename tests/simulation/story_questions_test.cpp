// Every yes/no question of both stories, walked in the written event files:
// the box opens over its question's text, in an open message window with a
// line said since it opened, never after the text was closed.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "simulation/event_commands.h"
#include "simulation/event_file.h"
#include "simulation/events.h"
#include "tests/simulation/story_world_fixture.h"
#include "world/game_state.h"

namespace {

constexpr uint8_t kSay = 7, kOpenDialogue = 8, kClose = 9, kSayDialogue = 10, kOpenNarration = 11, kCloseToo = 12,
                  kSayNarration = 13, kAskYesNo = 14;

struct Questions {
    int asked = 0;
    std::vector<std::string> bare;  // asked with no text on screen, as "event E, block L, command N"
};

// The yes/no questions of the cached chunk's command blocks.
void WalkQuestions(Questions* q) {
    const uint8_t* script = EventScript();
    const uint32_t size = EventScriptSize();
    for (uint32_t e = 0; e < EventCount(); ++e)
        for (uint32_t label = 0; label < EVENT_LABELS; ++label) {
            uint32_t at = GetEventCommandBlock(e, label);
            bool open = false, said = false;
            for (uint32_t n = 0; at < size && n < EVENT_BLOCK_COMMANDS; ++n) {
                const uint8_t op = script[at];
                if (op <= EVENT_END_RESTART || op >= EVENT_COMMAND_COUNT) break;
                if (op == kOpenDialogue || op == kOpenNarration) {
                    open = true;
                    said = false;
                } else if (op == kClose || op == kCloseToo || op == kSayDialogue || op == kSayNarration) {
                    open = said = false;
                } else if (op == kSay) {
                    said = open;
                } else if (op == kAskYesNo) {
                    ++q->asked;
                    if (!open || !said)
                        q->bare.push_back("event " + std::to_string(e) + ", block " + std::to_string(label) +
                                          ", command " + std::to_string(n));
                }
                at += EventCommandTable[op].length;
            }
        }
}

class StoryQuestionsTest : public StoryWorldTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    StoryQuestionsTest() : StoryWorldTest(GetParam()) {}
};

TEST_P(StoryQuestionsTest, EveryQuestionIsAskedOverItsText) {
    ASSERT_EQ(LoadEventFileHeader(), 1u);
    int asked = 0;
    std::set<uint32_t> walked;
    // Every chunk, by the chapters and sub-chapters that read it.
    for (uint32_t chapter = 0; chapter < 8; ++chapter)
        for (uint32_t sub = 0; sub < 4; ++sub) {
            GameStateSetChapter(chapter);
            GameStateSetSubChapter(sub);
            const uint32_t chunk = GameStateGetEventChunk();
            if (chunk >= EVENT_FILE_CHUNKS || !walked.insert(chunk).second) continue;
            LoadEventChunk();
            Questions q;
            WalkQuestions(&q);
            for (const std::string& where : q.bare)
                ADD_FAILURE() << "chunk " << chunk << ": no text over the box, " << where;
            asked += q.asked;
        }
    EXPECT_EQ(walked.size(), EVENT_FILE_CHUNKS);
    EXPECT_GT(asked, 0);  // the story asks
}

INSTANTIATE_TEST_SUITE_P(BothStories, StoryQuestionsTest, ::testing::Values(0u, 1u),
                         [](const auto& info) { return info.param == 0 ? "Historical" : "Free"; });

}  // namespace
