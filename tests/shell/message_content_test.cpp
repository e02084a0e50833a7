// The message files: how a file places its messages, and the errors a broken
// one stops the data kit with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datakit/content_file.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_places.h"

namespace {

namespace fs = std::filesystem;

// A content file's bytes: UTF-8 whatever the compiler's character set.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A content folder of its own, removed at the end.
class ContentFolder {
public:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folders.
    ContentFolder() : dir_(fs::temp_directory_path() / ("message_content_" + std::to_string(::getpid()))) {
        // A folder left by an earlier process with the same id would add its files to this test's,
        // so it is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "messages");
    }
    ~ContentFolder() { fs::remove_all(dir_); }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the line ends as the test wrote them. The stream is a temporary, so
        // the file is closed by the end of the statement and can be loaded at once. Writing a name
        // again replaces the file.
        std::ofstream(dir_ / "messages" / name, std::ios::binary) << bytes;
    }
    // The folder above "messages", which is what the loader expects; it adds that part itself.
    std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

// Every error of a file, one a line.
std::string ParseError(const std::string& bytes) {
    datakit::MessageFileContent out;
    datakit::ContentErrors errors;
    // An empty result means that the file parsed without an error.
    if (datakit::ParseMessageFile(bytes, "messages/broken.txt", &out, &errors)) return "";
    std::string text = errors.Text();
    // Every error ends with a newline, so the last one is cut off here. This relies on a failed
    // parse having reported at least one error, since pop_back on an empty string is undefined.
    text.pop_back();
    return text;
}

TEST(MessageContent, APlaceFilePutsEachMessageInEverySectionOfThePlace) {
    // The first line ends in \r\n and the others in \n, and both must be taken. The backslashes
    // are doubled for C++: the file itself holds \n, \xA1 and \x40 as escapes for the parser to
    // turn into bytes.
    const std::string file = Utf8(
        u8"# the town\r\n"
        u8"@place town\n"
        u8"@12 town.closed\n"
        u8"现在进不去。{g}\n"
        u8"\n"
        u8"# the later chapters' own words\n"
        u8"@36:12\n"
        u8"城门关了。\n"
        u8"请回吧。{g}\n"
        u8"@story free\n"
        u8"@20\n"
        u8"一\n"
        u8"二\\n\n"
        u8"@section 3\n"
        u8"@5\n"
        u8"\\xA1\\x40\\\\{j:town.closed}\n");
    datakit::MessageFileContent f;
    datakit::ContentError error;
    ASSERT_TRUE(datakit::ParseMessageFile(file, "messages/town.txt", &f, &error)) << FormatContentError(error);
    // One block for each message start, whichever way its sections are given: by @place, by a
    // section in the number itself, by @story and by @section.
    ASSERT_EQ(f.blocks.size(), 4u);
    EXPECT_EQ(f.blocks[0].name, "town.closed");
    EXPECT_EQ(f.blocks[0].text, "现在进不去。{g}");
    EXPECT_EQ(f.blocks[0].line, 3u);
    // The own words stand in place of the town's line in their section alone.
    EXPECT_EQ(f.blocks[0].sections, (std::vector<uint16_t>{21, datakit::kFreeTownSection}));
    // The town's messages go to sections 21, 36 and 44. The second block claims number 12 in
    // section 36, so the first keeps 21 and 44, and no section holds the number twice.
    EXPECT_EQ(f.blocks[1].sections, (std::vector<uint16_t>{datakit::kLaterTownSection}));
    // Text lines are joined by a newline with none after the last, and the blank line and comment
    // between two messages belong to neither.
    EXPECT_EQ(f.blocks[1].text, "城门关了。\n请回吧。{g}");
    EXPECT_EQ(f.blocks[2].sections, datakit::StorySections(1));
    // The newline at the end comes from the \n escape in the text; the line's own end adds none.
    EXPECT_EQ(f.blocks[2].text, "一\n二\n");
    EXPECT_EQ(f.blocks[3].sections, (std::vector<uint16_t>{3}));
    // The two hex escapes become single bytes and the doubled backslash becomes one. The name in
    // {j:} is replaced by the number of the message that bears it, here 12.
    EXPECT_EQ(f.blocks[3].text, std::string("\xA1\x40\\{j:12}"));
}

TEST(MessageContent, NamesResolveAcrossFilesAndThroughTheResolver) {
    ContentFolder folder;
    // The first message names one from b.txt and one further down in its own file, so names can be
    // resolved only once every file has been read.
    folder.Write("a.txt", Utf8(u8"@section 1\n@0\n{j:b.next}{y:b.next:a.self}\n@1 a.self\n{s:lord}好。{g}\n"));
    folder.Write("b.txt", Utf8(u8"@section 1\n@7 b.next\n是。{g}\n"));
    // Only *.txt files count as message files; the check for two files below would fail if this
    // one were read.
    folder.Write("notes.md", "not a message file\n");
    // Stands in for the game's list of persons: it knows a single name and only within {s:}.
    // Returning false leaves the name unknown, which the loader reports as an error.
    const datakit::MarkupNameResolver persons = [](std::string_view kind, std::string_view name, uint32_t* id) {
        if (kind != "s" || name != "lord") return false;
        *id = 800;
        return true;
    };
    datakit::MessageContent content;
    datakit::ContentError error;
    ASSERT_TRUE(datakit::LoadMessageContent(&content, &error, folder.Dir(), persons))
        << datakit::FormatContentError(error);
    ASSERT_EQ(content.files.size(), 2u);
    // Both places of {y:} take a name, and each is resolved by itself: b.next is 7 and a.self is
    // 1.
    EXPECT_EQ(content.File("a")->blocks[0].text, "{j:7}{y:7:1}");
    EXPECT_EQ(content.File("a")->blocks[1].text, "{s:800}好。{g}");
    ASSERT_NE(content.Find("b.next"), nullptr);
    EXPECT_EQ(content.Find("b.next")->number, 7u);
    EXPECT_EQ(content.Find("b.next")->sections, std::vector<uint16_t>{1});
    // Two messages from a.txt and one from b.txt.
    EXPECT_EQ(content.Texts().size(), 3u);
    // Without the resolver the person's name is unknown.
    EXPECT_FALSE(datakit::LoadMessageContent(&content, &error, folder.Dir()));
    EXPECT_EQ(datakit::FormatContentError(error), "messages/a.txt:5: an unknown name \"lord\" in {s:}");
}

// A broken message file: every fault named by its file, its line, what is
// wrong and what to do, and nothing else reported beside it.
struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    const char8_t* file;
    // Each line begins with the line number of its fault. The test puts the path before it, so the
    // cases need not repeat it.
    const char8_t* errors;  // after "messages/broken.txt:", one a line
};

