/*
 * Checks the message data from three sides: how the message window picks and reads sections of
 * MESSAGE.DAT, whether the built-in message tables encode into a sound file, and how the text
 * popup places itself. The window tests write a file, run Init again on it, set the game state,
 * call LoadSection and read a message back. The data tests build the file in memory and walk its
 * big-endian directory by hand, with no window. A directory entry is 8 bytes, offset then size; a
 * section starts with a 16-bit count and 16-bit message offsets, followed by zero-ended texts.
 */
#include <cstring>

#include "shell/text_popup.h"
#include "tests/shell/message_fixture.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_file.h"

namespace {

// A file whose section n holds one message: the section's number in digits.
std::vector<uint8_t> NumberedFile() {
    // The number as text tells which section the bytes really came from, independently of what
    // CurrentSection() reports.
    std::vector<std::vector<uint8_t>> sections;
    for (uint32_t n = 0; n < datakit::kMessageSectionCount; ++n) {
        std::string digits = std::to_string(n);
        sections.push_back(datakit::BuildMessageSection({std::vector<uint8_t>(digits.begin(), digits.end())}, {}));
    }
    return datakit::BuildMessageFileFromSections(sections);
}

// Reads message 0 of the current section. FindMessage's result is not checked, so a failed search
// has to leave an empty text in the buffer; the tests count on "" when no section is loaded.
std::string Message0() {
    uint8_t text[kMessageBytes];
    theMessageWindow.FindMessage(0, text);
    return reinterpret_cast<const char*>(text);
}

}  // namespace

using MessageFileTest = MessageTest;

TEST_F(MessageFileTest, SectionsFollowTheScenarioChapterAndPlace) {
    struct Case {
        uint32_t mode, chapter, sub, kind, section;
    };
    // The section depends on the kind asked for and on the game state. With mode 0, kind 20 stays
    // 20 in chapter 2, becomes 27 in chapter 3 and 29 in chapter 5, and there sub-chapter 3 turns
    // it into 32. With mode 1, kind 20 gives 37, 39 or 42 by chapter, while kinds 5 and 24 keep
    // their own number.
    const Case cases[] = {
        {1, 0, 0, 0, 46},  {1, 0, 0, 6, 43},  {1, 0, 0, 19, 45}, {1, 2, 0, 20, 39}, {1, 0, 0, 20, 37},
        {1, 6, 0, 20, 42}, {1, 0, 0, 21, 44}, {1, 0, 0, 22, 47}, {1, 0, 0, 5, 5},   {1, 5, 0, 24, 24},
        {0, 3, 0, 20, 27}, {0, 4, 0, 20, 28}, {0, 5, 0, 20, 29}, {0, 5, 3, 20, 32}, {0, 5, 1, 20, 30},
        {0, 6, 0, 20, 31}, {0, 2, 0, 20, 20}, {0, 2, 0, 6, 33},  {0, 3, 0, 6, 34},  {0, 4, 0, 6, 35},
        {0, 1, 0, 6, 6},   {0, 4, 0, 21, 36}, {0, 3, 0, 21, 21}, {0, 0, 0, 0, 0},   {0, 0, 0, 22, 22},
    };
    WriteFile("MESSAGE.DAT", NumberedFile());
    ASSERT_EQ(theMessageWindow.Init(), 1);
    // The state must be set before LoadSection, which works out the section at the time of the
    // call.
    for (const Case& c : cases) {
        GameStateSetMode(c.mode);
        GameStateSetChapter(c.chapter);
        GameStateSetSubChapter(c.sub);
        theMessageWindow.LoadSection(c.kind);
        EXPECT_EQ(theMessageWindow.CurrentSection(), c.section) << c.mode << " " << c.chapter << " " << c.kind;
        // The number alone could be right with the wrong bytes loaded, so the text is compared
        // too.
        EXPECT_EQ(Message0(), std::to_string(c.section));
    }
}

