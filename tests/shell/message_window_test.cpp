#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/random.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "tests/shell/message_fixture.h"
#include "tools/datakit/message_file.h"
#include "world/holding.h"

namespace {

using Messages = std::map<uint32_t, std::string>;

std::vector<uint8_t> Section(const Messages& messages) {
    std::vector<std::vector<uint8_t>> texts;
    for (const auto& [id, text] : messages) {
        if (texts.size() <= id) texts.resize(id + 1);
        texts[id].assign(text.begin(), text.end());
    }
    return datakit::BuildMessageSection(texts, {});
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}

constexpr uint32_t kPlace = 1;  // section 1 in every mode and chapter

}  // namespace

class MessageWindowTest : public MessageTest {
protected:
    // MESSAGE.DAT with these raw texts in section 1 and the common section.
    void UseMessages(const Messages& place, const Messages& common = {}) {
        std::vector<std::vector<uint8_t>> sections(datakit::kMessageSectionCount);
        sections[kPlace] = Section(place);
        sections[datakit::kCommonSection] = Section(common);
        WriteFile("MESSAGE.DAT", datakit::BuildMessageFileFromSections(sections));
        ASSERT_EQ(theMessageWindow.Init(), 1);
        theMessageWindow.LoadSection(kPlace);
        ASSERT_EQ(theMessageWindow.CurrentSection(), kPlace);
    }

    // What the text box shows (the frame's inside, below the plate line).
    std::vector<uint8_t> TextBox() const { return Area(160, 376, 320, 80); }

    // The text box after printing `text` plainly into a fresh dialogue frame.
    std::vector<uint8_t> ReferenceTextBox(const std::string& text) {
        theMessageWindow.Close();
        theMessageWindow.OpenDialogue();
        theMessageWindow.BeginUpdate();
        theMessageWindow.PrintWrapped(text.c_str());
        theMessageWindow.EndUpdate();
        return TextBox();
    }
};

TEST_F(MessageWindowTest, EachMarkupCodePrintsWhatTheTranscriptSays) {
    HoldingSetName(3, "春日山");
    const std::string holdingWithKind = HoldingGetNameWithKind(3, 1);
    const std::string holdingBare = HoldingGetNameWithKind(3, 0);
    // A markup cut by its message's end reads its arguments on in the copy:
    // the message's zero, then the section's next bytes, the zero of the
    // empty messages 1 to 4 and the "2" of message 5: holding 0x0032 with its
    // kind, whatever name an earlier test left it.
    const std::string cutHolding = HoldingGetNameWithKind(0x32, 1);
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
        bool sameGlyphs;  // the box shows exactly the glyphs of `shown`
    };
    const Case cases[] = {
        {"digits and dot", "12.5", "12.5", true},
        {"full name", Bytes({'a', 'f', 1, 11}), "忍者", true},
        {"name of the drunk man's role", Bytes({'a', 'x', 1, 14}), "醉男", true},
        {"number slot", Bytes({'b', 2}), "-15", true},
        {"number slot out of range", "1" + Bytes({'b', 5}) + "2", "12", true},
        {"text slot", Bytes({'p', 1}), "甲斐", true},
        {"text slot out of range", "1" + Bytes({'p', 200}) + "2", "12", true},
        {"holding with kind", Bytes({'e', 'f', 0, 3}), holdingWithKind, true},
        {"holding without kind", Bytes({'e', 's', 0, 3}), holdingBare, true},
        {"line break", "1n2", "1\n2", false},
        {"trail byte 'a' of a two-byte character",
         "\xB0\x61"
         "1",
         "\xB0\x61"
         "1",
         true},
        {"trail byte 'y' of a two-byte character", "\xB0\x79", "\xB0\x79", true},
        {"escape argument 'b' is not markup",
         "\x1B"
         "Cb1",
         "1", false},
        {"continuation", "1" + Bytes({'j', 0, 5}) + "9", "12", true},
        {"colour out of range is ignored", Bytes({'c', 16}) + "1", "1", true},
        {"arguments cut by the message end", "1" + Bytes({'e'}), "1" + cutHolding, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMessages({{0, c.text}, {5, "2"}});
        theMessageWindow.SetNumberSlot(2, -15);
        theMessageWindow.SetTextSlot(1, "甲斐");
        ClearMessageTranscript();
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(0);
        ASSERT_EQ(MessageTranscript().size(), 1u);
        const MessageTranscriptEntry& e = MessageTranscript()[0];
        EXPECT_EQ(e.section, kPlace);
        EXPECT_EQ(e.number, 0u);
        EXPECT_EQ(e.style, MESSAGE_DIALOGUE);
        EXPECT_EQ(e.text, c.shown);
        EXPECT_EQ(e.numberSlots[2], -15);
        EXPECT_EQ(e.textSlots[1], "甲斐");
        if (c.sameGlyphs) {
            std::vector<uint8_t> shown = TextBox();
            EXPECT_EQ(shown, ReferenceTextBox(c.shown));
        }
        theMessageWindow.Close();
    }
}

