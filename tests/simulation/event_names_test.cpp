// The stories' content: names in place of numbers, and broken files reported
// with their file, line and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/world/datakit_fixture.h"
#include "tools/datakit/content_names.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/world_gen.h"

namespace {

using datakit::ContentNames;
using datakit::LineError;
using datakit::NameKind;

// An error's words: UTF-8 whatever the compiler's character set.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Splits at newlines and drops them. Blank lines stay as empty strings, so entry i is line i + 1
// and reported line numbers hold. "a\n\nb" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    // Keeps a last line that lacks its newline; text ending in one gets no extra empty line.
    if (at < text.size()) out.push_back(text.substr(at));
    return out;
}

// Names above the first section belong to both stories. 纲正 stands in both sections with different
// numbers, which is no duplicate, because the two sections serve different modes.
const char kNames[] =
    "person 主角 0\nholding 花原 101\n"
    "[historical]\nperson 纲正 2\nclan 高木家 27\nvalue greeting_off 22\n"
    "[free]\nperson 纲正 3\n";

// Mode 0 reads the names for the historical story, mode 1 for the free one. The check is an EXPECT
// because ASSERT macros return without a value and cannot stand in a function that returns one.
ContentNames Names(uint32_t mode = 0) {
    ContentNames names;
    // Message names do not come from the names file, so this one is added by hand for w:opening to
    // resolve.
    names.Add("opening", {NameKind::kMessage, 3013});
    LineError error;
    EXPECT_TRUE(datakit::ReadContentNames(Lines(kNames), mode, &names, &error)) << error.line << ": " << error.what;
    return names;
}

const char kEvent[] = "chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 6\nblock 0\n";

// Closes the block itself, so the body must end in a newline or "end 0" would join its last
// command. Null names leave numbers alone to work with; a country is needed just for the "x:" and
// "y:" forms.
std::vector<uint8_t> Assemble(const std::string& body, const ContentNames* names,
                              const datakit::Country* country = nullptr) {
    std::vector<uint8_t> bytes;
    LineError error;
    EXPECT_TRUE(datakit::AssembleEvents(kEvent + body + "end 0\n", names, &bytes, &error, country))
        << error.line << ": " << error.what;
    return bytes;
}

// Checks names by assembling the same commands twice, once with names and once with numbers, and
// comparing the bytes. The test thus holds no byte layout of its own. The clan ties mix a name and
// a number for the same clan, 27, to show that both forms may stand in one command.
TEST(EventNames, ANameAssemblesAsItsNumberInEachStory) {
    const ContentNames historical = Names(0);
    EXPECT_EQ(Assemble("CmdSetLord 花原 纲正\nCmdSetClanTies 高木家 27 0 0 0\nCmdSayNarration w:opening\n"
                       "CmdSetStoryValue greeting_off 1\n",
                       &historical),
              Assemble("CmdSetLord 101 2\nCmdSetClanTies 27 27 0 0 0\nCmdSayNarration w:3013\nCmdSetStoryValue 22 1\n",
                       nullptr));
    // A condition list: names among the arguments, the next condition after them.
    std::vector<uint8_t> named, numbered;
    LineError error;
    // The header carries two conditions on one line, so the assembler has to know how many
    // arguments CondLordIs takes before it can read the second.
    ASSERT_TRUE(
        datakit::AssembleEvents("chunk 0\nevent\nheader all 21 CondLordIs 花原 纲正 CondStoryValueIs greeting_off 1\n",
                                &historical, &named, &error))
        << error.what;
    ASSERT_TRUE(datakit::AssembleEvents("chunk 0\nevent\nheader all 21 CondLordIs 101 2 CondStoryValueIs 22 1\n",
                                        nullptr, &numbered, &error));
    EXPECT_EQ(named, numbered);
    // The free story's section gives the same name another person.
    const ContentNames free = Names(1);
    // 纲正 is person 3 in the free section and 2 in the historical one.
    EXPECT_EQ(Assemble("CmdKill 纲正\n", &free), Assemble("CmdKill 3\n", nullptr));
    // The clan is declared under [historical] alone, so the free story must not know it.
    EXPECT_EQ(free.Find("高木家"), nullptr);
}

