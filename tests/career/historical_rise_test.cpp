// The historical career from the title to the turn of chapter 3, each leg
// from the save of the one before: the new game and the foot soldier's
// town work to the first chapter; the fort at the ford and the councils to
// the second; the scouting of 云岛 and the vanguard's siege to the third.
// The days pass as rests at home (the barracks, later his own house), many
// at once while nothing is due; the pages the days bring are read as they
// come.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/career/career_chain.h"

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
uint32_t StoryValue(const datakit::SaveTables& s, uint32_t value) {
    return s.game.GetByte(0, datakit::game_state::kStoryValues, value / 4) >> (value % 4 * 2) & 3;
}

// The pages a session captured as PREFIXnnn.png, in order.
std::vector<Rgb> CapturedPages(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<Rgb> pages;
    char name[16];
    for (int i = 0;; ++i) {
        std::snprintf(name, sizeof name, "%03d", i);
        const std::filesystem::path path = dir / (prefix + name + ".png");
        if (!std::filesystem::exists(path)) break;
        pages.push_back(ReadPng(path));
    }
    return pages;
}
bool AnyPageWith(const std::vector<Rgb>& pages, const std::string& gbk) {
    for (const Rgb& page : pages)
        if (InMessageBox(page, gbk)) return true;
    return false;
}
// The date the status bar of the first page with the text shows ("年",
// "月" and "日" belong to its picture; a one-digit month or day stands
// after a blank), looked for over `days` days from `from`.
std::optional<Date> DateOfPageWith(const std::vector<Rgb>& pages, const std::string& gbk, Date from, int days) {
    for (const Rgb& page : pages) {
        if (!InMessageBox(page, gbk)) continue;
        for (int64_t n = story_pace::DayNumber(from); n <= story_pace::DayNumber(from) + days; ++n) {
            const Date d{uint32_t(n / 360), uint32_t(n / 30 % 12), uint32_t(n % 30)};
            char text[32];
            std::snprintf(text, sizeof text, "%u\xA1\x40%2u\xA1\x40%2u", 1560 + d.year, d.month + 1, d.day + 1);
            if (TextDrawnIn(page, text, 352, 0, 200, 24)) return d;
        }
        return std::nullopt;
    }
    return std::nullopt;
}
int64_t DaysUntil(Date from, Date to) { return story_pace::DayNumber(to) - story_pace::DayNumber(from); }

// Each page captured as PREFIXnnn.png and ended by Escape, `pages` times:
// while days pass a key between the pages asks whether to stop, and Escape
// answers no; the Escapes left over fall on the quiet room.
std::string CapturedEscapes(const std::string& prefix, int pages, const char* key = "0x1B") {
    std::string s;
    char name[16];
    for (int i = 0; i < pages; ++i) {
        std::snprintf(name, sizeof name, "%03d", i);
        s += "wait 1500\ncapture " + prefix + name + ".png\nkey " + key + "\n";
    }
    return s;
}
std::string TypedNumber(int n) {
    std::string s;
    for (const char digit : std::to_string(n)) s += "key " + std::to_string(int(digit)) + "\nwait 200\n";
    return s;
}

const std::string kToTheResidences = TownButton("武家宅邸");
// Out of a house by the leave mark beside its master until the town's
// buttons are back, and past the pages the town shows on the way in.
const std::string kOutOfTheHouse = ClickUntil(88, 20, "旅馆", kTownButtons) + PastTheStoryPages();
// The host's house from the list of the samurai residences.
const std::string kTheHost = kToTheResidences + ClickOn("高木景定宅", kAnywhere, 2000) + kOutOfTheHouse;

// The barracks of a foot soldier: "要休息吗？", "指定天数", the number pad
// cleared and the nights typed, "确定"; out by the leave mark.
constexpr Where kBarracksPad{0, 90, 240, 160};
std::string BarracksRest(int nights, const std::string& prefix) {
    return kToTheResidences + ClickOn("自宅", kAnywhere, 2000) + AwaitText("要休息吗？", kMessageWindow) +
           Key("0x0D", 1500) + ClickOn("指定天数", kAnywhere, 1500) + ClickOn("归零", kBarracksPad, 300) +
           TypedNumber(nights) + ClickOn("确定", kBarracksPad) + Key("0x0D", 800) + CapturedEscapes(prefix, 8) +
           ClickUntil(44, 30, "旅馆", kTownButtons) + PastTheStoryPages();
}