TEST_F(MessageWindowTest, ColourMarkupSetsTheTextColourOnWhite) {
    const std::pair<int, int> cases[] = {{0, 10}, {8, 0}, {9, 21}, {10, 100}, {11, 43}, {15, 17}};
    for (auto [index, colour] : cases) {
        UseMessages({{0, Bytes({'c', index})}});
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(0);
        EXPECT_EQ(theMessageWindow.GetForeground(), colour) << index;
        EXPECT_EQ(theMessageWindow.GetBackground(), 17);
        theMessageWindow.Close();
    }
}

// The name on the plate sits as far from the opening sign as from the
// closing one.
TEST_F(MessageWindowTest, ThePlatesSignsStandEvenlyAroundTheName) {
    UseMessages({{0, "1"}});
    for (uint32_t person : {260u, 276u}) {
        SCOPED_TRACE(person);
        theMessageWindow.OpenDialogue();
        const std::vector<uint8_t> bare = Area(160, 376, 320, 16);
        theMessageWindow.DrawSpeakerPlate(person);
        const std::vector<uint8_t> plate = Area(160, 376, 320, 16);
        // Runs of inked columns, left to right.
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < 320; ++x) {
            bool ink = false;
            for (int y = 0; y < 16; ++y) ink = ink || plate[size_t(y * 320 + x)] != bare[size_t(y * 320 + x)];
            if (!ink) continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        ASSERT_GE(runs.size(), 3u);
        const int before = runs[1].first - runs[0].second, after = runs.back().first - runs[runs.size() - 2].second;
        EXPECT_LE(std::abs(before - after), 3) << before << " before the name, " << after << " after it";
        theMessageWindow.Close();
    }
}

TEST_F(MessageWindowTest, SlotSpeakerShowsThatPersonsFaceAndPlate) {
    UseMessages({{0, Bytes({'s', 0x03, 0x21}) + "12"}, {1, Bytes({'s', 1, 20}) + "3"}});
    theMessageWindow.SetPersonSlot(1, 260);
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(0);
    EXPECT_EQ(theMessageWindow.FaceShown(), 260);
    const MessageTranscriptEntry& e = MessageTranscript().back();
    EXPECT_EQ(e.speaker, 260u);
    EXPECT_EQ(e.face, 260u);
    EXPECT_EQ(e.personSlots[1], 260u);
    // The face is the large face 260, drawn at (180, 120).
    std::vector<uint8_t> face(kLargeFaceBytes);
    FileHandle file;
    ASSERT_EQ(file.Open("FACE.DAT", FileHandle::READ), 0);  // held open by the archive
    theFaceArchive.Close();
    ASSERT_EQ(file.Open("FACE.DAT", FileHandle::READ), 1);
    ASSERT_EQ(ReadLargeFace(file, 260, face.data()), 1);
    EXPECT_EQ(Area(180, 120, 280, 248), std::vector<uint8_t>(face.begin(), face.end()));

    // The plate line shows the person's name between the marks; the text
    // goes on below it.
    std::vector<uint8_t> plate = Area(160, 376, 320, 20);
    std::vector<uint8_t> text = Area(160, 396, 320, 20);
    theMessageWindow.Close();
    theMessageWindow.OpenDialogue();
    theMessageWindow.PrintAt(160, 376, "§医师 §", 9);
    theMessageWindow.PrintAt(160, 396, "12", 2);
    EXPECT_EQ(Area(160, 376, 320, 20), plate);
    EXPECT_EQ(Area(160, 396, 320, 20), text);
    // The drunkard (276) has a plate of his own, and no face.
    theMessageWindow.Close();
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(1);
    EXPECT_EQ(MessageTranscript().back().speaker, 276u);
    EXPECT_EQ(theMessageWindow.FaceShown(), 0xFFFF);
}

