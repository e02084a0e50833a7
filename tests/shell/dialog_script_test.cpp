#include "shell/dialog_script.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/popup_window.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "tests/shell/toolkit_fixture.h"

namespace {

using dialog_script::QuestionKind;

std::vector<std::string>& Failures() {
    static std::vector<std::string> failures;
    return failures;
}

// A window of a caller's own: control 256 asks a yes/no question and ends
// the loop with 10 + the answer.
class AskingWindow : public PopupWindow {
public:
    void OnEvent(EngineEvent& event) override {
        if (event.type == EVENT_LEFT_BUTTON && event.code == 256)
            ModalResult = 10 + AskYesNo(-1, -1, GetWindowHandle());
    }
};

class DialogScriptTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InitModalState();
        Failures().clear();
        dialog_script::Start();
        dialog_script::SetFailureHandler([](const std::string& why) { Failures().push_back(why); });
    }
    void TearDown() override {
        dialog_script::Stop();
        ToolkitTest::TearDown();
    }
};

const char* const kTexts[] = {"甲", "乙", "丙", "丁"};

TEST_F(DialogScriptTest, AnswersComeFromTheQueueAndQuestionsAreRecorded) {
    dialog_script::AnswerRow(2);
    dialog_script::AnswerYes();
    dialog_script::AnswerNo();
    dialog_script::AnswerRow(4);  // the cancel row
    dialog_script::AnswerCancel();
    EXPECT_EQ(RunSelectionMenu(-1, -1, 4, kTexts, nullptr, nullptr, 1, window, 0, 8), 2);
    EXPECT_EQ(AskYesNo(-1, -1, window), 1);
    EXPECT_EQ(AskYesNo(-1, -1, window), 0);
    EXPECT_EQ(RunSelectionMenu(-1, -1, 4, kTexts, nullptr, nullptr, 1, window, 0, 8), -1);
    EXPECT_EQ(RunSelectionMenu(-1, -1, 4, kTexts, nullptr, nullptr, 1, window, 0, 8), -1);
    ShowNoticeBox("通知", -1, window);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(Failures().empty());
    const auto& q = dialog_script::Questions();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].kind, QuestionKind::Menu);
    EXPECT_EQ(q[0].texts, (std::vector<std::string>{"甲", "乙", "丙", "丁", "取消"}));
    EXPECT_EQ(q[0].maximum, 4);
    EXPECT_TRUE(q[0].cancelRow);
    EXPECT_EQ(q[1].kind, QuestionKind::YesNo);
    EXPECT_EQ(q[5].kind, QuestionKind::Notice);
    EXPECT_EQ(q[5].texts, (std::vector<std::string>{"通知"}));
    EXPECT_EQ(host->GetTopPanel(), nullptr);  // no window was opened
}

TEST_F(DialogScriptTest, AControlAnswerReachesTheWindowOnTop) {
    AskingWindow w;
    w.Create(window, 5, 0, 0, 100, 100, 0);
    w.Show();
    dialog_script::AnswerControl(99);  // not a command of the window: the loop goes on
    dialog_script::AnswerControl(256);
    dialog_script::AnswerYes();  // the question the control asks
    EXPECT_EQ(RunModal(window), 11);
    dialog_script::AnswerCancel();
    EXPECT_EQ(RunModal(window), -1);
    w.Hide();
    const auto& q = dialog_script::Questions();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].kind, QuestionKind::Modal);
    EXPECT_EQ(q[0].windowId, 0xF005);
    EXPECT_EQ(q[2].kind, QuestionKind::YesNo);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(DialogScriptTest, AScriptThatRunsOutOrDoesNotFitFailsAtOnce) {
    struct Case {
        const char* what;
        void (*queue)();
        int (*ask)(platform::WindowHandle);
        int result;
    } cases[] = {
        {"no answer", [] {}, [](platform::WindowHandle w) { return AskYesNo(-1, -1, w); }, 0},
        {"row out of range", [] { dialog_script::AnswerRow(4); },
         [](platform::WindowHandle w) { return RunSelectionMenu(0, 0, 4, kTexts, nullptr, nullptr, 0, w, 0, 8); }, -1},
        {"cancel without a cancel row", [] { dialog_script::AnswerCancel(); },
         [](platform::WindowHandle w) { return RunSelectionMenu(0, 0, 4, kTexts, nullptr, nullptr, 0, w, 0, 8); }, -1},
        {"a yes for a menu", [] { dialog_script::AnswerYes(); },
         [](platform::WindowHandle w) { return RunSelectionMenu(0, 0, 4, kTexts, nullptr, nullptr, 1, w, 0, 8); }, -1},
        {"a modal loop with no answer", [] {}, [](platform::WindowHandle w) { return RunModal(w); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Failures().clear();
        c.queue();
        EXPECT_EQ(c.ask(window), c.result);
        EXPECT_EQ(Failures().size(), 1u);
    }
}

TEST_F(DialogScriptTest, NumberAnswersKeepToTheRange) {
    dialog_script::AnswerNumber(42);
    dialog_script::AnswerCancel();
    dialog_script::AnswerNumber(101);
    EXPECT_EQ(AskNumber(-1, -1, "数量", nullptr, 1, 100, 5, window), 42);
    EXPECT_EQ(AskNumber(-1, -1, "数量", nullptr, 1, 100, 5, window), -1);
    EXPECT_EQ(AskNumber(-1, -1, "数量", nullptr, 1, 100, 5, window), -1);
    EXPECT_EQ(Failures().size(), 1u);
    const dialog_script::Question& q = dialog_script::Questions()[0];
    EXPECT_EQ(q.kind, QuestionKind::Number);
    EXPECT_EQ(q.texts, (std::vector<std::string>{"数量", ""}));
    EXPECT_EQ(q.minimum, 1);
    EXPECT_EQ(q.maximum, 100);
    EXPECT_EQ(q.start, 5);
}

}  // namespace
