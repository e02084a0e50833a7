// The free career from chapter 3 to its ending, each leg from the save the
// leg before it kept: the treason at the temple and the rescue at Toradani,
// the years at the lord's councils to the conference that names the heir,
// the young head's first year, and from the last chapter's save each way
// the road ahead offers, to its closing pages and movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/career/career_chain.h"
#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tools/datakit/country.h"

namespace {

using namespace free_game;
using career::Leg;
using datakit::SaveTables;
using story_pace::Date;

constexpr uint32_t kRyuzaki = 96, kToradani = 41, kTakayama = 39;  // the lord's town, Echizen's temple and castle
constexpr uint32_t kTraitor = 152;
constexpr uint32_t kIll = 1u << 5;       // of a person's status word
constexpr uint32_t kInBattle = 1u << 4;  // of a holding's flag word
constexpr uint32_t kInnScene = 4, kCastleScene = 20, kTownScene = 21;
constexpr uint32_t kNone = 255;
constexpr Date kLastEve{21, 11, 29};  // 1581/12/30, the eve of the road ahead

constexpr uint32_t kTemple = 70, kRescueLate = 71, kReturned = 80, kTakayamaGiven = 81, kTakayamaGreeted = 82,
                   kLordRetires = 83, kConference = 84;
constexpr uint32_t kFirstDay = 121, kLaterYears = 125;
constexpr uint32_t kYearsLater = 140, kFarewell = 141, kRealmNews = 142, kRoadAhead = 143;
constexpr uint32_t kHeir = 31;  // 0 the lord's son, 1 the grandson under his regency

uint32_t Scene(const SaveTables& s) { return s.game.Get(0, datakit::game_state::kScene); }
uint32_t Town(const SaveTables& s) { return s.game.Get(0, datakit::game_state::kCurrentTown); }
// "织田" and "织田信长": the names he was given, as the story's pages write them.
std::string FamilyOf(const SaveTables& s) { return s.player.GetText(0, datakit::player::kFamilyName); }
std::string NameOf(const SaveTables& s) { return FamilyOf(s) + s.player.GetText(0, datakit::player::kGivenName); }

int64_t DaysFrom(Date from, Date to) { return story_pace::DayNumber(to) - story_pace::DayNumber(from); }
bool Earlier(Date a, Date b) { return story_pace::DayNumber(a) < story_pace::DayNumber(b); }

// The status bar's date ("1578　 2　11　", the blanks of its own width).
std::string DateShown(Date d) {
    char s[32];
    std::snprintf(s, sizeof s, "%u  %2u  %2u", 1560 + d.year, d.month + 1, d.day + 1);
    return s;
}
inline constexpr Where kDateCorner{336, 0, 40, 12};  // its top-left corner, in a town or on the map

// The story's pages shown where he stands ended (F12, which no scene heeds).
std::string PastPages() { return PastTheStoryPages(); }
// The first page of a scene, awaited as it comes (a key pressed before it
// would end it unseen).
std::string FirstPage(const std::string& gbk) { return AwaitText(gbk, kMessageWindow, 30000); }
// Pages ended until the one with the text, and that one too.
std::string PagesThrough(const std::string& gbk, int most = 30) { return PagesUntil(gbk, most, 1500) + kYes; }

// Out of the inn's room by its leave mark, to the town's buttons.
std::string OutOfInn() { return BackToTown(200, 20); }
// While the nights pass: their pages ended by Esc until the text is drawn
// in `where`. A key between the pages asks whether to end the stay; Esc
// answers no, so the stay goes on.
std::string StayUntilDrawn(const std::string& gbk, Where where = kMessageWindow, int most = 420) {
    return "seek 0x1B 1500 " + std::to_string(most) + WaitText(gbk, where);
}
// Nights in the room from `from` to the morning of `until`, at most a
// hundred at a time (the pad's most), each stay's pages ended to its last
// morning's date and past it.
std::string NightsUntil(Date from, Date until) {
    std::string s;
    for (int64_t left = DaysFrom(from, until); left > 0;) {
        const int count = int(std::min<int64_t>(left, 100));
        from = career::DayAfter(from, count);
        left -= count;
        s += career::TakeARoom(count) + StayUntilDrawn(DateShown(from), kDateCorner, count * 4 + 20) + PastPages();
    }
    return s;
}

// The map's cell `holding` from the party's own (the view's middle when
// he has just left a town).
std::string MarchTo(uint32_t from, uint32_t holding) {
    const datakit::Country& country = career::Country();
    const int dx = country.holding_x[holding] - country.holding_x[from];
    const int dy = country.holding_y[holding] - country.holding_y[from];
    return Click(328 + 16 * dx, 248 + 16 * dy) + kYes;
}
// On the road the news it brings ended page by page; arrived, "要进入…吗？" yes.
std::string Enter() {
    return "seek 0x0D 1500 120" + WaitText("要进入", kMessageWindow) + "wait 1000\n" + Key("0x0D", 3000);
}

// From the castle town out on the map, "在那里待命" to the morning of
// `until`, at most a hundred days at a time: yes, the pad cleared and the
// days typed, "确定", the days' pages ended by Esc to the last day's date;
// into the town again by its cell in the view's middle.
inline constexpr Where kMapButtons{0, 0, 120, 72};
std::string OnTheMapUntil(Date from, Date until) {
    std::string s = TownButton("出城", 3000) + PastPages();
    for (int64_t left = DaysFrom(from, until); left > 0;) {
        const int count = int(std::min<int64_t>(left, 100));
        from = career::DayAfter(from, count);
        left -= count;
        s += ClickOn("在那里待命", kMapButtons, 1500) + Key("0x0D", 1500) + ClickOn("归零", kAnywhere, 300);
        for (const char digit : std::to_string(count)) s += "key " + std::to_string(int(digit)) + "\nwait 200\n";
        s += ClickOn("确定", kAnywhere, 1500) + StayUntilDrawn(DateShown(from), kDateCorner, count * 4 + 20) +
             PastPages();
    }
    return s + Click(328, 248) + Enter() + PastPages();
}

// From where the save left him to the town view of the town he stands in
// (the inn's room or the castle left); the pages the town shows are still
// to come.
std::string ToTheTown(const SaveTables& w) {
    if (Scene(w) == kInnScene) return OutOfInn();
    if (Scene(w) == kCastleScene) return BackToTown(88, 20);
    return "";
}
// The stay broken off: the page on the screen ended, the next key asks
// whether to end the stay; yes is the box's mark under the pointer. The
// morning's pages passed.
std::string EndTheStay() {
    return "seek 0x0D 100 200" + WaitText("要结束住宿吗？", kMessageWindow) + "wait 800\n" + ClickAgain(1500) +
           PastPages();
}
// In the room, nights until the ninja's reminder five days before the
// quarter's council, and no more.
std::string NightsToTheCouncil() {
    return career::TakeARoom(100) + StayUntilDrawn("再过五天就是评定之日") + "capture reminder.png\n" + EndTheStay();
}
// The mission list's rows.
inline constexpr Where kMissionList{112, 32, 416, 256};
// From the town: the castle, where the council sits; its pages to the list
// of the missions, the horse-buying one and yes to it, the pages of who
// takes what to the council's end, back in the town.
std::string TheCouncil() {
    return TownButton("城", 3000) + "seek 0x0D 1500 60" + WaitText("任务预算", kAnywhere) + "capture missions.png\n" +
           ClickOn("购买军马", kMissionList, 1500) + kYes + PagesThrough("今日的评定到此为止", 40) + BackToTown(88, 20);
}
// The mission done: at the horse market the dealer's "购买军马", the price of
// all the budget buys, "成交", his thanks; his menu's "取消", out. At the
// castle the lord asks whether it is done: yes, and the report's pages.
std::string HorsesBoughtAndReported() {
    return TownButton("马市") + Click(320, 420, false, 1000) + Click(43, 32, false, 1000) +
           ClickOn("购买军马", kAnywhere, 1500) + PagesUntil("一共", 10, 1500) + kYes +
           ClickOn("成交", {256, 184, 80, 80}, 1500) + PagesThrough("多谢惠顾", 5) +
           ClickOn("取消", {16, 120, 120, 140}, 1500) + BackToTown(100, 30) + TownButton("城", 3000) +
           PagesUntil("任务完成了吗？", 10, 1500) + kYes + BackToTown(88, 20) + PastPages();
}

// Chapter 3, "本能寺": in the castle town the lord leaves for the temple of
// Toradani; at the inn, when the spring has come, a ninja brings the news
// of the treason. Out on the map the heir begs him to go; he marches to
// Toradani, fights his way into the burning temple in time and the lord is
// saved. The next morning, in the temple town's inn, chapter 4 begins.
TEST(FreeFromTitle, Chapter4Turns) {
    Leg leg;
    ASSERT_TRUE(leg.World()) << leg.Error();
    const SaveTables start = *leg.World();
    ASSERT_EQ(career::ChapterOf(start), 3u);
    ASSERT_EQ(career::StoryValue(start, kTemple), 1u) << "the lord left for the temple as the chapter began";
    ASSERT_EQ(Town(start), kRyuzaki);
    ASSERT_EQ(Scene(start), kTownScene);
    const std::string name = NameOf(start);
    // The quarter's council is near as the year begins: the council first,
    // its horses bought and reported; then his stipend, which is in the
    // treasury, drawn into the purse for the inn.
    std::string script = TheCouncil() + HorsesBoughtAndReported() + career::FromTheTreasury() + career::ToTheInn() +
                         career::TakeARoom(100) + StayUntilDrawn("包围了本能寺") + "capture treason.png\n" +
                         EndTheStay() + career::kOutOfTheInn + TownButton("出城", 3000) + PastPages();
    script += MarchTo(kRyuzaki, kToradani) + Enter() + FirstPage("冲进了正殿") + "capture rescue.png\n" +
              PagesUntil("你来得正好") + "capture saved.png\n" + kYes + PastPages();
    script += career::ToTheInn() + career::TakeARoom(1) + StayUntilDrawn("第五章", kMessageWindow, 20) +
              "capture title.png\n" + PastPages();
    const std::optional<SaveTables> end = leg.Play(script);
    ASSERT_TRUE(end);

    // What he saw: the news of the treason, the rescue and the lord alive, the
    // new chapter's title page.
    const PlaySession& session = leg.Session();
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "treason.png"), "大事不好！"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "treason.png"), "谋反，包围了本能寺！"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "rescue.png"), name + "杀透叛军的重围，"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "saved.png"), "……你来得正好。这点伤，要不了命。"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "title.png"), "第五章　凯旋～清洲会议"));

    // The world: the rescue in time, the lord well, the traitor a masterless
    // man, the rescue's merit; the next chapter's first way.
    EXPECT_EQ(career::StoryValue(*end, kTemple), 3u);
    EXPECT_EQ(career::StoryValue(*end, kRescueLate), 0u);
    EXPECT_EQ(end->game.Get(0, datakit::game_state::kSubChapter), 0u);
    EXPECT_EQ(end->persons.Get(datakit::kLordMode1, datakit::person::kStatus) & kIll, 0u);
    EXPECT_EQ(end->persons.Get(kTraitor, datakit::person::kStatus) & 0x1F, 0u);
    EXPECT_GE(career::MeritOf(*end), career::MeritOf(start) + 500);
    EXPECT_EQ(Town(*end), kToradani);
    leg.ExpectChapterTurned(*end, 4);
}