TEST_F(MessageWindowTest, ThePageTextIsWhatThePageShowsAndAQuestionsBoxKeepsClearOfIt) {
    // Two lines in narration: "12" and "345", each digit 8 wide.
    UseMessages({{0, "12n345"}, {1, "6"}});
    dialog_script::Start();
    theMessageWindow.OpenNarration();
    EXPECT_TRUE(theMessageWindow.PageText().IsEmpty());
    theMessageWindow.Say(0);
    const Rect shown = theMessageWindow.PageText();
    EXPECT_EQ(shown.origin.x, 160);
    EXPECT_EQ(shown.origin.y, 376);
    EXPECT_EQ(shown.size.x, 24);
    EXPECT_EQ(shown.size.y, 36);
    // The yes/no box opened at the pointer over the lines stands below them.
    dialog_script::Stop();
    Script("move 170 420\nwait 20\nkey 13\n");
    EXPECT_EQ(AskYesNo(-3, -3, platform::GetMainWindow()), 1);
    EXPECT_EQ(LastYesNoPosition.y, 412);
    // A new frame starts the page again; closing leaves none.
    theMessageWindow.Reframe();
    EXPECT_TRUE(theMessageWindow.PageText().IsEmpty());
    theMessageWindow.Say(1);
    EXPECT_EQ(theMessageWindow.PageText().size.x, 8);
    theMessageWindow.Close();
    EXPECT_TRUE(theMessageWindow.PageText().IsEmpty());
}

TEST_F(MessageWindowTest, YesNoContinuesInTheCurrentSection) {
    const std::string ask = "1" + Bytes({'y', '0', 0, 12, 0, 13});
    UseMessages({{0, ask}, {12, "2"}, {13, "3"}}, {{4, ask}});
    struct Case {
        bool common;
        int answer;
        const char* shown;
        uint32_t next;
    };
    const Case cases[] = {{false, 1, "12", 12}, {false, 0, "13", 13}, {true, 1, "12", 12}, {true, 0, "13", 13}};
    dialog_script::Start();
    for (const Case& c : cases) {
        ClearMessageTranscript();
        if (c.answer)
            dialog_script::AnswerYes();
        else
            dialog_script::AnswerNo();
        theMessageWindow.OpenNarration();
        if (c.common)
            theMessageWindow.SayCommon(4);
        else
            theMessageWindow.Say(0);
        const MessageTranscriptEntry& e = MessageTranscript().back();
        EXPECT_EQ(e.text, c.shown);
        EXPECT_EQ(e.continued, std::vector<uint32_t>{c.next});
        EXPECT_EQ(e.answers, std::vector<int>{c.answer});
        EXPECT_EQ(e.section, c.common ? 26u : kPlace);
        theMessageWindow.Close();
    }
}

TEST_F(MessageWindowTest, ContinuationLoopsStopButAnsweredLoopsRunOn) {
    // A message that continues with itself stops after 64 hops.
    UseMessages({{7, "1" + Bytes({'j', 0, 7})},
                 {20, "1" + Bytes({'y', '0', 0, 20, 0, 21})},
                 {21, "2"},
                 {22, "1" + Bytes({'j', 0, 99})}});
    theMessageWindow.OpenNarration();
    theMessageWindow.Say(7);
    EXPECT_EQ(MessageTranscript().back().text, std::string(kMaxMessageHops + 1, '1'));
    // Yes seventy times, then no: every answer is followed.
    dialog_script::Start();
    for (int i = 0; i < 70; ++i) dialog_script::AnswerYes();
    dialog_script::AnswerNo();
    theMessageWindow.Say(20);
    EXPECT_EQ(MessageTranscript().back().text, std::string(71, '1') + "2");
    // A continuation to a number the section lacks ends the text.
    theMessageWindow.Say(22);
    EXPECT_EQ(MessageTranscript().back().text, "1");
}

