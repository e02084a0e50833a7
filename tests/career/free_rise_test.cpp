// The free career from the title to the turn of the fourth chapter, each leg
// from the save of the one before: the new game with a name of the player's
// own typed in, the fight in the castle town and the service it wins, the
// first morning in service; the border patrol and the night raid at 雪津
// that make the foot soldier a foot general, the months at home until the
// road north; the scouting of 鹰山, its report, the vanguard he leads from
// 雪津 and the new year that pacifies 越前.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "tests/career/career_chain.h"
#include "tools/datakit/country.h"
#include "tools/datakit/world_gen.h"

namespace {

using namespace free_game;
using career::Leg;
using story_pace::Date;

const std::string kSuite = "FreeFromTitle";

// The name the player types, full-width as the name entry asks.
const char8_t kFamily[] = u8"风间", kGiven[] = u8"隼人";

constexpr uint32_t kRyuzaki = 96, kYukitsu = 44, kRyuoka = 40, kTakayama = 39, kToradani = 41;
constexpr uint32_t kLord = 3, kHouse = 17;
// Story values.
constexpr uint32_t kTemple = 70, kService = 40, kHouseMet = 50, kYukitsuSeen = 52, kBorderRaid = 55, kScouting = 60,
                   kVanguard = 62, kWallsSpeech = 63;
constexpr uint32_t kHeir = 199, kElder = 62;  // 松弥, 宗继
constexpr uint32_t kScoutMission = 4, kBuyHorses = 9, kTownWork = 13, kTakeCastle = 29, kNoMission = 255;
constexpr uint32_t kRankFootSoldier = 1, kRankFootGeneral = 3, kRankSamuraiGeneral = 4;

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
std::string Gbk(const char8_t* s) { return platform::detail::Utf8ToGbk(Utf8(s)); }

std::string NameOf(const datakit::TableImage& t, const datakit::Field& f) {
    std::string s;
    for (uint32_t i = 0; i < f.size && t.GetByte(0, f, i) != 0; ++i) s += char(t.GetByte(0, f, i));
    return s;
}
uint32_t TownOf(const datakit::SaveTables& s) { return s.game.Get(0, datakit::game_state::kCurrentTown); }
uint32_t SceneOf(const datakit::SaveTables& s) { return s.game.Get(0, datakit::game_state::kScene); }

// The cell of a holding on the map, when the map is centred on `from`'s
// cell (as it is when the player has just left it).
std::string ClickTownFrom(uint32_t from, uint32_t to) {
    const datakit::Country& c = career::Country();
    const int dx = c.holding_x[to] - c.holding_x[from], dy = c.holding_y[to] - c.holding_y[from];
    return Click(328 + 16 * dx, 248 + 16 * dy);
}
// Out of the town by "出城", to the town at `to`, the question of its days
// yes, the march (the pages the days bring on the road ended), "要进入…吗？" yes.
std::string MarchTo(uint32_t from, uint32_t to) {
    return TownButton("出城", 3000) + PastTheStoryPages() + ClickTownFrom(from, to) +
           AwaitText("需要", kMessageWindow, 10000) + kYes + PagesUntil("要进入", 80, 1500) + "wait 1500\n" + kYes;
}
// The same, and into the town, its buttons drawn.
std::string RideTo(uint32_t from, uint32_t to) { return MarchTo(from, to) + AwaitText("旅馆", kTownButtons, 20000); }

// Home in the castle town, where he lodges for nothing: "武家宅邸", "自宅";
// past the greeting's pages to the question whether to rest (a foot
// soldier, who has no wife, asks himself; a higher rank asks his wife, her
// face clicked for her menu, "休息"), yes, "指定天数" (the wife's pages
// before the number pad), the days typed, "确定"; the days' pages captured
// and ended by Escape (which answers no when the rest asks whether to
// stop); out by the leave mark.
std::string HomeRest(uint32_t rank, int days, const std::string& prefix, int pages) {
    std::string s = TownButton("武家宅邸") + ClickOn("自宅", kAnywhere, 2000);
    if (rank <= 1)
        s += AwaitText("要休息吗？", kMessageWindow) + Key("0x0D", 1500);
    else
        s += ClickUntil(43, 32, "休息", kAnywhere, 10, 1500) + ClickOn("休息", kAnywhere, 1500) + Key("0x0D", 1500);
    s += ClickOn("指定天数", kAnywhere, 1500);
    if (rank > 1) s += AwaitText("要休息几天呢？", kMessageWindow) + PagesUntil("归零", 6, 1500, kAnywhere);
    s += ClickOn("归零", kAnywhere, 300);
    for (const char digit : std::to_string(days)) s += "key " + std::to_string(int(digit)) + "\nwait 200\n";
    s += ClickOn("确定", kAnywhere) + Key("0x0D", 800);
    // The leave mark stands beside the wife's face when she is there.
    const int leaveX = rank <= 1 ? 44 : 88, leaveY = rank <= 1 ? 30 : 20;
    return s + career::CapturedEscapes(prefix, 0, pages, 1500) + ClickUntil(leaveX, leaveY, "旅馆", kTownButtons) +
           PastTheStoryPages();
}

// The quarter's council at the castle: its pages to the lord's question
// which mission he takes, the row of the mission (its first character cut
// by the list's frame), the pages back to the town.
constexpr Where kMissionList{100, 60, 420, 140};
constexpr Where kMapButtons{0, 0, 120, 72};  // the map's commands at its top left
std::string CouncilMission(const std::string& row) {
    return TownButton("城", 3000) + PagesUntil("你想担任哪一项任务？", 30, 1500) + Key("0x0D", 1000) +
           ClickOn(row, kMissionList, 1500) + PagesUntil("旅馆", 30, 1500, kTownButtons);
}
// The horses of the council's mission bought at the town's horse market: the
// keeper's menu, "购买军马", past his offer to "成交", out again.
constexpr Where kHaggleMenu{240, 170, 120, 80};
const std::string kHorsesBought =
    TownButton("马市") + Click(320, 420, false, 1000) + ClickUntil(43, 32, "您要做什么？", kMessageWindow) +
    ClickOn("购买军马", {0, 120, 140, 60}, 1500) + PagesUntil("成交", 10, 1500, kHaggleMenu) +
    ClickOn("成交", kHaggleMenu, 1500) + PagesUntil("成交！多谢惠顾。", 10, 1500) + Key("0x0D", 1500) +
    Key("0x1B", 1000) + ClickUntil(88, 20, "旅馆", kTownButtons);
// The mission reported at the castle: the lord's question, yes, his pages
// ended by the leave mark's clicks until the town is back.
const std::string kReported = TownButton("城", 3000) + PagesUntil("任务完成了吗？", 20, 1500) + Key("0x0D", 1500) +
                              BackToTown(88, 20) + PastTheStoryPages();

uint32_t DutyCountdown(const datakit::SaveTables& s) { return s.game.Get(0, datakit::game_state::kDutyCountdown); }

// A diligent career's days at home until the chapter turns (its title on a
// page), at most `most` days: rests to the day after the chapter's date or
// as long as the house allows (five days before the quarter's council); when
// the council is near, the council, its mission of horses bought and
// reported. The world after the turn and the day the title was shown.
struct Turn {
    datakit::SaveTables save;
    Date on;
};
std::optional<Turn> DutiesUntilChapter(Leg& leg, uint32_t chapter, const std::string& title, int most) {
    const int64_t last = story_pace::DayNumber(career::DateOf(*leg.World())) + most;
    while (leg.World() && story_pace::DayNumber(career::DateOf(*leg.World())) < last) {
        const Date from = career::DateOf(*leg.World());
        if (career::RankOf(*leg.World()) >= 2 && DutyCountdown(*leg.World()) <= 5) {
            if (!leg.Play(CouncilMission("买军马"))) return std::nullopt;
            EXPECT_EQ(leg.World()->officers.Get(0, datakit::officer::kMissionKind), kBuyHorses);
            if (!leg.Play(kHorsesBought) || !leg.Play(kReported)) return std::nullopt;
            EXPECT_EQ(leg.World()->officers.Get(0, datakit::officer::kMissionKind), kNoMission) << "reported";
            continue;
        }
        // To the day after the chapter's date, or as long as the council allows.
        const int64_t due = story_pace::DayNumber(story_pace::At(1, chapter).begins) + 1;
        const int64_t toDue = due - story_pace::DayNumber(from);
        const int64_t allowed = career::RankOf(*leg.World()) >= 2 ? int64_t(DutyCountdown(*leg.World())) - 5 : 30;
        const int days = int(std::max<int64_t>(1, std::min(toDue, allowed)));
        const std::optional<datakit::SaveTables> save =
            leg.Play(HomeRest(career::RankOf(*leg.World()), days, "rest", days / 2 + 20));
        if (!save) return std::nullopt;
        if (career::ChapterOf(*save) < chapter) continue;
        const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "rest");
        const int at = career::PageWith(pages, title);
        EXPECT_GE(at, 0) << "the chapter's title shown";
        const std::optional<Date> on = at < 0 ? std::nullopt : career::DateShownFrom(pages[at], from, days + 1);
        return Turn{*save, on ? *on : career::DateOf(*save)};
    }
    ADD_FAILURE() << "chapter " << chapter << " had not turned in " << most << " days";
    return std::nullopt;
}

