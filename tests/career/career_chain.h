// A leg of a career chain: the real program, headless, in the leg's own
// fresh folder (chains/SUITE/LEG) on the generated data set, with the save
// the leg before it kept copied in as slot 0. The leg loads that save from
// the save list, plays, saves to slot 0 through the save screen and quits;
// the save is kept for the next leg (chains/SUITE/LEG.DAT) and handed back
// as tables. The chain's folder and the leg before come from the
// environment (ORVANE3_CAREER_CHAIN, ORVANE3_CAREER_AFTER) that ctest sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/play/capture_png.h"
#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tests/play/play_session.h"
#include "tests/play/rest_script.h"
#include "tests/simulation/story_pace.h"
#include "tools/datakit/country.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"

namespace career {

// The seed of the chain's data set (ORVANE3_CAREER_SEED), the default
// seed's when none is given.
inline uint32_t Seed() {
    const char* seed = std::getenv("ORVANE3_CAREER_SEED");
    return seed != nullptr && *seed != 0 ? uint32_t(std::strtoul(seed, nullptr, 10)) : datakit::kDefaultSeed;
}
// The country of the chain's seed: where its holdings lie on the map.
inline const datakit::Country& Country() { return datakit::CountryOf(Seed()); }

inline constexpr size_t kSaveSize = free_game::kSaveSize;
inline constexpr uint32_t kPlayer = 0;  // the player's person and officer

// "第N章": the start of the save list's row of a save of that chapter.
inline std::string ChapterRow(uint32_t chapter) {
    const char digit[3] = {'\xA3', static_cast<char>('\xB1' + chapter), 0};  // full-width 1..9
    return std::string("第") + digit + "章";
}

// The save list's row of slot 0, its story column.
inline constexpr free_game::Where kSlot0Row{60, 124, 330, 16};

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the chain's figures read from a save.
inline story_pace::Date DateOf(const datakit::SaveTables& s) {
    using namespace datakit::game_state;
    return {s.game.Get(0, kYear), s.game.Get(0, kMonth), s.game.Get(0, kDay)};
}
inline uint32_t ChapterOf(const datakit::SaveTables& s) { return s.game.Get(0, datakit::game_state::kChapter); }
inline uint32_t RankOf(const datakit::SaveTables& s) { return s.persons.Get(kPlayer, datakit::person::kStatus) & 0x1F; }
inline uint32_t MeritOf(const datakit::SaveTables& s) { return s.officers.Get(kPlayer, datakit::officer::kMerit); }
inline uint32_t MoneyOf(const datakit::SaveTables& s) { return s.player.Get(0, datakit::player::kMoney); }
inline uint32_t HealthOf(const datakit::SaveTables& s) { return s.player.Get(0, datakit::player::kHealth); }
// Half of the full 200: a player about his duties rests before he falls below it.
inline constexpr uint32_t kHealthKept = 100;
// The soldiers of the holdings the player is lord of.
inline uint32_t ArmyOf(const datakit::SaveTables& s) {
    uint32_t soldiers = 0;
    for (uint32_t h = 0; h < s.holdings.kind().count; ++h)
        if (s.holdings.Get(h, datakit::holding::kLord) == kPlayer)
            soldiers += s.holdings.Get(h, datakit::holding::kSoldiers);
    return soldiers;
}

// A story value of the save (two bits each).
inline uint32_t StoryValue(const datakit::SaveTables& s, uint32_t value) {
    return s.game.GetByte(0, datakit::game_state::kStoryValues, value / 4) >> (value % 4 * 2) & 3;
}

inline story_pace::Date DayAfter(story_pace::Date d, int days) {
    return story_pace::FromDayNumber(story_pace::DayNumber(d) + days);
}

// The date of the status bar, as the game shows it ("年", "月" and "日"
// belong to its picture; a one-digit month or day stands after a blank).
inline constexpr free_game::Where kStatusDate{352, 0, 200, 24};
inline std::string DateText(story_pace::Date d) {
    char s[32];
    std::snprintf(s, sizeof s, "%u\xA1\x40%2u\xA1\x40%2u", 1560 + d.year, d.month + 1, d.day + 1);
    return s;
}
inline bool DateShown(const Rgb& shot, story_pace::Date d) {
    const free_game::Where w = kStatusDate;
    return TextDrawnIn(shot, DateText(d), w.x, w.y, w.width, w.height);
}
// The date the status bar shows, looked for from `from` on over `days`
// days; none when it shows none of them.
inline std::optional<story_pace::Date> DateShownFrom(const Rgb& shot, story_pace::Date from, int days) {
    for (int n = 0; n <= days; ++n)
        if (DateShown(shot, DayAfter(from, n))) return DayAfter(from, n);
    return std::nullopt;
}

// The rest helpers the play sessions share.
using rest::CapturedEscapes;
using rest::CastleNights;
using rest::CastleRest;
using rest::Escapes;
using rest::FromTheTreasury;
using rest::HouseRest;
using rest::InnNights;
using rest::kNumberPad;
using rest::kOutOfTheCastle;
using rest::kOutOfTheHouse;
using rest::kOutOfTheInn;
using rest::kToTheResidences;
using rest::MostRestDays;
using rest::TakeARoom;
using rest::ToTheCastle;
using rest::ToTheInn;
using rest::TypedNumber;

// From the town he stands in when it is not his seat to its gate: "出城",
// the pages the map shows as he comes out, "返回居城", yes; over the map,
// the reports of the way (which wait for a key) ended by Escape until he
// is asked to enter the seat (its name from the world), yes. Empty when he
// stands in his seat.
inline std::string ToTheSeat(const datakit::SaveTables& s) {
    using namespace free_game;
    const uint32_t seat = s.officers.Get(kPlayer, datakit::officer::kResidence);
    if (seat == s.game.Get(0, datakit::game_state::kCurrentTown)) return "";
    const std::string name = s.holdings.GetText(seat, datakit::holding::kName) + "城";  // a seat is a castle
    return TownButton("出城", 2500) + PastTheStoryPages() + ClickOn("返回居城", kAnywhere, 1500) + Key("0x0D", 4000) +
           "seek 0x1B 1500 200" + WaitText("要进入" + name + "吗？", kMessageWindow) + "wait 1000\n" +
           Key("0x0D", 4000);
}
// ToTheSeat, and in its town past the story's pages.
inline std::string HomeFromAway(const datakit::SaveTables& s) {
    using namespace free_game;
    const std::string way = ToTheSeat(s);
    return way.empty() ? way : way + PagesUntil("旅馆", 20, 1500, kTownButtons) + PastTheStoryPages();
}
// The retainers' missions that are reported to him in his castle: of the
// men of his house living at his seat, his own or his lord's (the lord's
// pass to him as the story has them serve him), their days left.
inline std::vector<int> MissionReportDays(const datakit::SaveTables& s) {
    using namespace datakit::officer;
    const uint32_t seat = s.officers.Get(kPlayer, kResidence), lord = s.officers.Get(kPlayer, kSuperior);
    std::vector<int> days;
    for (uint32_t o = 1; o < s.officers.kind().count; ++o)
        if ((s.officers.Get(o, kSuperior) == kPlayer || s.officers.Get(o, kSuperior) == lord) &&
            s.officers.Get(o, kClan) == s.officers.Get(kPlayer, kClan) && s.officers.Get(o, kResidence) == seat &&
            s.officers.Get(o, kMissionKind) < datakit::kMissionKindKind.count)
            days.push_back(int(s.officers.Get(o, kMissionDays)));
    return days;
}
// True when a mission with that many days left or fewer (and more than
// `after`) is reported.
inline bool ReportDue(const std::vector<int>& days, int after, int upTo) {
    return std::any_of(days.begin(), days.end(), [&](int d) { return d > after && d <= upTo; });
}
// The list of the retainers' mission results: its "取消" below the rows.
inline constexpr free_game::Where kReportCancel{480, 240, 160, 60};
// Her menu at the top left, which she opens again after the report.
inline constexpr free_game::Where kWifeMenu{16, 128, 150, 110};
// The report's pages ended by Escape until the list is drawn, closed by its
// "取消"; after a rest the last page ended until her menu is back, closed
// by its "取消" (after a night she waits for a click on her face).
inline std::string CloseTheReport(bool herMenu = true) {
    using namespace free_game;
    const std::string list =
        "seek 0x1B 1500 40" + WaitText("取消", kReportCancel) + ClickOn("取消", kReportCancel, 1500);
    return herMenu ? list + "seek 0x1B 1500 10" + WaitText("休息", kWifeMenu) + ClickOn("取消", kWifeMenu, 1500) : list;
}
// Into his castle as ToTheCastle, the list of the missions due reported on
// entering closed first.
inline std::string ToTheCastleReporting(bool due) {
    using namespace free_game;
    if (!due) return ToTheCastle();
    return TownButton("城", 3000) + CloseTheReport() + ClickUntil(43, 32, "休息", kAnywhere, 10, 1500);
}
// CastleRest from the world `s`: the list of the missions that end within a
// rest, which it brings at its end, closed by its "取消".
inline std::string CastleRestReporting(const datakit::SaveTables& s, int days, int most) {
    using namespace free_game;
    const std::vector<int> due = MissionReportDays(s);
    std::string script;
    int done = 0;
    while (days > 0 && most > 0) {
        const int now = std::min(days, most);
        days -= now;
        script += ToTheCastleReporting(done == 0 && ReportDue(due, -1, 0)) + ClickOn("休息", kAnywhere, 1500) +
                  ClickOn("指定天数", kAnywhere, 1500) + "seek 0x0D 1500 5" + WaitText("归零", kAnywhere) +
                  ClickOn("归零", kAnywhere, 300);
        script += TypedNumber(now) + ClickOn("确定", kAnywhere) + Key("0x0D", 800) + Escapes(now / 2 + 30, 1500);
        if (ReportDue(due, done, done + now)) script += CloseTheReport();
        script += kOutOfTheCastle;
        done += now;
    }
    return script;
}
// CastleNights from the world `s`: the list of the missions that end on a
// night, which it brings after the night's pages, closed by its "取消".
inline std::string CastleNightsReporting(const datakit::SaveTables& s, int nights, int perNight = 8) {
    using namespace free_game;
    const std::vector<int> due = MissionReportDays(s);
    std::string script = ToTheCastleReporting(ReportDue(due, -1, 0));
    for (int n = 0; n < nights; ++n) {
        if (n > 0) script += ClickUntil(43, 32, "休息", kAnywhere, 10, 1500);
        script += ClickOn("休息", kAnywhere, 1500) + ClickOn("只一个晚上", kAnywhere, 600) +
                  CapturedEscapes("night", n * perNight, perNight, 600);
        if (ReportDue(due, n, n + 1)) script += CloseTheReport(false);
    }
    return script + kOutOfTheCastle;
}

// A work in the town of the mission: yes to working now, the work's row
// given to the player himself (his row by the given name `worker`), "决",
// yes to the budget left; its days run, to his "好，回去向主公报告吧。".
inline std::string TownWork(const std::string& work, const std::string& worker) {
    using namespace free_game;
    return AwaitText("现在就开始工作吗？", kMessageWindow) + Key("0x0D", 1500) + ClickOn(work, kAnywhere, 1500) +
           ClickOn(worker, {20, 330, 200, 40}, 1500) + ClickOn("决", {440, 200, 120, 90}, 1500) + Key("0x0D", 3000) +
           "seek 0x0D 20000 60" + WaitText("回去向主公报告吧。", kMessageWindow) + Key("0x0D", 1500);
}

// The men his own council gathers at his castle: his retainers living at
// his seat, of a rank, well, alive, appeared and on no mission.
inline int IdleRetainers(const datakit::SaveTables& s) {
    using namespace datakit::officer;
    constexpr uint32_t kIll = 1u << 5, kDead = 1u << 6, kAppeared = 1u << 10;
    const uint32_t seat = s.officers.Get(kPlayer, kResidence);
    int idle = 0;
    for (uint32_t o = 1; o < s.officers.kind().count; ++o) {
        const uint32_t status = s.persons.Get(o, datakit::person::kStatus), rank = status & 0x1F;
        if (s.officers.Get(o, kSuperior) == kPlayer && s.officers.Get(o, kResidence) == seat && rank >= 1 &&
            rank < 30 && (status & (kIll | kDead)) == 0 && (status & kAppeared) != 0 &&
            s.officers.Get(o, kMissionKind) >= datakit::kMissionKindKind.count)
            ++idle;
    }
    return idle;
}
// His own council in his castle, from the town (the reports due on
// entering closed first): past the greeting to her menu, closed; his
// companion's lord's menu, "会议"; the pages to the orders' categories,
// "军备", yes; for the first man "调查米价", yes, the first province of the
// list, yes; the next men's menus cancelled by Escape; out.
inline constexpr free_game::Where kProvinceRows{16, 150, 110, 200};
inline std::string CastleCouncil(bool due) {
    using namespace free_game;
    std::string s = TownButton("城", 3000);
    if (due) s += CloseTheReport();
    return s + ClickUntil(43, 32, "休息", kWifeMenu, 10, 1500) + ClickOn("取消", kWifeMenu, 1500) + Click(100, 32) +
           ClickOn("会议", kWifeMenu, 1500) + "seek 0x0D 1500 10" + WaitText("军备", kWifeMenu) +
           "capture council.png\n" + ClickOn("军备", kWifeMenu, 1500) + kYes + ClickOn("调查米价", kWifeMenu, 1500) +
           kYes + PagesUntil("要调查哪一国的行情？", 6, 1500) + ClickOn("陆奥", kProvinceRows, 1500) + kYes +
           Escapes(6, 1500) + kOutOfTheCastle;
}

// The treasury, where his holdings' surplus goes, drawn into the purse at
// his castle, from the town: her menu, "金库", "支出", her pages to the
// number pad, "最大", "确定"; her word and menu ended, out.
inline std::string CastleTreasuryDrawn() {
    using namespace free_game;
    return ToTheCastle() + ClickOn("金库", kWifeMenu, 1500) + ClickOn("支出", kWifeMenu, 1500) +
           PagesUntil("最大", 6, 1500, kAnywhere) + ClickOn("最大", kAnywhere, 300) + ClickOn("确定", kAnywhere) +
           "capture treasury.png\n" + Escapes(4, 1500) + kOutOfTheCastle;
}
// A war book bought for his tactics, from the town: the merchant's house,
// past his greeting to his menu, "购买物品", the first book of war in his
// list, "确定", one of it, "确定", "成交"; his pages ended until the list
// is back, its "取消", his menu's "取消", out.
inline constexpr free_game::Where kGoodsList{24, 104, 210, 200}, kGoodsButtons{90, 310, 160, 30},
    kGoodsCancel{160, 310, 100, 30}, kHowMany{0, 240, 250, 40}, kHowManyButtons{90, 370, 160, 30};
inline std::string WarBookBought() {
    using namespace free_game;
    return TownButton("商家") + Click(320, 420, false, 1000) + Click(43, 32, false, 1500) +
           ClickOn("购买物品", kWifeMenu, 1500) + ClickOn("兵法", kGoodsList, 1000) + "capture goods.png\n" +
           ClickOn("确定", kGoodsButtons, 1500) + PagesUntil("几个", 5, 1500, kHowMany) +
           ClickOn("确定", kHowManyButtons, 1500) + PagesUntil("成交", 6, 1500, kAnywhere) +
           ClickOn("成交", kAnywhere, 1500) + "seek 0x1B 1500 10" + WaitText("取消", kGoodsCancel) +
           ClickOn("取消", kGoodsCancel, 1500) + ClickOn("取消", kWifeMenu, 1500) + kOutOfTheHouse;
}
// The items he holds: goods (worth 0-4) by the count he holds, a
// treasure when it is his.
inline uint32_t ItemsHeld(const datakit::SaveTables& s) {
    uint32_t held = 0;
    for (uint32_t i = 0; i < s.items.kind().count; ++i) {
        const uint32_t worth = s.items.Get(i, datakit::item::kKindBits) & 7;
        const uint32_t count = s.items.Get(i, datakit::item::kCountBits) & 0x7F;
        held += worth <= 4 ? count : s.items.Get(i, datakit::item::kOwner) == kPlayer ? 1 : 0;
    }
    return held;
}
// What his treasury holds (in 100 文; what is drawn is whole 贯).
inline uint32_t TreasuryOf(const datakit::SaveTables& s) { return s.player.Get(0, datakit::player::kTreasury); }

// The pages a session captured as PREFIXnnnn.png, in order.
inline std::vector<Rgb> CapturedPages(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<Rgb> pages;
    char name[16];
    for (int i = 0;; ++i) {
        std::snprintf(name, sizeof name, "%04d", i);
        const std::filesystem::path path = dir / (prefix + name + ".png");
        if (!std::filesystem::exists(path)) break;
        pages.push_back(ReadPng(path));
    }
    return pages;
}
// The first of the pages whose message window shows the text; -1 when none.
inline int PageWith(const std::vector<Rgb>& pages, const std::string& gbk) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (InMessageBox(pages[i], gbk)) return int(i);
    return -1;
}

