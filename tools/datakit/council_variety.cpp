#include "tools/datakit/council_variety.h"

namespace datakit {

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kItems = 200;
constexpr uint8_t kHorseSubKind = 2 << 3;  // arms, horse

bool Alive(const ScenarioWorld& w, uint32_t c) { return w.clans.Get(c, clan::kHead) != kNone; }

}  // namespace

void AddCouncilVariety(ScenarioWorld& w) {
    // In each clan the first officer under the head leads a faction that every
    // third of the others follows.
    for (uint32_t c = 0; c < kWorldClans; ++c) {
        if (!Alive(w, c)) continue;
        uint32_t head = w.clans.Get(c, clan::kHead);
        uint32_t leader = kNone;
        uint32_t seen = 0;
        for (uint32_t o = 1; o < kWorldOfficers; ++o) {
            if (o == head || w.officers.Get(o, officer::kClan) != c) continue;
            if (leader == kNone)
                leader = o;
            else if (seen++ % 3 == 0)
                w.officers.Put(o, officer::kFaction, leader);
        }
    }
    // The horse of worth 5 becomes one of worth 7, beside the one of worth 6.
    for (uint32_t i = 0; i < kItems; ++i) {
        if (w.items.Get(i, item::kKindBits) != (kHorseSubKind | 5)) continue;
        w.items.Put(i, item::kKindBits, kHorseSubKind | 7);
        break;
    }
}

}  // namespace datakit
