// What a town's informants tell of a holding: the castle status panel (the
// garrison's state) and the castle stores window (horses, guns, cannons,
// rice, money and upkeep). Both are read-only popups without children,
// closed with ClosePlainWindow.
#pragma once

#include <cstdint>

#include "info/list_window.h"
#include "shell/popup_window.h"

// The garrison of the town the player is in or was last in, 184 × 160 at
// (228, 160).
class CastleStatusPanel : public PopupWindow {
public:
    void Show() override;
    void Close() override { ClosePlainWindow(*this); }
    void DrawBody() override;
};

// A holding's stores, 184 × 176.
class CastleInfoWindow : public PopupWindow {
public:
    void Open(int x, int y, uint32_t holding);
    void Close() override { ClosePlainWindow(*this); }
    void DrawBody() override;
    uint32_t GetHolding() const { return holding_; }

private:
    uint32_t holding_ = 0;
};

extern CastleStatusPanel theCastleStatusPanel;
extern CastleInfoWindow theCastleInfoWindow;

// The status panel until a key or a click, then closed.
void ShowCastleStatusPanel();
// The stores of a holding at (228, 160), painted, until a key or a click.
void ShowCastleStores(uint32_t holding);
