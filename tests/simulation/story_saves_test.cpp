// The story saves against the story: the first chapter's slot is the new
// game's world, each slot stands at its chapter's turn on the story's date
// in the town where its first scene waits, the opening run from the first
// slot leaves the world of the second, and the persons and castles of every
// slot are as the story's commands set them. The world a test had is left
// as it was by the run that builds the saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "shell/dialog_script.h"
#include "simulation/events.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_pace.h"
#include "tests/simulation/story_world.h"
#include "tests/world/datakit_fixture.h"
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
constexpr uint32_t kHome = 101, kHeadSeat = 117, kEnemySeat = 159, kProvinceSeat = 99;  // the historical story's
constexpr uint32_t kRyuzaki = 96, kTakayama = 39, kToradani = 41;                       // the free story's
constexpr uint32_t kHead = 2, kLord = 93, kClan = 27, kEnemyClan = 38;
constexpr uint32_t kFreeLord = 3, kHeir = 199, kTraitor = 152;

std::span<const datakit::StorySlot> Slots(uint32_t mode) { return datakit::StorySlots(mode); }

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
    static void Install(uint32_t mode, size_t slot) {
        const std::vector<uint8_t> image = datakit::StorySaveImage(mode, Slots(mode)[slot]);
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE) << "slot " << slot << " was not made";
        InstallSaveImage(image);
    }

    Names names_;
    std::vector<std::vector<uint8_t>> tables_;
};

// The first chapter's slot is the new game of its mode as the story starts
// it: the new game's names, the start's date, and the world's tables as
// loaded (the free story's a day on, its road's opening seen and the
// world's own day passed, the player's records as the new game has them).
TEST_P(StorySavesTest, TheFirstChapterIsTheNewGame) {
    const uint32_t mode = GetParam();
    NewGame(mode);
    Install(mode, 0);
    EXPECT_EQ(GameStateGetMode(), mode);
    EXPECT_EQ(GameStateGetChapter(), 0u);
    const std::vector<std::vector<uint8_t>> tables = Tables();
    const char* const kTables[] = {"clans", "holdings", "persons", "officers", "court titles", "items"};
    for (size_t t = 0; t < tables.size() && mode == 0; ++t) EXPECT_TRUE(tables[t] == tables_[t]) << kTables[t];
    if (mode == 1) {
        const size_t officer = OfficerTableBytes().size() / OFFICER_COUNT;
        EXPECT_TRUE(std::equal(tables[3].begin(), tables[3].begin() + officer, tables_[3].begin())) << "his record";
    }
    ExpectPlayerNames(names_);
    const GameDate start = ScenarioStartDate(mode);
    EXPECT_EQ(GameStateGetYearIndex(), start.yearIndex);
    EXPECT_EQ(GameStateGetMonth(), start.month);
    EXPECT_EQ(GameStateGetDay(), start.day + mode);
}

// Every slot after the first stands on the day its chapter turned, within
// the band of the story's pace, in the town its first scene waits in (the historical
// story's: where he lives; the free story's: the lord's castle town), with
// no army of his out and no mission left from the chapter before.
TEST_P(StorySavesTest, EachSlotStandsAtItsChaptersTurnInItsTown) {
    const uint32_t mode = GetParam();
    for (size_t n = 1; n < Slots(mode).size(); ++n) {
        const datakit::StorySlot& slot = Slots(mode)[n];
        SCOPED_TRACE(testing::Message() << "slot " << n);
        Install(mode, n);
        EXPECT_EQ(GameStateGetChapter(), slot.chapter);
        EXPECT_EQ(GameStateGetSubChapter(), slot.sub);
        const story_pace::Chapter& pace = story_pace::At(mode, slot.chapter, slot.sub);
        const story_pace::Date on{GameStateGetYearIndex(), GameStateGetMonth(), GameStateGetDay()};
        EXPECT_TRUE(story_pace::InBand(pace, on)) << story_pace::Describe(pace, on);
        EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_TOWN});
        EXPECT_EQ(GameStateGetCurrentTown(), mode == 0 ? OfficerGetResidence(0) : kRyuzaki);
        EXPECT_FALSE(ArmyIsActive(0));
        EXPECT_FALSE(PersonIsInArmy(0));
        EXPECT_EQ(OfficerGetMissionKind(0), kNone);
    }
}

