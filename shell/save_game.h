// The save and load commands: the ten-row slot window, the questions, and
// what a load re-derives of the run-time state that is not saved.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"
#include "world/save_file.h"

class GameButton;

class SaveSlotWindow : public PopupWindow {
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 264;
    static constexpr int kNoRow = 10;

    // Hovered row none, the window at (x, y) with its cancel button, the ten
    // slot summaries read, shown.
    void Open(int x, int y);
    // Hides the window and deletes the cancel button.
    void Close();
    void ReadSlotHeader(uint32_t slot);

    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    // The texts of a slot row at x 8, 192, 312 and 424.
    struct RowTexts {
        char story[48];
        char date[32];
        char name[24];
        char time[24];
    };
    RowTexts RowTextsOf(uint32_t slot) const;
    const SaveSlotSummary& Summary(uint32_t slot) const { return slots_[slot]; }
    int HoveredRow() const { return hovered_; }
    // The row whose band holds the point (window coordinates), or kNoRow.
    static int RowAt(Point p);

private:
    SaveSlotSummary slots_[SAVE_SLOT_COUNT];
    int hovered_ = kNoRow;
    GameButton* cancel_ = nullptr;
};

extern SaveSlotWindow theSaveSlotWindow;

// Adds the play time to the game state and writes the slot; on failure the
// notice "错误∶无法打开档案。" under the slot's file name and 0, the slot as
// it was; on success message 506 and 1.
uint32_t SaveGameToSlot(uint32_t slot);
// Reads the slot and re-derives the rest; on failure the notice naming the
// file at fault and 0, the world as it was.
uint32_t LoadGameFromSlot(uint32_t slot);

// The save command; 0.
uint32_t RunSaveGame();
// The load command; 1 when a game was loaded.
uint32_t RunLoadGame();
// The game menu's load: the menus' message section around RunLoadGame.
uint32_t RunLoadGameFromMenu();
