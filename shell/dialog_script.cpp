#include "shell/dialog_script.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/host_window.h"
#include "engine/widget.h"
#include "shell/modal_loop.h"

namespace dialog_script {
namespace {

struct Script {
    bool active = false;
    std::deque<Answer> answers;
    std::vector<Question> questions;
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

void Fail(const std::string& reason) {
    if (S().handler != nullptr) {
        S().handler(reason);
        return;
    }
    std::fprintf(stderr, "dialog script: %s\n", reason.c_str());
    std::abort();
}

void Queue(AnswerKind kind, int64_t value) { S().answers.push_back(Answer{kind, value}); }

// Why the answer does not fit, or empty.
std::string Misfit(const Question& q, const Answer& a) {
    switch (q.kind) {
    case QuestionKind::Menu:
        if (a.kind == AnswerKind::Cancel) return q.cancelRow ? "" : "cancel for a menu without a cancel row";
        if (a.kind != AnswerKind::Row) return "a menu takes a row or a cancel";
        return a.value >= q.minimum && a.value <= q.maximum ? "" : "row " + std::to_string(a.value) + " out of range";
    case QuestionKind::YesNo:
        return a.kind == AnswerKind::YesNo || a.kind == AnswerKind::Cancel ? "" : "a yes/no question takes yes or no";
    case QuestionKind::Number:
        if (a.kind == AnswerKind::Cancel) return "";
        if (a.kind != AnswerKind::Number) return "a number entry takes a number or a cancel";
        return a.value >= q.minimum && a.value <= q.maximum ? ""
                                                            : "number " + std::to_string(a.value) + " out of range";
    case QuestionKind::Notice:
    case QuestionKind::Modal:
        return "";
    }
    return "";
}

}  // namespace

void Start() {
    S() = Script{};
    S().active = true;
}

void Stop() {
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

size_t PendingAnswers() { return S().answers.size(); }
const std::vector<Question>& Questions() { return S().questions; }

void SetFailureHandler(FailureHandler handler) { S().handler = handler; }

void Record(const Question& question) { S().questions.push_back(question); }

bool Take(const Question& question, Answer* answer) {
    Record(question);
    if (S().answers.empty()) {
        Fail(std::string("no answer left for a ") + KindName(question.kind));
        return false;
    }
    Answer next = S().answers.front();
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
    while (ModalResult == -1 && theModalState.cancel == 0) {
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
            EngineEvent click;
            click.type = EVENT_LEFT_BUTTON;
            click.code = uint32_t(a.value);
            top->DeliverEvent(click);
            break;
        }
        case AnswerKind::Cancel:
            theModalState.cancel = 1;
            break;
        default:
            ModalResult = int32_t(a.value);
            break;
        }
    }
}

}  // namespace dialog_script