// His own house: the wife's face clicked for her menu, "休息", yes; then
// "到会议开始为止" (days 0) or "指定天数" and the days typed; the days'
// pages captured; out by the leave mark.
std::string HouseRest(int days, const std::string& prefix, int pages) {
    std::string s = kToTheResidences + ClickOn("自宅", kAnywhere, 2000) +
                    ClickUntil(43, 32, "休息", kAnywhere, 10, 1500) + ClickOn("休息", kAnywhere, 1500) +
                    Key("0x0D", 1500);
    if (days == 0)
        s += ClickOn("到会议开始为止", kAnywhere, 1500) + Key("0x0D", 1500);
    else
        s += ClickOn("指定天数", kAnywhere, 1500) + "seek 0x0D 1500 5" + WaitText("归零", kAnywhere) +
             ClickOn("归零", kAnywhere, 300) + TypedNumber(days) + ClickOn("确定", kAnywhere) + Key("0x0D", 800);
    return s + CapturedEscapes(prefix, pages) + kOutOfTheHouse;
}

// A work in the town of the mission: yes to working now, the work's row
// given to the player himself, "决", yes to the budget left; its days run,
// to his "好，回去向主公报告吧。".
std::string TownWork(const std::string& work) {
    return AwaitText("现在就开始工作吗？", kMessageWindow) + Key("0x0D", 1500) + ClickOn(work, kAnywhere, 1500) +
           ClickOn("苇之助", {20, 330, 200, 40}, 1500) + ClickOn("决", {440, 200, 120, 90}, 1500) + Key("0x0D", 3000) +
           "seek 0x0D 20000 60" + WaitText("回去向主公报告吧。", kMessageWindow) + Key("0x0D", 1500);
}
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

// The missions the player can do from 花原, the best first, with the work
// that does each: the horses at the market, the town's order by a survey
// of the land.
struct CouncilMission {
    const char* row;
    std::string work;
};
const CouncilMission kDoable[] = {{"买军马", kHorsesBought}, {"持治安", TownWork("视察领地")}};

