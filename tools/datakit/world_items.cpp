#include "tools/datakit/world_items.h"

#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kItems = 200;
constexpr uint32_t kFreeMedicine = 181;  // the last cold medicine
constexpr uint32_t kRareMedicine = 199;  // the last tonic
constexpr uint32_t kRareWorth = 5;
constexpr uint32_t kNobody = 255;
constexpr uint32_t kProvinceCount = 64;

// Kind 0-15 of an item from its class and sub-kind, in the game's order:
// arms 0-2, art 3-5, books 6-8, foreign goods 9, treasures 10, drinks
// 11-13, medicines 14-15.
uint32_t KindOf(uint32_t bits) {
    const uint32_t itemClass = bits >> 5;
    const uint32_t sub = bits >> 3 & 3;
    switch (itemClass) {
    case 0:
    case 1:
    case 2:
        return itemClass * 3 + sub;
    case 3:
    case 4:
        return 9 + (itemClass - 3);
    case 5:
        return 11 + sub;
    default:
        return 14 + (sub & 1);
    }
}

}  // namespace

void AddItemVariety(ScenarioWorld& w) {
    for (uint32_t i = 0; i < kItems; ++i) {
        const uint32_t kind = KindOf(w.items.Get(i, item::kKindBits));
        w.items.Put(i, item::kPicture, kind * kItemPicturesPerKind + i % kItemPicturesPerKind);
    }
    w.items.PutText(kFreeMedicine, item::kName, "施药");
    w.items.Put(kFreeMedicine, item::kPrice, 0);
    const uint32_t tonic = w.items.Get(kRareMedicine, item::kKindBits) & ~7u;
    w.items.Put(kRareMedicine, item::kKindBits, tonic | kRareWorth);
    w.items.Put(kRareMedicine, item::kOwner, kNobody);
    w.items.Put(kRareMedicine, item::kCountBits, 0x80);  // appraised, none held
    w.items.PutText(kRareMedicine, item::kName, "不老仙丹");
    w.items.Put(kRareMedicine, item::kPrice, 900);
}

void AddRiceMarketVariety(StaticWorld& w) {
    w.provinces.Put(kProvinceCount - 1, province::kRicePrice, 0);
    w.provinces.Put(kProvinceCount - 2, province::kRicePrice, 1);
}

}  // namespace datakit
