// Text entry and the name dialog: the field's edits byte by byte, the
// name's refusals, and the dialog played through the main window procedure
// with typed text, keys and clicks.
#include <cstring>
#include <string>
#include <vector>

#include "engine/application.h"
#include "shell/dialog_script.h"
#include "shell/main_window.h"
#include "shell/name_dialog.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/text_entry.h"
#include "shell/work_buffers.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/pictures.h"

namespace {

// The main window with the game's own procedure, the application and the
// resident pictures the dialog's panel is drawn with.
class TextEntryTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::RegisterWindowClass("TextEntryTest", &WindowProc);
        window_ = platform::CreateTopWindow("TextEntryTest", "test", 0, 0, 640, 480);
        ASSERT_NE(window_, nullptr);
        static int instance = 0;
        ASSERT_EQ(theApplication.Init(&instance, window_, 640, 480, nullptr, nullptr), 1);
        theScreenWindow.AttachToWindow(window_, nullptr);
        static const std::vector<uint8_t> keep = datakit::BuildKeepPictureFile();
        WriteFile("KEEPGRP.DAT", keep);
        ASSERT_EQ(KeepPictureBuffer.Alloc(kKeepPictureFileBytes), 1);
        ASSERT_EQ(PictureCacheBuffer.Alloc(1280000), 1);
        thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
        TextEntryActive = 0;
        TextEntryDone = 0;
    }
    void TearDown() override {
        theNameDialog.Hide();
        thePictureStore.Free();
        ShellTest::TearDown();
    }
    static void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(platform::headless::LoadScript(text, &error)) << error;
    }
    // Types GBK bytes into the field as the window procedure would: a lead
    // byte finds its trail byte waiting in the queue.
    void Type(const std::string& gbk) {
        for (size_t i = 0; i < gbk.size(); ++i) {
            uint8_t b = uint8_t(gbk[i]);
            if (IsLeadByte(b) && i + 1 < gbk.size()) {
                platform::PostMessage(window_, platform::WM_CHAR, uint8_t(gbk[++i]), 1);
            }
            theTextEntryField.OnChar(window_, b);
        }
    }
    void Key(int vk) { theTextEntryField.OnKey(window_, uintptr_t(vk)); }
    void Attach(int capacity) {
        buffer_.assign(size_t(capacity) + 1, 0x7E);  // one guard byte past the end
        theTextEntryField.ResetCaret();
        theTextEntryField.Attach(buffer_.data(), capacity);
    }
    std::string Text() const { return reinterpret_cast<const char*>(buffer_.data()); }

    platform::WindowHandle window_ = nullptr;
    std::vector<uint8_t> buffer_;
};

TEST_F(TextEntryTest, ASevenByteFieldTakesThreeCharactersAndNoHalfOne) {
    struct Case {
        const char* what;
        std::string typed;
        std::string text;
        int caret;
    };
    const Case cases[] = {
        // The caret never passes the limit (5), nor stands on a trail byte.
        {"three two-byte characters", "织田信", "织田信", 4},
        {"a fourth is refused", "织田信长", "织田信", 4},
        {"six single bytes and no seventh", "abcdefg", "abcdef", 5},
        {"a pair after four single bytes", "abcd织", "abcd织", 4},
        {"no pair after five", "abcde织", "abcde", 5},
        {"a single byte after two pairs", "织田a", "织田a", 5},
        {"a lead byte alone is dropped", "\xD6", "", 0},
    };
    for (const Case& c : cases) {
        Attach(7);
        Type(c.typed);
        EXPECT_EQ(Text(), c.text) << c.what;
        EXPECT_EQ(theTextEntryField.GetCaret(), c.caret) << c.what;
        EXPECT_EQ(buffer_[6], 0) << c.what;     // the last byte stays NUL
        EXPECT_EQ(buffer_[7], 0x7E) << c.what;  // and nothing past the buffer is touched
    }
}

