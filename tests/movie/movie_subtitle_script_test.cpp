/*
 * Feeds subtitle scripts to SubtitleScript and checks the messages, movie settings and error boxes
 * that come out. Parse writes a text to the test's own folder, reads it with a new parser and
 * returns copies of the results; a few tests run their own parser, to reuse it or to look at its
 * total. Statements change a running template, and a message carries the template's values as they
 * stood when it was read. The headless backend and the first-error state outlive a parser, so both
 * are reset before a read whose boxes are checked.
 */
#include <string>
#include <vector>

#include "movie/error_box.h"
#include "movie/subtitle_script.h"
#include "platform/headless.h"
#include "tests/movie/movie_test_util.h"

namespace {

class SubtitleScriptTest : public MovieTempDir {
protected:
    // Holds copies, because the parser is a local of Parse and is gone by the time a test looks at
    // the results.
    struct Parsed {
        MovieSettings settings;
        SubtitleTemplate last;  // the template after the parse
        std::vector<SubtitleMessage> messages;
        std::vector<std::string> boxes;
    };

    Parsed Parse(const std::string& text) {
        // Written in binary mode, so a \r\n reaches the parser as the two bytes given. The line
        // numbers in the error tests depend on it, as a lone LF does not end a line there.
        WriteText(Path("script.txt"), text);
        platform::headless::Reset();
        // A box appears for the first error only, until this reset. Without it, an error in an
        // earlier parse could keep this one's box from showing.
        ResetFirstErrorBox();
        SubtitleScript script;
        Parsed out;
        EXPECT_EQ(script.Read(Path("script.txt").c_str(), &out.settings, nullptr), 1);
        out.last = script.Template();
        out.messages = script.Messages();
        for (const auto& box : platform::headless::MessageBoxes()) {
            EXPECT_EQ(box.caption, "ERROR");
            out.boxes.push_back(box.text);
        }
        ResetFirstErrorBox();
        return out;
    }
};

TEST_F(SubtitleScriptTest, MessagesTakeTheTemplate) {
    Parsed p = Parse(
        "Time 30:\r\nMessage(*, 0, \"Hi\")\r\nTime 40:\r\nMessage(+, 7, \"There\")\r\n"
        "MessageT(20, -5, 6, \"a\")\r\nMessage(1, 2, \"b\");\r\n");
    EXPECT_TRUE(p.boxes.empty());
    ASSERT_EQ(p.messages.size(), 4u);
    EXPECT_EQ(p.messages[0].text, "Hi");
    EXPECT_EQ(p.messages[0].values.startTime, 30);
    // The script has set no display time at this point, so 50 is the template's starting value.
    EXPECT_EQ(p.messages[0].values.displayTime, 50);
    // A * in place of x centres the message and leaves x at 0. The + of the next message asks for
    // the previous point instead and ends the centring.
    EXPECT_EQ(p.messages[0].values.centred, 1);
    EXPECT_EQ(p.messages[0].values.x, 0);
    EXPECT_EQ(p.messages[1].values.usePreviousPoint, 1);
    EXPECT_EQ(p.messages[1].values.centred, 0);
    EXPECT_EQ(p.messages[1].values.y, 7);
    EXPECT_EQ(p.messages[2].values.displayTime, 20);
    EXPECT_EQ(p.messages[2].values.x, -5);
    EXPECT_EQ(p.messages[2].values.y, 6);
    EXPECT_EQ(p.messages[3].values.displayTime, 20);  // MessageT's time stays
    EXPECT_EQ(p.messages[3].values.startTime, 40);
    // The + belongs to its own message: plain coordinates clear it again, while the times above
    // carry over from statement to statement.
    EXPECT_EQ(p.messages[3].values.usePreviousPoint, 0);
}

TEST_F(SubtitleScriptTest, EveryKeywordReachesItsTarget) {
    Parsed p = Parse(
        "DefaultTextColor(L_RED) DisplayingTime(33) ScrollX(TRUE, FALSE) ScrollXTime(4, 5)\r\n"
        "LeftToRightScroll(FALSE, TRUE) ScrollY(FALSE, TRUE) ScrollYTime(6, 7) TopToBottomScroll(TRUE, FALSE)\r\n"
        "#BackGroundColor(D_BLUE) #AbsoluteTextPoint(100, -20) #Font(\"Song\", 10, 24)\r\n"
        "AdjustCenteringPoint(-3, 9) #WindowSize(320, 200) #DisplayingRect(1, 2, 3, 4)\r\n"
        "#DisplayingRect2(-5, -6, 7, 8) FlashMessageTime(12) FlashColor(BROWN) #FontItalic(TRUE)\r\n"
        "#FontUnderline(TRUE) #FontStrikeOut(FALSE) #FontWeight(FW_BOLD) #FontEscapement(900)\r\n"
        "#FontCharSet(GB2312_CHARSET) #WindowBackGroundColor(SCREEN_COLOR) { ; }\r\n"
        "FlashColorT(14, PINK) #AdjustMovieWindowPoint(3, -4) Message(0, 0, \"m\")\r\n");
    // The streamed operand is evaluated only when the check fails, so boxes[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(p.boxes.empty()) << p.boxes[0];
    ASSERT_EQ(p.messages.size(), 1u);
    const SubtitleTemplate& m = p.messages[0].values;
    // Colours hold red in the low byte and blue in the high one: L_RED is 0x0000FF here, and
    // D_BLUE below is 0x800000.
    EXPECT_EQ(m.color, 0x0000FF);
    EXPECT_EQ(m.displayTime, 33);
    EXPECT_EQ(std::vector<int>({m.scrollXIn, m.scrollXOut, m.scrollXTimeIn, m.scrollXTimeOut}),
              std::vector<int>({1, 0, 4, 5}));
    EXPECT_EQ(std::vector<int>({m.leftToRightIn, m.leftToRightOut, m.scrollYIn, m.scrollYOut}),
              std::vector<int>({0, 1, 0, 1}));
    EXPECT_EQ(std::vector<int>({m.scrollYTimeIn, m.scrollYTimeOut, m.topToBottomIn, m.topToBottomOut}),
              std::vector<int>({6, 7, 1, 0}));
    // FlashColorT sets time and colour together and comes last, so its 14 and PINK replace the 12
    // of FlashMessageTime and the BROWN of FlashColor.
    EXPECT_EQ(std::vector<int>({m.adjustX, m.adjustY, m.flashTime, m.flashColor}),
              std::vector<int>({-3, 9, 14, 0xC080FF}));
    // No statement above names a fade, so these are starting values that the other keywords must
    // leave alone.
    EXPECT_EQ(std::vector<int>({m.fadeInTime, m.fadeOutTime}), std::vector<int>({10, 10}));
    const MovieSettings& s = p.settings;
    EXPECT_EQ(s.backgroundColor, 0x800000u);
    EXPECT_EQ(s.windowBackgroundColor, 0x808080u);
    EXPECT_EQ(std::vector<int>({s.textX, s.textY, s.areaWidth, s.areaHeight, s.videoDx, s.videoDy}),
              std::vector<int>({100, -20, 320, 200, 3, -4}));
    EXPECT_EQ(std::vector<int>({s.rect1.left, s.rect1.top, s.rect1.width, s.rect1.height}),
              std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>({s.rect2.left, s.rect2.top, s.rect2.width, s.rect2.height}),
              std::vector<int>({-5, -6, 7, 8}));
    EXPECT_STREQ(s.font.faceName, "Song");
    EXPECT_EQ(std::vector<int>({s.font.width, s.font.height, s.font.italic, s.font.underline, s.font.strikeOut}),
              std::vector<int>({10, 24, 1, 1, 0}));
    // The names become the Win32 numbers: FW_BOLD is 700 and GB2312_CHARSET is 134.
    EXPECT_EQ(std::vector<int>({s.font.weight, s.font.escapement, s.font.charSet}), std::vector<int>({700, 900, 134}));
}

TEST_F(SubtitleScriptTest, ErrorsNameTheLineAndTheToken) {
    struct Case {
        const char* script;
        const char* box;
    };
    const Case cases[] = {
        {"Foo\r\n", "LINE 1: The identifier \"Foo\" not found."},
        {"\r\n\r\nTime x:\r\n", "LINE 3: The parameter \"x\" has to be a number."},
        {"Time -5:\r\n", "LINE 1: The time \"-5\" will not be used."},
        {"ScrollX(TRUE; FALSE)\r\n", "LINE 1: The item \",\" expected."},
        {"ScrollX(yes, FALSE)\r\n", "LINE 1: The parameter \"yes\" has to be either TRUE or FALSE."},
        {"FlashColor(PURPLE)\r\n", "LINE 1: The color \"PURPLE\" isn't defined."},
        {"#FontWeight(FW_FAT)\r\n", "LINE 1: The item \"FW_FAT\" isn't defined."},
        {"#FontCharSet(KLINGON)\r\n", "LINE 1: The item \"KLINGON\" isn't defined."},
        {"Message(1, 2, bare)\r\n", "LINE 1: The parameter \"bare\" has to be strings."},
        {"Message(1, 2, \"\") )\r\n", "LINE 1: The parameter \")\" has to be strings."},
        {"Message(1, 2, \"ab//cd\")\r\n", "LINE 1: The strings \"ab\" hasn't been closed."},
        {"Centering(TRUE)\r\n", "LINE 1: The identifier will be deleted."},
        {"UsePreviousPoint(FALSE)\r\n", "LINE 1: The identifier will be deleted."},
        {"StartMovie()\r\n", "LINE 1: This identifier isn't supported in this version."},
        {"\n\nTime 1:\nBogus Time 2:\n", "LINE 1: The identifier \"Bogus\" not found."},  // LF alone ends no line
        // A trail byte 0x5C escapes the closing quote.
        {"Message(1, 2, \"\x95\x5C\")\r\n", "LINE 1: The strings \"\x95\x5C\")\" hasn't been closed."},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.script);
        ASSERT_EQ(p.boxes.size(), 1u) << c.script;  // the first error only
        EXPECT_EQ(p.boxes[0], c.box);
        EXPECT_TRUE(p.messages.empty()) << c.script;
    }
}

