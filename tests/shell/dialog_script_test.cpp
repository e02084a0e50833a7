/*
 * Queues scripted answers, then calls the shell's real dialogs (menus, yes/no and notice boxes,
 * number entry, plain modal loops) and compares what each returns with the answer it was given. An
 * answer must be queued before the call that uses it, since the call returns only when its dialog
 * has ended. Each asking is also recorded as a question, so a dialog that refuses an answer and
 * stays open adds another. Answers that run out or do not fit go to a failure handler, which fills
 * a list the tests inspect.
 */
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

// The failure handler is a lambda without captures, so it reaches the list through this function.
// The list outlives a single test, which is why SetUp empties it.
std::vector<std::string>& Failures() {
    static std::vector<std::string> failures;
    return failures;
}

// A window of a caller's own: control 256 asks a yes/no question and ends
// the loop with 10 + the answer.
class AskingWindow : public PopupWindow {
public:
    // The yes/no question runs inside the handling of the control, so one press uses two answers:
    // the control, then the yes (11) or no (10).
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
    // Undoes SetUp in reverse: the script stops before the toolkit under it is taken down.
    void TearDown() override {
        dialog_script::Stop();
        ToolkitTest::TearDown();
    }
};

// Rows count from 0, so these are rows 0 to 3; in a menu with a cancel row, that row is 4.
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
    // A notice is recorded but takes no answer: five answers serve six questions and none is left
    // pending.
    ShowNoticeBox("通知", -1, window);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(Failures().empty());
    const auto& q = dialog_script::Questions();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].kind, QuestionKind::Menu);
    EXPECT_EQ(q[0].texts, (std::vector<std::string>{"甲", "乙", "丙", "丁", "取消"}));
    // The highest row that can be answered, here the cancel row after rows 0 to 3.
    EXPECT_EQ(q[0].maximum, 4);
    EXPECT_TRUE(q[0].cancelRow);
    EXPECT_EQ(q[1].kind, QuestionKind::YesNo);
    EXPECT_EQ(q[5].kind, QuestionKind::Notice);
    EXPECT_EQ(q[5].texts, (std::vector<std::string>{"通知"}));
    EXPECT_EQ(host->GetTopPanel(), nullptr);  // every dialog closed its window
}

TEST_F(DialogScriptTest, ARowBelowTheVisibleOnesIsReachedByScrolling) {
    const char* const many[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // Four rows are visible at a time: 0 and 3 are the first and last of them, 9 can only be
    // reached by scrolling.
    for (int row : {0, 3, 9}) {
        dialog_script::AnswerRow(row);
        EXPECT_EQ(RunSelectionMenu(-1, -1, 10, many, nullptr, nullptr, 1, window, 0, 4), row);
    }
    dialog_script::AnswerRow(10);  // the cancel row, seven rows below the last visible
    EXPECT_EQ(RunSelectionMenu(-1, -1, 10, many, nullptr, nullptr, 1, window, 0, 4), -1);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(DialogScriptTest, EscInAMenuWithoutACancelRowIsRefused) {
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(1);
    EXPECT_EQ(RunSelectionMenu(-1, -1, 4, kTexts, nullptr, nullptr, 0, window, 0, 8), 1);
    EXPECT_TRUE(Failures().empty());
    EXPECT_EQ(dialog_script::Questions().size(), 2u);  // the menu stayed open and asked again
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
    // The modal loop asks for 99, again for 256, then comes the yes/no question, and the second
    // run asks for the cancel.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].kind, QuestionKind::Modal);
    EXPECT_EQ(q[0].windowId, 0xF005);
    EXPECT_EQ(q[2].kind, QuestionKind::YesNo);
    EXPECT_TRUE(Failures().empty());
}

// Each case must end with the dialog's negative result (0 for yes/no, otherwise -1) and exactly
// one failure, rather than wait for input. Row 4 is out of range here because this menu has no
// cancel row. A refused cancel is no failure in itself; the one counted comes from the menu asking
// again with nothing queued.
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
        {"a refused cancel and no answer left", [] { dialog_script::AnswerCancel(); },
         [](platform::WindowHandle w) { return RunSelectionMenu(0, 0, 4, kTexts, nullptr, nullptr, 0, w, 0, 8); }, -1},
        {"a yes for a menu", [] { dialog_script::AnswerYes(); },
         [](platform::WindowHandle w) { return RunSelectionMenu(0, 0, 4, kTexts, nullptr, nullptr, 1, w, 0, 8); }, -1},
        {"a modal loop with no answer", [] {}, [](platform::WindowHandle w) { return RunModal(w); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, as the count below is per case. The script itself is not
        // restarted, so an answer left over would meet the next case's question.
        Failures().clear();
        c.queue();
        EXPECT_EQ(c.ask(window), c.result);
        EXPECT_EQ(Failures().size(), 1u);
    }
}

TEST_F(DialogScriptTest, TheNumberBoxRefusesWhatIsOutOfItsRange) {
    struct Case {
        const char* what;
        // Signed and wider than the number an answer holds, so that -1 can stand for a cancel
        // beside every typed value.
        std::vector<int64_t> typed;  // -1: a cancel
        int32_t minimum, maximum;
        int result;
        // How often the box asks: once, plus once more for each refused number. With 1 to 100,
        // typing 101 and then 100 gives 2.
        size_t asked;
    } cases[] = {
        {"in range, replacing the start value", {42}, 1, 100, 42, 1},
        {"the bounds themselves", {100}, 1, 100, 100, 1},
        {"above the range, then in range", {101, 100}, 1, 100, 100, 2},
        {"below the range, then cancelled", {0, -1}, 1, 100, -1, 2},
        {"a cancel", {-1}, 1, 100, -1, 1},
        {"the ninth digit is not taken", {123456789}, 0, 99999999, 12345678, 1},
        {"a maximum below 0 counts as 0", {1, 0}, 0, -5, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script for each case, so that the questions counted below are its own. Failures
        // are not cleared here, so one in an early case also shows in the later ones.
        dialog_script::Start();
        dialog_script::SetFailureHandler([](const std::string& why) { Failures().push_back(why); });
        for (int64_t n : c.typed) {
            if (n < 0)
                dialog_script::AnswerCancel();
            else
                dialog_script::AnswerNumber(uint32_t(n));
        }
        EXPECT_EQ(AskNumber(-1, -1, "数量", nullptr, c.minimum, c.maximum, 5, window), c.result);
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_EQ(dialog_script::Questions().size(), c.asked);
        EXPECT_TRUE(Failures().empty());
    }
    // The questions left are those of the last case, whose maximum of -5 is recorded as 0.
    const dialog_script::Question& q = dialog_script::Questions()[0];
    EXPECT_EQ(q.kind, QuestionKind::Number);
    EXPECT_EQ(q.texts, (std::vector<std::string>{"数量", ""}));
    EXPECT_EQ(q.minimum, 0);
    EXPECT_EQ(q.maximum, 0);
    EXPECT_EQ(q.start, 5);
}

// 101 is refused and the box asks again, but the queue is empty: that is the single failure. The
// caller gets -1, the same as for a cancel, so only the handler tells the two apart.
TEST_F(DialogScriptTest, ANumberOutOfRangeWithNoAnswerLeftFails) {
    dialog_script::AnswerNumber(101);
    EXPECT_EQ(AskNumber(-1, -1, "数量", nullptr, 1, 100, 5, window), -1);
    EXPECT_EQ(Failures().size(), 1u);
}

}  // namespace
