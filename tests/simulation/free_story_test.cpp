// The free story on the generated world of the second scenario, played
// through the event engine as the career would reach its places: the
// masterless warrior takes service, rises by his milestones, and reaches an
// ending by the branches his deeds and choices take. What the player reads
// is taken from the message window's transcript.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "platform/gbk.h"
#include "shell/movie_calls.h"
#include "simulation/event_file.h"
#include "simulation/event_run_counts.h"
#include "simulation/events.h"
#include "tests/shell/message_fixture.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_pace.h"
#include "tests/simulation/story_world_fixture.h"
#include "tests/world/datakit_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/fixtures/story_saves.h"
#include "tools/datakit/world_gen.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/data_files.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/save_file.h"

namespace {

using platform::detail::Utf8ToGbk;

// The places of the story in the generated world.
constexpr uint32_t kLord = datakit::kLordMode1, kHeir = datakit::kHeirMode1, kElder = 62, kTraitor = 152;
constexpr uint32_t kRyuzaki = 96, kYukitsu = 44, kTakayama = 39, kRyuoka = 40, kToradani = 41;
constexpr uint32_t kEchizen = 13;
constexpr uint32_t kNoTown = 255;

std::vector<std::string> moviesPlayed;
int RecordMovie(platform::WindowHandle, void*, const char* movie, const char*, int, int) {
    moviesPlayed.push_back(movie);
    return 1;
}

std::string Gbk(const char8_t* utf8) { return Utf8ToGbk(reinterpret_cast<const char*>(utf8)); }

class FreeStoryTest : public StoryWorldTest {
protected:
    FreeStoryTest() : StoryWorldTest(1) {}

    void SetUp() override {
        StoryWorldTest::SetUp();
        if (HasFatalFailure()) return;
        GameStateSetEventDays(255);
        SetDate(16, 11, 19);
        PlayerStateSetFamilyName(Gbk(u8"织田").c_str());
        PlayerStateSetGivenName(Gbk(u8"信长").c_str());
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        moviesPlayed.clear();
        SetPlayMovieFunction(RecordMovie);
        dialog_script::Start();
        for (std::span<uint8_t> t : datakit_test::AllTables()) start_.emplace_back(t.begin(), t.end());
    }
    void TearDown() override {
        SetPlayMovieFunction(nullptr);
        StoryWorldTest::TearDown();
    }

    // The world as the test began, for another career on it.
    void ResetWorld() {
        std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::memcpy(tables[i].data(), start_[i].data(), tables[i].size());
        ForgetEventChunk();
        ClearMessageTranscript();
    }
    std::vector<std::vector<uint8_t>> start_;

    static void SetDate(uint32_t year, uint32_t month, uint32_t day) {
        GameStateSetYearIndex(year);
        GameStateSetMonth(month);
        GameStateSetDay(day);
    }
    // The player walks into a town and it is drawn.
    static uint32_t Arrive(uint32_t town) {
        GameStateSetScene(SCENE_TOWN);
        GameStateSetPlace(SCENE_TOWN);
        GameStateSetCurrentTown(town);
        theMessageWindow.LoadSection(SCENE_TOWN);
        RunEvents(TRIGGER_TOWN_ARRIVAL);
        return RunEvents(TRIGGER_TOWN_DRAWN);
    }
    // He calls at a samurai's house in the town he stands in.
    static uint32_t Visit(uint32_t host) {
        GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
        GameStateSetPlace(SCENE_SAMURAI_RESIDENCE);
        GameStateSetHost(host);
        theMessageWindow.LoadSection(SCENE_SAMURAI_RESIDENCE);
        return RunEvents(TRIGGER_SCENE_ENTERED);
    }
    // He is shown in to his lord at the castle.
    static uint32_t Audience(uint32_t town) {
        GameStateSetScene(SCENE_CASTLE);
        GameStateSetPlace(SCENE_CASTLE);
        GameStateSetCurrentTown(town);
        GameStateSetHost(HoldingGetLord(town));
        theMessageWindow.LoadSection(SCENE_CASTLE);
        return RunEvents(TRIGGER_SCENE_ENTERED);
    }
    // He leaves for the map.
    static uint32_t ToMap() {
        GameStateSetScene(SCENE_MAP);
        GameStateSetPlace(SCENE_MAP);
        GameStateSetCurrentTown(kNoTown);
        theMessageWindow.LoadSection(SCENE_MAP);
        return RunEvents(TRIGGER_MAP_DRAWN);
    }
    // A day begins on the given date, wherever he is.
    static uint32_t Dawn(uint32_t year, uint32_t month, uint32_t day) {
        SetDate(year, month, day);
        return RunEvents(TRIGGER_DAY_BEGINS);
    }
    static void Promote(uint32_t rank) { PersonSetRank(0, rank); }
    // The chapter turned today, inside the band of the story's pace.
    static void ExpectTurnedInBand(uint32_t chapter) {
        ASSERT_EQ(GameStateGetChapter(), chapter);
        const story_pace::Date today{GameStateGetYearIndex(), GameStateGetMonth(), GameStateGetDay()};
        const story_pace::Chapter& c = story_pace::At(1, chapter);
        EXPECT_TRUE(story_pace::InBand(c, today)) << story_pace::Describe(c, today);
    }

