// The historical career played in the real program, headless, from the
// story's saves: a chapter loaded from the save list, the days passed at
// home as a player with the slot's purse passes them (rests in his house or
// his castle, a few nights at the inn), the chapter's scenes as they come,
// the council on its day and the horses of its mission bought at the
// market, the choice of the crossroads and the sub-chapter it leads to.
// What the world became is read from the save taken at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>
#include "tests/movie/drawn_words.h"
#include "tests/play/capture_png.h"
#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tests/play/rest_script.h"
#include "tests/play/saved_game_script.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/movies.h"
#include "tools/datakit/world_gen.h"
#include "world/save_file.h"

namespace {

using namespace free_game;

constexpr size_t kHoldingSize = 57;
constexpr uint32_t kProvinceSeat = 99;
constexpr int kCaptainSlot = 1;  // chapter 1, 1561/2/1
constexpr uint32_t kHome = 101;
constexpr int kFortDays = 10;
constexpr int kSiegeSlot = 2;  // chapter 2, 1562/2/1
constexpr uint32_t kCommander = 93, kEnemySeat = 159;
constexpr int kCastleLordSlot = 4;  // the story's save at the start of chapter 4 ("岐路")
constexpr int kWayMovieShots = 22;  // a second apart
constexpr int kHeadSlot = 9;        // chapter 6, 1566/1/1

// The story's saves written into the session's folder.
bool WriteStorySaves(const PlaySession& session) {
    const std::string command = std::string(SAVEKIT_PROGRAM) + " '" + session.Dir().string() + "' story >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Plays the script, saves in slot 0 and quits: the save's tables, or none
// (the transcript reported) when the program failed to save.
std::optional<datakit::SaveTables> PlayAndSave(const PlaySession& session, const std::string& script) {
    const PlayResult run = session.Run(script + SaveTo(0, 620, 460) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
    if (run.exitCode != 0) return std::nullopt;  // slot 0 may still hold the story's own save
    const std::vector<uint8_t> image = ReadSave(session, 0);
    if (image.size() != SAVE_FILE_SIZE) {
        ADD_FAILURE() << "no save taken\n" << run.transcript;
        return std::nullopt;
    }
    return datakit::SplitSave(image);
}

// The save list's row of each story slot: its chapter.
const char* const kStoryRows[] = {"第１章步兵苇之助", "第２章墨俣一夜城",    "第３章攻击美浓", "第４章天下布武",
                                  "第５章岐路",       "第６章打倒岩斋",      "第６章岩斋幻梦", "第６章霸王辰雄",
                                  "第６章岚丸谋反",   "第７章成为天下人之路"};

// From the title: the game menu, "读取进度", the slot's row, yes.
std::string LoadStorySlot(int slot) { return kToGameMenu + LoadRow(kStoryRows[slot]); }

// The captain's slot as its run left it: his merit, the days to his
// council, the day number of its date.
struct Captain {
    uint32_t merit = 0, purse = 0;
    int toCouncil = 0;
    int day = 0;
};
Captain CaptainOf(const PlaySession& session) {
    const std::vector<uint8_t> image = ReadSave(session, kCaptainSlot);
    if (image.size() != SAVE_FILE_SIZE) return {};
    const datakit::SaveTables s = datakit::SplitSave(image);
    using namespace datakit::game_state;
    return {s.officers.Get(0, datakit::officer::kMerit), s.player.Get(0, datakit::player::kMoney),
            int(s.game.Get(0, kDutyCountdown)),
            int((s.game.Get(0, kYear) * 12 + s.game.Get(0, kMonth)) * 30 + s.game.Get(0, kDay))};
}
int DayOf(const datakit::SaveTables& s) {
    using namespace datakit::game_state;
    return int((s.game.Get(0, kYear) * 12 + s.game.Get(0, kMonth)) * 30 + s.game.Get(0, kDay));
}

// The town's inn; the keeper's greeting is ended by the clicks of what comes next.
const std::string kToTheInn = TownButton("旅馆");

// A night at the inn; the pages the day shows (the story's and the world's
// reports) are ended by the clicks of what comes next.
const std::string kNightAtTheInn = InnNight();

// From the inn: out by its leave mark, the town's castle button; in the castle
// out by the leave mark beside the lord; each until the town's buttons are back.
const std::string kOutOfTheInn = BackToTown(200, 20);
const std::string kToTheCastle = TownButton("城", 3000);
const std::string kOutOfTheCastle = BackToTown(88, 20);

// Chapter 1 from its save: a night at the inn opens it; at the castle the head
// asks for the fort at the ford and the yes takes it on; ten days at home
// later the fort has risen in one night, and at the castle again he pays
// for it.
std::string FortBuiltAndRewarded() {
    std::string script = LoadStorySlot(kCaptainSlot) + kToTheInn + kNightAtTheInn + kOutOfTheInn + kToTheCastle;
    // The question, yes (the first answer), the order, the lord's greeting.
    script += kOutOfTheCastle + rest::HouseRest(kFortDays, "fort", kFortDays / 2 + 20);
    // The reward, and back in the town 利村's envy.
    return script + kToTheCastle + kOutOfTheCastle + PagesUntil("看来我在家中也有了对手。", 10, 600) + Key("0x0D", 600);
}

TEST(HistoricalCareerSession, TheFortAtTheFordIsTakenOnBuiltAndRewarded) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, FortBuiltAndRewarded());
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    const datakit::ScenarioWorld start = datakit::GenerateScenario(0);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 1u);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kScene), 21u);  // back in the town
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), CaptainOf(session).merit + 500);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    // The fort strengthened the castle beside the ford.
    EXPECT_EQ(save.holdings.Get(kHome, datakit::holding::kDefence),
              start.holdings.Get(kHome, datakit::holding::kDefence) + 20);
    // Story value 6 (the fort) is 3: rewarded.
    EXPECT_EQ(save.game.GetByte(0, datakit::game_state::kStoryValues, 1) >> 4 & 3, 3u);
}

