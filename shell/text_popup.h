// A speech-bubble box of 1 to 4 short lines with a pointer tail toward its
// anchor, drawn over the screen and taken away again.
#pragma once

#include <cstdint>

class TextView;

class TextPopup {
public:
    // Text style mode 4, colour 10 on 17, then ShowPlain.
    void Show(int x, int y, int lines, const char* text, TextView* view, uint8_t* save, uint32_t saveBytes);
    // Shows the box in the view's own text style. The text is split at 'n'
    // into lines of at most 42 bytes; at most `lines` (1-4) are printed. The
    // screen under the box goes into `save` first; nothing is shown when it
    // does not fit there.
    void ShowPlain(int x, int y, int lines, const char* text, TextView* view, uint8_t* save, uint32_t saveBytes);
    // Puts the saved screen back.
    void Hide();
    // Forgets the box without restoring (the screen behind is redrawn anyway).
    void Forget() { shown_ = false; }

    bool IsShown() const { return shown_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    // The tiles cover whole 16-pixel steps: 8 pixels more than 8w + 32 for
    // an odd widest line w, and the saved rectangle covers them too.
    int Width() const { return 16 * ((widest_ + 1) / 2) + 32; }
    int Height() const { return 16 * (lines_ + 2); }
    int LineCount() const { return lines_; }
    int WidestLine() const { return widest_; }
    int TailPicture() const { return tail_; }

private:
    TextView* view_ = nullptr;
    uint8_t* save_ = nullptr;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t lines_ = 0;
    int32_t widest_ = 0;
    int32_t tail_ = 0;
    bool shown_ = false;
};

extern TextPopup theTextPopup;
