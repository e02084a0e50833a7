/*
 * Stands in for the player at a dialog. A test queues answers, a dialog leaves its question
 * through Ask, and RunScriptedLoop pairs the two in Take and turns the answer into key presses,
 * or, when nothing was asked, into an action on the top window. All of it shares the one Script
 * behind S(), so Ask has to come just before the loop it belongs to. The loop is over once
 * ModalResult is no longer -1 or theModalState.cancel is no longer 0; its failure paths set the
 * cancel flag because a failure handler may return.
 */
#include "shell/dialog_script.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>

#include "engine/host_window.h"
#include "engine/widget.h"
#include "shell/modal_loop.h"
#include "shell/text_entry.h"

namespace dialog_script {
namespace {

struct Script {
    bool active = false;
    std::deque<Answer> answers;
    std::vector<Question> questions;
    std::optional<Question> asked;  // by the dialog whose loop comes next
    FailureHandler handler = nullptr;
};

Script& S() {
    static Script script;
    return script;
}

const char* KindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Menu:
        return "menu";
    case QuestionKind::YesNo:
        return "yes/no question";
    case QuestionKind::Number:
        return "number entry";
    case QuestionKind::Notice:
        return "notice";
    case QuestionKind::Modal:
        return "modal window";
    }
    return "question";
}

// With a handler set this returns, so a caller must still end its own work by returning false or
// setting the cancel flag; otherwise the loop would simply ask again.
void Fail(const std::string& reason) {
    if (S().handler != nullptr) {
        S().handler(reason);
        return;
    }
    std::fprintf(stderr, "dialog script: %s\n", reason.c_str());
    std::abort();
}

void Queue(AnswerKind kind, int64_t value) { S().answers.push_back(Answer{kind, value, {}}); }

// Why the answer does not fit, or empty.
std::string Misfit(const Question& q, const Answer& a) {
    // Only the kind of answer and a menu's row are checked here. A number outside minimum and
    // maximum passes, since refusing it is left to the dialog itself. For a menu of four rows the
    // range is 0 to 3, so row 4 gives "row 4 out of range".
    switch (q.kind) {
    case QuestionKind::Menu:
        if (a.kind == AnswerKind::Cancel) return "";
        if (a.kind != AnswerKind::Row) return "a menu takes a row or a cancel";
        return a.value >= q.minimum && a.value <= q.maximum ? "" : "row " + std::to_string(a.value) + " out of range";
    case QuestionKind::YesNo:
        if (a.kind == AnswerKind::Text) return "a yes/no question takes yes or no";
        return a.kind == AnswerKind::YesNo || a.kind == AnswerKind::Cancel ? "" : "a yes/no question takes yes or no";
    case QuestionKind::Number:
        if (a.kind == AnswerKind::Cancel) return "";
        if (a.kind == AnswerKind::Text) return "a number entry takes a number or a cancel";
        return a.kind == AnswerKind::Number ? "" : "a number entry takes a number or a cancel";
    case QuestionKind::Notice:
    case QuestionKind::Modal:
        return "";
    }
    return "";
}

// The keys a player presses to give the answer to one of the dialogs.
std::vector<uint16_t> KeysFor(const Question& q, const Answer& a) {
    // Comes before the cancel test because RunScriptedLoop passes a default Answer for a notice,
    // whose kind is Cancel; in the other order a notice would get Esc.
    if (q.kind == QuestionKind::Notice) return {platform::VK_RETURN};
    // Cancel carries the value -1, so it must leave here, before the menu case casts the value to
    // size_t.
    if (a.kind == AnswerKind::Cancel) return {platform::VK_ESCAPE};
    std::vector<uint16_t> keys;
    switch (q.kind) {
    case QuestionKind::Menu:
        // Counts from the top row, so it relies on the menu opening with row 0 selected: row 2
        // becomes Down, Down, Enter, and row 0 just Enter.
        keys.assign(size_t(a.value), platform::VK_DOWN);
        keys.push_back(platform::VK_RETURN);
        break;
    case QuestionKind::YesNo:
        keys.push_back(a.value != 0 ? platform::VK_RETURN : platform::VK_ESCAPE);
        break;
    case QuestionKind::Number: {
        keys.push_back(platform::VK_SPACE);
        const std::string digits = std::to_string(a.value);
        // The virtual key codes of 0 to 9 equal their character codes, so each digit serves as its
        // own key: 35 becomes Space, '3', '5', Enter. No minus sign can occur, as AnswerNumber
        // takes an unsigned value.
        for (char digit : digits) keys.push_back(uint16_t(digit));
        keys.push_back(platform::VK_RETURN);
        break;
    }
    default:
        break;
    }
    return keys;
}

// Presses the keys one by one through the host's key ring, until the loop ends.
void PressKeys(HostWindow* host, const std::vector<uint16_t>& keys) {
    for (uint16_t key : keys) {
        // Tested before each key, so keys left over after the dialog has ended are dropped and do
        // not reach whatever lies beneath it.
        if (ModalResult != -1 || theModalState.cancel != 0) return;
        host->PushKey(key);
        EngineEvent event;
        host->DispatchKey(&event);
    }
}

