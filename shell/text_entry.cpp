/*
 * Edits NUL-terminated text in a buffer the owner lends, with the caret kept on the first byte of
 * a character. The owner calls Attach, ResetCaret and SetOrigin before BeginTextEntry. Keys and
 * typed bytes then arrive through OnKey and OnChar, which change the buffer and have the owner
 * repaint it by way of RepaintTextEntryOwner. Enter leaves the text alone and just raises
 * TextEntryDone, so ending the entry is up to the owner.
 */
#include "shell/text_entry.h"

#include <algorithm>
#include <cstring>

#include "shell/name_dialog.h"
#include "shell/shell_hooks.h"

TextEntryField theTextEntryField;
int32_t TextEntryActive = 0;
int32_t TextEntryDone = 0;

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kTrailByteLooks = 10;
constexpr int kMinimumCapacity = 3;
constexpr int32_t kCompositionDefault = 0;
constexpr int32_t kCompositionAtPoint = 1;

// The input method's state as the program sets it; SDL's text input has no
// conversion or sentence modes, so these only keep what the field asked.
struct ImeModes {
    int32_t mode = 0;
    int32_t conversion = 0;
    int32_t sentence = 0;
    int32_t savedConversion = 0;
    int32_t savedSentence = 0;
};
ImeModes ime;
constexpr int32_t kConversionFullShape = 0x0008;
constexpr int32_t kSentencePhrasePrediction = 0x0008;

}  // namespace

void TextEntryField::MeasureFont(platform::WindowHandle) {
    averageWidth_ = kGlyphWidth;
    charHeight_ = kGlyphHeight;
}

void TextEntryField::ResetImeWindow(platform::WindowHandle) {
    composition_ = CompositionWindow{kCompositionDefault, -1, -1};
}

void TextEntryField::Attach(uint8_t* buffer, int capacity) {
    // A buffer without room for one character and its NUL is not edited.
    text_ = capacity >= kMinimumCapacity ? buffer : nullptr;
    capacity_ = text_ ? capacity : 0;
    // With capacity 10 the limit is 8: text may fill bytes 0 to 8, and byte 9 stays the closing
    // NUL. The caret is not touched here, so one left from a longer buffer could lie outside this
    // one until ResetCaret.
    limit_ = capacity_ - 2;
    if (text_) std::memset(text_, 0, size_t(capacity_));
}

void TextEntryField::SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}

// A trail byte may itself have a lead value, so a byte cannot be judged alone. In 81 81 41 (hex)
// index 1 has a run of 1 and is a trail; index 2 has a run of 2 and starts a character.
bool TextEntryField::IsTrailAt(int index) const {
    int run = 0;
    for (int i = index - 1; i >= 0 && IsLeadByte(text_[i]); --i) ++run;
    return run % 2 == 1;
}

// `from` and `to` name the bytes written; the bytes read lie `by` further on. The direction of
// each loop makes sure a byte is read before it is overwritten.
void TextEntryField::ShiftLeft(int from, int to, int by) {
    if (by > 0) {
        for (int i = from; i <= to; ++i) text_[i] = text_[i + by];
    } else {
        for (int i = to; i >= from; --i) text_[i] = text_[i + by];
    }
}

// The caret is twice as wide on a two-byte character, and its place counts 8 pixels for each byte
// before it.
void TextEntryField::MakeCaret(platform::WindowHandle window) {
    int width = averageWidth_;
    if (text_ && IsLeadByte(text_[caret_])) width *= 2;
    platform::CreateCaret(window, width, charHeight_);
    platform::SetCaretPos(originX_ + averageWidth_ * caret_, originY_);
}

void TextEntryField::OnFocus(platform::WindowHandle window) {
    MakeCaret(window);
    UpdateCaret(window);
}

