#include "tools/datakit/world_residence.h"

#include <vector>

#include "tools/datakit/world_factions.h"

namespace datakit {

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kNoMission = 255;
constexpr uint32_t kIll = 1u << 5;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kPolicyShift = 17;
constexpr uint32_t kRankMask = 0x1F;
// The player's first medicine: two cold remedies for a sick host.
constexpr uint32_t kFirstMedicine = 165;
constexpr uint32_t kFirstMedicineCount = 2;

void SetStatus(ScenarioWorld& w, uint32_t p, uint32_t bits) {
    w.persons.Put(p, person::kStatus, w.persons.Get(p, person::kStatus) | bits);
}

}  // namespace

void AddResidenceVariety(ScenarioWorld& w, uint32_t mode) {
    if (mode != 0) return;

    // The player's fellow retainers in the start town, his host excepted.
    const uint32_t clan = w.officers.Get(0, officer::kClan);
    std::vector<uint32_t> hosts;
    for (uint32_t o = 2; o < kWorldOfficers; ++o) {
        if (o == kHostMode0 || IsChartLeader(0, o) || w.officers.Get(o, officer::kClan) != clan) continue;
        if (w.officers.Get(o, officer::kResidence) != kStartTownMode0) continue;
        if ((w.persons.Get(o, person::kStatus) & kRankMask) > 5) continue;
        if (w.officers.Get(o, officer::kMissionKind) != kNoMission) continue;  // colleagues met in the street
        hosts.push_back(o);
    }
    // Hosts of every policy leaning.
    for (uint32_t i = 0; i < hosts.size() && i < 4; ++i) SetStatus(w, hosts[i], i << kPolicyShift);
    // A sick host, already known to the player.
    if (!hosts.empty()) SetStatus(w, hosts[0], kIll | kAcquainted);
    // A host who follows a faction leader who lives with him.
    uint32_t leader = kNone;
    for (uint32_t l : kChartLeaders[0])
        if (l != 0 && l < kWorldOfficers && w.officers.Get(l, officer::kClan) == clan &&
            w.officers.Get(l, officer::kResidence) == kStartTownMode0 && leader == kNone)
            leader = l;
    if (hosts.size() > 1 && leader != kNone) {
        w.officers.Put(hosts[1], officer::kFaction, leader);
        SetStatus(w, hosts[1], kAcquainted);
        w.persons.Put(hosts[1], person::kIntimacy, 40);
    }
    const uint32_t countBits = w.items.Get(kFirstMedicine, item::kCountBits);
    w.items.Put(kFirstMedicine, item::kCountBits, (countBits & 0x80) | kFirstMedicineCount);
}

}  // namespace datakit
