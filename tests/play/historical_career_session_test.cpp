// The historical career played in the real program, headless, from the
// story's saves: a chapter loaded from the save list, the days passed by
// nights at the inn of the player's castle town, the chapter's scenes as
// they come, the council on its day and the horses of its mission bought at
// the market, the choice of the crossroads and the sub-chapter it leads to.
// What the world became is read from the save taken at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/play/capture_png.h"
#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/world_gen.h"
#include "world/save_file.h"

namespace {

using namespace free_game;

constexpr size_t kHoldingSize = 57;
constexpr uint32_t kProvinceSeat = 99;
constexpr int kCaptainSlot = 1;  // chapter 1, 1561/2/1
constexpr uint32_t kCaptainMerit = 612, kHome = 101;
constexpr int kFortDays = 10;
constexpr int kNightsToCouncil = 14;  // the duty countdown at 5
constexpr int kSiegeSlot = 2;         // chapter 2, 1562/2/1
constexpr uint32_t kCommander = 93, kEnemySeat = 159;
constexpr int kCastleLordSlot = 4;  // the story's save at the start of chapter 4 ("岐路"), 1564/1/1
constexpr int kHeadSlot = 9;        // chapter 6, 1566/1/1
constexpr int kNights = 359;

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
constexpr Where kSaveRows{60, 124, 330, 210};

// From the title: the game menu, "读取进度", the slot's row, yes.
std::string LoadStorySlot(int slot) {
    return "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n" + kDown + Key("0x0D", 800) +
           ClickOn(kStoryRows[slot], kSaveRows) + Key("0x0D", 3000);
}

// The town's inn, and past the keeper's greeting.
const std::string kToTheInn = TownButton("旅馆") + Click(320, 420, false, 1000);

// The number pad's window (its digits are pictures, its buttons captions).
constexpr Where kNumberPad{200, 160, 240, 160};

// The keeper asked for a room (his face clicked until he names the price,
// which ends the pages still open), one night entered on the number pad and
// confirmed, past his "this way"; the night passes. The pages the day shows
// (the story's and the world's reports) are ended by the clicks of what
// comes next.
const std::string kNightAtTheInn = ClickUntil(43, 32, "一晚", kMessageWindow, 30, 800) + Key("0x0D", 800) +
                                   AwaitText("多少天", kNumberPad) + Click(243, 243, false, 300) +
                                   ClickOn("确定", kNumberPad) + Key("0x0D", 800) + Key("0x0D", 1500);
std::string Pages(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Key("0x0D", 600);
    return s;
}
std::string Night() { return kNightAtTheInn; }

// From the inn: out by its leave mark, the town's castle button; in the castle
// out by the leave mark beside the lord; each until the town's buttons are back.
const std::string kOutOfTheInn = BackToTown(200, 20);
const std::string kToTheCastle = TownButton("城", 3000);
const std::string kOutOfTheCastle = BackToTown(88, 20);

// Chapter 1 from its save: a night at the inn opens it; at the castle the head
// asks for the fort at the ford and the yes takes it on; ten nights later the
// fort rises in one night, and at the castle again he pays for it.
std::string FortBuiltAndRewarded() {
    std::string script = LoadStorySlot(kCaptainSlot) + kToTheInn + Night() + kOutOfTheInn + kToTheCastle;
    // The question, yes (the first answer), the order, the lord's greeting.
    script += kOutOfTheCastle + kToTheInn;
    for (int n = 0; n < kFortDays; ++n) script += kNightAtTheInn;
    // The reward, and back in the town 利村's envy.
    return script + kOutOfTheInn + kToTheCastle + kOutOfTheCastle + PagesUntil("看来我在家中也有了对手。", 10, 600) +
           Key("0x0D", 600);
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
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), kCaptainMerit + 500);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    // The fort strengthened the castle beside the ford.
    EXPECT_EQ(save.holdings.Get(kHome, datakit::holding::kDefence),
              start.holdings.Get(kHome, datakit::holding::kDefence) + 20);
    // Story value 6 (the fort) is 3: rewarded.
    EXPECT_EQ(save.game.GetByte(0, datakit::game_state::kStoryValues, 1) >> 4 & 3, 3u);
}

// Each page ended by Return and captured as PREFIX0, PREFIX1, ...
std::string CapturedPages(const std::string& prefix, int n, int wait = 1500) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Key("0x0D", wait) + "capture " + prefix + std::to_string(i) + ".png\n";
    return s;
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

