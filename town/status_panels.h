// Two read-only windows of what a town's informants tell of a holding: the
// castle status panel (the garrison) and the castle stores window (horses,
// guns, cannons, rice and money). Both have no controls and close with
// ClosePlainWindow, the toolkit's hide.
#pragma once

#include <cstdint>

#include "info/list_window.h"
#include "shell/popup_window.h"

// The garrison of the town the player is in or was last in.
class CastleStatusPanel : public PopupWindow {
public:
    // At (228, 160), 184 × 160, on the main window.
    void Show() override;
    void DrawBody() override;
};
extern CastleStatusPanel theCastleStatusPanel;

// Shows the panel, waits for a key or a click, closes it.
void ShowCastleStatusPanel();

// The stores of one holding.
class CastleInfoWindow : public PopupWindow {
public:
    // Stores the holding and shows the window at (x, y), 184 × 176. The
    // caller repaints it, waits for a key and closes it with ClosePlainWindow.
    static void Open(int x, int y, uint32_t holding);
    void DrawBody() override;
    uint32_t Holding() const { return holding_; }

private:
    uint32_t holding_ = 0;
};
extern CastleInfoWindow theCastleInfoWindow;

// The stores window of a holding beside the status panel, until a key.
void ShowCastleStores(uint32_t holding);
