// The historical career from the lord of 花原 to the end of the story, each
// leg from the save of the one before: the first year as a castle lord to
// the crossroads, the crossroads' choice (the way of 辰雄), the house handed
// to him, the road to the capital, and from the last chapter's save each of
// the four endings its question offers. The days pass as rests in his
// castle, many days at once while nothing is due; the pages the days bring
// are read as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/career/career_chain.h"
#include "tools/datakit/movies.h"

namespace {

using namespace free_game;
using career::Leg;
using story_pace::Date;

const std::string kSuite = "HistoricalFromTitle";

// Story values of the later chapters.
constexpr uint32_t kMadeLord = 12, kLordYear = 13, kProvinceLord = 14, kCrossroads = 15, kWayOpened = 16, kNewHead = 17,
                   kCapitalResolved = 19, kCapital = 20, kEnding = 30, kWay = 31;
constexpr uint32_t kHanahara = 101, kHoshino = 99, kGinkawa = 117;
constexpr uint32_t kHouse = 27;  // 高木家
constexpr uint32_t kRankCastleLord = 6, kRankProvinceLord = 7, kRankDaimyo = 8;
// Of long rests, between two saves: fewer than a mission's 81 days, so that
// one given during a play is reported in a later one, when the world shows it.
constexpr int kDaysAPlay = 80;
constexpr Date kEndOfTheRoad{7, 0, 0};  // 1567/1/1: the question of the end

// The councils he held in his castle in this leg, and the last quarter
// (of the days from 1560) whose money he drew and spent.
int councils = 0;
int64_t quarterSpent = -1;
// A purse that pays for a book of war with room to spare (in 100 文).
constexpr uint32_t kWarBookPurse = 200;
// "timeline SUITE: N councils held in his castle"
void PrintCouncils(const std::string& suite) {
    std::printf("timeline %s: %d councils held in his castle\n", suite.c_str(), councils);
    std::fflush(stdout);
}

// Long rests in his castle until the eve of `day`, his council held before
// each while his house is settled and some of his men are idle.
std::optional<datakit::SaveTables> StayUntilEve(Leg& leg, Date day) {
    for (;;) {
        if (!leg.World()) return std::nullopt;
        const int64_t left = story_pace::DayNumber(day) - 1 - story_pace::DayNumber(career::DateOf(*leg.World()));
        if (left <= 0) return leg.World();
        const int most = career::MostRestDays(*leg.World());
        if (most <= 0) {
            ADD_FAILURE() << "no rest at home so near his duty";
            return std::nullopt;
        }
        // Until the house is his, a rest at a time: the story may move him to its seat.
        const bool settled = career::StoryValue(*leg.World(), kNewHead) != 0 || career::ChapterOf(*leg.World()) < 5;
        // His council first while he is settled and some of his men are
        // idle: one of them sent to survey a province's rice, reported in a
        // later rest.
        if (settled && career::IdleRetainers(*leg.World()) > 0) {
            const uint32_t idle = uint32_t(career::IdleRetainers(*leg.World()));
            const bool due = career::ReportDue(career::MissionReportDays(*leg.World()), -1, 0);
            if (!leg.PlayDuty(career::HomeFromAway(*leg.World()) + career::CastleCouncil(due))) return std::nullopt;
            EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "council.png"), "军备", 16, 128, 150, 110));
            EXPECT_EQ(uint32_t(career::IdleRetainers(*leg.World())) + 1, idle) << "one man sent on a survey";
            ++councils;
        }
        // A quarter's money, once a quarter: what his holdings' surplus
        // left in the treasury drawn into the purse, and a book of war
        // bought at the merchant's for his tactics.
        const int64_t quarter = story_pace::DayNumber(career::DateOf(*leg.World())) / 90;
        if (settled && quarter != quarterSpent) {
            quarterSpent = quarter;
            // Home first when he is away: the way costs him too.
            if (!career::ToTheSeat(*leg.World()).empty() && !leg.Play(career::HomeFromAway(*leg.World())))
                return std::nullopt;
            const uint32_t purse = career::MoneyOf(*leg.World()), stored = career::TreasuryOf(*leg.World());
            if (stored >= 10) {
                if (!leg.PlayDuty(career::HomeFromAway(*leg.World()) + career::CastleTreasuryDrawn()))
                    return std::nullopt;
                EXPECT_EQ(career::MoneyOf(*leg.World()), purse + stored / 10 * 10) << "the treasury drawn whole";
                EXPECT_EQ(career::TreasuryOf(*leg.World()), stored % 10);
            }
            if (career::MoneyOf(*leg.World()) >= kWarBookPurse) {
                const uint32_t before = career::MoneyOf(*leg.World()), books = career::ItemsHeld(*leg.World());
                if (!leg.PlayDuty(career::HomeFromAway(*leg.World()) + career::WarBookBought())) return std::nullopt;
                EXPECT_LT(career::MoneyOf(*leg.World()), before) << "the book paid";
                EXPECT_EQ(career::ItemsHeld(*leg.World()), books + 1) << "the book his";
            }
        }
        const int days = int(std::min<int64_t>(settled ? kDaysAPlay : most, left));
        if (!leg.Play(career::HomeFromAway(*leg.World()) + career::CastleRestReporting(*leg.World(), days, most)))
            return std::nullopt;
    }
}