// "timeline SUITE: chapter N turned YYYY/M/D rank R merit M money G army A",
// the figures of a chapter's turn (SUITE with " seed N" under another seed
// than the default).
inline void PrintTurn(const std::string& suite, const datakit::SaveTables& save, uint32_t chapter,
                      story_pace::Date on) {
    const std::string seed = Seed() == datakit::kDefaultSeed ? "" : " seed " + std::to_string(Seed());
    std::printf("timeline %s%s: chapter %u turned %s rank %u merit %u money %u army %u\n", suite.c_str(), seed.c_str(),
                chapter, story_pace::Text(on).c_str(), RankOf(save), MeritOf(save), MoneyOf(save), ArmyOf(save));
    std::fflush(stdout);
}

// The file of the chain's figures of a turn, in the chain's folder: its
// "turns" folder holds one file a chapter and way, each one line
// "MODE CHAPTER WAY YEAR MONTH DAY RANK MERIT MONEY ARMY", then
// "EARNED_MERIT EARNED_MONEY" when his duties' earnings are counted (the
// date the game's own, from 1560 and from 0), which the timeline's check
// reads.
inline std::filesystem::path TurnFile(const std::filesystem::path& chain, uint32_t chapter, uint32_t way) {
    return chain / "turns" / ("chapter" + std::to_string(chapter) + "." + std::to_string(way));
}

