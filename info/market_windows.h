// The market tables over every province: the rice market (buying and
// selling price of 100 石) and the horse market (price of a horse), "不明"
// where the player knows no current price, with three buttons that order
// the table by province, highest price first and lowest price first.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

// "国顺", "高顺", "低顺": the sort buttons 256, 257, 258.
extern const char* const MarketSortLabels[3];

// Price order of two provinces for SortIndexList: provinces whose price is
// unknown sink to the end in both directions.
int CompareRicePrice(uint32_t a, uint32_t b, uint32_t descending);
int CompareHorsePrice(uint32_t a, uint32_t b, uint32_t descending);

// The buying and selling price of 100 石 from the price per thousand.
uint32_t RiceBuyingPrice(uint32_t perThousand);
uint32_t RiceSellingPrice(uint32_t perThousand);

// A market table built for one use; the rice market's Close serves both.
class RiceMarketWindow : public PopupWindow {
public:
    ~RiceMarketWindow() override;
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void Close() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;
    void DrawBody() override;
    const uint16_t* GetIds() const { return ids_; }

protected:
    // The buttons, the window of `width` with its cancel button labelled
    // `cancel` at `cancelX`, shown.
    void OpenTable(int x, int y, uint32_t count, uint16_t* ids, int width, const char* cancel, int cancelX);
    virtual int Compare(uint32_t a, uint32_t b, uint32_t descending) const;

    uint16_t* ids_ = nullptr;
    uint32_t count_ = 0;
    GameButton* cancel_ = nullptr;
    GameButton* sort_[3] = {};
};

class HorseMarketWindow : public RiceMarketWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void DrawBody() override;

protected:
    int Compare(uint32_t a, uint32_t b, uint32_t descending) const override;
};