// The heir he stands for at the hall, and what it makes of the house.
struct HeirChoice {
    const char* row;    // the row of the hall's choice
    const char* title;  // the chapter's title page
    uint32_t heir;      // the story's value
    uint32_t head;      // the house's head
    uint32_t rank;      // his rank
};
const HeirChoice kTheLordsSon{"推举松弥继承家督", "第六章　继承人·松弥", 0, datakit::kHeirMode1, 7};
const HeirChoice kHisWard{"推举鹤寿丸，由自己辅佐", "第六章之二　继承人·鹤寿丸", 1, career::kPlayer, 8};

// Chapter 4, "凯旋～清洲会议": home from Toradani the castle town cheers the
// army. A samurai general at the lord's quarterly councils, he takes the
// horse buying each time, buys them at the market and reports it at once;
// from the summer of 1579 the lord makes him lord of Takayama, and out on the
// map the news comes that the old lord will name his heir and retire. He
// rides home to his castle, where its men greet him and the gate lets him
// in, and back to the castle town. In the new year 1580 the council at the
// hall asks him; he stands for the heir of `choice`, and the next morning
// the heir heads the house (he himself for the grandson): chapter 5, its
// way the choice's.
void PlayChapter5(const HeirChoice& choice) {
    Leg leg;
    ASSERT_TRUE(leg.World()) << leg.Error();
    const SaveTables start = *leg.World();
    ASSERT_EQ(career::ChapterOf(start), 4u);
    ASSERT_EQ(Town(start), kToradani);
    // While the castle town is besieged the road home is shut: nights at
    // the temple town's inn, a few at a time, until the siege is over.
    for (int stay = 0; leg.World()->holdings.Get(kRyuzaki, datakit::holding::kFlags) & kInBattle; ++stay) {
        ASSERT_LT(stay, 12) << "the castle town still besieged";
        ASSERT_EQ(Scene(*leg.World()), kInnScene);
        const Date from = career::DateOf(*leg.World());
        ASSERT_TRUE(leg.Play(NightsUntil(from, career::DayAfter(from, 5))));
    }
    // Home: out of the inn and the temple town, to the castle town.
    std::string script = ToTheTown(*leg.World()) + PastPages() + TownButton("出城", 3000) + PastPages() +
                         MarchTo(kToradani, kRyuzaki) + Enter() + FirstPage("夹道欢迎") + "capture return.png\n" +
                         PastPages();
    std::optional<SaveTables> home = leg.Play(script);
    ASSERT_TRUE(home);
    EXPECT_EQ(career::StoryValue(*home, kReturned), 1u);
    EXPECT_GT(career::MeritOf(*home), career::MeritOf(start));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "return.png"), "霞谷军凯旋。龙崎的百姓夹道欢迎。"));

    // The quarters at the councils, each its own play from the save before,
    // while his merit is short of an elder's and the summer of 1579 is more
    // than a quarter away.
    const Date summer{19, 6, 0};
    for (int quarter = 0; career::MeritOf(*leg.World()) < 4000 && DaysFrom(career::DateOf(*leg.World()), summer) > 60;
         ++quarter) {
        const uint32_t merit = career::MeritOf(*leg.World());
        leg.ClearCaptures();
        const std::optional<SaveTables> after =
            leg.PlayDuty(career::FromTheTreasury() + career::ToTheInn() + NightsToTheCouncil() + career::kOutOfTheInn +
                         TheCouncil() + HorsesBoughtAndReported());
        ASSERT_TRUE(after) << "quarter " << quarter;
        EXPECT_EQ(after->officers.Get(0, datakit::officer::kMissionKind), kNone) << "quarter " << quarter;
        EXPECT_GT(career::MeritOf(*after), merit) << "quarter " << quarter;
        EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "reminder.png"), "再过五天就是评定之日，"));
        EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "missions.png"), "购买军马", 112, 32, 416, 256));
    }
    // Nights until the lord gives him Takayama.
    const std::optional<SaveTables> lord =
        leg.Play(career::ToTheInn() + career::TakeARoom(100) + StayUntilDrawn("鹰山城，就交给你了") +
                 "capture takayama.png\n" + EndTheStay() + career::kOutOfTheInn);
    ASSERT_TRUE(lord);
    EXPECT_EQ(career::RankOf(*lord), 6u);
    EXPECT_EQ(career::StoryValue(*lord, kTakayamaGiven), 1u);
    EXPECT_EQ(lord->officers.Get(0, datakit::officer::kResidence), kTakayama);
    EXPECT_EQ(lord->holdings.Get(kTakayama, datakit::holding::kLord), 0u);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "takayama.png"), "，你已是家老了。鹰山城，就交给你了。"));

    // The days to the summer waited out on the map, where they cost
    // nothing; out on the map again, the news of the lord's decision; in again.
    const Date decided = std::max(career::DateOf(*lord), summer, Earlier);
    const std::optional<SaveTables> news =
        leg.Play(OnTheMapUntil(career::DateOf(*lord), decided) + TownButton("出城", 3000) + FirstPage("旧伤时常发作") +
                 "capture decision.png\n" + PastPages() + Click(328, 248) + Enter() + PastPages());
    ASSERT_TRUE(news);
    EXPECT_EQ(career::StoryValue(*news, kLordRetires), 1u);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "decision.png"), "禀报：主公的旧伤时常发作，"));

    // Home to his castle, which the house still holds: its men greet their
    // new lord, and the gate lets him in to his wife's menu; out on the map
    // again, back to the castle town.
    leg.ClearCaptures();
    const std::optional<SaveTables> seat =
        leg.Play(career::ToTheSeat(*news) + FirstPage("跪迎新城主") + "capture greeted.png\n" + PastPages() +
                 TownButton("城", 3000) + ClickUntil(43, 32, "休息", career::kWifeMenu, 10, 1500) +
                 "capture castle.png\n" + ClickOn("取消", career::kWifeMenu, 1500) + career::kOutOfTheCastle +
                 TownButton("出城", 3000) + PastPages() + MarchTo(kTakayama, kRyuzaki) + Enter() + PastPages());
    ASSERT_TRUE(seat);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "greeted.png"), "鹰山城的家臣们跪迎新城主。"));
    EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "castle.png"), "休息", 16, 128, 150, 110))
        << "the gate lets the lord in";
    EXPECT_EQ(career::StoryValue(*seat, kTakayamaGreeted), 1u);
    EXPECT_EQ(seat->holdings.Get(kTakayama, datakit::holding::kOwner), seat->officers.Get(0, datakit::officer::kClan));
    EXPECT_EQ(seat->holdings.Get(kTakayama, datakit::holding::kLord), 0u);
    EXPECT_GE(seat->holdings.Get(kTakayama, datakit::holding::kSoldiers), 1000u) << "the vanguard's garrison";
    EXPECT_EQ(Town(*seat), kRyuzaki);

    // The new year 1580: the council at the hall, his word for the heir; a
    // night at the inn, and the heir is the head of the house.
    const std::optional<SaveTables> end = leg.Play(
        career::ToTheInn() + NightsUntil(career::DateOf(*seat), {20, 0, 0}) + OutOfInn() + PagesUntil("你的意思呢？") +
        "capture hall.png\n" + kYes + ClickOn(choice.row, kAnywhere, 1500) + PastPages() + career::ToTheInn() +
        career::TakeARoom(1) + StayUntilDrawn("第六章", kMessageWindow, 20) + "capture title.png\n" + PastPages());
    ASSERT_TRUE(end);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "hall.png"), "大人，你的意思呢？"));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "title.png"), choice.title));
    EXPECT_EQ(career::StoryValue(*end, kConference), 1u);
    EXPECT_EQ(career::StoryValue(*end, kHeir), choice.heir);
    EXPECT_EQ(end->clans.Get(end->officers.Get(0, datakit::officer::kClan), datakit::clan::kHead), choice.head);
    EXPECT_EQ(end->officers.Get(0, datakit::officer::kSuperior), choice.head == career::kPlayer ? kNone : choice.head);
    EXPECT_EQ(career::RankOf(*end), choice.rank);
    EXPECT_EQ(end->game.Get(0, datakit::game_state::kSubChapter), choice.heir);
    leg.ExpectChapterTurned(*end, 5);
}