// From the title: the new game of the second scenario with his own name, to
// the castle town south of the start; the fight, the invitation taken, the
// audience; a night at the inn, and the first morning in service turns the
// chapter.
TEST(FreeFromTitle, NewGameToChapter1) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    const datakit::Country& country = career::Country();
    const int tx = country.holding_x[kRyuzaki], ty = country.holding_y[kRyuzaki];
    std::string s = StartFreeGame(Utf8(kFamily), Utf8(kGiven)) + Click(PixelX(tx), PixelY(ty)) +
                    AwaitText("需要", kMessageWindow, 10000) + kYes + AwaitText("要进入", kAnywhere, 60000) + kYes;
    // The fight to the son's invitation, yes; the audience to its last page.
    s += PagesUntil(Gbk(u8"见一见家父"), 20, 1500) + Key("0x0D", 1500) + kYes;
    s += PagesUntil(Gbk(u8"成了霞谷家的一名步兵"), 20, 1500) + "capture served.png\n" + Key("0x0D", 1500) +
         AwaitText("旅馆", kTownButtons);
    const std::optional<datakit::SaveTables> save = leg.Play(s + career::InnNights(1));
    ASSERT_TRUE(save);

    const Rgb served = ReadPng(leg.Session().Dir() / "served.png");
    EXPECT_TRUE(InMessageBox(served, Gbk(kFamily) + Gbk(kGiven) + Gbk(u8"成了霞谷家的一名步兵")))
        << "the audience names him as he typed it";
    const std::vector<Rgb> pages = career::CapturedPages(leg.Session().Dir(), "night");
    const int title = career::PageWith(pages, Gbk(u8"霞谷家的人们"));
    ASSERT_GE(title, 0) << "the chapter's title shown";
    const std::optional<Date> on = career::DateShownFrom(pages[title], {16, 11, 0}, 30);
    ASSERT_TRUE(on) << "the day of the turn on the status bar";
    career::ExpectChapterTurned(kSuite, *save, 1, on);

    // The world is the chain's seed's: the elder of 雪津 by its name.
    const datakit::ScenarioWorld world = datakit::GenerateScenario(1, career::Seed());
    EXPECT_EQ(save->persons.GetText(kElder, datakit::person::kGivenName),
              world.persons.GetText(kElder, datakit::person::kGivenName));
    EXPECT_EQ(NameOf(save->player, datakit::player::kFamilyName), Gbk(kFamily));
    EXPECT_EQ(NameOf(save->player, datakit::player::kGivenName), Gbk(kGiven));
    EXPECT_EQ(career::RankOf(*save), kRankFootSoldier);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kClan), kHouse);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kSuperior), kLord);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kResidence), kRyuzaki);
    EXPECT_EQ(career::StoryValue(*save, kService), 3u);
    EXPECT_EQ(career::StoryValue(*save, kHouseMet), 1u) << "the house met in the town after the night";
    EXPECT_EQ(TownOf(*save), kRyuzaki);
}

