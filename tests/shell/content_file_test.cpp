// Content files as a writer's editor saves them, and the errors of a run
// collected whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/datakit/content_file.h"

namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::vector<std::string> Texts(const std::vector<datakit::ContentLine>& lines) {
    std::vector<std::string> out;
    for (const datakit::ContentLine& l : lines) out.push_back(l.text);
    return out;
}

// What an editor may put around the words reads as the words alone; GBK
// literals here, the files' bytes in UTF-8.
TEST(ContentFile, EditorsLineEndsAndMarksReadAsTheWordsAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a byte-order mark", Utf8(u8"\uFEFF@section 1\n城门\n"), {"@section 1", "城门"}},
        {"CRLF line ends", Utf8(u8"@0\r\n城门\r\n\r\n"), {"@0", "城门", ""}},
        {"both, no last line end", Utf8(u8"\uFEFF城\r\n门"), {"城", "门"}},
        {"a CR inside a line stays", "a\rb\n", {"a\rb"}},
        {"hex escapes in either case", "\\x0a\\x0A\\xbf\\xBF\\xa1\\x40", {"\n\n\xBF\xBF\xA1\x40"}},
        {"line break and backslash", "a\\nb\\\\n", {"a\nb\\n"}},
        {"a comment and a hash that is text", "# note\n\\# 1\n", {"# note", "# 1"}},
    };
    for (const Case& c : cases) {
        std::vector<datakit::ContentLine> lines;
        datakit::ContentErrors errors;
        EXPECT_TRUE(datakit::ParseContentLines(c.bytes, "a.txt", &lines, &errors)) << c.name << errors.Text();
        EXPECT_EQ(Texts(lines), c.lines) << c.name;
        EXPECT_EQ(lines.back().number, c.lines.size()) << c.name;
        for (const datakit::ContentLine& l : lines)
            EXPECT_EQ(l.comment, c.bytes.starts_with("# ") && l.number == 1) << c.name;
    }
}

// Every bad line of a file is reported, each kept without its bad part.
TEST(ContentFile, EveryBadLineOfAFileIsCollected) {
    const std::string emoji = Utf8(u8"😀");
    const std::string bytes = Utf8(u8"好\n\\q坏\n") + emoji + Utf8(u8"好\n好\n") + "\xE4\xB8\n";
    std::vector<datakit::ContentLine> lines;
    datakit::ContentErrors errors;
    EXPECT_FALSE(datakit::ParseContentLines(bytes, "messages/a.txt", &lines, &errors));
    // (a four-byte character in a literal of its own: GCC's GBK build cannot join it)
    const std::string noGbk = Utf8(u8"messages/a.txt:3: '😀' has no GBK form\n");
    EXPECT_EQ(errors.Text(), Utf8(u8"messages/a.txt:2: a bad escape \"\\q\" (\\xHH, \\n, \\# or \\\\)\n") + noGbk +
                                 "messages/a.txt:5: not UTF-8 at byte 1 of the line\n");
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"好", "q坏", "好", "好", ""}));
    // The reader that stops at one keeps the first.
    datakit::ContentError first;
    EXPECT_FALSE(datakit::ParseContentLines(bytes, "messages/a.txt", &lines, &first));
    EXPECT_EQ(first.line, 2u);
}

TEST(ContentFile, AnErrorSaysWhatToDoAndNamesItsWordsInUtf8) {
    datakit::ContentErrors errors;
    errors.Add("names.txt", 4, "an unknown name " + datakit::GbkToUtf8("花原"), "declare it in names.txt");
    errors.Add({"messages", 0, "holds no message file (*.txt)"});
    errors.Add("a.txt", 1, "a stray byte " + datakit::GbkToUtf8("\xA1\x40\x81"));
    EXPECT_EQ(errors.Count(), 3u);
    EXPECT_EQ(errors.Text(), Utf8(u8"names.txt:4: an unknown name 花原; declare it in names.txt\n"
                                  u8"messages: holds no message file (*.txt)\n"
                                  u8"a.txt:1: a stray byte \\xA1\\x40\\x81\n"));
    EXPECT_EQ(datakit::GbkToUtf8("\xA1\xA1"), Utf8(u8"\u3000"));
}

}  // namespace