    // Every text the player read, in one string.
    static std::string AllRead() {
        std::string all;
        for (const MessageTranscriptEntry& e : MessageTranscript()) all += e.text + "\n";
        return all;
    }
    static bool Read(const char8_t* utf8) { return AllRead().find(Gbk(utf8)) != std::string::npos; }
    static bool ReadTitle(uint32_t chapter, uint32_t sub) {
        return AllRead().find(SubChapterTitle(1, chapter, sub)) != std::string::npos;
    }

    // Chapter 0: the map, the fight in the castle town, the lord's audience.
    void TakeService() {
        ToMap();
        ASSERT_TRUE(ReadTitle(0, 0));
        dialog_script::AnswerYes();
        Arrive(kRyuzaki);
        EXPECT_EQ(PersonGetRank(0), 1u);
        EXPECT_EQ(OfficerGetClan(0), OfficerGetClan(kLord));
        EXPECT_EQ(OfficerGetSuperior(0), kLord);
        EXPECT_EQ(ArmyGetClan(0), OfficerGetClan(kLord)) << "his party goes as his lord's";
        EXPECT_EQ(GameStateGetChapter(), 0u) << "the chapter turns with the next day";
        Dawn(16, 11, 20);
        ExpectTurnedInBand(1);
        EXPECT_TRUE(ReadTitle(1, 0));
    }
    // Chapters 1 to 3: the deeds and promotions, the campaign and the temple,
    // with no merit but what the story's deeds give.
    void RiseToTheTemple(bool late) {
        Arrive(kRyuzaki);
        SetDate(16, 11, 25);
        const uint32_t merit = OfficerGetMerit(0) - (GameStateGetStoryValue(52) ? 300 : 0);
        Arrive(kYukitsu);
        EXPECT_TRUE(Read(u8"巡视北境"));
        EXPECT_EQ(OfficerGetMerit(0), merit + 300) << "the border patrol is a deed";
        Dawn(17, 0, 5);
        EXPECT_EQ(PersonGetRank(0), 1u) << "a foot soldier waits for his merit or his months";
        Dawn(17, 2, 0);
        ASSERT_EQ(PersonGetRank(0), 2u);
        EXPECT_TRUE(Read(u8"听候")) << "the lord sends the foot captain to the border";
        Dawn(17, 2, 1);
        EXPECT_EQ(PersonGetRank(0), 2u) << "no foot general before the raid";
        SetDate(17, 2, 6);
        Arrive(kYukitsu);
        EXPECT_TRUE(Read(u8"夜袭"));
        EXPECT_EQ(OfficerGetMerit(0), merit + 800);
        ToMap();
        Dawn(17, 2, 7);
        EXPECT_EQ(PersonGetRank(0), 2u) << "the raid alone leaves him short of a foot general's merit";
        Dawn(17, 3, 29);
        EXPECT_EQ(PersonGetRank(0), 2u);
        Dawn(17, 4, 0);
        EXPECT_EQ(PersonGetRank(0), 3u) << "his months make him a foot general";
        Dawn(17, 4, 29);
        EXPECT_EQ(GameStateGetChapter(), 1u) << "not before the sixth month";
        Dawn(17, 5, 0);
        ExpectTurnedInBand(2);
        EXPECT_TRUE(ReadTitle(2, 0));
        Arrive(kRyuzaki);
        EXPECT_EQ(OfficerGetMissionKind(0), 4u) << "the lord's order is a scouting mission";
        EXPECT_EQ(OfficerGetMissionTarget(0), kTakayama);
        EXPECT_TRUE(PersonIsOnMission(0));
        Dawn(18, 0, 0);
        EXPECT_EQ(GameStateGetChapter(), 2u) << "Echizen is not taken before it is scouted";
        Arrive(kRyuoka);
        EXPECT_EQ(HoldingGetIntelTimer(kTakayama), 3u);
        EXPECT_EQ(OfficerGetMerit(0), merit + 950);
        ToMap();
        Dawn(18, 0, 1);
        EXPECT_EQ(GameStateGetChapter(), 2u) << "nor before the scouting is reported";
        const uint32_t manor = HoldingGetSoldiers(kYukitsu);
        Audience(kRyuzaki);
        EXPECT_EQ(GameStateGetStoryValue(60), 3u);
        Dawn(18, 0, 1);
        EXPECT_EQ(GameStateGetChapter(), 2u) << "nor before the vanguard marches";
        // The lord's order musters the vanguard's men at Yukitsu; they march
        // from there on Takayama, its taking his order.
        EXPECT_EQ(HoldingGetSoldiers(kYukitsu), manor + 2850);
        const uint32_t clan = OfficerGetClan(kLord), enemy = HoldingGetOwnerClan(kTakayama);
        EXPECT_NE(ClanGetRelation(clan, enemy), uint32_t{CLAN_RELATION_NONE});
        Arrive(kYukitsu);
        EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_MAP});
        EXPECT_EQ(ArmyGetTroops(0), 3000u);
        EXPECT_EQ(HoldingGetSoldiers(kYukitsu), manor + 2850 - 3000);
        EXPECT_EQ(ArmyGetTargetHolding(0), kTakayama);
        EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
        EXPECT_EQ(OfficerGetMissionKind(0), 29u);
        EXPECT_EQ(OfficerGetMissionTarget(0), kTakayama);
        for (uint32_t pair : {0u, 1u})
            EXPECT_EQ(ClanGetRelation(pair ? enemy : clan, pair ? clan : enemy), uint32_t{CLAN_RELATION_NONE});
        Dawn(18, 0, 2);
        ExpectTurnedInBand(3);
        EXPECT_TRUE(ReadTitle(3, 0));
        EXPECT_EQ(OfficerGetMerit(0), merit + 2050);
        EXPECT_EQ(PersonGetRank(0), 4u) << "the campaign's merit makes him a samurai general";
        for (uint32_t h : {kTakayama, kToradani}) {
            EXPECT_EQ(HoldingGetOwnerClan(h), OfficerGetClan(kLord)) << h;
            EXPECT_EQ(HoldingGetLord(h), kLord) << h;
        }
        Arrive(kRyuzaki);
        EXPECT_EQ(GameStateGetStoryValue(70), 1u);
        GameStateSetEventDays(4);
        Dawn(18, 1, 15);
        EXPECT_FALSE(PersonIsIll(kLord));
        GameStateSetEventDays(30);
        Dawn(18, 1, 14);
        EXPECT_FALSE(PersonIsIll(kLord)) << "the treason waits for the spring";
        Dawn(18, 1, 15);
        EXPECT_TRUE(PersonIsIll(kLord));
        EXPECT_EQ(PersonGetRank(kTraitor), 0u) << "the traitor has left the house";
        EXPECT_EQ(OfficerGetClan(kTraitor), 255u);
        GameStateSetEventDays(late ? 21 : 20);
        Arrive(kToradani);
        EXPECT_EQ(PersonIsIll(kLord) != 0, late);
        Dawn(18, 2, 0);
        ExpectTurnedInBand(4);
        ASSERT_EQ(GameStateGetSubChapter(), late ? 1u : 0u);
        EXPECT_TRUE(ReadTitle(4, late ? 1 : 0));
    }
    // The lord of the castle at his seat, then at the conference of the new
    // year, where he names the heir.
    static void NameTheHeir(uint32_t heir) {
        Arrive(kTakayama);
        ToMap();
        SetDate(19, 11, 29);
        Arrive(kRyuzaki);
        EXPECT_EQ(GameStateGetStoryValue(31), 0u);
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        dialog_script::AnswerRow(static_cast<int>(heir));
        SetDate(20, 0, 0);
        Arrive(kRyuzaki);
        EXPECT_EQ(GameStateGetStoryValue(31), heir);
    }
    // Chapter 4: the castle, the summons, the conference and its choice.
    void Conference(bool late, uint32_t heir) {
        Arrive(kRyuzaki);
        if (late) Arrive(kYukitsu);
        ToMap();
        Dawn(19, 5, 29);
        EXPECT_EQ(PersonGetRank(0), 4u) << "no castle before the seventh month for 4000 merit less";
        Dawn(19, 6, 0);
        EXPECT_EQ(PersonGetRank(0), 6u) << "the samurai general is given a castle";
        EXPECT_EQ(HoldingGetLord(kTakayama), 0u);
        EXPECT_EQ(OfficerGetResidence(0), kTakayama);
        NameTheHeir(heir);
        Dawn(20, 0, 1);
        ExpectTurnedInBand(5);
        ASSERT_EQ(GameStateGetSubChapter(), heir);
        EXPECT_TRUE(ReadTitle(5, heir));
        const uint32_t clan = OfficerGetClan(kLord);
        if (heir == 0) {
            EXPECT_EQ(ClanGetHead(clan), kHeir);
            EXPECT_EQ(PersonGetRank(0), 7u);
            EXPECT_EQ(OfficerGetSuperior(0), kHeir);
            EXPECT_EQ(HoldingGetLord(kToradani), 0u);
        } else {
            EXPECT_EQ(ClanGetHead(clan), 0u);
            EXPECT_EQ(PersonGetRank(0), 8u);
            EXPECT_EQ(OfficerGetClan(0), clan);
        }
        EXPECT_EQ(PersonGetRank(kLord), 5u) << "the old lord retires";
    }
    // Chapters 5 and 6: the years of the heir, the ending's choice and movie.
    void ToTheEnd(uint32_t ending) {
        Arrive(kRyuzaki);
        ToMap();
        Arrive(kToradani);
        Arrive(kTakayama);
        Arrive(kYukitsu);
        Dawn(20, 11, 29);
        EXPECT_EQ(GameStateGetChapter(), 5u);
        Dawn(21, 0, 0);
        ExpectTurnedInBand(6);
        EXPECT_EQ(GameStateGetSubChapter(), 0u);
        EXPECT_TRUE(Read(u8"第七章"));
        Arrive(kRyuzaki);
        ToMap();
        Dawn(21, 11, 29);
        EXPECT_TRUE(moviesPlayed.empty() || moviesPlayed.back().find("MOVIE09") == std::string::npos);
        dialog_script::AnswerRow(static_cast<int>(ending));
        Dawn(22, 0, 0);
        EXPECT_EQ(GameStateGetStoryValue(30), ending);
        // The closing picture: a key ends its first wait, another closes it.
        Script("wait 300\nkey 13\nwait 300\nkey 13\n");
        const uint32_t result = Dawn(22, 0, 1);
        EXPECT_NE(result & EVENT_RESULT_SCENE, 0u);
        EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_GAME_MENU});
        ASSERT_GE(moviesPlayed.size(), 2u);
        char movie[16];
        std::snprintf(movie, sizeof movie, "MOVIE%02u.AVI", 9 + ending);
        EXPECT_NE(moviesPlayed[moviesPlayed.size() - 2].find(movie), std::string::npos)
            << moviesPlayed[moviesPlayed.size() - 2];
        EXPECT_NE(moviesPlayed.back().find("MOVIE13.AVI"), std::string::npos);
    }
};

