#include "tools/datakit/world_market.h"

#include <algorithm>

namespace datakit {

namespace {

constexpr uint32_t kNobody = 255;
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kAppraised = 0x80;
constexpr uint32_t kWorthFactor[8] = {1, 2, 4, 8, 16, 60, 150, 400};

// Tea utensils (art, sub-kind 0): ids 30-41, worth 0-7 and then 1-4 again.
constexpr uint32_t kFirstUtensil = 30;
constexpr uint32_t kUtensilWorths[12] = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4};
constexpr uint32_t kUtensilPrice = 60;
// General books (books, sub-kind 2): ids 80-88, worth 0-5.
constexpr uint32_t kFirstGeneralBook = 80;
constexpr uint32_t kGeneralBookWorths[9] = {0, 0, 1, 1, 2, 2, 3, 4, 5};
constexpr uint32_t kGeneralBookPrice = 10;

// What the player carries from the start.
constexpr uint32_t kPlayerUtensil = 40;       // worth 3
constexpr uint32_t kPlayerTextbook = 84;      // worth 2
constexpr uint32_t kPlayerArtTreasure = 50;   // a landscape of worth 5, unappraised
constexpr uint32_t kPlayerArtGoods = 45;      // a landscape of low worth, unappraised
constexpr uint32_t kPlayerBookTreasure = 68;  // a war book of worth 5, unappraised
constexpr uint32_t kPlayerBookGoods = 73;     // a chronicle of low worth, unappraised

uint32_t ClassBits(const ScenarioWorld& w, uint32_t i) { return w.items.Get(i, item::kKindBits) & ~7u; }

// An item of the shop's, appraised, of the given worth and its price.
void ShopItem(ScenarioWorld& w, uint32_t i, uint32_t worth, uint32_t basePrice) {
    w.items.Put(i, item::kKindBits, ClassBits(w, i) | worth);
    w.items.Put(i, item::kOwner, kNobody);
    w.items.Put(i, item::kCountBits, kAppraised);
    w.items.Put(i, item::kPrice, std::min(60000u, basePrice * kWorthFactor[worth] + i % 5));
}

// The player holds one: a treasure by owner, goods by count.
void GiveToPlayer(ScenarioWorld& w, uint32_t i, bool appraised) {
    const bool treasure = (w.items.Get(i, item::kKindBits) & 7u) >= 5;
    w.items.Put(i, item::kOwner, treasure ? kPlayer : kNobody);
    w.items.Put(i, item::kCountBits, (appraised ? kAppraised : 0) | 1u);
}

}  // namespace

void AddMarketVariety(ScenarioWorld& w) {
    for (uint32_t k = 0; k < std::size(kUtensilWorths); ++k)
        ShopItem(w, kFirstUtensil + k, kUtensilWorths[k], kUtensilPrice);
    for (uint32_t k = 0; k < std::size(kGeneralBookWorths); ++k)
        ShopItem(w, kFirstGeneralBook + k, kGeneralBookWorths[k], kGeneralBookPrice);
    GiveToPlayer(w, kPlayerUtensil, true);
    GiveToPlayer(w, kPlayerTextbook, true);
    GiveToPlayer(w, kPlayerArtTreasure, false);
    GiveToPlayer(w, kPlayerArtGoods, false);
    GiveToPlayer(w, kPlayerBookTreasure, false);
    GiveToPlayer(w, kPlayerBookGoods, false);
}

}  // namespace datakit
