// The free story's career, headless on the generated data set, from the
// name entry: the masterless warrior named by the player walks into the
// castle town next to his start, is drawn into the fight, accepts the lord's
// son's invitation and takes service at the audience; the next day, waiting
// on the map, the second chapter begins. Later legs start from the story's
// own saves of a chapter: the scouting of Ryuoka reported to the lord and
// the council that gives him a mission, the siege of Takayama he leads and
// the new year after it, the triumphant return, the new year that turns the
// last chapter and the ending chosen a year on. The saves taken on the way
// tell what the world became, the save list and the pictures captured what
// he saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/movie/drawn_words.h"
#include "tests/play/capture_png.h"
#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tests/play/rest_script.h"
#include "tests/simulation/story_pace.h"
#include "tools/datakit/movie_scenes.h"
#include "tools/datakit/movies.h"
#include "tools/datakit/palette_file.h"
#include "tools/datakit/pictures.h"
#include "world/save_file.h"

namespace {

using namespace free_game;

constexpr uint32_t kPersonSize = 22, kOfficerSize = 25;
constexpr uint32_t kRyuzaki = 96;  // the lord's castle town, one cell south of the start
constexpr uint32_t kRyuoka = 40;   // a town of Echizen, thirteen cells north

// The save list's row of each story slot: its chapter.
const char* const kStoryRows[] = {"第１章相遇",        "第２章霞谷家的人们",   "第３章平定越前",
                                  "第４章本能寺",      "第５章凯旋～清洲会议", "第５章召集清洲会议",
                                  "第６章继承人·松弥", "第６章继承人·鹤寿丸",  "第７章"};
// Past the title, the game menu's "读取进度", the story's save of the slot by its row, yes.
std::string LoadStorySlot(int slot) { return kToGameMenu + LoadRow(kStoryRows[slot]); }
bool WriteStorySaves(const PlaySession& session) {
    const std::string saves = std::string(SAVEKIT_PROGRAM) + " '" + session.Dir().string() + "' free_story";
    return std::system((saves + " >/dev/null").c_str()) == 0;
}
// The town's "出城" (below its buttons, as many as the town of the holding has).
std::string LeaveTown(uint32_t) { return TownButton("出城", 3000); }
uint32_t MeritOf(const std::vector<uint8_t>& save) {
    const size_t at = SAVE_OFF_OFFICERS + 15;
    return save[at] | save[at + 1] << 8;
}
// The castle town's inn, the keeper's greeting ended by the clicks of what comes next.
const std::string inn = TownButton("旅馆");
// The pages still open (the new year's reports) ended by clicks on the
// keeper until he offers a night, which is turned down at the number pad.
const std::string kPagesEnded = ClickUntil(43, 32, "一晚", kMessageWindow, 120, 800) + Key("0x0D", 800) +
                                AwaitText("多少天") + Key("0x1B", 800) + Key("0x0D", 1500);
uint32_t MissionOf(const std::vector<uint8_t>& save) { return save[SAVE_OFF_OFFICERS + 8]; }
// The purse and the treasury, in units of 100 文.
uint32_t Word32(const std::vector<uint8_t>& save, size_t at) {
    return save[at] | save[at + 1] << 8 | save[at + 2] << 16 | uint32_t(save[at + 3]) << 24;
}
uint32_t MoneyOf(const std::vector<uint8_t>& save) { return Word32(save, SAVE_OFF_PLAYER_STATE + 78); }
uint32_t TreasuryOf(const std::vector<uint8_t>& save) { return Word32(save, SAVE_OFF_PLAYER_STATE + 82); }
uint32_t MeritOfOfficer(const std::vector<uint8_t>& save, uint32_t o) {
    const size_t at = SAVE_OFF_OFFICERS + kOfficerSize * o + 15;
    return save[at] | save[at + 1] << 8;
}
uint32_t TroopsOf(const std::vector<uint8_t>& save) {
    return save[SAVE_OFF_ARMIES + 17] | save[SAVE_OFF_ARMIES + 18] << 8;
}
constexpr uint32_t kScouting = 4, kTakeCastle = 29, kTakayama = 39, kToradani = 41, kYukitsu = 44, kElder = 62;
constexpr uint32_t kVanguard = 3000;  // the vanguard's men
constexpr size_t kHoldingSize = 57;
// The merit list of the generals at the end of a siege (its heading, its "取　消").
constexpr Where kMeritList{240, 160, 170, 140};
// The castle by its button; out of the inn by its leave mark until the town's buttons are back.
const std::string kToTheCastle = TownButton("城", 3000);
const std::string kOutOfTheInn = BackToTown(200, 20);
// On the map the party's cell, in the middle of the view, which follows it:
// yes to entering the town there.
constexpr int kPartyX = 328, kPartyY = 248;
std::string EnterHere() { return Click(kPartyX, kPartyY) + YesTo("要进入", 3000); }
// The save's date, and the date `days` days on.
story_pace::Date DateOf(const std::vector<uint8_t>& save) {
    const uint8_t* game = &save[SAVE_OFF_GAME_STATE];
    return {game[0], game[1], game[2]};
}
story_pace::Date DaysAfter(story_pace::Date d, int days) {
    const int64_t n = story_pace::DayNumber(d) + days;
    return {uint32_t(n / 360), uint32_t(n / 30 % 12), uint32_t(n % 30)};
}
// "1580   6   3": the date as the status bar's corner shows it.
std::string CornerDate(story_pace::Date d) {
    char s[32];
    std::snprintf(s, sizeof s, "%u  %2u  %2u", 1560 + d.year, d.month + 1, d.day + 1);
    return s;
}
// The days from `from` to the eve of the new year `year` (from 1560).
int DaysToTheEve(story_pace::Date from, uint32_t year) {
    return int(story_pace::DayNumber({year, 0, 0}) - 1 - story_pace::DayNumber(from));
}
// From the castle town, `days` days from the morning of `from` passed as a
// player whose purse pays a hundred nights passes them: on the map at the
// town's gate, where the days cost nothing and his health wanes, until it
// runs low; a hundred nights at the inn, which restore it; the rest on the
// map again; back in the town.
constexpr int kMapDays = 140, kInnNights = 100;
constexpr uint8_t kIll = 1 << 5;  // of a person's status
std::string DaysPassed(story_pace::Date from, int days) {
    const story_pace::Date waited = DaysAfter(from, kMapDays), lodged = DaysAfter(waited, kInnNights);
    return LeaveTown(kRyuzaki) + PastTheStoryPages() + rest::WaitOnTheMap(kMapDays, CornerDate(waited)) + EnterHere() +
           PastTheStoryPages() + inn + rest::TakeARoom(kInnNights) +
           rest::StayUntilDrawn(CornerDate(lodged), rest::kDateCorner, kInnNights * 4 + 20) + PastTheStoryPages() +
           rest::kOutOfTheInn + LeaveTown(kRyuzaki) + PastTheStoryPages() +
           rest::WaitOnTheMap(days - kMapDays - kInnNights, CornerDate(DaysAfter(from, days))) + EnterHere() +
           PastTheStoryPages();
}
// A town's cell (where the country's map has it) clicked, yes to the
// question; on the road Return answers what stops him, and on arrival yes
// to entering.
std::string MarchTo(int x, int y, const std::string& question) {
    return Click(x, y) + YesTo(question) + PagesUntil("要进入", 30, 1500) + Key("0x0D", 3000);
}
constexpr int kRoomNights = 20;  // paid when the room is taken
constexpr int kMovieShots = 16;  // a second apart
constexpr int kGeneralSlot = 2;  // chapter 2, 1577/6/2
// A picture of the movie of that number, shown at its size in the middle of
// the screen: the title of its last card, drawn at twice the glyphs' size.
bool ShowsMovie(const Rgb& shot, int movie) {
    static const std::vector<datakit::MovieContent> movies = [] {
        std::vector<datakit::MovieContent> read;
        datakit::ReadMovieContents(&read, nullptr);
        return read;
    }();
    if (size_t(movie) >= movies.size()) return false;
    std::string title;
    for (const datakit::MovieShot& s : movies[size_t(movie)].shots)
        if (s.kind == datakit::ShotKind::kCard) title = s.lines.front();
    const platform::headless::Area picture{(640 - datakit::kMovieWidth) / 2, (480 - datakit::kMovieHeight) / 2,
                                           datakit::kMovieWidth, datakit::kMovieHeight};
    return WordsDrawn([&shot](int x, int y) { return ColourAt(shot, x, y); }, title, 2, picture);
}
// Story values: two bits each, sixteen a word.
uint32_t StoryValue(const std::vector<uint8_t>& save, uint32_t v) {
    constexpr uint32_t kStoryValues = 167;
    return save[SAVE_OFF_GAME_STATE + kStoryValues + v / 16 * 4 + v % 16 / 4] >> 2 * (v % 4) & 3;
}

std::string Text(const std::vector<uint8_t>& file, size_t at) { return reinterpret_cast<const char*>(&file[at]); }
uint32_t RankOf(const std::vector<uint8_t>& save, uint32_t p) {
    return save[SAVE_OFF_PERSONS + kPersonSize * p + 18] & 0x1F;
}
uint32_t ClanOf(const std::vector<uint8_t>& save, uint32_t o) { return save[SAVE_OFF_OFFICERS + kOfficerSize * o + 4]; }
// What the save list reads of a slot: chapter, sub-chapter and the name.
void ExpectSlot(const std::vector<uint8_t>& save, uint32_t chapter) {
    const uint8_t* game = &save[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[15], 1);  // the free scenario
    EXPECT_EQ(game[8], chapter);
    EXPECT_EQ(game[9], 0);
    EXPECT_EQ(Text(save, SAVE_OFF_PLAYER_STATE + 28), "\xD6\xAF\xCC\xEF");  // 织田
    EXPECT_EQ(Text(save, SAVE_OFF_PLAYER_STATE + 21), "\xD0\xC5\xB3\xA4");  // 信长
}

TEST(FreeCareerSession, TheNamedRoninTakesServiceAndTheSecondChapterBegins) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int tx = country.holding_x[kRyuzaki], ty = country.holding_y[kRyuzaki];
    ASSERT_EQ(tx, kStartX);
    ASSERT_EQ(ty, kStartY + 1);
    const datakit::ScenarioWorld free = datakit::GenerateScenario(1);
    const uint32_t lordsClan = free.officers.Get(datakit::kLordMode1, datakit::officer::kClan);

