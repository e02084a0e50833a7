// Items in the castle town: their names and prices at the merchant, the
// tea house and the trading house, the merchants of the two merchant
// towns, the item list and detail windows and the picker over them.
#pragma once

#include <cstdint>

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

// The chosen item's index in `ids` (the caller's order, restored), or -1.
// Mode 0 cheapest first, 1 by what the place pays, 2 and 3 by count,
// dearest first. count 0 gives -1; at most 200 are shown.
int32_t ItemPicker(uint32_t count, uint16_t* ids, uint32_t mode);

// The detail window of one item at (288, 112) until CloseItemInfo.
void ShowItemInfo(uint32_t item);
void CloseItemInfo();
