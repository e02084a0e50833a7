// The daimyo information: the list of clans beside one clan's page, its
// head, court contribution, share of the holdings, and its relation and
// sentiment toward every other clan.
#pragma once

#include <cstdint>

#include "info/pick_lists.h"
#include "shell/popup_window.h"

class ScrollBar;

// The clan page, a child of the daimyo list that the list paints: eight rows
// of other clans, with a scroll bar past eight.
class ClanInfoWindow : public PopupWindow {
public:
    static constexpr int kRows = 8;

    ~ClanInfoWindow() override;
    // Fills `others` with every clan but this one; 240 × 328 at (x, y) of
    // the host, not shown.
    void Open(platform::WindowHandle host, uint16_t id, int x, int y, uint32_t clan, uint16_t* others);
    // Another clan from the top; the bar follows the new count. No repaint.
    void SetClan(uint32_t clan);
    void DeleteChildren();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

    uint32_t GetClan() const { return clan_; }
    uint32_t GetOtherCount() const { return otherCount_; }
    const uint16_t* GetOthers() const { return others_; }
    ScrollBar* GetScrollBar() const { return bar_; }

private:
    void FillOthers();

    uint32_t clan_ = 0;
    uint32_t top_ = 0;
    uint32_t otherCount_ = 0;
    uint16_t* others_ = nullptr;
    ScrollBar* bar_ = nullptr;
};

// Every clan but the one the clan page shows.
uint32_t IsOtherClan(uint32_t c);

// The clan pick list with the clan page to its right, 432 × 328; a row
// click shows that clan on the page.
class DaimyoListWindow : public ClanPickWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids, uint16_t* others);
    int OnLeftButton(EngineEvent& event) override;
    void Close() override;
    // The clan at list index i on the page, the whole window repainted.
    void ShowClanAt(uint32_t i);
};

extern ClanInfoWindow theClanInfoWindow;
extern DaimyoListWindow theDaimyoListWindow;