// The council's list of the missions (its frame cuts into the first
// character of each row: "买军马" is the row of "购买军马").
constexpr Where kMissionList{100, 60, 420, 140};
// The question's page ended, the first row of the council's list of the missions.
const std::string kFirstMission = Key("0x0D", 800) + ClickOn("买军马", kMissionList, 1500);

// Chapter 1 after the fort: nights at the inn until the council is near, then
// to the castle, where the head holds it. 景定, whose faction the player
// joined, recommends him and the head makes him 步兵大将 at 1000 merit. His
// proposal asked, Return on the menu's first row ("军备") and yes; the
// proposals weighed, the head's list of the missions chosen, its first row
// ("购买军马") and yes; the council closes and he is back in the town with
// the mission in his panel.
const PagesSaid kCouncilOpens = {
    {"c0", "诸位都到齐了。"}, {"c2", "苇之助升为步兵大将。"}, {"c3", "多谢主公！"}, {"c21", "你想担任哪一项任务？"}};
// 盛房 has asked for the same mission and, asked, lets the head give it to both.
const PagesSaid kCouncilCloses = {{"d0", "要担任购买军马的任务吗？"}, {"d1", "购买军马的任务已经有人担任了。"},
                                  {"d2", "这项任务在下也在做。"},     {"d4", "既然如此，在下也不便多说。"},
                                  {"d5", "任务就这样分派了。"},       {"d7", "今日的评定到此为止。"}};
std::string CouncilHandsOutTheMission() {
    std::string script = FortBuiltAndRewarded() + kToTheInn;
    for (int n = 0; n < kNightsToCouncil; ++n) script += Night();
    script += kOutOfTheInn + kToTheCastle + PagesThrough(kCouncilOpens) + kFirstMission + PagesThrough(kCouncilCloses);
    return script + PagesUntil("旅馆", 20, 1500, kTownButtons) + "capture back.png\n";
}

TEST(HistoricalCareerSession, TheCouncilOnItsDayPromotesTheCaptainAndHandsHimAMission) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, CouncilHandsOutTheMission());
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 1u);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kMonth), 1u);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kDay), 25u);            // 1561/2/26
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kDutyCountdown), 40u);  // to the next quarter's council
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 9u);    // buying horses
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionDays), 81u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionAmount), 3000u);              // the budget
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), kCaptainMerit + 500 + 100);  // his proposal carried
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
// The town's samurai residences, and the host's among them.
const std::string kToTheHost = TownButton("武家宅邸") + Click(160, 176, false, 2000);
// A night at the inn of the host's town and out again, its pages counted by
// the caller: the town's pages after it are not waited for.
const std::string kCountedNight = Click(43, 32, false, 1000) + Key("0x0D", 800) + Click(243, 243, false, 300) +
                                  Click(319, 299, false, 800) + Key("0x0D", 800) + Key("0x0D", 1500);

// Back in the town with the work to do there: yes to the offer, the first
// row given to the player himself, "决定", yes to the budget left; then the
// pages of the thirty days (the reminders, the results), each waited for
// while the days pass.
std::string TownWork(int pages) {
    std::string s = Key("0x0D", 1500) + Click(140, 100, false, 1500) + Click(60, 340, false, 1500) +
                    Click(502, 268, false, 1500) + Key("0x0D", 1500);
    for (int i = 0; i < pages; ++i) s += Key("0x0D", 40000);
    return s;
}

// The host gives the town's work, done in the town; its days over (two
// nights at the inn), reported to the host.
std::string WorkReported(int pages) {
    const std::string host = Click(44, 156, false, 1500) + Click(160, 176, false, 2000);
    const std::string out = Click(88, 20, false, 2000);
    return host + Pages(4) + out + TownWork(pages) + Click(44, 108, false, 1500) + Click(320, 420, false, 1000) +
           kCountedNight + Pages(3) + kCountedNight + Pages(3) + Click(200, 20, false, 2000) + host + Pages(8) + out;
}
constexpr int kWorkPages = 7;
constexpr int kIllWorkPages = 9;  // he falls ill two days before the end

