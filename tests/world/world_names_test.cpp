// The names of people and places as a writer edits them (content/
// word_lists.txt, places.txt and cast.txt): the content folder's read whole,
// the names a message writes in filled from them, and each common mistake,
// made in a copy of the folder, refused with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datakit_fixture.h"
#include "tools/datakit/content_file.h"
#include "tools/datakit/world_names.h"

namespace {

namespace dk = datakit;

// A u8 literal is an array of char8_t, which std::string has no constructor for, so the same UTF-8
// bytes are read through a char pointer. The text must be non-null and end in a zero.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(WorldNames, TheContentFolderHoldsEveryList) {
    dk::WorldNames names;
    std::vector<dk::ContentError> errors;
    // The checks below mean nothing without a loaded set, so a failure stops the test here. The
    // message is built only on failure and then needs at least one error in the list.
    ASSERT_TRUE(dk::LoadWorldNames(&names, &errors)) << dk::FormatContentError(errors.front());
    EXPECT_EQ(names.List("province").size(), 64u);
    EXPECT_EQ(names.List("mission").size(), 40u);
    EXPECT_GT(names.List("family").size(), 50u);
    EXPECT_GE(names.places.size(), 200u);
    EXPECT_EQ(dk::HoldingNameOf(names, 115), "京都");
    EXPECT_EQ(names.Name("historical_player", 0), "") << "\"-\" is no name";
    EXPECT_EQ(names.Name("historical_player", 1), "苇之助");
}

TEST(WorldNames, AMessageSaysTheNamesOfTheCastAndThePlaces) {
    struct Case {
        const char* text;
        const char* filled;
    };
    // A holding after e: may be given by name or by number, so 龙崎 and 96 fill in the same word.
    // The index after a dot counts from 0, so rename_given.1 is the second name. Braces without
    // the equals sign, such as {a:0} and {g}, must come through untouched.
    const Case cases[] = {
        {"{=free_house}{=free_heir}", "霞谷松弥"},
        {"{=free_player}", "雁部昌武"},
        {"{=historical_player}哥", "苇之助哥"},
        {"第六章　{=rename_given.1}谋反", "第六章　岚丸谋反"},
        {"{=e:龙崎}城", "龙崎城"},
        {"{=e:96}城", "龙崎城"},
        {"{a:0}与{=iwasai}{g}", "{a:0}与岩斋{g}"},
    };
    for (const Case& c : cases) {
        std::string out, what;
        EXPECT_TRUE(dk::FillWorldNames(c.text, &out, &what)) << c.text << ": " << what;
        EXPECT_EQ(out, c.filled);
    }
    struct Bad {
        const char* text;
        // This is a std::string, not a pointer, because U8 returns a temporary whose characters
        // would be gone once the table is built.
        std::string what;
    };
    // Two cases sit just past a limit: rename_given has indexes 0 to 2, so 3 is refused, and
    // holdings run from 0 to 199, so 200 is refused.
    const Bad bad[] = {
        {"{=free_hier}", "an unknown name {=free_hier} (a word of cast.txt or places.txt, or e:HOLDING)"},
        {"{=rename_given.3}", "no name 3 in {=rename_given.3} (rename_given has 3, from 0)"},
        {"{=e:无名}", U8(u8"an unknown holding \"无名\" in {=e:} (a number below 200 or a holding of names.txt)")},
        {"{=e:200}", U8(u8"an unknown holding \"200\" in {=e:} (a number below 200 or a holding of names.txt)")},
        {"{=free_heir", "{= without its }"},
    };
    for (const Bad& b : bad) {
        std::string out, what;
        EXPECT_FALSE(dk::FillWorldNames(b.text, &out, &what)) << b.text;
        EXPECT_EQ(what, b.what);
    }
}

