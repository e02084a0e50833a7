// The historical career from the title to the turn of chapter 3, each leg
// from the save of the one before: the new game and the foot soldier's
// town work to the first chapter; the fort at the ford and the councils to
// the second; the scouting of 云岛 and the vanguard's siege to the third.
// The days pass as rests at home (the barracks, later his own house), many
// at once while nothing is due; the pages the days bring are read as they
// come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/career/career_chain.h"
#include "tools/datakit/world_gen.h"

namespace {

using namespace free_game;
using career::Leg;
using story_pace::Date;

const std::string kSuite = "HistoricalFromTitle";

// Story values of the first chapters.
constexpr uint32_t kPromoted = 2, kFirstCouncil = 4, kFordLost = 5, kFordFort = 6, kWarOrdered = 9, kSiege = 10,
                   kBeforeWalls = 11;
constexpr uint32_t kHanahara = 101, kUnjima = 159;
constexpr uint32_t kHost = 16, kHead = 2, kElder = 93;
constexpr uint32_t kMissionTownWork = 13, kBuyHorses = 9, kNoMission = 255;

uint32_t MissionKind(const datakit::SaveTables& s) {
    return s.officers.Get(career::kPlayer, datakit::officer::kMissionKind);
}
uint32_t MissionDays(const datakit::SaveTables& s) {
    return s.officers.Get(career::kPlayer, datakit::officer::kMissionDays);
}
uint32_t DutyCountdown(const datakit::SaveTables& s) { return s.game.Get(0, datakit::game_state::kDutyCountdown); }

bool AnyPageWith(const std::vector<Rgb>& pages, const std::string& gbk) { return career::PageWith(pages, gbk) >= 0; }
// The date the status bar of the first page with the text shows, looked
// for over `days` days from `from`.
std::optional<Date> DateOfPageWith(const std::vector<Rgb>& pages, const std::string& gbk, Date from, int days) {
    const int at = career::PageWith(pages, gbk);
    if (at < 0) return std::nullopt;
    return career::DateShownFrom(pages[size_t(at)], from, days);
}
int64_t DaysUntil(Date from, Date to) { return story_pace::DayNumber(to) - story_pace::DayNumber(from); }

using career::HouseRest;
using career::kOutOfTheHouse;
using career::kToTheResidences;
using career::TypedNumber;

// The host's house in the list of the samurai residences, by his name in
// the world of the chain's seed.
std::string HostsHouse() {
    const datakit::ScenarioWorld w = datakit::GenerateScenario(0, career::Seed());
    return w.persons.GetText(kHost, datakit::person::kFamilyName) +
           w.persons.GetText(kHost, datakit::person::kGivenName) + "宅";
}
// The host's house from the list of the samurai residences.
std::string TheHost() { return kToTheResidences + ClickOn(HostsHouse(), kAnywhere, 2000) + kOutOfTheHouse; }

// The barracks of a foot soldier: "要休息吗？", "指定天数", the number pad
// cleared and the nights typed, "确定"; out by the leave mark.
constexpr Where kBarracksPad{0, 90, 240, 160};
std::string BarracksRest(int nights, const std::string& prefix) {
    return kToTheResidences + ClickOn("自宅", kAnywhere, 2000) + AwaitText("要休息吗？", kMessageWindow) +
           Key("0x0D", 1500) + ClickOn("指定天数", kAnywhere, 1500) + ClickOn("归零", kBarracksPad, 300) +
           TypedNumber(nights) + ClickOn("确定", kBarracksPad) + Key("0x0D", 800) +
           career::CapturedEscapes(prefix, 0, 8, 1500) + ClickUntil(44, 30, "旅馆", kTownButtons) + PastTheStoryPages();
}

// A work in the town of the mission, given to the player himself.
std::string TownWork(const std::string& work) { return career::TownWork(work, "苇之助"); }
// The host's: the merchants' work, the first of its rows.
const std::string kTownWork = TownWork("扩建城池");

// The council in the castle: his opinion asked, "军备" and yes; the head's
// list of the missions, "购买军马" (its frame cuts the first character)
// and yes; its closing pages, back in the town. `first`, when given, is
// waited for before the opinion and its page captured as first.png.
constexpr Where kOpinionMenu{80, 128, 70, 60};
constexpr Where kMissionList{100, 60, 420, 140};
std::string CouncilToTheList(const std::string& first = "") {
    std::string s = TownButton("城", 3000);
    if (!first.empty()) s += PagesUntil(first, 40, 1500) + "capture first.png\n";
    return s + "seek 0x0D 1500 40" + WaitText("军备", kOpinionMenu) + ClickOn("军备", kOpinionMenu, 1500) + kYes +
           PagesUntil("你想担任哪一项任务？", 40, 1500) + "capture council.png\n" + Key("0x0D", 800) +
           "wait 1000\ncapture list.png\n";
}
// The council to its end when it hands out no missions: his opinion, the
// pages back in the town.
std::string CouncilAttended(const std::string& first) {
    std::string s = TownButton("城", 3000);
    if (!first.empty()) s += PagesUntil(first, 40, 1500) + "capture first.png\n";
    return s + "seek 0x0D 1500 40" + WaitText("军备", kOpinionMenu) + ClickOn("军备", kOpinionMenu, 1500) + kYes +
           PagesUntil("旅馆", 80, 1500, kTownButtons) + PastTheStoryPages();
}
std::string CouncilTakes(const std::string& row, const std::string& first = "") {
    return CouncilToTheList(first) + ClickOn(row, kMissionList, 1500) + PagesUntil("今日的评定到此为止。", 30, 1500) +
           PagesUntil("旅馆", 20, 1500, kTownButtons) + "capture back.png\n";
}

// The horse market: the keeper's menu, "购买军马", his stock and price, "成交".
constexpr Where kDealMenu{240, 170, 120, 80};
const std::string kHorsesBought =
    TownButton("马市") + Click(320, 420, false, 1000) + ClickUntil(43, 32, "您要做什么？", kMessageWindow) +
    ClickOn("购买军马", {0, 120, 140, 60}, 1500) + PagesUntil("成交", 10, 1500, kDealMenu) +
    ClickOn("成交", kDealMenu, 1500) + PagesUntil("成交！多谢惠顾。", 10, 1500) + Key("0x0D", 1500) +
    Key("0x1B", 1000) + kOutOfTheHouse;

// On the map from the town: "出城"; "指定目标", the page, the mission's
// target in the list, yes to marching; on arrival yes to entering.
constexpr Where kTargetList{150, 136, 300, 200};
constexpr Where kFormationButtons{40, 410, 240, 30};
const std::string kToTheEnemySeat = TownButton("出城", 2500) + ClickOn("指定目标", kAnywhere, 1000) +
                                    Key("0x0D", 1500) + ClickOn("云岛城", kTargetList, 1500) + Key("0x0D", 4000) +
                                    Key("0x0D", 8000);
// "出城", "返回居城", yes, and yes to entering.
const std::string kBackHome = TownButton("出城", 2500) + ClickOn("返回居城", kAnywhere, 1500) + Key("0x0D", 4000) +
                              Key("0x0D", 8000) + PagesUntil("旅馆", 20, 1500, kTownButtons);

// A town work of a council's mission in its target town: in 花原 at once;
// elsewhere over the map to the town, the work there, home again.
std::string WorkIn(const std::string& town, const std::string& work) {
    if (town == "花原城") return TownWork(work);
    return TownButton("出城", 2500) + ClickOn("指定目标", kAnywhere, 1000) + Key("0x0D", 1500) +
           ClickOn(town, kTargetList, 1500) + Key("0x0D", 4000) +
           AwaitText("要进入" + town + "吗？", kMessageWindow, 300000) + "seek 0x0D 3000 5" +
           WaitText("现在就开始工作吗？", kMessageWindow) + TownWork(work) + kBackHome;
}

// The missions the player can do, the best first: the horses bought at
// the market; the order of a town kept by a survey of its land, in 花原
// or in the head's 银川.
struct CouncilMission {
    std::string row, work;
};
// The council's list as the player will see it: a look ahead from slot 0
// through `before` (the days to the council), not saved. The first doable
// mission it offers; none when none.
std::optional<CouncilMission> CouncilOffers(Leg& leg, const std::string& before, const std::string& first) {
    std::error_code ignored;
    std::filesystem::remove(leg.Session().Dir() / "list.png", ignored);
    leg.Session().Run(leg.LoadScript() + before + CouncilToTheList(first));
    const Rgb list = ReadPng(leg.Session().Dir() / "list.png");
    const auto row = [&](const std::string& text, int y) { return TextDrawnIn(list, text, 140, y, 110, 20); };
    const auto target = [&](const std::string& town, int y) { return TextDrawnIn(list, town, 320, y, 100, 20); };
    for (int y = 60; y < 200; y += 20)
        if (row("买军马", y)) return CouncilMission{"买军马", kHorsesBought};
    for (int y = 60; y < 200; y += 20)
        for (const char* town : {"花原城", "银川城"})
            if (row("持治安", y) && target(town, y)) return CouncilMission{"持治安", WorkIn(town, "视察领地")};
    return std::nullopt;
}

// From the title: the game menu's "新游戏", "历史剧本" by its picture, yes;
// "英雄型", yes; in the host's house his greeting, out into the town, where
// the story opens.
const std::string kNewGame = "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n" +
                             ClickOn("新游戏", kAnywhere, 1500) + AwaitText("请选择剧本。", kMessageWindow) +
                             Click(170, 200) + kYes + AwaitText("请选择主角的类型。", kMessageWindow) +
                             ClickOn("英雄型", kAnywhere, 800) + kYes + "wait 2500\ncapture host.png\n" +
                             ClickUntil(88, 20, "旅馆", kTownButtons) + PagesUntil("留城辅佐。", 30, 1500) +
                             "capture opening.png\n" + Key("0x0D", 1500);

// From the title the new game; the host's town work, reported when its days
// are over, until on a report his merit reaches 500 and he is made foot
// captain; at home until the council, where he takes the horses to buy;
// bought at the market; at home until the first chapter turns.
TEST(HistoricalFromTitle, NewGameToChapter1) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_FALSE(leg.World()) << "the first leg starts from the title";

