// The names the stories print: every one a person of the world written for
// the seed, the story's people alone with their given names, each at the id
// the story names him by, in the role it gives him.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/datakit/content_names.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/names.h"
#include "tools/datakit/table_image.h"
#include "tools/datakit/world_factions.h"
#include "tools/datakit/world_gen.h"

namespace {

// The text with its markup left out: the names it prints through the markup
// are persons of any world.
std::string WithoutMarkup(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (uint8_t(text[i]) >= 0x80 && i + 1 < text.size()) {
            out.append(text, i++, 2);
        } else if (text[i] == '{') {
            i = text.find('}', i);
            out += '|';  // no name runs across markup
        } else {
            out += text[i];
        }
    }
    return out;
}

// Whether `word` stands in `text` at a character's start.
bool Holds(const std::string& text, const std::string& word) {
    for (size_t i = 0; i + word.size() <= text.size(); i += uint8_t(text[i]) >= 0x80 ? 2 : 1)
        if (text.compare(i, word.size(), word) == 0) return true;
    return false;
}

TEST(StoryNames, EveryNameTheFreeStoryPrintsIsAPersonUnderEverySeed) {
    std::set<std::string> pool;  // every name the generator may give
    for (const std::string& family : datakit::FamilyNames()) pool.insert(family);
    for (uint32_t n = 0; n < datakit::MaleGivenNameCount(); ++n) pool.insert(datakit::MaleGivenName(n));
    for (const std::string& given : datakit::FemaleGivenNames()) pool.insert(given);
    for (uint32_t seed : {1u, 2u, 7u}) {
        SCOPED_TRACE(seed);
        datakit::TableImage persons(datakit::kPersonKind);
        persons.bytes() = datakit::BuildDataFile("FPEDATA.DAT", seed);
        std::set<std::string> names;
        for (uint32_t id = 0; id < datakit::kPersonKind.count; ++id) {
            names.insert(persons.GetText(id, datakit::person::kFamilyName));
            names.insert(persons.GetText(id, datakit::person::kGivenName));
        }
        uint32_t lines = 0;
        for (const datakit::MessageBlock& b : datakit::StoryMessages(1)) {
            const std::string text = WithoutMarkup(b.text);
            ++lines;
            for (const std::string& name : pool)
                if (Holds(text, name)) {
                    EXPECT_TRUE(names.count(name)) << "message " << b.number << ": " << name;
                }
        }
        EXPECT_GT(lines, 100u);
    }
}

// What a story needs of each person it names: his house, rank, master and
// home, by the names the story itself uses (names.txt).
struct StoryRole {
    const char* label;
    const char* clan;
    uint32_t rank;         // 0: any rank of service, 1 to 7
    const char* superior;  // nullptr: his clan's head; "" nobody; "*" one of his house
    const char* home;      // nullptr: anywhere
    char kin;              // y: of the house of the story's lord (its family name), n: not, ?: either
    const char* holds;     // the holding he is lord of, or nullptr
};

struct StoryCast {
    uint32_t mode;
    const char* messages;
    const char* lord;  // whose house is the player's
    std::vector<StoryRole> roles;
    std::vector<std::pair<const char*, const char*>> owners;  // holdings the story's houses hold
    uint32_t last_year;                                       // of the story's dated events
    std::set<uint32_t> others;                                // the player and persons with tests of their own
};

const StoryCast kStoryCasts[] = {
    {0,
     "story_historical",
     "纲正",
     {
         {"纲正", "高木家", 8, "", "银川", 'y', "银川"},       // the head of the player's house
         {"景定", "高木家", 4, "纲正", "花原", '?', nullptr},  // the samurai general who receives him
         {"胜村", "高木家", 6, "纲正", "花原", '?', "花原"},   // the start town's lord
         {"景久", "高木家", 7, "纲正", "星野", '?', "星野"},   // the lord of its province
         {"利村", "高木家", 2, "胜村", "花原", '?', nullptr},  // the rival at the start town
         {"晴国", "远藤家", 8, "", "云岛", 'n', "云岛"},       // the head across the river
         {"泰村", "村上家", 8, "", "青田", 'n', "青田"},       // the greater house to the east
         {"成村", "小早川家", 8, "", nullptr, 'n', nullptr},   // the strongest lord of the region
     },
     {{"南浦", "远藤家"}},
     1567,
     {0, 1}},
    {1,
     "story_free",
     "昌经",
     {
         {"昌经", "霞谷家", 8, "", "龙崎", 'y', "龙崎"},         // the lord, head of his house
         {"松弥", "霞谷家", 0, "*", nullptr, 'y', nullptr},      // his son and heir
         {"宗继", "霞谷家", 5, "昌经", "雪津", '?', "雪津"},     // the old man who holds the north
         {"康丰", "霞谷家", 2, "宗继", "雪津", 'n', nullptr},    // the elder's foot captain, the traitor
         {"纲国", "大久保家", 7, nullptr, "鹰山", 'n', "鹰山"},  // the foe's lord of 鹰山, under his head
     },
     {{"虎谷", "大久保家"}},
     1582,
     {0, datakit::kGrandsonMode1}},
};