class BrokenMessageFile : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMessageFile, NamesTheLineAndWhatToDo) {
    std::string expected;
    // Takes one expected line off the front at a time and puts the file's path before it, so that
    // a case with several errors gets the path on each.
    for (std::string_view rest = reinterpret_cast<const char*>(GetParam().errors); !rest.empty();) {
        const size_t end = rest.find('\n');
        expected += "messages/broken.txt:" + std::string(rest.substr(0, end)) + "\n";
        // The last line has no newline after it: find gives npos, substr has then taken all that
        // is left, and the whole rest is removed to end the loop. Otherwise the newline goes with
        // its line.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // ParseError drops its last newline too, so both texts end alike.
    expected.pop_back();
    // The whole text is compared, so a further error caused by the first one fails the case just
    // as a wrong message does.
    EXPECT_EQ(ParseError(Utf8(GetParam().file)), expected) << Utf8(GetParam().file);
}

// Sizes are in GBK bytes, two for each Chinese character. MessageTooLong has 100 characters and
// the newline between its lines: 200 + 1 = 201. PlateMessageTooLong has 98 characters, 196 bytes,
// and its {s:1} takes 3 more, which makes 199, one over the limit of 198 for a message with a
// plate. Widths are in full characters, so two digits count as one: in WiderWithMarkup twelve
// digits fill the box of 6 and thirteen are too wide, while the {p:0} adds nothing. A plate uses
// up one line of the box.
const BrokenCase kBrokenFiles[] = {
    // Names.
    {"UnknownMessageName", u8"@section 1\n@0\n{j:nowhere}\n", u8"3: an unknown message name \"nowhere\""},
    {"UnknownPersonName", u8"@section 1\n@0\n{a:nobody}\n", u8"3: an unknown name \"nobody\" in {a:}"},
    {"NameGivenTwice", u8"@section 1\n@0 x\n一\n@1 x\n二\n",
     u8"4: the name \"x\" is given twice (first at messages/broken.txt:2)"},
    {"BadName", u8"@section 1\n@0 9lives\n一\n",
     u8"2: a bad name \"9lives\" (letters, digits, '_' and '.', a letter first)"},
    // Markup, with its detail and the range of its number.
    {"UnknownMarkup", u8"@section 1\n@0\n好\n{q:1}\n",
     u8"4: an unknown markup {q:1} (a, as, am, e, es, b, p, c, f, s, j, y, g, v, w or z)"},
    {"MarkupNotClosed", u8"@section 1\n@0\n{a:16\n", u8"3: the markup {a:16 is not closed with '}'"},
    {"WaitNotClosed", u8"@section 1\n@0\n{g\n", u8"3: the markup {g is not closed with '}'"},
    {"MarkupOfAnotherForm", u8"@section 1\n@0\n{g:1}{a:1好}\n", u8"3: the markup {g:1} is not {g}"},
    {"MarkupLacksANumber", u8"@section 1\n@0\n{y:12}\n", u8"3: the markup {y:12} lacks a number (write {y:YES:NO})"},
    {"MarkupNumberNotANumber", u8"@section 1\n@0\n{b:-1}\n",
     u8"3: the markup {b:-1} needs a number (write {b:NUMBER})"},
    {"ColourOutOfRange", u8"@section 1\n@0\n{c:99}\n",
     u8"3: the markup {c:99} names colour 99, out of its range 0 to 15"},
    {"SlotOutOfRange", u8"@section 1\n@0\n{p:5}\n", u8"3: the markup {p:5} names text slot 5, out of its range 0 to 4"},
    {"PersonOutOfRange", u8"@section 1\n@0\n{a:999}\n",
     u8"3: the markup {a:999} names person 999, out of its range 0 to 275"},
    {"FamilyNameOfARole", u8"@section 1\n@0\n{as:250}\n",
     u8"3: the markup {as:250} names person 250, out of its range 0 to 249"},
    {"HoldingOutOfRange", u8"@section 1\n@0\n{es:200}\n",
     u8"3: the markup {es:200} names holding 200, out of its range 0 to 199"},
    {"SpeakerOutOfRange", u8"@section 1\n@0\n{s:805}\n",
     u8"3: the markup {s:805} names speaker 805, out of its range 0 to 276 or 800 to 804"},
    {"BareMarkupLetter", u8"@section 1\n@0\nabc\n", u8"3: a bare markup letter 'a'"},
    {"LeadByteAtTheEnd", u8"@section 1\n@0\n好\\x81\n", u8"3: a lead byte with no second byte ends the line"},
    // The box: every part of a line as wide as the box, every page as high.
    {"WiderThanTheBox", u8"@section 0\n@width 7\n@76\n说得好！\n在下十分赞成此事。\n",
     u8"5: the line is wider than its box of 7 characters; break it in two"},
    {"WiderWithMarkup", u8"@width 6\n@section 0\n@110\n123456789012{p:0}\n1234567890123\n",
     u8"5: the line is wider than its box of 6 characters; break it in two"},
    {"WiderBeforeALineBreak", u8"@width 6\n@section 0\n@1\n一二三四五六七\\n一\n",
     u8"4: the line is wider than its box of 6 characters; break it in two"},
    {"FiveLinesInABoxOfFour", u8"@section 1\n@lines 4\n@0\n一\n二\n三\n四\n五{g}\n",
     u8"8: message 0 runs below its box of 4 lines; start a new page with {g}{z}, or shorten the text (a speaker "
     u8"plate takes a line)"},
    {"APlateAndFourLines", u8"@section 1\n@lines 4\n@0\n{s:1}一\n二\n三\n四\n五\n",
     u8"7: message 0 runs below its box of 4 lines; start a new page with {g}{z}, or shorten the text (a speaker "
     u8"plate takes a line)"},
    {"LineBreaksInALine", u8"@section 1\n@lines 2\n@0\n一\\n二{g}{z}一\\n二\\n三\n",
     u8"4: message 0 runs below its box of 2 lines; start a new page with {g}{z}, or shorten the text (a speaker "
     u8"plate takes a line)"},
    {"LineLongerThanAMessage",
     u8"@section 1\n@0\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
     u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
     u8"一二三四五六七八九十一二三四五六七八九十\n",
     u8"3: the line is 200 bytes, more than 199"},
    {"MessageTooLong",
     u8"@section 1\n@0\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
     u8"一二三四五六七八九十\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
     u8"一二三四五六七八九十一二三四五六七八九十\n",
     u8"2: message 0 is 201 bytes, more than 199"},
    // A speaker plate's message gets a new frame before it: a byte less.
    {"PlateMessageTooLong",
     u8"@section 1\n@0\n{s:1}"
     u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
     u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八\n",
     u8"2: message 0 is 199 bytes, more than 198"},
    // A message's start without its '@', a comment amid a text.
    {"NumberWithoutItsAt", u8"@section 1\n@3001\n甲{g}\n3002\n乙{g}\n",
     u8"4: a line that is only a message number, \"3002\", in the text of message 3001; write @3002 to start a "
     u8"message"},
    {"NumberAndNameWithoutTheirAt", u8"@section 1\n@3001\n甲{g}\n 36:3002 next \n乙{g}\n",
     u8"4: a line that is only a message number, \"36:3002 next\", in the text of message 3001; write @36:3002 next "
     u8"to start a message"},
    {"CommentAmidAText", u8"@section 1\n@0\n一\n# 二\n三\n",
     u8"4: a comment inside the text of message 0; write \\# for a text line that starts with '#', or move the "
     u8"comment out of the message"},
    // A line the box would begin with closing punctuation.
    {"ClosingPunctuationBeginsALine", u8"@section 1\n@0\n好\n。好\n",
     u8"4: the line begins with closing punctuation; move the punctuation to the end of the line before"},
    {"ClosingPunctuationAfterALineBreak", u8"@section 1\n@0\n{s:1}好\\n{w}，好\n",
     u8"3: the line begins with closing punctuation; move the punctuation to the end of the line before"},
    // Numbers one past their limit, with their range.
    {"SectionPastTheLast", u8"@section 48\n", u8"1: a bad section \"48\" (0 to 47)"},
    {"WidthPastTheWidest", u8"@width 41\n", u8"1: a bad width \"41\" (0 to 40)"},
    {"WidthNotANumber", u8"@width wide\n", u8"1: a bad width \"wide\" (0 to 40)"},
    {"LinesPastTheMost", u8"@lines 25\n", u8"1: a bad line count \"25\" (0 to 24)"},
    {"NumberPastTheLast", u8"@section 1\n@65536\n一\n", u8"2: a bad message number \"65536\" (0 to 65535)"},
    {"SectionOfAMessagePastTheLast", u8"@48:1\n一\n",
     u8"1: a bad message number \"48:1\" (SECTION:NUMBER, section 0 to 47, number 0 to 65535)"},
    {"SectionOfAMessageNotANumber", u8"@section 1\n@2:x\n一\n",
     u8"2: a bad message number \"2:x\" (SECTION:NUMBER, section 0 to 47, number 0 to 65535)"},
    {"MessageNumberInChinese", u8"@section 1\n@三\n一\n", u8"2: a bad message number \"三\" (0 to 65535)"},
    // Declarations, their words in UTF-8.
    {"UnknownPlace", u8"@place harbour\n",
     u8"1: an unknown place \"harbour\"; the places are listed in messages/README.md"},
    {"UnknownPlaceInChinese", u8"@place 港口\n",
     u8"1: an unknown place \"港口\"; the places are listed in messages/README.md"},
    {"UnknownStory", u8"@story epic\n", u8"1: an unknown story \"epic\" (historical or free)"},
    {"UnknownDeclaration", u8"@chapter 2\n",
     u8"1: an unknown declaration @chapter; write @section, @place, @story, @width, @lines or @NUMBER"},
    {"MessageBeforeAPlace", u8"@0\n一\n@1\n二\n",
     u8"1: a message before any @section, @place or @story; say above it where the messages go"},
    {"TextBeforeTheFirstMessage", u8"一\n二\n@section 1\n",
     u8"1: text before the first message; a message starts with @NUMBER"},
    {"EmptyMessage", u8"@section 1\n@0\n\n# nothing\n@1\n二\n", u8"2: message 0 is empty"},
    {"GivenTwiceInASection", u8"@place town\n@4\n一\n@44:4\n二\n@section 44\n@4\n三\n",
     u8"7: message 4 of section 44 is given twice (first at messages/broken.txt:4)"},
    // The characters of a line.
    {"BadEscape", u8"@section 1\n@0\n\\q\n", u8"3: a bad escape \"\\q\" (\\xHH, \\n, \\# or \\\\)"},
    {"BadHexEscape", u8"@section 1\n@0\n\\xG0\n", u8"3: a bad escape \"\\xG0\" (\\xHH, \\n, \\# or \\\\)"},
    // Every mistake of a file at once, each once.
    {"EveryMistakeOfAFile", u8"@section 1\n@0\n{c:99}\n@1\n{q}\n@2 9x\n三\n@0\n四\n",
     u8"3: the markup {c:99} names colour 99, out of its range 0 to 15\n"
     u8"5: an unknown markup {q} (a, as, am, e, es, b, p, c, f, s, j, y, g, v, w or z)\n"
     u8"6: a bad name \"9x\" (letters, digits, '_' and '.', a letter first)\n"
     u8"8: message 0 of section 1 is given twice (first at messages/broken.txt:2)"},
};

// The generator replaces the index that would otherwise end each test's name, so a failure names
// its case.
INSTANTIATE_TEST_SUITE_P(MessageContent, BrokenMessageFile, testing::ValuesIn(kBrokenFiles),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// Characters with no GBK form and bytes that are not UTF-8.
TEST(MessageContent, ALineOfBadCharactersIsNamedByItsLine) {
    const std::string emoji = Utf8(u8"@section 1\n@0\n😀\n");
    // The character is quoted back as it stands in the file, so the expected text is built as
    // UTF-8 too.
    const std::string noGbk = Utf8(u8"messages/broken.txt:3: '😀' has no GBK form");
    EXPECT_EQ(ParseError(emoji), noGbk);
    // E4 opens a three-byte character, but the newline comes after the second byte. The position
    // counts from 1 and points to where the character starts.
    EXPECT_EQ(ParseError("@section 1\n@0\n\xE4\xB8\n"), "messages/broken.txt:3: not UTF-8 at byte 1 of the line");
    // C0 AF spells '/' in two bytes where one is enough. UTF-8 forbids such overlong forms, so
    // they are refused although the bits could be decoded.
    EXPECT_EQ(ParseError("@section 1\n@0\n\xC0\xAF\n"), "messages/broken.txt:3: not UTF-8 at byte 1 of the line");
    // The line's other faults wait for its characters to be mended.
    EXPECT_EQ(ParseError(Utf8(u8"@section 1\n@width 1\n@0\n一二\\q{c:99}\n")),
              "messages/broken.txt:4: a bad escape \"\\q\" (\\xHH, \\n, \\# or \\\\)");
}

// What the checks let through: numbers at their limits, a box filled to its
// last line, a '#' that is text.
TEST(MessageContent, ABoxFilledToItsLimitsIsTaken) {
    // Each number here is the highest that the broken cases above give as allowed. The first text
    // line is 40 characters in a box 40 wide. Message 1 fills two pages of four lines in a box of
    // four, as {g} and {z} start a new page even when they stand on separate lines. Message 2 has
    // a plate and three lines, which also makes four.
    const std::string file = Utf8(
        u8"@section 47\n@width 40\n@lines 24\n@65535\n"
        u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\n"
        u8"@47:65534\n一\n@width 2\n@lines 4\n@1\n一二\n二\n三\n四{g}\n{z}五\\n六\n七\n八\n@2\n{s:800}一\n二\n三\n"
        u8"@3\n\\#1\n\\# 二\n# a comment after the text\n@4\n{s:804}{a:275}{as:249}{e:199}{s:276}{c:15}{b:4}\n");
    datakit::MessageFileContent f;
    datakit::ContentErrors errors;
    ASSERT_TRUE(datakit::ParseMessageFile(file, "messages/full.txt", &f, &errors)) << errors.Text();
    // Message 65534 names its own section, and messages 1 to 4 follow under the second box size:
    // with the first, six blocks in all.
    ASSERT_EQ(f.blocks.size(), 6u);
    EXPECT_EQ(f.blocks[0].number, 65535u);
    EXPECT_EQ(f.blocks[0].sections, std::vector<uint16_t>{47});
    // The box holds for messages after its declaration, so the later @width 2 does not reach back
    // to this block.
    EXPECT_EQ(f.blocks[0].width, 40u);
    EXPECT_EQ(f.blocks[0].lines, 24u);
    EXPECT_EQ(f.blocks[1].number, 65534u);
    // An escaped '#' is text, while the plain one after it is a comment. That comment is accepted
    // because the next message follows it and no more text does.
    EXPECT_EQ(f.blocks[4].text, "#1\n# 二");
}

// A message goes on with another where the window reads it: {j:} in the
// message's own section, {y:} in the place's (not known for the common one).
TEST(MessageContent, AMessageContinuesOnlyWithAMessageItsSectionsHold) {
    // Message 1 goes on with 5, which the town holds, and brings no error. In section 36, {y:1:7}
    // finds 1 among the town's messages but not 7. In section 26, {j:1} fails because message 1 is
    // in the town's sections alone, while {y:9:9} is passed over.
    ContentFolder folder;
    folder.Write("a.txt",
                 Utf8(u8"@place town\n@1\n一{j:5}\n@5\n二{g}\n@36:6\n{y:1:7}\n@section 26\n@0\n{y:9:9}{j:1}\n"));
    folder.Write("b.txt", Utf8(u8"@place town\n@2\n{j:8}\n"));
    datakit::MessageContent content;
    datakit::ContentErrors errors;
    EXPECT_FALSE(datakit::LoadMessageContent(&content, &errors, folder.Dir()));
    // The faults come in order of file and line. A message placed in several sections gives one
    // error that lists them all, as the last one shows for the town's three.
    EXPECT_EQ(errors.Text(),
              "messages/a.txt:7: {y:} continues with message 7, which section 36 does not hold; write the message "
              "there or mend the number\n"
              "messages/a.txt:10: {j:} continues with message 1, which section 26 does not hold; write the message "
              "there or mend the number\n"
              "messages/b.txt:3: {j:} continues with message 8, which sections 21, 36, 44 do not hold; write the "
              "message there or mend the number\n");
}

// A run reports the mistakes of every file, not the first alone.
TEST(MessageContent, EveryBrokenFileOfTheFolderIsReported) {
    ContentFolder folder;
    folder.Write("a.txt", Utf8(u8"@section 1\n@0\n{a:999}\n3001\n"));
    folder.Write("b.txt", Utf8(u8"@place harbour\n@section 1\n@1\n{c:16}{g}\n"));
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir()));
    // Unlike the text that LoadMessageContent's errors give above, this one has no newline at its
    // end.
    EXPECT_EQ(error,
              "messages/a.txt:3: the markup {a:999} names person 999, out of its range 0 to 275\n"
              "messages/a.txt:4: a line that is only a message number, \"3001\", in the text of message 0; write @3001 "
              "to start a message\n"
              "messages/b.txt:1: an unknown place \"harbour\"; the places are listed in messages/README.md\n"
              "messages/b.txt:4: the markup {c:16} names colour 16, out of its range 0 to 15");
}