// What his own duties earned from the chapter the tally began in: the
// change of merit and purse over the plays a leg counts as his work (his
// councils, the missions and their reports, the treasury drawn, what he
// bought), the rest being the story's and the days'. Not counted before
// a leg counts a play of his.
struct Earned {
    bool counted = false;
    int64_t merit = 0, money = 0;
};

// The turn's figures printed (PrintTurn) and kept in the chain's turns (when in a chain), the turn checked
// against the band of the story's pace and the career against where the
// pace expects him. `turned` is the day the chapter turned (the save's date
// when not given).
inline void ExpectChapterTurned(const std::string& suite, const datakit::SaveTables& save, uint32_t chapter,
                                std::optional<story_pace::Date> turned = std::nullopt, const Earned& earned = {}) {
    const story_pace::Date on = turned ? *turned : DateOf(save);
    const story_pace::Career now{RankOf(save), MeritOf(save), MoneyOf(save), ArmyOf(save)};
    const uint32_t mode = save.game.Get(0, datakit::game_state::kMode);
    const uint32_t way = save.game.Get(0, datakit::game_state::kSubChapter);
    PrintTurn(suite, save, chapter, on);
    if (earned.counted) {
        std::printf("timeline %s: his duties earned merit %lld money %lld, health %u\n", suite.c_str(),
                    static_cast<long long>(earned.merit), static_cast<long long>(earned.money), HealthOf(save));
        std::fflush(stdout);
        EXPECT_GE(HealthOf(save), kHealthKept) << "a diligent player keeps his health up";
    }
    if (const char* chain = std::getenv("ORVANE3_CAREER_CHAIN"); chain != nullptr && *chain != 0) {
        std::error_code failed;
        std::filesystem::create_directories(TurnFile(chain, chapter, way).parent_path(), failed);
        std::ofstream(TurnFile(chain, chapter, way))
            << mode << ' ' << chapter << ' ' << way << ' ' << on.year << ' ' << on.month << ' ' << on.day << ' '
            << now.rank << ' ' << now.merit << ' ' << now.money << ' ' << now.army
            << (earned.counted ? ' ' + std::to_string(earned.merit) + ' ' + std::to_string(earned.money) : "") << '\n';
    }
    EXPECT_EQ(ChapterOf(save), chapter);
    const story_pace::Chapter* c = story_pace::Pace().Find(mode, chapter, way);
    if (c == nullptr) {
        ADD_FAILURE() << "the story's pace declares no chapter " << chapter;
        return;
    }
    EXPECT_TRUE(story_pace::InBand(*c, on)) << story_pace::Describe(*c, on);
    EXPECT_EQ(story_pace::OutOfPace(now, *c), "")
        << "chapter " << chapter << " way " << way << " against the pace declared at " << datakit::kStoryPaceFile << ":"
        << c->line;
}