// Removing the file halfway shows which calls go to the disk: a repeated request still succeeds, a
// new one cannot.
TEST_F(MessageFileTest, ASectionIsReadOnlyWhenAnotherIsAskedFor) {
    WriteFile("MESSAGE.DAT", NumberedFile());
    ASSERT_EQ(theMessageWindow.Init(), 1);
    theMessageWindow.LoadSection(20);
    std::filesystem::remove("MESSAGE.DAT");
    theMessageWindow.LoadSection(20);  // the same: not read again
    EXPECT_EQ(Message0(), "20");
    theMessageWindow.LoadSection(21);  // the file is gone: nothing current
    EXPECT_EQ(theMessageWindow.CurrentSection(), kNoMessageSection);
    EXPECT_EQ(Message0(), "");
    // With no section, yes/no and continuations of the current section end the text.
    const std::string ask = std::string("1y0") + '\0' + '\1' + '\0' + '\2';
    // The text holds zero bytes inside the question's arguments (messages 1 and 2), so it was put
    // together from pieces; a single literal would be cut at the first zero. The answer is queued
    // before Print because the question comes up while the text is printing.
    theMessageWindow.OpenNarration();
    dialog_script::Start();
    dialog_script::AnswerYes();
    theMessageWindow.Print(ask.c_str(), true);
    EXPECT_EQ(MessageTranscript().back().text, "1");
    // Message 3 cannot be found without a section, so the transcript gets an empty line.
    theMessageWindow.Say(3);
    EXPECT_EQ(MessageTranscript().back().text, "");
    // The common section stays for the whole run.
    uint8_t text[kMessageBytes];
    // Message 0 of section 26 is still found although the file was removed above, so it comes from
    // memory.
    EXPECT_TRUE(theMessageWindow.FindCommonMessage(0, text));
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "26");
}

TEST_F(MessageFileTest, BadDirectoriesSectionsAndIdsLoadNothingOrAnEmptyText) {
    std::vector<uint8_t> file = NumberedFile();
    // Writes a big-endian number, as the directory stores them. For section n the offset is at 8 *
    // n and the size at 8 * n + 4.
    auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    put32(8 * 5, uint32_t(file.size()) - 2);  // section 5 starts 2 bytes before the end
    put32(8 * 7 + 4, 1000000);                // section 7 claims a megabyte: clamped, then short
    put32(8 * 8 + 4, 70000);                  // section 8 larger than its buffer: clamped, then short
    WriteFile("MESSAGE.DAT", file);
    ASSERT_EQ(theMessageWindow.Init(), 1);
    for (uint32_t kind : {5u, 7u, 8u}) {
        // A good section is loaded first each time, so that "no section" afterwards is the result
        // of the bad load and not left over from the round before.
        theMessageWindow.LoadSection(1);
        theMessageWindow.LoadSection(kind);
        EXPECT_EQ(theMessageWindow.CurrentSection(), kNoMessageSection) << kind;
    }
    // A kind beyond the directory loads nothing and keeps the current one.
    theMessageWindow.LoadSection(1);
    theMessageWindow.LoadSection(48);
    EXPECT_EQ(theMessageWindow.CurrentSection(), 1);

    // Ids and offsets inside the section only.
    const uint8_t section[] = {0, 3, 0, 8, 0, 200, 0, 9, 'x', '1', '2'};
    uint8_t out[kMessageBytes];
    EXPECT_TRUE(CopyMessage(section, sizeof section, 0, out));
    EXPECT_STREQ(reinterpret_cast<char*>(out), "x12");           // never past the section's end
    EXPECT_FALSE(CopyMessage(section, sizeof section, 1, out));  // offset outside
    EXPECT_STREQ(reinterpret_cast<char*>(out), "");
    EXPECT_TRUE(CopyMessage(section, sizeof section, 2, out));
    // Entry 5 would be at bytes 12 and 13, past the 11 bytes there are.
    EXPECT_FALSE(CopyMessage(section, sizeof section, 5, out));  // entry outside
    // In 32 bits 2 + 2 * id wraps round to 0 for this id, so a bounds check done after such a sum
    // would let it through.
    EXPECT_FALSE(CopyMessage(section, sizeof section, 0xFFFFFFFF, out));
    // The first entry takes bytes 2 and 3, so a section of 3 bytes cuts it in half.
    EXPECT_FALSE(CopyMessage(section, 3, 0, out));
}