TEST_F(SubtitleScriptTest, WrongArgumentsKeepTheStatementGoing) {
    // The wrong token takes its place; the next statement reads normally.
    Parsed p =
        Parse("ScrollX(TRUE; FALSE) Time 7:\r\nDisplayingTime(12a) Foo Time 8: Message(1, 2, \"\") ) Time 9:\r\n");
    // The semicolon uses up the comma's place, so FALSE is still read as the second argument.
    EXPECT_EQ(p.last.scrollXIn, 1);
    EXPECT_EQ(p.last.scrollXOut, 0);
    // 12a is no number and leaves the starting value of 50.
    EXPECT_EQ(p.last.displayTime, 50);
    EXPECT_EQ(p.last.startTime, 9);
    // Four spots are wrong (the semicolon, 12a, Foo and the parenthesis taken as text), yet one
    // box appears.
    EXPECT_EQ(p.boxes.size(), 1u);

    // Centering never reaches a message: the message x clears it.
    p = Parse("Centering(TRUE) Message(5, 0, \"x\")\r\n");
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].values.centred, 0);
}

TEST_F(SubtitleScriptTest, TokensQuotesAndComments) {
    Parsed p = Parse(
        "Time 4: // Time 9:\r\nMessage(1, 2, \"a/b \\\"q\\\" (c), d\")\r\n"
        "Message(3,\t4,\"tab\tin\")//x\r\n");
    EXPECT_TRUE(p.boxes.empty());
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].values.startTime, 4);
    // An escaped quote does not end the text, and its backslash stays in the stored message. A
    // single slash, parentheses and commas are plain text inside quotes.
    EXPECT_EQ(p.messages[0].text, "a/b \\\"q\\\" (c), d");
    EXPECT_EQ(p.messages[1].text, "tab\tin");
    EXPECT_EQ(p.messages[1].values.y, 4);

    // 254 bytes are a token; 255 are refused and dropped.
    p = Parse("Message(1, 2, \"" + std::string(254, 'x') + "\")\r\n");
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].text.size(), 254u);
    p = Parse("Message(1, 2, \"" + std::string(255, 'x') + "\")\r\n");
    EXPECT_TRUE(p.messages.empty());
    ASSERT_FALSE(p.boxes.empty());
    EXPECT_EQ(p.boxes[0], "Out of message memory.");

    // A face name keeps the 31 bytes its field holds.
    p = Parse("#Font(\"" + std::string(200, 'f') + "\", 10, 24)\r\n");
    // The cut is silent: a name that is too long raises no box, unlike a message text that is too
    // long.
    EXPECT_TRUE(p.boxes.empty());
    EXPECT_EQ(std::string(p.settings.font.faceName), std::string(31, 'f'));
}