TEST_F(FreeStoryTest, TheStorysPeopleAndPlacesAreTheGeneratedWorlds) {
    const uint32_t clan = OfficerGetClan(kLord);
    EXPECT_EQ(ClanGetHead(clan), kLord);
    EXPECT_EQ(OfficerGetResidence(kLord), kRyuzaki);
    EXPECT_EQ(OfficerGetResidence(0), kRyuzaki) << "the masterless warrior lodges at the castle town";
    EXPECT_EQ(PersonGetFamilyName(kLord), Gbk(u8"霞谷"));
    EXPECT_EQ(PersonGetFullName(kHeir), Gbk(u8"霞谷松弥"));
    for (uint32_t p : {kHeir, kElder, kTraitor}) EXPECT_EQ(OfficerGetClan(p), clan) << p;
    EXPECT_EQ(HoldingGetLord(kYukitsu), kElder);
    EXPECT_EQ(HoldingGetOwnerClan(kYukitsu), clan);
    for (uint32_t h : {kTakayama, kRyuoka, kToradani}) EXPECT_EQ(HoldingGetProvince(h), kEchizen) << h;
    EXPECT_NE(HoldingGetOwnerClan(kTakayama), clan);
    EXPECT_EQ(HoldingGetOwnerClan(kTakayama), HoldingGetOwnerClan(kToradani));
    EXPECT_EQ(HoldingGetKind(kRyuoka), 2u);  // a town to scout from
}

