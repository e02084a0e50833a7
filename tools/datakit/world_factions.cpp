#include "tools/datakit/world_factions.h"

#include <algorithm>
#include <vector>

#include "tools/datakit/layouts.h"
#include "tools/datakit/person_swap.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kRankMask = 0x1F;
constexpr uint32_t kAppeared = 1u << 10;

// Ids the events, their conditions and the story texts name.
constexpr uint32_t kHistoricalStory[] = {0, 1, 2, 6, 16, 23, 41, 47, 50, 61, 62, 92, 93, 186, 267};
// In the free scenario 14 is the stubborn garrison commander of a castle of
// another clan.
constexpr uint32_t kFreeStory[] = {0, 3, 14, 62, 152, 199, 267, 276};

bool Appeared(const ScenarioWorld& w, uint32_t p) { return (w.persons.Get(p, person::kStatus) & kAppeared) != 0; }

bool Contains(std::span<const uint32_t> ids, uint32_t o) { return std::find(ids.begin(), ids.end(), o) != ids.end(); }

// An appeared officer of rank 2 to 7 of the clan: one the chart shows from
// the start.
bool Serves(const ScenarioWorld& w, uint32_t o, uint32_t clan) {
    const uint32_t rank = PersonRank(w, o);
    return w.officers.Get(o, officer::kClan) == clan && rank >= 2 && rank <= 7 && Appeared(w, o);
}

// A parent of a person born later: of his house, at his home.
bool IsParent(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t p = 1; p < kWorldOfficers; ++p)
        if (!Appeared(w, p) && w.persons.GetText(p, person::kFamilyName) == w.persons.GetText(o, person::kFamilyName) &&
            w.officers.Get(p, officer::kResidence) == w.officers.Get(o, officer::kResidence))
            return true;
    return false;
}

// A retainer of another clan, no kin of its head, who holds nothing, is on
// no mission and may leave his home.
bool Plain(const ScenarioWorld& w, uint32_t o, uint32_t clan) {
    const uint32_t c = w.officers.Get(o, officer::kClan);
    if (c >= kWorldClans || c == clan || !Serves(w, o, c) || PersonRank(w, o) > 5) return false;
    const uint32_t head = w.clans.Get(c, clan::kHead);
    if (head < kWorldOfficers &&
        w.persons.GetText(head, person::kFamilyName) == w.persons.GetText(o, person::kFamilyName))
        return false;
    if (w.officers.Get(o, officer::kMissionKind) != kNone || IsParent(w, o)) return false;
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (w.holdings.Get(h, holding::kLord) == o || w.holdings.Get(h, holding::kDeputy) == o) return false;
    return true;
}

}  // namespace

uint32_t PersonRank(const ScenarioWorld& w, uint32_t p) { return w.persons.Get(p, person::kStatus) & kRankMask; }

std::span<const uint32_t> StoryPersons(uint32_t mode) {
    if (mode == 0) return kHistoricalStory;
    return kFreeStory;
}

bool IsChartLeader(uint32_t mode, uint32_t o) {
    return Contains(kChartLeaders[2 * mode], o) || Contains(kChartLeaders[2 * mode + 1], o);
}

void AddChartFactions(ScenarioWorld& w, uint32_t mode) {
    const uint32_t clan = w.officers.Get(mode == 0 ? 0 : kLordMode1, officer::kClan);
    const uint32_t head = w.clans.Get(clan, clan::kHead);
    const std::span<const uint32_t> story = StoryPersons(mode);
    const auto free = [&](uint32_t o) { return !IsChartLeader(mode, o) && !Contains(story, o); };
    // The places the leaders take: the clan's own retainers, the highest
    // first, then plain retainers of other clans, one of each, the largest
    // clans first.
    std::vector<uint32_t> places;
    for (uint32_t o = 1; o < kWorldOfficers; ++o)
        if (free(o) && Serves(w, o, clan)) places.push_back(o);
    std::stable_sort(places.begin(), places.end(),
                     [&](uint32_t a, uint32_t b) { return PersonRank(w, a) > PersonRank(w, b); });
    std::vector<uint32_t> size(kWorldClans + 1, 0), spare;
    for (uint32_t o = 1; o < kWorldOfficers; ++o) ++size[std::min(w.officers.Get(o, officer::kClan), kWorldClans)];
    std::vector<bool> taken(kWorldClans, false);
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        if (!free(o) || !Plain(w, o, clan) || taken[w.officers.Get(o, officer::kClan)]) continue;
        taken[w.officers.Get(o, officer::kClan)] = true;
        spare.push_back(o);
    }
    const auto clanSize = [&](uint32_t o) { return size[w.officers.Get(o, officer::kClan)]; };
    std::stable_sort(spare.begin(), spare.end(), [&](uint32_t a, uint32_t b) { return clanSize(a) > clanSize(b); });
    places.insert(places.end(), spare.begin(), spare.end());
    // Those who join live at the player's home, or else at the clan's first
    // holding held by a lord under the head, and serve its lord, away from
    // the head's councils.
    const auto underHead = [&](uint32_t h) {
        const uint32_t lord = w.holdings.Get(h, holding::kLord);
        return h < kWorldHoldings && w.holdings.Get(h, holding::kOwner) == clan && lord != head &&
               lord < kWorldOfficers && w.officers.Get(lord, officer::kClan) == clan;
    };
    uint32_t home = w.officers.Get(0, officer::kResidence);
    for (uint32_t h = 0; h < kWorldHoldings && !underHead(home); ++h) home = h;
    size_t next = 0;
    for (uint32_t variant : {2 * mode, 2 * mode + 1})
        for (uint32_t l : kChartLeaders[variant]) {
            if (l >= kWorldOfficers || Contains(story, l) || Serves(w, l, clan) || next == places.size()) continue;
            SwapPersons(w, l, places[next++]);
            if (w.officers.Get(l, officer::kClan) == clan) continue;
            w.officers.Put(l, officer::kClan, clan);
            w.officers.Put(l, officer::kSuperior, w.holdings.Get(home, holding::kLord));
            w.officers.Put(l, officer::kResidence, home);
        }
    FollowChartLeaders(w, clan, kChartLeaders[2 * mode], mode == 0 ? kHostMode0 : kNone);
    // The free character, masterless at first, takes his lord's side.
    if (mode == 1) w.officers.Put(0, officer::kFaction, kLordMode1);
}

void FollowChartLeaders(ScenarioWorld& w, uint32_t clan, std::span<const uint32_t> leaders, uint32_t alone) {
    std::vector<uint32_t> heads;
    for (uint32_t l : leaders)
        if (l < kWorldOfficers && w.officers.Get(l, officer::kClan) == clan) heads.push_back(l);
    uint32_t turn = 0;
    for (uint32_t o = 0; o < kWorldOfficers; ++o) {
        if (w.officers.Get(o, officer::kClan) != clan) continue;
        const uint32_t rank = PersonRank(w, o);
        const bool follows = rank >= 1 && rank <= 7 && o != alone && !Contains(heads, o) && !heads.empty();
        w.officers.Put(o, officer::kFaction, follows ? heads[turn++ % heads.size()] : kNone);
    }
}

}  // namespace datakit