TEST_F(MessageWindowTest, WaitsAreAnsweredByKeysAndTheReportWaitTimesOut) {
    UseMessages({{0, "1g2"}, {1, "1v2"}, {2, "1w2"}});
    theMessageWindow.OpenDialogue();
    Script("key 13\n");
    theMessageWindow.Say(0);
    EXPECT_EQ(MessageTranscript().back().waits, std::vector<int>{'g'});
    EXPECT_EQ(platform::headless::PendingSteps(), 0u);
    // Page cursor area is put back after the wait.
    theMessageWindow.Close();
    const std::vector<uint8_t> before = Screen();
    theMessageWindow.OpenDialogue();
    const std::vector<uint8_t> cursorBefore = Area(496, 400, 32, 48);
    GameStateSetNinjaReportDetailed(0);
    const uint32_t start = platform::GetTickCount();
    theMessageWindow.Say(1);  // no input: the report wait ends by itself
    const uint32_t took = platform::GetTickCount() - start;
    EXPECT_GE(took, 3500u);
    EXPECT_LE(took, 5500u);
    EXPECT_EQ(Area(496, 400, 32, 48), cursorBefore);
    theMessageWindow.Say(2);
    EXPECT_EQ(MessageTranscript().back().waits, std::vector<int>{'w'});
    theMessageWindow.Close();
    EXPECT_EQ(Screen(), before);
}

TEST_F(MessageWindowTest, OpeningAndClosingRestoreTheScreenExactly) {
    PaintPattern();
    const std::vector<uint8_t> before = Screen();
    theMessageWindow.OpenDialogue();
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_DIALOGUE);
    EXPECT_EQ(theMessageWindow.GetCursor().y, 396);
    const std::vector<uint8_t> dialogue = Area(64, 368, 512, 96);
    theMessageWindow.ShowFace(14);
    // Narration over dialogue: the screen comes back first, then picture 112.
    theMessageWindow.OpenNarration();
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_NARRATION);
    EXPECT_EQ(theMessageWindow.FaceShown(), 0xFFFF);
    std::vector<uint8_t> panelBefore;
    for (int y = 120; y < 368; ++y)
        panelBefore.insert(panelBefore.end(), before.begin() + y * 640 + 176, before.begin() + y * 640 + 464);
    EXPECT_EQ(Area(176, 120, 288, 248), panelBefore);
    EXPECT_NE(Area(64, 368, 512, 96), dialogue);
    EXPECT_EQ(theMessageWindow.GetCursor().y, 376);
    theMessageWindow.Close();
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_CLOSED);
}

TEST_F(MessageWindowTest, ExpandFillsNamesAndSlotsAndStopsAtItsSize) {
    UseMessages({{0, "1" + Bytes({'p', 0}) + Bytes({'s', 1, 11}) + Bytes({'j', 0, 1})},
                 {1, Bytes({'a', 'f', 1, 11}) + Bytes({'y', '0', 0, 2, 0, 3})},
                 {2, "1你好"}});
    theMessageWindow.SetTextSlot(0, "甲斐");
    char out[64];
    theMessageWindow.ExpandMessage(out, sizeof out, 0);
    const std::string expanded = "1甲斐" + Bytes({'s', 1, 11}) + "忍者" + Bytes({'y', '0', 0, 2, 0, 3});
    EXPECT_EQ(std::string(out, expanded.size() + 1), expanded + '\0');
    // Only what fits, whole pieces only, always ended.
    struct Case {
        uint32_t size;
        const char* expanded;
    };
    const Case cases[] = {{1, ""}, {2, "1"}, {5, "1"}, {6, "1甲斐"}};
    for (const Case& c : cases) {
        char small[8];
        std::memset(small, 'x', sizeof small);
        theMessageWindow.ExpandMessage(small, c.size, 0);
        EXPECT_EQ(std::string(small), c.expanded) << c.size;
        EXPECT_EQ(small[c.size], 'x');
    }
    // A two-byte character is never cut in half.
    for (auto [size, expanded] : {std::pair<uint32_t, std::string>{3, "1"}, {4, "1你"}, {5, "1你"}}) {
        char small[8];
        theMessageWindow.ExpandMessage(small, size, 2);
        EXPECT_EQ(std::string(small), expanded) << size;
    }
    EXPECT_TRUE(MessageTranscript().empty());  // expanding shows nothing
}

TEST_F(MessageWindowTest, TheDialogScriptAnswersTheHelpersQuestionsAndWaits) {
    UseMessages({{0, "1g2"}, {1, "3"}}, {{9, "4v"}});
    dialog_script::Start();
    dialog_script::AnswerNo();
    EXPECT_EQ(AskMessage(267, 1), 0);
    ShowMessage(kNarrationSpeaker, 0);  // the page wait passes at once
    ShowCommonMessage(0, 9);
    ASSERT_EQ(MessageTranscript().size(), 3u);
    EXPECT_EQ(MessageTranscript()[0].answers, std::vector<int>{0});
    EXPECT_EQ(MessageTranscript()[0].style, MESSAGE_DIALOGUE);
    EXPECT_EQ(MessageTranscript()[1].text, "12");
    EXPECT_EQ(MessageTranscript()[1].style, MESSAGE_NARRATION);
    EXPECT_EQ(MessageTranscript()[2].section, 26u);
    EXPECT_EQ(MessageTranscript()[2].text, "4");
    ASSERT_EQ(dialog_script::Questions().size(), 1u);
    EXPECT_EQ(dialog_script::Questions()[0].kind, dialog_script::QuestionKind::YesNo);
    EXPECT_EQ(theMessageWindow.State(), MESSAGE_CLOSED);
}