// Each ending through each branch: the rescue in time or late, and either heir.
TEST_F(FreeStoryTest, TheCareerTurnsEveryChapterToAnEnding) {
    struct Path {
        bool late;
        uint32_t heir, ending;
    };
    const Path paths[] = {{false, 0, 1}, {true, 1, 3}, {false, 1, 0}, {true, 0, 2}};
    std::vector<std::vector<uint8_t>> start;
    for (std::span<uint8_t> t : datakit_test::AllTables()) start.emplace_back(t.begin(), t.end());
    for (const Path& p : paths) {
        SCOPED_TRACE(testing::Message() << "late " << p.late << " heir " << p.heir << " ending " << p.ending);
        std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::memcpy(tables[i].data(), start[i].data(), tables[i].size());
        ClearMessageTranscript();
        moviesPlayed.clear();
        ForgetEventChunk();
        TakeService();
        RiseToTheTemple(p.late);
        Conference(p.late, p.heir);
        ToTheEnd(p.ending);
        // The player's own name throughout, never another's.
        EXPECT_TRUE(Read(u8"织田信长"));
        EXPECT_FALSE(Read(u8"槙村"));
        EXPECT_FALSE(Read(u8"雁部"));
        EXPECT_STREQ(PlayerStateGetFamilyName(), Gbk(u8"织田").c_str());
        EXPECT_STREQ(PlayerStateGetGivenName(), Gbk(u8"信长").c_str());
    }
}

