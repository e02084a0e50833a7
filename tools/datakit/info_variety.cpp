#include "tools/datakit/info_variety.h"

#include <algorithm>
#include <vector>

namespace datakit {

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kCastleKind = 0;

bool IsCastle(const ScenarioWorld& w, uint32_t h) { return (w.holdings.Get(h, holding::kFlags) & 3) == kCastleKind; }

std::vector<uint32_t> CastlesOf(const ScenarioWorld& w, uint32_t clan) {
    std::vector<uint32_t> castles;
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (w.holdings.Get(h, holding::kOwner) == clan && IsCastle(w, h)) castles.push_back(h);
    return castles;
}

// The living clans other than the player's with at least `need` castles,
// most castles first (the lowest id among equals).
std::vector<uint32_t> ClansWithCastles(const ScenarioWorld& w, size_t need) {
    const uint32_t player = w.officers.Get(0, officer::kClan);
    std::vector<uint32_t> clans;
    for (uint32_t c = 0; c < kWorldClans; ++c)
        if (c != player && w.clans.Get(c, clan::kHead) != kNone && CastlesOf(w, c).size() >= need) clans.push_back(c);
    std::stable_sort(clans.begin(), clans.end(),
                     [&](uint32_t a, uint32_t b) { return CastlesOf(w, a).size() > CastlesOf(w, b).size(); });
    return clans;
}

bool AnyOwnerlessCastle(const ScenarioWorld& w) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (IsCastle(w, h) && w.holdings.Get(h, holding::kOwner) == kNone) return true;
    return false;
}

}  // namespace

void AddInfoVariety(ScenarioWorld& w) {
    const std::vector<uint32_t> clans = ClansWithCastles(w, 3);
    if (clans.empty()) return;

    // The largest clan's head holds a castle besides the one he lives in.
    const uint32_t headClan = clans[0];
    const uint32_t head = w.clans.Get(headClan, clan::kHead);
    const uint32_t home = w.officers.Get(head, officer::kResidence);
    for (uint32_t h : CastlesOf(w, headClan)) {
        if (h == home) continue;
        w.holdings.Put(h, holding::kLord, head);
        break;
    }

    // Where every castle has an owner, the next clan's last castle is given
    // up: its officers go home to the clan head's castle.
    if (AnyOwnerlessCastle(w) || clans.size() < 2) return;
    const uint32_t c = clans[1];
    const uint32_t seat = w.officers.Get(w.clans.Get(c, clan::kHead), officer::kResidence);
    const std::vector<uint32_t> own = CastlesOf(w, c);
    const uint32_t left = own.back() != seat ? own.back() : own[own.size() - 2];
    w.holdings.Put(left, holding::kOwner, kNone);
    w.holdings.Put(left, holding::kLord, kNone);
    w.holdings.Put(left, holding::kDeputy, kNone);
    for (uint32_t o = 0; o < kWorldOfficers; ++o)
        if (w.officers.Get(o, officer::kResidence) == left) w.officers.Put(o, officer::kResidence, seat);
}

}  // namespace datakit
