/*
 * Builds a whole save for each council situation: it generates the world for a seed, then
 * overwrites the records the council depends on. CouncilSaveImage sets up the lord's castle, the
 * player, the seated officers, the clan's goal and the armies in that order, and hands the result
 * to AssembleSave. The officers come from CouncilSeatOfficers, which generates a scenario of its
 * own from the same mode and seed, so the choice does not see the changes made here. Later steps
 * rewrite fields that earlier ones set, so their order counts.
 */
#include "tools/datakit/council_saves.h"

#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"
#include "tools/datakit/table_image.h"

namespace datakit {
namespace {

// Stands for nobody or nothing: no faction, no mission, a clan without a head, no target found.
constexpr uint32_t kNone = 255;
constexpr uint32_t kHistoricalHead = 2;
constexpr uint32_t kFreeLord = kLordMode1;
constexpr uint32_t kCouncilArmy = 6;
constexpr uint32_t kOrderTakeHolding = 29;
constexpr uint32_t kCastle = 0;
constexpr uint32_t kTown = 2;

// Status word bits of a person (rank in bits 0-4).
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kInArmy = 1u << 12;
constexpr uint32_t kLeaningShift = 17;

enum Leaning : uint32_t { kWar = 0, kArmament = 1, kStratagem = 2, kDomestic = 3 };

struct Seat {
    uint32_t rank;
    uint32_t leaning;
    // Goes into the low two bits of the officer's traits, so it must stay within 0 to 3.
    uint32_t affinity;
    uint32_t merit;
    int32_t leader;  // index of the seat whose faction he follows; -1 none, -2 the player's
};
// The ten seats: a faction under seat 0, two of the player's, a rival
// (seat 6), a candidate at rank 3's promotion mark (seat 5) and one at rank
// 2's vote-free mark (seat 7), and a castle lord of the free scenario (9).
constexpr Seat kSeats[kCouncilSeats] = {
    {4, kWar, 2, 900, -1},      {3, kWar, 1, 700, 0},        {2, kWar, 3, 400, 0},        {5, kDomestic, 1, 3000, -2},
    {2, kDomestic, 2, 300, -2}, {3, kArmament, 1, 2000, -2}, {4, kArmament, 0, 1500, -1}, {2, kStratagem, 2, 2000, 0},
    {3, kDomestic, 3, 800, -1}, {6, kWar, 1, 6000, -1},
};

// A new save of the free scenario must be named here, or it is built on the historical world.
uint32_t ModeOf(CouncilSave which) {
    return which == CouncilSave::kFreeWar || which == CouncilSave::kFreeLordPlayer ? 1 : 0;
}

uint32_t HoldingKind(const ScenarioWorld& w, uint32_t h) { return w.holdings.Get(h, holding::kFlags) & 3; }

bool IsHoldingLord(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (w.holdings.Get(h, holding::kLord) == o) return true;
    return false;
}

bool IsClanHead(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t c = 0; c < kWorldClans; ++c)
        if (w.clans.Get(c, clan::kHead) == o) return true;
    return false;
}

// Replaces the whole status word, so kInArmy and other bits are cleared. Rank 3 with leaning 3
// gives 3 + 1024 + 2048 + 393216 = 396291.
void SetStatus(ScenarioWorld& w, uint32_t p, uint32_t rank, uint32_t leaning) {
    w.persons.Put(p, person::kStatus, rank | kAppeared | kAcquainted | leaning << kLeaningShift);
}

// The nearest castle of another clan to the home holding, by map distance.
uint32_t NearestEnemyCastle(const ScenarioWorld& w, uint32_t home, uint32_t clan) {
    const int hx = int(w.holdings.Get(home, holding::kMapX)), hy = int(w.holdings.Get(home, holding::kMapY));
    // Stays kNone when no holding qualifies; CouncilSaveImage then lets the clan guard its land.
    uint32_t best = kNone;
    int bestDistance = 1 << 30;
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        const uint32_t owner = w.holdings.Get(h, holding::kOwner);
        if (h == home || HoldingKind(w, h) == kTown || owner >= kWorldClans || owner == clan) continue;
        if (w.clans.Get(owner, clan::kHead) == kNone) continue;
        const int dx = int(w.holdings.Get(h, holding::kMapX)) - hx, dy = int(w.holdings.Get(h, holding::kMapY)) - hy;
        // Squared distances are enough to compare: 3 across and 4 down count 25. Among equals the
        // lowest holding number stays.
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = h;
        }
    }
    return best;
}

}  // namespace

