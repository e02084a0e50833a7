/*
 * Runs the scene twice, answering its question yes and then no, and checks the transcript, the
 * window state, the palette and the screen after each run. The answer is set before
 * RunNotOpenScene because the scene asks while it runs.
 */
#include "shell/placeholder_screens.h"
#include "tests/shell/message_fixture.h"

using NotOpenSceneTest = MessageTest;

TEST_F(NotOpenSceneTest, TheNinjaSaysSoOverThePlacePictureAndAsks) {
    struct Case {
        bool yes;
        uint32_t next;
        const char* last;
    };
    const Case cases[] = {{true, 791, "遵命，这就回去。"}, {false, 792, "那么请在这里稍候片刻，\n过一会儿再回去吧。"}};
    for (const Case& c : cases) {
        ClearMessageTranscript();
        GameStateSetRefreshOn(1);
        dialog_script::Start();
        if (c.yes)
            dialog_script::AnswerYes();
        else
            dialog_script::AnswerNo();
        RunNotOpenScene();
        ASSERT_EQ(MessageTranscript().size(), 1u);
        const MessageTranscriptEntry& e = MessageTranscript()[0];
        EXPECT_EQ(e.section, 24u);
        EXPECT_EQ(e.number, 790u);
        EXPECT_EQ(e.style, MESSAGE_DIALOGUE);
        EXPECT_EQ(e.speaker, 267u);
        EXPECT_EQ(e.face, 267u);
        // The reply joins the question in one transcript entry: its text follows directly with no
        // separator, and its number, 791 for yes or 792 for no, goes into continued.
        EXPECT_EQ(e.text, std::string("主公，此处尚未开放。\n要先回去吗？") + c.last);
        EXPECT_EQ(e.continued, std::vector<uint32_t>{c.next});
        EXPECT_EQ(e.answers, std::vector<int>{c.yes ? 1 : 0});
        // The window closed over the place picture, shown through palette 0.
        EXPECT_EQ(theMessageWindow.State(), MESSAGE_CLOSED);
        EXPECT_EQ(thePaletteBank.Current(), 0);
        const datakit::Picture place = datakit::CachedPicture(792);
        EXPECT_EQ(Area(0, 0, int(place.width), int(place.height)), place.pixels);
        dialog_script::Stop();
    }
}