TEST_F(MessageFileTest, AMissingOrShortFileFailsInit) {
    const std::vector<uint8_t> file = NumberedFile();
    // Start of section 26, the common one, read from its directory entry.
    uint32_t commonStart =
        uint32_t(file[8 * 26]) << 24 | file[8 * 26 + 1] << 16 | file[8 * 26 + 2] << 8 | file[8 * 26 + 3];
    // An empty file, one that ends within directory entry 12 (bytes 96 to 103), and one with a
    // whole directory but only 2 bytes of the common section.
    for (size_t length : {size_t(0), size_t(100), size_t(commonStart + 2)}) {
        WriteBytes("MESSAGE.DAT", file.data(), length);
        EXPECT_EQ(theMessageWindow.Init(), 0) << length;
    }
    std::filesystem::remove("MESSAGE.DAT");
    EXPECT_EQ(theMessageWindow.Init(), 0);
}

TEST(MessageDataSet, EveryTableEncodesAndFitsItsSection) {
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(datakit::BuildMessageFile(datakit::MessageTables(), &file, &error)) << error;
    for (uint32_t n = 0; n < datakit::kMessageSectionCount; ++n) {
        const uint8_t* d = file.data() + 8 * n;
        const uint32_t offset = uint32_t(d[0]) << 24 | d[1] << 16 | d[2] << 8 | d[3];
        const uint32_t size = uint32_t(d[4]) << 24 | d[5] << 16 | d[6] << 8 | d[7];
        // Fatal on purpose, since the reads below index straight into this range.
        ASSERT_LE(offset + size, file.size());
        EXPECT_LE(size, n == 26 ? 40000u : 65540u);
        const uint32_t count = uint32_t(file[offset]) << 8 | file[offset + 1];
        EXPECT_GE(count, 100u) << n;
        for (uint32_t id = 0; id < count; ++id) {
            // The offset counts from the start of the section, not of the file.
            const int32_t at = FindMessageOffset(file.data() + offset, size, id);
            ASSERT_GE(at, 0);
            const void* end = std::memchr(file.data() + offset + at, 0, std::min<size_t>(200, size - at));
            EXPECT_NE(end, nullptr) << n << "/" << id;  // ends within 200 bytes
        }
    }
}