std::vector<uint32_t> CouncilSeatOfficers(uint32_t mode, uint32_t seed) {
    const ScenarioWorld w = GenerateScenario(mode, seed);
    std::vector<uint32_t> seats;
    // Takes the first fitting officers from number 30 up, and may return fewer than ten when the
    // world has too few.
    for (uint32_t o = 30; o < kWorldOfficers && seats.size() < kCouncilSeats; ++o) {
        const uint32_t rank = w.persons.Get(o, person::kStatus) & 0x1F;
        if (rank != 0 || IsHoldingLord(w, o) || IsClanHead(w, o) || o == kHostMode0) continue;
        if ((w.persons.Get(o, person::kStatus) & kAppeared) == 0) continue;
        seats.push_back(o);
    }
    return seats;
}

std::vector<uint8_t> CouncilSaveImage(CouncilSave which, uint32_t seed) {
    return CouncilSaveImage(which, {3000, 20000}, seed);
}

std::vector<uint8_t> CouncilSaveImage(CouncilSave which, HomeStores stores, uint32_t seed) {
    const uint32_t mode = ModeOf(which);
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(mode, seed);
    const uint32_t lord = mode == 0 ? kHistoricalHead : kFreeLord;
    const uint32_t clan = w.officers.Get(lord, officer::kClan);
    const uint32_t home = w.officers.Get(lord, officer::kResidence);
    // Both posts are written outright, so that the lord presides whatever the generated world gave
    // him.
    w.clans.Put(clan, clan::kHead, lord);
    w.holdings.Put(home, holding::kLord, lord);
    w.holdings.Put(home, holding::kSoldiers, stores.soldiers);
    w.holdings.Put(home, holding::kArmyRice, stores.rice);
    w.holdings.Put(home, holding::kWarFunds, 20000);

    // The player, a foot general of the clan living in the castle.
    uint32_t town = home;
    SetStatus(w, 0, 3, kDomestic);
    w.officers.Put(0, officer::kClan, clan);
    w.officers.Put(0, officer::kSuperior, lord);
    w.officers.Put(0, officer::kResidence, home);
    w.officers.Put(0, officer::kMissionKind, kNone);
    w.officers.Put(0, officer::kFaction, kNone);
    w.officers.Put(0, officer::kMerit, 500);
    if (which == CouncilSave::kFreeLordPlayer) {
        // The player keeps the clan and superior set above but moves to a castle of his own.
        // SaveGameState below gets this holding in place of home.
        town = SecondCastleOf(w, clan, home);
        SetStatus(w, 0, 6, kDomestic);
        w.holdings.Put(town, holding::kLord, 0);
        w.officers.Put(0, officer::kResidence, town);
    }
    const bool playerLord = which == CouncilSave::kHistoricalLordPlayer;
    if (playerLord) {
        SetStatus(w, 0, 6, kDomestic);
        // Replaces the lord written above as master of the castle; the clan's head stays the lord.
        w.holdings.Put(home, holding::kLord, 0);
        w.holdings.Put(home, holding::kGuns, 800);
        w.holdings.Put(home, holding::kHorses, 700);
        w.holdings.Put(home, holding::kCannons, 3);
    }

    // The seats.
    const std::vector<uint32_t> seats = CouncilSeatOfficers(mode, seed);
    // Runs over the officers found, not over kSeats, so a short list leaves the last seats empty.
    for (size_t i = 0; i < seats.size(); ++i) {
        const uint32_t o = seats[i];
        const Seat& s = kSeats[i];
        // Rank 6, held by seat 9, is for the free scenario; in the historical one he sits at rank
        // 5.
        SetStatus(w, o, s.rank == 6 && mode == 0 ? 5 : s.rank, s.leaning);
        w.officers.Put(o, officer::kClan, clan);
        w.officers.Put(o, officer::kSuperior, playerLord ? 0 : mode == 0 ? kHistoricalHead : lord);
        w.officers.Put(o, officer::kResidence, home);
        w.officers.Put(o, officer::kMissionKind, kNone);
        w.officers.Put(o, officer::kMerit, s.merit);
        w.officers.Put(o, officer::kLoyalty, 60);
        // The one seat index used as a leader is 0, which exists whenever this loop runs.
        const uint32_t leader = s.leader == -1 ? kNone : s.leader == -2 ? 0 : seats[size_t(s.leader)];
        w.officers.Put(o, officer::kFaction, mode == 0 ? leader : kNone);
        const uint32_t traits = w.officers.Get(o, officer::kTraits);
        // Changes the affinity and keeps the other trait bits: traits 13 with affinity 2 become 12
        // + 2 = 14.
        w.officers.Put(o, officer::kTraits, (traits & ~3u) | s.affinity);
        // Runs from 20 to 60 and starts again after five seats: seat 7 gets 20 + 10 * 2 = 40.
        w.persons.Put(o, person::kIntimacy, 20 + 10 * uint32_t(i % 5));
    }

    // The goal: a weak castle nearby to march on, or guarding the land.
    const uint32_t target = NearestEnemyCastle(w, home, clan);
    if (which == CouncilSave::kHistoricalGuard || target == kNone) {
        w.clans.Put(clan, clan::kStrategy, 1);
        w.clans.Put(clan, clan::kTarget, 0);
    } else {
        w.clans.Put(clan, clan::kStrategy, 2);
        w.clans.Put(clan, clan::kTarget, target);
        w.holdings.Put(target, holding::kSoldiers, 10);
        const uint32_t owner = w.holdings.Get(target, holding::kOwner);
        // Keeps bits 2 to 4 of the clan's relation byte and clears the rest, so 0x1F becomes 0x1C.
        // Both clans get this same value, whatever the other side's byte held before.
        const uint32_t sentiment = uint32_t(w.clans.GetByte(clan, clan::kRelations, owner)) & 0x1C;
        w.clans.PutByte(clan, clan::kRelations, owner, uint8_t(sentiment));
        w.clans.PutByte(owner, clan::kRelations, clan, uint8_t(sentiment));
        if (playerLord) {
            w.officers.Put(0, officer::kMissionKind, kOrderTakeHolding);
            w.officers.Put(0, officer::kMissionTarget, target);
            w.officers.Put(0, officer::kMissionDays, 90);
        }
    }

    // The armies: none out but the player's party, and army 6 when it marches.
    TableImage armies = QuietArmies();
    if (which == CouncilSave::kArmySixMarching) {
        armies.Put(kCouncilArmy, army::kOrder, 0);
        armies.Put(kCouncilArmy, army::kClan, clan);
        armies.Put(kCouncilArmy, army::kHome, home);
        armies.Put(kCouncilArmy, army::kTroops, 1234);
        armies.Put(kCouncilArmy, army::kMapX, w.holdings.Get(home, holding::kMapX));
        armies.Put(kCouncilArmy, army::kMapY, w.holdings.Get(home, holding::kMapY));
        // The last seat leads the army, or the lord when no seat was filled.
        const uint32_t commander = seats.empty() ? lord : seats.back();
        armies.PutByte(kCouncilArmy, army::kCommanders, 0, uint8_t(commander));
        // Must follow the loop over the seats, since SetStatus there would clear the bit again.
        w.persons.Put(commander, person::kStatus, w.persons.Get(commander, person::kStatus) | kInArmy);
        armies.Put(kCouncilArmy, army::kTarget, target);
    }

    const TableImage game = SaveGameState(mode, town, 0, 1);
    return AssembleSave(game, SavePlayer(), world, w, armies);
}

}  // namespace datakit
