// The small pick lists on the list-window frame: clans with their share of
// the holdings, holdings with owner and province, provinces with their
// number of holdings, and the player's carried items with an optional use
// button.
#pragma once

#include <cstdint>

#include "info/list_window.h"

// A clan that still has a head; holdings of other owners belong to none.
bool ClanExists(uint32_t c);

// Six rows of clan ids, 192 × 184.
class ClanPickWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void DrawBody() override;
};

// Ten rows of holding ids, 248 × 260; a clan's main castle in colour 11.
class CastleListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void DrawBody() override;
};

// Ten rows of province ids, 128 × 264.
class ProvincePickWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void DrawBody() override;
};

// The result of the use button "喝".
inline constexpr int32_t kUseButtonId = 256;

// Ten rows of item ids, 216 × 264, with the use button while wanted.
class CarriedItemsWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids, int withUseButton);
    // Builds or deletes the use button, then repaints.
    void SetUseButton(int on);
    bool HasUseButton() const { return GetButton(0) != nullptr; }
    void OnEvent(EngineEvent& event) override;
    void Close() override { CastlePickerWindowClose(*this); }
    void DrawBody() override;
};

// The holding is its owner clan's main castle: the one the head lives in.
bool IsMainCastle(uint32_t h);
// One row of a castle list: the holding (in colour 11 for a main castle),
// its owner clan at x clanX or "无所属", its province.
void DrawCastleRow(TextView& view, int y, uint32_t h, int clanX);

extern ClanPickWindow theClanPickWindow;
extern CastleListWindow theCastleListWindow;
extern ProvincePickWindow theProvincePickWindow;
extern CarriedItemsWindow theCarriedItemsWindow;