// "x:" and "y:" name a holding's cell in the country assembled for.
TEST(EventNames, AHoldingsCellAssemblesAsItsColumnAndRowOnTheCountry) {
    const ContentNames names = Names(0);
    // Two seeds show that the cell follows the country passed in.
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        const datakit::Country& country = datakit::CountryOf(seed);
        // 101 is the number kNames gives 花原, so these are that holding's column and row.
        const std::string x = std::to_string(country.holding_x[101]), y = std::to_string(country.holding_y[101]);
        EXPECT_EQ(Assemble("CmdSetClanTies 高木家 高木家 x:花原 y:花原 0\n", &names, &country),
                  Assemble("CmdSetClanTies 27 27 " + x + " " + y + " 0\n", nullptr));
    }
    // Guards the loop above: if both countries had the holding in the same column, a fixed column
    // would pass for both seeds.
    EXPECT_NE(datakit::CountryOf(1).holding_x[101], datakit::CountryOf(2).holding_x[101]);
    std::vector<uint8_t> bytes;
    LineError error;
    // Without a country the cell cannot be found, and this has to fail with a message, not
    // assemble as some default cell.
    EXPECT_FALSE(datakit::AssembleEvents(kEvent + std::string("CmdSetClanTies 27 27 x:花原 y:花原 0\nend 0\n"), &names,
                                         &bytes, &error));
    EXPECT_EQ(error.what, "no country to find the cell of 花原 in");
}

// A whole event text with the line, counted from 1, and the exact words expected in the error.
struct BrokenStory {
    const char* what;
    std::string text;
    uint32_t line;
    std::string error;
};

TEST(EventNames, ABrokenStoryNamesItsLineAndWhatIsWrong) {
    const std::string e = kEvent;  // lines 1-6; the body starts on line 7
    const BrokenStory cases[] = {
        {"unknown name", e + "CmdSetLord 花原 纲政\nend 0\n", 7, "unknown name 纲政"},
        {"unknown name in a list", "chunk 0\nevent\nheader all 21 CondLordIs 花原 纲政 CondStoryValueIs 1 1\n", 3,
         "unknown name 纲政"},
        {"unknown message name", e + "CmdSayNarration w:closing\nend 0\n", 7, "unknown name closing"},
        {"a name of the wrong kind", e + "CmdSetLord 纲正 花原\nend 0\n", 7, "纲正 is a person, not a holding"},
        {"a message in a byte", e + "CmdSetStoryValue opening 1\nend 0\n", 7, "opening is a message, not a value"},
        {"a word's name in a byte", e + "CmdSetDuty opening\nend 0\n", 7,
         "opening is message 3013, too large for a byte (write w:opening)"},
        {"too few arguments", e + "CmdSetLord 花原\nend 0\n", 7, "arguments make 2 bytes, not 3"},
        {"too many arguments", e + "CmdSetLord 花原 纲正 1\nend 0\n", 7, "arguments make 4 bytes, not 3"},
        {"a stray word", e + "CmdSetLord 花原 纲正 CmdKill\nend 0\n", 7, "stray CmdKill"},
        {"a bad number", e + "CmdSetStoryValue 22 1x\nend 0\n", 7, "not a number: 1x"},
        {"a number out of range", e + "CmdSetStoryValue 22 256\nend 0\n", 7,
         "256 is out of range for a story value's setting (0-3)"},
        {"an unknown opcode", "chunk 0\nevent\nheader all 21 CondLordIs 花原 纲正 CondFoo 1\n", 3,
         "unknown opcode CondFoo"},
        {"an unknown statement", "chunk 0\nevent\nheader all 21\nstage 0\n", 4, "unknown statement stage"},
        {"a block without end", e + "CmdKill 纲正\n", 7, "the block of line 6 has no end: write end 0, 1 or 2"},
        {"the cell of an unknown holding", e + "CmdSetClanTies 27 27 x:花园 y:花园 0\nend 0\n", 7, "unknown name 花园"},
        {"the cell of a person", e + "CmdSetClanTies 27 27 x:纲正 y:纲正 0\nend 0\n", 7,
         "纲正 is a person, not a holding"},
        {"the cell of nothing", e + "CmdSetClanTies 27 27 y: 0 0\nend 0\n", 7, "holding expected"},
    };
    const ContentNames names = Names(0);
    for (const BrokenStory& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so an error left by the one before cannot pass for this one's.
        std::vector<uint8_t> bytes;
        LineError error;
        // A country is passed to all cases, so the broken cells fail for their names and not for
        // want of a country.
        EXPECT_FALSE(datakit::AssembleEvents(c.text, &names, &bytes, &error, &datakit::CountryOf(1)));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.what, c.error);
    }
}

