// The text entry field: edits a caller's buffer of GBK text with a caret,
// two-byte characters kept whole, fed by the main window procedure while
// text entry is active (keys, typed bytes, focus), with the input method on
// SDL's text input. Two windows own it: the name dialog (mode 0) and the
// holding-name window (any other mode), which repaint it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// GBK lead bytes (the system's double-byte test).
inline bool IsLeadByte(uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }

// The composition window of the input method: style and position.
struct CompositionWindow {
    int32_t style = 0;  // 0 default, 1 placed at a point
    int32_t x = -1;
    int32_t y = -1;
};

class TextEntryField {
public:
    // The width and height of the game's glyphs: 8 by 16.
    void MeasureFont(platform::WindowHandle window);
    // The composition window back to its default at (-1, -1).
    void ResetImeWindow(platform::WindowHandle window);
    // Edits `buffer` of `capacity` bytes (3 or more), which is zero-filled;
    // its last byte is never written.
    void Attach(uint8_t* buffer, int capacity);
    void ResetCaret() { caret_ = 0; }
    // Where byte 0 of the text is drawn, in client coordinates.
    void SetOrigin(int x, int y);

    // WM_SETFOCUS: the caret is made at its place.
    void OnFocus(platform::WindowHandle window);
    // The caret made again at its place and shown, the composition window
    // moved there, and the field repainted by its owner.
    void UpdateCaret(platform::WindowHandle window);
    void OnKey(platform::WindowHandle window, uintptr_t virtualKey);
    // One typed byte; a lead byte takes its trail byte from the next typed
    // byte waiting for the window (up to ten looks), else it is dropped.
    void OnChar(platform::WindowHandle window, uintptr_t byte);

    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    int GetCaret() const { return caret_; }
    const uint8_t* GetText() const { return text_; }
    int GetLimit() const { return limit_; }
    const CompositionWindow& GetComposition() const { return composition_; }

private:
    bool IsTrailAt(int index) const;  // an odd run of lead-valued bytes just before it
    void InsertByte(uint8_t byte);
    void InsertPair(uint8_t lead, uint8_t trail);
    void MoveRight();
    // Shifts bytes [from, to] of the text by `by` to the left (by < 0: right).
    void ShiftLeft(int from, int to, int by);
    void DropHalfCharacterAtLimit(int from);
    // Takes the character under the caret out (two bytes for a pair); the end fills with NUL.
    void RemoveAtCaret(bool pair);
    void MakeCaret(platform::WindowHandle window);
    void Repaint(platform::WindowHandle window);

    int32_t mode_ = 0;
    int32_t averageWidth_ = 8;
    int32_t charHeight_ = 16;
    int32_t caret_ = 0;
    uint8_t* text_ = nullptr;
    CompositionWindow composition_;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t limit_ = 0;  // capacity - 2
    int32_t capacity_ = 0;
};

extern TextEntryField theTextEntryField;
// 1 while the window procedure feeds the field.
extern int32_t TextEntryActive;
// Set by Enter; read and cleared by the field's owner.
extern int32_t TextEntryDone;

// Starts feeding the field for its owner (the mode): the caret is made and
// the input method opened.
void BeginTextEntry(int mode);
// Stops it: the caret goes, the input method is closed.
void EndTextEntry(int mode);
// Opens or closes the input method for the window (SDL's text input). 1.
int SetImeOpen(platform::WindowHandle window, int open, int mode);
int IsImeOpen(platform::WindowHandle window);
// Repaints the field through its owner.
void RepaintTextEntryOwner();
