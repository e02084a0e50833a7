#include "tools/datakit/world_stays.h"

#include <iterator>

namespace datakit {

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kCastleKind = 0;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kOnMission = 1u << 13;
constexpr uint32_t kFailed = 0xFFFF;
constexpr uint32_t kFailedKinds[2] = {25, 33};
constexpr uint32_t kNeverColleagues[] = {16, 19};

bool IsCastle(const ScenarioWorld& w, uint32_t h) { return (w.holdings.Get(h, holding::kFlags) & 3) == kCastleKind; }

bool IsHead(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t c = 0; c < kWorldClans; ++c)
        if (w.clans.Get(c, clan::kHead) == o) return true;
    return false;
}

bool IsLord(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (w.holdings.Get(h, holding::kLord) == o || w.holdings.Get(h, holding::kDeputy) == o) return true;
    return false;
}

// An officer who may be sent away: no head, lord or deputy, not already busy.
bool Free(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t n : kNeverColleagues)
        if (o == n) return false;
    return !IsHead(w, o) && !IsLord(w, o) && w.officers.Get(o, officer::kMissionKind) == kNone &&
           (w.persons.Get(o, person::kStatus) & kOnMission) == 0;
}

void GiveMission(ScenarioWorld& w, uint32_t o, uint32_t kind, uint32_t target, uint32_t days, uint32_t result) {
    w.officers.Put(o, officer::kMissionKind, kind);
    w.officers.Put(o, officer::kMissionTarget, target);
    w.officers.Put(o, officer::kMissionDays, days);
    w.officers.Put(o, officer::kMissionResult, result);
    w.persons.Put(o, person::kStatus, w.persons.Get(o, person::kStatus) | kOnMission);
}

}  // namespace

void AddStayVariety(ScenarioWorld& w) {
    const uint32_t clan = w.officers.Get(0, officer::kClan);
    // Two colleagues of the player's clan work in the start town, acquainted
    // with him; the first one is a friend and asks his advice.
    size_t placed = 0;
    for (uint32_t o = 1; o < kWorldOfficers && placed < std::size(kColleagueKinds); ++o) {
        if (w.officers.Get(o, officer::kClan) != clan || w.officers.Get(o, officer::kSuperior) == 0 || !Free(w, o))
            continue;
        GiveMission(w, o, kColleagueKinds[placed], kStartTownMode0, 60, 0);
        w.persons.Put(o, person::kStatus, w.persons.Get(o, person::kStatus) | kAcquainted);
        if (placed == 0) w.persons.Put(o, person::kIntimacy, 60);
        ++placed;
    }
    // Two officers of another clan have failed their missions.
    placed = 0;
    for (uint32_t o = 1; o < kWorldOfficers && placed < std::size(kFailedKinds); ++o) {
        const uint32_t c = w.officers.Get(o, officer::kClan);
        if (c == clan || c == kNone || !Free(w, o)) continue;
        GiveMission(w, o, kFailedKinds[placed++], 0, 10, kFailed);
    }
    // A castle of another clan whose lord is gone: the gate turns visitors away.
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        const uint32_t owner = w.holdings.Get(h, holding::kOwner);
        const uint32_t lord = w.holdings.Get(h, holding::kLord);
        if (!IsCastle(w, h) || owner == kNone || owner == clan || lord == kNone) continue;
        if (IsHead(w, lord)) continue;
        w.holdings.Put(h, holding::kLord, kNone);
        break;
    }
}

}  // namespace datakit