TEST(FreeFromTitle, Chapter5Turns) { PlayChapter5(kTheLordsSon); }
// The other way, from the same eve: the grandson, and he heads the house
// for the boy.
TEST(FreeFromTitle, Chapter5TurnsForHisWard) { PlayChapter5(kHisWard); }
// From the castle town, the days to three weeks before `until` at his
// seat, where they cost him nothing and his health keeps: the ride there,
// long rests in his castle, the ride back to the castle town.
void AtHisSeatUntil(Leg& leg, Date until) {
    ASSERT_TRUE(leg.Play(career::ToTheSeat(*leg.World()) + PastPages()));
    ASSERT_EQ(Town(*leg.World()), leg.World()->officers.Get(0, datakit::officer::kResidence)) << "at his seat";
    const int days = int(DaysFrom(career::DateOf(*leg.World()), career::DayAfter(until, -20)));
    ASSERT_GT(days, 0);
    ASSERT_TRUE(leg.Play(career::CastleRestReporting(*leg.World(), days, career::MostRestDays(*leg.World()))));
    const uint32_t seat = Town(*leg.World());
    ASSERT_TRUE(leg.Play(TownButton("出城", 3000) + PastPages() + MarchTo(seat, kRyuzaki) + Enter() + PastPages()));
    ASSERT_EQ(Town(*leg.World()), kRyuzaki);
    ASSERT_TRUE(Earlier(career::DateOf(*leg.World()), until)) << "back before " << story_pace::Text(until);
}