    PlaySession session;
    // To the castle town's cell and in: the march question, the day, "要进入…吗？" yes.
    const std::string toTown = MarchTo(PixelX(tx), PixelY(ty), "要回城吗？");
    // The fight in the castle town to the son's invitation, yes; the
    // audience's pages.
    const std::string scenes = PastPage("好身手！") + PastPage("成了霞谷家的一名步兵。");
    // Out by "出城", then "在那里待命": its question, the day the number box
    // offers: the next day begins, and the new chapter's title is a page of its own.
    const std::string leave = LeaveTown(kRyuzaki);
    const std::string wait = ClickOn("在那里待命") + YesTo("要在这里待命") + AwaitText("待命天数") + Key("0x0D", 1500) +
                             PastPage("第二章", 3000);
    PlayResult run = session.Run(StartFreeGame() + SaveTo(0) + toTown + scenes + SaveTo(1, 620, 460) + leave + wait +
                                 SaveTo(2) + CaptureSaveList("list.png") + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    // At the start he is his own man: nobody's retainer, his own name.
    const std::vector<uint8_t> start = ReadSave(session, 0);
    ASSERT_EQ(start.size(), SAVE_FILE_SIZE) << run.transcript;
    ExpectSlot(start, 0);
    EXPECT_EQ(RankOf(start, 0), 0u);
    EXPECT_EQ(ClanOf(start, 0), 255u);

    // In the castle town after the audience: a foot soldier of the lord's clan.
    const std::vector<uint8_t> served = ReadSave(session, 1);
    ASSERT_EQ(served.size(), SAVE_FILE_SIZE) << run.transcript;
    ExpectSlot(served, 0);
    EXPECT_EQ(served[SAVE_OFF_GAME_STATE + 11], 21);  // the castle town
    EXPECT_EQ(served[SAVE_OFF_GAME_STATE + 6], kRyuzaki);
    EXPECT_EQ(RankOf(served, 0), 1u);
    EXPECT_EQ(ClanOf(served, 0), lordsClan);
    EXPECT_EQ(served[SAVE_OFF_ARMIES + 2], lordsClan);  // his party goes as his lord's

    // The next day the second chapter, "霞谷家的人们", has begun.
    const std::vector<uint8_t> next = ReadSave(session, 2);
    ASSERT_EQ(next.size(), SAVE_FILE_SIZE) << run.transcript;
    ExpectSlot(next, 1);
    EXPECT_EQ(next[SAVE_OFF_GAME_STATE + 11], 22);  // the map
    EXPECT_EQ(RankOf(next, 0), 1u);

    // The save list names each slot's chapter and the name he typed.
    const Rgb list = ReadPng(session.Dir() / "list.png");
    ASSERT_EQ(list.width, 640);
    EXPECT_TRUE(RowShows(list, 0, "第１章相遇"));
    EXPECT_TRUE(RowShows(list, 1, "第１章相遇"));
    EXPECT_TRUE(RowShows(list, 2, "第２章霞谷家的人们"));
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(RowShows(list, slot, "织田信长")) << slot;
    EXPECT_FALSE(RowShows(list, 3, "织田信长"));
}

// A later leg from the story's own saves: the game menu loads the save at
// the start of chapter 4 (the lord saved in time); out on the map and into
// the castle town again, the triumphant return is played and rewards him;
// the save list names the chapter.
TEST(FreeCareerSession, TheTriumphantReturnPlaysFromItsStorySave) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    constexpr int kTriumph = 4;
    const std::vector<uint8_t> before = ReadSave(session, kTriumph);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    // The title, the game menu's "读取进度", the slot, yes; out by "出城";
    // the party's cell, "要进入…吗？" yes; the scene's pages.
    const std::string back = LeaveTown(kRyuzaki) + EnterHere();
    const std::string scene = PastPage("殿，多谢你救了父亲！");
    PlayResult run = session.Run(LoadStorySlot(kTriumph) + back + scene + SaveTo(0, 620, 460) +
                                 CaptureSaveList("list.png", 620, 460) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> after = ReadSave(session, 0);
    ASSERT_EQ(after.size(), SAVE_FILE_SIZE) << run.transcript;
    const uint8_t* game = &after[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[8], 4);  // still the chapter "凯旋～清洲会议"
    EXPECT_EQ(game[9], 0);
    EXPECT_EQ(game[11], 21);
    EXPECT_EQ(game[6], kRyuzaki);
    EXPECT_EQ(StoryValue(after, 80), 1u);  // the return is played
    EXPECT_EQ(MeritOf(after), MeritOf(before) + 800);
    EXPECT_EQ(RankOf(after, 0), 4u);
    EXPECT_TRUE(RowShows(ReadPng(session.Dir() / "list.png"), 0, "第５章凯旋～清洲会议"));
}

// The mission of chapter 2 from its save: back into the castle town the lord
// holds his council of war and sends him to scout Takayama from Ryuoka in
// Echizen; he marches there (a peddler stops him on the road and sells him a
// weapon) and in the town learns the castle's weakness; out on the road home
// the border's news reaches him. Home again, at the castle he reports to
// the lord; his stipends drawn from his treasury, nights at the inn until
// the quarter's council is near, and at the council the lord gives him a
// mission (a samurai general's merit is the campaign's to earn).
// Chapter 2 from its save, to the council (saves 0, 1, 3, 4 and 5 on the way).
std::string ScoutedReportedAndAtTheCouncil() {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int dx = country.holding_x[kRyuoka] - country.holding_x[kRyuzaki];
    const int dy = country.holding_y[kRyuoka] - country.holding_y[kRyuzaki];
    // Out and in again: the council of war, to his "遵命！".
    std::string script =
        LoadStorySlot(kGeneralSlot) + LeaveTown(kRyuzaki) + EnterHere() + PastPage("遵命！") + SaveTo(0, 620, 460);
    // Out, Ryuoka's cell, "要出发吗？" yes; on the road the peddler, if he
    // comes, is answered yes; "要进入…吗？" yes; the scouting's pages.
    script += LeaveTown(kRyuzaki) + MarchTo(kPartyX + 16 * dx, kPartyY + 16 * dy, "要出发吗？") +
              PastPage("（这就回禀主公。越前可取！）") + SaveTo(1, 620, 460);
    // Out on the map the messenger's page; home, "要回城吗？" yes, "要进入…吗？" yes.
    script += LeaveTown(kRyuoka) + PastPage("禀报：") + SaveTo(3) +
              MarchTo(kPartyX - 16 * dx, kPartyY - 16 * dy, "要回城吗？");
    // The castle: the lord's question and the answer, the report's question
    // (yes) and its pages, ended by the leave mark's clicks out of the castle;
    // the treasury drawn; a room at the inn for more nights than the council
    // is away, the stay ended at the ninja's reminder, and out.
    script += kToTheCastle + PagesUntil("任务完成了吗？", 10, 1500) + "capture asked.png\n" + Key("0x0D", 1500) +
              BackToTown(88, 20) + rest::FromTheTreasury() + inn;
    script += rest::TakeARoom(kRoomNights) + rest::StayUntilDrawn("再过五天就是评定之日") + rest::EndTheStay();
    // The council's pages to the list of the missions, its first row; back in the town.
    script += kOutOfTheInn + SaveTo(4, 620, 460) + kToTheCastle + PagesUntil("你想担任哪一项任务？", 30, 1500) +
              "capture council.png\n" + kFirstMission + PagesUntil("旅馆", 20, 1500, kTownButtons);
    script += SaveTo(5, 620, 460);
    return script;
}

TEST(FreeCareerSession, HeScoutsTakayamaReportsItAndTakesTheCouncilsMission) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::vector<uint8_t> before = ReadSave(session, kGeneralSlot);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    PlayResult run = session.Run(ScoutedReportedAndAtTheCouncil() + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> ordered = ReadSave(session, 0), scouted = ReadSave(session, 1),
                               news = ReadSave(session, 3), reported = ReadSave(session, 4),
                               council = ReadSave(session, 5);
    for (const std::vector<uint8_t>* save : {&ordered, &scouted, &news, &reported, &council})
        ASSERT_EQ(save->size(), SAVE_FILE_SIZE) << run.transcript;
    EXPECT_EQ(StoryValue(before, 60), 0u);
    EXPECT_EQ(StoryValue(ordered, 60), 1u);  // the mission taken
    EXPECT_EQ(ordered[SAVE_OFF_GAME_STATE + 6], kRyuzaki);
    EXPECT_EQ(MeritOf(ordered), MeritOf(before));
    EXPECT_EQ(MissionOf(ordered), kScouting);
    EXPECT_EQ(ordered[SAVE_OFF_OFFICERS + 7], kTakayama);

    const uint8_t* game = &scouted[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[11], 21);
    EXPECT_EQ(game[6], kRyuoka);
    EXPECT_EQ(game[1], 5);  // days of marching in the sixth month of 1577
    EXPECT_GT(game[2], before[SAVE_OFF_GAME_STATE + 2]);
    EXPECT_EQ(StoryValue(scouted, 60), 2u);  // and done
    EXPECT_EQ(MeritOf(scouted), MeritOf(before) + 150);
    EXPECT_EQ(StoryValue(scouted, 61), 0u);
    EXPECT_EQ(StoryValue(news, 61), 1u);
    EXPECT_EQ(news[SAVE_OFF_GAME_STATE + 11], 22);

    // Reported: the mission cleared, the report's merit on top of the story's;
    // the nights paid from the stipends drawn from his treasury.
    const Rgb asked = ReadPng(session.Dir() / "asked.png");
    EXPECT_TRUE(InMessageBox(asked, "任务完成了吗？"));
    EXPECT_TRUE(TextDrawnIn(asked, "侦察敌城", 540, 50, 100, 30));
    EXPECT_EQ(StoryValue(reported, 60), 3u);
    EXPECT_EQ(MissionOf(reported), 255u);
    EXPECT_GT(MeritOf(reported), MeritOf(scouted));
    EXPECT_EQ(RankOf(reported, 0), 3u);
    EXPECT_LE(TreasuryOf(reported), 100u) << "drawn: at most the month's stipend since";
    EXPECT_EQ(MoneyOf(reported) + 2 * kRoomNights, MoneyOf(scouted) + TreasuryOf(scouted));
    const uint8_t* waited = &reported[SAVE_OFF_GAME_STATE];
    EXPECT_GE(waited[12], 1);  // the council near
    EXPECT_LE(waited[12], 5);

    // The council gives him a mission; short of a samurai general's merit he
    // stays a foot general.
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "council.png"), "你想担任哪一项任务？"));
    const std::string given = Text(before, SAVE_OFF_PLAYER_STATE + 21);
    EXPECT_EQ(RankOf(council, 0), 3u);
    EXPECT_EQ(council[SAVE_OFF_GAME_STATE + 11], 21);
    EXPECT_NE(MissionOf(council), 255u);  // the council's mission given
    for (const std::vector<uint8_t>* save : {&ordered, &scouted, &news, &reported, &council}) {
        EXPECT_EQ((*save)[SAVE_OFF_GAME_STATE + 8], 2);  // "平定越前" on the save list
        EXPECT_EQ(Text(*save, SAVE_OFF_PLAYER_STATE + 28), Text(before, SAVE_OFF_PLAYER_STATE + 28));
        EXPECT_EQ(Text(*save, SAVE_OFF_PLAYER_STATE + 21), given);
    }
}

