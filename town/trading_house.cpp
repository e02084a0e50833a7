#include "town/trading_house.h"

#include "town/items.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/person.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kMostHeld = 99;
constexpr uint32_t kFirstUniqueWorth = 5;
constexpr uint8_t kForeignProgress[8] = {1, 1, 1, 1, 3, 3, 7, 15};

bool IsForeignWine(uint32_t itemClass, uint32_t kind) { return itemClass == ITEM_DRINK && kind == KIND_WINE; }

}  // namespace

uint32_t TradingHouseAsks(uint32_t price, uint32_t worth, bool appraised, uint32_t commerce) {
    if (appraised) return (600 - commerce) * price / 250;
    return (25 - (worth & 7)) * price / 10;
}

uint32_t TradingHousePays(uint32_t price, uint32_t itemClass, uint32_t kind) {
    if (itemClass == ITEM_FOREIGN || IsForeignWine(itemClass, kind)) return price / 4;
    return 2 * price / 3;
}

uint32_t ForeignGoodsProgress(uint32_t worth) { return kForeignProgress[worth & 7]; }

bool IsTradingHouseGood(uint32_t item, uint32_t arithmetic, uint32_t rank) {
    if (!ItemIsAppraised(item)) return false;
    const uint32_t itemClass = ItemGetClass(item);
    if (itemClass != ITEM_FOREIGN && !IsForeignWine(itemClass, ItemGetKind(item))) return false;
    const uint32_t worth = ItemGetWorth(item);
    if (worth >= kFirstUniqueWorth) {
        if (ItemGetOwner(item) != PERSON_NONE) return false;
    } else if (ItemGetCount(item) >= kMostHeld) {
        return false;
    }
    return arithmetic + rank >= worth;
}

uint32_t TradingHouseBuyPrice(uint32_t item) {
    return TradingHouseAsks(ItemGetPrice(item), ItemGetWorth(item), ItemIsAppraised(item) != 0,
                            HoldingGetCommerce(GameStateGetCurrentTown()));
}

uint32_t TradingHouseSellPrice(uint32_t item) {
    return TradingHousePays(ItemGetPrice(item), ItemGetClass(item), ItemGetKind(item));
}