// Pages in the order they come: a capture's name and the text its page shows.
using PagesSaid = std::initializer_list<std::pair<const char*, const char*>>;

// Pages ended by Return until each text in turn is in the message window,
// its page captured under its name.
std::string PagesThrough(PagesSaid pages, int every = 1500) {
    std::string s;
    for (const auto& [name, text] : pages) s += PagesUntil(text, 60, every) + "capture " + name + ".png\n";
    return s;
}

// Each capture with its text in the message window.
void ExpectPagesSay(const PlaySession& session, PagesSaid pages) {
    for (const auto& [name, text] : pages)
        EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / (std::string(name) + ".png")), text)) << name;
}

// Chapter 1 after the fort: at home until the council is near, then to the
// castle, where the head holds it. 景定, whose faction the player
// joined, recommends him and the head makes him 步兵大将 at 1000 merit. His
// proposal asked, Return on the menu's first row ("军备") and yes; the
// proposals weighed, the head's list of the missions chosen, its first row
// ("购买军马") and yes; the council closes and he is back in the town with
// the mission in his panel.
const PagesSaid kCouncilOpens = {
    {"c0", "诸位都到齐了。"}, {"c2", "苇之助升为步兵大将。"}, {"c3", "多谢主公！"}, {"c21", "你想担任哪一项任务？"}};
// Another of the house has asked for the same mission and, asked, lets the head give it to both.
const PagesSaid kCouncilCloses = {{"d0", "要担任购买军马的任务吗？"}, {"d1", "购买军马的任务已经有人担任了。"},
                                  {"d2", "这项任务在下也在做。"},     {"d4", "既然如此，在下也不便多说。"},
                                  {"d5", "任务就这样分派了。"},       {"d7", "今日的评定到此为止。"}};