TEST_F(TextEntryTest, EditsKeepTwoByteCharactersWhole) {
    struct Case {
        const char* what;
        std::string typed;
        std::vector<int> keys;
        std::string text;
        int caret;
    };
    using namespace platform;
    const Case cases[] = {
        {"backspace over a pair", "织田", {VK_BACK}, "织", 2},
        {"backspace over a single byte", "织a", {VK_BACK}, "织", 2},
        {"backspace at the start", "织", {VK_HOME, VK_BACK}, "织", 0},
        {"left never stops on a trail byte", "织田", {VK_LEFT}, "织田", 2},
        {"left twice", "织田", {VK_LEFT, VK_LEFT}, "织田", 0},
        {"end stops before the terminator", "织a", {VK_HOME, VK_END}, "织a", 3},
        {"end on a full field stays on a lead byte", "织田信", {VK_HOME, VK_END}, "织田信", 4},
        {"right steps over a pair", "织田", {VK_HOME, VK_RIGHT}, "织田", 2},
        {"delete takes a pair", "织田", {VK_HOME, VK_DELETE}, "田", 0},
        {"delete takes a single byte", "a织", {VK_HOME, VK_DELETE}, "织", 0},
        {"insertion in the middle", "织信", {VK_LEFT}, "织信", 2},
        {"escape empties the field", "织田", {VK_ESCAPE}, "", 0},
    };
    for (const Case& c : cases) {
        Attach(7);
        Type(c.typed);
        for (int k : c.keys) Key(k);
        EXPECT_EQ(Text(), c.text) << c.what;
        EXPECT_EQ(theTextEntryField.GetCaret(), c.caret) << c.what;
    }
    // Typing at the caret pushes the rest right; a pair pushed to the end is cut whole.
    Attach(7);
    Type("织信");
    Key(VK_HOME);
    Type("田");
    EXPECT_EQ(Text(), "田织信");
    Key(VK_HOME);
    Type("a");
    EXPECT_EQ(Text(), "a田织");
    EXPECT_EQ(theTextEntryField.GetCaret(), 1);
    // Enter only marks the field done.
    Key(VK_RETURN);
    EXPECT_EQ(TextEntryDone, 1);
    EXPECT_EQ(Text(), "a田织");
    // A buffer with no room for a character and its NUL is left alone.
    uint8_t tiny[2] = {'x', 0};
    theTextEntryField.Attach(tiny, 2);
    Type("a");
    Key(VK_DELETE);
    Key(VK_BACK);
    EXPECT_EQ(tiny[0], 'x');
}

TEST_F(TextEntryTest, TheCaretFollowsTheTextAndThePairUnderIt) {
    Attach(7);
    theTextEntryField.SetOrigin(100, 50);
    BeginTextEntry(0);
    EXPECT_TRUE(platform::IsTextInputActive());
    Type("织a");
    Key(platform::VK_HOME);
    platform::headless::CaretState caret = platform::headless::Caret();
    EXPECT_EQ(caret.x, 100);
    EXPECT_EQ(caret.y, 50);
    EXPECT_EQ(caret.width, 16);  // over a two-byte character
    EXPECT_EQ(caret.height, 16);
    EXPECT_TRUE(caret.shown);
    Key(platform::VK_RIGHT);
    caret = platform::headless::Caret();
    EXPECT_EQ(caret.x, 116);
    EXPECT_EQ(caret.width, 8);
    EXPECT_EQ(theTextEntryField.GetComposition().x, 116);  // the input method's window follows
    EndTextEntry(0);
    EXPECT_FALSE(platform::IsTextInputActive());
    EXPECT_EQ(platform::headless::Caret().window, nullptr);
    EXPECT_EQ(theTextEntryField.GetComposition().x, -1);
}