// The ids a story's messages show a face, a plate or a name of; those above
// the persons' table are the game's generic speakers.
std::set<uint32_t> MessagePersons(uint32_t mode) {
    std::set<uint32_t> ids;
    const std::regex markup(R"(\{(?:a|as|am|f|s):(\d+)\})");
    for (const datakit::MessageBlock& b : datakit::StoryMessages(mode))
        for (std::sregex_iterator m(b.text.begin(), b.text.end(), markup), end; m != end; ++m)
            if (const uint32_t id = std::stoul((*m)[1]); id < datakit::kPersonKind.count) ids.insert(id);
    return ids;
}

// Every person a story names, in its commands or its messages, is the
// person it means under every seed: the role's id holds a man of the right
// house, rank, master and home, alive through the story, and every given
// name its lines print by hand is that person's alone.
TEST(StoryNames, TheStorysPersonsHaveTheirRolesUnderEverySeed) {
    using datakit::NameKind;
    for (const StoryCast& story : kStoryCasts) {
        SCOPED_TRACE(story.messages);
        const datakit::ContentNames& names = datakit::EventStoryNames(story.mode);
        const auto id = [&](const char* name, NameKind kind) {
            const datakit::Named* n = names.Find(name);
            EXPECT_TRUE(n != nullptr && n->kind == kind) << name;
            return n != nullptr ? n->number : 255u;
        };
        std::set<uint32_t> cast = story.others;
        for (const StoryRole& r : story.roles) cast.insert(id(r.label, NameKind::kPerson));
        for (uint32_t p : MessagePersons(story.mode)) EXPECT_TRUE(cast.count(p)) << "person " << p << " has no role";
        for (const auto& [name, named] : names.All())
            if (named.kind == NameKind::kPerson) {
                EXPECT_TRUE(cast.count(named.number)) << name << " has no role";
            }

        const uint32_t lord = id(story.lord, NameKind::kPerson);
        // Seeds 1, 2 and 7 and the rest to 16, under some of which a story
        // person's life as drawn would end within the story.
        for (uint32_t seed = 1; seed <= 16; ++seed) {
            SCOPED_TRACE(seed);
            const datakit::ScenarioWorld w = datakit::GenerateScenario(story.mode, seed);
            const std::string house = w.persons.GetText(lord, datakit::person::kFamilyName);
            for (const StoryRole& r : story.roles) {
                SCOPED_TRACE(r.label);
                const uint32_t p = id(r.label, NameKind::kPerson), clan = id(r.clan, NameKind::kClan);
                const uint32_t status = w.persons.Get(p, datakit::person::kStatus), rank = status & 31;
                EXPECT_EQ(w.officers.Get(p, datakit::officer::kClan), clan);
                if (r.rank != 0) {
                    EXPECT_EQ(rank, r.rank);
                } else {
                    EXPECT_TRUE(rank >= 1 && rank <= 7) << rank;
                }
                if (rank == 8) {
                    EXPECT_EQ(w.clans.Get(clan, datakit::clan::kHead), p);
                }
                const uint32_t serves = w.officers.Get(p, datakit::officer::kSuperior);
                if (r.superior != nullptr && *r.superior == '*') {
                    EXPECT_TRUE(serves < datakit::kWorldOfficers && serves != p &&
                                w.officers.Get(serves, datakit::officer::kClan) == clan)
                        << serves;
                } else {
                    const uint32_t superior = r.superior == nullptr ? w.clans.Get(clan, datakit::clan::kHead)
                                              : *r.superior == 0    ? 255u
                                                                    : id(r.superior, NameKind::kPerson);
                    EXPECT_NE(superior, p);
                    EXPECT_EQ(serves, superior);
                }
                if (r.home != nullptr) {
                    EXPECT_EQ(w.officers.Get(p, datakit::officer::kResidence), id(r.home, NameKind::kHolding));
                }
                if (r.kin != '?') {
                    EXPECT_EQ(w.persons.GetText(p, datakit::person::kFamilyName) == house, r.kin == 'y');
                }
                if (r.holds != nullptr) {
                    const uint32_t h = id(r.holds, NameKind::kHolding);
                    EXPECT_EQ(w.holdings.Get(h, datakit::holding::kLord), p);
                    EXPECT_EQ(w.holdings.Get(h, datakit::holding::kOwner), clan);
                }
                EXPECT_NE(status & (1u << 10), 0u) << "not yet appeared";
                EXPECT_GT(w.officers.Get(p, datakit::officer::kDeathYear) + 1560, story.last_year);
            }
            for (const auto& [holding, clan] : story.owners)
                EXPECT_EQ(w.holdings.Get(id(holding, NameKind::kHolding), datakit::holding::kOwner),
                          id(clan, NameKind::kClan))
                    << holding;
            if (story.mode == 1) {
                const uint32_t heir = id("松弥", NameKind::kPerson);
                EXPECT_EQ(w.persons.GetText(heir, datakit::person::kGivenName), datakit::StoryHeirName());
                EXPECT_NE(w.persons.Get(heir, datakit::person::kStatus) & (1u << 8), 0u) << "the heir";
                const uint32_t father = w.persons.Get(lord, datakit::person::kBirthYear) + 1490;
                const uint32_t son = w.persons.Get(heir, datakit::person::kBirthYear) + 1490;
                EXPECT_TRUE(son >= father + 18 && son + 16 <= 1576) << father << " " << son;
                // The elder speaks as an old man.
                EXPECT_LE(w.persons.Get(id("宗继", NameKind::kPerson), datakit::person::kBirthYear) + 1490 + 45, 1576u);
            }

            // A story person's name the lines print by hand is his, and his alone.
            std::map<std::string, std::vector<uint32_t>> given;
            for (uint32_t p = 0; p < datakit::kPersonKind.count; ++p)
                given[w.persons.GetText(p, datakit::person::kGivenName)].push_back(p);
            for (const datakit::MessageBlock& b : datakit::StoryMessages(story.mode)) {
                const std::string text = WithoutMarkup(b.text);
                for (const StoryRole& r : story.roles)
                    if (Holds(text, r.label)) {
                        EXPECT_EQ(given[r.label], std::vector<uint32_t>{id(r.label, NameKind::kPerson)})
                            << "message " << b.number << ": " << r.label;
                    }
            }
        }
    }
}