// Chapter 5, "继承人·松弥": out of the inn the young head gives him Echizen;
// the days on the map and a night at the inn of the castle town to the new
// year 1581, which turns the last chapter.
TEST(FreeFromTitle, Chapter6Turns) {
    Leg leg;
    ASSERT_TRUE(leg.World()) << leg.Error();
    const SaveTables start = *leg.World();
    ASSERT_EQ(career::ChapterOf(start), 5u);
    const std::optional<SaveTables> rounds =
        leg.Play(ToTheTown(start) + FirstPage("越前交给你了") + "capture first.png\n" + PastPages());
    ASSERT_TRUE(rounds);
    const std::filesystem::path dir = leg.Session().Dir();
    EXPECT_TRUE(InMessageBox(ReadPng(dir / "first.png"), FamilyOf(start) + "，越前交给你了。我这个家督，"));
    EXPECT_EQ(career::StoryValue(*rounds, kFirstDay), 1u);

    // The year at his seat, the days left to the eve of the new year on the
    // map; in the castle town the last night of 1580 at the inn.
    const Date newYearsEve{20, 11, 29};
    ASSERT_NO_FATAL_FAILURE(AtHisSeatUntil(leg, newYearsEve));
    const std::optional<SaveTables> end =
        leg.Play(OnTheMapUntil(career::DateOf(*leg.World()), newYearsEve) + career::ToTheInn() + career::TakeARoom(1) +
                 StayUntilDrawn("第七章", kMessageWindow, 20) + "capture title.png\n" + PastPages());
    ASSERT_TRUE(end);
    EXPECT_TRUE(InMessageBox(ReadPng(dir / "title.png"), "第七章　天下之路"));
    EXPECT_EQ(career::StoryValue(*end, kLaterYears), 1u);
    EXPECT_EQ(career::RankOf(*end), 7u);
    leg.ExpectChapterTurned(*end, 6);
    EXPECT_GE(end->player.Get(0, datakit::player::kHealth), 150u) << "his health kept up";

    // The last chapter's year: out of the inn the young head asks what he
    // will do; on the map the realm's news; in the castle town again the old
    // lord bids him farewell; on the map to the eve of 1582, and into the inn.
    const std::optional<SaveTables> year =
        leg.Play(OutOfInn() + FirstPage("霞谷家能有今天，全靠你。") + "capture later.png\n" + PastPages() +
                 TownButton("出城", 3000) + FirstPage("诸国都在看霞谷家的动向") + "capture news.png\n" + PastPages() +
                 Click(328, 248) + Enter() + FirstPage("松弥带回来一个浪人") + "capture farewell.png\n" + PastPages());
    ASSERT_TRUE(year);
    EXPECT_TRUE(InMessageBox(ReadPng(dir / "later.png"), "霞谷家能有今天，全靠你。"));
    EXPECT_TRUE(InMessageBox(ReadPng(dir / "farewell.png"), "松弥带回来一个浪人……"));
    EXPECT_TRUE(InMessageBox(ReadPng(dir / "news.png"), "诸国都在看霞谷家的动向。"));
    for (uint32_t v : {kYearsLater, kFarewell, kRealmNews}) EXPECT_EQ(career::StoryValue(*year, v), 1u) << v;
    // The rest of the year at his seat; the days left to the eve on the map,
    // and into the inn.
    ASSERT_NO_FATAL_FAILURE(AtHisSeatUntil(leg, kLastEve));
    const std::optional<SaveTables> eve =
        leg.Play(OnTheMapUntil(career::DateOf(*leg.World()), kLastEve) + career::ToTheInn());
    ASSERT_TRUE(eve);
    EXPECT_GE(eve->player.Get(0, datakit::player::kHealth), 150u) << "his health kept up";
    EXPECT_EQ(story_pace::DayNumber(career::DateOf(*eve)), story_pace::DayNumber(kLastEve));
    EXPECT_EQ(career::ChapterOf(*eve), 6u);
    EXPECT_EQ(career::StoryValue(*eve, kRoadAhead), 0u);
}