// The foot soldier's first weeks: at the house of 松弥, who hands out the
// foot soldiers' work, the merchants' work in the town; at home until the
// last day of its term, reported to 松弥 then; twice. He rides to 雪津,
// where the elder takes him on the border patrol; home, he rests until the
// months make him a foot captain and the lord sends him back to the border;
// the night raid and his work make him a foot general, or his months do from
// the fifth month, and at home again the sixth month turns the chapter.
TEST(FreeFromTitle, Chapter1ToChapter2) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    const uint32_t started = career::MeritOf(*leg.World());

    // The residence list holds the house of 松弥, who gives the work.
    const datakit::SaveTables& w = *leg.World();
    const std::string host = w.persons.GetText(kHeir, datakit::person::kFamilyName) +
                             w.persons.GetText(kHeir, datakit::person::kGivenName) + "宅";
    const std::string toTheHost = TownButton("武家宅邸") + ClickOn(host, kAnywhere, 2000);
    for (int term = 0; term < 2; ++term) {
        const uint32_t before = career::MeritOf(*leg.World());
        std::optional<datakit::SaveTables> work =
            leg.Play(toTheHost + PagesUntil("接到了差事「振兴商业」。", 10, 1500) + "capture work.png\n" +
                     career::kOutOfTheHouse + career::TownWork("扩建城池", Gbk(kGiven)));
        ASSERT_TRUE(work) << "term " << term;
        EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "work.png"), "接到了差事「振兴商业」。"));
        ASSERT_EQ(work->officers.Get(0, datakit::officer::kMissionKind), kTownWork);
        EXPECT_EQ(work->officers.Get(0, datakit::officer::kMissionTarget), kRyuzaki);
        const int days = int(work->officers.Get(0, datakit::officer::kMissionDays));
        ASSERT_GT(days, 1);
        work = leg.Play(HomeRest(kRankFootSoldier, days - 1, "rest", days / 2 + 20) + "capture due.png\n" + toTheHost +
                        PagesUntil("的功勋增加了90。", 10, 1500) + "capture report.png\n" + career::kOutOfTheHouse);
        ASSERT_TRUE(work) << "term " << term;
        EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "due.png"), "期限截止日", 540, 72, 100, 24))
            << "back on the last day of the term";
        EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "report.png"), "的功勋增加了90。"));
        EXPECT_EQ(work->officers.Get(0, datakit::officer::kMissionKind), kNoMission) << "reported";
        EXPECT_EQ(career::MeritOf(*work), before + 90);
        EXPECT_EQ(career::RankOf(*work), kRankFootSoldier);
    }
    EXPECT_EQ(career::MeritOf(*leg.World()), started + 180) << "the foot soldier's work";
    const uint32_t merit = career::MeritOf(*leg.World());

    std::optional<datakit::SaveTables> save =
        leg.Play(RideTo(kRyuzaki, kYukitsu) + PagesUntil(Gbk(u8"好身手"), 20, 1500) + Key("0x0D", 1500) +
                 AwaitText("旅馆", kTownButtons));
    ASSERT_TRUE(save);
    EXPECT_EQ(TownOf(*save), kYukitsu);
    EXPECT_EQ(career::StoryValue(*save, kYukitsuSeen), 1u);
    EXPECT_EQ(career::MeritOf(*save), merit + 300) << "the patrol's merit";

    save = leg.Play(RideTo(kYukitsu, kRyuzaki) + PastTheStoryPages());
    ASSERT_TRUE(save);
    ASSERT_EQ(TownOf(*save), kRyuzaki);
    // Home until he is a foot captain (the third month at the latest).
    for (int n = 0; n < 6 && career::RankOf(*leg.World()) < 2; ++n) ASSERT_TRUE(leg.Play(HomeRest(1, 30, "rest", 35)));
    ASSERT_EQ(career::RankOf(*leg.World()), 2u);
    EXPECT_EQ(career::StoryValue(*leg.World(), kBorderRaid), 1u) << "sent to the border";

    save = leg.Play(RideTo(kRyuzaki, kYukitsu) + PagesUntil(Gbk(u8"四散奔逃"), 20, 1500) + Key("0x0D", 1500) +
                    AwaitText("旅馆", kTownButtons));
    ASSERT_TRUE(save);
    EXPECT_EQ(career::StoryValue(*save, kBorderRaid), 2u);
    EXPECT_EQ(career::MeritOf(*save), merit + 300 + 500) << "the patrol's and the raid's merit";
    save = leg.Play(RideTo(kYukitsu, kRyuzaki) + PastTheStoryPages());
    ASSERT_TRUE(save);

    const std::optional<Turn> turn = DutiesUntilChapter(leg, 2, Gbk(u8"平定越前"), 200);
    ASSERT_TRUE(turn);
    career::ExpectChapterTurned(kSuite, turn->save, 2, turn->on);
    EXPECT_EQ(career::RankOf(turn->save), kRankFootGeneral);
    EXPECT_GE(career::MeritOf(turn->save), merit + 800);
}