TEST_F(SubtitleScriptTest, AScriptCutShortDoesNotRunIntoTheNext) {
    // One parser reads each script in turn, as a playback after another would.
    SubtitleScript script;
    // The cuts fall inside the arguments, inside quotes, inside a comment, and after a Time that
    // still waits for its number. The last one also leaves a finished message behind.
    for (const char* cut :
         {"Message(1, 2,", "Message(1, 2, \"open quote", "// open comment", "Time 5: Message(1, 2, \"a\")\r\nTime"}) {
        SCOPED_TRACE(cut);
        platform::headless::Reset();
        ResetFirstErrorBox();
        MovieSettings settings;
        WriteText(Path("cut.txt"), cut);
        script.Read(Path("cut.txt").c_str(), &settings, nullptr);
        WriteText(Path("next.txt"), "Time 6:\r\nMessage(3, 4, \"b\")\r\n");
        // Clears what the cut script may have raised. Without both resets, its box could be
        // counted against the next script, or could keep a box of the next script from showing.
        ResetFirstErrorBox();
        platform::headless::Reset();
        script.Read(Path("next.txt").c_str(), &settings, nullptr);
        EXPECT_TRUE(platform::headless::MessageBoxes().empty());
        // Exactly one message: the "a" of the last cut must not survive into the second read.
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(script.Messages()[0].text, "b");
        EXPECT_EQ(script.Messages()[0].values.startTime, 6);
    }
}