// The days at home after the fort (a night at the inn and the fort's days
// since the slot) until the council is five days away.
int DaysToTheCouncil(const Captain& c) { return c.toCouncil - 1 - kFortDays - 5; }
std::string CouncilHandsOutTheMission(const Captain& c) {
    const int days = DaysToTheCouncil(c);
    std::string script = FortBuiltAndRewarded() + rest::HouseRest(days, "rest", days / 2 + 20);
    script += kToTheCastle + PagesThrough(kCouncilOpens) + kFirstMission + PagesThrough(kCouncilCloses);
    return script + PagesUntil("旅馆", 20, 1500, kTownButtons) + "capture back.png\n";
}

TEST(HistoricalCareerSession, TheCouncilOnItsDayPromotesTheCaptainAndHandsHimAMission) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const Captain captain = CaptainOf(session);
    ASSERT_GT(DaysToTheCouncil(captain), 0);
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, CouncilHandsOutTheMission(captain));
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 1u);
    EXPECT_EQ(DayOf(save), captain.day + captain.toCouncil - 5);            // five days before the quarter's day
    EXPECT_GT(save.game.Get(0, datakit::game_state::kDutyCountdown), 85u);  // to the next quarter's council
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 9u);    // buying horses
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionDays), 81u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionAmount), 3000u);              // the budget
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), captain.merit + 500 + 100);  // his proposal carried
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 3u);

    const auto shot = [&](const std::string& name) { return ReadPng(session.Dir() / (name + ".png")); };
    ExpectPagesSay(session, kCouncilOpens);
    ExpectPagesSay(session, kCouncilCloses);
    // Back in the town, the mission and its days in the panel.
    const Rgb town = shot("back");
    EXPECT_TRUE(TextDrawnIn(town, "购买军马", 540, 50, 100, 30));
    EXPECT_TRUE(TextDrawnIn(town, "剩余", 540, 76, 100, 30));
}

// From a facility with its keeper alone: out by the leave mark beside him.
const std::string kOutOfAHouse = BackToTown(88, 20);
// The town's samurai residences, and the host's among them by its row.
const std::string kToTheHost = TownButton("武家宅邸") + ClickOn("高木景定宅", {100, 140, 400, 200}, 2000);

// Back in the town with the work to do there: yes to the offer, the first
// row ("扩建城池") given to the player himself, "决　定" (by its first
// character), yes to the budget left; then the pages of the thirty days (the
// reminders, the results), each ended while the days pass, to his words
// that end the work. The pages' pace moves the random draws the days make
// (whether he falls ill among them).
constexpr Where kWorkList{20, 90, 100, 160}, kWorkers{20, 330, 120, 40}, kWorkButtons{460, 250, 80, 30};
const std::string kTownWork = YesTo("现在就开始工作吗？") + ClickOn("扩建城池", kWorkList, 1500) +
                              ClickOn("苇之助", kWorkers, 1500) + ClickOn("决", kWorkButtons, 1500) +
                              YesTo("这样就可以开始工作了吗？") + PagesUntil("好，回去向主公报告吧。", 60, 6000) +
                              Key("0x0D", 1500);

// The host gives the town's work, done in the town; its days over (two
// nights at the inn), reported to the host, to the report's last page.
std::string WorkReported(const std::string& reported) {
    return kToTheHost + PagesUntil("接到了差事「振兴商业」。") + kOutOfAHouse + kTownWork + kToTheInn + kNightAtTheInn +
           kNightAtTheInn + kOutOfTheInn + kToTheHost + PagesUntil(reported) + kOutOfAHouse;
}

