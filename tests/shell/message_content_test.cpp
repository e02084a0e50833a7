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
    ContentFolder() : dir_(fs::temp_directory_path() / ("message_content_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "messages");
    }
    ~ContentFolder() { fs::remove_all(dir_); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / "messages" / name, std::ios::binary) << bytes;
    }
    std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

std::string ParseError(const std::string& bytes) {
    datakit::MessageFileContent out;
    datakit::ContentError error;
    if (datakit::ParseMessageFile(bytes, "messages/broken.txt", &out, &error)) return "";
    return datakit::FormatContentError(error);
}

const datakit::MessageBlock* Block(const datakit::MessageFileContent& f, uint16_t number, size_t sections) {
    for (const datakit::MessageBlock& b : f.blocks)
        if (b.number == number && b.sections.size() == sections) return &b;
    return nullptr;
}

TEST(MessageContent, APlaceFilePutsEachMessageInEverySectionOfThePlace) {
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
    ASSERT_EQ(f.blocks.size(), 4u);
    EXPECT_EQ(f.blocks[0].name, "town.closed");
    EXPECT_EQ(f.blocks[0].text, "现在进不去。{g}");
    EXPECT_EQ(f.blocks[0].line, 3u);
    // The own words stand in place of the town's line in their section alone.
    EXPECT_EQ(f.blocks[0].sections, (std::vector<uint16_t>{21, datakit::kFreeTownSection}));
    EXPECT_EQ(f.blocks[1].sections, (std::vector<uint16_t>{datakit::kLaterTownSection}));
    EXPECT_EQ(f.blocks[1].text, "城门关了。\n请回吧。{g}");
    EXPECT_EQ(f.blocks[2].sections, datakit::StorySections(1));
    EXPECT_EQ(f.blocks[2].text, "一\n二\n");
    EXPECT_EQ(f.blocks[3].sections, (std::vector<uint16_t>{3}));
    EXPECT_EQ(f.blocks[3].text, std::string("\xA1\x40\\{j:12}"));
}

TEST(MessageContent, NamesResolveAcrossFilesAndThroughTheResolver) {
    ContentFolder folder;
    folder.Write("a.txt", Utf8(u8"@section 1\n@0\n{j:b.next}{y:b.next:a.self}\n@1 a.self\n{s:lord}好。{g}\n"));
    folder.Write("b.txt", Utf8(u8"@section 2\n@7 b.next\n是。{g}\n"));
    folder.Write("notes.md", "not a message file\n");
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
    EXPECT_EQ(content.File("a")->blocks[0].text, "{j:7}{y:7:1}");
    EXPECT_EQ(content.File("a")->blocks[1].text, "{s:800}好。{g}");
    ASSERT_NE(content.Find("b.next"), nullptr);
    EXPECT_EQ(content.Find("b.next")->number, 7u);
    EXPECT_EQ(content.Find("b.next")->sections, std::vector<uint16_t>{2});
    EXPECT_EQ(content.Texts().size(), 3u);
    // Without the resolver the person's name is unknown.
    EXPECT_FALSE(datakit::LoadMessageContent(&content, &error, folder.Dir()));
    EXPECT_EQ(datakit::FormatContentError(error), "messages/a.txt:5: an unknown name \"lord\" in {s:}");
}