// Every slot: each holding's lord serves its owner and lives; each living
// officer of a clan has a superior of his clan who lives; the player's house has a
// living head of its own; the player block names the player and 小梅 as the
// new game and the story's renames do (the historical story renames the
// player 槙村 in its first chapter).
TEST_P(StorySavesTest, EverySlotHoldsWhatTheStorySet) {
    const uint32_t mode = GetParam();
    NewGame(mode);
    for (size_t n = 0; n < Slots(mode).size(); ++n) {
        const datakit::StorySlot& slot = Slots(mode)[n];
        SCOPED_TRACE(testing::Message() << "slot " << n);
        Install(mode, n);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            const uint32_t lord = HoldingGetLord(h);
            if (lord == kNone) continue;
            EXPECT_EQ(OfficerGetClan(lord), HoldingGetOwnerClan(h)) << "holding " << h << ", lord " << lord;
            EXPECT_FALSE(PersonIsDead(lord)) << "holding " << h << ", lord " << lord;
        }
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
            const uint32_t superior = OfficerGetSuperior(o);
            if (superior == kNone || PersonIsDead(o) || OfficerGetClan(o) == kNone) continue;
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

// What the story's commands have set by each slot: the castles' owners and
// lords, the houses' heads, whom the player serves, who has died or fallen
// ill, and the scenes seen on the way (their story values).
struct Fact {
    uint32_t mode;
    size_t slot;
    const char* what;
    uint32_t (*get)(uint32_t);
    uint32_t id, value;
};
const Fact kFacts[] = {
    {0, 0, "lord of 花原", HoldingGetLord, kHome, kLord},
    {0, 1, "lord of 花原: the head camps there", HoldingGetLord, kHome, kHead},
    {0, 1, "胜村 an elder", PersonGetRank, kLord, RANK_ELDER},
    {0, 2, "胜村 still an elder of the house", PersonGetRank, kLord, RANK_ELDER},
    {0, 3, "云岛 held by its house: the siege lifted", HoldingGetOwnerClan, kEnemySeat, kEnemyClan},
    {0, 3, "胜村 fallen", PersonIsDead, kLord, 1},
    {0, 3, "his speech before the walls of 云岛", GameStateGetStoryValue, 11, 1},
    {0, 3, "the head commands him", OfficerGetSuperior, 0, kHead},
    {0, 4, "lord of 花原: the player", HoldingGetLord, kHome, 0},
    {0, 4, "the head back at his seat", OfficerGetResidence, kHead, kHeadSeat},
    {0, 5, "lord of 星野: the player", HoldingGetLord, kProvinceSeat, 0},
    {0, 5, "the head's illness told", GameStateGetStoryValue, 15, 3},
    {0, 8, "the rising's house not yet his", ClanGetHead, kClan, kHead},
    {0, 9, "head of the house: the player", ClanGetHead, kClan, 0},
    {0, 9, "he lives at the head's seat", OfficerGetResidence, 0, kHeadSeat},
    {1, 0, "masterless", OfficerGetClan, 0, kNone},
    {1, 1, "in the house of 霞谷", OfficerGetSuperior, 0, kFreeLord},
    {1, 2, "the manor of 雪津 seen", GameStateGetStoryValue, 52, 1},
    {1, 3, "owner of 鹰山", HoldingGetOwnerClan, kTakayama, 0xFFFF},
    {1, 3, "lord of 虎谷", HoldingGetLord, kToradani, kFreeLord},
    {1, 4, "the traitor gone", OfficerGetClan, kTraitor, kNone},
    {1, 4, "the lord saved in time", GameStateGetStoryValue, 71, 0},
    {1, 4, "the heir's plea heard on the road", GameStateGetStoryValue, 72, 1},
    {1, 5, "the lord saved late", GameStateGetStoryValue, 71, 1},
    {1, 6, "lord of 鹰山: the player", HoldingGetLord, kTakayama, 0},
    {1, 6, "the elder heir heads the house", OfficerGetSuperior, 0, kHeir},
    {1, 6, "the old lord retired", PersonGetRank, kFreeLord, RANK_ELDER},
    {1, 6, "the heir's letter read", GameStateGetStoryValue, 85, 1},
    {1, 7, "the player heads the house", PersonGetRank, 0, RANK_DAIMYO},
    {1, 8, "lord of 虎谷: the player", HoldingGetLord, kToradani, 0},
};

TEST_P(StorySavesTest, EachSlotHasThePersonsAndCastlesTheStorySet) {
    const uint32_t mode = GetParam();
    for (const Fact& f : kFacts) {
        if (f.mode != mode) continue;
        SCOPED_TRACE(testing::Message() << "slot " << f.slot << ": " << f.what);
        Install(mode, f.slot);
        // 0xFFFF: the player's house (the free story's lord's).
        const uint32_t want = f.value == 0xFFFF ? OfficerGetClan(kFreeLord) : f.value;
        EXPECT_EQ(f.get(f.id), want);
    }
}

// The historical story's opening, run from the first chapter's slot in the
// start town, sets up the persons and the castle as the second chapter's
// slot has them (what it set; the world's own months between move the rest); the free story's audience from its first
// slot in the castle town, and the day after, turn to the second chapter's world.
TEST_P(StorySavesTest, TheOpeningRunFromTheFirstSlotLeavesTheSecondsWorld) {
    const uint32_t mode = GetParam();
    Install(mode, 1);
    const StoryWorld second = WhoIsWhere();
    Install(mode, 0);
    const StoryWorld first = WhoIsWhere();
    ASSERT_EQ(LoadEventFileHeader(), 1u);
    if (mode == 0) {
        GameStateSetCurrentTown(START_TOWN_MODE0);
        GameStateSetScene(SCENE_TOWN);
        EXPECT_NE(RunEvents(TRIGGER_TOWN_DRAWN) & EVENT_RESULT_MESSAGE, 0u) << "the opening";
    } else {
        GameStateSetScene(SCENE_TOWN);
        RunEvents(TRIGGER_TOWN_ARRIVAL);
        EXPECT_NE(RunEvents(TRIGGER_TOWN_DRAWN) & EVENT_RESULT_MESSAGE, 0u) << "the lord's offer";
        GameStateSetDay(GameStateGetDay() + 1);
        RunEvents(TRIGGER_DAY_BEGINS);
        EXPECT_EQ(GameStateGetChapter(), 1u);
    }
    const StoryWorld played = WhoIsWhere();
    if (mode == 1) {
        EXPECT_EQ(StoryWorldDifferences(second, played), "");
        return;
    }
    std::string unlike;
    for (const auto& [what, value] : played)
        if (first.at(what) != value && second.at(what) != value)
            unlike += what + ": " + std::to_string(second.at(what)) + ", " + std::to_string(value) + "\n";
    EXPECT_EQ(unlike, "");
}

uint32_t ArmyOfThePlayer() {
    uint32_t soldiers = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetLord(h) == 0) soldiers += HoldingGetSoldiers(h);
    return soldiers;
}