// Chapter 0 from its save, in the host's house: out into the town, where the
// story opens; the town's work, twice; on the report that reaches 500
// merit the host promotes him to foot captain and gives him a family name.
TEST(HistoricalCareerSession, TheFootSoldierWorksAndIsPromotedByHisHost) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    // The host's first greeting, out into the town, where the story's movie
    // and its pages open it; back in the town after the promotion, 小梅 has
    // heard of it.
    std::string script = LoadStorySlot(0) + PagesUntil("原来如此，以后同为一家，请多关照。") + kOutOfAHouse +
                         AwaitText("第一章", kMessageWindow) + PastPage("把本阵从银川城移到花原城") +
                         WorkReported("的功勋增加了90。") + WorkReported("升为步兵队长。") + PastPage("这才刚刚开始呢");
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    const datakit::ScenarioWorld start = datakit::GenerateScenario(0);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 0u);
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 2u);  // a foot captain
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), start.officers.Get(0, datakit::officer::kMerit) + 180);
    EXPECT_EQ(save.player.GetText(0, datakit::player::kFamilyName), "\x98\x95\xB4\xE5");  // 槙村
    // Two work periods of thirty days and four nights at the inn since 1560/8/1.
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kMonth), 9u);
    EXPECT_GE(save.game.Get(0, datakit::game_state::kDay), 4u);
}

// The days from the slot's date to the eve of the new year `year` (from
// 1560), rested in his castle as she lets him (at most as many days at once
// as his duty leaves); none when the slot is missing.
std::string CastleRestToTheNewYear(const PlaySession& session, int slot, uint32_t year) {
    const std::vector<uint8_t> image = ReadSave(session, slot);
    if (image.size() != SAVE_FILE_SIZE) return "";
    const datakit::SaveTables s = datakit::SplitSave(image);
    using namespace datakit::game_state;
    const int today = int((s.game.Get(0, kYear) * 12 + s.game.Get(0, kMonth)) * 30 + s.game.Get(0, kDay));
    return rest::CastleRest(int(year) * 360 - 1 - today, rest::MostRestDays(s));
}

// From the town: the new year's night in his castle, whose day begins with
// the story's question: its pages ended until the row of the answer is
// drawn, the row clicked.
std::string NewYearsNightAnswered(const std::string& row) {
    return rest::ToTheCastle() + ClickOn("休息", kAnywhere, 1500) + ClickOn("只一个晚上", kAnywhere, 600) +
           "seek 0x1B 1500 30" + WaitText(row, kAnywhere) + ClickOn(row, kAnywhere, 1500);
}