// The road ahead, from the last chapter's save on the eve of 1582: the
// night brings the question where his road leads; the way chosen, the next
// night its closing pages under the date, its movie, and the game menu,
// from which the program ends.
struct Way {
    const char* row;
    const char* line;  // of its closing page, after his name
};
constexpr Way kWays[] = {{"以天下为志", "率领霞谷家的大军，"},
                         {"守护霞谷家", "终其一生守护着霞谷家，"},
                         {"归隐山林", "将一切交给后辈，回到山中，"},
                         {"远渡南蛮", "登上南蛮大船，驶向了大海的彼方。"}};

void PlayTheRoadAhead(int k) {
    Leg leg;
    ASSERT_TRUE(leg.World()) << leg.Error();
    const SaveTables eve = *leg.World();
    ASSERT_EQ(career::ChapterOf(eve), 6u);
    ASSERT_EQ(story_pace::DayNumber(career::DateOf(eve)), story_pace::DayNumber(kLastEve));
    const Way& way = kWays[k];
    const std::string name = NameOf(eve);
    const PlayResult run =
        leg.Finish(career::TakeARoom(1) + StayUntilDrawn(way.row, kAnywhere, 20) + "capture road.png\n" +
                   ClickOn(way.row, kAnywhere, 1500) + PastPages() + career::TakeARoom(1) +
                   StayUntilDrawn(name + way.line, kMessageWindow, 20) + "capture way.png\n" +
                   PagesUntil("的故事迎来了终点。") + "capture end.png\n" + "seek 0x0D 3000 60" +
                   WaitText("结束游戏", kAnywhere) + ClickOn("结束游戏", kAnywhere, 1000));
    ASSERT_EQ(run.exitCode, 0) << run.Stops();
    EXPECT_EQ(run.CountOf("message box"), 0) << run.transcript;

    const std::filesystem::path dir = leg.Session().Dir();
    const Rgb road = ReadPng(dir / "road.png"), closing = ReadPng(dir / "way.png");
    for (const Way& other : kWays) EXPECT_TRUE(TextDrawnIn(road, other.row, 0, 0, 640, 480)) << other.row;
    EXPECT_TRUE(InMessageBox(closing, name + way.line));
    for (const Way& other : kWays)
        if (&other != &way) {
            EXPECT_FALSE(InMessageBox(closing, name + other.line)) << other.row;
        }
    EXPECT_TRUE(InMessageBox(ReadPng(dir / "end.png"), "于是，" + name + "的故事迎来了终点。"));
    const std::optional<Date> on = career::DateShownFrom(closing, kLastEve, 2);
    ASSERT_TRUE(on) << "the closing page shows no date of the nights";
    EXPECT_GT(story_pace::DayNumber(*on), story_pace::DayNumber(kLastEve));
    career::PrintEnding(leg.Suite(), k + 1, *on);
}

TEST(FreeFromTitle, Ending1) { PlayTheRoadAhead(0); }
TEST(FreeFromTitle, Ending2) { PlayTheRoadAhead(1); }
TEST(FreeFromTitle, Ending3) { PlayTheRoadAhead(2); }
TEST(FreeFromTitle, Ending4) { PlayTheRoadAhead(3); }

}  // namespace