// Each kind of fault names the file, the line and what is wrong.
TEST(MessageContent, ABrokenFileNamesItsLineAndTheFault) {
    struct Case {
        const char8_t* file;
        const char* error;
    };
    const Case cases[] = {
        {u8"@section 1\n@0\n{j:nowhere}\n", "messages/broken.txt:3: an unknown message name \"nowhere\""},
        {u8"@section 1\n@0\n{a:nobody}\n", "messages/broken.txt:3: an unknown name \"nobody\" in {a:}"},
        {u8"@section 1\n@0\n好\n{q:1}\n", "messages/broken.txt:4: bad markup {q}"},
        {u8"@section 1\n@0\n{p:5}\n", "messages/broken.txt:3: bad markup {p}"},
        {u8"@section 1\n@0\n{g\n", "messages/broken.txt:3: bad markup {g}"},
        {u8"@section 1\n@0\nabc\n", "messages/broken.txt:3: a bare markup letter 'a'"},
        {u8"@place town\n@4\n一\n@44:4\n二\n@section 44\n@4\n三\n",
         "messages/broken.txt:7: message 4 of section 44 is given twice (first at messages/broken.txt:4)"},
        {u8"@section 1\n@0 x\n一\n@1 x\n二\n",
         "messages/broken.txt:4: the name \"x\" is given twice (first at messages/broken.txt:2)"},
        {u8"@section 0\n@width 7\n@76\n说得好！\n在下十分赞成此事。\n",
         "messages/broken.txt:5: the line is wider than its box of 7 characters"},
        {u8"@width 6\n@section 0\n@110\n123456789012{p:0}\n1234567890123\n",
         "messages/broken.txt:5: the line is wider than its box of 6 characters"},
        {u8"@section 1\n@0\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
         u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
         u8"一二三四五六七八九十一二三四五六七八九十\n",
         "messages/broken.txt:3: the line is 200 bytes, more than 199"},
        {u8"@section 1\n@0\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
         u8"一二三四五六七八九十\n一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
         u8"一二三四五六七八九十一二三四五六七八九十\n",
         "messages/broken.txt:2: message 0 is 201 bytes, more than 199"},
        // A speaker plate's message gets a new frame before it: a byte less.
        {u8"@section "
         u8"1\n@0\n{s:1}"
         u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
         u8"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八\n",
         "messages/broken.txt:2: message 0 is 199 bytes, more than 198"},
        {u8"@section 1\n@0\n好\n。好\n", "messages/broken.txt:4: the line begins with closing punctuation"},
        {u8"@section 1\n@0\n{s:1}好\\n{w}，好\n", "messages/broken.txt:3: the line begins with closing punctuation"},
        {u8"@section 48\n", "messages/broken.txt:1: a bad section \"48\" (0 to 47)"},
        {u8"@place harbour\n", "messages/broken.txt:1: an unknown place \"harbour\""},
        {u8"@story epic\n", "messages/broken.txt:1: an unknown story \"epic\" (historical or free)"},
        {u8"@width wide\n", "messages/broken.txt:1: a bad width \"wide\" (0 to 40)"},
        {u8"@chapter 2\n", "messages/broken.txt:1: an unknown declaration @chapter"},
        {u8"@0\n一\n", "messages/broken.txt:1: a message before any @section, @place or @story"},
        {u8"@section 1\n@70000\n一\n", "messages/broken.txt:2: a bad message number \"70000\""},
        {u8"@section 1\n@2:x\n一\n", "messages/broken.txt:2: a bad message number \"2:x\""},
        {u8"@section 1\n@0 9lives\n一\n",
         "messages/broken.txt:2: a bad name \"9lives\" (letters, digits, '_' and '.', a letter first)"},
        {u8"一\n@section 1\n", "messages/broken.txt:1: text before the first message (a message starts with @NUMBER)"},
        {u8"@section 1\n@0\n\n# nothing\n@1\n二\n", "messages/broken.txt:2: message 0 is empty"},
        {u8"@section 1\n@0\n\\q\n", "messages/broken.txt:3: a bad escape \"\\q\" (\\xHH, \\n or \\\\)"},
        {u8"@section 1\n@0\n\\xG0\n", "messages/broken.txt:3: a bad escape \"\\xG0\" (\\xHH, \\n or \\\\)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseError(Utf8(c.file)), c.error) << Utf8(c.file);
    const std::string emoji = Utf8(u8"@section 1\n@0\n😀\n");
    const std::string noGbk = Utf8(u8"messages/broken.txt:3: '😀' has no GBK form");
    EXPECT_EQ(ParseError(emoji), noGbk);
    EXPECT_EQ(ParseError("@section 1\n@0\n\xE4\xB8\n"), "messages/broken.txt:3: not UTF-8 at byte 1 of the line");
    EXPECT_EQ(ParseError("@section 1\n@0\n\xC0\xAF\n"), "messages/broken.txt:3: not UTF-8 at byte 1 of the line");
}

TEST(MessageContent, TheDataKitStopsOnABrokenFolder) {
    ContentFolder folder;
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir()));
    EXPECT_EQ(error, "messages: holds no message file (*.txt)");
    folder.Write("a.txt", Utf8(u8"@section 1\n@0\n一{g}\n"));
    folder.Write("b.txt", Utf8(u8"@section 1\n@0\n二{g}\n"));
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir()));
    EXPECT_EQ(error, "messages/b.txt:2: message 0 of section 1 is given twice (first at messages/a.txt:2)");
    folder.Write("b.txt", Utf8(u8"@section 1\n@1\n二{g}\n"));
    EXPECT_TRUE(datakit::BuildContentMessageFile(&file, &error, folder.Dir())) << error;
    EXPECT_FALSE(datakit::BuildContentMessageFile(&file, &error, folder.Dir() + "/none"));
    EXPECT_EQ(error.rfind("messages: the folder cannot be read", 0), 0u) << error;
}

TEST(ContentFile, TheFolderFollowsTheEnvironment) {
    const std::string built = datakit::ContentDir();
    EXPECT_TRUE(fs::exists(built + "/messages")) << built;
    ASSERT_EQ(::setenv(datakit::kContentDirVariable, "/elsewhere/content/", 1), 0);
    EXPECT_EQ(datakit::ContentDir(), "/elsewhere/content");
    ::unsetenv(datakit::kContentDirVariable);
    EXPECT_EQ(datakit::ContentDir(), built);
}

// The widths the files declare are those of the boxes that draw them.
TEST(MessageContent, TheDataSetsFilesDeclareTheirBoxes) {
    const datakit::MessageContent& content = datakit::Messages();
    struct Box {
        const char* file;
        uint16_t number, width;
    };
    for (const Box& b : {Box{"council", 76, 7}, Box{"council", 95, 7}, Box{"council", 110, 6}, Box{"council", 114, 6},
                         Box{"council", 0, 0}, Box{"council", 115, 0}, Box{"story_historical", 3000, 20}})
        for (const datakit::MessageBlock& m : content.File(b.file)->blocks)
            if (m.number == b.number) EXPECT_EQ(m.width, b.width) << b.file << " " << b.number;
}

}  // namespace