TEST(HistoricalCareerSession, TheCrossroadsChoiceLeadsToItsSubChapter) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    // The lord of 花原 at home to the eve of the new year 1565.
    const std::string rest = CastleRestToTheNewYear(session, kCastleLordSlot, 5);
    ASSERT_FALSE(rest.empty());
    // The new year's night: 景定's question, then the menu's row "投奔辰雄";
    // the movie, the sub-chapter's title and the new year's reports, ended
    // by Escape, out of the castle into the town.
    std::string movie;  // a picture a second while the chapter's movie plays
    for (int shot = 0; shot < kWayMovieShots; ++shot)
        movie += "wait 1000\ncapture way" + std::to_string(shot) + ".png\n";
    const std::string script = LoadStorySlot(kCastleLordSlot) + rest + NewYearsNightAnswered("投奔辰雄") + movie +
                               rest::Escapes(16, 1500) + rest::kOutOfTheCastle;
    PlayResult run = session.Run(script + SaveTo(0, 620, 460) + CaptureSaveList("list.png", 620, 460) +
                                 kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> save = ReadSave(session, 0);
    ASSERT_EQ(save.size(), SAVE_FILE_SIZE) << run.transcript;
    const uint8_t* game = &save[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[0], 5);    // 1565
    EXPECT_EQ(game[1], 0);    // the first month
    EXPECT_EQ(game[8], 5);    // chapter 5
    EXPECT_EQ(game[9], 2);    // "霸王辰雄", the way chosen
    EXPECT_EQ(game[11], 21);  // back in the town
    // The chapter's opening made him lord of the province's seat; the
    // envoys came and the head fell ill (story value 15 is 3).
    EXPECT_EQ(save[SAVE_OFF_HOLDINGS + kHoldingSize * kProvinceSeat + 5], 0);
    EXPECT_EQ(save[SAVE_OFF_PERSONS + 18] & 0x1F, 7);
    EXPECT_EQ(game[167 + 3] >> 6, 3);
    // The story value of the choice: two bits a value, value 31 in the top bits of byte 7.
    EXPECT_EQ(game[167 + 7] >> 6, 2);

    // The chapter's movie (MOVIE07) plays its subtitles below its picture, in their order.
    std::vector<datakit::MovieContent> movies;
    ASSERT_TRUE(datakit::ReadMovieContents(&movies, nullptr));
    size_t next = 0;
    for (int shot = 0; shot < kWayMovieShots; ++shot) {
        const Rgb way = ReadPng(session.Dir() / ("way" + std::to_string(shot) + ".png"));
        ASSERT_EQ(way.width, 640);
        if (next < movies[7].subtitles.size() &&
            WordsDrawn([&way](int x, int y) { return ColourAt(way, x, y); },
                       SubtitleWords(movies[7].subtitles[next].text), 1, {0, 360, 640, 120}))
            ++next;
    }
    EXPECT_EQ(next, movies[7].subtitles.size()) << "the subtitles seen, in their order";

    // The save list names the turned chapter in slot 0 and each story slot's
    // chapter in the others.
    const Rgb list = ReadPng(session.Dir() / "list.png");
    ASSERT_EQ(list.width, 640);
    const char* const rows[] = {"第６章霸王辰雄", "第２章墨俣一夜城",    "第３章攻击美浓", "第４章天下布武",
                                "第５章岐路",     "第６章打倒岩斋",      "第６章岩斋幻梦", "第６章霸王辰雄",
                                "第６章岚丸谋反", "第７章成为天下人之路"};
    for (int slot = 0; slot < 10; ++slot) EXPECT_TRUE(RowShows(list, slot, rows[slot])) << slot;
    EXPECT_FALSE(RowShows(list, 0, "第５章岐路"));
}

// The last chapter from its save: a year at home in the head's seat, then
// the ending's question, the second way ("隐居山林"), its movie and the
// closing picture, and the game menu, from which the program ends.
TEST(HistoricalCareerSession, TheLastChapterEndsAsThePlayerChoosesInTheGameMenu) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::string rest = CastleRestToTheNewYear(session, kHeadSlot, 7);
    ASSERT_FALSE(rest.empty());
    const std::string script = LoadStorySlot(kHeadSlot) + rest + NewYearsNightAnswered("隐居山林") +
                               Key("0x0D", 30000) + "capture end.png\n" + "seek 0x0D 3000 60" +
                               WaitText("结束游戏", kAnywhere) + kEndProgram;
    PlayResult run = session.Run(script);
    EXPECT_EQ(run.exitCode, 0) << "the program did not end from the game menu\n" << run.Stops() << run.transcript;
    EXPECT_EQ(run.CountOf("message box"), 0) << run.transcript;
    const Rgb end = ReadPng(session.Dir() / "end.png");
    ASSERT_EQ(end.width, 640);
}

// The town's third button, the horse market, past the keeper's greeting to
// his menu.
const std::string kToTheHorseMarket =
    TownButton("马市") + ClickUntil(43, 32, "您要做什么？", kMessageWindow) + "capture menu.png\n";

// The keeper's stock and price are the market's of the day.
const PagesSaid kHorsesOffered = {{"m0", "匹马可卖"}, {"m1", "匹马您可以全部买下。"}, {"m2", "匹马，一共"}};
// The keeper's menu of the price: haggle or take it.
constexpr Where kHaggleMenu{240, 170, 120, 80};