TEST_F(FreeStoryTest, AMasterlessWarriorWhoDeclinesIsAskedAgain) {
    ToMap();
    dialog_script::AnswerNo();
    Arrive(kRyuzaki);
    EXPECT_EQ(PersonGetRank(0), 0u);
    EXPECT_EQ(OfficerGetClan(0), 255u);
    Dawn(16, 11, 20);
    EXPECT_EQ(GameStateGetChapter(), 0u);
    dialog_script::AnswerYes();
    Arrive(kRyuzaki);
    EXPECT_EQ(PersonGetRank(0), 1u);
    Dawn(16, 11, 21);
    EXPECT_EQ(GameStateGetChapter(), 1u);
}

// The foot soldier's first weeks: the heir, who lives in the castle town
// once the house is met, gives him the merchants' work at his house and
// takes its report from the last day of its term; the months' promotion
// waits for the report, and sends the heir back to 雪津 with him.
TEST_F(FreeStoryTest, TheFootSoldierWorksForTheHeirUntilHisPromotion) {
    TakeService();
    Arrive(kRyuzaki);
    EXPECT_EQ(OfficerGetResidence(kHeir), kRyuzaki) << "his house among the town's residences";
    const uint32_t merit = OfficerGetMerit(0);
    Visit(kHeir);
    ASSERT_EQ(OfficerGetMissionKind(0), 13u);
    EXPECT_EQ(OfficerGetMissionTarget(0), kRyuzaki);
    OfficerSetMissionDaysLeft(0, 2);
    Visit(kHeir);
    EXPECT_EQ(OfficerGetMissionKind(0), 13u) << "the term not over: nothing";
    Dawn(17, 2, 0);
    EXPECT_EQ(PersonGetRank(0), 1u) << "the promotion waits for the report";
    OfficerSetMissionDaysLeft(0, 1);
    Visit(kHeir);
    EXPECT_TRUE(Read(u8"这份功劳我记下了。"));
    EXPECT_EQ(OfficerGetMerit(0), merit + 90);
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    Dawn(17, 2, 1);
    EXPECT_EQ(PersonGetRank(0), 2u);
    EXPECT_EQ(OfficerGetResidence(kHeir), kYukitsu);
}