TEST(MessageContent, TheDataKitStopsOnABrokenFolder) {
    ContentFolder folder;
    std::vector<uint8_t> file;
    std::string error;
    // An empty folder is an error and does not build an empty message file.
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir()));
    EXPECT_EQ(error, "messages: holds no message file (*.txt)");
    folder.Write("a.txt", Utf8(u8"@section 1\n@0\n一{g}\n"));
    folder.Write("b.txt", Utf8(u8"@section 1\n@0\n二{g}\n"));
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir()));
    // Numbers must be unique in a section across all files, not only within one. The error stands
    // at the second use and points back to the first, in a.txt.
    EXPECT_EQ(error, "messages/b.txt:2: message 0 of section 1 is given twice (first at messages/a.txt:2)");
    // Replaces the clashing file: with number 1 instead of 0 the same folder now builds.
    folder.Write("b.txt", Utf8(u8"@section 1\n@1\n二{g}\n"));
    EXPECT_TRUE(datakit::BuildContentMessageFile(&file, &error, folder.Dir())) << error;
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir() + "/none"));
    // Only the beginning is compared; the rest of the text is left open and printed if the check
    // fails.
    EXPECT_EQ(error.rfind("messages: the folder cannot be read", 0), 0u) << error;
}

TEST(ContentFile, TheFolderFollowsTheEnvironment) {
    // The folder used when the variable is not set. It is kept to compare with at the end, so the
    // variable must be unset when the test starts.
    const std::string built = datakit::ContentDir();
    EXPECT_TRUE(fs::exists(built + "/messages")) << built;
    ASSERT_EQ(::setenv(datakit::kContentDirVariable, "/elsewhere/content/", 1), 0);
    // The slash at the end is dropped, so that adding "/messages" gives no double slash. The
    // folder does not exist, and ContentDir does not mind.
    EXPECT_EQ(datakit::ContentDir(), "/elsewhere/content");
    ::unsetenv(datakit::kContentDirVariable);
    // With the variable gone the first folder is back, so the variable is read at each call and
    // not remembered.
    EXPECT_EQ(datakit::ContentDir(), built);
}

// The widths the files declare are those of the boxes that draw them.
TEST(MessageContent, TheDataSetsFilesDeclareTheirBoxes) {
    const datakit::MessageContent& content = datakit::Messages();
    // Width is in characters and lines is the box's height. Messages 0 and 115 of the council file
    // have 0 for both while 76 to 114 have sizes, so a declared box covers a stretch of a file and
    // must be ended again before the messages that have none.
    struct Box {
        const char* file;
        uint16_t number, width, lines;
    };
    for (const Box& b :
         {Box{"council", 76, 7, 2}, Box{"council", 95, 7, 2}, Box{"council", 110, 6, 2}, Box{"council", 114, 6, 2},
          Box{"council", 0, 0, 0}, Box{"council", 115, 0, 0}, Box{"story_historical", 3000, 20, 4}})
        for (const datakit::MessageBlock& m : content.File(b.file)->blocks)
            if (m.number == b.number) {
                // A number may belong to several blocks of a file, one for each group of sections,
                // so every block that bears it is checked.
                EXPECT_EQ(m.width, b.width) << b.file << " " << b.number;
                EXPECT_EQ(m.lines, b.lines) << b.file << " " << b.number;
            }
}

}  // namespace