// Chapter 0 from its save, in the host's house: out into the town, where the
// story opens; the town's work, twice, the second time cut short by an
// illness; on the report that reaches 500 merit the host promotes him to
// foot captain and gives him a family name.
TEST(HistoricalCareerSession, TheFootSoldierWorksAndIsPromotedByHisHost) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    // Back in the town after the promotion, 小梅 has heard of it.
    std::string script = LoadStorySlot(0) + Pages(3) + Click(88, 20, false, 2000) + "wait 20000\n" + Pages(6) +
                         WorkReported(kWorkPages) + WorkReported(kIllWorkPages) + Pages(3);
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    const datakit::ScenarioWorld start = datakit::GenerateScenario(0);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 0u);
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 2u);  // a foot captain
    EXPECT_NE(save.persons.Get(0, datakit::person::kStatus) & 0x20, 0u);  // and still ill
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), start.officers.Get(0, datakit::officer::kMerit) + 180);
    EXPECT_EQ(save.player.GetText(0, datakit::player::kFamilyName), "\x98\x95\xB4\xE5");  // 槙村
    // Two work periods of thirty days and four nights at the inn since 1560/8/1.
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kMonth), 9u);
    EXPECT_GE(save.game.Get(0, datakit::game_state::kDay), 4u);
}

TEST(HistoricalCareerSession, TheCrossroadsChoiceLeadsToItsSubChapter) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    std::string script = LoadStorySlot(kCastleLordSlot) + kToTheInn;
    // A year of nights, to the eve of the new year 1565.
    for (int n = 0; n < kNights; ++n) script += Night();
    // The new year's night: 景定's question, then the menu's row "投奔辰雄";
    // the movie, the sub-chapter's title.
    script += kNightAtTheInn + Key("0x0D", 800) + ClickOn("投奔辰雄", kAnywhere, 30000) + Pages(6);
    PlayResult run = session.Run(script + SaveTo(0, 620, 460) + CaptureSaveList("list.png", 620, 460) +
                                 kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> save = ReadSave(session, 0);
    ASSERT_EQ(save.size(), SAVE_FILE_SIZE) << run.transcript;
    const uint8_t* game = &save[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[0], 5);   // 1565
    EXPECT_EQ(game[1], 0);   // the first month
    EXPECT_EQ(game[8], 5);   // chapter 5
    EXPECT_EQ(game[9], 2);   // "霸王辰雄", the way chosen
    EXPECT_EQ(game[11], 4);  // still at the inn
    // The chapter's opening made him lord of the province's seat; the
    // envoys came and the head fell ill (story value 15 is 3).
    EXPECT_EQ(save[SAVE_OFF_HOLDINGS + kHoldingSize * kProvinceSeat + 5], 0);
    EXPECT_EQ(save[SAVE_OFF_PERSONS + 18] & 0x1F, 7);
    EXPECT_EQ(game[167 + 3] >> 6, 3);
    // The story value of the choice: two bits a value, value 31 in the top bits of byte 7.
    EXPECT_EQ(game[167 + 7] >> 6, 2);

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

// The last chapter from its save: a year of nights at the inn of the head's
// seat, then the ending's question, the second way ("隐居山林"), its movie
// and the closing picture, and the game menu, from which the program ends.
TEST(HistoricalCareerSession, TheLastChapterEndsAsThePlayerChoosesInTheGameMenu) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    std::string script = LoadStorySlot(kHeadSlot) + kToTheInn;
    for (int n = 0; n < kNights; ++n) script += Night();
    script += kNightAtTheInn + Key("0x0D", 800) + ClickOn("隐居山林", kAnywhere, 1500) + Key("0x0D", 30000) +
              "capture end.png\n" + Key("0x0D", 4000) + kEndProgram;
    PlayResult run = session.Run(script);
    EXPECT_EQ(run.exitCode, 0) << "the program did not end from the game menu\n" << run.Stops() << run.transcript;
    EXPECT_EQ(run.CountOf("message box"), 0) << run.transcript;
    const Rgb end = ReadPng(session.Dir() / "end.png");
    ASSERT_EQ(end.width, 640);
}

// The town's third button, the horse market, past the keeper's greeting to
// his menu.
const std::string kToTheHorseMarket = TownButton("马市") + Click(320, 420, false, 1000) +
                                      ClickUntil(43, 32, "您要做什么？", kMessageWindow) + "capture menu.png\n";