// From the council he rides out of the castle town to Yukitsu, where the
// elder's vanguard takes him along against Takayama; on the map he leads it
// to the castle and, beside it, to the attack. His five units are given their men
// evenly; before the walls he speaks to them, the defenders are driven back
// into the castle and stormed day after day until it falls, and the merit
// list of his generals closes the siege. Waiting on the map with his army
// into 1578, the new year turns the chapter, and the campaign's merit makes
// him a samurai general.
TEST(FreeCareerSession, HeLeadsTheVanguardTakesTakayamaByStormAndTheNewYearTurnsTheChapter) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int dx = country.holding_x[kYukitsu] - country.holding_x[kRyuzaki];
    const int dy = country.holding_y[kYukitsu] - country.holding_y[kRyuzaki];
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    const std::vector<uint8_t> before = ReadSave(session, kGeneralSlot);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    // Yukitsu's cell, yes, "要进入…吗？" yes; the elder's four pages and the march's.
    std::string script = ScoutedReportedAndAtTheCouncil() + LeaveTown(kRyuzaki) +
                         MarchTo(kPartyX + 16 * dx, kPartyY + 16 * dy, "要出发吗？") + PastPage("雪津的兵马与") +
                         SaveTo(6);
    // Takayama, the mission's target: "要进军吗？" yes; beside it the army's
    // units, the page that explains them, "士兵的自动分配" and "平均", "确定编组",
    // yes; his call to battle and his words before the walls.
    script += TheMissionsTarget("鹰山城") + YesTo("要进军吗？") + PastPage("为五支部队分配士兵") +
              ClickOn("士兵的自动分配", kAnywhere, 1500) + ClickOn("平均", kAnywhere, 1500) + "capture units.png\n" +
              ClickOn("确定编组", kAnywhere, 3000) + YesTo("以这样的编组出阵，可以吗？") +
              PastPage("决一死战的时刻到了！") + AwaitText("众将士听着！", kMessageWindow, 5000) +
              "capture walls.png\n";
    // The days of the siege, each page and each day's choice the first row:
    // the fight outside the walls, then the storming; the merit list, "取　消".
    script += PagesUntil("功勋值", 400, 800, kMeritList) + "capture merit.png\n" + ClickOn("取", kMeritList, 3000) +
              AwaitText("在那里待命") + SaveTo(7, 620, 460);
    // On the map "在那里待命", yes, the days' box at its most ("最大"),
    // "确定": the months pass, each page the days bring ended, to the new
    // chapter's title at the new year 1578; the campaign over, he is home in
    // the castle town, where the lord leaves for the temple.
    constexpr Where days{0, 0, 240, 160};
    script += ClickOn("在那里待命") + YesTo("要在这里待命") + ClickOn("最大", days) + ClickOn("确定", days, 3000) +
              PagesUntil("第四章　本能寺", 300, 1500) + "capture title.png\n" +
              PagesUntil("长子过世已满七年。", 20, 1500) + PastTheStoryPages();
    script += SaveTo(8, 620, 460) + CaptureSaveList("list.png", 620, 460);
    PlayResult run = session.Run(script + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> council = ReadSave(session, 5), marching = ReadSave(session, 6),
                               taken = ReadSave(session, 7), spring = ReadSave(session, 8);
    for (const std::vector<uint8_t>* save : {&council, &marching, &taken, &spring})
        ASSERT_EQ(save->size(), SAVE_FILE_SIZE) << run.transcript;
    const uint32_t house = ClanOf(before, datakit::kLordMode1);
    const size_t takayama = SAVE_OFF_HOLDINGS + kHoldingSize * kTakayama;
    // Marching: his party is the vanguard's army, bound for Takayama, its taking his order.
    EXPECT_EQ(StoryValue(marching, 62), 1u);
    EXPECT_EQ(TroopsOf(marching), kVanguard);
    EXPECT_EQ(marching[SAVE_OFF_ARMIES + 7], kTakayama);
    EXPECT_EQ(MissionOf(marching), kTakeCastle);
    EXPECT_NE(marching[takayama + 4], house);
    // His units on the formation screen; the story's words before the walls.
    EXPECT_TRUE(TextDrawnIn(ReadPng(session.Dir() / "units.png"), "第一部队", 90, 180, 120, 30));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "walls.png"), "众将士听着！霞谷家的存亡，在此一战。"));
    // Taken: the castle his lord's, his army smaller, his order done, his generals' merit.
    EXPECT_TRUE(TextDrawnIn(ReadPng(session.Dir() / "merit.png"), "功勋值", 330, 160, 100, 30));
    EXPECT_EQ(taken[takayama + 4], house);
    EXPECT_EQ(StoryValue(taken, 63), 1u);
    EXPECT_LT(TroopsOf(taken), kVanguard);
    EXPECT_GT(TroopsOf(taken), kVanguard / 2);
    EXPECT_EQ(MissionOf(taken), kTakeCastle);
    EXPECT_NE(taken[SAVE_OFF_OFFICERS + 11], 0);  // the order's result
    for (uint32_t general : {kElder, datakit::kHeirMode1})
        EXPECT_GT(MeritOfOfficer(taken, general), MeritOfOfficer(council, general)) << general;
    EXPECT_EQ(taken[SAVE_OFF_GAME_STATE + 8], 2);

    // The new year turned the chapter: its title page came, and the save list names it.
    EXPECT_EQ(spring[SAVE_OFF_GAME_STATE + 0], 18);  // 1578
    EXPECT_EQ(spring[SAVE_OFF_GAME_STATE + 8], 3);
    EXPECT_EQ(spring[SAVE_OFF_HOLDINGS + kHoldingSize * kToradani + 4], house);
    EXPECT_EQ(spring[SAVE_OFF_GAME_STATE + 11], 21);  // in the town
    EXPECT_EQ(RankOf(spring, 0), 4u);                 // the campaign's merit: a samurai general
    EXPECT_GE(MeritOf(spring), 2000u);
    EXPECT_EQ(TroopsOf(spring), 0u);     // the vanguard gone home
    EXPECT_EQ(MissionOf(spring), 255u);  // the order settled
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "title.png"), "第四章　本能寺"));
    const Rgb list = ReadPng(session.Dir() / "list.png");
    ASSERT_EQ(list.width, 640);
    EXPECT_TRUE(RowShows(list, 7, "第３章平定越前"));
    EXPECT_TRUE(RowShows(list, 8, "第４章本能寺"));
    EXPECT_TRUE(RowShows(list, 8, Text(before, SAVE_OFF_PLAYER_STATE + 28) + Text(before, SAVE_OFF_PLAYER_STATE + 21)));
}

