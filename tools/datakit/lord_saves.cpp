/*
 * Builds a whole save by generating the scenario and then rewriting the records around the start
 * town's castle. The player, person and officer 0, becomes its lord, the former lord and some
 * masterless officers become his retainers, and one other lord of the clan is sent out with an
 * army. Ranks, posts and superiors have to agree across the person, officer, holding and clan
 * tables, so each change touches several of them. Rank 8 also moves the head of the clan, and rank
 * 7 adds a second castle.
 */
#include "tools/datakit/lord_saves.h"

#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"
#include "tools/datakit/world_factions.h"

namespace datakit {
namespace {

// Fills a one-byte index field that names nobody; 0 cannot serve, being the player.
constexpr uint32_t kNone = 255;
constexpr uint32_t kTownScene = 21;
constexpr uint32_t kDutyDays = 40;
constexpr uint32_t kRankMask = 0x1F;
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kInArmy = 1u << 12;
constexpr uint32_t kStandBy = 28;

struct Place {
    uint32_t rank, merit, loyalty, military;
};
// The retainers after the former lord: a samurai general, a foot general,
// two foot captains either side of the promotion mark and a foot soldier.
constexpr Place kPlaces[] = {
    {4, 900, 70, 8}, {3, 2100, 65, 5}, {2, 1001, 60, 4}, {2, 1000, 55, 3}, {1, 200, 50, 2},
};

uint32_t Rank(const ScenarioWorld& w, uint32_t p) { return w.persons.Get(p, person::kStatus) & kRankMask; }

// Replaces the low five bits and keeps the rest: status 0x0002 with rank 6 becomes 0x0C06, the two
// added bits being appeared and acquainted. The rank must stay below 32 or it spills into the
// flags.
void SetRank(ScenarioWorld& w, uint32_t p, uint32_t rank) {
    const uint32_t status = w.persons.Get(p, person::kStatus);
    w.persons.Put(p, person::kStatus, (status & ~kRankMask) | rank | kAppeared | kAcquainted);
}

bool IsLordOrHead(const ScenarioWorld& w, uint32_t o) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (w.holdings.Get(h, holding::kLord) == o) return true;
    for (uint32_t c = 0; c < kWorldClans; ++c)
        if (w.clans.Get(c, clan::kHead) == o) return true;
    return false;
}

// Clears mission and faction along with the new post, so that nothing from the man's former
// service stays behind.
void Serve(ScenarioWorld& w, uint32_t o, uint32_t clan, uint32_t superior, uint32_t home) {
    w.officers.Put(o, officer::kClan, clan);
    w.officers.Put(o, officer::kSuperior, superior);
    w.officers.Put(o, officer::kResidence, home);
    w.officers.Put(o, officer::kMissionKind, kNone);
    w.officers.Put(o, officer::kMissionDays, 0);
    w.officers.Put(o, officer::kFaction, kNone);
}

uint32_t Clan(const ScenarioWorld& w) { return w.officers.Get(0, officer::kClan); }

}  // namespace

std::vector<uint32_t> LordSaveRetainers(uint32_t seed) {
    // Works on a fresh world of the same seed, so the answer is the same whether or not the caller
    // has already changed his own copy.
    const ScenarioWorld w = GenerateScenario(0, seed);
    std::vector<uint32_t> out{w.holdings.Get(kStartTownMode0, holding::kLord)};
    // Stops at six men, the former lord and one for each of kPlaces. With too few candidates the
    // list is merely shorter.
    for (uint32_t o = 30; o < kWorldOfficers && out.size() < 1 + std::size(kPlaces); ++o) {
        if (Rank(w, o) != 0 || IsLordOrHead(w, o) || o == kHostMode0) continue;
        if ((w.persons.Get(o, person::kStatus) & kAppeared) == 0) continue;
        out.push_back(o);
    }
    return out;
}

