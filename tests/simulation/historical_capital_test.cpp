// The historical story's last chapter opens from its story save: the head
// resolves to go up to the capital, and 景定 remarks on the foot soldier he
// once received only while he still serves the house; on the way of the
// usurper he left it masterless and says nothing.
#include <algorithm>

#include "simulation/event_file.h"
#include "simulation/events.h"
#include "tests/simulation/story_world_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/story_saves.h"
#include "world/game_state.h"
#include "world/person.h"

namespace {

constexpr uint32_t kHost = 16;  // 景定
constexpr uint32_t kResolved = 19, kSpeech = 3122, kHostRemark = 3123;

class HistoricalCapital : public StoryWorldTest {};

bool Said(uint32_t number) {
    const auto& t = MessageTranscript();
    return std::any_of(t.begin(), t.end(), [number](const MessageTranscriptEntry& e) { return e.number == number; });
}

TEST_F(HistoricalCapital, TheHostRemarksOnTheCareerOnlyWhileHeServes) {
    const auto slots = datakit::HistoricalStorySlots();
    const auto last =
        std::find_if(slots.begin(), slots.end(), [](const datakit::StorySlot& s) { return s.chapter == 6; });
    ASSERT_NE(last, slots.end());
    struct Case {
        const char* what;
        uint32_t rank;
        bool remarks;
    };
    const Case cases[] = {{"an elder of the house", RANK_ELDER, true},
                          {"masterless, as the usurper left him", RANK_RONIN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallSaveImage(datakit::StorySaveImage(0, *last));
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        ASSERT_EQ(GameStateGetChapter(), 6u);
        PersonSetRank(kHost, c.rank);
        ASSERT_EQ(GameStateGetStoryValue(kResolved), 0u);
        ClearMessageTranscript();
        GameStateSetScene(SCENE_TOWN);
        RunEvents(TRIGGER_DAY_BEGINS);
        EXPECT_EQ(GameStateGetStoryValue(kResolved), 1u);
        EXPECT_TRUE(Said(kSpeech));
        EXPECT_EQ(Said(kHostRemark), c.remarks);
    }
}

}  // namespace