// A line the player speaks (his plate, {s:0}) shows his face first in its
// message: a face of its own or a slot speaker's left up would sit beside his
// name.
TEST(MessageDataSet, EveryLineThePlayerSpeaksShowsHisFace) {
    const std::vector<uint8_t> file = datakit::MessageFile();
    ASSERT_FALSE(file.empty());
    // Counts the plates met, so that the test cannot pass merely because the walk found none.
    uint32_t plates = 0;
    for (uint32_t n = 0; n < datakit::kMessageSectionCount; ++n) {
        const uint8_t* d = file.data() + 8 * n;
        const uint32_t offset = uint32_t(d[0]) << 24 | d[1] << 16 | d[2] << 8 | d[3];
        const uint32_t size = uint32_t(d[4]) << 24 | d[5] << 16 | d[6] << 8 | d[7];
        const uint32_t count = uint32_t(file[offset]) << 8 | file[offset + 1];
        for (uint32_t id = 0; id < count; ++id) {
            const uint8_t* m = file.data() + offset + FindMessageOffset(file.data() + offset, size, id);
            uint32_t face = 0xFFFF;  // the face left up by what came before
            for (uint32_t i = 0; m[i] != 0;) {
                const uint8_t b = m[i];
                // A two-byte character is stepped over whole; its second byte could otherwise be
                // taken for a markup letter.
                if (b >= 0x80) {
                    i += 2;
                    continue;
                }
                // Only meaningful for 'f' and 's', which carry a 16-bit argument; for other bytes
                // it is ignored.
                const uint32_t arg = uint32_t(m[i + 1]) << 8 | m[i + 2];
                if (b == 'f') face = arg;
                // Plates 800 to 804 put up a face of their own, so they replace whatever face was
                // there. A later {s:0} then needs a new face 0.
                if (b == 's' && arg >= 800 && arg < 805) face = arg;
                if (b == 's' && arg == 0) {
                    ++plates;
                    EXPECT_EQ(face, 0u) << "section " << n << " message " << id;
                }
                // Length of each markup with its arguments. It has to match the encoder: {s:0} is
                // 's', 0, 0, and a step of 1 would take its argument for the end of the message.
                i += b == 'a' || b == 'e'               ? 4
                     : b == 'b' || b == 'c' || b == 'p' ? 2
                     : b == 'f' || b == 'j' || b == 's' ? 3
                     : b == 'y'                         ? 6
                                                        : 1;
            }
        }
    }
    EXPECT_GT(plates, 100u);
}

