// Scripted answers for the game's dialogs, for tests.
//
// While a script is on (Start), RunSelectionMenu, AskYesNo and AskNumber
// open their window as always and tell the script their question (Ask). Their
// modal loop records the question, takes the next answer from the queue and
// presses the keys a player would: a row is Down as often as its number, then
// Enter; yes is Enter, no Esc; a number clears the box (Space), types its
// digits and presses Enter; a cancel is Esc. What the dialog refuses (a
// number out of its range, Esc in a menu without a cancel row) leaves it open,
// and the loop takes the next answer. ShowNoticeBox records its text and is
// closed with Enter, taking no answer. A modal loop over a window of the
// caller's own (RunModal) takes answers until it ends: a control answer
// reaches the window on top as a click on that control, a cancel sets the
// cancel flag, a row or a number becomes ModalResult, and typed text
// reaches the text entry field as the window procedure feeds it typed bytes.
//
// An answer of the wrong kind (a yes for a menu), a row out of the menu's
// range, or a question with no answer left is a failure: the failure handler
// is told, and the dialog ends as if cancelled (a menu returns -1, a yes/no
// question no). The default handler prints the reason and aborts, so a test
// whose script runs out fails at once instead of hanging.
//
// Outside tests the script is never on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HostWindow;

namespace dialog_script {

enum class QuestionKind { Menu, YesNo, Number, Notice, Modal };
enum class AnswerKind { Row, YesNo, Number, Cancel, Control, Text };

struct Answer {
    AnswerKind kind = AnswerKind::Cancel;
    int64_t value = 0;  // the row, 1 yes / 0 no, the number, the control id
    std::string text;   // typed GBK bytes
};

struct Question {
    QuestionKind kind = QuestionKind::Modal;
    // Menu: every row's text, the cancel row's "取消" included. Number: the
    // title and the unit (empty when not given). Notice: the text.
    std::vector<std::string> texts;
    // Menu: 0 … rows − 1; number: the dialog's minimum and maximum (after clamping).
    int64_t minimum = 0;
    int64_t maximum = 0;
    bool cancelRow = false;  // menus
    int x = 0;               // the position as the caller passed it
    int y = 0;
    int windowId = 0;   // Modal: id of the window on top
    int64_t start = 0;  // Number: the start value
};

// Script on, no answers queued, nothing recorded, the default handler.
void Start();
// Script off; queued answers are dropped.
void Stop();
bool IsActive();

// Queue answers, in the order the questions will come.
void AnswerRow(int row);
void AnswerYes();
void AnswerNo();
void AnswerNumber(uint32_t value);
void AnswerCancel();
void AnswerControl(int id);
// Typed GBK text, for a window whose loop runs the text entry field.
void AnswerText(const std::string& gbk);

size_t PendingAnswers();
const std::vector<Question>& Questions();

using FailureHandler = void (*)(const std::string& reason);
// nullptr restores the default (print and abort).
void SetFailureHandler(FailureHandler handler);

// For the dialogs, with their window open: the question their modal loop
// asks. Nothing while the script is off.
void Ask(const Question& question);
// Records the question and takes the next answer. False, after telling the
// failure handler, when there is none or it does not fit.
bool Take(const Question& question, Answer* answer);
// The scripted body of a modal loop: the question asked last (Ask), else a
// modal question about the host's top window.
void RunScriptedLoop(HostWindow* host);

}  // namespace dialog_script