    std::optional<datakit::SaveTables> save = leg.Play(kNewGame + TheHost() + kTownWork);
    ASSERT_TRUE(save);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "host.png"), "初次见面"));
    const uint32_t startMerit = career::MeritOf(*save);
    EXPECT_EQ(save->game.Get(0, datakit::game_state::kMode), 0u);
    EXPECT_EQ(MissionKind(*save), kMissionTownWork);
    // The work is reported on the last day of its term, the day the
    // mission box names; the host gives it again while the report leaves
    // the merit below the 500 of the promotion.
    constexpr uint32_t kReported = 90, kPromotion = 500;
    for (int report = 0; career::RankOf(*save) < 2; ++report) {
        ASSERT_LT(report, 6) << "no promotion after six reports";
        ASSERT_EQ(MissionKind(*save), kMissionTownWork);
        const uint32_t merit = career::MeritOf(*save);
        const std::string again = merit + kReported < kPromotion ? TheHost() + kTownWork : "";
        ASSERT_TRUE(save = leg.Play(BarracksRest(int(MissionDays(*save)) - 1, "night") + "capture due.png\n" +
                                    kToTheResidences + ClickOn(HostsHouse(), kAnywhere, 2000) +
                                    PagesUntil("的功勋增加了90。", 10, 1500) + "capture report.png\n" + kOutOfTheHouse +
                                    again));
        EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "due.png"), "期限截止日", 540, 72, 100, 24))
            << "back on the mission's last day";
        EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "report.png"), "的功勋增加了90。"));
        EXPECT_EQ(career::MeritOf(*save), merit + kReported);
    }
    const Date promoted = career::DateOf(*save);
    EXPECT_GE(career::MeritOf(*save), 500u);
    EXPECT_GT(career::MeritOf(*save), startMerit);
    EXPECT_EQ(save->player.GetText(0, datakit::player::kFamilyName), "\x98\x95\xB4\xE5");  // 槙村
    EXPECT_EQ(career::StoryValue(*save, kPromoted), 1u);
    EXPECT_EQ(MissionKind(*save), kNoMission);
    EXPECT_NE(DutyCountdown(*save), 255u) << "a foot captain attends the councils";

    // At home until the council is near, then to the castle; the horses
    // bought at the market.
    const uint32_t captainMerit = career::MeritOf(*save);
    ASSERT_TRUE(save = leg.Play(HouseRest(0, "rest", 40) + CouncilTakes("买军马") + kHorsesBought));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "council.png"), "你想担任哪一项任务？"));
    EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "back.png"), "购买军马", 540, 50, 100, 30));
    EXPECT_EQ(career::StoryValue(*save, kFirstCouncil), 1u);
    EXPECT_EQ(MissionKind(*save), kBuyHorses);
    EXPECT_GT(career::MeritOf(*save), captainMerit) << "the council's merit";
    EXPECT_GT(save->officers.Get(career::kPlayer, datakit::officer::kMissionResult), 0u) << "horses bought";

    // At home to the chapter's date: the turn, its title on the day.
    const Date from = career::DateOf(*save);
    const story_pace::Chapter& chapter = story_pace::At(0, 1);
    const int days = int(DaysUntil(from, chapter.begins)) + 1;
    ASSERT_GT(days, 1);
    ASSERT_TRUE(save = leg.Play(HouseRest(days, "turn", days / 2 + 30)));
    const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "turn");
    const std::optional<Date> turned = DateOfPageWith(pages, "第二章　墨俣一夜城", from, days);
    ASSERT_TRUE(turned) << "no title page of the chapter on a day of the rest";
    EXPECT_TRUE(AnyPageWith(pages, "在花原城奉公的日子转眼过去。"));
    career::ExpectChapterTurned(kSuite, *save, 1, turned);
    std::printf("timeline %s: rank 2 on %s\n", kSuite.c_str(), story_pace::Text(promoted).c_str());
    EXPECT_EQ(career::RankOf(*save), 2u);
    EXPECT_EQ(save->holdings.Get(kHanahara, datakit::holding::kLord), kHead) << "the head took the castle himself";
    EXPECT_EQ(career::StoryValue(*save, kFordLost), 1u) << "the chapter's opening followed";
}