// The council of war sends him to scout 鹰山 from 龙冈; he reports it at
// the castle, rides to 雪津 and leads the vanguard on 鹰山, where the castle
// is stormed.
TEST(FreeFromTitle, Chapter2Siege) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    // Before the campaign the battles' animation made fast: the general
    // menu's "设定", the battle animation's "改变", "结束", out of the menu.
    ASSERT_TRUE(leg.Play(Click(620, 460, true) + ClickOn("设定") + Click(408, 180, false, 800) + "capture fast.png\n" +
                         ClickOn("结束", {360, 320, 80, 40}) + Key("0x1B", 1500)));
    EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "fast.png"), "快速", 320, 168, 60, 24)) << "fast battles";
    ASSERT_EQ(career::ChapterOf(*leg.World()), 2u);
    const uint32_t merit = career::MeritOf(*leg.World());
    std::optional<datakit::SaveTables> save = leg.World();
    if (career::StoryValue(*save, kScouting) == 0) {
        // Out and in again: the council of war.
        save = leg.Play(TownButton("出城", 3000) + Click(328, 248) + AwaitText("要进入", kAnywhere, 10000) + kYes +
                        PagesUntil(Gbk(u8"遵命"), 20, 1500) + PastTheStoryPages());
        ASSERT_TRUE(save);
    }
    EXPECT_EQ(career::StoryValue(*save, kScouting), 1u) << "the scouting ordered";
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), kScoutMission);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionTarget), kTakayama);

    save = leg.Play(RideTo(kRyuzaki, kRyuoka) + PagesUntil(Gbk(u8"越前可取"), 20, 1500) + Key("0x0D", 1500) +
                    PastTheStoryPages());
    ASSERT_TRUE(save);
    EXPECT_EQ(TownOf(*save), kRyuoka);
    EXPECT_EQ(career::StoryValue(*save, kScouting), 2u) << "鹰山 scouted from 龙冈";
    EXPECT_EQ(career::MeritOf(*save), merit + 150);

    // Home, the report at the castle.
    save =
        leg.Play(RideTo(kRyuoka, kRyuzaki) + PastTheStoryPages() + TownButton("城", 3000) +
                 PagesUntil("任务完成了吗？", 20, 1500) + Key("0x0D", 1500) + BackToTown(88, 20) + PastTheStoryPages());
    ASSERT_TRUE(save);
    EXPECT_EQ(career::StoryValue(*save, kScouting), 3u) << "the scouting reported";
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), kNoMission);
    EXPECT_GT(career::MeritOf(*save), merit + 150) << "the report's merit";

    // To 雪津, where the elder's vanguard takes him along: out on the map at its head.
    save = leg.Play(MarchTo(kRyuzaki, kYukitsu) + PagesUntil(Gbk(u8"合为一军"), 20, 1500, kAnywhere) +
                    Key("0x0D", 3000) + PastTheStoryPages());
    ASSERT_TRUE(save);
    EXPECT_EQ(career::StoryValue(*save, kVanguard), 1u);
    EXPECT_EQ(SceneOf(*save), 22u) << "on the map";
    EXPECT_EQ(save->armies.Get(0, datakit::army::kTroops), 3000u);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), kTakeCastle);

    // On the map to 鹰山's cell, yes; beside it the castle again: the
    // attack's question, the units' men shared evenly, the formation
    // confirmed; the speech before the walls.
    const std::string castle = ClickTownFrom(kYukitsu, kTakayama);
    save =
        leg.Play(castle + AwaitText("需要", kMessageWindow, 10000) + kYes + "wait 3000\n" + castle + Key("0x0D", 1500) +
                 ClickOn("士兵的自动分配", kAnywhere, 1500) + ClickOn("平均", kAnywhere, 1500) +
                 ClickOn("确定编组", kAnywhere, 3000) + PagesUntil(Gbk(u8"众将士听着"), 10, 1500) +
                 "capture walls.png\n" + "seek 0x0D 800 600" + WaitText("功勋值", kAnywhere) + "capture merit.png\n" +
                 ClickOn("取", {300, 260, 120, 40}, 3000) + "seek 0x0D 1500 20" + WaitText("在那里待命", kMapButtons));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->holdings.Get(kTakayama, datakit::holding::kOwner), kHouse) << "鹰山 taken";
    EXPECT_EQ(career::StoryValue(*save, kWallsSpeech), 1u);
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "walls.png"), Gbk(u8"众将士听着！")));
    EXPECT_TRUE(TextDrawnIn(ReadPng(leg.Session().Dir() / "merit.png"), "功勋值", 240, 160, 170, 30))
        << "the siege's merit list";
}

