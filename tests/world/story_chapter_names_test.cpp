// The generated story's chapter openings name the chapter the save list
// shows for the same mode, chapter and sub-chapter.
#include <gtest/gtest.h>

#include <string>

#include "tools/datakit/message_content.h"
#include "world/save_file.h"

namespace {

struct Opening {
    uint16_t number;
    uint32_t mode, chapter, subChapter;
    const char* heading;  // the chapter's own words where the list has no title
};

// Positions must lie inside the title list, as the test builds a string from the result and null
// would not do. Messages 905 to 908 share one heading and are told apart by the list's title
// alone.
const Opening kOpenings[] = {
    {900, 0, 0, 0, "第一章"},  {901, 0, 1, 0, "第二章"},      {902, 0, 2, 0, "第三章"},  {903, 0, 3, 0, "第四章"},
    {904, 0, 4, 0, "第五章"},  {905, 0, 5, 0, "第六章"},      {906, 0, 5, 1, "第六章"},  {907, 0, 5, 2, "第六章"},
    {908, 0, 5, 3, "第六章"},  {909, 0, 6, 0, "第七章"},      {3300, 1, 0, 0, "第一章"}, {3324, 1, 1, 0, "第二章"},
    {3341, 1, 2, 0, "第三章"}, {3357, 1, 3, 0, "第四章"},     {3372, 1, 4, 0, "第五章"}, {3373, 1, 4, 1, "第五章之二"},
    {3391, 1, 5, 0, "第六章"}, {3393, 1, 5, 1, "第六章之二"}, {3410, 1, 6, 0, "第七章"},
};

TEST(StoryChapterNames, EachOpeningNamesItsChapterAsTheSaveListDoes) {
    for (const Opening& o : kOpenings) {
        SCOPED_TRACE(o.number);
        std::string text;
        for (const char* story : {"story_historical", "story_free"})
            for (const datakit::MessageText& m : datakit::Messages().FileTexts(story))
                if (m.number == o.number) text = m.text;
        // Both stories are searched by number; empty text means neither has the message.
        ASSERT_FALSE(text.empty());
        const std::string title = SubChapterTitle(o.mode, o.chapter, o.subChapter);
        const std::string heading = std::string(o.heading) + "　";
        // With position 0, rfind looks at the start only. The second check adds the line break, so
        // a longer title that merely begins with the right one fails.
        EXPECT_EQ(text.rfind(heading, 0), 0u) << text;
        if (!title.empty()) {
            EXPECT_EQ(text.rfind(heading + title + "\n", 0), 0u) << text;
        }
    }
}

}  // namespace