// Scenes, not lines: every chapter's chunk holds five events or more, each
// line a speaker's or the narrator's, and every command and condition of the
// file runs or is tested on the paths of the career above, so none belongs
// to an event no player reaches.
// The road north turns the chapter from the sixth month of the second year
// for a foot general; a foot captain waits there until a deed or a council
// makes him one.
TEST_F(FreeStoryTest, TheRoadNorthWaitsForAFootGeneral) {
    for (const bool council : {false, true}) {
        SCOPED_TRACE(council ? "promoted by a council" : "promoted after the raid, his months served");
        TakeService();
        Arrive(kRyuzaki);
        ToMap();
        Dawn(17, 2, 0);
        ASSERT_EQ(PersonGetRank(0), 2u) << "a foot captain by his months";
        Arrive(kYukitsu);
        EXPECT_EQ(GameStateGetStoryValue(55), 1u) << "the raid waits for the patrol's next visit";
        ToMap();
        Dawn(17, 5, 0);
        Dawn(17, 5, 1);
        EXPECT_EQ(GameStateGetChapter(), 1u) << "a foot captain";
        if (council) {
            OfficerSetMerit(0, 1000);
            Promote(3);
        } else {
            Arrive(kYukitsu);
            EXPECT_EQ(GameStateGetStoryValue(55), 2u);
            EXPECT_LT(OfficerGetMerit(0), 1000u) << "the raid alone is short of the mark";
            ToMap();
            Dawn(17, 5, 2);
            EXPECT_EQ(PersonGetRank(0), 3u) << "the raid done after his months";
        }
        Dawn(17, 5, 3);
        EXPECT_EQ(GameStateGetChapter(), 2u) << "a foot general";
        ResetWorld();
    }
}