// From the council: at the horse market of 花原 "购买军马", the first row;
// the keeper's stock, his price for it all, which the player takes
// ("成交"). Out of the menu and the market, in the town the mission's days
// still run.
std::string HorsesBought(const Captain& c) {
    return CouncilHandsOutTheMission(c) + kToTheHorseMarket + ClickOn("购买军马", {0, 120, 140, 60}, 1500) +
           PagesThrough(kHorsesOffered) + PagesUntil("杀价", 10, 1500, kHaggleMenu) + "capture m3.png\n" +
           ClickOn("成交", kHaggleMenu, 1500) + PagesThrough({{"m4", "成交！多谢惠顾。"}}) + Key("0x0D", 1500) +
           Key("0x1B", 1000) + kOutOfAHouse + "capture town.png\n";
}

TEST(HistoricalCareerSession, TheMissionsWarHorsesAreBoughtAtTheHorseMarket) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const Captain captain = CaptainOf(session);
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, HorsesBought(captain));
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 9u);
    EXPECT_GT(save.officers.Get(0, datakit::officer::kMissionResult), 0u);  // horses bought
    EXPECT_EQ(DayOf(save), captain.day + captain.toCouncil - 5);            // the council's day
    // His purse less a night, and his stipends since: paid from the budget alone.
    EXPECT_GE(save.player.Get(0, datakit::player::kMoney) + 2, captain.purse);

    const auto shot = [&](const std::string& name) { return ReadPng(session.Dir() / (name + ".png")); };
    const Rgb menu = shot("menu");
    EXPECT_TRUE(TextDrawnIn(menu, "购买军马", 10, 130, 100, 40));
    EXPECT_TRUE(InMessageBox(menu, "您要做什么？"));
    ExpectPagesSay(session, kHorsesOffered);
    EXPECT_TRUE(TextDrawnIn(shot("m3"), "杀价", 260, 180, 80, 40));
    EXPECT_TRUE(InMessageBox(shot("m4"), "成交！多谢惠顾。"));
    EXPECT_TRUE(TextDrawnIn(shot("town"), "购买军马", 540, 50, 100, 30));
}

// The horses reported: at the castle the player gives his account of the
// mission to the head, who calls the other given the same mission to
// report with him; each tells his purchase and the player earns merit.
TEST(HistoricalCareerSession, TheHorsesBoughtAreReportedToTheHead) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const PagesSaid report = {{"r0", "关于「购买军马」的任务，"},
                              {"r1", "你也一起来报告吧。"},
                              {"r3", "匹军马。"},
                              {"r4", "买来了"},
                              {"r7", "你的功勋上升了"}};
    const Captain captain = CaptainOf(session);
    const std::optional<datakit::SaveTables> played =
        PlayAndSave(session, HorsesBought(captain) + kToTheCastle + PagesThrough(report) + kOutOfTheCastle);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kScene), 21u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    EXPECT_GT(save.officers.Get(0, datakit::officer::kMerit), captain.merit + 500 + 100);
    ExpectPagesSay(session, report);
}

// Chapter 2 from its save: the night at the inn brings the head's order to
// take 云岛, the break with its house, and the player put under 胜村's
// command; at the castle the head sends him to scout the enemy castle first.
const PagesSaid kOrderPages = {{"o0", "主公有令：攻取云岛城！"},
                               {"o1", "高木家与远藤家断绝了往来。"},
                               {"o3", "槙村苇之助成为了高木胜村的直属部下。"}};
const PagesSaid kScoutingPages = {{"order", "出兵之前，须知敌情。"}, {"s0", "接到了差事「侦察敌城」：云岛城。"}};
std::string ScoutingOrdered() {
    return LoadStorySlot(kSiegeSlot) + kToTheInn + kNightAtTheInn + PagesThrough(kOrderPages) + kOutOfTheInn +
           kToTheCastle + PagesThrough(kScoutingPages) + kOutOfTheCastle + "capture town.png\n";
}

