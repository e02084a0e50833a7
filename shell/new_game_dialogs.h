// The new-game dialogue: the choice of scenario, the name window of the free
// character, the choice of character type, and the start of the scenario.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

// The two scenarios side by side, their title and scenario pictures, the
// hovered one outlined; a click asks whether to start it.
class ScenarioChooser : public PopupWindow {
public:
    static constexpr int kNone = -1;

    void Open(platform::WindowHandle host);
    void Close();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    int Hovered() const { return hovered_; }
    // The scenario under a point of the window, or kNone.
    static int ScenarioAt(Point p);

private:
    int hovered_ = kNone;
    GameButton* cancel_ = nullptr;
};

// Large face 0 with the family and given names and their buttons; "决定"
// only while both names are filled.
class NameEntryWindow : public PopupWindow {
public:
    static constexpr uint16_t kFamilyButton = 256;
    static constexpr uint16_t kGivenButton = 257;
    static constexpr uint16_t kConfirmButton = 512;

    void Open(int x, int y);
    void Close();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    bool HasConfirmButton() const { return confirm_ != nullptr; }

private:
    void EnterName(bool family);
    void UpdateConfirmButton();

    char family_[9] = {};
    char given_[7] = {};
    GameButton* familyButton_ = nullptr;
    GameButton* givenButton_ = nullptr;
    GameButton* confirm_ = nullptr;
    GameButton* cancel_ = nullptr;
};

// The scene left current is the start scene, or the game menu (25) when the
// player cancelled.
void RunNewGame();
// 1 when a scenario was chosen and its world read; 0 when cancelled or when
// a data file failed (the scene is then 25).
uint32_t ChooseScenario();
// 1 when the names were confirmed.
uint32_t RunNameEntry();
// 1 when a type was chosen and confirmed.
uint32_t ChooseCharacterType();