std::vector<uint8_t> LordSaveImage(uint32_t rank, uint32_t seed) {
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(0, seed);
    const uint32_t clan = Clan(w);
    const uint32_t town = kStartTownMode0;
    // Read before the head is replaced below, as the old head is still needed for his new rank and
    // as the superior of a lesser lord.
    const uint32_t head = w.clans.Get(clan, clan::kHead);
    const std::vector<uint32_t> retainers = LordSaveRetainers(seed);
    std::vector<uint32_t> others;
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (h != town && w.holdings.Get(h, holding::kOwner) == clan) others.push_back(h);

    // The player lord of the town's castle; as head, every lord serves him.
    SetRank(w, 0, rank);
    const uint32_t lord = rank == 8 ? kNone : head;
    Serve(w, 0, clan, lord, town);
    w.holdings.Put(town, holding::kLord, 0);
    w.holdings.Put(town, holding::kDeputy, kNone);
    if (rank == 8) {
        w.clans.Put(clan, clan::kHead, 0);
        // The old head steps down to province lord, which keeps the clan from having two men of
        // rank 8.
        if (head < kWorldOfficers) SetRank(w, head, 7);
        for (uint32_t h : others) {
            const uint32_t l = w.holdings.Get(h, holding::kLord);
            if (l < kWorldOfficers) w.officers.Put(l, officer::kSuperior, 0);
        }
    }
    // A province lord holds a second castle of the clan himself.
    if (rank == 7 && !others.empty()) w.holdings.Put(others.back(), holding::kLord, 0);
    for (size_t i = 0; i < retainers.size(); ++i) {
        const uint32_t o = retainers[i];
        // The former lord comes first and has his own values, so retainer i takes entry i - 1 of
        // the table.
        const Place p = i == 0 ? Place{5, 3000, 90, 10} : kPlaces[i - 1];
        SetRank(w, o, p.rank);
        Serve(w, o, clan, 0, town);
        w.officers.Put(o, officer::kMerit, p.merit);
        w.officers.Put(o, officer::kLoyalty, p.loyalty);
        const uint32_t abilities = w.officers.Get(o, officer::kAbilities);
        // Swaps the military four bits and keeps the other abilities: 0x4321 with 10 becomes
        // 0x4A21.
        w.officers.Put(o, officer::kAbilities, (abilities & ~0x0F00u) | p.military << 8);
    }
    // The clan's factions follow the leaders of the lord's own chart.
    FollowChartLeaders(w, clan, kChartLeaders[rank == 8 ? 1 : 0], kNone);
    w.holdings.Put(town, holding::kSoldiers, 20000);
    w.holdings.Put(town, holding::kArmyRice, 100000);
    w.holdings.Put(town, holding::kWarFunds, 100000);

    // One of the clan's lords is out with an army from his castle.
    TableImage armies = QuietArmies();
    for (uint32_t h : others) {
        const uint32_t l = w.holdings.Get(h, holding::kLord);
        // Passes over castles with no lord and the second castle of a province lord, whose lord is
        // the player.
        if (l >= kWorldOfficers || l == 0) continue;
        // The man's status, his mission and the army's commander byte have to tell the same story,
        // so all three are set together.
        w.persons.Put(l, person::kStatus, w.persons.Get(l, person::kStatus) | kInArmy);
        w.officers.Put(l, officer::kMissionKind, kStandBy);
        w.officers.Put(l, officer::kMissionTarget, h);
        w.officers.Put(l, officer::kMissionDays, 0xFFFF);
        armies.Put(kLordSaveArmy, army::kOrder, 0);
        armies.Put(kLordSaveArmy, army::kClan, clan);
        armies.Put(kLordSaveArmy, army::kHome, h);
        armies.Put(kLordSaveArmy, army::kTroops, 800);
        armies.Put(kLordSaveArmy, army::kMapX, w.holdings.Get(h, holding::kMapX));
        armies.Put(kLordSaveArmy, army::kMapY, w.holdings.Get(h, holding::kMapY));
        armies.PutByte(kLordSaveArmy, army::kCommanders, 0, uint8_t(l));
        armies.Put(kLordSaveArmy, army::kTarget, h);
        // One army is enough; if no castle qualifies, the armies stay as QuietArmies made them.
        break;
    }
    return AssembleSave(SaveGameState(0, town, kTownScene, kDutyDays), SavePlayer(), world, w, armies);
}

}  // namespace datakit