// A turn of the chapter: the world after the nights, the day its title was
// shown (read from the status bar of its page) and the pages of the nights.
struct Turn {
    datakit::SaveTables save;
    Date on;
    std::vector<Rgb> pages;
};

// The pages captured a night while a chapter may turn: the eight a night
// shows, and those its movie takes (MOVIE01-08, an Escape each 600 ms).
int TurningNightPages() {
    std::vector<datakit::MovieContent> movies;
    datakit::ReadMovieContents(&movies, nullptr);
    int longest = 0;
    for (size_t n = 1; n <= 8 && n < movies.size(); ++n) longest = std::max(longest, movies[n].Tenths());
    return 8 + longest * 100 / 600 + 1;
}

// Long rests until the eve of the chapter's band, then single nights, every
// page seen, until the chapter turns with its title shown, or the band is
// over. The world is read on the day of the turn, its opening still to
// come: a run that went on past it is played again to that day.
std::optional<Turn> StayUntilChapter(Leg& leg, uint32_t chapter, const std::string& title) {
    const story_pace::Chapter& c = story_pace::At(0, chapter);
    const Date first = career::DayAfter(c.begins, -int(story_pace::Pace().earlyDays));
    const Date last = career::DayAfter(c.begins, int(story_pace::Pace().lateDays));
    if (!StayUntilEve(leg, first)) return std::nullopt;
    if (career::ChapterOf(*leg.World()) >= chapter) {
        ADD_FAILURE() << "chapter " << chapter << " turned before " << story_pace::Text(first);
        return std::nullopt;
    }
    constexpr int kNightsARun = 15;
    while (leg.World() && career::ChapterOf(*leg.World()) < chapter) {
        const Date from = career::DateOf(*leg.World());
        const int64_t left = story_pace::DayNumber(last) - story_pace::DayNumber(from);
        if (left <= 0) {
            ADD_FAILURE() << "chapter " << chapter << " had not turned by " << story_pace::Text(from);
            return std::nullopt;
        }
        leg.ClearCaptures();
        const int nights = int(std::min<int64_t>(kNightsARun, left));
        const std::optional<datakit::SaveTables> save =
            leg.Play(career::HomeFromAway(*leg.World()) +
                     career::CastleNightsReporting(*leg.World(), nights, TurningNightPages()));
        if (!save) return std::nullopt;
        if (career::ChapterOf(*save) < chapter) continue;
        std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "night");
        const int at = career::PageWith(pages, title);
        if (at < 0) {
            ADD_FAILURE() << "chapter " << chapter << " turned with no title page";
            return std::nullopt;
        }
        const std::optional<Date> on = career::DateShownFrom(pages[size_t(at)], from, nights);
        if (!on) {
            ADD_FAILURE() << "the title page shows no date of the nights";
            return std::nullopt;
        }
        if (story_pace::DayNumber(career::DateOf(*save)) == story_pace::DayNumber(*on))
            return Turn{*save, *on, std::move(pages)};
        leg.Back();
        leg.ClearCaptures();
        const int toTheTurn = int(story_pace::DayNumber(*on) - story_pace::DayNumber(from));
        const std::optional<datakit::SaveTables> turned =
            leg.Play(career::HomeFromAway(*leg.World()) +
                     career::CastleNightsReporting(*leg.World(), toTheTurn, TurningNightPages()));
        if (!turned || career::ChapterOf(*turned) < chapter ||
            story_pace::DayNumber(career::DateOf(*turned)) != story_pace::DayNumber(*on)) {
            ADD_FAILURE() << "played again, chapter " << chapter << " did not turn on " << story_pace::Text(*on);
            return std::nullopt;
        }
        return Turn{*turned, *on, career::CapturedPages(leg.Session().Dir(), "night")};
    }
    ADD_FAILURE() << "no world to play on";
    return std::nullopt;
}

