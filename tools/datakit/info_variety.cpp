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

// Whether clans a and b hold holdings that touch: neighbours, or across a
// town between them.
bool Touch(const ScenarioWorld& w, uint32_t a, uint32_t b) {
    const auto owner = [&](uint32_t h) { return h < kWorldHoldings ? w.holdings.Get(h, holding::kOwner) : kNone; };
    const auto town = [&](uint32_t h) { return h < kWorldHoldings && (w.holdings.Get(h, holding::kFlags) & 3) == 2; };
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        if (owner(h) != a) continue;
        for (uint32_t i = 0; i < 12; ++i) {
            const uint32_t n = w.holdings.GetByte(h, holding::kNeighbours, i);
            if (owner(n) == b) return true;
            if (town(n))
                for (uint32_t j = 0; j < 12; ++j)
                    if (owner(w.holdings.GetByte(n, holding::kNeighbours, j)) == b) return true;
        }
    }
    return false;
}

// Whether clan c keeps a border with every clan it is hostile to: no
// relation between them and no days of truce.
bool FacesItsFoes(const ScenarioWorld& w, uint32_t c) {
    for (uint32_t b = 0; b < kWorldClans; ++b) {
        const uint8_t r = w.clans.GetByte(c, clan::kRelations, b);
        if (b != c && w.clans.Get(b, clan::kHead) != kNone && (r & 3) == 0 && (r >> 5) == 0 && !Touch(w, c, b))
            return false;
    }
    return true;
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
    // The last castle whose loss leaves the clan facing its foes.
    uint32_t left = own.back() != seat ? own.back() : own[own.size() - 2];
    for (auto h = own.rbegin(); h != own.rend(); ++h) {
        if (*h == seat) continue;
        w.holdings.Put(*h, holding::kOwner, kNone);
        const bool faces = FacesItsFoes(w, c);
        w.holdings.Put(*h, holding::kOwner, c);
        if (faces) {
            left = *h;
            break;
        }
    }
    w.holdings.Put(left, holding::kOwner, kNone);
    w.holdings.Put(left, holding::kLord, kNone);
    w.holdings.Put(left, holding::kDeputy, kNone);
    for (uint32_t o = 0; o < kWorldOfficers; ++o)
        if (w.officers.Get(o, officer::kResidence) == left) w.officers.Put(o, officer::kResidence, seat);
}

}  // namespace datakit
