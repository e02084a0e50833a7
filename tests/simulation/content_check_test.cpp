// The whole content read before a data set is written: every mistake of
// every file reported in one run, each at the line to mend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/datakit/content_check.h"
#include "tools/datakit/content_file.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A content folder of its own with a story of each mode that reads.
class ContentCheckTest : public testing::Test {
protected:
    ContentCheckTest() : dir_(fs::temp_directory_path() / ("content_check_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        Put("names.txt", Utf8(u8"person 主角 0\nholding 花原 101\n"));
        Put("messages/story.txt", Utf8(u8"@story historical\n@3000 opening\n一{g}\n"));
        Put("stories/historical.txt", kStory + std::string("CmdSayNarration w:opening\nend 0\n"));
        Put("stories/free.txt", kStory + std::string("end 0\n"));
    }
    ~ContentCheckTest() override { fs::remove_all(dir_); }
    void Put(const std::string& relative, const std::string& bytes) {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative, std::ios::binary) << bytes;
    }
    std::string Check() {
        datakit::ContentErrors errors;
        const bool ok = datakit::CheckContent(&errors, dir_.string());
        EXPECT_EQ(ok, errors.Empty());
        return errors.Text();
    }

    static constexpr const char* kStory = "chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 6\nblock 0\n";

private:
    fs::path dir_;
};

TEST_F(ContentCheckTest, AContentThatReadsHasNoMistake) { EXPECT_EQ(Check(), ""); }

// A message name that names.txt gives as well is reported at the message,
// beside the other mistakes of the messages and of the names file.
TEST_F(ContentCheckTest, EveryMistakeOfTheMessagesAndTheNamesIsReportedAtOnce) {
    Put("messages/story.txt", Utf8(u8"@story historical\n@3000 opening\n一{g}\n@3001\n{c:99}\n@3002 花原\n二{g}\n"));
    Put("messages/town.txt", Utf8(u8"@place town\n@1\n三\n3002\n"));
    Put("names.txt", Utf8(u8"person 主角 0\nholding 花原 101\nperson 主角 1\n[free]\nvalue opening 3\n"));
    EXPECT_EQ(Check(), Utf8(u8"messages/story.txt:2: the message name \"opening\" is declared in names.txt:5 too; "
                            u8"rename one of them\n"
                            u8"messages/story.txt:5: the markup {c:99} names colour 99, out of its range 0 to 15\n"
                            u8"messages/story.txt:6: a bad name \"花原\" (letters, digits, '_' and '.', a letter "
                            u8"first)\n"
                            u8"messages/town.txt:4: a line that is only a message number, \"3002\", in the text of "
                            u8"message 1; write @3002 to start a message\n"
                            u8"names.txt:3: 主角 is declared twice (first at names.txt:1)\n"));
}

// A broken story is reported with the messages' mistakes, not in a run of
// its own.
TEST_F(ContentCheckTest, AStorysMistakeIsReportedWithTheMessages) {
    Put("messages/story.txt", Utf8(u8"@story historical\n@3000 opening\n{a:999}\n"));
    Put("stories/free.txt", kStory + std::string("CmdKill nobody\nend 0\n"));
    EXPECT_EQ(Check(),
              "messages/story.txt:3: the markup {a:999} names person 999, out of its range 0 to 275\n"
              "stories/free.txt:7: unknown name nobody\n");
}

// A folder that cannot be looked into: each file is reported unread.
TEST_F(ContentCheckTest, AFolderThatCannotBeReadIsReportedNotThrown) {
    datakit::ContentErrors errors;
    const std::string folder = (fs::temp_directory_path() / std::string(300, 'x')).string();
    bool ok = true;
    EXPECT_NO_THROW(ok = datakit::CheckContent(&errors, folder));
    EXPECT_FALSE(ok);
    const std::string text = "\n" + errors.Text();  // each error after a line break
    for (const char* file : {"messages: ", "names.txt: ", "stories/historical.txt: ", "stories/free.txt: "})
        EXPECT_NE(text.find(std::string("\n") + file), std::string::npos) << file << " in " << text;
}

}  // namespace