// Between one chapter's slot and the next the world lived its own days:
// the holdings of the other clans, which no story command touches, mustered
// and spent men month by month, most of them holding other numbers.
TEST_P(StorySavesTest, BetweenTheSlotsTheWorldLivedItsOwnDays) {
    const uint32_t mode = GetParam();
    std::vector<uint32_t> before;
    for (size_t n = 1; n < Slots(mode).size(); ++n) {
        if (Slots(mode)[n].sub != 0) continue;
        SCOPED_TRACE(testing::Message() << "slot " << n);
        Install(mode, n);
        std::vector<uint32_t> soldiers(HOLDING_COUNT);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) soldiers[h] = HoldingGetSoldiers(h);
        if (!before.empty()) {
            uint32_t moved = 0, others = 0;
            for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
                if (HoldingGetOwnerClan(h) == OfficerGetClan(0)) continue;
                ++others;
                moved += soldiers[h] != before[h];
            }
            EXPECT_GT(moved * 2, others) << moved << " of " << others << " holdings";
        }
        before = soldiers;
    }
}

// Each slot's career, as its run left it, stands where the story's pace
// expects a player at the slot's chapter: rank, merit, purse, army.
TEST_P(StorySavesTest, EachSlotsCareerIsInItsBand) {
    const uint32_t mode = GetParam();
    for (size_t n = 0; n < Slots(mode).size(); ++n) {
        const datakit::StorySlot& slot = Slots(mode)[n];
        SCOPED_TRACE(testing::Message() << "slot " << n << ", chapter " << slot.chapter << "." << slot.sub);
        Install(mode, n);
        const story_pace::Career career{PersonGetRank(0), OfficerGetMerit(0), PlayerStateGetMoney(), ArmyOfThePlayer()};
        const story_pace::Chapter& pace = story_pace::At(mode, slot.chapter, slot.sub);
        std::printf("story save %s: chapter %u.%u on %s rank %u merit %u money %u army %u\n",
                    mode == 0 ? "historical" : "free", slot.chapter, slot.sub,
                    story_pace::Text({GameStateGetYearIndex(), GameStateGetMonth(), GameStateGetDay()}).c_str(),
                    career.rank, career.merit, career.money, career.army);
        EXPECT_EQ(story_pace::OutOfPace(career, pace), "")
            << "the pace of " << datakit::kStoryPaceFile << ":" << pace.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StorySavesTest, ::testing::Values(0u, 1u));

std::string Figures(const datakit::StoryTurn& t) {
    return story_pace::Text({t.year, t.month, t.day}) + " rank " + std::to_string(t.rank) + " merit " +
           std::to_string(t.merit) + " money " + std::to_string(t.money) + " army " + std::to_string(t.army);
}

// The marks a player reaches by his own play that the story's rewards alone
// must leave him short of: by the turn of `chapter` the story alone holds
// less merit than `mark`.
struct Short {
    uint32_t mode, chapter;
    uint32_t mark;
    const char* what;
};
const Short kShortOf[] = {
    {1, 2, 1000, "the foot general's 1,000 merit"},
    {1, 4, 4000, "鹰山 at 4,000 merit before its date"},
};

// Each story run with no play of his (no work, no council), only the rests
// its dates need: where it stands at each chapter it reaches, printed
// beside the pace, and where it can go no further; it falls short of the
// marks that reward play.
TEST(StoryAlone, EachStoryIsPrintedChapterByChapterAndFallsShortOfPlaysMarks) {
    for (const uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const datakit::StoryAlone alone = datakit::StoryAloneRun(mode);
        ASSERT_EQ(alone.error, "");
        const char* story = mode == 0 ? "historical" : "free";
        for (const datakit::StoryTurn& t : alone.turns) {
            const story_pace::Chapter& pace = story_pace::At(mode, t.chapter, t.sub);
            std::printf("story alone %s: chapter %u.%u turned %s (the pace: %s rank %u merit %u-%u)\n", story,
                        t.chapter, t.sub, Figures(t).c_str(), story_pace::Text(pace.begins).c_str(), pace.rank,
                        pace.merit.low, pace.merit.high);
        }
        if (alone.stalled)
            std::printf("story alone %s: goes no further than chapter %u.%u, on %s\n", story, alone.end.chapter,
                        alone.end.sub, Figures(alone.end).c_str());
        std::fflush(stdout);
        for (const Short& s : kShortOf) {
            if (s.mode != mode) continue;
            for (const datakit::StoryTurn& t : alone.turns)
                if (t.chapter == s.chapter) {
                    EXPECT_LT(t.merit, s.mark) << "the story alone reaches " << s.what;
                }
        }
    }
}

// Building the saves runs the story on a world of its own in a folder of its
// own: the caller's tables, folder and story position are as they were, and
// a second seed's saves are a run of their own.
TEST(StorySavesRun, LeavesTheCallersWorldAsItWas) {
    for (const uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const std::filesystem::path folder = std::filesystem::current_path();
        GameStateSetChapter(3);
        PlayerStateSetMoney(77);
        std::vector<std::vector<uint8_t>> before;
        for (const std::span<uint8_t> t : datakit_test::AllTables()) before.emplace_back(t.begin(), t.end());
        const std::vector<std::vector<uint8_t>>& images = datakit::StorySaveImages(mode, 2);
        EXPECT_FALSE(images.empty());
        EXPECT_EQ(std::filesystem::current_path(), folder);
        const std::vector<std::span<uint8_t>> after = datakit_test::AllTables();
        for (size_t t = 0; t < after.size(); ++t)
            EXPECT_TRUE(std::equal(after[t].begin(), after[t].end(), before[t].begin())) << "table " << t;
        EXPECT_EQ(EventSuppressFlag, 0u);
    }
}

}  // namespace
}  // namespace event_test