const PagesSaid kHorsesOffered = {
    {"m0", "现在有30匹马可卖"}, {"m1", "这30匹马您可以全部买下。"}, {"m2", "30匹马，一共780贯。"}};
// The keeper's menu of the price: haggle or take it.
constexpr Where kHaggleMenu{240, 170, 120, 80};

// From the council: at the horse market of 花原 "购买军马", the first row;
// the keeper's stock, his price for it all, which the player takes
// ("成交"). Out of the menu and the market, in the town the mission's days
// still run.
std::string HorsesBought() {
    return CouncilHandsOutTheMission() + kToTheHorseMarket + ClickOn("购买军马", {0, 120, 140, 60}, 1500) +
           PagesThrough(kHorsesOffered) + PagesUntil("杀价", 10, 1500, kHaggleMenu) + "capture m3.png\n" +
           ClickOn("成交", kHaggleMenu, 1500) + PagesThrough({{"m4", "成交！多谢惠顾。"}}) + Key("0x0D", 1500) +
           Key("0x1B", 1000) + kOutOfAHouse + "capture town.png\n";
}

TEST(HistoricalCareerSession, TheMissionsWarHorsesAreBoughtAtTheHorseMarket) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, HorsesBought());
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 9u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionResult), 30u);  // horses bought
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kDay), 25u);             // the same day, 1561/2/26
    EXPECT_EQ(save.player.Get(0, datakit::player::kMoney), 5250u);           // 525贯: paid from the budget alone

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
// mission to the head, who calls 盛房, given the same mission, to report
// with him; the better purchase is praised and both earn merit.
TEST(HistoricalCareerSession, TheHorsesBoughtAreReportedToTheHead) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const PagesSaid report = {{"r0", "关于「购买军马」的任务，"}, {"r1", "盛房，你也一起来报告吧。"},
                              {"r3", "我购买了234匹军马。"},      {"r4", "买来了30匹军马。"},
                              {"r5", "盛房比你干得好啊。"},       {"r7", "你的功勋上升了7。"}};
    const std::optional<datakit::SaveTables> played =
        PlayAndSave(session, HorsesBought() + kToTheCastle + PagesThrough(report) + kOutOfTheCastle);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kScene), 21u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), kCaptainMerit + 500 + 100 + 7);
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
// 侍大将, the rank below his commander's. His proposal carries, and he takes
// the first mission of the list, which 盛房 shares.
TEST(HistoricalCareerSession, UnderTheElderTheCouncilMakesHimASamuraiGeneral) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    ASSERT_TRUE(RewriteSlot(session, kSiegeSlot, 2050, 8));
    const PagesSaid council = {{"c0", "在下想推举槙村苇之助升为侍大将。"},
                               {"c1", "苇之助升为侍大将。"},
                               {"c2", "多谢主公！"},
                               {"c17", "功勋增加了150。"}};
    std::string script = LoadStorySlot(kSiegeSlot) + kToTheInn + kNightAtTheInn;
    for (int n = 0; n < 3; ++n) script += Night();
    script += kOutOfTheInn + kToTheCastle + PagesThrough(council) + PagesUntil("你想担任哪一项任务？") + kFirstMission +
              PagesThrough({{"d6", "今日的评定到此为止。"}}) + PagesUntil("旅馆", 20, 1500, kTownButtons) +
              "capture back.png\n";
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 2u);
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 4u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kStipend), 20u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kSuperior), kCommander);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), 2050u + 150);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 9u);
    ExpectPagesSay(session, council);
    ExpectPagesSay(session, {{"d6", "今日的评定到此为止。"}});
    EXPECT_TRUE(TextDrawnIn(ReadPng(session.Dir() / "back.png"), "购买军马", 540, 50, 100, 30));
}

// On the map: the town's last button, "出城"; "指定目标" by the mission, its
// one row, yes; on arrival yes to entering.
const std::string kOutOfTown = TownButton("出城", 2500);
const std::string kToTheMissionsTarget = Click(60, 12, false, 1000) + Key("0x0D", 1500) + Click(197, 147, false, 1500) +
                                         Key("0x0D", 4000) + Key("0x0D", 8000);
// "返回居城", yes, and yes to entering.
const std::string kBackHome = Click(60, 60, false, 1500) + Key("0x0D", 4000) + Key("0x0D", 8000);
// 云岛's cell in the map's view from 花原.
const std::string kEnemySeatCell = Click(345, 217, false, 1500);

