#include "tools/datakit/world_trade.h"

#include <algorithm>

namespace datakit {

namespace {

constexpr uint32_t kNobody = 255;
constexpr uint32_t kAppraised = 0x80;

constexpr uint32_t kMasterSmithTown = 87;
constexpr uint32_t kMasterSmithCommerce = 180;
// Foreign goods (class 3): the last two become a grade-7 and a grade-6 good
// on sale, appraised and owned by nobody.
constexpr uint32_t kTopForeignGood = 109;
constexpr uint32_t kFineForeignGood = 108;
constexpr uint32_t kForeignPrice = 80;
// What the player carries from the start, still to be appraised: a sword
// for the hall, a foreign good for the trading house.
constexpr uint32_t kPlayerSword = 5;
constexpr uint32_t kPlayerForeignGood = 96;

void Worth(ScenarioWorld& w, uint32_t i, uint32_t worth) {
    w.items.Put(i, item::kKindBits, (w.items.Get(i, item::kKindBits) & ~7u) | worth);
}

}  // namespace

void AddTradeVariety(ScenarioWorld& w) {
    w.holdings.Put(kMasterSmithTown, holding::kCommerce,
                   std::max(kMasterSmithCommerce, w.holdings.Get(kMasterSmithTown, holding::kCommerce)));
    Worth(w, kTopForeignGood, 7);
    Worth(w, kFineForeignGood, 6);
    for (uint32_t i : {kTopForeignGood, kFineForeignGood}) {
        w.items.Put(i, item::kOwner, kNobody);
        w.items.Put(i, item::kCountBits, kAppraised);
    }
    w.items.Put(kTopForeignGood, item::kPrice, kForeignPrice * 400);
    w.items.Put(kFineForeignGood, item::kPrice, kForeignPrice * 150);
    for (uint32_t i : {kPlayerSword, kPlayerForeignGood}) {
        w.items.Put(i, item::kOwner, kNobody);
        w.items.Put(i, item::kCountBits, 1u);  // one held, not appraised
    }
}

}  // namespace datakit