// Typed bytes into the text entry field: a lead byte finds its trail byte
// waiting for the window, as the window procedure hands them on.
void TypeText(const std::string& gbk) {
    if (TextEntryActive == 0) {
        Fail("typed text with no text entry");
        theModalState.cancel = 1;
        return;
    }
    platform::WindowHandle window = platform::GetMainWindow();
    for (size_t i = 0; i < gbk.size(); ++i) {
        const uint8_t b = uint8_t(gbk[i]);
        // The trail byte is posted before OnChar gets the lead byte, and the ++i keeps it from
        // being typed a second time. A lead byte at the very end of the text goes in alone.
        if (IsLeadByte(b) && i + 1 < gbk.size()) platform::PostMessage(window, platform::WM_CHAR, uint8_t(gbk[++i]), 1);
        theTextEntryField.OnChar(window, b);
    }
}

// A modal loop over a window of the caller's own: the answer reaches the
// window on top.
void AnswerTopWindow(HostWindow* host) {
    WidgetWindow* top = host->GetTopPanel();
    Question q;
    q.kind = QuestionKind::Modal;
    q.windowId = top != nullptr ? top->GetId() : 0;
    Answer a;
    if (!Take(q, &a)) {
        theModalState.cancel = 1;
        return;
    }
    switch (a.kind) {
    case AnswerKind::Control: {
        if (top == nullptr) {
            Fail("a control answer with no window open");
            theModalState.cancel = 1;
            return;
        }
        // The click carries only the control's id, no position. It does not end the loop by
        // itself; unless the window's reaction sets the result or the cancel flag, the next answer
        // is taken.
        EngineEvent click;
        click.type = EVENT_LEFT_BUTTON;
        click.code = uint32_t(a.value);
        top->DeliverEvent(click);
        break;
    }
    case AnswerKind::Cancel:
        theModalState.cancel = 1;
        break;
    case AnswerKind::Text:
        TypeText(a.text);
        break;
    default:
        // Rows, yes/no and numbers end up here. A value of -1 would leave the loop running,
        // because -1 is the mark for no result yet.
        ModalResult = int32_t(a.value);
        break;
    }
}

}  // namespace

void Start() {
    // A fresh Script also forgets the handler, so SetFailureHandler has to be called after Start.
    S() = Script{};
    S().active = true;
}

void Stop() {
    // Recorded questions and the handler are kept, so a test can still read Questions after Stop,
    // until the next Start.
    S().active = false;
    S().answers.clear();
}

bool IsActive() { return S().active; }

void AnswerRow(int row) { Queue(AnswerKind::Row, row); }
void AnswerYes() { Queue(AnswerKind::YesNo, 1); }
void AnswerNo() { Queue(AnswerKind::YesNo, 0); }
void AnswerNumber(uint32_t value) { Queue(AnswerKind::Number, value); }
void AnswerCancel() { Queue(AnswerKind::Cancel, -1); }
void AnswerControl(int id) { Queue(AnswerKind::Control, id); }
void AnswerText(const std::string& gbk) { S().answers.push_back(Answer{AnswerKind::Text, 0, gbk}); }

size_t PendingAnswers() { return S().answers.size(); }
const std::vector<Question>& Questions() { return S().questions; }

void SetFailureHandler(FailureHandler handler) { S().handler = handler; }

void Ask(const Question& question) {
    if (S().active) S().asked = question;
}

bool Take(const Question& question, Answer* answer) {
    // Recorded before the answer is looked at, so the question that failed is the last entry in
    // Questions.
    S().questions.push_back(question);
    if (S().answers.empty()) {
        Fail(std::string("no answer left for a ") + KindName(question.kind));
        return false;
    }
    Answer next = S().answers.front();
    // The answer leaves the queue even when it turns out not to fit; a handler that returns
    // therefore goes on with the next one.
    S().answers.pop_front();
    std::string why = Misfit(question, next);
    if (!why.empty()) {
        Fail(why);
        return false;
    }
    *answer = next;
    return true;
}

void RunScriptedLoop(HostWindow* host) {
    const std::optional<Question> asked = S().asked;
    // Cleared before any key is pressed, so that a loop started from within this one, or a later
    // one without its own Ask, does not take this question for its own.
    S().asked.reset();
    while (ModalResult == -1 && theModalState.cancel == 0) {
        if (!asked) {
            AnswerTopWindow(host);
            continue;
        }
        Answer a;
        if (asked->kind == QuestionKind::Notice) {
            S().questions.push_back(*asked);
            PressKeys(host, KeysFor(*asked, a));
            if (ModalResult == -1 && theModalState.cancel == 0) {
                Fail("a notice that Enter does not close");
                theModalState.cancel = 1;
            }
            return;
        }
        if (!Take(*asked, &a)) {
            theModalState.cancel = 1;
            return;
        }
        // If the dialog refuses the answer, the loop goes round and Take records the same question
        // again: 500 and then 300 for a maximum of 300 uses two answers and leaves two entries.
        PressKeys(host, KeysFor(*asked, a));
    }
}

}  // namespace dialog_script