// The caret's width is fixed when it is created, so it is destroyed and made again whenever it may
// stand on another character. It is hidden while the owner paints, so that the two do not draw
// over each other.
void TextEntryField::UpdateCaret(platform::WindowHandle window) {
    platform::HideCaret(window);
    platform::DestroyCaret();
    MakeCaret(window);
    platform::ShowCaret(window);
    composition_ = CompositionWindow{kCompositionAtPoint, originX_ + averageWidth_ * caret_, originY_};
    platform::SetTextInputPosition(window, composition_.x, composition_.y);
    platform::HideCaret(window);
    RepaintTextEntryOwner();
    platform::ShowCaret(window);
}

void TextEntryField::Repaint(platform::WindowHandle window) {
    platform::HideCaret(window);
    RepaintTextEntryOwner();
    UpdateCaret(window);
}

// Stops at the NUL that ends the text. With limit 8 a pair at 7 and 8 keeps the caret on 7, since
// 9 is out of bounds, while a pair at 6 and 7 lets it go to 8.
void TextEntryField::MoveRight() {
    uint8_t under = text_[caret_];
    if (under == 0) return;
    if (IsLeadByte(under)) {
        if (caret_ + 1 != limit_) caret_ += 2;
        return;
    }
    caret_ = std::min(caret_ + 1, limit_);
}

// With limit 8 and a pair at 2, bytes 4 to 8 move to 2 to 6, and 7 and 8 become NUL.
void TextEntryField::RemoveAtCaret(bool pair) {
    if (pair) {
        ShiftLeft(caret_, limit_ - 2, 2);
        text_[limit_ - 1] = 0;
    } else {
        ShiftLeft(caret_, limit_ - 1, 1);
    }
    text_[limit_] = 0;
}

void TextEntryField::OnKey(platform::WindowHandle window, uintptr_t virtualKey) {
    if (text_ == nullptr) return;
    const int L = limit_;
    switch (virtualKey) {
    case platform::VK_BACK:
        if (caret_ > 0) {
            --caret_;
            // Stepping back one byte may land on a trail: from 4, after a pair at 2 and 3, the
            // caret goes to 3, then to 2, and both bytes are removed.
            const bool pair = IsTrailAt(caret_);
            if (pair) --caret_;
            RemoveAtCaret(pair);
        }
        Repaint(window);
        break;
    case platform::VK_RETURN:
        TextEntryDone = 1;
        break;
    case platform::VK_ESCAPE:
        std::memset(text_, 0, size_t(capacity_));
        caret_ = 0;
        Repaint(window);
        break;
    case platform::VK_END:
        caret_ = 0;
        while (text_[caret_] != 0 && caret_ < L) ++caret_;
        // When the last character is a pair that ends on the limit, the scan stops on its trail
        // byte, and the caret goes back to the lead.
        if (IsTrailAt(caret_)) --caret_;
        UpdateCaret(window);
        break;
    case platform::VK_HOME:
        caret_ = 0;
        UpdateCaret(window);
        break;
    case platform::VK_LEFT:
        caret_ = std::max(caret_ - 1, 0);
        if (IsTrailAt(caret_)) --caret_;
        UpdateCaret(window);
        break;
    case platform::VK_RIGHT:
        MoveRight();
        UpdateCaret(window);
        break;
    case platform::VK_DELETE:
        RemoveAtCaret(IsLeadByte(text_[caret_]));
        Repaint(window);
        break;
    default:
        break;
    }
}

void TextEntryField::OnChar(platform::WindowHandle window, uintptr_t byte) {
    if (text_ == nullptr) return;
    const uint8_t ch = uint8_t(byte);
    if (IsLeadByte(ch)) {
        platform::Message trail;
        // The trail byte is fetched within this same call, so no lead byte has to be remembered
        // between calls.
        for (int look = 0; look < kTrailByteLooks; ++look) {
            if (platform::PeekMessageIn(&trail, window, platform::WM_CHAR, platform::WM_CHAR)) {
                InsertPair(ch, uint8_t(trail.wParam));
                Repaint(window);
                return;
            }
        }
        return;  // no trail byte came: the lead byte is dropped
    }
    if (ch == platform::VK_BACK || ch == platform::VK_TAB || ch == platform::VK_RETURN || ch == platform::VK_ESCAPE)
        return;  // handled as keys
    InsertByte(ch);
    Repaint(window);
}