TEST(HistoricalCareerSession, TheOrderToTakeTheEnemySeatBeginsWithAScouting) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::string script = ScoutingOrdered();
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 2u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kSuperior), kCommander);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 4u);  // scouting a castle
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionTarget), kEnemySeat);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionDays), 30u);
    // Story values 9 (the order) and 10 (the siege) are 1.
    EXPECT_EQ(save.game.GetByte(0, datakit::game_state::kStoryValues, 2) >> 2 & 15, 5u);
    EXPECT_EQ(save.holdings.Get(kEnemySeat, datakit::holding::kOwner), 38u);

    const auto shot = [&](const std::string& name) { return ReadPng(session.Dir() / (name + ".png")); };
    ExpectPagesSay(session, kOrderPages);
    ExpectPagesSay(session, kScoutingPages);
    EXPECT_TRUE(TextDrawnIn(shot("town"), "侦察敌城", 540, 50, 100, 30));
}

// A story slot rewritten with the player's merit and the days to his
// council; false when the slot is missing or cannot be written.
bool RewriteSlot(const PlaySession& session, int slot, uint32_t merit, uint32_t countdown) {
    std::vector<uint8_t> image = ReadSave(session, slot);
    if (image.size() != SAVE_FILE_SIZE) return false;
    datakit::SaveTables tables = datakit::SplitSave(image);
    tables.officers.Put(0, datakit::officer::kMerit, merit);
    tables.game.Put(0, datakit::game_state::kDutyCountdown, countdown);
    image = datakit::JoinSave(tables, image);
    std::ofstream out(session.Dir() / ("R8SAVE_" + std::to_string(slot) + ".DAT"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return bool(out);
}

// Chapter 2 from its save, a season's merit since (2050): the night at the
// inn brings the head's order and puts him under 胜村, an elder; nights
// until the council, where 景定 recommends him and the head makes him
// 侍大将, the rank below his commander's. The proposals weighed, he takes
// the list's last mission, the town's trade, which no one else asks for.
TEST(HistoricalCareerSession, UnderTheElderTheCouncilMakesHimASamuraiGeneral) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    ASSERT_TRUE(RewriteSlot(session, kSiegeSlot, 2050, 8));
    const PagesSaid council = {
        {"c0", "在下想推举槙村苇之助升为侍大将。"}, {"c1", "苇之助升为侍大将。"}, {"c2", "多谢主公！"}};
    std::string script = LoadStorySlot(kSiegeSlot) + kToTheInn + kNightAtTheInn;
    for (int n = 0; n < 3; ++n) script += kNightAtTheInn;
    script += kOutOfTheInn + kToTheCastle + PagesThrough(council) + PagesUntil("你想担任哪一项任务？") +
              Key("0x0D", 800) + ClickOn("振兴商业", kMissionList, 1500) +
              PagesThrough({{"d6", "今日的评定到此为止。"}}) + PagesUntil("旅馆", 20, 1500, kTownButtons) +
              "capture back.png\n";
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 2u);
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 4u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kStipend), 20u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kSuperior), kCommander);
    EXPECT_GE(save.officers.Get(0, datakit::officer::kMerit), 2050u);
    EXPECT_NE(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    ExpectPagesSay(session, council);
    ExpectPagesSay(session, {{"d6", "今日的评定到此为止。"}});
    EXPECT_TRUE(TextDrawnIn(ReadPng(session.Dir() / "back.png"), "振兴商业", 540, 50, 100, 30));
}

// On the map: the town's last button, "出城"; "指定目标", the list by the
// mission ("任务别"), its row of 云岛城: the question to go there.
const std::string kOutOfTown = TownButton("出城", 2500);
const std::string kTheMissionsTarget = TheMissionsTarget("云岛城");
// Yes to it, and on arrival yes to entering.
const std::string kToTheMissionsTarget =
    kTheMissionsTarget + YesTo("要出发吗？") + AwaitText("要进入云岛城吗？", kMessageWindow) + Key("0x0D", 1500);
// "返回居城", yes, and yes to entering.
const std::string kBackHome =
    ClickOn("返回居城") + YesTo("要回城吗？") + AwaitText("要进入花原城吗？", kMessageWindow) + Key("0x0D", 1500);

