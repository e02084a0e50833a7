// The yes/no box and the notice box: small modal dialogs built on the stack
// for one question.
#pragma once

#include "shell/game_buttons.h"
#include "shell/popup_window.h"

// Where the last yes/no box was left (−1: centred), for callers that pass −2.
extern Point LastYesNoPosition;

class YesNoBox : public PopupWindow {
public:
    ~YesNoBox() override;
    void Open(int x, int y, platform::WindowHandle host);
    void Close();
    void DrawBody() override;
    int OnKey(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;

    Point GetPlace() const { return place_; }

private:
    PictureButton* yes_ = nullptr;
    PictureButton* no_ = nullptr;
    Point place_;
};

// 1 for yes, 0 for no (Esc too). x and y: −3 at the pointer, −2 where the
// last box was left, −1 centred, else the position. A box placed so keeps
// clear of the question's text (below). Plays effect 8 for yes, 9 for no.
int AskYesNo(int x, int y, platform::WindowHandle host);

// The text the questions stand over, in the host's coordinates, read when a
// box opens (the message window keeps its page there); none when null or
// empty.
void SetYesNoQuestionText(const Rect* text);
// The place of a box (80 × 56) at `place` in a host of `hostSize`: where it
// is when it leaves the text uncovered, else the nearest place above, below,
// left or right of the text that fits the host; where it is when none does.
Point YesNoPlaceClearOf(Point place, const Rect& text, Point hostSize);
// True for yes to a yes/no box at the pointer over the game window.
bool AskYesAtPointer();

class NoticeBox : public PopupWindow {
public:
    ~NoticeBox() override;
    void Open(const char* text, int y, platform::WindowHandle host);
    void Close();
    void DrawBody() override;
    int OnKey(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;

private:
    TextBarButton* ok_ = nullptr;
};

// Shows the text centred across the host at row y (−1: centred) with a
// "确定" button, and returns when the player closes it (Enter or the button).
void ShowNoticeBox(const char* text, int y, platform::WindowHandle host);
// The centred notice that a file cannot be read or written: its name over
// "错误∶无法打开档案。" (the bare line when there is no name).
void ShowFileErrorNotice(const char* file);
