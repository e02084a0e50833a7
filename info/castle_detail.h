// The page that describes one holding: province, name, size, owner, lord
// and deputy with their faces, its markers, the town, garrison and store
// values as far as the player knows them, and the town's facilities once
// visited. And the four entries of the castle information menu, which show
// it beside a castle list.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

// The rough words of the values known at intelligence level 1.
extern const char* const AmountWords[3];
extern const char* const LevelWords[3];
// "碉堡", "小", "中", "大".
extern const char* const HoldingScale[4];

// 0 below a, 1 below b, else 2.
uint32_t WordIndex(uint32_t value, uint32_t a, uint32_t b);

class CastleDetailWindow : public PopupWindow {
public:
    // 360 × 360 at (x, y) on the main window, shown.
    void Open(int x, int y, uint32_t holding);
    void Close() override { Hide(); }
    void DrawBody() override;
    // Another holding, repainted.
    void ShowHolding(uint32_t holding);
    void SetHolding(uint32_t holding) { holding_ = holding; }
    uint32_t GetHolding() const { return holding_; }

private:
    void DrawOwner(uint32_t h);
    void DrawTown(uint32_t h, bool town);
    void DrawGarrison(uint32_t h, bool town);
    void DrawStores(uint32_t h, bool town);
    void DrawFacilities(uint32_t h);

    uint32_t holding_ = 0;
};

extern CastleDetailWindow theCastleDetailWindow;

// The castle list at (8, 144) over `count` holdings with the detail at
// (272, 84) following the pick, until cancelled.
void RunCastleLoop(uint32_t count, uint16_t* holdings);

void ShowCastlesByProvince();
void ShowCastlesByClan();
void ShowAllCastles();
void ShowCurrentCastle();
