// The map's holding lists: a modal list of holdings with the days to each,
// and the four pickers of "指定目标" that fill it.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/popup_window.h"

class GameButton;
class ScrollBar;

inline constexpr int kHoldingListRows = 10;

class MapHoldingListWindow : public PopupWindow {
public:
    ~MapHoldingListWindow() override;
    void Open(const std::vector<uint32_t>& ids);
    void Hide() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    bool HasScrollBar() const { return scrollBar_ != nullptr; }
    int TopRow() const { return top_; }
    int HoveredRow() const { return hovered_; }
    // The row whose band holds a window point (x 8-287); 10 when none.
    static int RowAt(Point p);

private:
    void Redraw();
    template <typename T>
    void DropChild(T*& child);
    std::vector<uint32_t> ids_;
    int top_ = 0;
    int hovered_ = kHoldingListRows;
    GameButton* cancel_ = nullptr;
    ScrollBar* scrollBar_ = nullptr;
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