// From the taken castle: "在那里待命" with his army, the days to the new
// year typed; the pages the days bring ended until the chapter's title. The
// new year pacifies 越前 and makes him a samurai general; the vanguard goes
// home and so does he, to 龙崎, where the lord leaves for the temple.
TEST(FreeFromTitle, Chapter3Turns) {
    Leg leg;
    ASSERT_TRUE(leg.Error().empty()) << leg.Error();
    ASSERT_TRUE(leg.World());
    std::optional<datakit::SaveTables> save = leg.World();
    ASSERT_EQ(career::ChapterOf(*save), 2u);
    ASSERT_EQ(SceneOf(*save), 22u) << "on the map with his army";
    const Date from = career::DateOf(*save);
    const int days = int(story_pace::DayNumber({18, 0, 1}) - story_pace::DayNumber(from));
    std::string wait = ClickOn("在那里待命", kMapButtons, 1500) + Key("0x0D", 1500) + ClickOn("归零", kAnywhere, 300);
    for (const char digit : std::to_string(days)) wait += "key " + std::to_string(int(digit)) + "\nwait 200\n";
    wait += ClickOn("确定", kAnywhere, 1500) + PagesUntil(Gbk(u8"解甲归乡"), 300, 1500, kAnywhere) +
            "capture home.png\n" + PagesUntil(Gbk(u8"第四章"), 10, 1500, kAnywhere) + "capture turn.png\n" +
            PagesUntil(Gbk(u8"长子过世已满七年。"), 20, 1500) + "capture leaves.png\n" + PastTheStoryPages();
    save = leg.Play(wait);
    ASSERT_TRUE(save);
    const Rgb turned = ReadPng(leg.Session().Dir() / "turn.png");
    EXPECT_TRUE(InMessageBox(turned, Gbk(u8"第四章")));
    // The campaign over, he is home in 龙崎, where the lord leaves for the temple.
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "home.png"), Gbk(u8"先锋的将士解甲归乡，")));
    EXPECT_TRUE(InMessageBox(ReadPng(leg.Session().Dir() / "leaves.png"), Gbk(u8"长子过世已满七年。")));
    EXPECT_EQ(SceneOf(*save), 21u) << "in the town";
    EXPECT_EQ(TownOf(*save), kRyuzaki);
    EXPECT_EQ(save->armies.Get(0, datakit::army::kTroops), 0u) << "the vanguard went home";
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), kNoMission) << "the order settled";
    EXPECT_EQ(career::StoryValue(*save, kTemple), 1u);
    // Saved at home on the day of the turn, the new year's first.
    EXPECT_EQ(career::DateOf(*save).year, 18u);
    career::ExpectChapterTurned(kSuite, *save, 3);
    EXPECT_EQ(career::RankOf(*save), kRankSamuraiGeneral) << "the campaign's merit";
    EXPECT_GE(career::MeritOf(*save), 2000u);
    for (const uint32_t h : {kTakayama, kToradani}) {
        EXPECT_EQ(save->holdings.Get(h, datakit::holding::kOwner), kHouse) << h;
        EXPECT_EQ(save->holdings.Get(h, datakit::holding::kLord), kLord) << h;
    }
    ASSERT_TRUE(save);
}

}  // namespace
