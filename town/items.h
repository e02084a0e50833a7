// Items in the castle town: their names and prices at the merchant, the
// tea house and the trading house, the merchants of the two merchant
// towns, the item list and detail windows and the picker over them.
#pragma once

#include <cstdint>

#include "info/list_window.h"
#include "shell/popup_window.h"

// The name when appraised, else "？" and the class name (one of three
// rotating buffers: valid until three more such names are made).
const char* ItemDisplayName(uint32_t item);
// The list price at the current place; mode 1 what the place pays.
uint32_t ItemTradePrice(uint32_t item, uint32_t mode);
uint32_t MerchantSellPrice(uint32_t item);
uint32_t MerchantBuyPrice(uint32_t item);
uint32_t IsMerchantTown();
uint32_t MerchantOfHolding(uint32_t holding);
uint32_t TownMerchant();
void AddMerchantIntimacy(uint32_t n);
// Unit price of a gun or cannon at the holding; 255 once worked there.
uint32_t MerchantWeaponPrice(uint32_t isGun, uint32_t holding);
uint32_t IsSellableItem(uint32_t item);

// The tea house's prices (what it asks, what it pays) and the trading
// house's.
uint32_t TeaHouseBuyPrice(uint32_t item);
uint32_t TeaHouseSellPrice(uint32_t item);
uint32_t TradingHouseBuyPrice(uint32_t item);   // what it asks
uint32_t TradingHouseSellPrice(uint32_t item);  // what it pays

// Rows are drawn red while set when the item costs more than the player
// has (the physician's medicine list).
void SetPriceWarning(bool on);
bool PriceWarning();

// List modes: the place's goods at its price, the player's goods at what
// the place pays, items with their counts (mode 2 is shown as 3).
enum ItemListMode : uint32_t {
    ITEM_LIST_SELLING = 0,
    ITEM_LIST_BUYING = 1,
    ITEM_LIST_COUNTS_ALIAS = 2,
    ITEM_LIST_COUNTS = 3,
};
constexpr uint32_t ITEM_PICKER_MAX = 200;
constexpr int32_t kItemListOkId = 3841;

// The picker's order: modes 0 and 1 cheapest first, 3 dearest first, by
// ItemTradePrice. An exchange sort, not stable; `order` follows every swap.
void SortItemsForPicker(uint32_t count, uint16_t* ids, uint8_t* order, uint32_t mode);

// The chosen item's index in `ids` (the caller's order, restored), or -1.
// count 0 gives -1; at most 200 are shown.
int32_t ItemPicker(uint32_t count, uint16_t* ids, uint32_t mode);

// The detail window of one item at (288, 112), or where asked, until CloseItemInfo.
void ShowItemInfo(uint32_t item, Point at = {288, 112});
void CloseItemInfo();

// Ten rows of items with their price or count, "确定" and "取消", and a
// scroll bar past ten items.
class ItemListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids, uint32_t mode);
    void Close() override { CloseWithButtons(); }
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    uint32_t GetMode() const { return mode_; }

private:
    uint32_t mode_ = ITEM_LIST_SELLING;
};

// An item's picture, name, class, worth and description (message 2 × item
// of the section loaded), 336 × 184.
class ItemInfoWindow : public PopupWindow {
public:
    void Open(int x, int y, uint32_t item);
    void Close() override { ClosePlainWindow(*this); }
    void DrawBody() override;
    // Stores the code of a click as the modal result.
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    // Another item, repainted.
    void ShowItem(uint32_t item);
    uint32_t GetItem() const { return item_; }

private:
    uint32_t item_ = 0;
};

extern ItemListWindow theItemListWindow;
extern ItemInfoWindow theItemInfoWindow;
