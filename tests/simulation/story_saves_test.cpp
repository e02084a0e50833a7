// The story saves against the story: the first chapter's slot is the new
// game's world, the historical opening run from it leaves the world of the
// second, and every slot holds a world the story's commands keep
// sound and the names its commands give.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "simulation/events.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_world.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/story_saves.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/new_game.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace event_test {
namespace {

constexpr uint32_t kNone = 255;

std::span<const datakit::StorySlot> Slots(uint32_t mode) {
    return mode == 0 ? datakit::HistoricalStorySlots() : datakit::FreeStorySlots();
}

struct Names {
    std::string family, given, secondFamily, secondGiven;
};
Names PlayerNames() {
    return {PlayerStateGetFamilyName(), PlayerStateGetGivenName(), PlayerStateGetSecondFamilyName(),
            PlayerStateGetSecondGivenName()};
}

void ExpectPlayerNames(const Names& want) {
    const Names names = PlayerNames();
    EXPECT_EQ(names.family, want.family);
    EXPECT_EQ(names.given, want.given);
    EXPECT_EQ(names.secondFamily, want.secondFamily);
    EXPECT_EQ(names.secondGiven, want.secondGiven);
}

std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

class StorySavesTest : public EventTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    // The new game's player names, the world's tables as it loads them.
    void NewGame(uint32_t mode) {
        ASSERT_TRUE(LoadScenarioWorld(mode).ok());
        names_ = PlayerNames();
        tables_ = Tables();
    }
    static std::vector<std::vector<uint8_t>> Tables() {
        return {Copy(ClanTableBytes()),    Copy(HoldingTableBytes()),    Copy(PersonTableBytes()),
                Copy(OfficerTableBytes()), Copy(CourtTitleTableBytes()), Copy(ItemTableBytes())};
    }

    Names names_;
    std::vector<std::vector<uint8_t>> tables_;
};

// The first chapter's slot is the new game of its mode as the story starts
// it: the world's tables as loaded, the new game's names, the start's date
// (the free story's a day on, its road's opening seen).
TEST_P(StorySavesTest, TheFirstChapterIsTheNewGame) {
    const uint32_t mode = GetParam();
    NewGame(mode);
    InstallSaveImage(datakit::StorySaveImage(mode, Slots(mode)[0]));
    EXPECT_EQ(GameStateGetMode(), mode);
    EXPECT_EQ(GameStateGetChapter(), 0u);
    const std::vector<std::vector<uint8_t>> tables = Tables();
    const char* const kTables[] = {"clans", "holdings", "persons", "officers", "court titles", "items"};
    for (size_t t = 0; t < tables.size(); ++t) EXPECT_TRUE(tables[t] == tables_[t]) << kTables[t];
    ExpectPlayerNames(names_);
    const GameDate start = ScenarioStartDate(mode);
    EXPECT_EQ(GameStateGetYearIndex(), start.yearIndex);
    EXPECT_EQ(GameStateGetMonth(), start.month);
    EXPECT_EQ(GameStateGetDay(), start.day + mode);
}

// Every slot: each holding's lord serves its owner and lives; each living
// officer's superior is of his clan and lives; the player's house has a
// living head of its own; the player block names the player and 小梅 as the
// new game and the story's renames do (the historical story renames the
// player 槙村 in its first chapter).
TEST_P(StorySavesTest, EverySlotHoldsWhatTheStorySet) {
    const uint32_t mode = GetParam();
    NewGame(mode);
    for (size_t n = 0; n < Slots(mode).size(); ++n) {
        const datakit::StorySlot& slot = Slots(mode)[n];
        SCOPED_TRACE(testing::Message() << "slot " << n);
        InstallSaveImage(datakit::StorySaveImage(mode, slot));
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            const uint32_t lord = HoldingGetLord(h);
            if (lord == kNone) continue;
            EXPECT_EQ(OfficerGetClan(lord), HoldingGetOwnerClan(h)) << "holding " << h << ", lord " << lord;
            EXPECT_FALSE(PersonIsDead(lord)) << "holding " << h << ", lord " << lord;
        }
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
            const uint32_t superior = OfficerGetSuperior(o);
            if (superior == kNone || PersonIsDead(o)) continue;
            EXPECT_EQ(OfficerGetClan(superior), OfficerGetClan(o)) << "officer " << o << ", superior " << superior;
            EXPECT_FALSE(PersonIsDead(superior)) << "officer " << o << ", superior " << superior;
        }
        const uint32_t clan = OfficerGetClan(0);
        if (clan != kNone) {
            const uint32_t head = ClanGetHead(clan);
            EXPECT_EQ(OfficerGetClan(head), clan);
            EXPECT_FALSE(PersonIsDead(head));
        }
        Names story = names_;
        if (mode == 0 && slot.chapter > 0) story.family = "\x98\x95\xB4\xE5";  // 槙村
        ExpectPlayerNames(story);
    }
}

// The historical story's opening, run from the first chapter's slot in the
// start town, sets up the persons and the castle as the second chapter's
// slot has them; the player's own career (his work, his promotion) is the
// slot's to set.
TEST_F(StorySavesTest, TheHistoricalOpeningLeavesTheSecondChaptersWorld) {
    const std::span<const datakit::StorySlot> slots = Slots(0);
    InstallSaveImage(datakit::StorySaveImage(0, slots[1]));
    const StoryWorld second = WhoIsWhere();
    InstallSaveImage(datakit::StorySaveImage(0, slots[0]));
    ASSERT_EQ(LoadEventFileHeader(), 1u);
    GameStateSetCurrentTown(START_TOWN_MODE0);
    GameStateSetScene(SCENE_TOWN);
    EXPECT_NE(RunEvents(TRIGGER_TOWN_DRAWN) & EVENT_RESULT_MESSAGE, 0u) << "the opening";
    EXPECT_EQ(StoryWorldDifferences(second, WhoIsWhere()), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, StorySavesTest, ::testing::Values(0u, 1u));

}  // namespace
}  // namespace event_test
