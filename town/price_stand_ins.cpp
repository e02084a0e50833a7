// Stand-ins for the prices of the foreign trading house until that facility
// is built: it asks and pays the base price. Its own file replaces this one.
#include "town/items.h"
#include "world/item.h"

uint32_t TradingHouseBuyPrice(uint32_t item) { return ItemGetPrice(item); }
uint32_t TradingHouseSellPrice(uint32_t item) { return ItemGetPrice(item); }
