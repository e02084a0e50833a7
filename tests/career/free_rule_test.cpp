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

constexpr uint32_t kRyuzaki = 96, kToradani = 41;  // the lord's castle town, the temple town of Echizen
constexpr uint32_t kTraitor = 152;
constexpr uint32_t kIll = 1u << 5;  // of a person's status word
constexpr uint32_t kInnScene = 4, kTownScene = 21, kMapScene = 22;
constexpr uint32_t kNone = 255;

// Story values: two bits each, sixteen a word.
uint32_t StoryValue(const SaveTables& s, uint32_t v) {
    const uint32_t at = v / 16 * 4 + v % 16 / 4;
    return s.game.GetByte(0, datakit::game_state::kStoryValues, at) >> 2 * (v % 4) & 3;
}
constexpr uint32_t kTemple = 70, kRescueLate = 71;

uint32_t Scene(const SaveTables& s) { return s.game.Get(0, datakit::game_state::kScene); }
uint32_t Town(const SaveTables& s) { return s.game.Get(0, datakit::game_state::kCurrentTown); }
// "织田信长": the name he was given, as the story's pages write it.
std::string NameOf(const SaveTables& s) {
    return s.player.GetText(0, datakit::player::kFamilyName) + s.player.GetText(0, datakit::player::kGivenName);
}

Date DayAfter(Date d, int64_t days) {
    const int64_t n = story_pace::DayNumber(d) + days;
    return {uint32_t(n / 360), uint32_t(n / 30 % 12), uint32_t(n % 30)};
}
int64_t DaysFrom(Date from, Date to) { return story_pace::DayNumber(to) - story_pace::DayNumber(from); }

// The status bar's date ("1578　 2　11　", the blanks of its own width).
std::string DateShown(Date d) {
    char s[32];
    std::snprintf(s, sizeof s, "%u  %2u  %2u", 1560 + d.year, d.month + 1, d.day + 1);
    return s;
}
inline constexpr Where kStatusDate{336, 0, 40, 12};  // its top-left corner, in a town or on the map

// The story's pages shown where he stands ended (F12, which no scene heeds).
std::string PastPages() { return PastTheStoryPages(); }
// Pages ended until the one with the text, and that one too.
std::string PagesThrough(const std::string& gbk, int most = 30) { return PagesUntil(gbk, most, 1500) + kYes; }

// The town's inn, past the keeper's greeting: his room.
std::string IntoInn() { return TownButton("旅馆") + Click(320, 420, false, 1000); }
// Out of the room by its leave mark, to the town's buttons.
std::string OutOfInn() { return BackToTown(200, 20); }
// In the room: the room, the price's page, the number pad's digits of the
// count, "确定". The nights pass; each one's pages are ended as they come.
std::string Nights(int count) {
    std::string s = Click(43, 32, false, 1000) + Key("0x0D", 800);
    for (char digit : std::to_string(count)) {
        const int d = digit - '0';
        s += Click(218 + 25 * (d % 5), d < 5 ? 243 : 267, false, 300);  // the pad's digit buttons
    }
    return s + ClickOn("确定");
}
// Nights in the room from `from` to the morning of `until`, at most a
// hundred at a time (the pad's most), each stay's pages ended to its last
// morning's date and past it.
std::string NightsUntil(Date from, Date until) {
    std::string s;
    for (int64_t left = DaysFrom(from, until); left > 0;) {
        const int count = int(std::min<int64_t>(left, 100));
        from = DayAfter(from, count);
        left -= count;
        s += Nights(count) + "seek 0x0D 1500 " + std::to_string(count * 4 + 20) + WaitText(DateShown(from), kStatusDate) +
             PastPages();
    }
    return s;
}

// From where the save left him to the town view of the castle town he
// stands in (the inn's room left, the story's pages passed).
std::string ToTheTown(const SaveTables& w) {
    if (Scene(w) == kInnScene) return OutOfInn() + PastPages();
    return "";
}
// The map's cell `holding` from the party's own (the view's middle when
// he has just left a town).
std::string MarchTo(uint32_t from, uint32_t holding) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int dx = country.holding_x[holding] - country.holding_x[from];
    const int dy = country.holding_y[holding] - country.holding_y[from];
    return Click(328 + 16 * dx, 248 + 16 * dy) + kYes;
}
// Arrived: "要进入…吗？" yes.
std::string Enter() { return AwaitText("要进入", kMessageWindow, 120000) + Key("0x0D", 3000); }

// Chapter 3, "本能寺": in the castle town the lord leaves for the temple of
// Toradani once the spring has come; five nights later a ninja brings the
// news of the treason. Out on the map the heir begs him to go; he marches to
// Toradani, fights his way into the burning temple in time and the lord is
// saved. The next morning, in the temple town's inn, chapter 4 begins.
TEST(FreeFromTitle, Chapter4Turns) {
    Leg leg;
    ASSERT_TRUE(leg.World()) << leg.Error();
    const SaveTables start = *leg.World();
    ASSERT_EQ(career::ChapterOf(start), 3u);
    ASSERT_EQ(StoryValue(start, kTemple), 0u);
    const Date leaves{18, 1, 10};  // the story's day the lord leaves
    const Date from = std::max(career::DateOf(start), leaves,
                               [](Date a, Date b) { return story_pace::DayNumber(a) < story_pace::DayNumber(b); });
    const std::string name = NameOf(start);
    std::string script = ToTheTown(start) + IntoInn() + NightsUntil(career::DateOf(start), from);
    script += OutOfInn() + PagesUntil("随行的是", 10, 1500) + "capture leaves.png\n" + PagesThrough("偏偏是他") + PastPages();
    script += IntoInn() + NightsUntil(from, DayAfter(from, 5));
    script += OutOfInn() + PastPages() + TownButton("出城", 3000) + PastPages();
    script += MarchTo(kRyuzaki, kToradani) + Enter() + PagesUntil("冲进了正殿") + "capture rescue.png\n" +
              PagesUntil("你来得正好") + "capture saved.png\n" + kYes + PastPages();
    script += IntoInn() + Nights(1) + PagesUntil("第五章", 20) + "capture title.png\n" + PastPages();
    const std::optional<SaveTables> end = leg.Play(script);
    ASSERT_TRUE(end);

    // What he saw: the lord's leave, the rescue and the lord alive, the
    // new chapter's title page.
    const PlaySession& session = leg.Session();
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "leaves.png"), "随行的是"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "rescue.png"), name + "杀透叛军的重围，"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "saved.png"), "……你来得正好。这点伤，要不了命。"));
    EXPECT_TRUE(InMessageBox(ReadPng(session.Dir() / "title.png"), "第五章　凯旋～清洲会议"));

    // The world: the rescue in time, the lord well, the traitor a masterless
    // man, the rescue's merit; the next chapter's first way.
    EXPECT_EQ(StoryValue(*end, kTemple), 3u);
    EXPECT_EQ(StoryValue(*end, kRescueLate), 0u);
    EXPECT_EQ(end->game.Get(0, datakit::game_state::kSubChapter), 0u);
    EXPECT_EQ(end->persons.Get(datakit::kLordMode1, datakit::person::kStatus) & kIll, 0u);
    EXPECT_EQ(end->persons.Get(kTraitor, datakit::person::kStatus) & 0x1F, 0u);
    EXPECT_GE(career::MeritOf(*end), career::MeritOf(start) + 500);
    EXPECT_EQ(Town(*end), kToradani);
    career::ExpectChapterTurned(leg.Suite(), *end, 4);
}

}  // namespace