// Like BrokenStory, but for a names file. The error is a std::string because some of the expected
// texts are built by Utf8.
struct BrokenNames {
    const char* what;
    const char* text;
    uint32_t line;
    std::string error;
};

TEST(EventNames, ABrokenNamesFileNamesItsLineAndWhatIsWrong) {
    // A name outside the sections clashes with the same name inside one, as in the first case.
    // Comments and section headings count as lines. The error for "opening" gives no first place,
    // since a message's name has no line in names.txt.
    const BrokenNames cases[] = {
        {"a name twice", "person 主角 0\n[free]\nholding 主角 96\n", 3,
         Utf8(u8"主角 is declared twice (first at names.txt:1)")},
        {"a message's name", "# names\nvalue opening 5\n", 2, "opening is declared twice"},
        {"twice in a section", "[historical]\nperson a 1\nclan a 2\n", 3, "a is declared twice (first at names.txt:2)"},
        {"an unknown kind", "place 花原 101\n", 1, "unknown kind place (person, holding, clan or value)"},
        {"no number", "person 主角\n", 1, "a name and a number expected after person"},
        {"a bad number", "person 主角 0x1\n", 1, "not a number: 0x1"},
        {"past the table", "holding 花原 200\n", 1, "no holding 200 (0 to 199)"},
        {"a clan past the table", "[free]\nclan 霞谷家 50\n", 2, "no clan 50 (0 to 49)"},
        {"a digit first", "person 2nd 2\n", 1,
         "not a name: 2nd; a name starts with no digit, holds no blank, '#', ':' or '@' and is no opcode's name"},
        {"an opcode's name", "person CmdKill 2\n", 1,
         "not a name: CmdKill; a name starts with no digit, holds no blank, '#', ':' or '@' and is no opcode's name"},
        {"a word in Chinese", "人 主角 0\n", 1, Utf8(u8"unknown kind 人 (person, holding, clan or value)")},
        {"a stray word", "person 主角 0 1\n", 1, "stray 1"},
        {"an unknown section", "[story]\n", 1, "unknown section [story] (write [historical] or [free])"},
    };
    for (const BrokenNames& c : cases) {
        SCOPED_TRACE(c.what);
        // Each file must fail in both modes, so a section is checked even when its story is not
        // the one being read: clan 50 under [free] is refused for the historical story too.
        for (uint32_t mode = 0; mode < 2; ++mode) {
            ContentNames names;
            // Has to be there before the file is read, or "value opening 5" would be a valid first
            // declaration.
            names.Add("opening", {NameKind::kMessage, 3013});
            LineError error;
            EXPECT_FALSE(datakit::ReadContentNames(Lines(c.text), mode, &names, &error));
            EXPECT_EQ(error.line, c.line);
            EXPECT_EQ(error.what, c.error);
        }
    }
}

// The content folder's names are true labels: the default seed's world gives
// each person the given name, each holding the name and each clan's head the
// family name its label says.
TEST(EventNames, TheDeclaredNamesAreThoseOfTheGeneratedWorld) {
    // Reads the real declared names for both stories and looks up each number in that story's
    // generated world.
    for (uint32_t mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode);
        const datakit::ScenarioWorld w = datakit::GenerateScenario(mode);
        uint32_t persons = 0, holdings = 0, clans = 0;
        for (const auto& [name, named] : datakit::EventStoryNames(mode).All()) {
            SCOPED_TRACE(name);
            // Person 0 is left out of the comparison and of the count, and so are values and
            // messages, which match no branch.
            if (named.kind == NameKind::kPerson && named.number != 0) {
                EXPECT_EQ(w.persons.GetText(named.number, datakit::person::kGivenName), name);
                ++persons;
            } else if (named.kind == NameKind::kHolding) {
                EXPECT_EQ(w.holdings.GetText(named.number, datakit::holding::kName), name);
                ++holdings;
            } else if (named.kind == NameKind::kClan) {
                // The clan's label is checked through its head: clan to head, head to family name,
                // with 家 added.
                const uint32_t head = w.clans.Get(named.number, datakit::clan::kHead);
                EXPECT_EQ(w.persons.GetText(head, datakit::person::kFamilyName) + "家", name);
                ++clans;
            }
        }
        // Lower limits, so the test cannot pass on an empty list or one that has lost most of its
        // names.
        EXPECT_GE(persons, 4u);
        EXPECT_GE(holdings, 10u);
        EXPECT_GE(clans, 2u);
    }
}