bool AnyPageWith(const std::vector<Rgb>& pages, const std::string& text) { return career::PageWith(pages, text) >= 0; }

// The chapter's opening, when it is still to come: single nights until the
// story value that marks it is set, the opening's lines looked for among
// their pages.
void ExpectOpening(Leg& leg, uint32_t value, std::initializer_list<const char*> lines, int nights = 2) {
    if (!leg.World() || career::StoryValue(*leg.World(), value) != 0) return;
    leg.ClearCaptures();
    const std::optional<datakit::SaveTables> save =
        leg.Play(career::HomeFromAway(*leg.World()) + career::CastleNightsReporting(*leg.World(), nights));
    ASSERT_TRUE(save);
    EXPECT_NE(career::StoryValue(*save, value), 0u) << "no opening in " << nights << " nights";
    const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "night");
    for (const char* line : lines) EXPECT_TRUE(AnyPageWith(pages, line)) << line;
}

// From the town: a night in his castle whose day begins with a question of the
// story: its pages ended until the row of the answer is drawn, the row
// clicked; the pages after it captured as PREFIXnnnn and ended.
std::string NightWithAChoice(const std::string& row, const std::string& prefix) {
    return career::ToTheCastle() + ClickOn("休息", kAnywhere, 1500) + ClickOn("只一个晚上", kAnywhere, 600) +
           "seek 0x1B 1500 30" + WaitText(row, kAnywhere) + ClickOn(row, kAnywhere, 1500) +
           career::CapturedEscapes(prefix, 0, 16, 1500);
}

// Chapter 3, lord of 花原: its first year, to the call to 银川 and the title
// of chapter 4.
TEST(HistoricalFromTitle, Chapter4Turns) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    const datakit::SaveTables start = *leg.World();
    ASSERT_EQ(career::ChapterOf(start), 3u);
    ASSERT_EQ(start.game.Get(0, datakit::game_state::kScene), 21u) << "the leg goes on from the town";

    // The head gives him the castle, and 景定 comes to serve him.
    ExpectOpening(leg, kMadeLord, {"入主本丸。", "愿为您效犬马之劳。"});
    const std::optional<Turn> turn = StayUntilChapter(leg, 4, "第五章　岐路");
    ASSERT_TRUE(turn);
    const datakit::SaveTables& save = turn->save;
    leg.ExpectChapterTurned(save, 4, turn->on);
    PrintCouncils(kSuite);
    EXPECT_GE(councils, 3) << "a council most quarters of the year";

    // The head gave him 花原 and went home; 景定 serves him; his first year ended.
    EXPECT_EQ(save.holdings.Get(kHanahara, datakit::holding::kLord), career::kPlayer);
    EXPECT_EQ(save.holdings.Get(kHanahara, datakit::holding::kOwner), kHouse);
    EXPECT_GE(career::RankOf(save), kRankCastleLord);
    EXPECT_EQ(career::StoryValue(save, kMadeLord), 1u);
    EXPECT_EQ(career::StoryValue(save, kLordYear), 3u);
    // The call to 银川 just before the title, both shown on the day of the turn.
    const int title = career::PageWith(turn->pages, "第五章　岐路");
    ASSERT_GE(title, 1);
    EXPECT_TRUE(career::DateShown(turn->pages[size_t(title)], turn->on));
    EXPECT_TRUE(AnyPageWith(turn->pages, "家正站在新的路口上。"));
}

