#include "tools/datakit/world_factions.h"

#include <algorithm>
#include <vector>

#include "tools/datakit/council_saves.h"
#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kRankMask = 0x1F;
constexpr uint32_t kAppeared = 1u << 10;
// The first masterless officer the council saves seat.
constexpr uint32_t kFirstSeated = 30;

// Ids the events, their conditions and the story texts name (the army the
// historical story raises included).
constexpr uint32_t kHistoricalStory[] = {0, 1, 6, 16, 23, 30, 41, 47, 50, 61, 62, 92, 93, 186, 267};
// In the free scenario 14 is the stubborn garrison commander of a castle of
// another clan.
constexpr uint32_t kFreeStory[] = {0, 3, 14, 62, 152, 199, 267, 276};

uint32_t Rank(const ScenarioWorld& w, uint32_t p) { return w.persons.Get(p, person::kStatus) & kRankMask; }

bool Appeared(const ScenarioWorld& w, uint32_t p) { return (w.persons.Get(p, person::kStatus) & kAppeared) != 0; }

bool Contains(std::span<const uint32_t> ids, uint32_t o) { return std::find(ids.begin(), ids.end(), o) != ids.end(); }

void SwapRecords(TableImage& t, uint32_t a, uint32_t b) {
    const uint32_t n = t.kind().size;
    std::swap_ranges(t.bytes().begin() + a * n, t.bytes().begin() + (a + 1) * n, t.bytes().begin() + b * n);
}

void SwapIds(TableImage& t, const Field& f, uint32_t a, uint32_t b) {
    for (uint32_t id = 0; id < t.kind().count; ++id) {
        const uint32_t v = t.Get(id, f);
        if (v == a || v == b) t.Put(id, f, v == a ? b : a);
    }
}

// Persons a and b change places: their records and every id that names them.
void SwapPersons(ScenarioWorld& w, uint32_t a, uint32_t b) {
    SwapRecords(w.persons, a, b);
    SwapRecords(w.officers, a, b);
    SwapIds(w.officers, officer::kFaction, a, b);
    SwapIds(w.officers, officer::kSuperior, a, b);
    SwapIds(w.clans, clan::kHead, a, b);
    SwapIds(w.holdings, holding::kLord, a, b);
    SwapIds(w.holdings, holding::kDeputy, a, b);
    SwapIds(w.items, item::kOwner, a, b);
    SwapIds(w.court_titles, court_title::kHolder, a, b);
}

// A parent of a person born later: of his house, at his home.
bool IsParent(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t p = 1; p < kWorldOfficers; ++p)
        if (!Appeared(w, p) && w.persons.GetText(p, person::kFamilyName) == w.persons.GetText(o, person::kFamilyName) &&
            w.officers.Get(p, officer::kResidence) == w.officers.Get(o, officer::kResidence))
            return true;
    return false;
}

std::span<const uint32_t> Leaders(uint32_t variant) { return kChartLeaders[variant]; }

}  // namespace

std::span<const uint32_t> StoryPersons(uint32_t mode) {
    if (mode == 0) return kHistoricalStory;
    return kFreeStory;
}

bool IsChartLeader(uint32_t mode, uint32_t o) {
    return Contains(Leaders(2 * mode), o) || Contains(Leaders(2 * mode + 1), o);
}

