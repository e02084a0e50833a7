// Stand-ins for the tea house's prices until that facility is built: it
// asks and pays the base price. The tea house's own file replaces this one.
#include "town/items.h"
#include "world/item.h"

uint32_t TeaHouseBuyPrice(uint32_t item) { return ItemGetPrice(item); }
uint32_t TeaHouseSellPrice(uint32_t item) { return ItemGetPrice(item); }