// A samurai general whose merit reaches the elder's mark is given his castle
// before the seventh month; a chapter 3 whose campaign left him short of a
// samurai general's merit turns all the same.
TEST_F(FreeStoryTest, MeritHastensTheCastleAndTheCampaignTurnsShortOfIt) {
    TakeService();
    Arrive(kRyuzaki);
    ToMap();
    Dawn(17, 2, 0);
    Promote(3);
    ToMap();
    Dawn(17, 5, 0);
    ASSERT_EQ(GameStateGetChapter(), 2u);
    GameStateSetStoryValue(60, 3);
    Arrive(kYukitsu);
    const uint32_t merit = OfficerGetMerit(0);
    ASSERT_LT(merit + 1100, 2000u);
    Dawn(18, 0, 0);
    ASSERT_EQ(GameStateGetChapter(), 3u);
    EXPECT_EQ(PersonGetRank(0), 3u) << "no samurai general below 2000 merit";
    EXPECT_EQ(OfficerGetMerit(0), merit + 1100);
    GameStateSetStoryValue(70, 3);
    Dawn(18, 2, 0);
    ASSERT_EQ(GameStateGetChapter(), 4u);
    Promote(4);
    Arrive(kRyuzaki);
    ASSERT_EQ(GameStateGetStoryValue(80), 1u);
    ToMap();
    Dawn(18, 3, 0);
    EXPECT_EQ(PersonGetRank(0), 4u);
    OfficerSetMerit(0, 4000);
    Dawn(18, 3, 1);
    EXPECT_EQ(PersonGetRank(0), 6u);
    EXPECT_EQ(HoldingGetLord(kTakayama), 0u);
}

// The campaign leaves a thousand of the vanguard's men in the castle it
// took, and the house keeps that castle and the temple out of the other
// clans' aims for the story's gifts. A gift is made only while the house
// holds it: the castle waits until the house holds it again; the temple,
// held by another clan at the heir's choice, is not given, and the chapter
// turns all the same.
TEST_F(FreeStoryTest, TheStorysGiftsAreHoldingsOfTheHouse) {
    const uint32_t garrison = HoldingGetSoldiers(kTakayama), enemy = HoldingGetOwnerClan(kTakayama);
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "the rescue too late" : "the rescue in time");
        TakeService();
        RiseToTheTemple(late);
        const uint32_t house = OfficerGetClan(kLord);
        EXPECT_EQ(HoldingGetSoldiers(kTakayama), garrison + 1000) << "the vanguard's men hold the castle";
        for (uint32_t h : {kTakayama, kToradani}) {
            EXPECT_EQ(HoldingGetOwnerClan(h), house) << h;
            EXPECT_NE(HoldingIsSparedByOthers(h), 0u) << h;
        }

        Arrive(kRyuzaki);
        if (late) Arrive(kYukitsu);
        ToMap();
        HoldingSetOwnerClan(kTakayama, enemy);
        Dawn(19, 6, 0);
        EXPECT_EQ(PersonGetRank(0), 4u) << "no castle of another clan";
        EXPECT_NE(HoldingGetLord(kTakayama), 0u);
        EXPECT_NE(OfficerGetResidence(0), kTakayama);
        HoldingSetOwnerClan(kTakayama, house);
        Dawn(19, 6, 1);
        EXPECT_EQ(PersonGetRank(0), 6u) << "the castle given once the house holds it";
        EXPECT_EQ(HoldingGetLord(kTakayama), 0u);
        EXPECT_EQ(OfficerGetResidence(0), kTakayama);

        NameTheHeir(0);
        HoldingSetOwnerClan(kToradani, enemy);
        Dawn(20, 0, 1);
        ExpectTurnedInBand(5);
        EXPECT_EQ(PersonGetRank(0), 7u);
        EXPECT_NE(HoldingGetLord(kToradani), 0u) << "no temple of another clan";
        EXPECT_EQ(HoldingGetLord(kTakayama), 0u);
        ResetWorld();
    }
}