void AddChartFactions(ScenarioWorld& w, uint32_t mode) {
    const uint32_t clan = w.officers.Get(mode == 0 ? 0 : kLordMode1, officer::kClan);
    const auto serves = [&](uint32_t o, uint32_t lowest) {
        const uint32_t rank = Rank(w, o);
        return w.officers.Get(o, officer::kClan) == clan && rank >= lowest && rank <= 7 && Appeared(w, o);
    };
    const std::span<const uint32_t> story = StoryPersons(mode);
    // The clan's highest retainers whom no story names give their places to
    // the leaders; those of the start town stay, as the opening's visits
    // know them.
    std::vector<uint32_t> retainers;
    for (uint32_t o = 2; o < kWorldOfficers; ++o)
        if (serves(o, 1) && !IsChartLeader(mode, o) && !Contains(story, o) &&
            !(mode == 0 && w.officers.Get(o, officer::kResidence) == kStartTownMode0))
            retainers.push_back(o);
    std::stable_sort(retainers.begin(), retainers.end(),
                     [&](uint32_t a, uint32_t b) { return Rank(w, a) > Rank(w, b); });
    // Then plain retainers of other clans, each clan keeping one at least;
    // they join the clan.
    const auto plain = [&](uint32_t o) {
        for (uint32_t h = 0; h < kWorldHoldings; ++h)
            if (w.holdings.Get(h, holding::kLord) == o || w.holdings.Get(h, holding::kDeputy) == o) return false;
        const uint32_t c = w.officers.Get(o, officer::kClan);
        const uint32_t rank = Rank(w, o);
        return c < kWorldClans && c != clan && rank >= 1 && rank <= 5 && w.clans.Get(c, clan::kHead) != o &&
               w.officers.Get(o, officer::kMissionKind) == kNone && Appeared(w, o);
    };
    std::vector<uint32_t> plainOf(kWorldClans, 0);
    for (uint32_t o = 2; o < kWorldOfficers; ++o)
        if (plain(o)) ++plainOf[w.officers.Get(o, officer::kClan)];
    for (uint32_t o = 2; o < kWorldOfficers; ++o) {
        if (!plain(o) || IsChartLeader(mode, o) || Contains(story, o) || IsParent(w, o)) continue;
        uint32_t& left = plainOf[w.officers.Get(o, officer::kClan)];
        if (left < 2) continue;
        --left;
        retainers.push_back(o);
    }
    // Last, masterless officers, the latest first, so many kept as the
    // council saves seat.
    std::vector<uint32_t> masterless;
    for (uint32_t o = kWorldOfficers; o-- > kFirstSeated;)
        if (w.officers.Get(o, officer::kClan) >= kWorldClans && Rank(w, o) == 0 && Appeared(w, o) &&
            !IsChartLeader(mode, o) && !Contains(story, o))
            masterless.push_back(o);
    for (size_t i = 0; i + kCouncilSeats < masterless.size(); ++i) retainers.push_back(masterless[i]);
    const uint32_t head = w.clans.Get(clan, clan::kHead);
    const uint32_t home = w.officers.Get(head, officer::kResidence);
    size_t next = 0;
    for (uint32_t variant : {2 * mode, 2 * mode + 1})
        for (uint32_t l : Leaders(variant))
            if (l < kWorldOfficers && !Contains(story, l) && !serves(l, 2) && next < retainers.size()) {
                SwapPersons(w, l, retainers[next++]);
                if (w.officers.Get(l, officer::kClan) != clan) {
                    w.officers.Put(l, officer::kClan, clan);
                    w.officers.Put(l, officer::kSuperior, head);
                    w.officers.Put(l, officer::kResidence, home);
                }
                // A leader is a foot captain at least, so the chart shows him from the start.
                if (Rank(w, l) < 2) {
                    const uint32_t status = w.persons.Get(l, person::kStatus);
                    w.persons.Put(l, person::kStatus, (status & ~kRankMask) | 2);
                }
            }
    // The leaders live at the head's castle, away from the start town.
    for (uint32_t variant : {2 * mode, 2 * mode + 1})
        for (uint32_t l : Leaders(variant))
            if (l < kWorldOfficers && !Contains(story, l) && w.officers.Get(l, officer::kClan) == clan &&
                w.officers.Get(l, officer::kResidence) == kStartTownMode0 &&
                w.holdings.Get(kStartTownMode0, holding::kLord) != l &&
                w.holdings.Get(kStartTownMode0, holding::kDeputy) != l)
                w.officers.Put(l, officer::kResidence, home);
    FollowChartLeaders(w, clan, Leaders(2 * mode));
    // The free character, masterless at first, takes his lord's side.
    if (mode == 1) w.officers.Put(0, officer::kFaction, kLordMode1);
}

void FollowChartLeaders(ScenarioWorld& w, uint32_t clan, std::span<const uint32_t> leaders) {
    std::vector<uint32_t> heads;
    for (uint32_t l : leaders)
        if (l < kWorldOfficers && w.officers.Get(l, officer::kClan) == clan) heads.push_back(l);
    uint32_t turn = 0;
    for (uint32_t o = 0; o < kWorldOfficers; ++o) {
        if (w.officers.Get(o, officer::kClan) != clan) continue;
        const uint32_t rank = Rank(w, o);
        if (o == kHostMode0) continue;
        const bool follows = rank >= 1 && rank <= 7 && !Contains(heads, o) && !heads.empty();
        w.officers.Put(o, officer::kFaction, follows ? heads[turn++ % heads.size()] : kNone);
    }
}

}  // namespace datakit