// A copy of the content folder's three names files in the test's folder.
class WorldNamesFolder : public datakit_test::DatakitTest {
protected:
    // The copies go to bare file names, thus to the current directory, while Errors() loads from
    // dir(). Both must be the same folder, so the base class's set-up runs first.
    void SetUp() override {
        DatakitTest::SetUp();
        CopyContent();
    }
    static void CopyContent() {
        // Overwriting is needed because the mistakes test copies again over files it has already
        // edited; without it copy_file would fail on the existing file.
        for (const char* file : {"word_lists.txt", "places.txt", "cast.txt"})
            std::filesystem::copy_file(dk::ContentDir() + "/" + file, file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The number of the first line of `file` that starts with `start`.
    static uint32_t LineOf(const std::string& file, const std::string& start) {
        std::ifstream in(file);
        uint32_t n = 0;
        // The count goes up before the comparison, so lines are numbered from 1 and 0 is left to
        // mean that no line matched.
        for (std::string l; std::getline(in, l);)
            if (++n && l.starts_with(start)) return n;
        return 0;
    }
    // Replaces the line of `file` that starts with `start` (UTF-8) by `line`;
    // its number.
    static uint32_t Replace(const std::string& file, const std::string& start, const std::string& line) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        uint32_t at = 0;
        for (uint32_t i = 0; i < lines.size() && at == 0; ++i)
            if (lines[i].starts_with(start)) lines[i] = line, at = i + 1;
        // Opening the file for writing empties it, so every line has to be in memory by now. The
        // stream closes on return, which puts the edit on disk before the folder is loaded.
        std::ofstream out(file);
        for (const std::string& l : lines) out << l << "\n";
        return at;
    }
    // A load that wrongly succeeds is recorded as a failure but still returns, perhaps with an
    // empty list, so callers check the size before they index it.
    std::vector<std::string> Errors() const {
        dk::WorldNames names;
        std::vector<dk::ContentError> errors;
        EXPECT_FALSE(dk::LoadWorldNames(&names, &errors, dir().string()));
        std::vector<std::string> out;
        for (const dk::ContentError& e : errors) out.push_back(dk::FormatContentError(e));
        return out;
    }
};

TEST_F(WorldNamesFolder, EachMistakeIsRefusedWithItsFileAndLine) {
    struct Mistake {
        const char* what;
        const char* file;
        const char8_t* start;            // the line replaced
        const char8_t* line;             // by this one
        const char8_t* error;            // after "FILE:LINE: "; FIRST the line of the first
        // Left null when the expected error names no earlier line.
        const char8_t* first = nullptr;  // that starts so
    };
    // The length limits count GBK bytes, two for each of these characters: 松弥弥弥 makes 8 against a
    // limit of 6. In the last case 康盛久 takes 6 bytes, and the longest given_first adds 2 to reach
    // 8. A mistake in a whole list is also expected at the replaced line.
    const Mistake mistakes[] = {
        {"an unknown word", "cast.txt", u8"companion ", u8"compnion 小梅",
         u8"unknown word compnion (historical_player, companion, free_player, free_house, free_heir, free_grandson, "
         u8"foreigners, emperor, iwasai, tatsuo, rename_family, rename_given, rename_second)"},
        {"a role twice", "cast.txt", u8"emperor ", u8"free_heir 竹弥",
         u8"free_heir is given twice (first at line FIRST)", u8"free_heir "},
        {"a name twice in a list", "word_lists.txt", u8"given_woman 阿松", u8"given_woman 阿松 千代 阿松",
         u8"阿松 is in the list of given_woman twice"},
        {"a holding named twice", "places.txt", u8"holding 40 ", u8"holding 39 龙冈",
         u8"holding 39 is named twice (first at line FIRST)", u8"holding 39 "},
        {"two holdings of one name", "places.txt", u8"holding 40 ", u8"holding 40 鹰山",
         u8"holding 40 and holding 39 are both named 鹰山"},
        {"a fixed name that another holding has", "places.txt", u8"holding 40 ", u8"holding 40 青山",
         u8"holding 40 and holding 0 are both named 青山"},
        {"a holding past the table", "places.txt", u8"holding 40 ", u8"holding 200 龙冈",
         u8"no holding 200 (below 200)"},
        {"no GBK form", "cast.txt", u8"free_heir ", u8"free_heir 松😀", u8"'😀' has no GBK form"},
        {"too long for its field", "cast.txt", u8"free_heir ", u8"free_heir 松弥弥弥",
         u8"松弥弥弥 is too long for a given name (8 bytes, 6 at most: 3 characters)"},
        {"a holding's name too long", "places.txt", u8"holding 96 ", u8"holding 96 龙崎龙崎城",
         u8"龙崎龙崎城 is too long for a holding's name (10 bytes, 8 at most: 4 characters)"},
        {"a role of the wrong length", "cast.txt", u8"foreigners ", u8"foreigners 路易斯",
         u8"foreigners takes 2 names"},
        {"a list of the wrong length", "places.txt", u8"province 陆奥", u8"province 陆奥 出羽 津轻 南部 岩代 磐城 陆前",
         u8"the list of province holds 63 names, not 64"},
        {"lists the command reads side by side", "cast.txt", u8"rename_second ", u8"rename_second 小苍郎 景澄",
         u8"the list of rename_second holds 2 names, rename_family 3"},
        {"parts too long together", "word_lists.txt", u8"given_second 纲", u8"given_second 康盛久 纲",
         u8"the longest names of given_first and given_second make 8 bytes, more than the field's 6"},
    };
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.what);
        // Starts from clean files, so that one mistake does not carry over into the next.
        CopyContent();
        // Looked up before the edit, because afterwards the replacement may start with the same
        // words. Replacing one line by one line shifts no numbers, so the result still holds.
        const uint32_t first = m.first == nullptr ? 0 : LineOf(m.file, U8(m.first));
        const uint32_t line = Replace(m.file, U8(m.start), U8(m.line));
        // Catches a start that is no longer in the content files; otherwise the folder would be
        // loaded unedited.
        EXPECT_NE(line, 0u) << U8(m.start);
        std::string error = U8(m.error);
        if (const size_t at = error.find("FIRST"); at != std::string::npos) error.replace(at, 5, std::to_string(first));
        const std::vector<std::string> errors = Errors();
        // Exactly one error is wanted even where the edit also removes a word, as when the emperor
        // line becomes a second free_heir. The message tests for an empty list because back() on
        // one is undefined.
        EXPECT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
        if (!errors.empty()) {
            EXPECT_EQ(errors[0], std::string(m.file) + ":" + std::to_string(line) + ": " + error);
        }
    }
}

TEST_F(WorldNamesFolder, EveryMistakeOfARunIsReported) {
    const uint32_t first = Replace("cast.txt", U8(u8"free_heir "), U8(u8"free_heir 松弥弥弥"));
    // The word itself is misspelt here, while the cast.txt edit has a name that is too long, so
    // the two errors differ in kind as well as in file.
    const uint32_t second = Replace("places.txt", U8(u8"holding 96 "), U8(u8"hold 96 龙崎"));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    // The places.txt error comes first although cast.txt was edited first: the order follows the
    // loading, not the edits. Only the start of each message is compared, as the full wording is
    // checked by the test above.
    EXPECT_TRUE(errors[0].starts_with("places.txt:" + std::to_string(second) + ": unknown word hold")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("cast.txt:" + std::to_string(first) + ": ")) << errors[1];
}

}  // namespace