// Each message costs 112 bytes and its text with the NUL; one is dropped when
// the total so far plus 112 exceeds 20,971,520. 57,142 messages of 254 bytes
// and one of `last` bytes bring the total to the limit less 112 (last = 181)
// or less 111 (last = 182): the next message is kept in the first case only.
TEST_F(SubtitleScriptTest, MessagesPastTheMemoryLimitAreDropped) {
    const std::string full = "Message(*, 0, \"" + std::string(254, 'a') + "\")\r\n";
    const struct {
        size_t last;
        size_t kept;
    } cases[] = {{181, 57144}, {182, 57143}};
    for (const auto& c : cases) {
        std::string text;
        // A full line is 273 bytes, so this sets aside about 15.6 MB at once instead of growing
        // the string again and again. The three closing lines are shorter than a full one and fit
        // as well.
        text.reserve(full.size() * 57145);
        for (int i = 0; i < 57142; ++i) text += full;
        text += "Message(*, 0, \"" + std::string(c.last, 'b') + "\")\r\n";
        text += "Message(*, 0, \"c\")\r\nMessage(*, 0, \"d\")\r\n";
        WriteText(Path("script.txt"), text);
        SubtitleScript script;
        MovieSettings settings;
        ASSERT_EQ(script.Read(Path("script.txt").c_str(), &settings, nullptr), 1);
        ASSERT_EQ(script.Messages().size(), c.kept) << c.last;
        EXPECT_EQ(script.Messages().back().text, c.kept == 57144 ? "c" : std::string(c.last, 'b'));
        // The check before a message leaves its text out, so the total may pass the limit by the
        // text and its NUL. With 181 the total reaches 20,971,408, and "c" adds 114 to make
        // 20,971,522, which is 2 over; hence the 2 taken off.
        EXPECT_LE(script.Total() - 2, SubtitleScript::kMessageMemoryLimit);
    }
}

TEST_F(SubtitleScriptTest, MissingFileIsAnEmptyScript) {
    SubtitleScript script;
    MovieSettings settings;
    // Read answers 1 here too, so its result does not tell a missing file from an empty one.
    EXPECT_EQ(script.Read(Path("none.txt").c_str(), &settings, nullptr), 1);
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(SubtitleScriptTest, GarbageIsRefusedWithoutACrash) {
    std::string noise;
    uint32_t seed = 99;
    // The fixed seed gives the same 20,000 bytes on every run, so a failure can be repeated. The
    // unsigned product wraps, and the top byte of each step is kept; the first is 70, an "F".
    for (int i = 0; i < 20000; ++i) noise.push_back(char((seed = seed * 1664525 + 1013904223) >> 24));
    Parsed p = Parse(noise);
    EXPECT_LE(p.boxes.size(), 1u);
    std::string statements;
    // Each statement opens inside the arguments of the one before and none is closed, so the
    // parser meets the word Message where it expects a value.
    for (int i = 0; i < 300; ++i) statements += "Message(" + std::to_string(i) + ", ";
    p = Parse(statements);
    EXPECT_LE(p.boxes.size(), 1u);
}

}  // namespace
