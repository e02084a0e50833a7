// The README's timeline against what the chain printed: run after every
// leg (ctest orders it by the legs' fixtures), it reads the turns each leg
// kept in its chain's folder, writes the table the README shows (each
// chapter the story's pace declares, and beside it where the story alone,
// with no play, stands then, and what his own duties earned of his merit
// and purse from the chapter they were first counted) and checks the
// README's table is that one, printing the table to paste when it is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/career/career_chain.h"
#include "tools/datakit/fixtures/story_saves.h"

namespace {

// The README is UTF-8, the program's literals GBK: the table's words are
// written as UTF-8 literals.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
const std::string kNone = Utf8(u8"—");

std::string RankText(uint32_t rank) {
    static const char8_t* const kRanks[] = {u8"浪人", u8"步兵", u8"步兵队长", u8"步兵大将", u8"侍大将",
                                            u8"家老", u8"城主", u8"国主",     u8"大名"};
    return std::to_string(rank) + " " + (rank < std::size(kRanks) ? Utf8(kRanks[rank]) : "?");
}

// 1993 → "1,993".
std::string Grouped(uint32_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The purse in 贯 (units of 100 文): 310 → "31", 776 → "77.6".
std::string Kan(uint32_t units) {
    return Grouped(units / 10) + (units % 10 != 0 ? "." + std::to_string(units % 10) : "");
}

struct Turn {
    uint32_t way = 0;
    story_pace::Date on;
    story_pace::Career career;
    career::Earned duties;  // what his duties earned, when counted
};

// A signed figure of his duties' earnings: "+1,200", "-35", "0".
std::string Signed(int64_t n, std::string (*text)(uint32_t)) {
    const uint32_t size = uint32_t(n < 0 ? -n : n);
    return (n > 0 ? "+" : n < 0 ? "-" : "") + text(size);
}

// Every turn kept under the chains' folder, by the chapter of the pace it
// keeps to (a way the pace does not declare keeps to its chapter's first);
// a file it cannot read is reported.
std::map<const story_pace::Chapter*, Turn> KeptTurns(const std::filesystem::path& chains) {
    std::map<const story_pace::Chapter*, Turn> turns;
    std::error_code failed;
    for (const auto& suite : std::filesystem::directory_iterator(chains, failed)) {
        const std::filesystem::path folder = suite.path() / "turns";
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder, failed)) {
            std::ifstream in(file.path());
            uint32_t mode, chapter;
            Turn t;
            if (!(in >> mode >> chapter >> t.way >> t.on.year >> t.on.month >> t.on.day >> t.career.rank >>
                  t.career.merit >> t.career.money >> t.career.army)) {
                ADD_FAILURE() << "cannot read " << file.path();
                continue;
            }
            if (in >> t.duties.merit >> t.duties.money) t.duties.counted = true;
            if (const story_pace::Chapter* c = story_pace::Pace().Find(mode, chapter, t.way))
                turns[c] = t;
            else
                ADD_FAILURE() << file.path() << ": a chapter the pace does not declare";
        }
    }
    return turns;
}

std::string Cells(const std::vector<std::string>& cells) {
    std::string row = "|";
    for (const std::string& c : cells) row += " " + c + " |";
    return row + "\n";
}

// The timeline's table: a row a chapter the pace declares (the new game
// left out), the chain's turn beside the story alone's.
std::string Table(const std::map<const story_pace::Chapter*, Turn>& chain, const datakit::StoryAlone alone[2],
                  std::string* missing) {
    std::string table = Cells({"scenario", "chapter", "story's date", "turned", "rank", "merit", "money", "army",
                               "his duties: merit", "money", "story alone: turned", "rank", "merit"});
    table += Cells({"---", "---", "---", "---", "---", "---", "---", "---", "---", "---", "---", "---", "---"});
    for (const story_pace::Chapter& c : story_pace::Pace().chapters) {
        if (c.chapter == 0) continue;
        const auto played = chain.find(&c);
        const uint32_t way = played != chain.end() ? played->second.way : c.way;
        const std::string chapter = std::to_string(c.chapter) + (way != 0 ? "." + std::to_string(way) : "");
        std::vector<std::string> row = {c.mode == 0 ? "historical" : "free", chapter, story_pace::Text(c.begins)};
        if (played == chain.end()) {
            *missing += " " + std::string(c.mode == 0 ? "historical " : "free ") + chapter;
            row.insert(row.end(), {kNone, kNone, kNone, kNone, kNone, kNone, kNone});
        } else {
            const Turn& t = played->second;
            row.insert(row.end(), {story_pace::Text(t.on), RankText(t.career.rank), Grouped(t.career.merit),
                                   Kan(t.career.money), Grouped(t.career.army)});
            if (t.duties.counted)
                row.insert(row.end(), {Signed(t.duties.merit, Grouped), Signed(t.duties.money, Kan)});
            else
                row.insert(row.end(), {kNone, kNone});
        }
        std::optional<datakit::StoryTurn> reached;
        for (const datakit::StoryTurn& t : alone[c.mode].turns)
            if (t.chapter == c.chapter && t.sub == way) reached = t;
        if (reached)
            row.insert(row.end(), {story_pace::Text({reached->year, reached->month, reached->day}),
                                   RankText(reached->rank), Grouped(reached->merit)});
        else
            row.insert(row.end(), {kNone, kNone, kNone});
        table += Cells(row);
    }
    return table;
}

// The README's table: its lines from the header row on, as long as they are rows.
std::string ReadmeTable(const std::filesystem::path& readme) {
    std::ifstream in(readme);
    std::string line, table;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line.starts_with("| scenario | chapter |")) inside = true;
        if (!inside) continue;
        if (!line.starts_with("|")) break;
        table += line + "\n";
    }
    return table;
}

TEST(CareerTimeline, TheReadmesTableIsWhatTheChainPrinted) {
    const char* chains = std::getenv("ORVANE3_CAREER_CHAINS");
    const char* readme = std::getenv("ORVANE3_README");
    ASSERT_TRUE(chains != nullptr && readme != nullptr) << "run by ctest: ctest -R career.Timeline";
    const datakit::StoryAlone alone[2] = {datakit::StoryAloneRun(0), datakit::StoryAloneRun(1)};
    std::string missing;
    const std::string table = Table(KeptTurns(chains), alone, &missing);
    std::printf("the timeline as the chain printed it:\n%s", table.c_str());
    std::fflush(stdout);
    EXPECT_EQ(missing, "") << "chapters the chain kept no turn of";
    EXPECT_EQ(ReadmeTable(readme), table) << "README.md's timeline differs from the chain's: paste the table above";
}

}  // namespace