// The council's list as the player will see it: a look ahead from slot 0,
// not saved. The first doable mission it offers; null when none.
const CouncilMission* CouncilOffers(Leg& leg, const std::string& first) {
    leg.Session().Run(leg.LoadScript() + CouncilToTheList(first));
    const Rgb list = ReadPng(leg.Session().Dir() / "list.png");
    for (const CouncilMission& m : kDoable)
        if (TextDrawnIn(list, m.row, kMissionList.x, kMissionList.y, kMissionList.width, kMissionList.height))
            return &m;
    return nullptr;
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

    std::optional<datakit::SaveTables> save = leg.Play(kNewGame + kTheHost + kTownWork);
    ASSERT_TRUE(save);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "host.png"), "初次见面"));
    const uint32_t startMerit = career::MeritOf(*save);
    EXPECT_EQ(save->game.Get(0, datakit::game_state::kMode), 0u);
    EXPECT_EQ(MissionKind(*save), kMissionTownWork);
    // The work is reported when its days are over; the host gives it again.
    for (int report = 0; career::RankOf(*save) < 2; ++report) {
        ASSERT_LT(report, 6) << "no promotion after six reports";
        if (report > 0) ASSERT_TRUE(save = leg.Play(kTheHost + kTownWork));
        ASSERT_EQ(MissionKind(*save), kMissionTownWork);
        ASSERT_TRUE(save = leg.Play(BarracksRest(int(MissionDays(*save)), "night")));
        const uint32_t merit = career::MeritOf(*save);
        ASSERT_TRUE(save =
                        leg.Play(kToTheResidences + ClickOn("高木景定宅", kAnywhere, 2000) +
                                 PagesUntil("的功勋增加了90。", 10, 1500) + "capture report.png\n" + kOutOfTheHouse));
        EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "report.png"), "的功勋增加了90。"));
        EXPECT_EQ(career::MeritOf(*save), merit + 90);
    }
    const Date promoted = career::DateOf(*save);
    EXPECT_GE(career::MeritOf(*save), 500u);
    EXPECT_GT(career::MeritOf(*save), startMerit);
    EXPECT_EQ(save->player.GetText(0, datakit::player::kFamilyName), "\x98\x95\xB4\xE5");  // 槙村
    EXPECT_EQ(StoryValue(*save, kPromoted), 1u);
    EXPECT_EQ(MissionKind(*save), kNoMission);
    EXPECT_NE(DutyCountdown(*save), 255u) << "a foot captain attends the councils";

    // At home until the council is near, then to the castle.
    ASSERT_TRUE(save = leg.Play(HouseRest(0, "rest", 40)));
    EXPECT_LE(DutyCountdown(*save), 5u);
    const uint32_t captainMerit = career::MeritOf(*save);
    ASSERT_TRUE(save = leg.Play(CouncilTakes("买军马")));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "council.png"), "你想担任哪一项任务？"));
    EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "back.png"), "购买军马", 540, 50, 100, 30));
    EXPECT_EQ(StoryValue(*save, kFirstCouncil), 1u);
    EXPECT_EQ(MissionKind(*save), kBuyHorses);
    EXPECT_GT(career::MeritOf(*save), captainMerit) << "the council's merit";
    ASSERT_TRUE(save = leg.Play(kHorsesBought));
    EXPECT_GT(save->officers.Get(career::kPlayer, datakit::officer::kMissionResult), 0u) << "horses bought";

    // At home to the chapter's date: the turn, its title on the day.
    const Date from = career::DateOf(*save);
    const story_pace::Chapter& chapter = story_pace::kHistorical[0];
    const int days = int(DaysUntil(from, chapter.begins)) + 1;
    ASSERT_GT(days, 1);
    ASSERT_TRUE(save = leg.Play(HouseRest(days, "turn", days / 2 + 30)));
    const std::vector<Rgb> pages = CapturedPages(leg.Session().Dir(), "turn");
    const std::optional<Date> turned = DateOfPageWith(pages, "第二章　墨俣一夜城", from, days);
    ASSERT_TRUE(turned) << "no title page of the chapter on a day of the rest";
    EXPECT_TRUE(AnyPageWith(pages, "在花原城奉公的日子转眼过去。"));
    career::ExpectChapterTurned(kSuite, *save, 1, turned);
    std::printf("timeline %s: rank 2 on %s\n", kSuite.c_str(), story_pace::Text(promoted).c_str());
    EXPECT_EQ(career::RankOf(*save), 2u);
    EXPECT_EQ(save->holdings.Get(kHanahara, datakit::holding::kLord), kHead) << "the head took the castle himself";
    EXPECT_EQ(StoryValue(*save, kFordLost), 1u) << "the chapter's opening followed";
}

