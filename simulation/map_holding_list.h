// The map's holding lists: a modal list of holdings with the days to each,
// and the four pickers of "指定目标" that fill it.
#pragma once

#include <cstdint>
#include <vector>

#include "info/list_window.h"

inline constexpr int kHoldingListRows = 10;

// Its closing, clicks and scroll commands are the shared pick list's; the
// rows and the hover are its own.
class MapHoldingListWindow : public ListWindow {
public:
    // At (144, 112), 320 × 264, shown.
    void Open(const std::vector<uint32_t>& ids);
    void DrawBody() override;
    int OnMouseMove(EngineEvent& event) override;

    bool HasScrollBar() const { return GetScrollBar() != nullptr; }

private:
    std::vector<uint16_t> shown_;
};

extern MapHoldingListWindow theMapHoldingList;

// The chosen holding, 255 when cancelled (or the list is empty).
uint32_t MapHoldingList(uint32_t count, const uint32_t* ids);
uint32_t MapPickHoldingByOrder();
uint32_t MapPickHoldingByProvince();
uint32_t MapPickHoldingByClan();
uint32_t MapPickHoldingAll();
// The holdings the lists count (every kind but ownerless castles) passing a test.
std::vector<uint32_t> MapListHoldings(bool (*keep)(uint32_t h, uint32_t arg), uint32_t arg);
