// The settings window: six options, each with its value and a "改变" button
// that toggles it at once. Five are bits of the game state (saved with the
// game); full screen is the settings file.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

class SettingsWindow : public PopupWindow {
public:
    static constexpr int kRows = 6;
    // Button ids in the order of the rows.
    static constexpr uint16_t kRowButtons[kRows] = {256, 261, 257, 258, 260, 259};

    ~SettingsWindow() override;
    void Open(int x, int y);
    void Close();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

    // The value a row shows now.
    static const char* ValueText(int row);

private:
    GameButton* buttons_[kRows + 1] = {};
};