// From the town: the castle's button; the pages of the audience ended until
// the text, its page captured as NAME.png; out by the leave mark beside the
// lord.
std::string AtTheCastle(const std::string& text, const std::string& name) {
    return TownButton("城", 3000) + PagesUntil(text, 30, 1500) + "capture " + name + ".png\n" + kOutOfTheHouse;
}

// The days to the turn into `chapter`: at home, many at once; each council
// attended when it is near, a doable mission it offers taken, done and
// reported. The turn's day is read from the title page of the rest it fell
// in, `story` among that rest's pages too. Below `promotedTo` the first
// council's page `promotion` is waited for and shown. The last rest ends
// the day after the chapter's date, or with `onTheDate` on it, the
// chapter's opening still to come.
void CouncilsUntil(Leg& leg, std::optional<datakit::SaveTables>& save, uint32_t chapter, const std::string& title,
                   const std::string& story, std::optional<Date>& turned, uint32_t promotedTo = 0,
                   const std::string& promotion = "", bool onTheDate = false) {
    const story_pace::Chapter& c = story_pace::At(0, chapter);
    for (int step = 0; career::ChapterOf(*save) < chapter; ++step) {
        ASSERT_LT(step, 20);
        const Date from = career::DateOf(*save);
        const int days = int(DaysUntil(from, c.begins)) + (onTheDate ? 0 : 1);
        ASSERT_GT(days, 0) << "chapter " << chapter << " did not turn on its date";
        if (DutyCountdown(*save) <= 5 || int(DutyCountdown(*save)) - 5 < days) {
            // At home until the council is near, the council, the mission's
            // work and its report at the castle.
            const std::string toCouncil = DutyCountdown(*save) > 5 ? HouseRest(0, "rest", 40) : "";
            const std::string first = career::RankOf(*save) < promotedTo ? promotion : "";
            const std::optional<CouncilMission> mission = CouncilOffers(leg, toCouncil, first);
            if (!mission) {
                // A council that hands out no missions (it sends an army to
                // war instead): his opinion given, its pages to the town.
                ASSERT_FALSE(std::filesystem::exists(leg.Session().Dir() / "list.png"))
                    << "no doable mission at the council after " << story_pace::Text(from);
                ASSERT_TRUE(save = leg.Play(toCouncil + CouncilAttended(first)));
                EXPECT_EQ(MissionKind(*save), kNoMission);
                continue;
            }
            const uint32_t merit = career::MeritOf(*save);
            ASSERT_TRUE(save = leg.Play(toCouncil + CouncilTakes(mission->row, first) + mission->work +
                                        TownButton("城", 3000) + PagesUntil("功勋", 30, 1500) + "capture report.png\n" +
                                        kOutOfTheHouse));
            if (!first.empty()) {
                EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "first.png"), first));
            }
            EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "report.png"), "功勋"));
            EXPECT_EQ(MissionKind(*save), kNoMission) << "the mission reported";
            EXPECT_GT(career::MeritOf(*save), merit);
            continue;
        }
        const int block = std::min(days, 100);
        ASSERT_TRUE(save = leg.Play(HouseRest(block, "turn", block / 2 + 30)));
        if (career::ChapterOf(*save) < chapter) continue;
        const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "turn");
        turned = DateOfPageWith(pages, title, from, block);
        ASSERT_TRUE(turned) << "no title page of the chapter on a day of the rest";
        EXPECT_TRUE(AnyPageWith(pages, story));
    }
}