TEST_F(TextEntryTest, ANameIsRefusedForItsFirstBadCharacter) {
    struct Case {
        std::string name;
        const char* notice;  // null: accepted
    };
    const Case cases[] = {
        {"", "请键入一个字以上。"},
        {"a", "不能使用半形文字。"},
        {"织a", "不能使用半形文字。"},
        {"\xA1\x40", "「\xA1\x40」不能使用。"},
        {"织\xA1\x40", "「\xA1\x40」不能使用。"},
        {"a\xA1\x40", "不能使用半形文字。"},
        {"\xD6", "不能使用半形文字。"},  // a lead byte without its trail
        {"织田信", nullptr},
        {"\xA1\xA1", nullptr},  // the full-width space is a character like any other
    };
    dialog_script::Start();
    for (const Case& c : cases) {
        size_t before = dialog_script::Questions().size();
        EXPECT_EQ(ValidateName(c.name.c_str()), c.notice ? 0 : 1) << c.name;
        const auto& q = dialog_script::Questions();
        if (c.notice == nullptr) {
            EXPECT_EQ(q.size(), before) << c.name;
            continue;
        }
        ASSERT_EQ(q.size(), before + 1) << c.name;
        EXPECT_EQ(q.back().kind, dialog_script::QuestionKind::Notice);
        EXPECT_EQ(q.back().texts[0], c.notice) << c.name;
    }
    dialog_script::Stop();
}

// The dialog centred: (184, 196), "确定" at (392, 204), "取消" at (392, 228).
const std::string kOk = "press 400 210\nwait 50\nrelease\n";
const std::string kCancel = "press 400 234\nwait 50\nrelease\n";

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

using NameDialogTest = TextEntryTest;

TEST_F(NameDialogTest, ATypedNameIsConfirmedByTheButtonOrEnter) {
    struct Case {
        const char* what;
        std::string script;
        std::string name;
    };
    const Case cases[] = {
        {"button", Utf8(u8"wait 100\ntext 织田\nwait 100\n") + kOk, "织田"},
        {"enter", Utf8(u8"wait 100\ntext 信长\nwait 100\nkey 0x0D\n"), "信长"},
        {"a fourth character", Utf8(u8"wait 100\ntext 织田信长\nwait 100\nkey 0x0D\n"), "织田信"},
        {"backspace", Utf8(u8"wait 100\ntext 织田\nkey 8\nwait 100\nkey 0x0D\n"), "织"},
    };
    for (const Case& c : cases) {
        char buffer[8] = {'o', 'l', 'd', 0, 0, 0, 0, 0x7E};
        Script(c.script);
        EXPECT_EQ(AskFamilyName(buffer), 0) << c.what;
        EXPECT_STREQ(buffer, c.name.c_str()) << c.what;
        EXPECT_EQ(buffer[7], 0x7E) << c.what;
        EXPECT_FALSE(theNameDialog.IsShown()) << c.what;
        EXPECT_EQ(TextEntryActive, 0) << c.what;
        EXPECT_FALSE(platform::IsTextInputActive()) << c.what;
    }
}

TEST_F(NameDialogTest, CancellingLeavesTheBufferEmpty) {
    for (const std::string& cancel : {kCancel, std::string("press 300 230 right\nwait 50\nrelease right\n")}) {
        char buffer[7] = {'o', 'l', 'd', 0, 0, 0, 0};
        Script(Utf8(u8"wait 100\ntext 织田\nwait 100\n") + cancel);
        EXPECT_EQ(AskGivenName(buffer), -1);
        EXPECT_STREQ(buffer, "");
    }
}

TEST_F(NameDialogTest, ARefusedNameKeepsTheDialogOpen) {
    // "确定" on a half-width letter: the notice is closed with Enter, Esc
    // empties the field, "确定" on the empty field, then a good name.
    char buffer[7];
    Script("wait 100\ntext a\nwait 100\n" + kOk + "wait 300\nkey 0x0D\nwait 300\nkey 0x1B\n" + kOk +
           "wait 300\nkey 0x0D\nwait 300\n" + Utf8(u8"text 今川\nwait 100\n") + kOk);
    EXPECT_EQ(AskFamilyName(buffer), 0);
    EXPECT_STREQ(buffer, "今川");
    EXPECT_EQ(platform::headless::PendingSteps(), 0u);
}

TEST_F(NameDialogTest, TheBlankPairIsRefused) {
    char buffer[7];
    Script("wait 100\nchar 0xA1 0x40\nwait 100\nkey 0x0D\nwait 300\nkey 0x0D\nwait 300\nkey 0x1B\n" +
           Utf8(u8"text 武田\nwait 100\nkey 0x0D\n"));
    EXPECT_EQ(AskFamilyName(buffer), 0);
    EXPECT_STREQ(buffer, "武田");
}

}  // namespace
