// The headless script language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/platform.h"

namespace {
using platform::detail::ParseScript;
using platform::detail::ScriptStep;
using Kind = ScriptStep::Kind;

// ParseScript turns script text into a list of timed steps, or into one error message that names
// the line at fault. The tests here call it directly on short texts and read back the step fields,
// so nothing is run or drawn. Good scripts are checked field by field in the plain tests. Bad ones
// come from the table at the end, which hands each BadLine to a single parameterised body. The
// start time is an argument of the call, and "at" and "wait" change the running time without
// making a step of their own.
TEST(ScriptParse, StepsTakeTheirTimesFromAtAndWait) {
    const char* text =
        "# title screen\n"
        "at 100\n"
        "key 0x0D\n"
        "wait 50   # then\n"
        "key 65 shift ctrl alt\n"
        "click 10 -2 right\n"
        "release right\n"
        "char 0xB0 161\n"
        "answer yes\n"
        "command 40001\n"
        "capture shots/title.png\n"
        "at 20\n"
        "leave\n"
        "wheel -3\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, 7, &steps, &error)) << error;
    // The text has 14 lines. The comment, the two "at" lines and the one "wait" give no step,
    // which leaves 10.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].kind, Kind::Key);
    EXPECT_EQ(steps[0].a, 0x0D);
    // The start time of 7 is dropped by "at 100", which is absolute: the result is 100, not 107.
    EXPECT_EQ(steps[0].due, 100u);
    // "wait" adds to the running time, 100 + 50, and the steps after it keep 150 until the next
    // "at".
    EXPECT_EQ(steps[1].due, 150u);
    EXPECT_TRUE(steps[1].shift && steps[1].control && steps[1].alt);
    EXPECT_EQ(steps[2].kind, Kind::Click);
    EXPECT_EQ(steps[2].b, -2);
    EXPECT_TRUE(steps[2].right);
    EXPECT_EQ(steps[3].kind, Kind::Release);
    // One "char" line may carry several bytes, each in hex or decimal: 161 is 0xA1, so both land
    // in the bytes of one step.
    EXPECT_EQ(steps[4].bytes, "\xB0\xA1");
    EXPECT_EQ(steps[5].a, platform::IDYES);
    EXPECT_EQ(steps[6].a, 40001);
    EXPECT_EQ(steps[7].bytes, "shots/title.png");
    EXPECT_EQ(steps[8].due, 20u);  // "at" sets the time, also backwards
    // Lines are counted from 1 in the source text, with comments and time lines included, so this
    // is not the index of the step.
    EXPECT_EQ(steps[8].line, 13);
    EXPECT_EQ(steps[9].kind, Kind::Wheel);
    EXPECT_EQ(steps[9].a, -3);
}

TEST(ScriptParse, TextKeepsItsSpacesAndRelativeTimesStartAtTheGivenTime) {
    std::vector<ScriptStep> steps;
    // The error pointer may be null when the caller does not want the message.
    ASSERT_TRUE(ParseScript("wait 5\ntext a b#c\n", 1000, &steps, nullptr));
    ASSERT_EQ(steps.size(), 1u);
    // After "text" the rest of the line is taken as it is, so '#' starts no comment here as it
    // does on other lines.
    EXPECT_EQ(steps[0].bytes, "a b#c");
    EXPECT_EQ(steps[0].due, 1005u);
}

// One refused script and the exact message expected for it, compared in full, so a change of
// wording in the parser must be made here too.
struct BadLine {
    const char* text;
    const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST(ScriptParse, AnOverlongLineGivesAShortError) {
    std::vector<ScriptStep> steps;
    std::string error;
    // The unknown word is a mebibyte long, but the message quotes its first 24 characters and then
    // three dots.
    EXPECT_FALSE(ParseScript("key 13\n" + std::string(1 << 20, 'k') + " 1\n", 0, &steps, &error));
    EXPECT_EQ(error, "line 2: unknown step '" + std::string(24, 'k') + "...'");
    // The limit is on the quoted word in the message, not on the line: a text of the same length
    // parses and is kept whole.
    EXPECT_TRUE(ParseScript("text " + std::string(1 << 20, 'a') + "\n", 0, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].bytes.size(), size_t(1) << 20);
}

TEST_P(ScriptErrors, NameTheLineAndLeaveTheStepsAlone) {
    // One step is put in beforehand, so that a parser which cleared the list or added to it before
    // failing would change the size.
    std::vector<ScriptStep> steps(1);
    std::string error;
    EXPECT_FALSE(ParseScript(GetParam().text, 0, &steps, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(steps.size(), 1u);
}

TEST(ScriptParse, TextWaitsTakeTheirTextBetweenTheQuotesAndLeaveTheTimeAlone) {
    // The u8 prefix makes the script UTF-8 whatever character set the compiler uses for plain
    // literals. The expected texts below are plain literals, since the parser hands back converted
    // bytes.
    const char* text = reinterpret_cast<const char*>(
        u8"wait 100\n"
        u8"await 5000 \"诸位 \"到齐\"#了\"  # the council\n"
        u8"seek 0x0D 600 40 in 156 372 330 90 \"多谢\"\n"
        u8"aim 800 \"购买军马\"\n"
        u8"seek click 88 20 1500 9 \"旅馆\"\n"
        u8"seek click 1500 9 in 0 0 90 264 \"旅馆\"\n"
        u8"click\n"
        u8"press right\n");
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, 0, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, Kind::Await);
    EXPECT_EQ(steps[0].limit, 5000u);
    // The inner quotes and the '#' between them belong to the text, which ends at the last quote
    // of this line. The '#' after that starts a comment.
    EXPECT_EQ(steps[0].bytes, "诸位 \"到齐\"#了");
    // Without an "in" part the area stays empty, and width 0 is how a step shows it.
    EXPECT_EQ(steps[0].area.width, 0);
    EXPECT_EQ(steps[1].kind, Kind::Seek);
    EXPECT_EQ(steps[1].a, 0x0D);
    EXPECT_EQ(steps[1].limit, 600u);
    // The numbers of this line in order: key 0x0D, limit 600, count 40, then x, y, width and
    // height after "in".
    EXPECT_EQ(steps[1].count, 40);
    EXPECT_EQ(steps[1].area.x, 156);
    EXPECT_EQ(steps[1].area.height, 90);
    EXPECT_EQ(steps[2].kind, Kind::Aim);
    EXPECT_EQ(steps[2].bytes, "购买军马");
    // "seek click" with four numbers reads a position first: x 88, y 20, limit 1500, count 9. With
    // two numbers there is no position, `here` is set and they are the limit and the count.
    EXPECT_TRUE(steps[3].clicks && !steps[3].here);
    EXPECT_EQ(steps[3].a, 88);
    EXPECT_EQ(steps[3].b, 20);
    EXPECT_EQ(steps[3].limit, 1500u);
    EXPECT_EQ(steps[3].count, 9);
    EXPECT_TRUE(steps[4].clicks && steps[4].here);
    EXPECT_EQ(steps[4].count, 9);
    EXPECT_EQ(steps[4].area.height, 264);
    EXPECT_TRUE(steps[5].here);
    EXPECT_FALSE(steps[5].right);
    EXPECT_TRUE(steps[6].here && steps[6].right);
    // The limit of 5000 on the await line is not added to later steps: they are all due at 100,
    // from the single "wait 100".
    for (const ScriptStep& s : steps) EXPECT_EQ(s.due, 100u);  // a wait takes its time when it runs
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        BadLine{"key 13\njump 4\n", "line 2: unknown step 'jump'"}, BadLine{"key\n", "line 1: missing key"},
        BadLine{"key 256\n", "line 1: bad key '256'"}, BadLine{"key 0x0D meta\n", "line 1: unexpected 'meta'"},
        BadLine{"\n\nwait soon\n", "line 3: bad time 'soon'"}, BadLine{"at -5\n", "line 1: bad time '-5'"},
        BadLine{"move 10\n", "line 1: missing y"}, BadLine{"move 1 2 3\n", "line 1: unexpected '3'"},
        BadLine{"char\n", "line 1: missing byte"}, BadLine{"char 0x100\n", "line 1: bad byte '0x100'"},
        BadLine{"answer maybe\n", "line 1: bad answer 'maybe' (yes, no or ok)"},
        BadLine{"key 99999999999999999999\n", "line 1: bad key '99999999999999999999'"},
        BadLine{"wait 2147483647\nkey 13\nwait 1\n", "line 3: time beyond 2147483647 ms"},
        BadLine{"press 5\n", "line 1: missing y"}, BadLine{"wheel 0\n", "line 1: no notches"},
        BadLine{"wheel 101\n", "line 1: bad notches '101'"}, BadLine{"wheel\n", "line 1: missing notches"},
        BadLine{"capture ../up.png\n", "line 1: bad capture file '../up.png' (a relative .png name without '..')"},
        BadLine{"capture /etc/x.png\n", "line 1: bad capture file '/etc/x.png' (a relative .png name without '..')"},
        BadLine{"capture R8SAVE_0.DAT\n",
                "line 1: bad capture file 'R8SAVE_0.DAT' (a relative .png name without '..')"},
        BadLine{"text caf\xE9\n", "line 1: text is not UTF-8 or has a character without a GBK form"},
        BadLine{"text \xF0\x9F\x98\x80\n",  // an emoji: UTF-8, but not in GBK
                "line 1: text is not UTF-8 or has a character without a GBK form"},
        BadLine{"\xB0\xA1 13\n", "line 1: unknown step '\xB0\xA1'"}, BadLine{"close now\n", "line 1: unexpected 'now'"},
        BadLine{"text\n", "line 1: missing text"}, BadLine{"await 100 no quotes\n", "line 1: missing quoted text"},
        BadLine{"await 100 # \"a\"\n", "line 1: missing quoted text"},
        BadLine{"await 100 \"a\n", "line 1: missing closing quote"},
        BadLine{"await 100 \"\"\n", "line 1: missing text"}, BadLine{"await 100 \"a\" b\n", "line 1: unexpected 'b'"},
        BadLine{"await 0 \"a\"\n", "line 1: bad time '0'"}, BadLine{"aim \"a\"\n", "line 1: missing time"},
        BadLine{"seek 13 100 \"a\"\n", "line 1: missing count"},
        BadLine{"seek 13 100000 100000 \"a\"\n", "line 1: time beyond 2147483647 ms"},
        BadLine{"await 100 in 1 2 3 \"a\"\n", "line 1: missing height"},
        BadLine{"await 100 at 1 2 3 4 \"a\"\n", "line 1: unexpected 'at'"},
        BadLine{"await 100 \"caf\xE9\"\n", "line 1: text is not UTF-8 or has a character without a GBK form"},
        BadLine{"seek click 1 2 3 \"a\"\n", "line 1: missing count"}, BadLine{"click 5\n", "line 1: missing y"}));

}  // namespace