// Chapter 1: at the castle he reports the horses; asked again, he takes on
// the fort at the ford, at home until its night, and is rewarded for it;
// the councils on their days, the horses of their missions bought and
// reported, until the second chapter turns.
TEST(HistoricalFromTitle, Chapter1ToChapter2) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    std::optional<datakit::SaveTables> save = leg.World();
    ASSERT_EQ(career::ChapterOf(*save), 1u);

    // The horses reported, the fort taken on at the next audience.
    const uint32_t horsesMerit = career::MeritOf(*save);
    ASSERT_TRUE(save = leg.Play(AtTheCastle("功勋", "horses") + AtTheCastle("接到了差事「墨俣筑城」。", "fort")));
    // The merit of the report, in the words of how well the horses were bought.
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "horses.png"), "功勋"));
    EXPECT_GT(career::MeritOf(*save), horsesMerit);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "fort.png"), "接到了差事「墨俣筑城」。"));
    EXPECT_EQ(MissionKind(*save), 0u);
    EXPECT_EQ(career::StoryValue(*save, kFordFort), 1u);
    const uint32_t fortMerit = career::MeritOf(*save);
    const uint32_t defence = save->holdings.Get(kHanahara, datakit::holding::kDefence);
    // At home until the night the fort rises; the reward at the castle.
    const uint32_t money = career::MoneyOf(*save);
    ASSERT_TRUE(
        save = leg.Play(HouseRest(int(MissionDays(*save)) + 1, "night", 20) + AtTheCastle("得到赏金30贯。", "reward")));
    EXPECT_TRUE(AnyPageWith(career::CapturedPages(leg.Session().Dir(), "night"), "的功勋增加了500。"));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "reward.png"), "得到赏金30贯。"));
    EXPECT_EQ(career::MeritOf(*save), fortMerit + 500);
    EXPECT_EQ(save->holdings.Get(kHanahara, datakit::holding::kDefence), defence + 20);
    EXPECT_EQ(career::MoneyOf(*save), money + 300);
    EXPECT_EQ(career::StoryValue(*save, kFordFort), 3u);

    // The councils until the chapter's date, his promotion at the first.
    std::optional<Date> turned;
    ASSERT_NO_FATAL_FAILURE(
        CouncilsUntil(leg, save, 2, "第三章　攻击美浓", "墨俣城寨扼住了渡口。", turned, 3, "升为步兵大将。"));
    career::ExpectChapterTurned(kSuite, *save, 2, turned);
    EXPECT_EQ(career::RankOf(*save), 3u) << "步兵大将 by a council";
    EXPECT_GE(career::MeritOf(*save), 1000u);
    EXPECT_EQ(career::StoryValue(*save, kWarOrdered), 1u) << "the chapter's opening followed";
    EXPECT_EQ(save->officers.Get(career::kPlayer, datakit::officer::kSuperior), kElder)
        << "胜村 takes him under his command";
}