// The heir's chapter from its save (1580/1/2): out and in again, the
// ninja's report on the map and the young head's first day in the town;
// the year passed on the map and at the inn, and a night at the inn on the
// eve of 1581: the new year turns the last chapter.
TEST(FreeCareerSession, TheLastChapterBeginsAtTheNewYearUnderTheYoungHead) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    constexpr int kHeirSlot = 6;
    const std::vector<uint8_t> before = ReadSave(session, kHeirSlot);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    const story_pace::Date from = DateOf(before);
    std::string script = LoadStorySlot(kHeirSlot) + LeaveTown(kRyuzaki) + PastPage("禀报：") + EnterHere() +
                         PastPage("事已至此") + DaysPassed(from, DaysToTheEve(from, 21)) + inn;
    script += "capture eve.png\n" + InnNight() + PagesUntil("第七章　天下之路") + "capture turn.png\n" + kPagesEnded +
              SaveTo(0, 620, 460);
    script += CaptureSaveList("list.png", 620, 460);
    PlayResult run = session.Run(script + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

    const std::vector<uint8_t> after = ReadSave(session, 0);
    ASSERT_EQ(after.size(), SAVE_FILE_SIZE) << run.transcript;
    EXPECT_EQ(before[SAVE_OFF_GAME_STATE + 8], 5);
    const uint8_t* game = &after[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[0], 21);  // 1581
    EXPECT_EQ(game[1], 0);
    EXPECT_EQ(game[8], 6);  // the last chapter, untitled on the save list
    EXPECT_EQ(game[9], 0);
    EXPECT_EQ(game[11], 4);
    EXPECT_EQ(StoryValue(after, 121), 1u);
    EXPECT_EQ(StoryValue(after, 125), 1u);
    EXPECT_EQ(RankOf(after, 0), 7u);
    // The year cost him the nights at the inn and no more, and his health held.
    EXPECT_EQ(MoneyOf(after) + 2 * (kInnNights + 1), MoneyOf(before));
    EXPECT_EQ(after[SAVE_OFF_PERSONS + 18] & kIll, 0) << "never ill";
    for (size_t at : {SAVE_OFF_PLAYER_STATE + 21, SAVE_OFF_PLAYER_STATE + 28})
        EXPECT_EQ(Text(after, at), Text(before, at));
    // The new chapter's page ("第七章　天下之路") is drawn over the inn's room.
    const Rgb eve = ReadPng(session.Dir() / "eve.png"), turn = ReadPng(session.Dir() / "turn.png");
    ASSERT_EQ(eve.width, 640);
    ASSERT_EQ(turn.width, 640);
    EXPECT_NE(eve.Area(0, 360, 640, 120), turn.Area(0, 360, 640, 120));
    // On the save list the last chapter has its number and no title.
    const Rgb list = ReadPng(session.Dir() / "list.png");
    ASSERT_EQ(list.width, 640);
    EXPECT_TRUE(RowShows(list, 0, "第７章"));
    EXPECT_FALSE(RowShows(list, 0, "第６章"));
    EXPECT_TRUE(RowShows(list, kHeirSlot, "第６章继承人·松弥"));
}

