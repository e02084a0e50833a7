// The reader of the stories' pace: a file as the content writes it, the
// way that falls back to its chapter's first, and each mistake named by
// its file and line.
#include <gtest/gtest.h>

#include <string>

#include "tools/datakit/story_pace.h"

namespace {

// Checks the pace parser on texts held in memory, then on the content's real file. Parsed is for
// texts that must read and returns the result; ErrorOf is for texts that must fail and returns the
// formatted error, or an empty string if the text was accepted. The path here is handed to the
// parser along with the text, and the expected errors begin with it.
constexpr const char* kFile = "stories/pace.txt";

// A failure is recorded but does not stop the test, because the fatal ASSERT macros cannot be used
// in a function that returns a value. The caller then goes on with whatever the parser had filled
// in.
datakit::StoryPace Parsed(const std::string& text) {
    datakit::StoryPace pace;
    datakit::ContentError error;
    EXPECT_TRUE(datakit::ParseStoryPace(text, kFile, &pace, &error)) << datakit::FormatContentError(error);
    return pace;
}

std::string ErrorOf(const std::string& text) {
    datakit::StoryPace pace;
    datakit::ContentError error;
    if (datakit::ParseStoryPace(text, kFile, &pace, &error)) return "";
    return datakit::FormatContentError(error);
}

TEST(StoryPaceFile, ReadsEachStorysChaptersAndTheirWays) {
    const datakit::StoryPace pace = Parsed(
        "# the pace\n"
        "turn 30 120\n"
        "\n"
        "[historical]\n"
        "chapter 1 1561/2/1 rank 2 merit 500-1200  # the fort\n"
        "[free]\n"
        "chapter 5 1580/1/3 rank 7 merit 3000-6500 army 1000-5000\n"
        "chapter 5.1 1580/1/3 rank 8 merit 3000 money 10-20\n");
    EXPECT_EQ(pace.earlyDays, 30u);
    EXPECT_EQ(pace.lateDays, 120u);
    ASSERT_EQ(pace.chapters.size(), 3u);
    const datakit::ChapterPace* first = pace.Find(0, 1);
    ASSERT_NE(first, nullptr);
    // Year, month and day count from 1560/1/1 as zero, so 1561/2/1 reads as 1, 1, 0.
    EXPECT_EQ(first->begins.year, 1u);
    EXPECT_EQ(first->begins.month, 1u);
    EXPECT_EQ(first->begins.day, 0u);
    EXPECT_EQ(first->rank, 2u);
    // Both ends belong to the band: 500 and 1200 are inside, 1201 is not.
    EXPECT_TRUE(first->merit.Holds(500) && first->merit.Holds(1200) && !first->merit.Holds(1201));
    // Absent figures differ: no money leaves the purse unbounded, while no army means exactly zero
    // soldiers.
    EXPECT_TRUE(first->money.Holds(0) && first->money.Holds(1000000)) << "any purse";
    EXPECT_TRUE(first->army.Holds(0) && !first->army.Holds(1)) << "no soldiers";
    EXPECT_EQ(first->line, 5u);
    const datakit::ChapterPace* heir = pace.Find(1, 5, 1);
    ASSERT_NE(heir, nullptr);
    EXPECT_EQ(heir->rank, 8u);
    EXPECT_TRUE(heir->merit.Holds(3000) && !heir->merit.Holds(3001)) << "a band of one";
    EXPECT_FALSE(heir->money.Holds(21));
    // The pointers are compared, so way 2 must return the very entry of the chapter's first way
    // and not an equal copy.
    EXPECT_EQ(pace.Find(1, 5, 2), pace.Find(1, 5)) << "an undeclared way keeps to the first";
    EXPECT_EQ(pace.Find(0, 5), nullptr) << "the free story's chapter is not the historical's";
}

TEST(StoryPaceFile, EachMistakeIsNamedByItsLine) {
    const std::string turn = "turn 30 120\n";
    const struct Case {
        std::string text, error;
    } cases[] = {
        {turn + "chapter 1 1561/2/1 rank 2 merit 1-2\n",
         "stories/pace.txt:2: a chapter before its story's section ([historical] or [free])"},
        {turn + "[free]\nchapter 1 1561/13/1 rank 2 merit 1-2\n",
         "stories/pace.txt:3: '1561/13/1' is no date (YEAR/MONTH/DAY, from 1560)"},
        {turn + "[free]\nchapter 1 1561/2/1 rank 2 merit 5-2\n", "stories/pace.txt:3: '5-2' is no band (LOW-HIGH)"},
        {turn + "[free]\nchapter 1 1561/2/1 rank 9 merit 1-2\n", "stories/pace.txt:3: a rank is 0 to 8, not '9'"},
        {turn + "[free]\nchapter 1 1561/2/1 rank 2 merit 1-2 speed 3\n",
         "stories/pace.txt:3: unknown figure 'speed' (rank, merit, money, army)"},
        {turn + "[free]\nchapter 1 1561/2/1 merit 1-2\n", "stories/pace.txt:3: the chapter names no rank"},
        {turn + "[free]\nchapter 1 1561/2/1 rank 2\n", "stories/pace.txt:3: the chapter names no merit band"},
        {turn + "[free]\nchapter 1 1561/2/1 rank 2 merit\n", "stories/pace.txt:3: 'merit' wants a figure after it"},
        {turn + "[free]\nchapter x 1561/2/1 rank 2 merit 1-2\n",
         "stories/pace.txt:3: a chapter line is: chapter N[.WAY] YEAR/MONTH/DAY rank R merit LOW-HIGH"},
        {turn + "[free]\nchapter 1 1561/2/1 rank 2 merit 1-2\nchapter 1 1561/2/2 rank 2 merit 1-2\n",
         "stories/pace.txt:4: chapter 1 is declared at line 3 already"},
        {turn + "[free]\nchapter 1.1 1561/2/1 rank 2 merit 1-2\n",
         "stories/pace.txt:3: a way of a chapter whose first way is not declared"},
        {turn + "[free] x\n", "stories/pace.txt:2: a section line holds its name only"},
        {"turn 30\n", "stories/pace.txt:1: a turn line is: turn DAYS-BEFORE DAYS-AFTER"},
        {turn + "pace 3\n", "stories/pace.txt:2: unknown line 'pace' (turn, [historical], [free], chapter)"},
        {"[free]\nchapter 1 1561/2/1 rank 2 merit 1-2\n", "stories/pace.txt: no turn line"},
        {turn + "# \xFF\n", "stories/pace.txt:2: "},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.text);
        // Only the start is compared, because the last case gives just the file and line for a
        // stray \xFF byte, which is reported even inside a comment.
        EXPECT_TRUE(!error.empty() && error.starts_with(c.error)) << c.text << "gave: " << error;
    }
}

// The content's own file reads.
TEST(StoryPaceFile, TheContentsPaceReads) {
    datakit::StoryPace pace;
    datakit::ContentError error;
    ASSERT_TRUE(datakit::ReadStoryPace(&pace, &error)) << datakit::FormatContentError(error);
    // Both stories must declare chapters 0 to 6. Find is called without a way, so the first way of
    // each is what counts.
    for (const uint32_t mode : {0u, 1u})
        for (uint32_t chapter = 0; chapter <= 6; ++chapter)
            EXPECT_NE(pace.Find(mode, chapter), nullptr) << "mode " << mode << " chapter " << chapter;
}

}  // namespace