// Chapter 2: at the castle the head sends him to scout 云岛; over the map
// to its town and home again; the head gives him the vanguard, which he
// leads to 云岛's walls; the siege's days, each day's first choice, until
// it is decided; the sortie or the castle taken; at home until the third
// chapter turns.
TEST(HistoricalFromTitle, Chapter3Turns) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    std::optional<datakit::SaveTables> save = leg.World();
    ASSERT_EQ(career::ChapterOf(*save), 2u);

    // The scouting ordered; over the map to 云岛's town and home again.
    ASSERT_TRUE(save = leg.Play(AtTheCastle("接到了差事「侦察敌城」：云岛城。", "scout") + kToTheEnemySeat +
                                PagesUntil("这个町的情形大致都看清楚了。", 20, 1500) + "capture scouted.png\n" +
                                Key("0x0D", 1500) + kBackHome));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "scout.png"), "接到了差事「侦察敌城」：云岛城。"));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "scouted.png"), "这个町的情形大致都看清楚了。"));
    EXPECT_EQ(MissionKind(*save), 4u);
    EXPECT_EQ(career::StoryValue(*save, kSiege), 1u);
    EXPECT_EQ(save->game.Get(0, datakit::game_state::kCurrentTown), kHanahara);
    // The head gives him the vanguard; on the map he leads it to 云岛.
    const uint32_t homeSoldiers = save->holdings.Get(kHanahara, datakit::holding::kSoldiers);
    const uint32_t enemySoldiers = save->holdings.Get(kUnjima, datakit::holding::kSoldiers);
    const uint32_t merit = career::MeritOf(*save);
    std::string p = TownButton("城", 3000) + PagesUntil("你带回的消息很有用。", 20, 1500) + "capture vanguard.png\n" +
                    PagesUntil("发起攻城吧。", 10, 2000) + "capture march.png\n" + Key("0x0D", 3000) +
                    ClickOn("指定目标", kAnywhere, 1000) + Key("0x0D", 1500) + ClickOn("云岛城", kTargetList, 1500) +
                    Key("0x0D", 8000) + PagesUntil("前方就是云岛城。", 20, 2000) + "capture gate.png\n" +
                    "seek 0x0D 2000 10" + WaitText("确定编组", kFormationButtons) +
                    ClickOn("确定编组", kFormationButtons, 1500) + PagesUntil("以这样的编组出阵，可以吗？", 5, 1500) +
                    "capture units.png\n" + Key("0x0D", 3000) + PagesUntil("云岛城的城墙就在眼前。", 20, 3000) +
                    "capture walls.png\n";
    // The siege's days, each page ended and each day's choice its first row.
    p += "seek 0x0D 800 60" + WaitText("远藤军团", kAnywhere) + "capture siege.png\n" +
         PagesUntil("云岛城久攻不下。", 400, 800) + "capture sortie.png\n" + PagesUntil("为家老。", 20, 1500) +
         "capture elder.png\n" + Key("0x0D", 1500);
    // Home from the map.
    p += ClickOn("返回居城", kAnywhere, 1500) + Key("0x0D", 4000) + Key("0x0D", 8000) +
         PagesUntil("旅馆", 20, 1500, kTownButtons);
    ASSERT_TRUE(save = leg.Play(p));
    const auto shows = [&](const std::string& name, const std::string& text) {
        EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / (name + ".png")), text)) << name;
    };
    shows("vanguard", "你带回的消息很有用。");
    shows("walls", "云岛城的城墙就在眼前。");
    EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "siege.png"), "高木军团", 0, 320, 160, 30));
    shows("sortie", "云岛城久攻不下。");
    shows("elder", "为家老。");
    EXPECT_EQ(career::StoryValue(*save, kBeforeWalls), 1u);
    EXPECT_EQ(career::StoryValue(*save, kSiege), 3u);
    EXPECT_EQ(MissionKind(*save), kNoMission) << "the order to take the castle settled";
    EXPECT_EQ(career::RankOf(*save), 5u);
    EXPECT_NE(save->persons.Get(kElder, datakit::person::kStatus) & 0x40, 0u) << "胜村 fell in the sortie";
    EXPECT_EQ(save->officers.Get(career::kPlayer, datakit::officer::kSuperior), kHead);
    EXPECT_EQ(save->holdings.Get(kUnjima, datakit::holding::kOwner), 38u) << "云岛 held by its house";
    EXPECT_LT(save->holdings.Get(kUnjima, datakit::holding::kSoldiers), enemySoldiers) << "the siege cost the garrison";
    EXPECT_LE(save->holdings.Get(kHanahara, datakit::holding::kSoldiers) + 1000, homeSoldiers + 1000);
    EXPECT_GE(career::MeritOf(*save), merit);

    EXPECT_EQ(save->game.Get(0, datakit::game_state::kCurrentTown), kHanahara);
    // At home until the chapter's date, its figures read there; the next
    // nights the head gives him 花原 and 景定 comes to serve him.
    std::optional<Date> turned;
    ASSERT_NO_FATAL_FAILURE(CouncilsUntil(leg, save, 3, "第四章　天下布武", "的墓前，香火不断。", turned, 0, "", true));
    career::ExpectChapterTurned(kSuite, *save, 3, turned);
    ASSERT_TRUE(save = leg.Play(HouseRest(2, "opening", 30)));
    const std::vector<Rgb> opening = career::CapturedPages(leg.Session().Dir(), "opening");
    EXPECT_TRUE(AnyPageWith(opening, "入主本丸。"));
    EXPECT_TRUE(AnyPageWith(opening, "愿为您效犬马之劳。"));
    EXPECT_EQ(save->holdings.Get(kHanahara, datakit::holding::kLord), career::kPlayer);
}

}  // namespace