TEST(PageCursor, RowsFollowTheStepsTheDayAndThePointer) {
    struct Case {
        int row, steps;
        uint32_t day;
        Point pointer;
        int next;
    };
    const Case cases[] = {
        {1, 8, 1, {0, 0}, 0},     {3, 8, 1, {0, 0}, 0},     {0, 8, 1, {0, 0}, 1},     {0, 95, 1, {0, 0}, 1},
        {0, 8, 6, {485, 420}, 3}, {1, 8, 6, {485, 420}, 3}, {0, 8, 6, {500, 440}, 2}, {0, 8, 6, {500, 420}, 1},
        {0, 8, 7, {485, 420}, 1}, {0, 8, 6, {479, 420}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextPageCursorRow(c.row, c.steps, c.day, c.pointer), c.next)
            << c.row << " " << c.steps << " " << c.day << " " << c.pointer.x << "," << c.pointer.y;
    // From 96 steps on, row 2 comes by a chance that grows with the steps.
    RandomSetSeedForTesting(1);
    int twos = 0;
    for (int i = 0; i < 1000; ++i) twos += NextPageCursorRow(0, 499, 1, {0, 0}) == 2;
    EXPECT_GT(twos, 430);
    EXPECT_LT(twos, 570);
}

// A line that opens with a speaker plate, said while the last line's page is
// still in the window, shows on a page of its own: nothing of the page
// before it is left under or beside its text.
TEST_F(MessageWindowTest, ASpeakerLineAfterAnotherLineStartsAFreshPage) {
    const datakit::MessageText texts[] = {{kPlace, 0, "{s:801}要送我礼物？这怎么好意思。{g}"},
                                          {kPlace, 1, "{s:801}送礼的话，至少要价值一贯以上的东西。{g}"}};
    const std::span<const datakit::MessageText> table(texts);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(datakit::BuildMessageFile(std::span(&table, 1), &file, &error)) << error;
    WriteFile("MESSAGE.DAT", file);
    ASSERT_EQ(theMessageWindow.Init(), 1);
    theMessageWindow.LoadSection(kPlace);
    theMessageWindow.SetPersonSlot(1, 260);

    theMessageWindow.OpenDialogue();
    Script("key 13\nwait 500\nkey 13\n");
    theMessageWindow.Say(0);
    theMessageWindow.Say(1);
    const std::vector<uint8_t> afterBoth = Area(160, 376, 320, 80);
    theMessageWindow.Close();
    theMessageWindow.OpenDialogue();
    Script("key 13\n");
    theMessageWindow.Say(1);
    EXPECT_EQ(Area(160, 376, 320, 80), afterBoth);
}

// A line after a window opened on the screen (a yes/no box, a number box, a
// menu) or after a click on a window starts a fresh page in the window's own colours, under the last
// speaker's plate; a line after another view drew in its colours goes on
// where the page was, in the window's colours.
TEST_F(MessageWindowTest, ALineAfterAPopUpStartsAFreshPageInTheWindowsColours) {
    UseMessages({{0, "第一行的话。"}, {1, "第二行。"}});
    const std::vector<uint8_t> fresh = ReferenceTextBox("第二行。");
    const std::vector<uint8_t> both = ReferenceTextBox("第一行的话。第二行。");
    theMessageWindow.Close();
    struct Case {
        const char* what;
        void (*between)(platform::WindowHandle window);
    } cases[] = {
        {"yes/no", [](platform::WindowHandle w) { AskYesNo(-1, -1, w); }},
        {"number", [](platform::WindowHandle w) { AskNumber(-1, -1, "多少？", "个", 1, 9, 1, w); }},
        {"menu",
         [](platform::WindowHandle w) {
             static const char* const kRows[] = {"甲", "乙"};
             RunSelectionMenu(200, 100, 2, kRows, nullptr, nullptr, 1, w, 0, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(0);
        Script("wait 20\nkey 27\n");
        c.between(window);
        theMessageWindow.Say(1);
        EXPECT_EQ(TextBox(), fresh);
        theMessageWindow.Close();
    }
    // A click on a window that stays open (a list) answers the page as well:
    // the question after it starts a fresh page.
    {
        WidgetWindow list;
        list.Create(0x0007, window, 0, 200, 100, 120, 80);
        list.Open();
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(0);
        const uint32_t clicks = host->ClickGeneration();
        Script("press 250 130\nwait 50\nrelease\n");
        EngineEvent e;
        for (int i = 0; i < 1000 && host->ClickGeneration() == clicks; ++i) {
            platform::Message m;
            while (platform::PeekMessage(&m)) platform::DispatchMessage(m);
            host->DispatchEvent(&e);
            platform::Sleep(1);
        }
        ASSERT_NE(host->ClickGeneration(), clicks);
        theMessageWindow.Say(1);
        EXPECT_EQ(TextBox(), fresh);
        theMessageWindow.Close();
        list.Close();
    }
    // The plate of the one who spoke last stays over the fresh page.
    theMessageWindow.OpenDialogue();
    theMessageWindow.DrawSpeakerPlate(276);
    const std::vector<uint8_t> plate = Area(160, 376, 320, 20);
    theMessageWindow.Say(0);
    Script("wait 20\nkey 27\n");
    AskYesNo(-1, -1, window);
    theMessageWindow.Say(1);
    EXPECT_EQ(Area(160, 376, 320, 20), plate);
    EXPECT_EQ(Area(160, 396, 320, 60), std::vector<uint8_t>(fresh.begin() + 320 * 20, fresh.end()));
    theMessageWindow.Close();
    // Another view's colours on the shared surface: the page goes on, in the window's colours.
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(0);
    theScreenWindow.SetStyle(4, 5, 6);
    theMessageWindow.Say(1);
    EXPECT_EQ(TextBox(), both);
}

// A slot holding a person's name keeps it while the message prints five more names.
TEST_F(MessageWindowTest, ASlotNameOutlivesTheNamesTheMessagePrints) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += Bytes({'a', 'f', 1, 5});  // person 261
    UseMessages({{0, text + Bytes({'p', 0})}});
    const std::string slot = PersonGetFullName(260);
    const std::string other = PersonGetFullName(261);
    ASSERT_NE(slot, other);
    theMessageWindow.SetTextSlot(0, PersonGetFullName(260));
    theMessageWindow.OpenNarration();
    theMessageWindow.Say(0);
    std::string expected;
    for (int i = 0; i < 5; ++i) expected += other;
    EXPECT_EQ(MessageTranscript().back().text, expected + slot);
}

// A name filled in where the rest of the line cannot hold it, or not with
// the closing punctuation after it, goes down whole to the next line; a
// glyph of the text's own carries the closing punctuation after it down.
TEST_F(MessageWindowTest, NoLineOfTheBoxBeginsWithClosingPunctuationNorBreaksAName) {
    const std::string fifteen = "天正四年冬一个浪人走在近江的路";  // 15 of the box's 20 glyphs
    struct Case {
        const char* what;
        std::string text;
        std::string broken;  // the same, broken where the box must break it
        const char* slot = "柳生十兵卫";
    };
    const Case cases[] = {
        {"after a five-glyph name", fifteen + Bytes({'p', 0}) + "，二十岁", fifteen + "n" + "柳生十兵卫，二十岁"},
        {"a castle's name past the line's end", fifteen + "上走向" + Bytes({'p', 0}) + "下",
         fifteen + "上走向" + "n" + "龙崎城下", "龙崎城"},
        {"a name that fits the line's end", fifteen + "上走" + Bytes({'p', 0}) + "下",
         fifteen + "上走" + "龙崎城" + "n" + "下", "龙崎城"},
        {"after the text's own glyph", fifteen + "上走了很远。" + "好", fifteen + "上走了很" + "n" + "远。好"},
        {"a line that ends with its mark", fifteen + "上走了远。" + "好", fifteen + "上走了远。" + "n" + "好"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMessages({{0, c.text}});
        theMessageWindow.SetTextSlot(0, c.slot);
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(0);
        const std::vector<uint8_t> shown = TextBox();
        EXPECT_EQ(shown, ReferenceTextBox(c.broken));
        theMessageWindow.Close();
    }
}