TEST_F(FreeStoryTest, EveryCommandOfTheFileIsReached) {
    const std::string& text = datakit::EventStoryText(1);
    std::map<uint32_t, uint32_t> events;
    std::set<std::string> commands, conditions;
    std::istringstream in(text);
    std::string line;
    uint32_t chunk = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "chunk") words >> chunk;
        if (first == "event") ++events[chunk];
        if (first.rfind("Cmd", 0) == 0) commands.insert(first);
        if (first == "header" || first == "clause") {
            for (std::string w; words >> w;)
                if (w.rfind("Cond", 0) == 0) conditions.insert(w);
        }
        EXPECT_NE(first, "CmdRenamePlayer");
        EXPECT_NE(first, "CmdRenameSecond");
        EXPECT_EQ(first.rfind("@", 0), std::string::npos) << line;
    }
    for (uint32_t c = 0; c < 8; ++c) EXPECT_GE(events[c], 5u) << "chunk " << c;

    ResetEventOpcodeRunCounts();
    const struct {
        bool late;
        uint32_t heir;
    } paths[] = {{false, 0}, {true, 1}};
    std::vector<std::vector<uint8_t>> start;
    for (std::span<uint8_t> t : datakit_test::AllTables()) start.emplace_back(t.begin(), t.end());
    for (const auto& p : paths) {
        std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::memcpy(tables[i].data(), start[i].data(), tables[i].size());
        ForgetEventChunk();
        // The ronin first declines and spends a night thinking it over.
        ToMap();
        dialog_script::AnswerNo();
        Arrive(kRyuzaki);
        Dawn(16, 11, 19);
        dialog_script::AnswerYes();
        Arrive(kRyuzaki);
        Dawn(16, 11, 20);
        Arrive(kRyuzaki);
        Visit(kHeir);  // the foot soldier's work, reported on its last day
        OfficerSetMissionDaysLeft(0, 1);
        Visit(kHeir);
        Arrive(kYukitsu);
        Arrive(kTakayama);
        RiseToTheTemple(p.late);
        Arrive(kRyuzaki);
        Conference(p.late, p.heir);
        ToTheEnd(1);
    }
    // A name may stand for two opcodes (the message window's close).
    std::map<std::string, uint32_t> runs, tests;
    for (uint32_t op = 3; op < datakit::kEventCommandCount; ++op)
        runs[datakit::kEventCommands[op].name] += EventOpcodeRunCount(EventOpcodeKind::Command, op);
    for (uint32_t op = 0; op < datakit::kEventConditionCount; ++op)
        tests[datakit::kEventConditions[op].name] += EventOpcodeRunCount(EventOpcodeKind::Condition, op);
    std::string unrun, untested;
    for (const std::string& name : commands)
        if (runs[name] == 0) unrun += " " + name;
    for (const std::string& name : conditions)
        if (tests[name] == 0) untested += " " + name;
    EXPECT_EQ(unrun, "");
    EXPECT_EQ(untested, "");
}

// Each story save is a sound save at its chapter's start: the career as the
// story made it, and the chapter's first scene the next arrival at the
// lord's castle town shows.
TEST_F(FreeStoryTest, EachStorySaveOpensItsChapter) {
    struct Slot {
        uint32_t rank, clanHead;  // the player's rank, the head of his lord's house
    };
    const Slot kSlots[] = {{0, kLord}, {1, kLord}, {3, kLord}, {4, kLord}, {4, kLord},
                           {4, kLord}, {7, kHeir}, {8, 0},     {7, kHeir}};
    const std::span<const datakit::StorySlot> slots = datakit::FreeStorySlots();
    ASSERT_EQ(slots.size(), std::size(kSlots));
    const uint32_t house = OfficerGetClan(kLord);
    for (size_t n = 0; n < slots.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "slot " << n);
        const std::vector<uint8_t> image = datakit::StorySaveImage(1, slots[n]);
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
        InstallSaveImage(image);
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        ForgetEventChunk();
        EXPECT_EQ(GameStateGetMode(), 1u);
        EXPECT_EQ(GameStateGetChapter(), slots[n].chapter);
        EXPECT_EQ(GameStateGetSubChapter(), slots[n].sub);
        EXPECT_EQ(PersonGetRank(0), kSlots[n].rank);
        EXPECT_EQ(ClanGetHead(house), kSlots[n].clanHead);
        if (n > 0) {
            EXPECT_EQ(OfficerGetClan(0), house);
        }
        ClearMessageTranscript();
        if (n == 0) dialog_script::AnswerNo();
        EXPECT_NE(Arrive(kRyuzaki) & EVENT_RESULT_MESSAGE, 0u);
        EXPECT_EQ(GameStateGetChapter(), slots[n].chapter) << "the chapter's scene, not its turn";
        EXPECT_FALSE(MessageTranscript().empty());
    }
}

}  // namespace
