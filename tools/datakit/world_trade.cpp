#include "tools/datakit/world_trade.h"

#include <algorithm>

namespace datakit {

namespace {

constexpr uint32_t kNobody = 255;
constexpr uint32_t kAppraised = 0x80;

constexpr uint32_t kMasterSmithTown = 87;
constexpr uint32_t kMasterSmithCommerce = 180;
// Foreign goods (class 3): the last three are unique goods of grades 5, 6
// and 7 on sale, appraised and owned by nobody.
constexpr uint32_t kTopForeignGood = 109;
constexpr uint32_t kFineForeignGood = 108;
constexpr uint32_t kRareForeignGood = 107;
constexpr uint32_t kForeignPrice = 80;
// What the player carries from the start, still to be appraised: a sword
// for the hall, a foreign good for the trading house.
constexpr uint32_t kPlayerSword = 5;
constexpr uint32_t kPlayerForeignGood = 96;

// The church advises on regions 3-7; the castle layouts 3 and 9 have a smithy.
constexpr uint32_t kFirstAdviceRegion = 3;
constexpr uint32_t kLastAdviceRegion = 7;
constexpr uint32_t kSellingCommerce = 120;

bool IsSmithyCastle(const ScenarioWorld& w, uint32_t h) {
    const uint32_t layout = w.holdings.Get(h, holding::kTownLayout);
    return PlanOfHolding(h).kind == kCastle && (layout == 3 || layout == 9);
}

void Worth(ScenarioWorld& w, uint32_t i, uint32_t worth) {
    w.items.Put(i, item::kKindBits, (w.items.Get(i, item::kKindBits) & ~7u) | worth);
}

}  // namespace

void AddTradeVariety(ScenarioWorld& w, const Country& country) {
    w.holdings.Put(kMasterSmithTown, holding::kCommerce,
                   std::max(kMasterSmithCommerce, w.holdings.Get(kMasterSmithTown, holding::kCommerce)));
    for (uint32_t region = kFirstAdviceRegion; region <= kLastAdviceRegion; ++region) {
        for (uint32_t h = 0; h < kCountryHoldings; ++h) {
            if (!IsSmithyCastle(w, h) || country.region[PlanOfHolding(h).province] != region) continue;
            w.holdings.Put(h, holding::kCommerce, std::max(kSellingCommerce, w.holdings.Get(h, holding::kCommerce)));
            break;
        }
    }
    Worth(w, kTopForeignGood, 7);
    Worth(w, kFineForeignGood, 6);
    Worth(w, kRareForeignGood, 5);
    for (uint32_t i : {kTopForeignGood, kFineForeignGood, kRareForeignGood}) {
        w.items.Put(i, item::kOwner, kNobody);
        w.items.Put(i, item::kCountBits, kAppraised);
    }
    w.items.Put(kTopForeignGood, item::kPrice, kForeignPrice * 400);
    w.items.Put(kFineForeignGood, item::kPrice, kForeignPrice * 150);
    w.items.Put(kRareForeignGood, item::kPrice, kForeignPrice * 60);
    for (uint32_t i : {kPlayerSword, kPlayerForeignGood}) {
        w.items.Put(i, item::kOwner, kNobody);
        w.items.Put(i, item::kCountBits, 1u);  // one held, not appraised
    }
}

}  // namespace datakit