// "timeline SUITE: ending K on YYYY/M/D"
inline void PrintEnding(const std::string& suite, int ending, story_pace::Date on) {
    std::printf("timeline %s: ending %d on %s\n", suite.c_str(), ending, story_pace::Text(on).c_str());
    std::fflush(stdout);
}

// The save of the leg's folder in slot 0 kept as chains/SUITE/LEG.DAT, so
// that only a leg that saved hands a world on.
class Leg {
public:
    Leg()
        : suite_(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()),
          name_(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          chain_(ChainFolder()),
          session_(chain_ / name_, Seed()) {
        std::error_code ignored;
        std::filesystem::remove(Kept(name_), ignored);
        std::filesystem::remove(EarnedFile(name_), ignored);
        if (std::getenv("ORVANE3_CAREER_CHAIN") == nullptr) {
            error_ = "a leg runs in its chain: ctest -R career." + suite_ + "." + name_;
            return;
        }
        const char* after = std::getenv("ORVANE3_CAREER_AFTER");
        if (after == nullptr || *after == 0) return;  // the chain's first leg: from the title
        after_ = after;
        const std::vector<uint8_t> image = ReadFile(Kept(after_));
        if (image.size() != kSaveSize) {
            error_ = "no save kept by the leg before (" + Kept(after_).string() + ")";
            return;
        }
        std::filesystem::copy_file(Kept(after_), session_.Dir() / "R8SAVE_0.DAT",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        current_ = datakit::SplitSave(image);
        std::ifstream tally(EarnedFile(after_));
        if (tally >> earned_.merit >> earned_.money) earned_.counted = true;
    }

    // Empty when the leg can be played; else why not.
    const std::string& Error() const { return error_; }
    const std::string& Suite() const { return suite_; }
    const PlaySession& Session() const { return session_; }
    // The world in slot 0: the save the leg started from, then the one its
    // last play left; none before the first leg's first play.
    const std::optional<datakit::SaveTables>& World() const { return current_; }
    // The captures of the last plays removed.
    void ClearCaptures() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(session_.Dir(), ignored))
            if (entry.path().extension() == ".png") std::filesystem::remove(entry.path(), ignored);
    }
    // The chapter's turn checked as ExpectChapterTurned, with his duties'
    // earnings.
    void ExpectChapterTurned(const datakit::SaveTables& save, uint32_t chapter,
                             std::optional<story_pace::Date> turned = std::nullopt) const {
        career::ExpectChapterTurned(suite_, save, chapter, turned, earned_);
    }
    // The save the last play started from put back in slot 0, to play on
    // from it another way.
    void Back() {
        if (!previous_) return;
        std::ofstream(session_.Dir() / "R8SAVE_0.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(previousImage_.data()), std::streamsize(previousImage_.size()));
        current_ = previous_;
        earned_ = previousEarned_;
    }

    // From the title: the game menu, "读取进度", slot 0's row by its chapter, yes.
    std::string LoadScript() const {
        using namespace free_game;
        return "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n" + ClickOn("读取进度") +
               ClickOn(ChapterRow(ChapterOf(*current_)), kSlot0Row) + Key("0x0D", 3000);
    }

    // The right button's general menu at (x, y), "记录", "保存", slot 0's row
    // by what it shows, yes, past the notice, out of the menus again.
    std::string SaveScript(int x = 620, int y = 460) const {
        using namespace free_game;
        const std::string row = current_ ? ChapterRow(ChapterOf(*current_)) : "———————————";
        return Click(x, y, true) + ClickOn("记录") + ClickOn("保存") + ClickOn(row, kSlot0Row) + kYes +
               Key("0x0D", 800) + Click(x, y, true) + Key("0x1B") + Key("0x1B", 1500);
    }

    // The right button's general menu, "结束" and yes; in the game menu "结束游戏".
    std::string QuitScript(int x = 620, int y = 460) const {
        using namespace free_game;
        return Click(x, y, true) + ClickOn("结束") + Key("0x0D", 2500) + ClickOn("结束游戏", kAnywhere, 1000);
    }

    // Loads slot 0 (the first leg's first play starts at the title instead),
    // plays the script, saves to slot 0 and quits: the save's tables, or none
    // (with the failure reported) when the program stopped or did not save.
    // A leg may play in several pieces; each goes on from the save before.
    std::optional<datakit::SaveTables> Play(const std::string& script, int saveX = 620, int saveY = 460) {
        if (!error_.empty()) {
            ADD_FAILURE() << error_;
            return std::nullopt;
        }
        const std::string load = current_ ? LoadScript() : "";
        const std::vector<uint8_t> before = ReadFile(session_.Dir() / "R8SAVE_0.DAT");
        previous_ = current_;
        previousImage_ = before;
        previousEarned_ = earned_;
        run_ = session_.Run(load + script + SaveScript(saveX, saveY) + QuitScript(saveX, saveY));
        EXPECT_EQ(run_.exitCode, 0) << run_.Stops() << run_.transcript;
        if (run_.exitCode != 0) return std::nullopt;
        const std::vector<uint8_t> image = ReadFile(session_.Dir() / "R8SAVE_0.DAT");
        if (image.size() != kSaveSize || image == before) {
            ADD_FAILURE() << "no save taken\n" << run_.transcript;
            return std::nullopt;
        }
        std::error_code failed;
        std::filesystem::copy_file(session_.Dir() / "R8SAVE_0.DAT", Kept(name_),
                                   std::filesystem::copy_options::overwrite_existing, failed);
        EXPECT_FALSE(failed) << "the save could not be kept: " << failed.message();
        current_ = datakit::SplitSave(image);
        if (earned_.counted) std::ofstream(EarnedFile(name_)) << earned_.merit << ' ' << earned_.money << '\n';
        return current_;
    }

    // Play, the play counted as his duties': what it changed of his merit
    // and purse added to what they earned.
    std::optional<datakit::SaveTables> PlayDuty(const std::string& script) {
        const std::optional<datakit::SaveTables> before = current_;
        const Earned kept = earned_;
        earned_.counted = true;
        const std::optional<datakit::SaveTables> after = Play(script);
        if (!after || !before) {
            earned_ = kept;
            return after;
        }
        earned_.merit += int64_t(MeritOf(*after)) - int64_t(MeritOf(*before));
        earned_.money += int64_t(MoneyOf(*after)) - int64_t(MoneyOf(*before));
        previousEarned_ = kept;
        std::ofstream(EarnedFile(name_)) << earned_.merit << ' ' << earned_.money << '\n';
        return after;
    }

    // Loads slot 0 and plays a script that ends the program itself (an
    // ending, then "结束游戏" in the game menu): nothing is saved or kept.
    PlayResult Finish(const std::string& script) {
        if (!error_.empty() || !current_) {
            ADD_FAILURE() << (error_.empty() ? "no save to play on" : error_);
            return run_ = PlayResult{};
        }
        run_ = session_.Run(LoadScript() + script);
        EXPECT_EQ(run_.exitCode, 0) << run_.Stops() << run_.transcript;
        return run_;
    }

private:
    static std::filesystem::path ChainFolder() {
        const char* chain = std::getenv("ORVANE3_CAREER_CHAIN");
        if (chain != nullptr && *chain != 0) return chain;
        return std::filesystem::temp_directory_path() / "orvane3-career" /
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    }
    std::filesystem::path Kept(const std::string& leg) const { return chain_ / (leg + ".DAT"); }
    std::filesystem::path EarnedFile(const std::string& leg) const { return chain_ / (leg + ".earned"); }

    std::string suite_, name_, after_, error_;
    std::filesystem::path chain_;
    PlaySession session_;
    std::optional<datakit::SaveTables> current_, previous_;
    std::vector<uint8_t> previousImage_;
    Earned earned_, previousEarned_;
    PlayResult run_;
};

}  // namespace career