// Chapter 4, the crossroads: lord of the province, the news of 辰雄, the
// head's illness; at the new year 景定 asks which way the house goes, and
// the player takes 辰雄's ("投奔辰雄"). The sixth chapter's title follows.
TEST(HistoricalFromTitle, Chapter5Turns) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    ASSERT_EQ(career::ChapterOf(*leg.World()), 4u);
    ASSERT_EQ(leg.World()->game.Get(0, datakit::game_state::kScene), 21u) << "the leg goes on from the town";

    // The head gives him 星野 with its province.
    ExpectOpening(leg, kProvinceLord, {"的国主。"});
    const Date question = story_pace::At(0, 5).begins;  // 1565/1/1
    const std::optional<datakit::SaveTables> eve = StayUntilEve(leg, question);
    ASSERT_TRUE(eve);
    EXPECT_EQ(career::ChapterOf(*eve), 4u);
    EXPECT_EQ(career::StoryValue(*eve, kProvinceLord), 1u);
    EXPECT_EQ(career::StoryValue(*eve, kCrossroads), 3u);  // the head fell ill
    EXPECT_EQ(eve->holdings.Get(kHoshino, datakit::holding::kLord), career::kPlayer);
    EXPECT_EQ(career::RankOf(*eve), kRankProvinceLord);

    leg.ClearCaptures();
    const std::optional<datakit::SaveTables> save =
        leg.Play(career::HomeFromAway(*leg.World()) + NightWithAChoice("投奔辰雄", "way") + career::kOutOfTheCastle);
    ASSERT_TRUE(save);
    const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "way");
    const int title = career::PageWith(pages, "第六章　霸王辰雄");
    ASSERT_GE(title, 0) << "no title of the way chosen";
    const std::optional<Date> on = career::DateShownFrom(pages[size_t(title)], question, 0);
    ASSERT_TRUE(on) << "the title is not shown on the day of the question";
    leg.ExpectChapterTurned(*save, 5, *on);
    PrintCouncils(kSuite);
    EXPECT_GE(councils, 3) << "a council most quarters of the year";
    EXPECT_EQ(save->game.Get(0, datakit::game_state::kSubChapter), 2u);
    EXPECT_EQ(career::StoryValue(*save, kWay), 2u);
}

