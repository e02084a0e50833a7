// Rules the trading places share: the haggling chance by the player's
// arithmetic, the intimacy a deal earns, the tea house's rank level and the
// family name greetings quote.
#pragma once

#include <cstdint>

#include "world/item.h"

// 0 for ranks up to 2, 1 for 3-4, 2 for 5-7, 3 for rank 8; 0 above.
uint32_t TeaHouseRankLevel(uint32_t rank);

// True with chance c0..c3 percent by the player's effective arithmetic
// level (one less while ill).
bool ArithmeticLevelChance(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);

// The intimacy a deal of value v (a tenth of its amount) earns: 0 or 1 at
// random up to 9, then 1, 3, 7, 15, 31 and 35 from 400.
uint32_t TradeFavourGain(uint32_t value);

// The intimacy a deal earns the trader: a purchase counts the price paid,
// a sale the item's own price times the count. The great merchant (scene 7)
// and the tea master (scene 9) take it; elsewhere nothing happens.
void TradeFavour(bool purchase, uint32_t item, uint32_t price, uint32_t count);

// The family name of the head of the person's clan; empty without a head.
const char* ClanHeadFamilyName(uint32_t person);

// What the player holds of an item: a treasure (worth 5 and up) is his
// when he owns it, goods by their count.
uint32_t PlayerItemCount(uint32_t item);
bool IsTreasureItem(uint32_t item);

// The tea master after an offence: intimacy - 5, never below 5.
uint32_t OffendedTeaMasterIntimacy(uint32_t intimacy);

// The price after `plea` (1-3) successful pleas over the full price b: a
// purchase at the tea house comes down to 9/10, 8/10, 7/10 of b, a sale
// goes up to 12/10, 15/10 and twice b.
uint32_t TeaHousePleaPrice(bool purchase, uint32_t plea, uint32_t full);

// The items that pass `keep`, in id order; the count.
template <typename Keep>
uint32_t ListItemsWhere(uint16_t* ids, Keep keep) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (keep(i)) ids[count++] = uint16_t(i);
    return count;
}