// From the town: the castle's button; the pages of the audience ended until
// the text, its page captured as NAME.png; out by the leave mark beside the
// lord.
std::string AtTheCastle(const std::string& text, const std::string& name) {
    return TownButton("城", 3000) + PagesUntil(text, 30, 1500) + "capture " + name + ".png\n" + kOutOfTheHouse;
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
    const auto shot = [&](const std::string& name) { return ReadPng(leg.Session().Dir() / (name + ".png")); };

    const uint32_t horsesMerit = career::MeritOf(*save);
    ASSERT_TRUE(save = leg.Play(AtTheCastle("你的功勋上升了", "horses")));
    EXPECT_EQ(MissionKind(*save), kNoMission) << "the horses reported";
    EXPECT_GT(career::MeritOf(*save), horsesMerit);

    ASSERT_TRUE(save = leg.Play(AtTheCastle("接到了差事「墨俣筑城」。", "fort")));
    EXPECT_EQ(MissionKind(*save), 0u);
    EXPECT_EQ(StoryValue(*save, kFordFort), 1u);
    const uint32_t fortMerit = career::MeritOf(*save);
    const uint32_t defence = save->holdings.Get(kHanahara, datakit::holding::kDefence);
    ASSERT_TRUE(save = leg.Play(HouseRest(int(MissionDays(*save)) + 1, "night", 20)));
    EXPECT_TRUE(AnyPageWith(CapturedPages(leg.Session().Dir(), "night"), "的功勋增加了500。"));
    EXPECT_EQ(career::MeritOf(*save), fortMerit + 500);
    EXPECT_EQ(save->holdings.Get(kHanahara, datakit::holding::kDefence), defence + 20);
    EXPECT_EQ(StoryValue(*save, kFordFort), 2u);
    const uint32_t money = career::MoneyOf(*save);
    ASSERT_TRUE(save = leg.Play(AtTheCastle("得到赏金30贯。", "reward")));
    EXPECT_EQ(career::MoneyOf(*save), money + 300);
    EXPECT_EQ(StoryValue(*save, kFordFort), 3u);

    // The councils until the chapter's date: at home until each is near;
    // there the horses taken on, bought at the market and reported.
    const story_pace::Chapter& chapter = story_pace::kHistorical[1];
    std::optional<Date> turned;
    for (int council = 0; career::ChapterOf(*save) < 2; ++council) {
        ASSERT_LT(council, 6);
        const Date from = career::DateOf(*save);
        const int days = int(DaysUntil(from, chapter.begins)) + 1;
        ASSERT_GT(days, 0) << "the chapter did not turn on its date";
        if (DutyCountdown(*save) > 5 && int(DutyCountdown(*save)) - 5 < days) {
            ASSERT_TRUE(save = leg.Play(HouseRest(0, "rest", 40)));
            ASSERT_LE(DutyCountdown(*save), 5u);
        }
        if (DutyCountdown(*save) <= 5) {
            const uint32_t rank = career::RankOf(*save);
            const std::string first = rank < 3 ? "升为步兵大将。" : "";
            const CouncilMission* mission = CouncilOffers(leg, first);
            ASSERT_TRUE(mission) << "no doable mission at the council of " << story_pace::Text(from);
            ASSERT_TRUE(save = leg.Play(CouncilTakes(mission->row, first) + mission->work));
            if (rank < 3) EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "first.png"), "升为步兵大将。"));
            EXPECT_NE(MissionKind(*save), kNoMission);
            const uint32_t merit = career::MeritOf(*save);
            ASSERT_TRUE(save =
                            leg.Play(TownButton("城", 3000) + CapturedEscapes("report", 16, "0x0D") + kOutOfTheHouse));
            EXPECT_TRUE(AnyPageWith(CapturedPages(leg.Session().Dir(), "report"), "功勋"));
            EXPECT_EQ(MissionKind(*save), kNoMission);
            EXPECT_GT(career::MeritOf(*save), merit);
            continue;
        }
        ASSERT_TRUE(save = leg.Play(HouseRest(days, "turn", days / 2 + 30)));
        const std::vector<Rgb> pages = CapturedPages(leg.Session().Dir(), "turn");
        turned = DateOfPageWith(pages, "第三章　攻击美浓", from, days);
        ASSERT_TRUE(turned) << "no title page of the chapter on a day of the rest";
        EXPECT_TRUE(AnyPageWith(pages, "墨俣城寨扼住了渡口。"));
    }
    career::ExpectChapterTurned(kSuite, *save, 2, turned);
    EXPECT_EQ(career::RankOf(*save), 3u) << "步兵大将 by a council";
    EXPECT_GE(career::MeritOf(*save), 1000u);
    EXPECT_EQ(StoryValue(*save, kWarOrdered), 1u) << "the chapter's opening followed";
    EXPECT_EQ(save->officers.Get(career::kPlayer, datakit::officer::kSuperior), kElder)
        << "胜村 takes him under his command";
}

}  // namespace
