// The names the stories print: every one a person of the world written for
// the seed, the story's people alone with their given names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tools/datakit/data_set.h"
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
    for (const char* family : datakit::FamilyNames()) pool.insert(family);
    for (uint32_t n = 0; n < datakit::MaleGivenNameCount(); ++n) pool.insert(datakit::MaleGivenName(n));
    for (const char* given : datakit::FemaleGivenNames()) pool.insert(given);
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
        for (const datakit::MessageBlock& b : datakit::Messages().File("story_free")->blocks) {
            const std::string text = WithoutMarkup(b.text);
            ++lines;
            for (const std::string& name : pool)
                if (Holds(text, name)) EXPECT_TRUE(names.count(name)) << "message " << b.number << ": " << name;
        }
        EXPECT_GT(lines, 100u);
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
                if (std::find(story.begin(), story.end(), p) == story.end())
                    EXPECT_EQ(given.count(name), 0u) << "person " << p << " is named as a person of the story";
            }
        }
}

// The lord's grandson the free story speaks of is a person of the house
// under every seed, a child in its first year who comes of age in the
// scenario, and the story's lines name him by his record.
TEST(StoryNames, TheLordsGrandsonIsAChildOfHisHouseUnderEverySeed) {
    const std::string given = datakit::kStoryGrandson;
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
    for (uint32_t number : {3329u, 3384u, 3385u, 3411u, 3423u}) {
        const datakit::MessageBlock* block = nullptr;
        for (const datakit::MessageBlock& b : datakit::Messages().File("story_free")->blocks)
            if (b.number == number) block = &b;
        ASSERT_NE(block, nullptr) << number;
        EXPECT_NE(block->text.find(markup), std::string::npos) << number;
    }
}

}  // namespace
