// Stand-ins for the prices of the tea house and the foreign trading house
// until those facilities are built: each asks and pays the base price.
// The facilities' own files replace this one.
#include "town/items.h"
#include "world/item.h"

uint32_t TeaHouseBuyPrice(uint32_t item) { return ItemGetPrice(item); }
uint32_t TeaHouseSellPrice(uint32_t item) { return ItemGetPrice(item); }
uint32_t TradingHouseBuyPrice(uint32_t item) { return ItemGetPrice(item); }
uint32_t TradingHouseSellPrice(uint32_t item) { return ItemGetPrice(item); }