// The scouting: over the map to 云岛 and into its town, which is seen at
// once; home again and to the castle, where the head takes the report and
// gives him the vanguard, and the story sends him out to the map with 2000 men. He
// leads them to 云岛 and, beside it, to the attack: yes; the formation's
// page, "确定编组", yes; his words to the men, the walls' scene. The days of
// the siege, each page and each day's choice the first row, until on its
// ninetieth day, the walls still held, the rice and the men's spirit spent,
// the vanguard withdraws; on the map the next day the garrison's sortie
// takes 胜村, the order is settled and the head makes the player an elder.
TEST(HistoricalCareerSession, TheVanguardBesiegesTheEnemySeatUntilItsDaysRunOut) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::vector<uint8_t> before = ReadSave(session, kSiegeSlot);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    std::string script = ScoutingOrdered() + kOutOfTown + kToTheMissionsTarget + "capture scouted.png\n" +
                         Key("0x0D", 1500) + kOutOfTown + kBackHome + kToTheCastle + "capture vanguard.png\n" +
                         Key("0x0D", 1500) + "capture march.png\n" + Key("0x0D", 3000) + kEnemySeatCell +
                         Key("0x0D", 8000) + "capture gate.png\n" + Key("0x0D", 3000) + Key("0x0D", 2000) +
                         Click(234, 429, false, 3000) + "capture units.png\n" + CapturedPages("walls", 3, 3000) +
                         Key("0x0D", 3000);
    script += PagesUntil("我军只得撤兵……", 400, 800) + "capture withdrawn.png\n" +
              PagesThrough({{"sortie", "云岛城久攻不下。"}, {"elder", "为家老。"}}, 800) + Key("0x0D", 1500);
    const std::optional<datakit::SaveTables> played = PlayAndSave(session, script);
    ASSERT_TRUE(played);
    const datakit::SaveTables& save = *played;
    datakit::SaveTables start = datakit::SplitSave(before);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kChapter), 2u);
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kMonth), 4u);  // 1562/5/7, a day on the map
    EXPECT_EQ(save.game.Get(0, datakit::game_state::kDay), 6u);
    // The castle held by its house with its whole garrison; the vanguard's
    // 2000 men taken from 花原 and all but a few lost.
    EXPECT_EQ(save.holdings.Get(kEnemySeat, datakit::holding::kOwner), 38u);
    EXPECT_EQ(save.holdings.Get(kEnemySeat, datakit::holding::kSoldiers),
              start.holdings.Get(kEnemySeat, datakit::holding::kSoldiers));
    EXPECT_LE(save.holdings.Get(kHome, datakit::holding::kSoldiers) + 1900,
              start.holdings.Get(kHome, datakit::holding::kSoldiers));  // a few conscripts since
    EXPECT_EQ(save.armies.Get(0, datakit::army::kTroops), 0u);
    // The order to take it settled by the sortie, 胜村 fallen, the player an elder.
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMissionKind), 255u);
    EXPECT_NE(save.persons.Get(kCommander, datakit::person::kStatus) & 0x40, 0u);
    EXPECT_EQ(save.persons.Get(0, datakit::person::kStatus) & 0x1F, 5u);
    // Story values 10 (the siege: 胜村 fallen) is 3, 11 (the walls seen) 1.
    EXPECT_EQ(save.game.GetByte(0, datakit::game_state::kStoryValues, 2) >> 4 & 15, 7u);
    EXPECT_EQ(save.officers.Get(0, datakit::officer::kMerit), start.officers.Get(0, datakit::officer::kMerit));

    // The last pages: on the map the sortie and the promotion.
    ExpectPagesSay(session, {{"scouted", "这个町的情形大致都看清楚了。"},
                             {"vanguard", "你带回的消息很有用。"},
                             {"march", "在地图上选定云岛城，发起攻城吧。"},
                             {"gate", "前方就是云岛城。"},
                             {"units", "以这样的编组出阵，可以吗？"},
                             {"walls0", "与远藤军决一死战的时刻到了！"},
                             {"walls1", "云岛城的城墙就在眼前。"},
                             {"walls2", "全军听令！"},
                             {"withdrawn", "我军只得撤兵……"},
                             {"sortie", "云岛城久攻不下。"},
                             {"elder", "为家老。"}});
}

}  // namespace
