#include "tools/datakit/world_tavern.h"

#include <algorithm>

#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kDrinkClass = 5;
constexpr uint32_t kAppraised = 0x80;
constexpr uint32_t kSakeProvinces[] = {19, 26, 29, 57};

struct Sake {
    uint32_t id;
    const char* name;
    uint32_t subKind;  // 0 cheap, 1 fine
    uint32_t price;    // units of 100 文
};

// Ordinary sake, the sakes of provinces 19, 57, 26 and 29, and the sake of
// the great market towns.
const Sake kSakes[] = {
    {184, "浊酒", 0, 2},     {185, "滩之生一本", 1, 6}, {186, "萨摩烧酎", 1, 5},
    {187, "伏见清酒", 1, 6}, {188, "奈良诸白", 1, 7},   {189, "城下名酒", 1, 5},
};

bool SakeProvince(uint32_t p) {
    return std::find(std::begin(kSakeProvinces), std::end(kSakeProvinces), p) != std::end(kSakeProvinces);
}

}  // namespace

void AddTavernGoods(ScenarioWorld& w) {
    for (const Sake& s : kSakes) {
        w.items.Put(s.id, item::kOwner, kNone);
        w.items.Put(s.id, item::kKindBits, 1 | s.subKind << 3 | kDrinkClass << 5);
        w.items.Put(s.id, item::kCountBits, kAppraised);
        w.items.PutText(s.id, item::kName, s.name);
        w.items.Put(s.id, item::kPrice, s.price);
    }
    // The first castle town outside the sake provinces is a great market
    // that brews its own; the next stays below that.
    uint32_t found = 0;
    for (uint32_t h = 0; h < kWorldHoldings && found < 2; ++h) {
        if ((w.holdings.Get(h, holding::kFlags) & 3) != 0 || SakeProvince(w.holdings.Get(h, holding::kProvince)))
            continue;
        const uint32_t commerce = w.holdings.Get(h, holding::kCommerce);
        w.holdings.Put(h, holding::kCommerce, found == 0 ? 95 : std::min(commerce, 80u));
        ++found;
    }
    // An officer whose drinking bits read 3, a value with no word.
    const uint32_t drinker = 17;
    w.officers.Put(drinker, officer::kTraits, w.officers.Get(drinker, officer::kTraits) | 3u << 6);
}

}  // namespace datakit
