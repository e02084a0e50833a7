// The game's four button looks over the engine's PushButton: a text bar
// tiled from skin pictures, a skinned text button, a framed text button
// drawn with lines and a picture button. A button neither draws nor takes
// clicks unless it is shown; a disabled one draws but takes no clicks, nor
// does one that a panel above its window covers.
//
// Labels are not copied: a label must outlive its button.
#pragma once

#include <cstdint>

#include "engine/widget.h"

class GameButton : public PushButton {
public:
    GameButton(uint16_t id, int x, int y, int width, int height);

    // A press on the button is followed to its release; a release inside
    // gives the button's id. Only when the button is enabled, shown and not
    // covered.
    int OnLeftButton(EngineEvent& event) override;

    // Null keeps the old label. Returns the text.
    const char* SetText(const char* text);
    const char* GetText() const { return label_; }

    bool IsShown() const { return shown_; }
    void SetShown(bool on) { shown_ = on; }
    bool IsEnabled() const { return enabled_ != 0; }
    void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }

protected:
    // The button's rectangle in view coordinates.
    int X() const { return bounds.origin.x; }
    int Y() const { return bounds.origin.y; }
    int W() const { return bounds.size.x; }
    int H() const { return bounds.size.y; }
    // The label's colour: the high byte of the colours word while pressed
    // when the word is 256 or more, else its low byte.
    static int LabelColour(uint16_t colours, int pressed);
    // Prints the label at the button's origin plus (dx, dy).
    void PrintLabel(int dx, int dy, const char* text);

    const char* label_ = nullptr;
    int32_t enabled_ = 1;

private:
    bool shown_ = true;
};

class TextBarButton : public GameButton {
public:
    // Style 0 the plain skin, else the second one.
    TextBarButton(uint16_t id, int x, int y, int width, int height, const char* label, uint16_t style = 0,
                  uint16_t colours = 0);
    void DrawFace(int pressed) override;

private:
    uint16_t style_;
    uint16_t colours_;
};

// Fill word: bit 11 set, a checker pattern (low byte 0-3, above 3 pattern 1);
// clear, the fill colour.
class FramedTextButton : public GameButton {
public:
    FramedTextButton(uint16_t id, int x, int y, int width, int height, const char* label, uint16_t fill,
                     uint16_t colours);
    void DrawFace(int pressed) override;

private:
    uint16_t fill_;
    uint16_t colours_;
};

class SkinTextButton : public GameButton {
public:
    // Kind 0-3: the skin pictures; the text in its colour on background 10.
    SkinTextButton(uint16_t id, int x, int y, int width, int height, const char* label, int kind, int colour);
    void DrawFace(int pressed) override;
    void SetColour(int colour) { colour_ = colour; }

private:
    int32_t colour_;
    int32_t kind_;
};

class PictureButton : public GameButton {
public:
    // Transparent: blit mode 4, else 0.
    PictureButton(uint16_t id, int x, int y, int width, int height, int released, int pressed, bool transparent);
    void DrawFace(int pressed) override;

private:
    int32_t released_;
    int32_t pressed_;
    int32_t transparent_;
};

// A plain text bar button (style 0, colours 0), enabled and shown.
TextBarButton* ConstructLabelButton(uint16_t id, int x, int y, int width, int height, const char* label);
