// The special-work techniques the player has learnt, by field.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

struct SpecialWorkField {
    const char* name;
    uint32_t first;  // its first technique
    uint32_t count;
};
inline constexpr int kSpecialWorkFieldCount = 7;
inline constexpr int kSpecialWorkTechniqueCount = 14;
extern const SpecialWorkField SpecialWorkFields[kSpecialWorkFieldCount];
extern const char* const SpecialWorkTechniques[kSpecialWorkTechniqueCount];

// Technique n is learnt once story value 100 + n is set.
bool IsTechniqueLearnt(uint32_t n);

// A popup with one cancel button "取 消" that only shows: the special work
// and the mission progress.
class CancelOnlyWindow : public PopupWindow {
public:
    ~CancelOnlyWindow() override;
    // Hides the window and deletes its button.
    void Close() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    bool HasButton() const { return cancel_ != nullptr; }

protected:
    // width × height at (x, y), draggable, the button at `button`, shown.
    void OpenWithCancel(int x, int y, int width, int height, Point button);

private:
    GameButton* cancel_ = nullptr;
};

class SpecialWorkWindow : public CancelOnlyWindow {
public:
    void Open(int x, int y);
    void DrawBody() override;
};

extern SpecialWorkWindow theSpecialWorkWindow;