// The texts the message window prints whole (no names or numbers in them)
// are laid out so that no line wraps a punctuation mark onto a line of its
// own: the box is 320 pixels, a two-byte character 16 of them.
TEST(MessageDataSet, NoLineWrapsAPunctuationMarkOntoALineOfItsOwn) {
    const char* const files[] = {
        "battle_night",   "battle_morning", "battle_rules",  "battle_actions", "battle_sortie",
        "battle_windows", "siege_commands", "siege_actions", "siege_day",      "siege_orders",
        "armies",         "hideout",        "market",        "trade",
    };
    const std::string marks[] = {"。", "，", "！", "？", "、", "…", "」", "』", "）"};
    for (const char* file : files)
        for (const datakit::MessageText& m : datakit::Messages().FileTexts(file)) {
            const std::string text = m.text;
            // The printed width of these is not known from the text, so x could not be followed.
            if (text.find("{p:") != std::string::npos || text.find("{a:") != std::string::npos ||
                text.find("{b:") != std::string::npos || text.find("{e:") != std::string::npos ||
                text.find('@') != std::string::npos)
                continue;
            int x = 0;
            for (size_t i = 0; i < text.size();) {
                if (text[i] == '{') {
                    // Markup takes no room on the line, so x stays as it is.
                    i = text.find('}', i) + 1;
                    continue;
                }
                if (text[i] == '\n') {
                    x = 0, ++i;
                    continue;
                }
                const size_t n = uint8_t(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
                // Twenty two-byte characters fill the line exactly (20 * 16 = 320) and still fit;
                // the twenty-first wraps and must not be a mark.
                if (x + int(n) * 8 > 320) {
                    x = 0;
                    const std::string ch = text.substr(i, n);
                    for (const std::string& mark : marks)
                        EXPECT_NE(ch, mark) << m.section << "/" << m.number << ": " << text;
                }
                x += int(n) * 8;
                i += n;
            }
        }
}

TEST(MessageDataSet, TheNotationRefusesWhatWouldTurnIntoMarkup) {
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    };
    // Numbers become big-endian bytes: 801 is 03 21. The zero bytes are appended as single
    // characters because a literal would end at them. Bare letters are refused since the window
    // reads them as markup, and a line break is encoded as 'n'.
    const Case cases[] = {
        {"{s:801}你好{g}", true, std::string("s\x03\x21") + "你好" + "g"},
        {"{a:0}", true, std::string("af") + '\0' + '\0'},
        {"{y:12:13}", true, std::string("y0") + '\0' + '\x0C' + '\0' + '\x0D'},
        {"{b:5}", false, ""},
        {"{c:16}", false, ""},
        {"Orvane", false, ""},
        {"{q}", false, ""},
        {"第一行\n第二行", true, "第一行n第二行"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(datakit::EncodeMessage(c.text, &out, nullptr), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        }
    }
    std::vector<uint8_t> out;
    // 200 characters and the closing zero make 201 bytes, one more than the 200 a message may
    // take.
    EXPECT_FALSE(datakit::EncodeMessage(std::string(100, '1').append(std::string(100, '2')).c_str(), &out, nullptr));
}

using TextPopupTest = MessageTest;

TEST_F(TextPopupTest, TheBoxSitsByItsAnchorAndComesOffAgain) {
    std::vector<uint8_t> save(640 * 480);
    struct Case {
        int x, y, lines;
        const char* text;
        int left, top, width, height, tail, widest;
    };
    // Width is 8 per column plus 32, rounded up to 16: 10 columns give 112, 1 column gives 40 and
    // so 48. Height is 16 per line plus 32. A box to the right of its anchor starts at x - 16, one
    // to the left at x - width + 16 (400 - 112 + 16 = 304); a box above ends at y. The tail is
    // 108, plus 1 when below, plus 2 when to the left. Lines are cut at 42 columns, and the colour
    // code adds none.
    const Case cases[] = {
        {400, 300, 2, "1234567890n12345", 304, 236, 112, 64, 110, 10},
        {100, 100, 1, "你好", 84, 100, 64, 48, 109, 4},
        {400, 100, 1,
         "\x1B"
         "C1"
         "ab",
         368, 100, 48, 48, 111, 2},
        {100, 300, 2, "12n34n56n78", 84, 236, 48, 64, 108, 2},  // only its two lines
        {100, 100, 9, "1n2n3n4n5", 84, 100, 48, 96, 109, 1},    // at most four
        {100, 100, 1, "12345678901234567890123456789012345678901234567890", 84, 100, 368, 48, 109, 42},
    };
    for (const Case& c : cases) {
        PaintPattern();
        const std::vector<uint8_t> before = Screen();
        theTextPopup.Show(c.x, c.y, c.lines, c.text, &theScreenWindow, save.data(), uint32_t(save.size()));
        ASSERT_TRUE(theTextPopup.IsShown()) << c.text;
        EXPECT_EQ(theTextPopup.Left(), c.left) << c.text;
        EXPECT_EQ(theTextPopup.Top(), c.top) << c.text;
        EXPECT_EQ(theTextPopup.Width(), c.width) << c.text;
        EXPECT_EQ(theTextPopup.Height(), c.height) << c.text;
        EXPECT_EQ(theTextPopup.TailPicture(), c.tail) << c.text;
        EXPECT_EQ(theTextPopup.WidestLine(), c.widest) << c.text;
        EXPECT_NE(Screen(), before);
        theTextPopup.Hide();
        EXPECT_EQ(Screen(), before) << c.text;
        EXPECT_FALSE(theTextPopup.IsShown());
    }
    // A save buffer too small for the box: nothing is drawn.
    PaintPattern();
    const std::vector<uint8_t> before = Screen();
    // The box of the first case needs 112 * 64 = 7168 bytes to save what lies under it, one per
    // pixel; this is one short.
    theTextPopup.Show(400, 300, 2, "1234567890n12345", &theScreenWindow, save.data(), 112 * 64 - 1);
    EXPECT_FALSE(theTextPopup.IsShown());
    EXPECT_EQ(Screen(), before);
    // Forget: shown no more, nothing restored.
    theTextPopup.Show(100, 100, 1, "12", &theScreenWindow, save.data(), uint32_t(save.size()));
    const std::vector<uint8_t> shown = Screen();
    theTextPopup.Forget();
    // After Forget, Hide must not copy the saved pixels back, as the screen may belong to
    // something else by then.
    theTextPopup.Hide();
    EXPECT_EQ(Screen(), shown);
}
