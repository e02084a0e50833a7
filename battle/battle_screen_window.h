// The full-screen window the battle is drawn in while it runs, and its
// inspect mode: the player points at the units on the grid (a tooltip
// describes them) and clicks one to see its commander's status.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"
#include "shell/popup_window.h"

enum BattleScreenMode : int32_t { BATTLE_SCREEN_PASSIVE = 0, BATTLE_SCREEN_INSPECT = 1 };

class BattleScreenWindow : public PopupWindow {
public:
    static constexpr uint32_t kModeDepth = 8;

    // Keeps the main window's palette source and its first 128 colours,
    // then opens the 640 × 480 window. Nothing when open. 1.
    int Open() override;
    // Closes it and makes the kept palette the source again.
    void Close() override;
    void Hide() override { Close(); }
    // Runs the modal loop in a mode, the outer mode kept; then waits until
    // no button is held.
    void Run(int32_t mode);
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetMode() const { return mode_; }
    void PushMode();
    void PopMode();
    // The cell under the pointer when an active unit stands on it; else none.
    void TrackHover();
    BattleCell GetHovered() const { return hovered_; }
    uint32_t GetDepth() const { return depth_; }

    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    void OnTick(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

private:
    void EndLoop();
    void Repaint();
    // The unit clicked on the hovered cell (a menu when several stand there); -1
    // for none.
    int32_t PickHoveredUnit(bool* cancelled);

    int32_t mode_ = BATTLE_SCREEN_PASSIVE;
    BattleCell hovered_ = BATTLE_NO_CELL;
    int32_t modeStack_[kModeDepth] = {};
    uint32_t depth_ = 0;
    const uint8_t* savedPaletteSource_ = nullptr;
    uint8_t savedColours_[384] = {};
};

extern BattleScreenWindow theBattleScreenWindow;

// The inspect mode over the battle (the "部队情报" entries of the menus).
void InspectBattlefield();