// After an insertion: walks the characters from `from`; one that would start
// on the limit as a lead byte is cut, so no half character is left at the end.
void TextEntryField::DropHalfCharacterAtLimit(int from) {
    // `from` must be the start of a character, or the steps of two would take trails for leads.
    for (int i = from; i <= limit_ && text_[i] != 0; i += IsLeadByte(text_[i]) ? 2 : 1) {
        if (i == limit_ && IsLeadByte(text_[i])) {
            text_[i] = 0;
            return;
        }
    }
}

void TextEntryField::InsertByte(uint8_t byte) {
    const int L = limit_;
    // Refused when the last character already sits under the caret at the end, whether one byte on
    // the limit or a pair on the last two. Anywhere else in a full text the insertion goes ahead
    // and pushes the last character out.
    if ((caret_ == L && text_[L] != 0) || (caret_ == L - 1 && IsLeadByte(text_[L - 1]))) return;
    ShiftLeft(caret_ + 1, L, -1);  // bytes caret .. L - 1 one to the right; the old byte L is lost
    DropHalfCharacterAtLimit(caret_ + 1);
    text_[caret_] = byte;
    MoveRight();
}

void TextEntryField::InsertPair(uint8_t lead, uint8_t trail) {
    const int L = limit_;
    // A pair needs two bytes: on the limit it never fits, and one byte before it just when that
    // place is empty.
    if (caret_ >= L || (caret_ == L - 1 && text_[L - 1] != 0)) return;
    ShiftLeft(caret_ + 2, L, -2);  // bytes caret .. L - 2 two to the right
    DropHalfCharacterAtLimit(caret_ + 2);
    text_[caret_] = lead;
    text_[caret_ + 1] = trail;
    MoveRight();
}

void BeginTextEntry(int mode) {
    platform::WindowHandle window = platform::GetMainWindow();
    // The active flag and the mode are set before the focus message, because OnFocus repaints the
    // owner that the mode selects. The input method comes last, so that it can use the point
    // UpdateCaret has stored.
    TextEntryActive = 1;
    theTextEntryField.SetMode(mode);
    platform::SendMessage(window, platform::WM_SETFOCUS, 0, 0);
    SetImeOpen(window, 1, mode);
}

void EndTextEntry(int mode) {
    platform::WindowHandle window = platform::GetMainWindow();
    TextEntryActive = 0;
    platform::HideCaret(window);
    platform::DestroyCaret();
    theTextEntryField.ResetImeWindow(window);
    SetImeOpen(window, 0, mode);
}

// Opening saves the present modes and closing puts them back, so the calls belong in pairs: a
// second opening would save the full-shape mode as the one to return to.
int SetImeOpen(platform::WindowHandle window, int open, int mode) {
    ime.mode = mode;
    if (window == nullptr) return 0;  // no input context
    if (!open) {
        ime.conversion = ime.savedConversion;
        ime.sentence = ime.savedSentence;
        platform::StopTextInput(window);
        return 1;
    }
    platform::StartTextInput(window);
    ime.savedConversion = ime.conversion;
    ime.savedSentence = ime.sentence;
    ime.conversion = ime.savedConversion | kConversionFullShape;
    ime.sentence = kSentencePhrasePrediction;
    const CompositionWindow& c = theTextEntryField.GetComposition();
    if (c.style == kCompositionAtPoint) platform::SetTextInputPosition(window, c.x, c.y);
    return 1;
}

int IsImeOpen(platform::WindowHandle window) { return window != nullptr && platform::IsTextInputActive() ? 1 : 0; }

// With a mode other than 0 and an empty hook nothing is painted, but the edit itself still stands.
void RepaintTextEntryOwner() {
    if (theTextEntryField.GetMode() == 0) {
        theNameDialog.DrawField();
    } else if (theShellHooks.drawHoldingNameFields != nullptr) {
        theShellHooks.drawHoldingNameFields();
    }
}
