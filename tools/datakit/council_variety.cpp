#include "tools/datakit/council_variety.h"

namespace datakit {

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kClans = 50;
constexpr uint32_t kHoldings = 200;
constexpr uint32_t kOfficers = 230;
constexpr uint32_t kItems = 200;
constexpr uint32_t kStrategies = 9;
constexpr uint8_t kHorseSubKind = 2 << 3;  // arms, horse

bool Alive(const ScenarioWorld& w, uint32_t c) { return w.clans.Get(c, clan::kHead) != kNone; }

// The first castle of another living clan, the goal of a clan that attacks.
uint32_t ForeignCastle(const ScenarioWorld& w, uint32_t c) {
    for (uint32_t h = 0; h < kHoldings; ++h) {
        uint32_t owner = w.holdings.Get(h, holding::kOwner);
        if (owner != c && owner < kClans && Alive(w, owner)) return h;
    }
    return kNone;
}

uint32_t StrategyTarget(const ScenarioWorld& w, const StaticWorld& s, uint32_t c, uint32_t strategy) {
    uint32_t h = ForeignCastle(w, c);
    if (h == kNone) return kNone;
    uint32_t province = w.holdings.Get(h, holding::kProvince);
    switch (strategy) {
    case 2:
        return h;
    case 3:
        return w.holdings.Get(h, holding::kOwner);
    case 4:
    case 5:
        return province;
    case 6:
    case 7:
        return (s.provinces.Get(province, province::kBits) >> 2) & 7;
    default:
        return kNone;
    }
}

void Bind(ScenarioWorld& w, uint32_t a, uint32_t b, uint8_t aToB, uint8_t bToA) {
    w.clans.PutByte(a, clan::kRelations, b, aToB);
    w.clans.PutByte(b, clan::kRelations, a, bToA);
}

}  // namespace

void AddCouncilVariety(ScenarioWorld& w, const StaticWorld& s) {
    // Every strategy, each with the target it names (255 for the ones without).
    for (uint32_t c = 0; c < kClans; ++c) {
        if (!Alive(w, c)) continue;
        uint32_t strategy = c % kStrategies;
        w.clans.Put(c, clan::kStrategy, strategy);
        w.clans.Put(c, clan::kTarget, StrategyTarget(w, s, c, strategy));
    }
    // A clan that submits to another (sentiment close), and a pair at war.
    constexpr uint8_t kSubmits = 2 | 5 << 2;
    constexpr uint8_t kDominates = 3 | 5 << 2;
    constexpr uint8_t kHostile = 0 | 1 << 2;
    if (Alive(w, 2) && Alive(w, 3)) Bind(w, 2, 3, kSubmits, kDominates);
    if (Alive(w, 4) && Alive(w, 5)) Bind(w, 4, 5, kHostile, kHostile);
    // In each clan the first officer under the head leads a faction that every
    // third of the others follows.
    for (uint32_t c = 0; c < kClans; ++c) {
        if (!Alive(w, c)) continue;
        uint32_t head = w.clans.Get(c, clan::kHead);
        uint32_t leader = kNone;
        uint32_t seen = 0;
        for (uint32_t o = 1; o < kOfficers; ++o) {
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