// The last chapter from its save (1581/1/1): out and in again, the realm's
// news on the map, the heir's question in the town, the old lord's farewell
// on the way out of the inn; the year passed on the map and at the inn,
// and at the inn the new year 1582, when he is asked where his road leads. The third way, "归隐山林", its closing pages
// on the next night, its movie and the closing picture, then the game menu,
// from which the program ends.
TEST(FreeCareerSession, TheLastChapterEndsTheWayHeChooses) {
    PlaySession session;
    ASSERT_TRUE(WriteStorySaves(session));
    constexpr int kEndingSlot = 8;
    const std::vector<uint8_t> before = ReadSave(session, kEndingSlot);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    std::string script = LoadStorySlot(kEndingSlot) + LeaveTown(kRyuzaki) + PastPage("禀报：") + EnterHere() +
                         PastPage("霞谷家能有今天") + inn + kOutOfTheInn + PastPage("是大人给了") +
                         SaveTo(0, 620, 460) + DaysPassed(DateOf(before), DaysToTheEve(DateOf(before), 22)) + inn;
    // The last night of 1581: its pages to his question, the menu's row "归隐山林"; the morning.
    script += InnNight() + PastPage("（从一介浪人走到今天", 600) + ClickOn("归隐山林", kAnywhere, 1500) + kPagesEnded +
              SaveTo(1, 620, 460);
    // The next night: the closing pages, the movie, the closing picture.
    script += InnNight() + PagesUntil("将一切交给后辈") + "capture way.png\n" + Key("0x0D", 800) + "key 0x0D\n";
    for (int shot = 0; shot < kMovieShots; ++shot)
        script += "wait 1000\ncapture movie" + std::to_string(shot) + ".png\n";
    script += "wait 27000\ncapture end.png\n" + Key("0x0D", 4000) + "capture menu.png\n" + kEndProgram;
    PlayResult run = session.Run(script);
    EXPECT_EQ(run.exitCode, 0) << "the program did not end from the game menu\n" << run.Stops() << run.transcript;
    EXPECT_EQ(run.CountOf("message box"), 0) << run.transcript;

    const std::vector<uint8_t> town = ReadSave(session, 0), chosen = ReadSave(session, 1);
    ASSERT_EQ(town.size(), SAVE_FILE_SIZE) << run.transcript;
    ASSERT_EQ(chosen.size(), SAVE_FILE_SIZE) << run.transcript;
    for (uint32_t v : {140u, 141u, 142u}) EXPECT_EQ(StoryValue(town, v), 1u) << v;
    const uint8_t* game = &chosen[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[0], 22);  // 1582
    EXPECT_EQ(game[1], 0);
    EXPECT_EQ(game[8], 6);
    EXPECT_EQ(game[11], 4);  // at the inn
    EXPECT_EQ(StoryValue(chosen, 143), 1u);
    EXPECT_EQ(StoryValue(chosen, 30), 2u);  // "归隐山林"
    EXPECT_EQ(RankOf(chosen, 0), 7u);
    EXPECT_EQ(MoneyOf(chosen) + 2 * (kInnNights + 1), MoneyOf(before));
    EXPECT_EQ(chosen[SAVE_OFF_PERSONS + 18] & kIll, 0) << "never ill";
    for (size_t at : {SAVE_OFF_PLAYER_STATE + 21, SAVE_OFF_PLAYER_STATE + 28})
        EXPECT_EQ(Text(chosen, at), Text(before, at));

    // The closing page is drawn in the inn's message window; the movie ends
    // on a picture of its own, and the game menu follows it.
    const Rgb way = ReadPng(session.Dir() / "way.png"), end = ReadPng(session.Dir() / "end.png"),
              menu = ReadPng(session.Dir() / "menu.png");
    ASSERT_EQ(way.width, 640);
    ASSERT_EQ(end.width, 640);
    ASSERT_EQ(menu.width, 640);
    EXPECT_TRUE(InMessageBox(way, Text(before, SAVE_OFF_PLAYER_STATE + 28) + Text(before, SAVE_OFF_PLAYER_STATE + 21) +
                                      "将一切交给后辈，回到山中，"));
    // The movie of his way plays, no other ending's.
    bool shown = false;
    for (int shot = 0; shot < kMovieShots; ++shot) {
        const Rgb frame = ReadPng(session.Dir() / ("movie" + std::to_string(shot) + ".png"));
        ASSERT_EQ(frame.width, 640);
        shown = shown || ShowsMovie(frame, 11);
        for (int other : {9, 10, 12}) EXPECT_FALSE(ShowsMovie(frame, other)) << shot << " " << other;
    }
    EXPECT_TRUE(shown);
    // It ends on the closing picture, "END" over the dawn.
    const datakit::Picture closing = datakit::CachedPicture(835);
    const std::array<uint8_t, 768> palette = datakit::PaletteTable(56);
    std::vector<uint8_t> expected;
    for (uint8_t p : closing.pixels)
        expected.insert(expected.end(), {palette[p * 3 + 1], palette[p * 3 + 2], palette[p * 3]});
    EXPECT_EQ(end.bytes, expected);
    EXPECT_NE(end.Area(0, 0, 640, 480), menu.Area(0, 0, 640, 480));
}

}  // namespace
