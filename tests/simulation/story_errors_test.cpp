// A story as a writer edits it: lines said where they are said, places,
// triggers, music, movies and dates by name, and every mistake of a run
// reported with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/world/datakit_fixture.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"

namespace {

// Writes small story files to disk, runs the message reader and the story assembler over them, and
// compares either every reported error or the assembled bytes. Before each test the fixture lays
// down names, messages, media and a bare free story; each case then supplies only the historical
// story. Errors does the real work: it writes that story, loads the messages, then the story that
// refers to them, and returns the formatted errors. Bytes goes through Errors and expects none.
// Both leave their results in shared fixture members, so a check that reads those members sees the
// latest run only.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The messages the stories below may name: 3000 ends in a wait, 3001 does not.
const char8_t kMessages[] =
    u8"@story historical\n"
    u8"@3000 greeting\n你来了。{g}\n"
    u8"@3001 unread\n一\n"
    u8"@3002 asks\n{y:greeting:unread}\n";

// The numbers are the ones the readable cases must come out as: 热闹 assembles as 10 and 来到城下 as 1.
// The unknown-music case writes 热门, which differs from 热闹 by one character and must not match.
const char8_t kMedia[] = u8"music 热闹 10\nmovie 来到城下 1\n";

// Lines 1-6; a body starts on line 7.
const char8_t kBlock[] = u8"chunk 0\nevent\nheader all town\nstep 0\nclause 0 all town_drawn\nblock 0\n";

// Put writes relative to the process's current directory while the loaders are given Dir(), so
// these tests need both to name the same place.
class StoryErrorsTest : public datakit_test::DatakitTest {
protected:
    // A bare file name such as names.txt has an empty parent path, for which there is no folder to
    // create. Binary mode keeps each \n a single byte on every platform. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement, before a loader
    // opens it.
    static void Put(const std::string& relative, const std::string& utf8) {
        const std::filesystem::path folder = std::filesystem::path(relative).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        std::ofstream(relative, std::ios::binary) << utf8;
    }
    // The base set-up goes first, before any file is written. In names.txt the entries above
    // [historical] stand outside any section, while 纲正 and arrived belong to the historical story;
    // arrived is 1, which is why CmdAskYesNo arrived must assemble as CmdAskYesNo 1.
    void SetUp() override {
        DatakitTest::SetUp();
        Put("names.txt", U8(u8"person 主角 0\nholding 花原 101\n[historical]\nperson 纲正 2\nvalue arrived 1\n"));
        Put("messages/story.txt", U8(kMessages));
        Put("stories/media.txt", U8(kMedia));
        Put("stories/free.txt", "chunk 0\n");
    }
    // The errors of reading the messages and assembling the historical story.
    std::vector<std::string> Errors(const std::string& story) {
        // Each call overwrites the story of the call before, so one test can run many cases
        // through the same fixture.
        Put("stories/historical.txt", story);
        datakit::ContentErrors errors;
        // Assembling adds the lines said in the story to content_. Without this reset they would
        // carry over to the next case, and numbers given by the kit, such as the 3003 that the
        // cases expect right after message 3002, would depend on the cases run before.
        content_ = {};
        // The story is read only once the messages have loaded, because its commands name them.
        // When the messages fail, the list holds their errors alone.
        if (datakit::LoadGameMessages(&content_, &errors, Dir()))
            datakit::LoadEventStory(0, &content_, &story_, &errors, Dir());
        // Errors keep the order in which the collector returns them, and the cases compare that
        // order too.
        std::vector<std::string> out;
        for (const datakit::ContentError& e : errors.All()) out.push_back(datakit::FormatContentError(e));
        return out;
    }
    std::vector<uint8_t> Bytes(const std::string& story) {
        const std::vector<std::string> errors = Errors(story);
        // The streamed text is evaluated only when the expectation fails, that is, when the list
        // has at least one error, so front() is not called on an empty list. The check does not
        // stop the test: the bytes are returned either way.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return story_.bytes;
    }
    std::string Dir() const { return dir().string(); }