// No two persons share a full name; no one shares the given name of a person
// the story calls by it.
TEST(StoryNames, TheStorysPeopleHaveTheirNamesAlone) {
    for (uint32_t mode : {0u, 1u})
        for (uint32_t seed : {1u, 2u, 7u}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " seed " << seed);
            const datakit::ScenarioWorld w = datakit::GenerateScenario(mode, seed);
            std::vector<uint32_t> story(datakit::StoryPersons(mode).begin(), datakit::StoryPersons(mode).end());
            if (mode == 1) story.push_back(datakit::kFoeMode1);
            std::set<std::string> full, given;
            for (uint32_t p : story) given.insert(w.persons.GetText(p, datakit::person::kGivenName));
            for (uint32_t p = 0; p < datakit::kPersonKind.count; ++p) {
                const std::string name = w.persons.GetText(p, datakit::person::kGivenName);
                if (name.empty()) continue;
                EXPECT_TRUE(full.insert(w.persons.GetText(p, datakit::person::kFamilyName) + name).second) << p;
                if (std::find(story.begin(), story.end(), p) == story.end()) {
                    EXPECT_EQ(given.count(name), 0u) << "person " << p << " is named as a person of the story";
                }
            }
        }
}

// The lord's grandson the free story speaks of is a person of the house
// under every seed, a child in its first year who comes of age in the
// scenario, and the story's lines name him by his record.
TEST(StoryNames, TheLordsGrandsonIsAChildOfHisHouseUnderEverySeed) {
    const std::string given = datakit::StoryGrandsonName();
    for (uint32_t seed : {1u, 2u, 7u}) {
        SCOPED_TRACE(seed);
        datakit::TableImage persons(datakit::kPersonKind), officers(datakit::kOfficerKind);
        persons.bytes() = datakit::BuildDataFile("FPEDATA.DAT", seed);
        officers.bytes() = datakit::BuildDataFile("FBUDATA.DAT", seed);
        std::vector<uint32_t> found;
        for (uint32_t id = 0; id < datakit::kPersonKind.count; ++id)
            if (persons.GetText(id, datakit::person::kGivenName) == given) found.push_back(id);
        ASSERT_EQ(found, std::vector<uint32_t>{datakit::kGrandsonMode1});
        const uint32_t p = found[0], lord = datakit::kLordMode1;
        EXPECT_EQ(persons.GetText(p, datakit::person::kFamilyName),
                  persons.GetText(lord, datakit::person::kFamilyName));
        EXPECT_EQ(officers.Get(p, datakit::officer::kClan), officers.Get(lord, datakit::officer::kClan));
        EXPECT_EQ(officers.Get(p, datakit::officer::kResidence), officers.Get(lord, datakit::officer::kResidence));
        EXPECT_EQ(officers.Get(p, datakit::officer::kSuperior), lord);
        // Born in the scenario's first year, a child who has not yet appeared
        // and lives to come of age at fifteen.
        const uint32_t status = persons.Get(p, datakit::person::kStatus);
        EXPECT_EQ(persons.Get(p, datakit::person::kBirthYear) + 1490, 1576u);
        EXPECT_EQ(status & (1u << 10), 0u);
        EXPECT_GE(status & 31, 1u);
        EXPECT_GE(officers.Get(p, datakit::officer::kDeathYear) + 1560, 1576u + 15);
    }
    const std::string markup = "{am:" + std::to_string(datakit::kGrandsonMode1) + "}";
    const std::vector<datakit::MessageBlock> lines = datakit::StoryMessages(1);
    for (uint32_t number : {3329u, 3384u, 3385u, 3411u, 3423u}) {
        const datakit::MessageBlock* block = nullptr;
        for (const datakit::MessageBlock& b : lines)
            if (b.number == number) block = &b;
        ASSERT_NE(block, nullptr) << number;
        EXPECT_NE(block->text.find(markup), std::string::npos) << number;
    }
}

