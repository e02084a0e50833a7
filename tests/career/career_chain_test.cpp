// The chain's own pieces: the figures read from a save, the row of the save
// list, the status bar's date and the band a turn is checked against.
#include "tests/career/career_chain.h"

#include <gtest/gtest-spi.h>

#include "tools/datakit/fixtures/story_saves.h"

namespace {

// A historical save of `chapter` on `on` with a career the pace's chapter 4
// expects: its rank, the middle of its merit and army bands, a purse of its
// band, the army in one holding of his.
datakit::SaveTables StorySave(uint32_t chapter, story_pace::Date on) {
    datakit::SaveTables s;
    s.game.Put(0, datakit::game_state::kChapter, chapter);
    s.game.Put(0, datakit::game_state::kYear, on.year);
    s.game.Put(0, datakit::game_state::kMonth, on.month);
    s.game.Put(0, datakit::game_state::kDay, on.day);
    const story_pace::Chapter& c = story_pace::At(0, 4);
    s.persons.Put(career::kPlayer, datakit::person::kStatus, c.rank);
    s.officers.Put(career::kPlayer, datakit::officer::kMerit, (c.merit.low + c.merit.high) / 2);
    s.player.Put(0, datakit::player::kMoney, c.money.low);
    for (uint32_t h = 0; h < s.holdings.kind().count; ++h) s.holdings.Put(h, datakit::holding::kLord, 255);
    s.holdings.Put(0, datakit::holding::kLord, career::kPlayer);
    s.holdings.Put(0, datakit::holding::kSoldiers, (c.army.low + c.army.high) / 2);
    return s;
}

TEST(CareerChain, ATurnIsCheckedAgainstTheBandOfItsChapter) {
    const story_pace::Chapter& c = story_pace::At(0, 4);
    struct Case {
        int days;  // from the chapter's date
        bool inBand;
    } const cases[] = {{0, true}, {-30, true}, {120, true}, {-31, false}, {121, false}};
    for (const Case& k : cases) {
        const datakit::SaveTables save = StorySave(4, career::DayAfter(c.begins, k.days));
        if (k.inBand)
            career::ExpectChapterTurned("CareerChain", save, 4);
        else
            EXPECT_NONFATAL_FAILURE(career::ExpectChapterTurned("CareerChain", save, 4), "band");
    }
    // A turn given apart from the save's date is the one checked.
    EXPECT_NONFATAL_FAILURE(
        career::ExpectChapterTurned("CareerChain", StorySave(4, c.begins), 4, career::DayAfter(c.begins, 200)), "band");
    // The save must hold the chapter said to have turned.
    EXPECT_NONFATAL_FAILURE(career::ExpectChapterTurned("CareerChain", StorySave(3, c.begins), 4), "ChapterOf");
}

// The career at a turn keeps to the pace: each figure just inside its
// band passes, just outside it fails; the rank the chapter's or one below.
TEST(CareerChain, ACareerIsCheckedAgainstThePace) {
    story_pace::Chapter pace;
    pace.rank = 4;
    pace.merit = {1500, 2500};
    pace.money = {130, 620};
    pace.army = {4000, 8000};
    struct Case {
        story_pace::Career got;
        const char* fault;
    } const cases[] = {
        {{4, 2500, 620, 8000}, ""},          {{3, 1500, 130, 4000}, ""},          {{5, 2000, 300, 6000}, "rank 5"},
        {{2, 2000, 300, 6000}, "rank 2"},    {{4, 1499, 300, 6000}, "merit"},     {{4, 2501, 300, 6000}, "merit 2501"},
        {{4, 2000, 129, 6000}, "money"},     {{4, 2000, 621, 6000}, "money 621"}, {{4, 2000, 300, 3999}, "army"},
        {{4, 2000, 300, 8001}, "army 8001"},
    };
    for (const Case& k : cases) {
        const std::string fault = story_pace::OutOfPace(k.got, pace);
        if (*k.fault == 0)
            EXPECT_EQ(fault, "") << k.got.merit;
        else
            EXPECT_TRUE(fault.starts_with(k.fault)) << fault;
    }
    // The chain's figures are checked at the turn.
    datakit::SaveTables rich = StorySave(4, story_pace::At(0, 4).begins);
    rich.officers.Put(career::kPlayer, datakit::officer::kMerit, story_pace::At(0, 4).merit.high + 1);
    EXPECT_NONFATAL_FAILURE(career::ExpectChapterTurned("CareerChain", rich, 4), "pace declared at");
}

TEST(CareerChain, TheFiguresAreReadFromTheSave) {
    datakit::SaveTables s = StorySave(2, {2, 1, 0});
    s.game.PutByte(0, datakit::game_state::kStoryValues, 3, 0xC4);  // values 12 (0), 13 (1), 15 (3)
    EXPECT_EQ(career::StoryValue(s, 12), 0u);
    EXPECT_EQ(career::StoryValue(s, 13), 1u);
    EXPECT_EQ(career::StoryValue(s, 14), 0u);
    EXPECT_EQ(career::StoryValue(s, 15), 3u);
    s.persons.Put(career::kPlayer, datakit::person::kStatus, 0x400 | 6);
    EXPECT_EQ(career::RankOf(s), 6u);
    s.holdings.Put(101, datakit::holding::kLord, career::kPlayer);
    s.holdings.Put(101, datakit::holding::kSoldiers, 4000);
    s.holdings.Put(99, datakit::holding::kLord, career::kPlayer);
    s.holdings.Put(99, datakit::holding::kSoldiers, 2000);
    s.holdings.Put(159, datakit::holding::kLord, 41);
    s.holdings.Put(159, datakit::holding::kSoldiers, 3000);
    for (uint32_t h = 0; h < s.holdings.kind().count; ++h)
        if (h != 101 && h != 99 && h != 159) s.holdings.Put(h, datakit::holding::kLord, 255);
    EXPECT_EQ(career::ArmyOf(s), 6000u);
}

TEST(CareerChain, TheRowsAndTheDateAreWrittenAsTheGameDrawsThem) {
    EXPECT_EQ(career::ChapterRow(0), "第１章");
    EXPECT_EQ(career::ChapterRow(6), "第７章");
    EXPECT_EQ(career::DateText({1, 1, 0}), "1561\xA1\x40 2\xA1\x40 1");
    EXPECT_EQ(career::DateText({6, 11, 29}),
              "1566\xA1\x40"
              "12\xA1\x40"
              "30");
    EXPECT_EQ(story_pace::DayNumber(career::DayAfter({4, 11, 29}, 1)), story_pace::DayNumber({5, 0, 0}));
    EXPECT_EQ(story_pace::DayNumber(career::DayAfter({5, 0, 0}, -30)), story_pace::DayNumber({4, 11, 0}));
}

// The save `s` (its blocks beside the tables from `image`) loaded as slot 0
// of chapter `chapter`'s row, the way home, saved again: the tables saved.
datakit::SaveTables PlayedHome(datakit::SaveTables s, const std::vector<uint8_t>& image, uint32_t chapter) {
    PlaySession session;
    std::ofstream(session.Dir() / "R8SAVE_0.DAT", std::ios::binary)
        << std::string(reinterpret_cast<const char*>(datakit::JoinSave(s, image).data()), career::kSaveSize);
    using namespace free_game;
    const std::string row = career::ChapterRow(chapter);
    const PlayResult run =
        session.Run("wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n" + ClickOn("读取进度") +
                    ClickOn(row, career::kSlot0Row) + Key("0x0D", 3000) + career::HomeFromAway(s) +
                    Click(620, 460, true) + ClickOn("记录") + ClickOn("保存") + ClickOn(row, career::kSlot0Row) + kYes +
                    Key("0x0D", 800) + Click(620, 460, true) + Key("0x1B") + Key("0x1B", 1500) + Click(620, 460, true) +
                    ClickOn("结束") + Key("0x0D", 2500) + ClickOn("结束游戏", kAnywhere, 1000));
    EXPECT_EQ(run.exitCode, 0) << run.Stops();
    return datakit::SplitSave(career::ReadFile(session.Dir() / "R8SAVE_0.DAT"));
}

// The way home passes what stops the march: a foot soldier rides home from
// 雪津 on the last day before his months make him a foot captain; the lord's
// pages come on the road, and he reaches 龙崎 a foot captain.
TEST(CareerChain, TheWayHomePassesThePagesOnTheRoad) {
    using namespace datakit::game_state;
    constexpr uint32_t kYukitsu = 44, kRyuzaki = 96, kYukitsuSeen = 52;
    datakit::SaveTables s = datakit::SplitSave(datakit::StorySaveImage(1, {1, 0}));
    ASSERT_EQ(career::RankOf(s), 1u);
    ASSERT_EQ(s.officers.Get(career::kPlayer, datakit::officer::kResidence), kRyuzaki);
    ASSERT_LT(career::MeritOf(s), 500u);
    s.game.Put(0, kCurrentTown, kYukitsu);
    s.game.Put(0, kYear, 17);
    s.game.Put(0, kMonth, 1);
    s.game.Put(0, kDay, 29);
    s.game.PutByte(0, kStoryValues, kYukitsuSeen / 4,
                   s.game.GetByte(0, kStoryValues, kYukitsuSeen / 4) | 1 << (kYukitsuSeen % 4 * 2));
    const datakit::SaveTables home = PlayedHome(s, datakit::StorySaveImage(1, {1, 0}), 1);
    EXPECT_EQ(home.game.Get(0, kCurrentTown), kRyuzaki);
    EXPECT_EQ(home.game.Get(0, kScene), 21u) << "in the town";
    EXPECT_EQ(career::RankOf(home), 2u) << "the months' promotion on the road";
}

// The way to his castle passes the page the map shows as he leaves the
// castle town: the lord of 鹰山 at the start of the free chapter 5, where
// the ninja's news of the traitor comes out of 龙崎, rides to his seat.
TEST(CareerChain, TheWayToHisSeatPassesThePageOutsideTheTown) {
    using namespace datakit::game_state;
    constexpr uint32_t kRyuzaki = 96, kTakayama = 39;
    const std::vector<uint8_t> image = datakit::StorySaveImage(1, {5, 0});
    const datakit::SaveTables s = datakit::SplitSave(image);
    ASSERT_EQ(s.officers.Get(career::kPlayer, datakit::officer::kResidence), kTakayama);
    ASSERT_EQ(s.game.Get(0, kCurrentTown), kRyuzaki);
    const datakit::SaveTables seat = PlayedHome(s, image, 5);
    EXPECT_EQ(seat.game.Get(0, kCurrentTown), kTakayama);
    EXPECT_EQ(seat.game.Get(0, kScene), 21u) << "in the town";
}

}  // namespace