    // Holds the file messages and, after a story is assembled, the lines said in it as well; the
    // last check of the names test looks for message 3010 here.
    datakit::MessageContent content_;
    // Carries both the assembled bytes and the story text after the lines said in it were replaced
    // by their numbers.
    datakit::EventStory story_;
};

// One faulty story and the complete list of errors it must give.
struct Broken {
    const char* what;
    std::string story;
    std::vector<std::string> errors;  // FILE:LINE: what, every one of the run
};

TEST_F(StoryErrorsTest, EachMistakeIsReportedAtItsLineWithWhatToDo) {
    const std::string b = U8(kBlock);
    const std::string f = "stories/historical.txt:";
    const Broken cases[] = {
        {"a message that does not exist",
         b + "CmdSayNarration w:3999\nend 0\n",
         {f + "7: no message 3999 for the story to say (write its text on '>' lines below the command, or give it "
              "in a message file of the story)"}},
        {"a page with no wait",
         b + "CmdSayDialogue unread\nend 0\n",
         {f + "7: message 3001 goes before the player can read it: end its last page with {g}"}},
        {"a question whose second answer has no wait",
         b + "CmdSayDialogue asks\nend 0\n",
         {f + "7: message 3002 goes before the player can read it: end its last page with {g}"}},
        {"a line said into the window, then closed",
         b + "CmdOpenDialogue\nCmdSay 3001\nCmdCloseMessage\nend 0\n",
         {f + "8: message 3001 goes before the player can read it: end its last page with {g}"}},
        {"a line said here with no wait",
         b + U8(u8"CmdSayNarration\n> 说完了。\nend 0\n"),
         {f + "7: message 3003 goes before the player can read it: end its last page with {g}"}},
        {"a movie past the table", b + "CmdMovie 99\nend 0\n", {f + "7: 99 is out of range for a movie (0-14)"}},
        {"music past the discs", b + "CmdPlayMusic 99\nend 0\n", {f + "7: 99 is out of range for music (0-20)"}},
        {"a thirteenth month",
         "chunk 0\nevent\nheader all town CondDateFrom 1 13 0\n",
         {f + "3: 13 is out of range for a month, counted from 0 (0-11; or write the date YEAR/MONTH/DAY)"}},
        {"a date past the calendar",
         "chunk 0\nevent\nheader all town CondDateFrom 1561/13/1\n",
         {f + "3: not a date: 1561/13/1 (YEAR/MONTH/DAY from 1560/1/1 to 1598/12/30, 30 days a month)"}},
        {"a story value's setting past its two bits",
         b + "CmdSetStoryValue arrived 9\nend 0\n",
         {f + "7: 9 is out of range for a story value's setting (0-3)"}},
        {"a mistyped block label",
         "chunk 0\nevent\nheader all town\nstep 0\nclause greet all town_drawn\nblock gret\nCmdSceneMusic\nend 0\n",
         {f + "5: clause names label greet, which has no block", f + "6: block gret is named by no clause"}},
        {"a numbered label with no block",
         b + "end 0\nstep 1\nclause 5 all town_drawn\n",
         {f + "9: clause names label 5, which has no block"}},
        {"a missing end before the next event",
         b + "CmdSceneMusic\nevent\nheader all town\n",
         {f + "8: the block of line 6 has no end: write end 0, 1 or 2 before event"}},
        {"a missing end at the file's end",
         b + "CmdSceneMusic\n",
         {f + "7: the block of line 6 has no end: write end 0, 1 or 2"}},
        {"end code 0 as a command", b + "EventEndStop\nend 0\n", {f + "7: end codes are written end 0, 1 or 2"}},
        {"end code 1 as a command", b + "EventEndNext\nend 0\n", {f + "7: end codes are written end 0, 1 or 2"}},
        {"end code 2 as a command", b + "EventEndRestart\nend 0\n", {f + "7: end codes are written end 0, 1 or 2"}},
        {"a byte out of range", b + "CmdSetDuty 256\nend 0\n", {f + "7: 256 is out of range for a byte (0-255)"}},
        {"an unknown place",
         "chunk 0\nevent\nheader all twon\n",
         {f + "3: unknown place twon (see content/stories/README.md)"}},
        {"an unknown trigger",
         "chunk 0\nevent\nheader all town\nstep 0\nclause 0 all drawn\nblock 0\nend 0\n",
         {f + "5: unknown trigger drawn (see content/stories/README.md)"}},
        {"unknown music",
         b + U8(u8"CmdPlayMusic 热门\nend 0\n"),
         {f + U8(u8"7: unknown music 热门 (stories/media.txt names them)")}},
        {"a person where a movie is",
         b + U8(u8"CmdMovie 纲正\nend 0\n"),
         {f + U8(u8"7: 纲正 is a person, not a movie")}},
        {"a name in UTF-8", b + U8(u8"CmdSetLord 花原 纲政\nend 0\n"), {f + U8(u8"7: unknown name 纲政")}},
        {"a text line below nothing that says",
         b + U8(u8"CmdSceneMusic\n> 你好。{g}\nend 0\n"),
         {f + "8: a text line (>) that follows no command saying a line; put it below the CmdSay... it belongs to"}},
        {"a saying command with no text",
         b + "CmdSayDialogue\nend 0\n",
         {f + "7: the command says no line; write its text on the lines below it, each starting with '>'"}},
        {"a line said here wider than its box",
         b + U8(u8"width 4\nCmdSayDialogue\n> 一二三四五{g}\nend 0\n"),
         {f + "9: the line is wider than its box of 4 characters; break it in two"}},
        {"a line said here that reads as a message's start",
         b + U8(u8"CmdSayDialogue\n> 好。\n> @3999{g}\nend 0\n"),
         {f + "9: a line said here starts with '@', which would start another message; begin it with another "
              "character"}},
        {"a width past the boxes", b + "width 41\nend 0\n", {f + "7: 41 is out of range for a width (0-40)"}},
        {"a width of more digits than any number holds",
         b + U8(u8"width 99999999999999999999\nCmdSayDialogue\n> 好。{g}\nend 0\n"),
         {f + "7: 99999999999999999999 is out of range for a width (0-40)"}},
        {"three mistakes, three errors",
         b + U8(u8"CmdMovie 99\nCmdKill 无名\nCmdSayNarration 3999\nend 0\n"),
         {f + "7: 99 is out of range for a movie (0-14)", f + U8(u8"8: unknown name 无名"),
          f + "9: no message 3999 for the story to say (write its text on '>' lines below the command, or give it "
              "in a message file of the story)"}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Errors(c.story), c.errors);
    }
}

// What a writer may write in place of numbers assembles as the numbers do.
struct Same {
    const char* what;
    std::string readable, numbered;
};

TEST_F(StoryErrorsTest, NamesDatesAndLinesSaidHereAssembleAsTheirNumbers) {
    const std::string b = U8(kBlock);
    // Dates count from 1560 and from zero: 1561/2/1 is 1 1 0, and 1598/12/30 is 38 11 29. A name
    // is resolved by where it stands: day_begins is 25 in a header but 20 in a clause. The lines
    // said in the last case take 3003 and 3004, following the 3002 that ends kMessages, and the #
    // line between them does not disturb the numbering.
    const Same cases[] = {
        {"places and triggers by name",
         "chunk 0\nevent\nheader all day_begins\nstep 0\nclause 0 all day_begins\n"
         "block 0\nend 0\n",
         "chunk 0\nevent\nheader all 25\nstep 0\nclause 0 all 20\nblock 0\nend 0\n"},
        {"a date", "chunk 0\nevent\nheader all town CondDateFrom 1561/2/1 CondDateNotAfter 1598/12/30\n",
         "chunk 0\nevent\nheader all 21 CondDateFrom 1 1 0 CondDateNotAfter 38 11 29\n"},
        {"music and a movie", b + U8(u8"CmdPlayMusic 热闹\nCmdMovie 来到城下\nend 0\n"),
         b + "CmdPlayMusic 10\nCmdMovie 1\nend 0\n"},
        {"a message by its bare name", b + "CmdSayDialogue greeting\nend 0\n", b + "CmdSayDialogue w:3000\nend 0\n"},
        {"a question keeps the text it asks about",
         b + "CmdOpenDialogue\nCmdSay unread\nCmdAskYesNo arrived\nCmdCloseMessage\nend 0\n",
         b + "CmdOpenDialogue\nCmdSay w:3001\nCmdAskYesNo 1\nCmdCloseMessage\nend 0\n"},
        {"a numbered label and a named one", b + "end 0\nstep 1\nclause named all town_drawn\nblock named\nend 1\n",
         "chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 6\nblock 0\nend 0\nstep 1\nclause 1 all 6\nblock 1\n"
         "end 1\n"},
        {"lines said here, numbered by the kit or by the writer",
         b + U8(u8"CmdSayDialogue\n> 第一句。{g}\n# a comment between\nCmdAskChoice arrived\n> 是\\n否\\n\nend 0\n"),
         b + U8(u8"CmdSayDialogue @3003\n> 第一句。{g}\nCmdAskChoice arrived @3004\n> 是\\n否\\n\nend 0\n")},
    };
    for (const Same& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept as a copy, since the next call to Bytes assembles into the same story_.
        const std::vector<uint8_t> readable = Bytes(c.readable);
        EXPECT_EQ(readable, Bytes(c.numbered));
        // Two empty results would compare equal, so equality alone would not show that anything
        // was assembled.
        EXPECT_FALSE(readable.empty());
    }
    // A line said here is a message of every section the story reads, and
    // the story the assembler reads names its number.
    Bytes(b + U8(u8"CmdSayDialogue @3010\n> 你好，\n> {a:0}。{g}\nend 0\n"));
    EXPECT_EQ(story_.text, U8(kBlock) + "CmdSayDialogue w:3010\n\n\nend 0\n");
    uint32_t sections = 0;
    for (const datakit::MessageText& t : content_.Texts())
        if (t.number == 3010) {
            // The two > lines are joined by a newline without their markers, and {a:0} stays as
            // markup.
            EXPECT_STREQ(t.text, "你好，\n{a:0}。{g}");
            ++sections;
        }
    // The same number must be found once for each section that received the line, so a message
    // stored in a single place would fail here.
    EXPECT_GT(sections, 20u);
}

}  // namespace