// The message box wraps a line at 320 pixels (20 full-width glyphs), a glyph
// going down with the closing punctuation after it; a holding's name the
// stories write in, with the 城 after it, is never cut there. Lines are laid
// out up to the first name or number the game fills in, whose width varies.
TEST(StoryNames, TheBoxNeverBreaksAHoldingsNameTheStoriesWriteIn) {
    const std::set<std::string> closers = {"。", "，", "、", "？", "！", "」", "』", "）"};
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        const datakit::ScenarioWorld world = datakit::GenerateScenario(mode);
        std::vector<std::string> names;
        for (uint32_t h = 0; h < datakit::kHoldingKind.count; ++h) {
            const std::string name = world.holdings.GetText(h, datakit::holding::kName);
            if (name.size() >= 4) names.push_back(name);
        }
        ASSERT_GT(names.size(), 100u);
        for (const datakit::MessageBlock& b : datakit::StoryMessages(mode)) {
            const std::string& t = b.text;
            std::string glyphs;      // the laid-out glyphs in order, as written
            std::vector<int> lines;  // for each byte of glyphs, its line
            int x = 0, line = 0;
            bool known = true;  // no filled-in name before on this line
            for (size_t i = 0; i < t.size();) {
                if (t[i] == '{') {
                    const size_t end = t.find('}', i);
                    const std::string mark = t.substr(i + 1, end == std::string::npos ? 0 : end - i - 1);
                    if (mark[0] == 'z' || mark[0] == 's') x = 0, ++line, known = true;
                    if (mark[0] == 'a' || mark[0] == 'e' || mark[0] == 'p' || mark[0] == 'b') known = false;
                    i = end == std::string::npos ? t.size() : end + 1;
                    glyphs += '|', lines.push_back(line);
                    continue;
                }
                if (t[i] == '\n') {
                    x = 0, ++line, known = true, ++i;
                    glyphs += '|', lines.push_back(line);
                    continue;
                }
                const size_t n = uint8_t(t[i]) >= 0x81 && i + 1 < t.size() ? 2 : 1;
                const std::string glyph = t.substr(i, n);
                const size_t next = i + n;
                const bool closerNext = next + 1 < t.size() && closers.count(t.substr(next, 2)) != 0;
                const int w = int(n) * 8;
                if (x + w > 320 || (!closers.count(glyph) && closerNext && x + w + 16 > 320 && x > 0)) x = 0, ++line;
                x += w;
                glyphs += glyph;
                for (size_t k = 0; k < n; ++k) lines.push_back(known ? line : -1);
                i = next;
            }
            for (const std::string& name : names)
                for (size_t at = glyphs.find(name); at != std::string::npos; at = glyphs.find(name, at + 1)) {
                    const size_t end = at + name.size() + (glyphs.compare(at + name.size(), 2, "城") == 0 ? 2 : 0);
                    EXPECT_EQ(lines[at], lines[end - 1]) << "message " << b.number << ": " << name << " cut in " << t;
                }
        }
    }
}

}  // namespace