// Chapter 5, the way of 辰雄: the house bows to him, the head hands it to
// the player, 辰雄 marches and 岩斋 yields; at the new year the road to the
// capital.
TEST(HistoricalFromTitle, Chapter6Turns) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    ASSERT_EQ(career::ChapterOf(*leg.World()), 5u);
    ASSERT_EQ(leg.World()->game.Get(0, datakit::game_state::kSubChapter), 2u);

    // The house bows to 辰雄.
    ExpectOpening(leg, kWayOpened, {"借他的势安定领内。", "家归附了"});

    const std::optional<Turn> turn = StayUntilChapter(leg, 6, "第七章　成为天下人之路");
    ASSERT_TRUE(turn);
    const datakit::SaveTables& save = turn->save;
    leg.ExpectChapterTurned(save, 6, turn->on);
    PrintCouncils(kSuite);
    EXPECT_EQ(career::RankOf(save), kRankDaimyo);
    EXPECT_EQ(save.clans.Get(kHouse, datakit::clan::kHead), career::kPlayer);
    EXPECT_EQ(save.officers.Get(career::kPlayer, datakit::officer::kResidence), kGinkawa);  // the head's seat
    EXPECT_EQ(career::StoryValue(save, kWayOpened), 1u);
    EXPECT_EQ(career::StoryValue(save, kNewHead), 2u);
    const int title = career::PageWith(turn->pages, "第七章　成为天下人之路");
    EXPECT_TRUE(career::DateShown(turn->pages[size_t(title)], turn->on));
    EXPECT_TRUE(AnyPageWith(turn->pages, "的目光，投向了京都。"));

    // The last chapter's year, to the eve of the end of the road: the head
    // resolves to go up to the capital, the lords of the realm send envoys.
    const std::optional<datakit::SaveTables> eve = StayUntilEve(leg, kEndOfTheRoad);
    ASSERT_TRUE(eve);
    EXPECT_EQ(career::ChapterOf(*eve), 6u);
    EXPECT_EQ(career::StoryValue(*eve, kCapitalResolved), 1u);
    EXPECT_EQ(career::StoryValue(*eve, kCapital), 2u);
    EXPECT_EQ(career::StoryValue(*eve, kEnding), 0u);
    EXPECT_EQ(career::DateOf(*eve).year, 6u);
}

// The end of the road, from the last chapter's save on its eve: the night
// brings the question of how his story ends; the row chosen, its narration
// under the new year's date, its movie, and the game menu, from which the
// program ends.
struct Ending {
    const char* row;
    const char* line;  // of its narration
};
constexpr Ending kEndings[] = {{"统一天下", "步兵出身的天下人，从此名留青史。"},
                               {"隐居山林", "一起度过了平静的余生。"},
                               {"出家为僧", "为战乱中死去的人们祈求冥福。"},
                               {"远渡重洋", "向着大海的彼岸扬帆远去。"}};

void PlayEnding(int k) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    ASSERT_EQ(career::ChapterOf(*leg.World()), 6u);
    const Date eve = career::DateOf(*leg.World());
    ASSERT_EQ(story_pace::DayNumber(career::DayAfter(eve, 1)), story_pace::DayNumber(kEndOfTheRoad));

    const Ending& ending = kEndings[k];
    const std::string script = career::HomeFromAway(*leg.World()) + NightWithAChoice(ending.row, "end") +
                               "seek 0x0D 3000 60" + WaitText("结束游戏", kAnywhere) +
                               ClickOn("结束游戏", kAnywhere, 1000);
    leg.ClearCaptures();
    const PlayResult run = leg.Finish(script);
    ASSERT_EQ(run.exitCode, 0) << run.Stops();
    EXPECT_EQ(run.CountOf("message box"), 0) << run.transcript;
    const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "end");
    const int at = career::PageWith(pages, ending.line);
    ASSERT_GE(at, 0) << "no narration of the ending " << ending.row;
    for (const Ending& other : kEndings) {
        if (&other == &ending) continue;
        EXPECT_FALSE(AnyPageWith(pages, other.line)) << other.row;
    }
    const std::optional<Date> on = career::DateShownFrom(pages[size_t(at)], eve, 1);
    ASSERT_TRUE(on) << "the ending's page shows no date of the night";
    EXPECT_EQ(story_pace::DayNumber(*on), story_pace::DayNumber(kEndOfTheRoad));
    career::PrintEnding(kSuite, k + 1, *on);
}

TEST(HistoricalFromTitle, Ending1) { PlayEnding(0); }
TEST(HistoricalFromTitle, Ending2) { PlayEnding(1); }
TEST(HistoricalFromTitle, Ending3) { PlayEnding(2); }
TEST(HistoricalFromTitle, Ending4) { PlayEnding(3); }

}  // namespace