// The scouting: over the map to 云岛 and into its town, which is seen at
// once; home again and to the castle, where the head takes the report and
// gives him the vanguard, and the story sends him out to the map with 2000 men. He
// leads them to 云岛, the mission's target, and, beside it, to the attack: yes; the formation's
// page, "确定编组", yes; his words to the men, the walls' scene. The days of
// the siege, each page and each day's choice the first row, until his own
// unit falls before the walls and the siege is lost; on the map the
// garrison's sortie takes 胜村, the order is settled and the head makes the
// player an elder.
TEST(HistoricalCareerSession, TheVanguardBesiegesTheEnemySeatUntilHisUnitFalls) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::vector<uint8_t> before = ReadSave(session, kSiegeSlot);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    const PagesSaid scouted = {{"scouted", "这个町的情形大致都看清楚了。"}};
    const PagesSaid vanguard = {{"vanguard", "你带回的消息很有用。"}, {"march", "在地图上选定云岛城，发起攻城吧。"}};
    const PagesSaid walls = {
        {"walls0", "与远藤军决一死战的时刻到了！"}, {"walls1", "云岛城的城墙就在眼前。"}, {"walls2", "全军听令！"}};
    std::string script =
        ScoutingOrdered() + kOutOfTown + kToTheMissionsTarget + PagesThrough(scouted) + Key("0x0D", 1500) + kOutOfTown +
        kBackHome + kToTheCastle + PagesThrough(vanguard) + Key("0x0D", 1500) + kTheMissionsTarget +
        YesTo("要进军吗？") + PagesThrough({{"gate", "前方就是云岛城。"}}) + PastPage("为五支部队分配士兵") +
        ClickOn("确定编组", kAnywhere, 1500) + PagesThrough({{"units", "以这样的编组出阵，可以吗？"}}) +
        Key("0x0D", 3000) + PagesThrough(walls, 3000) + Key("0x0D", 3000);
    script += PagesUntil("第１部队全军覆没了。", 400, 800) + "capture fallen.png\n" +
              PagesThrough({{"sortie", "云岛城久攻不下。"}, {"elder", "为家老。"}}, 800) + Key("0x0D", 1500);
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    datakit::SaveTables start = datakit::SplitSave(before);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 2u);
    EXPECT_GT(DayOf(save), DayOf(start));  // the siege's days
    // The castle held by its house, its garrison no more; the vanguard's
    // 2000 men taken from 花原, only the survivors back.
    EXPECT_EQ(save.holdings.Get(kEnemySeat, datakit::holding::kOwner), 38u);
    EXPECT_LE(save.holdings.Get(kEnemySeat, datakit::holding::kSoldiers),
              start.holdings.Get(kEnemySeat, datakit::holding::kSoldiers));
    EXPECT_LT(save.holdings.Get(kHome, datakit::holding::kSoldiers) + 1000,
              start.holdings.Get(kHome, datakit::holding::kSoldiers));
    EXPECT_EQ(save.armies.Get(0, datakit::army::kTroops), 0u);
    // The order to take it settled by the sortie, 胜村 fallen, the player an elder.
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    EXPECT_NE(save.persons.Get(kCommander, datakit::person::kStatus) & 0x40, 0u);
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 5u);
    // Story values 10 (the siege: 胜村 fallen) is 3, 11 (the walls seen) 1.
    EXPECT_EQ(save.game.GetByte(0, datakit::game_state::kStoryValues, 2) >> 4 & 15, 7u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), start.officers.Get(0, datakit::officer::kMerit));

    // The last pages: on the map the sortie and the promotion.
    for (PagesSaid pages : {scouted, vanguard, walls}) ExpectPagesSay(session, pages);
    ExpectPagesSay(session, {{"gate", "前方就是云岛城。"},
                             {"units", "以这样的编组出阵，可以吗？"},
                             {"fallen", "第１部队全军覆没了。"},
                             {"sortie", "云岛城久攻不下。"},
                             {"elder", "为家老。"}});
}

}  // namespace