class StoryFolderTest : public datakit_test::DatakitTest {
protected:
    // Writes a file below the current folder, replacing what was there. The stream is a temporary
    // and closes at the end of the statement, so the text is on disk before the next call reads
    // it. Binary mode keeps the newlines as given.
    static void Put(const std::string& relative, const std::string& utf8) {
        // A bare file name has an empty parent path, which cannot be created as a folder; "."
        // takes its place.
        std::filesystem::create_directories(std::filesystem::path(relative).parent_path().empty()
                                                ? "."
                                                : std::filesystem::path(relative).parent_path());
        std::ofstream(relative, std::ios::binary) << utf8;
    }
    static std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
};

TEST_F(StoryFolderTest, ABrokenStoryFileIsReportedByItsFileAndLine) {
    // The same folder is passed to each load, so the files written by Put are the ones read.
    const std::string dir = std::filesystem::current_path().string();
    Put("names.txt", U8(u8"person 主角 0\n[free]\nholding 龙崎 96\n"));
    Put("stories/free.txt", U8(u8"# the free story\nchunk 0\nevent\nheader all 21 CondInTown 龙崎\n"));
    Put("stories/historical.txt", U8(u8"# blank lines count\n\nchunk 0\n\nevent\nheader all 21 CondInTown 龙崎\n"));
    datakit::EventStory story;
    datakit::ContentError error;
    EXPECT_TRUE(datakit::LoadEventStory(1, nullptr, &story, &error, dir)) << datakit::FormatContentError(error);
    // The offset shows that the comment line is still in the text: 17 characters for it, 8 for the
    // chunk, 6 for the event and 14 for "header all 21 " make 45.
    EXPECT_EQ(story.text.find("CondInTown 龙崎"), 45u) << "the text in GBK, as the file holds it";
    // In the historical story 龙崎 is not declared.
    EXPECT_FALSE(datakit::LoadEventStory(0, nullptr, &story, &error, dir));
    EXPECT_EQ(datakit::FormatContentError(error), U8(u8"stories/historical.txt:6: unknown name 龙崎"));
    // A broken names file stops both stories.
    Put("names.txt", U8(u8"person 主角 0\nperson 主角 1\n"));
    // The free story's own file is still good here; the repeated name alone stops it.
    EXPECT_FALSE(datakit::LoadEventStory(1, nullptr, &story, &error, dir));
    EXPECT_EQ(datakit::FormatContentError(error), U8(u8"names.txt:2: 主角 is declared twice (first at names.txt:1)"));
    std::filesystem::remove("stories/free.txt");
    // An empty names file is valid, which leaves the removed story file as the one thing wrong.
    Put("names.txt", "");
    EXPECT_FALSE(datakit::LoadEventStory(1, nullptr, &story, &error, dir));
    EXPECT_EQ(error.file, "stories/free.txt");
    // A file that cannot be read has no line to point at, so the line stays 0.
    EXPECT_EQ(error.line, 0u);
}

// The data kit reads the content folder the environment names, the
// messages' names from its message files, and stops on a broken story with
// its file and line.
TEST_F(StoryFolderTest, TheDataKitStopsOnABrokenStory) {
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, so the files and the variable are set up there again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Put("names.txt", "");
    Put("messages/story.txt", U8(u8"@section 1\n@3013 opening\n一\n"));
    Put("stories/historical.txt",
        "chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 6\nblock 0\n"
        "CmdSayNarration w:opening\nCmdKill nobody\n");
    setenv(datakit::kContentDirVariable, std::filesystem::current_path().c_str(), 1);
    // Runs the build in a child process, because it ends the program with code 1; the text is
    // matched against what the child wrote to stderr.
    EXPECT_EXIT(datakit::BuildEventFile(0), ::testing::ExitedWithCode(1),
                "datakit: stories/historical.txt:8: unknown name nobody");
    // The variable belongs to the whole process and would point later tests at this folder.
    unsetenv(datakit::kContentDirVariable);
}

}  // namespace
